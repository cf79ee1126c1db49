#pragma once
// Start-up and the end of the program.
#include <functional>

// The start-up procedure: settings, start-up options and language, the splash, the main
// window with the programming window inside it. Returns with the program running on window
// events, or with the program ended (shell::programEnded()) when no serial port could be opened.
void Main();

namespace shell {

// Ends the program at once: no close handling runs and nothing more is shown. Sets the
// ended flag, then runs the installed leaver (the application installs leaveAtOnce; tests
// install none and look at the flag).
void endProgram();
bool programEnded();
void setProgramLeaver(std::function<void()> leaver);

// The application's leaver: ends the process on the spot. The end can come from inside a
// handler that is still running (the main window closed while the programming window's
// load is reading the transmitter), so nothing may return into code whose windows are gone,
// and no nested wait may keep the process alive without a window.
[[noreturn]] void leaveAtOnce();

} // namespace shell
