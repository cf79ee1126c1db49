/*
 * Runs the Form life cycle on QWidget: ShowModal spins a local QEventLoop until hiddenOrUnloaded
 * fires, which a hide by code and unloadNow both emit. The close box passes through
 * Form_QueryUnload into unloadNow, which runs Form_Unload, hides and schedules deletion. With
 * dialog keys on, keyPressEvent maps Return and Escape onto buttons through pressForKey. showEvent
 * centres the window once, before it first appears.
 */
#include "platform/forms.h"
#include "platform/controls.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace platform {

std::function<void(Form &)> Form::onModalShown;

Form::Form(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

Form::~Form() = default;

void Form::Show()
{
    show();
    raise();
}

void Form::ShowModal()
{
    if (unloaded_)
        return;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QPointer<Form> self(this);
    auto done = connect(this, &Form::hiddenOrUnloaded, &loop, &QEventLoop::quit);
    ++modalDepth_;
    show();
    raise();
    // Queued with a zero timer so the hook runs from inside loop.exec once the window is up;
    // visibility is checked again because the window may be hidden by then.
    if (onModalShown)
        QTimer::singleShot(0, this, [this] {
            if (onModalShown && isVisible())
                onModalShown(*this);
        });
    // A window already hidden during show has emitted its signal before exec, and a quit before
    // exec does not end a later exec, so the loop is skipped.
    if (isVisible())
        loop.exec();
    if (self) {
        --modalDepth_;
        disconnect(done);
        setWindowModality(Qt::NonModal);
    }
}

void Form::Hide()
{
    hide();
}

void Form::setTopTwips(int value)
{
    move(x(), twips(value));
}
void Form::setLeftTwips(int value)
{
    move(twips(value), y());
}

void Form::unloadNow()
{
    if (unloaded_)
        return;
    // Set before Form_Unload so a close or a second unloadNow reached from inside it returns at
    // once instead of unloading twice.
    unloaded_ = true;
    Form_Unload();
    hide();
    // Emitted even when the window was already hidden, since hide then sends no hide event and a
    // modal loop would never quit.
    emit hiddenOrUnloaded();
    deleteLater();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->ignore(); // unloadNow hides and deletes it
    unloadNow();
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Return presses the focused button, so which one that is shows from the first showing,
    // not only once Tab has been pressed in the window (the style marks the focus after that).
    if (dialogKeys_ && isWindow())
        setAttribute(Qt::WA_KeyboardFocusChange);
    // Shown, not yet mapped: moving now places it before it first appears.
    if (centreWhenShown_ && !event->spontaneous()) {
        centreWhenShown_ = false;
        centreOnScreen(*this);
    }
}

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.ensurePolished();
    if (!window.testAttribute(Qt::WA_Resized) && !window.isVisible())
        window.adjustSize();
    const QRect frame = window.frameGeometry();
    const QSize outer = frame.size().isValid() ? frame.size() : window.size();
    // E.g. a 400×300 frame on an available area centred at (960, 520) moves to (760, 370).
    const QPoint topLeft = screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    window.move(topLeft);
}

void Form::useDialogKeys(CommandButton *defaultButton, CommandButton *cancelButton)
{
    dialogKeys_ = true;
    defaultButton_ = defaultButton;
    cancelButton_ = cancelButton;
}

bool Form::pressForKey(CommandButton *button)
{
    if (!button || !button->isEnabled() || !button->isVisibleTo(this))
        return false;
    QPointer<CommandButton> target(button);
    // Focusing first runs focus-out handlers; if one takes the focus back or deletes the button,
    // no click happens, yet the key still counts as handled.
    if (focusWidget() != button)
        button->setFocus(Qt::OtherFocusReason);
    if (target && focusWidget() == target)
        target->click();
    return true;
}

bool Form::focusedTakesReturn(const CommandButton *focused) const
{
    // With no group set, or the focused button inside it, Return goes to the focused button;
    // otherwise only when the default button is missing, disabled or hidden.
    if (!returnGroup_ || returnGroup_->isAncestorOf(focused))
        return true;
    const CommandButton *byDefault = defaultButton_;
    return !byDefault || !byDefault->isEnabled() || !byDefault->isVisibleTo(this);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Reached when the focused control left the key alone.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!dialogKeys_ || mods != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Of a window placed inside another, its own buttons.
        auto *focused = qobject_cast<CommandButton *>(focusWidget());
        if (focused && isAncestorOf(focused) && focusedTakesReturn(focused))
            focused->click();
        else if (!pressForKey(defaultButton_))
            break;
        return;
    }
    case Qt::Key_Escape:
        if (cancelButton_) {
            if (!pressForKey(cancelButton_))
                break;
        } else {
            close();
        }
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides from the window system, such as minimising, do not end a modal showing;
    // only a hide by code does.
    if (!event->spontaneous())
        emit hiddenOrUnloaded();
}

} // namespace platform
