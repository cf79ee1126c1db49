// The lists of each transmitter family and the device name, in both languages.
#include "editor/device_lists.h"

#include "state/state.h"
#include "support/scripted.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

// Builds the controls that ListeProgramma points to as children of a plain window; each list
// counts calls of its Click handler in clicks.
class DeviceListsTest : public testsupport::ProgramTest {
protected:
    DeviceListsTest()
    {
        // The loop takes pointers to the members so it can store a new list in each.
        for (platform::ComboList **list :
             {&liste.Strumento, &liste.Tipo, &liste.pt, &liste.fili, &liste.TypePot, &liste.Vuscite}) {
            *list = new platform::ComboList(&window);
            // Filling must not run the lists' handlers: the callers select entries afterwards.
            (*list)->Click = [this] { ++clicks; };
        }
        liste.Soglie = new platform::CommandButton(QStringLiteral("Soglie"), &window);
        liste.Frame7 = new platform::Frame(QString(), &window);
        liste.txtMod = new platform::MultiText(&window);
    }

    // identify sets the four identification fields that the device box text is built from.
    void identify(int16_t famiglia, int16_t classe, int16_t variante, int16_t modello)
    {
        auto &e = state::editor();
        e.id.Famiglia_Disp = famiglia;
        e.id.Classe_Disp = classe;
        e.id.Variante_Disp = variante;
        e.id.Modello_Disp = modello;
    }

    // Collects a list's texts in their order, so whole lists can be compared at once.
    static QStringList entries(const platform::ComboList *list)
    {
        QStringList texts;
        for (int i = 0; i < list->ListCount(); ++i)
            texts << list->List(i);
        return texts;
    }

    // window is declared before liste and is the parent of every control the constructor creates,
    // so those controls are destroyed with it.
    QWidget window;
    editor::ListeProgramma liste;
    int clicks = 0;
};

// Splits at '|'; SkipEmptyParts makes an empty string give an empty list.
QStringList split(const char *joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

struct Expected {
    QStringList Strumento, Tipo, pt, fili, TypePot, Vuscite;
};

// Family 2 has no current input, and its potentiometer range ends at 2 KOhm instead of 50.
// Families 1 and 2 offer only a current output, every other family current and voltage. english
// false gives the Italian texts.
Expected expectedLists(int family, bool english)
{
    const bool f2 = family == 2;
    const bool twoOutputs = family != 1 && family != 2;
    if (!english)
        return {split(f2 ? "Termocoppia|RTD|Potenziometro|Tensione|Resistenza"
                         : "Termocoppia|RTD|Potenziometro|Tensione|Resistenza|Corrente"),
                split("Tipo K|Tipo J|Tipo S|Tipo R|Tipo B|Tipo E|Tipo T|Tipo N"),
                split("Pt100|Pt1000|Ni100|Ni1000"),
                split("2 Fili|3 Fili|4 Fili"),
                split(f2 ? "Tra 20 e 200 Ohm|Tra 200 e 500 Ohm|Tra 0,5 e 2 KOhm"
                         : "Tra 20 e 200 Ohm|Tra 200 e 500 Ohm|Tra 0,5 e 50 KOhm"),
                split(twoOutputs ? "Corrente|Tensione" : "Corrente")};
    return {split(f2 ? "Thermocouple|RTD|Potentiometer|Voltage|Resistance"
                     : "Thermocouple|RTD|Potentiometer|Voltage|Resistance|Current"),
            split("Type K|Type J|Type S|Type R|Type B|Type E|Type T|Type N"),
            split("PT100|PT1000|NI100|NI1000"),
            split("2 Wires|3 Wires|4 Wires"),
            split(f2 ? "20 to 200 Ohm|200 to 500 Ohm|0,5 to 2 KOhm" : "20 to 200 Ohm|200 to 500 Ohm|0,5 to 50 KOhm"),
            split(twoOutputs ? "Current|Voltage" : "Current")};
}

} // namespace

TEST_F(DeviceListsTest, ListsHoldTheFamilysEntriesInOrderInBothLanguagesWithNoneSelected)
{
    // Families outside 1 to 4 get family 4's lists rather than none.
    const std::map<int, int> listsOf = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 4}, {5, 4}, {-1, 4}, {99, 4}};
    // Offset 0 yields the Italian texts and 300 the English ones.
    for (const int16_t language : {int16_t(0), int16_t(300)}) {
        for (const auto &[family, like] : listsOf) {
            SCOPED_TRACE("family " + std::to_string(family) + " language " + std::to_string(language));
            state::shell().Offset_Lingua = language;
            identify(int16_t(family), 10, 0, 0);
            // Twice in a row: the second call replaces, it does not append.
            for (int call = 0; call < 2; ++call) {
                // The family passed here matches the one identify stored, with class 10.
                editor::Carica_Liste(liste, int16_t(family));
                const Expected e = expectedLists(like, language != 0);
                EXPECT_EQ(entries(liste.Strumento), e.Strumento);
                EXPECT_EQ(entries(liste.Tipo), e.Tipo);
                EXPECT_EQ(entries(liste.pt), e.pt);
                EXPECT_EQ(entries(liste.fili), e.fili);
                EXPECT_EQ(entries(liste.TypePot), e.TypePot);
                EXPECT_EQ(entries(liste.Vuscite), e.Vuscite);
                // Filling leaves no entry selected in any list.
                for (const platform::ComboList *list :
                     {liste.Strumento, liste.Tipo, liste.pt, liste.fili, liste.TypePot, liste.Vuscite})
                    EXPECT_EQ(list->ListIndex(), -1);
                EXPECT_EQ(clicks, 0);
            }
            // The voltage input is the fourth entry in every family's list.
            EXPECT_EQ(liste.Strumento->List(codec::List_Position(codec::InputKind::Voltage)),
                      language ? QStringLiteral("Voltage") : QStringLiteral("Tensione"));
        }
    }
}

