#pragma once
// The text form of the resource string table: one line per id, "id<TAB>text", UTF-8.
// In a text, backslash, tab, newline and carriage return are written \\ \t \n \r.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace platform {

// Parses the table. Blank lines are skipped; a line without a tab or without a whole-number
// id is skipped too, and so is a repeated id (the first one stays): a table compiled into the
// program cannot be fixed at run time, so a bad line must cost one text, not the program.
QMap<int, QString> parseStringTable(const QByteArray &data);

} // namespace platform
