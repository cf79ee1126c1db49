/*
 * Runs the window operations registered in the one WindowCalls table. Each wrapper passes its
 * callback through connected before calling it.
 */
#include "state/window_calls.h"

#include <stdexcept>
#include <string>

namespace state {

WindowCalls &windowCalls()
{
    static WindowCalls calls;
    return calls;
}

namespace {

// Returns the callback itself, so that each wrapper calls it with its own arguments and return
// type.
template <class Callback> const Callback &connected(const Callback &callback, const char *name)
{
    if (!callback)
        throw std::logic_error(std::string("window callback not connected: ") + name);
    return callback;
}

} // namespace

QString confErrComm()
{
    return connected(windowCalls().Conf_Err_Comm, "programming window's Conf_Err_Comm")();
}

void reloadProgram()
{
    connected(windowCalls().reloadProgram, "main window's reloadProgram")();
}

void hideJobWindow()
{
    connected(windowCalls().hideVideo, "job window's hideVideo")();
}

} // namespace state
