#pragma once
// The message box as the device procedures ask for it, without any window class: its styles,
// its results and one entry point that the window layer implements (platform/dialogs.h
// installs its dialogs service here). So the protocol side builds without the widgets.
#include <QString>

namespace platform {

// Button and icon flags, and results, with the numbers the system gives them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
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
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString());
// A message box whose title bar stays empty: some messages are shown that way on purpose,
// unlike those that simply have no title of their own.
int MsgBoxEmptyTitle(const QString &text, int style = vbOKOnly);

} // namespace platform
