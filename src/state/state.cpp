#include "state/state.h"

namespace state {

ProgramState &all()
{
    static ProgramState s;
    return s;
}

void resetAll()
{
    all() = ProgramState{};
}

} // namespace state

namespace state {

DeviceJob::DeviceJob() : was_(link().deviceBusy)
{
    link().deviceBusy = true;
}
DeviceJob::~DeviceJob()
{
    link().deviceBusy = was_;
}

} // namespace state
