/*
 * Keeps one installed MessageBoxes pointer in a function-local static and forwards both
 * message-box calls to it, throwing std::logic_error while none is installed; MsgBox replaces an
 * empty title with appTitle, MsgBoxEmptyTitle passes it on empty.
 */
#include "platform/message_box.h"

#include <stdexcept>

namespace platform {

namespace {

MessageBoxes *&installed()
{
    static MessageBoxes *boxes = nullptr;
    return boxes;
}

MessageBoxes &boxes()
{
    if (MessageBoxes *boxes = installed())
        return *boxes;
    throw std::logic_error("no message boxes installed: the window layer installs them with platform::setDialogs");
}

} // namespace

MessageBoxes *setMessageBoxes(MessageBoxes *boxes)
{
    MessageBoxes *previous = installed();
    installed() = boxes;
    return previous;
}

QString appTitle()
{
    return QStringLiteral("Tarvion 3.06");
}

int MsgBox(const QString &text, int style, const QString &title)
{
    return boxes().msgBox(text, style, title.isEmpty() ? appTitle() : title);
}

int MsgBoxEmptyTitle(const QString &text, int style)
{
    return boxes().msgBox(text, style, QString());
}

} // namespace platform
