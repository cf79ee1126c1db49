#include "shell/settings.h"

#include "platform/folders.h"
#include "platform/numtext.h"
#include "shell/folder_listing.h"
#include "state/state.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// The record in its file layout, little-endian: language (int16), connect flag (int16
// boolean, True = -1), default port (byte), start mode (byte).
QByteArray settingsRecord()
{
    const state::ShellState &s = state::shell();
    QByteArray record(shell::settingsRecordSize, '\0');
    auto *bytes = reinterpret_cast<uchar *>(record.data());
    qToLittleEndian<int16_t>(s.Lingua_Salvata, bytes);
    qToLittleEndian<int16_t>(platform::toFileBool(s.Connetti_Avvio), bytes + 2);
    bytes[4] = s.Porta_Default;
    bytes[5] = s.Modo_Avvio;
    return record;
}

void applySettingsRecord(const QByteArray &record)
{
    state::ShellState &s = state::shell();
    const auto *bytes = reinterpret_cast<const uchar *>(record.constData());
    const int16_t language = qFromLittleEndian<int16_t>(bytes);
    // Only Italian (0) and English (1) have texts; anything else would look up missing ids.
    s.Lingua_Salvata = (language == 0 || language == 1) ? language : int16_t(1);
    s.Connetti_Avvio = platform::fromFileBool(qFromLittleEndian<int16_t>(bytes + 2));
    // Kept as read, so that the record goes back unchanged; a port past the table means no
    // default to the port choice.
    s.Porta_Default = bytes[4];
    s.Modo_Avvio = bytes[5];
}

} // namespace

QString Trova_Impostazioni()
{
    for (const QString &name : shell::folderEntries(platform::programFolder())) {
        if (name.size() > 4 && name.endsWith(QStringLiteral("tvn"), Qt::CaseSensitive))
            return name;
    }
    return QString();
}

bool Leggi_Impostazioni()
{
    state::ShellState &s = state::shell();
    s.File_Corrente = Trova_Impostazioni();
    if (s.File_Corrente.isEmpty())
        return false;

    platform::setCurrentFolder(platform::programFolder());
    QFile file(platform::inCurrentFolder(s.File_Corrente));
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray record = file.read(shell::settingsRecordSize);
    file.close();
    if (record.size() < shell::settingsRecordSize)
        return false;
    applySettingsRecord(record);
    return true;
}

void Salva_Impostazioni()
{
    state::ShellState &s = state::shell();
    platform::setCurrentFolder(platform::programFolder());
    s.File_Corrente = shell::settingsFileName;

    QFile file(platform::inCurrentFolder(s.File_Corrente));
    // ReadWrite creates a missing file and, unlike WriteOnly, does not truncate a longer one.
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadWrite))
        return;
    file.write(settingsRecord());
    file.close();
}
