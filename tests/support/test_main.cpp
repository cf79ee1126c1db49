#include "platform/controls.h"
#include "platform/folders.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The folders live in the platform's core, below the shared state, so state::resetAll() cannot
// put them back: every test ends with the folders the run began with, whichever it set.
class FolderReset : public ::testing::EmptyTestEventListener {
public:
    explicit FolderReset(QString currentFolder) : currentFolder_(std::move(currentFolder)) {}
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        platform::setProgramFolder(QString());
        platform::setCurrentFolder(currentFolder_);
    }

private:
    QString currentFolder_;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Whatever a test leaves the program to write into its current folder lands in a folder
    // of the run's own, never in the folder the tests were started from. Qt's own settings (the
    // file dialogs keep theirs there) go to the run's folder too, so that test binaries run side
    // by side never share one settings file and its lock.
    QTemporaryDir runFolder;
    if (runFolder.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(runFolder.filePath(QStringLiteral("config"))));
    // The display as the program has it.
    platform::setUpDisplay();
    QApplication app(argc, argv);
    if (runFolder.isValid())
        platform::setCurrentFolder(runFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FolderReset(platform::currentFolder()));
    return RUN_ALL_TESTS();
}
