#pragma once
// Start-up and the end of the program.
#include <functional>

// The start-up procedure: settings, start-up options and language, the splash, the main
// window with the programming window inside it. Returns with the program running on window
// events, or with the program ended (shell::programEnded()) when no serial port could be opened.
void Main();

namespace shell {

// Ends the program at once: no close handling runs and nothing more is shown. Sets the
// ended flag, then runs the installed leaver (the application installs one that leaves its
// event loop; tests install none and look at the flag).
void endProgram();
bool programEnded();
void setProgramLeaver(std::function<void()> leaver);

} // namespace shell
