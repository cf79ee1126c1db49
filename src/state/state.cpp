#include "state/state.h"

#include <utility>
#include <vector>

namespace state {

ProgramState &all()
{
    static ProgramState s;
    return s;
}

namespace {
std::vector<std::function<void()>> &higherResets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void resetAll()
{
    all() = ProgramState{};
    for (const std::function<void()> &reset : higherResets())
        reset();
}

bool resetWithAll(std::function<void()> reset)
{
    higherResets().push_back(std::move(reset));
    return true;
}

codec::TripSettings tripSettings(const EditorState &ed)
{
    codec::TripSettings trips;
    trips.Soglia1_Alta = ed.Soglia1_Alta;
    trips.Soglia1_Bassa = ed.Soglia1_Bassa;
    trips.Soglia2_Alta = ed.Soglia2_Alta;
    trips.Soglia2_Bassa = ed.Soglia2_Bassa;
    trips.Ritardo_Soglie = ed.Ritardo_Soglie;
    trips.Modo_Soglie = ed.Modo_Soglie;
    return trips;
}

double pointForRun(float held, const std::optional<ExactPoint> &exact)
{
    return exact && exact->shown == held ? exact->read : double(held);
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
