#include "state/state.h"

namespace state {

ProgramState &all()
{
    static ProgramState s;
    return s;
}

void resetAll() { all() = ProgramState{}; }

} // namespace state
