#pragma once
// File access checked as an ordinary user's, for tests that need a file this process cannot
// read: run with every right (as the superuser), the process reads a file without permissions
// all the same.
#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

// For its life the calling thread's file access is checked as user and group `nobody`'s when the
// process has every right, and left as it is otherwise.
class ReadsAsAnotherUser {
public:
    ReadsAsAnotherUser()
    {
        if (::geteuid() != 0)
            return;
        // The group too: files of the superuser's group would let it in through their group's rights.
        keptGroup_ = ::setfsgid(kNobody);
        kept_ = ::setfsuid(kNobody);
    }
    ~ReadsAsAnotherUser()
    {
        if (kept_ >= 0)
            ::setfsuid(uid_t(kept_));
        if (keptGroup_ >= 0)
            ::setfsgid(gid_t(keptGroup_));
    }
    ReadsAsAnotherUser(const ReadsAsAnotherUser &) = delete;
    ReadsAsAnotherUser &operator=(const ReadsAsAnotherUser &) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int kept_ = -1;
    int keptGroup_ = -1;
};

} // namespace testsupport
