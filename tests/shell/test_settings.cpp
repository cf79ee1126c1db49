// The settings file: which entry is read, the record's bytes in and out, and the files that
// cannot be read or written.
#include "shell/settings.h"
#include "shell_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

class SettingsTest : public ShellTest {
protected:
    // Values no file would give, to see what a read leaves untouched.
    void markFields()
    {
        // None of these values matches the record the reading tests expect, so any field a failed
        // read wrote would be seen.
        state::ShellState &s = state::shell();
        s.Lingua_Salvata = 7;
        s.Connetti_Avvio = false;
        s.Porta_Default = 99;
        s.Modo_Avvio = 9;
    }
    void expectFieldsMarked()
    {
        const state::ShellState &s = state::shell();
        EXPECT_EQ(s.Lingua_Salvata, 7);
        EXPECT_FALSE(s.Connetti_Avvio);
        EXPECT_EQ(s.Porta_Default, 99);
        EXPECT_EQ(s.Modo_Avvio, 9);
    }
};

// The bytes of a settings file, and the fields expected after reading it.
struct RecordCase {
    const char *name;
    QByteArray bytes;
    int16_t language;
    bool connect;
    int port;
    int mode;
};

TEST_F(SettingsTest, ReadsTheRecordFieldByField)
{
    // The record is six bytes. Bytes 0 and 1 are the language word, low byte first, and only zero
    // reads as 0; any other value reads as 1. For example, 0x00 0x01 is 256 and reads as 1. Bytes
    // 2 and 3 are the connect word, where any non-zero value is true. Byte 4 is the default port,
    // kept as read even past 33. Byte 5 is the mode.
    const RecordCase cases[] = {
        {"italian, connect off, COM3, program mode", bytesOf({0x00, 0x00, 0x00, 0x00, 0x03, 0x01}), 0, false, 3, 1},
        {"english, connect on, no port", bytesOf({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00}), 1, true, 0, 0},
        {"any non-zero connect word is true", bytesOf({0x00, 0x00, 0x01, 0x00, 0x10, 0x00}), 0, true, 16, 0},
        {"highest port of the table", bytesOf({0x01, 0x00, 0xFF, 0xFF, 33, 0x00}), 1, true, 33, 0},
        {"port past the table is kept as read", bytesOf({0x01, 0x00, 0xFF, 0xFF, 34, 0x00}), 1, true, 34, 0},
        {"port 255 is kept as read", bytesOf({0x00, 0x00, 0xFF, 0xFF, 255, 0x00}), 0, true, 255, 0},
        {"language 2 counts as English", bytesOf({0x02, 0x00, 0xFF, 0xFF, 0x02, 0x00}), 1, true, 2, 0},
        {"language -1 counts as English", bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00}), 1, true, 2, 0},
        {"language 256 counts as English", bytesOf({0x00, 0x01, 0xFF, 0xFF, 0x02, 0x00}), 1, true, 2, 0},
        {"bytes after the record are ignored", bytesOf({0x00, 0x00, 0xFF, 0xFF, 0x05, 0x00, 0x01, 0x01}), 0, true, 5,
         0},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        state::resetAll();
        markFields();
        writeFile(QStringLiteral("settings.tvn"), c.bytes);
        // A successful read returns true and names the file it read in File_Corrente.
        ASSERT_TRUE(Leggi_Impostazioni());
        const state::ShellState &s = state::shell();
        EXPECT_EQ(s.Lingua_Salvata, c.language);
        EXPECT_EQ(s.Connetti_Avvio, c.connect);
        EXPECT_EQ(s.Porta_Default, c.port);
        EXPECT_EQ(s.Modo_Avvio, c.mode);
        EXPECT_EQ(s.File_Corrente, QStringLiteral("settings.tvn"));
    }
}

// The entry must end in lower-case "tvn" and be at least five characters long. Folders count.
// Hidden entries are not listed. An empty name means no match.
TEST_F(SettingsTest, FindsTheFirstNameEndingInTvnCaseSensitively)
{
    struct Case {
        const char *entry;
        bool dir;
        const char *found;
    };
    const Case cases[] = {
        {"settings.tvn", false, "settings.tvn"},
        {"abtvn", false, "abtvn"},   // five characters, no dot needed
        {"xtvn", false, ""},         // four characters are not enough
        {"settings.TVN", false, ""}, // capitals differ
        {"settings.tvn.bak", false, ""},
        {".hidden.tvn", false, ""},     // hidden entries are not listed
        {"conf.tvn", true, "conf.tvn"}, // folders are listed too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case has its own empty program folder, so its entry is the only one.
        QTemporaryDir dir;
        platform::setProgramFolder(dir.path());
        const QString name = QString::fromLatin1(c.entry);
        if (c.dir) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        } else {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytesOf({0, 0, 0, 0, 0, 0}));
        }
        EXPECT_EQ(Trova_Impostazioni(), QString::fromLatin1(c.found));
    }
}

TEST_F(SettingsTest, NoFileLeavesFieldsAndCurrentFolderAlone)
{
    writeFile(QStringLiteral("other.txt"), "x");
    // The current folder is moved away to show that a failed read does not change it.
    platform::setCurrentFolder(QDir::tempPath());
    markFields();
    EXPECT_FALSE(Leggi_Impostazioni());
    expectFieldsMarked();
    EXPECT_TRUE(state::shell().File_Corrente.isEmpty());
    EXPECT_EQ(platform::currentFolder(), QDir::cleanPath(QDir::tempPath()));
}

