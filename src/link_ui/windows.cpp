/*
 * Holds the registry's three control sets as function-local statics: each is built on first use,
 * and all windows and views share that one instance. The helpers read the pointers at every call
 * and do nothing where one is null. setJobCommandsEnabled spreads one start or stop change over
 * the buttons, the menu items and, with Everywhere, the toolbar.
 */
#include "link_ui/windows.h"

namespace window_registry {

MainWindowControls &mainWindow()
{
    static MainWindowControls controls;
    return controls;
}

ProgramControls &programWindow()
{
    static ProgramControls controls;
    return controls;
}

LargeDisplayControls &largeDisplay()
{
    static LargeDisplayControls controls;
    return controls;
}

void setToolbarButtonEnabled(const QString &key, bool enabled)
{
    if (auto *bar = mainWindow().Toolbar1)
        bar->setButtonEnabled(key, enabled);
}

void setToolbarEnabled(bool enabled)
{
    if (auto *bar = mainWindow().Toolbar1)
        bar->setEnabled(enabled);
}

void setMenuEnabled(platform::MenuItem *item, bool enabled)
{
    if (!item)
        return;
    // Stop's item goes with the programming window's Stop button: off while the mode has
    // hidden the button (programming mode, where the toolbar's Stop is hidden too).
    const platform::CommandButton *stop = programWindow().Command3;
    // isHidden is also true for a button whose window has not been shown yet. The explicit
    // show/hide attribute limits this override to a Stop button hidden on purpose.
    if (item == mainWindow().stoppa && stop && stop->isHidden() && stop->testAttribute(Qt::WA_WState_ExplicitShowHide))
        enabled = false;
    item->setEnabled(enabled);
}

void setButtonEnabled(platform::CommandButton *button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

void setText(platform::TextBox *box, const QString &text)
{
    if (box)
        box->setText(text);
}

void setText(platform::MultiText *box, const QString &text)
{
    if (box)
        box->setText(text);
}

void setJobCommandsEnabled(platform::CommandButton *start, platform::CommandButton *stop, JobCommand which,
                           bool enabled, CommandPlaces places)
{
    // Both sets both flags. Start sets only starts, so Stop's controls are left untouched, and
    // Stop does the reverse.
    const bool starts = which != JobCommand::Stop;
    const bool stops = which != JobCommand::Start;
    // Start's button goes before Stop's: a focused button that goes off hands its focus on.
    if (starts)
        setButtonEnabled(start, enabled);
    if (stops)
        setButtonEnabled(stop, enabled);
    const MainWindowControls &main = mainWindow();
    if (starts)
        setMenuEnabled(main.start, enabled);
    if (stops)
        setMenuEnabled(main.stoppa, enabled);
    // ButtonsAndMenu stops here, so the toolbar's "start" and "stop" keep their state.
    if (places != CommandPlaces::Everywhere)
        return;
    if (starts)
        setToolbarButtonEnabled(QStringLiteral("start"), enabled);
    if (stops)
        setToolbarButtonEnabled(QStringLiteral("stop"), enabled);
}

void setJobCommandsEnabled(JobCommand which, bool enabled, CommandPlaces places)
{
    const ProgramControls &program = programWindow();
    // Either registered button may be null; setButtonEnabled skips it, and the menu and toolbar
    // are still set.
    setJobCommandsEnabled(program.Command1, program.Command3, which, enabled, places);
}

} // namespace window_registry