TEST_F(DeviceListsTest, ALanguageSwitchRefillsWithTheNewTextsAndAnEarlierSelectionGoes)
{
    identify(3, 9, 1, 12);
    state::shell().Offset_Lingua = 0;
    editor::Carica_Liste(liste, 3);
    // Selecting entries by hand does run the handlers, which is why clicks reaches 2 here.
    liste.Strumento->setListIndex(5);
    liste.Vuscite->setListIndex(1);
    ASSERT_EQ(clicks, 2);
    state::shell().Offset_Lingua = 300;
    editor::Carica_Liste(liste, 3);
    EXPECT_EQ(entries(liste.Strumento), expectedLists(3, true).Strumento);
    EXPECT_EQ(entries(liste.Vuscite), expectedLists(3, true).Vuscite);
    EXPECT_EQ(liste.Strumento->ListIndex(), -1);
    EXPECT_EQ(liste.Vuscite->ListIndex(), -1);
    // The refill drops both selections without a further click.
    EXPECT_EQ(clicks, 2);
}

TEST_F(DeviceListsTest, DeviceBoxShowsTheNameAndTheIdentificationLine)
{
    struct Row {
        int16_t family, cls, variant, model;
        const char *text;
    };
    // Each text is the device's name lines, a CRLF, then "( VerSW :" and the four numbers, each
    // after a space or its minus sign: 10 shows as " 10" and -12 as "-12". Families 7 and 0 give
    // an empty name line. Family 2's name depends on the model (12 or 13), and family 4's on
    // whether the class is 10.
    const Row rows[] = {
        {1, 9, 2, 5, "VKR720 / VKR850\r\n( VerSW :  1/ 9/ 2/ 5 )"},
        {1, 10, 0, 12, "VKR720 / VKR850\r\n( VerSW :  1/ 10/ 0/ 12 )"},
        {2, 9, 1, 12, "VKR 602 / VKR 607\r\nVKR 634\r\n\r\n( VerSW :  2/ 9/ 1/ 12 )"},
        {2, 9, 1, 13,
         "VKR 602 / VKR 602 IS\r\nVKR 607 / VKR 607 IS\r\nVKR 633 / VKR 633 IS\r\nVKR 648 / VKR 649\r\n"
         "VKR 720 IS / VKR 850 IS\r\n( VerSW :  2/ 9/ 1/ 13 )"},
        {3, 10, 0, 0, "VKR856\r\n( VerSW :  3/ 10/ 0/ 0 )"},
        {4, 10, 0, 0, "VKR 856 IS\r\nVKR 880 / VKR 884\r\n( VerSW :  4/ 10/ 0/ 0 )"},
        {4, 9, 3, 7, "VKR 724\r\nVKR 853 / VKR 853AC\r\n\r\n( VerSW :  4/ 9/ 3/ 7 )"},
        {4, 0, 0, 0, "VKR 724\r\nVKR 853 / VKR 853AC\r\n\r\n( VerSW :  4/ 0/ 0/ 0 )"},
        {7, 10, 0, 0, "\r\n( VerSW :  7/ 10/ 0/ 0 )"},
        {0, 10, -1, -12, "\r\n( VerSW :  0/ 10/-1/-12 )"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        identify(r.family, r.cls, r.variant, r.model);
        // The text is the same in both languages and replaces whatever the box held.
        for (const int16_t language : {int16_t(0), int16_t(300)}) {
            state::shell().Offset_Lingua = language;
            liste.txtMod->setText(QStringLiteral("old text"));
            editor::Carica_Liste(liste, r.family);
            EXPECT_EQ(liste.txtMod->Text(), QString::fromLatin1(r.text));
        }
        // deviceText builds the same string that Carica_Liste puts in txtMod.
        EXPECT_EQ(editor::deviceText(r.family, r.cls, r.variant, r.model), QString::fromLatin1(r.text));
    }
}

TEST_F(DeviceListsTest, TripsControlsOnlyForFamilyFourClassTen)
{
    struct Row {
        int16_t family, cls;
        bool before, after;
    };
    // Family 4 with class 10 shows Soglie and Frame7, and any other known family hides them,
    // whatever they were before.
    const Row rows[] = {
        {4, 10, false, true},
        {4, 10, true, true},
        {4, 9, true, false},
        {4, 0, true, false},
        {3, 10, true, false},
        {2, 10, true, false},
        {1, 10, true, false},
        {1, 9, true, false},
        // A family we do not know leaves them as they were (the load sets them by the class).
        {7, 10, true, true},
        {7, 10, false, false},
        {0, 9, true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE("family " + std::to_string(r.family) + " class " + std::to_string(r.cls) + " before "
                     + std::to_string(r.before));
        identify(r.family, r.cls, 0, 0);
        liste.Soglie->setVisible(r.before);
        liste.Frame7->setVisible(r.before);
        editor::Carica_Liste(liste, r.family);
        EXPECT_EQ(!liste.Soglie->isHidden(), r.after);
        EXPECT_EQ(!liste.Frame7->isHidden(), r.after);
    }
}
