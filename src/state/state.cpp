/*
 * Holds the one program state and its reset. resetAll replaces the state with a fresh
 * ProgramState, then runs every reset registered by higher layers, in the order they registered.
 */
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
    return {ed.tripPoints, ed.Ritardo_Soglie, ed.Modo_Soglie};
}

double pointForRun(float held, const ExactPoint &exact)
{
    // Takes the kept value while the table still holds what was shown, else the table's own value
    // widened to double.
    return exact.whileShown(held).value_or(double(held));
}

} // namespace state

namespace state {

// Saves the previous busy flag, so a nested job restores true, not false, when it ends.
DeviceJob::DeviceJob() : was_(link().deviceBusy)
{
    link().deviceBusy = true;
}
DeviceJob::~DeviceJob()
{
    link().deviceBusy = was_;
}

} // namespace state
