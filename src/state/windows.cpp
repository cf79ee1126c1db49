/*
 * Keeps one shared registry of controls and callbacks per window and routes lower layers' requests
 * through it. Each accessor returns the same object on every call, so whatever a window stores
 * there is what later callers see. The three operations look up a registered callback and throw
 * std::logic_error naming it when it is empty; the setters silently skip null controls.
 */
#include "state/windows.h"

#include <stdexcept>

namespace state {

MainWindowControls &mainWindow()
{
    // A function-local static is built on the first call and reused afterwards.
    static MainWindowControls controls;
    return controls;
}

ProgramControls &programWindow()
{
    static ProgramControls controls;
    return controls;
}

JobWindowControls &jobWindow()
{
    static JobWindowControls controls;
    return controls;
}

LargeDisplayControls &largeDisplay()
{
    static LargeDisplayControls controls;
    return controls;
}

namespace {

// Hands back an empty std::function only by throwing, so callers can invoke the result directly in
// one expression.
template <class Callback> const Callback &connected(const Callback &callback, const char *name)
{
    if (!callback)
        throw std::logic_error(std::string("window callback not connected: ") + name);
    return callback;
}

} // namespace

QString confErrComm()
{
    return connected(programWindow().Conf_Err_Comm, "programming window's Conf_Err_Comm")();
}

void reloadProgram()
{
    connected(mainWindow().reloadProgram, "main window's reloadProgram")();
}

void hideJobWindow()
{
    connected(jobWindow().hideVideo, "job window's hideVideo")();
}

void setToolbarButtonEnabled(const QString &key, bool enabled)
{
    // No toolbar registered: the request is dropped.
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

} // namespace state
