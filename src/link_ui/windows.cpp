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
    if (item)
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

} // namespace window_registry
