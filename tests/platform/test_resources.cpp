// The resource string table compiled into the program, its parser, and our drawn pictures.
#include "platform/pictures.h"
#include "platform/resources.h"
#include "platform/string_table.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int italian = 0;
constexpr int english = 300;

} // namespace

TEST(ResourceStrings, StringOneHoldsTheLanguageStep)
{
    ASSERT_TRUE(hasResString(1));
    EXPECT_EQ(LoadResString(1), QStringLiteral("300"));
    bool ok = false;
    EXPECT_EQ(LoadResString(1).toInt(&ok), 300);
    EXPECT_TRUE(ok);
}

// Every text exists in both languages: Italian at N, English at N + 300.
TEST(ResourceStrings, EveryTextHasBothLanguages)
{
    const QList<int> ids = resStringIds();
    ASSERT_GT(ids.size(), 200);
    for (int id : ids) {
        if (id == 1)
            continue;
        ASSERT_GT(id, 1) << "id " << id;
        ASSERT_LT(id, 600) << "id " << id << " belongs to neither language";
        if (id < 300)
            EXPECT_TRUE(hasResString(id + 300)) << "no English text for id " << id;
        else
            EXPECT_TRUE(id - 300 != 1 && hasResString(id - 300)) << "no Italian text for id " << id;
        EXPECT_FALSE(LoadResString(id).isEmpty()) << "empty text at id " << id;
    }
}

