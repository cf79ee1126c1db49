#pragma once
// The message box as the device procedures ask for it, without any window class: its styles,
// its results and one entry point that the window layer implements (platform/dialogs.h
// installs its dialogs service here). So the protocol side builds without the widgets.
#include <QString>

namespace platform {

// Button and icon flags, and results, with the numbers the system gives them.
enum MsgBoxStyle : int {
    ButtonsOk = 0,
    ButtonsOkCancel = 1,
    ButtonsAbortRetryIgnore = 2,
    ButtonsYesNoCancel = 3,
    ButtonsYesNo = 4,
    ButtonsRetryCancel = 5,
    IconCritical = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64,
    DefaultSecondButton = 256,
    DefaultThirdButton = 512,
};

enum MsgBoxResult : int {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Returns one of MsgBoxResult. `title` is already resolved; empty only for a box that
    // shows an empty title on purpose (MsgBoxEmptyTitle).
    virtual int msgBox(const QString &text, int style, const QString &title) = 0;
};

// Installs the boxes that MsgBox shows and returns the previous ones; nullptr: none. The
// caller keeps them alive.
MessageBoxes *setMessageBoxes(MessageBoxes *boxes);

// The application's title, shown by boxes that have none of their own.
QString appTitle();

// A message box: an empty title shows the application title. With no boxes installed it
// throws std::logic_error: a procedure that went on with an answer nobody gave would act on
// the user's behalf.
int MsgBox(const QString &text, int style = ButtonsOk, const QString &title = QString());
// A message box whose title bar stays empty: some messages are shown that way on purpose,
// unlike those that simply have no title of their own.
int MsgBoxEmptyTitle(const QString &text, int style = ButtonsOk);

} // namespace platform
