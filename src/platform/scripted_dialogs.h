#pragma once
// Test double of the dialogs service: records every box and answers from a script, so no
// test ever blocks on a dialog.
#include "platform/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        int style = 0;
        QString title;
    };
    struct FileAsk {
        bool save = false;
        FileDialogRequest request;
    };

    // Queue the answer of the next message box (AnswerOk, AnswerRetry ...).
    void answer(int result) { answers_.push_back(result); }
    void answers(std::initializer_list<int> results)
    {
        for (int r : results)
            answer(r);
    }
    // Queue the name returned by the next open or save dialog ("" = cancelled).
    void answerFile(const QString &path) { files_.push_back(path); }
    // Runs while a box is "shown", after it is recorded (e.g. to change state meanwhile).
    std::function<void(const Box &)> onBox;
    // Called when a box or dialog is shown with no answer left; the box then returns
    // AnswerCancel (a dialog returns ""). Test fixtures point this at a test failure.
    std::function<void(const QString &what)> onUnanswered;

    const std::vector<Box> &boxes() const { return boxes_; }
    const std::vector<FileAsk> &fileAsks() const { return fileAsks_; }
    const QStringList &opened() const { return opened_; }
    int unanswered() const { return unanswered_; }
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

    int msgBox(const QString &text, int style, const QString &title) override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    bool openWithDefaultProgram(const QString &path) override;

private:
    QString nextFile(bool save, const FileDialogRequest &request);

    std::deque<int> answers_;
    std::deque<QString> files_;
    std::vector<Box> boxes_;
    std::vector<FileAsk> fileAsks_;
    QStringList opened_;
    int unanswered_ = 0;
};

} // namespace platform
