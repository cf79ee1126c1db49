#pragma once
// The program folder and the current folder that the system's rules move around; the
// measurement log and the manuals are found relative to the current folder.
#include <QString>

namespace platform {

// The folder of the executable unless a test set another.
QString programFolder();
void setProgramFolder(const QString &folder);

// Starts as the process's working folder.
QString currentFolder();
void setCurrentFolder(const QString &folder);

// A bare or relative name resolved against the current folder; absolute names stay.
QString inCurrentFolder(const QString &name);

} // namespace platform
