/*
 * Tests the dialog service the program asks for boxes through. A scripted service records each
 * message box and file request and answers them from a queue, in the order the answers were given,
 * so no box waits for a user. A test reaches its service through ScriptedDialogsScope, or installs
 * one by hand with setDialogs, which returns the service installed before so the test can put it
 * back at its end. With nothing installed, asking for a box or a file throws a logic_error naming
 * setDialogs.
 */
#include "platform/dialogs.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace platform;

TEST(ScriptedDialogs, RecordsEachBoxAndAnswersInOrder)
{
    testsupport::ScriptedDialogsScope d;
    // Answers are used one per box in the order given: the first MsgBox gets Retry, the second
    // Cancel.
    d->answers({AnswerRetry, AnswerCancel});
    EXPECT_EQ(MsgBox("no answer", ButtonsRetryCancel | IconCritical, "Communication Error"), AnswerRetry);
    EXPECT_EQ(MsgBox("again", ButtonsRetryCancel | IconCritical), AnswerCancel);
    ASSERT_EQ(d->boxes().size(), 2u);
    EXPECT_EQ(d->boxes()[0].text, "no answer");
    EXPECT_EQ(d->boxes()[0].style, ButtonsRetryCancel | IconCritical);
    EXPECT_EQ(d->boxes()[0].title, "Communication Error");
    // A box without a title of its own shows the application title.
    EXPECT_EQ(d->boxes()[1].title, "Tarvion 3.06");
}

TEST(ScriptedDialogs, ABoxMayShowAnEmptyTitleOnPurpose)
{
    testsupport::ScriptedDialogsScope d;
    d->answer(AnswerOk);
    EXPECT_EQ(MsgBoxEmptyTitle("No communication port is available"), AnswerOk);
    ASSERT_EQ(d->boxes().size(), 1u);
    EXPECT_EQ(d->boxes()[0].title, QString());
    EXPECT_EQ(d->boxes()[0].style, ButtonsOk);
}

TEST(ScriptedDialogs, ABoxWithNoAnswerLeftFailsInsteadOfBlocking)
{
    // The unique_ptr moves into setDialogs below, so d is the only handle left for inspecting the
    // service once it is installed.
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs *d = owned.get();
    QStringList failures;
    // Recording each unanswered request here lets the test count them instead of failing at the
    // first: one box and one file request make two.
    d->onUnanswered = [&](const QString &what) { failures << what; };
    auto previous = setDialogs(std::move(owned));
    // With no answer left, a box returns AnswerCancel and an open request an empty path.
    EXPECT_EQ(MsgBox("unexpected"), AnswerCancel);
    EXPECT_EQ(d->openFile({"Open", "*.q58", "q58", "", ""}), QString());
    EXPECT_EQ(d->unanswered(), 2);
    EXPECT_EQ(failures.size(), 2);
    // Putting the earlier service back keeps later tests from meeting this one.
    setDialogs(std::move(previous));
}

TEST(ScriptedDialogs, FileDialogsAndTheShell)
{
    testsupport::ScriptedDialogsScope d;
    // File answers are used in order, so the empty one answers the second request, the open, with
    // an empty path.
    d->answerFile("/tmp/config");
    d->answerFile("");
    FileDialogRequest save{"Save", "Q58 (*.Q58)|*.Q58", "Q58", "/tmp", ""};
    // The path gets the request's extension added: /tmp/config becomes /tmp/config.Q58.
    EXPECT_EQ(d->saveFile(save), "/tmp/config.Q58");
    EXPECT_EQ(d->openFile(save), QString());
    EXPECT_TRUE(d->fileAsks()[0].save);
    EXPECT_FALSE(d->fileAsks()[1].save);
    dialogs().openWithDefaultProgram("manual.pdf");
    EXPECT_EQ(d->opened(), QStringList{"manual.pdf"});
}

// With no service installed a box is not answered by some default: asking for one stops the
// caller, and the error says what was not installed.
TEST(ScriptedDialogs, NothingInstalledFailsLoudly)
{
    // The previous service comes back at the end, so the empty state lasts only for this test.
    auto previous = setDialogs(nullptr);
    const auto expectNamed = [](const std::function<void()> &ask) {
        try {
            ask();
            ADD_FAILURE() << "no error with no dialogs installed";
        } catch (const std::logic_error &e) {
            EXPECT_NE(std::string(e.what()).find("platform::setDialogs"), std::string::npos) << e.what();
        }
    };
    expectNamed([] { MsgBox("a box"); });
    expectNamed([] { MsgBoxEmptyTitle("a box without title"); });
    expectNamed([] { dialogs().openFile({"Open", "*.q58", "q58", "", ""}); });
    setDialogs(std::move(previous));
}
