// The real file dialogs as the documents ask them: title, file types with the first one chosen,
// the default suffix, the overwrite question, the starting folder.
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Acts on the file dialog once it is shown, then lets the call return.
void whenShown(std::function<void(QFileDialog &)> act)
{
    // The dialog is looked for among the visible windows (the offscreen platform does not always
    // report it as the active modal one); one that never shows, or stays open after the act,
    // fails the test instead of hanging.
    auto *timer = new QTimer;
    timer->setInterval(10);
    struct Watch {
        QPointer<QFileDialog> dialog;
        bool acted = false;
        int ticks = 0;
    };
    auto watch = std::make_shared<Watch>();
    auto giveUp = [timer](const char *why) {
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << why;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
    };
    QObject::connect(timer, &QTimer::timeout, [timer, act, watch, giveUp] {
        ++watch->ticks;
        if (!watch->acted) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    watch->dialog = d;
            if (watch->dialog) {
                watch->ticks = 0;
                watch->acted = true;
                act(*watch->dialog);
            } else if (watch->ticks > 1000) {
                giveUp("the file dialog did not show");
            }
            return;
        }
        // Only the dialog acted on is watched: the next call's dialog is not this act's.
        if (!watch->dialog || !watch->dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
        } else if (watch->ticks > 1000) {
            giveUp("the file dialog did not close");
        }
    });
    timer->start();
}

platform::FileDialogRequest documentRequest(const QString &folder)
{
    platform::FileDialogRequest r;
    r.title = QStringLiteral("Save with Name");
    r.filter = QStringLiteral("Programming File (*.Q58)|*.Q58| All files (*.*)|*.*|");
    r.defaultExt = QStringLiteral("Q58");
    r.initialDir = folder;
    return r;
}

} // namespace

TEST(DocumentDialogs, SaveDialogAddsTheSuffixAndAsksBeforeReplacing)
{
    QTemporaryDir folder;
    platform::FileDialogRequest request = documentRequest(folder.path());
    request.confirmOverwrite = true;
    platform::WidgetDialogs dialogs;

    bool checked = false;
    whenShown([&](QFileDialog &d) {
        EXPECT_EQ(d.windowTitle(), request.title);
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d.defaultSuffix(), QStringLiteral("Q58"));
        EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(d.nameFilters(), QStringList({QStringLiteral("Programming File (*.Q58)"),
                                                QStringLiteral("All files (*.*)")})); // Qt trims the blank
        EXPECT_EQ(d.selectedNameFilter(), QStringLiteral("Programming File (*.Q58)"));
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        checked = true;
        // Typed into the name box as the user does: selectFile leaves the box alone once it
        // has the focus, and the dialog may already be active when this runs.
        auto *name = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("boiler"));
        static_cast<QDialog &>(d).accept();
    });
    const QString chosen = dialogs.saveFile(request);
    EXPECT_TRUE(checked);
    EXPECT_EQ(chosen, QDir(folder.path()).filePath(QStringLiteral("boiler.Q58")));

    // Without the question a save dialog takes an existing file at once; cancelled, no name.
    request.confirmOverwrite = false;
    whenShown([](QFileDialog &d) {
        EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
        d.reject();
    });
    EXPECT_TRUE(dialogs.saveFile(request).isEmpty());
}

TEST(DocumentDialogs, OpenDialogStartsOnTheFirstFileType)
{
    QTemporaryDir folder;
    QFile existing(QDir(folder.path()).filePath(QStringLiteral("plant.Q58")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    platform::FileDialogRequest request = documentRequest(folder.path());
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("Programming File(*.Q58)|*.Q58| All files (*.*)|*.*|");
    request.filterIndex = 1;
    platform::WidgetDialogs dialogs;

    whenShown([&](QFileDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(d.selectedNameFilter(), QStringLiteral("Programming File(*.Q58)"));
        d.reject();
    });
    EXPECT_TRUE(dialogs.openFile(request).isEmpty());
}
