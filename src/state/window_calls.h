#pragma once
// Three operations of windows, asked through here so that the caller needs neither the window
// class nor any widget. Two go up the layers: the measurement (link) and the job window
// (link_ui) ask the programming window's not-connected state, and the port window (link_ui)
// the main window's reload of the programming window. The third goes down: the programming
// window (editor) asks the job window to hide itself at the first measured value. Each window
// registers its operation here when it is created and clears it when it goes.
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
