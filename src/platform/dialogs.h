#pragma once
// Message boxes, file dialogs and opening a file with the desktop's program, behind one
// service so that tests can answer them from a script.
#include <QString>
#include <memory>

namespace platform {

// Button and icon flags, and results, as the old message box numbers them.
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

struct FileDialogRequest {
    QString title;
    QString filter;     // old form: "Description (*.q58)|*.q58|All (*.*)|*.*"
    QString defaultExt; // without the dot
    QString initialDir;
    QString fileName;              // proposed name
    int filterIndex = 1;           // the file type selected at first, 1-based
    bool confirmOverwrite = false; // ask before an existing file is replaced (save only)
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns one of MsgBoxResult. `title` is already resolved; empty only for a box that
    // shows an empty title on purpose (MsgBoxEmptyTitle).
    virtual int msgBox(const QString &text, int style, const QString &title) = 0;
    // Empty result: the user cancelled.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    // Opens a file with the desktop's default program; the result is only informative.
    virtual bool openWithDefaultProgram(const QString &path) = 0;
};

// The installed service (the real one unless a test installed another).
Dialogs &dialogs();
// Installs a service and returns the previous one; nullptr restores the real one.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service);

// The application's title, shown by boxes that have none of their own.
QString appTitle();

// A message box: an empty title shows the application title.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString());
// A message box whose title bar stays empty: some messages are shown that way on purpose,
// unlike those that simply have no title of their own.
int MsgBoxEmptyTitle(const QString &text, int style = vbOKOnly);

// The real service on Qt's message boxes and file dialogs.
class WidgetDialogs : public Dialogs {
public:
    int msgBox(const QString &text, int style, const QString &title) override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    bool openWithDefaultProgram(const QString &path) override;
};

} // namespace platform
