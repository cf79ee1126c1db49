// The measured value label of the programming window: its first value during a measurement
// uncovers the window, and a click on it opens the large display.
#include "editor/program.h"
#include "link_ui/only_display.h"
#include "link_ui/windows.h"
#include "state/window_calls.h"

void Program::display_Change()
{
    const state::MainWindowControls &main = state::mainWindow();
    if (display->Caption().isEmpty()) {
        state::setMenuEnabled(main.fullscreen, false);
        return;
    }
    state::setToolbarButtonEnabled(QStringLiteral("txrx"), true);
    state::setMenuEnabled(main.fullscreen, true);
    // Stop is still disabled only at the first value of a measurement.
    if (Command3->isEnabled())
        return;
    Command3->setEnabled(true);
    // The job window goes out of the way; its measurement goes on.
    state::hideJobWindow();
    state::setMenuEnabled(main.stoppa, true);
    state::setToolbarEnabled(true);
    state::setToolbarButtonEnabled(QStringLiteral("start"), false);
}

void Program::display_Click()
{
    if (!display->Caption().isEmpty())
        only_displayForm()->Show();
}
