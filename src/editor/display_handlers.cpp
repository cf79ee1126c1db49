// The measured value label of the programming window: its first value during a measurement
// uncovers the window, and a click on it opens the large display.
#include "editor/program.h"
#include "link_ui/only_display.h"
#include "link_ui/windows.h"
#include "state/window_calls.h"

void Program::display_Change()
{
    const window_registry::MainWindowControls &main = window_registry::mainWindow();
    if (display->Caption().isEmpty()) {
        window_registry::setMenuEnabled(main.fullscreen, false);
        return;
    }
    window_registry::setToolbarButtonEnabled(QStringLiteral("txrx"), true);
    window_registry::setMenuEnabled(main.fullscreen, true);
    // Stop is still disabled only at the first value of a measurement.
    if (Command3->isEnabled())
        return;
    Command3->setEnabled(true);
    // The job window goes out of the way; its measurement goes on.
    state::hideJobWindow();
    window_registry::setMenuEnabled(main.stoppa, true);
    window_registry::setToolbarEnabled(true);
    window_registry::setToolbarButtonEnabled(QStringLiteral("start"), false);
}

void Program::display_Click()
{
    if (!display->Caption().isEmpty())
        only_displayForm()->Show();
}