// A successful read makes the program folder the current folder.
TEST_F(SettingsTest, ReadingMakesTheProgramFolderCurrent)
{
    writeFile(QStringLiteral("settings.tvn"), bytesOf({0, 0, 0xFF, 0xFF, 1, 0}));
    platform::setCurrentFolder(QDir::tempPath());
    ASSERT_TRUE(Leggi_Impostazioni());
    EXPECT_EQ(platform::currentFolder(), QDir::cleanPath(folder.path()));
}

// An entry that matches by name but holds fewer than six bytes, or is a folder, makes the read
// return false without touching any field.
TEST_F(SettingsTest, EntriesThatCannotBeReadAsARecordFallBack)
{
    struct Case {
        const char *name;
        QByteArray bytes; // empty name of a folder
        bool folder;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), false},
        {"one byte", bytesOf({0}), false},
        {"five bytes", bytesOf({0, 0, 0xFF, 0xFF, 3}), false},
        {"a folder named like the file", QByteArray(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        platform::setProgramFolder(dir.path());
        if (c.folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("settings.tvn")));
        } else {
            QFile file(dir.filePath(QStringLiteral("settings.tvn")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        markFields();
        EXPECT_FALSE(Leggi_Impostazioni());
        expectFieldsMarked();
    }
}

TEST_F(SettingsTest, TheFirstListedMatchIsReadButTheWriteGoesToSettingsTvn)
{
    writeFile(QStringLiteral("old.tvn"), bytesOf({0x00, 0x00, 0xFF, 0xFF, 0x07, 0x00}));
    writeFile(QStringLiteral("settings.tvn"), bytesOf({0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00}));
    // The listing order is not fixed, so which file is read first is worked out from the order the
    // folder gives.
    const QStringList order = directoryOrder(folder.path());
    const bool oldFirst = order.indexOf(QStringLiteral("old.tvn")) < order.indexOf(QStringLiteral("settings.tvn"));

    ASSERT_TRUE(Leggi_Impostazioni());
    EXPECT_EQ(state::shell().File_Corrente, oldFirst ? QStringLiteral("old.tvn") : QStringLiteral("settings.tvn"));
    EXPECT_EQ(state::shell().Porta_Default, oldFirst ? 7 : 2);

    state::shell().Lingua_Salvata = 0;
    // Saving always writes settings.tvn and never the file that was read. The language becomes 0,
    // while the port and connect word keep the values read from the file.
    Salva_Impostazioni();
    EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), bytesOf({0x00, 0x00, 0xFF, 0xFF, oldFirst ? 7 : 2, 0x00}));
    EXPECT_EQ(readFile(QStringLiteral("old.tvn")), bytesOf({0x00, 0x00, 0xFF, 0xFF, 0x07, 0x00}));
}

// The save writes true as 0xFF 0xFF and false as two zero bytes. It sets File_Corrente and makes
// the program folder current, even though the current folder was elsewhere.
TEST_F(SettingsTest, WritesTheRecordAsSixBytes)
{
    state::ShellState &s = state::shell();
    s.Lingua_Salvata = 0;
    s.Connetti_Avvio = true;
    s.Porta_Default = 3;
    s.Modo_Avvio = 0;
    platform::setCurrentFolder(QDir::tempPath());
    Salva_Impostazioni();
    EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), bytesOf({0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00}));
    EXPECT_EQ(s.File_Corrente, QStringLiteral("settings.tvn"));
    EXPECT_EQ(platform::currentFolder(), QDir::cleanPath(folder.path()));

    s.Lingua_Salvata = 1;
    s.Connetti_Avvio = false;
    s.Porta_Default = 255;
    s.Modo_Avvio = 1;
    Salva_Impostazioni();
    EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), bytesOf({0x01, 0x00, 0x00, 0x00, 0xFF, 0x01}));
}

// Port values of 0, 34 and 255 survive a read and a save unchanged.
TEST_F(SettingsTest, ADefaultPortThatMeansNoneGoesBackAsItWasRead)
{
    for (const int port : {0, 34, 0xFF}) {
        SCOPED_TRACE(port);
        const QByteArray record = bytesOf({0x01, 0x00, 0xFF, 0xFF, port, 0x00});
        writeFile(QStringLiteral("settings.tvn"), record);
        ASSERT_TRUE(Leggi_Impostazioni());
        Salva_Impostazioni();
        EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), record);
    }
}

// The save replaces only the first six bytes and leaves the bytes after them in place. The file is
// not cut to six bytes.
TEST_F(SettingsTest, ALongerFileKeepsItsTail)
{
    writeFile(QStringLiteral("settings.tvn"), bytesOf({9, 9, 9, 9, 9, 9, 0xAB, 0xCD}));
    state::shell().Lingua_Salvata = 1;
    state::shell().Connetti_Avvio = true;
    Salva_Impostazioni();
    EXPECT_EQ(readFile(QStringLiteral("settings.tvn")), bytesOf({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xAB, 0xCD}));
}

// A save that cannot write returns quietly. It leaves a folder in the way untouched and does not
// create a missing program folder.
TEST_F(SettingsTest, WhatCannotBeWrittenIsSkipped)
{
    // A folder in the way of the file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("settings.tvn")));
    Salva_Impostazioni();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("settings.tvn"))).isDir());

    // A program folder that has gone away.
    const QString gone = path(QStringLiteral("gone"));
    platform::setProgramFolder(gone);
    Salva_Impostazioni();
    EXPECT_FALSE(QFileInfo::exists(gone));
}

} // namespace
