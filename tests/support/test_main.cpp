#include "platform/folders.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Whatever a test leaves the program to write into its current folder lands in a folder
    // of the run's own, never in the folder the tests were started from.
    QTemporaryDir runFolder;
    if (runFolder.isValid())
        platform::setCurrentFolder(runFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
