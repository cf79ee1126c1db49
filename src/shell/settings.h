#pragma once
// The settings file in the program folder: one 6-byte record (language index, connect at
// start, default port, start mode), read at start-up and written when the main window closes.
#include <QString>

// Name (without folder) of the first entry of the program folder whose name is longer than
// 4 characters and ends in "tvn" (case-sensitive); empty when there is none.
QString Trova_Impostazioni();

// Reads the settings record into the shell state. False when no settings file was found, or
// when the entry found cannot be read as a whole record (a folder, a short or unreadable
// file): the four fields are then untouched and the caller applies the defaults. A language
// index other than 0 or 1 is taken as 1 (English) and a default port outside 1 to 33 as none.
bool Leggi_Impostazioni();

// Writes the record to "settings.tvn" in the program folder (created when missing, a longer
// file keeps its bytes after the first 6). A file that cannot be written is skipped silently.
void Salva_Impostazioni();

namespace shell {

inline constexpr int settingsRecordSize = 6;
inline const QString settingsFileName = QStringLiteral("settings.tvn");

} // namespace shell
