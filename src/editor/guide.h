#pragma once
// The guided procedure: a hint panel that walks the user through the programming window one
// control at a time, with a blinking marker beside the control of the current step. It sets
// nothing itself; every choice is made in the window's own controls.
#include <cstdint>

class Program;

namespace editor {

// Number of steps, 0 (the mode) to 13 (the Start button).
constexpr int16_t guideSteps = 14;

// Shows step `step` (0 to 13) of the programming window; the caller keeps Passo_Guida equal
// to it. A value outside the steps shows nothing.
void Mostra_Passo_Guida(int16_t &step);

// Enables or disables the main window's toolbar and menus and the programming window's
// input, output and regulator controls.
void Abilita_Comandi(bool enable);

// The toolbar's command: starts the procedure at step 0, also when one is already running
// (its marker is hidden first, so only one marker ever shows).
void startGuidedProcedure();

// Places the panel of the step that shows again, inside the part of the programming window
// that shows, with the step's control scrolled into view: for the main window when its size
// changes. Nothing while no procedure runs.
void keepGuidePanelInView();

// Ends a running procedure without finishing it, as the Start command does before its run:
// panel and marker hidden, blinking stopped, Passo_Guida 0, the commands enabled again.
void endGuidedProcedure(Program &program);

} // namespace editor
