// The one rule of a value kept behind a control.
#include "codec/kept.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using codec::Kept;

struct KeptCase {
    const char *what;
    std::vector<std::string> shownAfter; // what the control shows, step by step, after the keep
    std::optional<double> expected;      // what the rule gives at the end
};

TEST(Kept, HoldsOnlyWhileTheControlShowsWhatItShowed)
{
    const std::vector<KeptCase> cases = {
        {"unchanged", {}, 4.615},          {"shown again as it was", {"4.6"}, 4.615},
        {"edited", {"4.7"}, std::nullopt}, {"edited and edited back", {"4.7", "4.6"}, 4.615},
        {"emptied", {""}, std::nullopt},   {"another form of the same number", {"4.60"}, std::nullopt},
    };
    for (const KeptCase &c : cases) {
        SCOPED_TRACE(c.what);
        Kept<std::string, double> kept;
        kept.keep("4.6", 4.615);
        std::string now = "4.6";
        for (const std::string &shown : c.shownAfter)
            now = shown;
        EXPECT_EQ(kept.whileShown(now), c.expected);
    }
}

TEST(Kept, NothingKeptGivesNothing)
{
    const Kept<std::string, double> none;
    EXPECT_FALSE(none.isKept());
    EXPECT_EQ(none.whileShown(""), std::nullopt);
    EXPECT_EQ(none.whileShown(std::string{}), std::nullopt);
}

TEST(Kept, ADropOrANewKeepEndsWhatWasKept)
{
    Kept<std::string, double> kept("4.6", 4.615);
    kept.drop();
    EXPECT_FALSE(kept.isKept());
    EXPECT_EQ(kept.whileShown("4.6"), std::nullopt);

    kept.keep("4.6", 4.615);
    kept.keep("5", 5.0004);
    EXPECT_EQ(kept.whileShown("4.6"), std::nullopt);
    EXPECT_EQ(kept.whileShown("5"), 5.0004);
}

TEST(Kept, AReshowMovesAValueThatHeldBehindTheNewForm)
{
    Kept<std::string, double> kept("20.", 20.0004);
    kept.reshow("20.", "20");
    EXPECT_EQ(kept.whileShown("20"), 20.0004);
    EXPECT_EQ(kept.whileShown("20."), std::nullopt);

    // A value that no longer held before the change is not taken up by it.
    Kept<std::string, double> stale("20.", 20.0004);
    stale.reshow("21.", "21");
    EXPECT_EQ(stale.whileShown("21"), std::nullopt);
    EXPECT_EQ(stale.whileShown("20."), 20.0004);
}

TEST(Kept, SeveralControlsHoldOnlyTogether)
{
    // The regulators beside an output end: both must show what they showed.
    Kept<std::pair<float, float>, double> kept({0.1f, -0.3f}, 19.504);
    EXPECT_EQ(kept.whileShown({0.1f, -0.3f}), 19.504);
    EXPECT_EQ(kept.whileShown({0.1f, -0.2f}), std::nullopt);
    EXPECT_EQ(kept.whileShown({0.2f, -0.3f}), std::nullopt);
}

} // namespace