// The table file as compiled in, line by line: its ids ascend, so each id is there once (a
// second line of an id would silently replace the first text), and every line is one the
// lookups know (a line the parser drops would be a text missing from the program).
TEST(ResourceStrings, IdsAscendAndMatchTheLookups)
{
    const QList<int> ids = resStringIds();
    QFile file(QStringLiteral(":/strings.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<int> fileIds;
    int lineNumber = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        ++lineNumber;
        if (line.isEmpty())
            continue; // after the last line's end
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        ASSERT_TRUE(ok) << "line " << lineNumber << " has no id";
        if (!fileIds.isEmpty()) {
            EXPECT_LT(fileIds.back(), id) << "line " << lineNumber;
        }
        fileIds.push_back(id);
    }
    EXPECT_EQ(fileIds, ids);
    for (int id : fileIds)
        EXPECT_TRUE(hasResString(id)) << id;
}

// Lookups as the program makes them, offset plus id; blanks at either end belong to the text.
TEST(ResourceStrings, KnownTextsInBothLanguages)
{
    struct Case {
        int id;
        int offset;
        const char *text;
    };
    const Case cases[] = {
        {210, italian, " \xC3\xB7 "},
        {210, english, " to "},
        {100, italian, "Le Impostazioni del file "},
        {100, english, "File "},
        {101, english, "is changed. Save the changes ?"},
        {170, italian, "Il numero dei punti dev'essere compreso tra 2 e "},
        {170, english, "Points number must be holded between 2 and "},
        {152, italian, "Valore Fuori Range : "},
        {108, italian,
         "Unit\xC3\xA0 Temp. : \xC2\xB0"
         "C"},
        {109, english,
         "Temp. Unit : \xC2\xB0"
         "F"},
        {53, italian, "Velocit\xC3\xA0              :          9600"},
        {53, english, "Speed                :          9600"},
        {85, italian, "Comunicazione impossibile con l' apparato"},
        {85, english, "It's impossible communicate with the device"},
        {163, italian, "La programmazione con questo Span arrecher\xC3\xA0 del rumore alla misura"},
        {163, english, "The programming with this Span will involve the noise to correct measure"},
        {180, italian, "TarVion"},
        {180, english, "TarVion"},
        {114, english, "Test device Connection :"},
        {82, italian, "Nessuna porta di comunicazione disponibile"},
        {231, english, "Configuration Software"},
        {296, italian,
         "Il dispositivo ha un ingresso che nessun elenco di questa finestra offre: non \xC3\xA8 stato programmato "
         "nulla. Scegliere un ingresso per programmare il dispositivo"},
        {296, english,
         "The device holds an input that no list of this window offers: nothing was programmed. Choose an input to "
         "program the device"},
        {297, italian, "Il documento contiene un valore che la finestra non accetta: "},
        {297, english, "The document holds a value the window does not accept: "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadResString(c.offset + c.id), QString::fromUtf8(c.text)) << "id " << c.id << " offset " << c.offset;
}

TEST(ResourceStrings, UnknownIdGivesEmptyText)
{
    // 301 would be the English partner of string 1, which has none.
    for (int id : {0, -1, 2, 299, 301, 600, 99999}) {
        EXPECT_FALSE(hasResString(id)) << id;
        EXPECT_EQ(LoadResString(id), QString()) << id;
        EXPECT_TRUE(LoadResString(id).isEmpty()) << id;
    }
}

TEST(StringTableFormat, EscapesAndLineEnds)
{
    const QByteArray data = "5\ta\\tb\\nc\\\\d\\re\r\n"
                            "7\t  two blanks  \n"
                            "\n"
                            "9\tkeeps \\x as written\\\n"
                            "11\t\n";
    const QMap<int, QString> table = parseStringTable(data);
    EXPECT_EQ(table.keys(), (QList<int>{5, 7, 9, 11}));
    EXPECT_EQ(table.value(5), QStringLiteral("a\tb\nc\\d\re"));
    EXPECT_EQ(table.value(7), QStringLiteral("  two blanks  "));
    EXPECT_EQ(table.value(9), QStringLiteral("keeps \\x as written\\"));
    EXPECT_TRUE(table.contains(11));
    EXPECT_EQ(table.value(11), QString());
}

TEST(StringTableFormat, BadLinesCostOnlyThemselves)
{
    const QByteArray data = "no tab here\n"
                            "x1\tnot a number\n"
                            "-4\tnegative\n"
                            "12\tfirst\n"
                            "12\tsecond\n"
                            "13\t\xC3\xB7 last line without a line end";
    const QMap<int, QString> table = parseStringTable(data);
    EXPECT_EQ(table.keys(), (QList<int>{12, 13}));
    EXPECT_EQ(table.value(12), QStringLiteral("first"));
    EXPECT_EQ(table.value(13), QString::fromUtf8("\xC3\xB7 last line without a line end"));
}

// The pictures the program asks for by number: each known one is drawn, the toolbar's eight
// are told apart, and a number we do not know still gives a picture.
TEST(ResourcePictures, ToolbarPicturesAreDistinct16x16)
{
    const int toolbar[] = {23, 25, 28, 29, 5, 26, 16, 27};
    QList<QImage> images;
    for (int id : toolbar) {
        const QPixmap bitmap = resourceBitmap(id);
        ASSERT_FALSE(bitmap.isNull()) << id;
        EXPECT_EQ(bitmap.size(), QSize(16, 16)) << id;
        EXPECT_FALSE(resourceIcon(id).isNull()) << id;
        EXPECT_FALSE(resourceIcon(id).pixmap(32, 32).isNull()) << id;
        images << bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }
    for (qsizetype i = 0; i < images.size(); ++i)
        for (qsizetype j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << toolbar[i] << " and " << toolbar[j];
}

TEST(ResourcePictures, OtherKnownAndUnknownNumbers)
{
    for (int id : {4, 6, 7, 8, 9, 10, 14, 15, 1002, 1006, 1007, 1014}) {
        EXPECT_FALSE(resourceBitmap(id).isNull()) << id;
        EXPECT_FALSE(resourceIcon(id).isNull()) << id;
    }
    EXPECT_NE(resourceBitmap(14).toImage(), resourceBitmap(15).toImage());
    // The language window's animation frames must differ from one another.
    for (int a = 6; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b)
            EXPECT_NE(resourceBitmap(a).toImage(), resourceBitmap(b).toImage()) << a << " and " << b;

    const QPixmap unknown = resourceBitmap(4242);
    EXPECT_FALSE(unknown.isNull());
    EXPECT_FALSE(resourceIcon(4242).isNull());
    EXPECT_NE(unknown.toImage(), resourceBitmap(23).toImage());
}
