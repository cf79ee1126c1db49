/*
 * Holds the program folder and the current folder in function-local statics, each stored after
 * QDir::cleanPath; relative names resolve against the current folder.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
QString &programFolderStore()
{
    static QString folder;
    return folder;
}
QString &currentFolderStore()
{
    // Captured at the first call that reads or sets the current folder, not at process start.
    static QString folder = QDir::currentPath();
    return folder;
}
} // namespace

QString programFolder()
{
    QString &folder = programFolderStore();
    // With nothing set, this is the application's folder while a QCoreApplication exists, else the
    // empty string.
    if (folder.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return folder;
}

void setProgramFolder(const QString &folder)
{
    programFolderStore() = QDir::cleanPath(folder);
}

QString currentFolder()
{
    return currentFolderStore();
}

void setCurrentFolder(const QString &folder)
{
    currentFolderStore() = QDir::cleanPath(folder);
}

QString inCurrentFolder(const QString &name)
{
    if (QFileInfo(name).isAbsolute())
        return name;
    return QDir(currentFolder()).filePath(name);
}

} // namespace platform
