// The real file dialogs as the documents ask them: title, file types with the first one chosen,
// the default suffix, the overwrite question, the starting folder.
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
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
    // report it as the active modal one); one that never shows fails the test instead of hanging.
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks] {
        QFileDialog *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                found = d;
        if (found) {
            timer->stop();
            timer->deleteLater();
            act(*found);
        } else if (++*ticks > 1000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the file dialog did not show";
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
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
        d.selectFile(QDir(folder.path()).filePath(QStringLiteral("boiler")));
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
