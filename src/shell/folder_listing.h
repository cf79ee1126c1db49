#pragma once
// The entries of a folder as the file system lists them: ordinary files and sub-folders, in
// directory order, hidden and special entries left out. The settings file and the start-up
// document name are both found by going through such a listing, first or last match.
#include <QString>
#include <QStringList>

namespace shell {

QStringList folderEntries(const QString &folder);

} // namespace shell
