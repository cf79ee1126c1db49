#pragma once
// The three operations the device procedures and the link's windows ask of the windows above
// them. Each window registers its operation here when it is created and clears it when it
// goes, so a lower layer needs neither the window class nor any widget.
#include <QString>

#include <functional>

namespace state {

struct WindowCalls {
    // The programming window's not-connected state; returns its "Ok".
    std::function<QString()> Conf_Err_Comm;
    // The main window unloads the programming window, then loads it again (its load
    // reconnects) and shows it.
    std::function<void()> reloadProgram;
    // The device job window, while it is loaded, hides itself: the first measured value
    // uncovers the programming window while the job goes on.
    std::function<void()> hideVideo;
};

WindowCalls &windowCalls();

// Each runs what the window registered; with nothing registered it throws std::logic_error
// naming the missing connection, since a job that runs on without its window would leave the
// screen wrong.
QString confErrComm();
void reloadProgram();
void hideJobWindow();

} // namespace state
