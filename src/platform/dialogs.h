#pragma once
// Message boxes, file dialogs and opening a file with the desktop's program, behind one
// service so that tests can answer them from a script. The message box itself, with its styles
// and results, is declared in platform/message_box.h for the layers without windows; the
// installed service is also the one it shows.
#include "platform/message_box.h"

#include <QLocale>
#include <QString>
#include <memory>

namespace platform {

struct FileDialogRequest {
    QString title;
    QString filter;     // description and pattern pairs split by '|': "Description (*.q58)|*.q58|All (*.*)|*.*"
    QString defaultExt; // without the dot
    QString initialDir;
    QString fileName;              // proposed name
    int filterIndex = 1;           // the file type selected at first, 1-based
    bool confirmOverwrite = false; // ask before an existing file is replaced (save only)
};

class Dialogs : public MessageBoxes {
public:
    // Empty result: the user cancelled.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    // Opens a file with the desktop's default program; the result is only informative.
    virtual bool openWithDefaultProgram(const QString &path) = 0;
};

// The installed service. With none installed it throws std::logic_error: the program installs
// WidgetDialogs at its start, tests a ScriptedDialogs, and a box nobody installed must not be
// answered by a default.
Dialogs &dialogs();
// Installs a service, also as the boxes MsgBox shows, and returns the previous one; nullptr:
// none.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service);

// Qt's own texts (the standard buttons of the boxes, the file dialog's labels and buttons) in
// the language the program shows: any language but English loads Qt's translation of it, and
// English takes it away again. False when Qt's translation of that language is not installed;
// its texts then stay English.
bool setToolkitLanguage(QLocale::Language language);

// The real service on Qt's message boxes and file dialogs.
class WidgetDialogs : public Dialogs {
public:
    int msgBox(const QString &text, int style, const QString &title) override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    bool openWithDefaultProgram(const QString &path) override;
};

} // namespace platform
