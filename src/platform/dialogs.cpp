/*
 * Gives the program its dialogs through one installed service: dialogs() returns whatever
 * setDialogs last installed, and setDialogs also hands that service to setMessageBoxes.
 * WidgetDialogs shows Qt message boxes and file dialogs and opens files with the desktop's default
 * program. ScriptedDialogs answers instead from queues of answers and file paths, records every
 * box, file request and opened path, and counts and reports each request that finds its queue
 * empty. Filters in the "description|patterns" form are turned into Qt's form by qtFilter, and
 * setToolkitLanguage swaps Qt's own translation apart from any service.
 */
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QUrl>
#include <stdexcept>

namespace platform {

namespace {
// A function-local static, so the slot exists at first use whichever function reaches it first;
// setDialogs replaces what it holds.
std::unique_ptr<Dialogs> &installed()
{
    static std::unique_ptr<Dialogs> service;
    return service;
}

// "Text (*.q58)|*.q58|All (*.*)|*.*" becomes Qt's "Text (*.q58);;All (*.*)".
QString qtFilter(const QString &filter)
{
    // Parts are taken in pairs, and a last part without a pattern is dropped: "Text|*.q58;*.txt"
    // gives description "Text", which has no '(', so it becomes "Text (*.q58 *.txt)".
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        if (!description.contains('('))
            description += " (" + patterns + ")";
        out << description;
    }
    // A non-empty filter with no '|' gives no pair and is passed on whole.
    if (out.isEmpty() && !filter.isEmpty())
        out << filter;
    return out.join(";;");
}

// Adds the extension only when the path has no suffix: "out" with "q58" gives "out.q58", while
// "out.txt" stays as it is.
QString withDefaultExt(QString path, const QString &ext)
{
    if (!path.isEmpty() && !ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += "." + ext;
    return path;
}
} // namespace

bool setToolkitLanguage(QLocale::Language language)
{
    // Static, so the translator outlives the call while Qt holds it; it is removed first, so
    // repeated calls never install it twice.
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    // English needs no translation, so it succeeds with none installed; a failed load also leaves
    // none installed.
    if (language == QLocale::English)
        return true;
    if (!translator.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}

Dialogs &dialogs()
{
    if (Dialogs *service = installed().get())
        return *service;
    throw std::logic_error("no dialogs service installed: platform::setDialogs was not called");
}

std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service)
{
    // The previous service goes back to the caller, so it can be put back later.
    auto previous = std::move(installed());
    installed() = std::move(service);
    setMessageBoxes(installed().get());
    return previous;
}

int WidgetDialogs::msgBox(const QString &text, int style, const QString &title)
{
    QMessageBox box;
    // An empty title would show the program's name on the title bar: a blank keeps it empty.
    box.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    box.setText(text);
    // Bits 0x70 of the style choose the icon and bits 0x7 choose the set of buttons, in the order
    // the answers are listed.
    switch (style & 0x70) {
    case IconCritical: box.setIcon(QMessageBox::Critical); break;
    case IconQuestion: box.setIcon(QMessageBox::Question); break;
    case IconExclamation: box.setIcon(QMessageBox::Warning); break;
    case IconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (style & 0x7) {
    case ButtonsOkCancel: choices = {{QMessageBox::Ok, AnswerOk}, {QMessageBox::Cancel, AnswerCancel}}; break;
    case ButtonsAbortRetryIgnore:
        choices = {
            {QMessageBox::Abort, AnswerAbort}, {QMessageBox::Retry, AnswerRetry}, {QMessageBox::Ignore, AnswerIgnore}};
        break;
    case ButtonsYesNoCancel:
        choices = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}, {QMessageBox::Cancel, AnswerCancel}};
        break;
    case ButtonsYesNo: choices = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}}; break;
    case ButtonsRetryCancel: choices = {{QMessageBox::Retry, AnswerRetry}, {QMessageBox::Cancel, AnswerCancel}}; break;
    default: choices = {{QMessageBox::Ok, AnswerOk}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto &c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // The default bit picks an entry of choices; DefaultThirdButton on a two-button set fails the
    // size check and leaves Qt's own default.
    const size_t defaultIndex = (style & DefaultThirdButton) ? 2 : (style & DefaultSecondButton) ? 1 : 0;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &c : choices)
        if (c.button == pressed)
            return c.result;
    // Closed with the window's close box: the box answers Cancel when it has that button.
    for (const auto &c : choices)
        if (c.result == AnswerCancel)
            return AnswerCancel;
    // With neither a matching button nor Cancel, the first answer is returned: a Yes/No box closed
    // by its close box answers AnswerYes.
    return choices.front().result;
}

namespace {
// One file dialog of Qt's with the request's title, types, first type, folder and suffix. A
// name typed without a suffix gets the default one before the overwrite question, so the
// question is about the file that will be written.
QString runFileDialog(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Splitting the converted string back into a list, with empty parts skipped, leaves an empty
    // filter with no name filters at all.
    const QStringList filters = qtFilter(request.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; a value outside the list leaves Qt's choice of filter.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    dialog.setDefaultSuffix(request.defaultExt);
    // The desktop's own dialog would speak the desktop's language; Qt's speaks the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancelled dialog, or one with no file chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString WidgetDialogs::openFile(const FileDialogRequest &request)
{
    return runFileDialog(request, false);
}

QString WidgetDialogs::saveFile(const FileDialogRequest &request)
{
    return runFileDialog(request, true);
}

bool WidgetDialogs::openWithDefaultProgram(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// ---- the scripted double ----

void ScriptedDialogs::clear()
{
    // Resets the unanswered count too, so a new script starts from zero.
    answers_.clear();
    files_.clear();
    boxes_.clear();
    fileAsks_.clear();
    opened_.clear();
    unanswered_ = 0;
}

int ScriptedDialogs::msgBox(const QString &text, int style, const QString &title)
{
    // Each box is recorded and shown to onBox before any answer is taken, also when no answer
    // waits.
    boxes_.push_back({text, style, title});
    if (onBox)
        onBox(boxes_.back());
    if (answers_.empty()) {
        ++unanswered_;
        if (onUnanswered)
            onUnanswered("message box without a scripted answer: " + text);
        // With no scripted answer the box answers Cancel, as a box closed by the user would.
        return AnswerCancel;
    }
    const int result = answers_.front();
    answers_.pop_front();
    return result;
}

QString ScriptedDialogs::nextFile(bool save, const FileDialogRequest &request)
{
    fileAsks_.push_back({save, request});
    if (files_.empty()) {
        ++unanswered_;
        if (onUnanswered)
            onUnanswered(QStringLiteral("file dialog without a scripted answer: ") + request.title);
        return QString();
    }
    QString path = files_.front();
    files_.pop_front();
    // Save paths get the request's default extension, matching the default suffix runFileDialog
    // sets on the real dialog.
    return save ? withDefaultExt(path, request.defaultExt) : path;
}

QString ScriptedDialogs::openFile(const FileDialogRequest &request)
{
    return nextFile(false, request);
}
QString ScriptedDialogs::saveFile(const FileDialogRequest &request)
{
    return nextFile(true, request);
}

bool ScriptedDialogs::openWithDefaultProgram(const QString &path)
{
    // Nothing is opened: the path is only recorded, and the call always reports success.
    opened_ << path;
    return true;
}

} // namespace platform
