#include "shell/folder_listing.h"

#include <QDir>

namespace shell {

QStringList folderEntries(const QString &folder)
{
    // Unsorted keeps the order of the directory itself; without Hidden and System, dot files,
    // device nodes, sockets and dangling links are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace shell
