// The points dialog: its opening from the tables, the count fields, the cells, the checks
// with their messages, and the hand-over by OK and Annulla.
#include "program_fixture.h"

#include "editor/perpunti.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Rectangles in failure messages as x,y width x height.
static void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

using platform::AnswerOk;
using platform::ButtonsOk;
using platform::IconExclamation;

namespace {

using Rows = std::vector<std::pair<const char *, const char *>>;

class PointsDialog : public LoadedProgramFixture {
protected:
    void SetUp() override
    {
        LoadedProgramFixture::SetUp();
        // The main window keeps the address of the member lingua, so the item lives as long as the
        // fixture; the OK test checks that closing the dialog enables it again.
        window_registry::mainWindow().lingua = &lingua;
        // Each test starts from a type-K thermocouple with an internal junction, which opens the
        // dialog with both pages unless the test picks another input first.
        asThermocouple(true);
    }

    // The load's type-K thermocouple, with the input code and flags that par_pgm gives it.
    void asThermocouple(bool internalJunction)
    {
        // Giunto[0] set to 1 gives the internal junction; the headers test shows that this setting
        // alone changes the tab count from one to two.
        p->Giunto[0]->setValue(internalJunction ? 1 : 0);
        p->Linear->setValue(0);
        auto &ed = state::editor();
        ed.Codice_Ingresso = 1;
        // Both cases share the base flags 0xA0, and only the internal junction adds 0x01; the
        // junction-check test ORs in 0x08 afterwards for Fahrenheit, because this line overwrites
        // the whole field.
        ed.Flag_Pgm = int16_t(0xA0 | (internalJunction ? 0x01 : 0));
    }

    void asVoltage()
    {
        // List index 3 with input code 36 is the input that the headers test calls voltage: one
        // page, headed "mV" and "mV Lin.".
        p->Strumento->setListIndex(3);
        state::editor().Codice_Ingresso = 36;
        state::editor().Flag_Pgm = 0xA0;
    }

    // Ticks the custom box with the dialog kept hidden, as the configuration read does.
    PerPunti &prepared()
    {
        auto &ed = state::editor();
        // Modo_Interattivo is false only around the tick, so the tick creates and fills the dialog
        // without showing it modally; it is set back to true so later clicks act as a user's do.
        ed.Modo_Interattivo = false;
        // When the box is already ticked, the click handler is run directly instead of setting the
        // value, so every call reruns the opening even if an earlier case left the box ticked.
        if (p->Custom->Value() == 0)
            p->Custom->setValue(1);
        else
            p->Custom_Click();
        ed.Modo_Interattivo = true;
        // Returns the form's single instance; EveryOpeningShowsTheTablesAsTheyAreNow checks that a
        // second call gives the same object.
        return PerPuntiForm().get();
    }

    // The prepared dialog on screen, so that focus and keys reach its fields.
    PerPunti &shown()
    {
        PerPunti &d = prepared();
        d.Show();
        d.activateWindow();
        // Waiting for activation lets later SetFocus and QTest key calls reach the fields; a
        // timeout is recorded as a failure, but the dialog is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }

    static void type(PerPunti &d, const Rows &rows)
    {
        // Writes row i's texts straight into the cells, with no focus change, so no cell is
        // reformatted by leaving it; rows must not outnumber the cells (29 sensor rows, 6 junction
        // rows elsewhere in this file).
        for (std::size_t i = 0; i < rows.size(); ++i) {
            d.In_fisico[i]->setText(QString::fromUtf8(rows[i].first));
            d.In_Volt[i]->setText(QString::fromUtf8(rows[i].second));
        }
    }
    static void typeJunction(PerPunti &d, const Rows &rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            d.In_fisicoG[i]->setText(QString::fromUtf8(rows[i].first));
            d.In_VoltG[i]->setText(QString::fromUtf8(rows[i].second));
        }
    }
    // Setting the text and then pressing Return in the field is the way a user confirms a count;
    // the field's Enter handling then applies or refuses it.
    static void enterCount(platform::TextBox *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Leaves the editor state as a configuration read would: Num_Punti counts every stored row,
    // the appended one included, and Punto_Aggiunto tells whether the last row is that appended
    // point.
    static void storeTable(const Rows &rows, bool appended)
    {
        auto &ed = state::editor();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ed.Punti_Fisico[i] = QString::fromUtf8(rows[i].first).toFloat();
            ed.Punti_Ingresso[i] = QString::fromUtf8(rows[i].second).toFloat();
        }
        ed.Num_Punti = int16_t(rows.size());
        ed.Punto_Aggiunto = appended;
    }

    static int shownRows(const PerPunti &d)
    {
        int n = 0;
        // Counts from the top until the first hidden physical cell, capped at 29; the hidden
        // extrapolated row is not counted, so five stored rows with the appended flag give 4.
        while (n < 29 && !d.In_fisico[n]->isHidden())
            ++n;
        return n;
    }

    // The language menu item whose enabled state the OK test watches.
    platform::MenuItem lingua{QStringLiteral("Language")};
};

// ---- opening ----

TEST_F(PointsDialog, OpeningStates)
{
    // Per case: the stored table, whether its last row is appended, the expected count text, the
    // rows shown, Num_Punti after the opening, and the first two rows' four cells.
    struct Case {
        const char *name;
        Rows table;
        bool appended;
        const char *count;
        int shown;
        int16_t numPunti;
        QStringList cells;
    };
    // For example, "appended point" stores five rows with the flag and opens with count "4", four
    // rows shown and Num_Punti 5; "odd count" keeps three rows as "3"; empty tables open as two
    // points plus the appended one, so Num_Punti is 3.
    const Case cases[] = {
        {"empty tables", {}, false, "2", 2, 3, {"", "", "", ""}},
        // The values add up to 0, yet the counts say there is a table.
        {"zero sum", {{"-10", "-1"}, {"10", "1"}, {"10.25", "1.05"}}, true, "2", 2, 3, {"-10", "-1", "10", "1"}},
        {"appended point",
         {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"3.075", "3.075"}},
         true,
         "4",
         4,
         5,
         {"0", "0", "1", "1"}},
        {"odd count", {{"0", "0"}, {"1", "1"}, {"2", "2"}}, false, "3", 3, 3, {"0", "0", "1", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Unloading first makes each case a fresh opening; zeroing the tables and counts keeps no
        // earlier case's rows beyond the ones stored here.
        PerPuntiForm().unload();
        state::editor().Punti_Fisico.fill(0);
        state::editor().Punti_Ingresso.fill(0);
        state::editor().Num_Punti = 0;
        state::editor().Punto_Aggiunto = false;
        storeTable(c.table, c.appended);
        PerPunti &d = prepared();
        EXPECT_EQ(d.nPunti->Text(), QString::fromLatin1(c.count));
        EXPECT_EQ(shownRows(d), c.shown);
        EXPECT_EQ(state::editor().Num_Punti, c.numPunti);
        // An even number of shown rows must come with the appended flag and an odd number without
        // it, the same pairing that the count field keeps.
        EXPECT_TRUE(state::editor().Punto_Aggiunto == (c.shown % 2 == 0));
        EXPECT_EQ(
            QStringList({d.In_fisico[0]->Text(), d.In_Volt[0]->Text(), d.In_fisico[1]->Text(), d.In_Volt[1]->Text()}),
            c.cells);
        // The extrapolated point's row stays empty and hidden.
        EXPECT_TRUE(d.In_fisico[c.shown]->Text().isEmpty());
    }
}

// The contrast of two colours as the accessibility guidelines reckon it, from 1 to 21.
static double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel from 0 to 1 is first made linear, small values by a plain
    // division and the rest by the 2.4 power curve, then weighted so that green counts most and
    // blue least.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 to both terms keeps the ratio finite against black: white on black gives 1.05 /
    // 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every row number shown, black or greyed, reads against the grey drawn behind it, on both
// pages, and the greyed ones stay lighter than the black ones.
TEST_F(PointsDialog, RowNumbersReadAgainstTheirBackgroundInEveryState)
{
    // Four points and the appended one: black numbers, the extrapolated row's greyed number and
    // the greyed rows beyond it; the junction page's rows past its count are greyed too.
    storeTable({{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"3.075", "3.075"}}, true);
    // Three junction points leave junction rows 4 to 6 greyed, so both pages have greyed numbers
    // to measure.
    state::editor().Num_Punti_Giunto = 3;
    PerPunti &d = shown();
    struct Page {
        const char *name;
        int index;
        platform::Label *const *numbers;
        int rows;
    };
    // Each page pairs its number labels with their count: 29 on the sensor page and 6 on the
    // junction page.
    const Page pages[] = {{"sensor", 0, d.N_Punti.data(), 29}, {"junction", 1, d.N_PuntiG.data(), 6}};
    for (const Page &page : pages) {
        SCOPED_TRACE(page.name);
        d.TabStrip1->setSelectedIndex(page.index);
        // The grab is taken after the page is turned, so the pixel behind each label is the one
        // actually drawn with that page in front.
        const QImage shot = d.grab().toImage();
        // black starts at the lowest possible ratio and greyed at the highest, so only measured
        // rows move them; a page with no greyed row keeps greyed at 21 and fails both checks
        // below.
        double black = 0, greyed = 21;
        int greyedRows = 0;
        for (int i = 0; i < page.rows; ++i) {
            platform::Label *number = page.numbers[i];
            // Hidden labels, such as rows past the class's largest count, are skipped: only
            // numbers on screen must be readable.
            if (!number->isVisible())
                continue;
            const QColor text = number->palette().color(QPalette::WindowText);
            // The label's corner lies left of its right-aligned digits and above them.
            const QColor behind = shot.pixelColor(number->mapTo(&d, QPoint(1, 1)));
            const double ratio = contrast(text, behind);
            EXPECT_GE(ratio, 4.5) << "row " << i + 1 << ": " << text.name().toStdString() << " on "
                                  << behind.name().toStdString();
            // Any text colour other than exact black counts as greyed.
            if (text == Qt::black) {
                black = std::max(black, ratio);
            } else {
                greyed = std::min(greyed, ratio);
                ++greyedRows;
            }
        }
        EXPECT_GT(greyedRows, 0);
        // The darkest-reading greyed number must still have less contrast than the best black one,
        // so greyed rows look lighter while each still passes 4.5.
        EXPECT_LT(greyed, black);
    }
}

TEST_F(PointsDialog, EveryOpeningShowsTheTablesAsTheyAreNow)
{
    // Two rows plus the appended third open as count 2, with row index 1 holding 100.
    storeTable({{"0", "0"}, {"100", "4"}, {"102.5", "4.1"}}, true);
    auto &ed = state::editor();
    ed.Giunto_Fisico[0] = 0, ed.Giunto_Ingresso[0] = 0;
    ed.Giunto_Fisico[1] = 50, ed.Giunto_Ingresso[1] = 2;
    ed.Num_Punti_Giunto = 2;
    PerPunti &d = prepared();
    EXPECT_EQ(d.In_fisico[1]->Text(), QStringLiteral("100"));
    // junctionTemperatureText follows the editor's junction table rather than a cell, as the next
    // lines show: a value changed after the opening is seen without opening again.
    EXPECT_EQ(d.junctionTemperatureText(1), QStringLiteral("50"));

    // A new read puts other tables in while the dialog stays created and hidden.
    storeTable({{"-5", "1"}, {"5", "2"}, {"15", "3"}}, false);
    ed.Giunto_Fisico[1] = 60, ed.Giunto_Ingresso[1] = 2.5f;
    EXPECT_EQ(d.junctionTemperatureText(1), QStringLiteral("60"));
    EXPECT_EQ(d.junctionMillivoltText(1), QStringLiteral("2.5"));
    // Ticking again must reuse the hidden dialog and refill every field from the new tables: three
    // rows without the appended flag give count 3 and three rows shown.
    PerPunti &again = prepared();
    EXPECT_EQ(&again, &d);
    EXPECT_EQ(d.nPunti->Text(), QStringLiteral("3"));
    EXPECT_EQ(d.In_fisico[0]->Text(), QStringLiteral("-5"));
    EXPECT_EQ(d.In_Volt[2]->Text(), QStringLiteral("3"));
    EXPECT_EQ(shownRows(d), 3);
}

TEST_F(PointsDialog, HeadersTitleAndPagesByInput)
{
    // Per case: a setup lambda, the expected title, the number of tabs, and the electrical and
    // physical column headers.
    struct Case {
        const char *name;
        std::function<void()> choose;
        QString title;
        int tabs;
        const char *electrical, *physical;
    };
    const Case cases[] = {
        {"thermocouple, internal junction", [&] { asThermocouple(true); },
         QStringLiteral(" (Custom) ") + en(31) + QStringLiteral(" ") + en(209), 2, "mV", "Temp"},
        {"thermocouple, external junction", [&] { asThermocouple(false); }, QStringLiteral(" (Custom) ") + en(31), 1,
         "mV", "Temp"},
        {"type B, junction box disabled",
         [&] {
             // Tipo index 4 with input code 5 keeps the internal-junction flag, yet the case
             // expects one page and no junction part in the title.
             p->Tipo->setListIndex(4);
             asThermocouple(true);
             state::editor().Codice_Ingresso = 5;
         },
         QStringLiteral(" (Custom) ") + en(31), 1, "mV", "Temp"},
        {"RTD, 3 wires",
         [&] {
             p->Strumento->setListIndex(1);
             state::editor().Codice_Ingresso = 21;
             state::editor().Flag_Pgm = 0xA1;
         },
         QStringLiteral(" (Custom) ") + en(32) + en(50), 1, "Ohm", "Temp"},
        {"voltage", [&] { asVoltage(); }, QStringLiteral(" (Custom) ") + en(34), 1, "mV", "mV Lin."},
        {"potentiometer",
         [&] {
             p->Strumento->setListIndex(2);
             state::editor().Codice_Ingresso = 31;
             state::editor().Flag_Pgm = 0xA0;
         },
         QStringLiteral(" (Custom) ") + en(33), 1, "%", "% Lin."},
        {"current",
         [&] {
             p->Strumento->setListIndex(5);
             state::editor().Codice_Ingresso = 46;
             state::editor().Flag_Pgm = 0xA0;
         },
         QStringLiteral(" (Custom) ") + en(35), 1, "mA", "mA Lin."},
        {"resistance, 4 wires",
         [&] {
             p->Strumento->setListIndex(4);
             p->fili->setListIndex(2);
             state::editor().Codice_Ingresso = 51;
             state::editor().Flag_Pgm = 0xA2;
         },
         QStringLiteral(" (Custom) ") + en(154) + en(51), 1, "Ohm", "Ohm Lin."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds on the state the previous one left; the box is unticked at the end, so
        // the next prepared() ticks it by setting its value.
        c.choose();
        // Cleared here so that the check below shows the opening itself sets Dati_Modificati.
        state::editor().Dati_Modificati = false;
        PerPunti &d = prepared();
        // The dialog stays hidden because prepared() ticks the box with Modo_Interattivo false.
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(state::editor().Dati_Modificati);
        EXPECT_EQ(d.Titolo->Caption(), c.title);
        EXPECT_EQ(d.TabStrip1->count(), c.tabs);
        // Only the two-page cases have a second tab whose text can be checked.
        if (c.tabs == 2) {
            EXPECT_EQ(d.TabStrip1->tabText(1), en(165));
        }
        EXPECT_EQ(d.TabStrip1->tabText(0), en(164));
        EXPECT_EQ(d.Ingresso2->Caption(), QString::fromUtf8(c.electrical));
        EXPECT_EQ(d.TxtFis3->Caption(), QString::fromUtf8(c.physical));
        EXPECT_EQ(d.Command2->Caption(), en(144));
        EXPECT_TRUE(p->ExitVers->isEnabled());
        p->Custom->setValue(0);
    }
}

// ---- layout ----

QRect placeIn(const QWidget *dialog, const QWidget *w)
{
    // The widget's rectangle in the dialog's coordinates, so that widgets with different parents
    // can be compared directly.
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

// Where the dialog's frame parts stand: its size, the title, the tab strip and the page in
// front.
std::vector<QRect> frameOf(PerPunti &d)
{
    // Events are processed a few times first, so that geometry is read after pending layout and
    // visibility changes have been handled.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // Scheda[0] is the page shown when index 1 is selected (see the junction-check test), so the
    // page in front is picked by visibility, not by index.
    const QWidget *page = d.Scheda[0]->isHidden() ? d.Scheda[1] : d.Scheda[0];
    return {QRect(QPoint(), d.size()), placeIn(&d, d.Titolo), placeIn(&d, d.TabStrip1), placeIn(&d, page)};
}

// A page's grid, row after row: number, physical cell, electrical cell; hidden rows included.
template <std::size_t N>
std::vector<QRect> gridOf(PerPunti &d, const std::array<platform::Label *, N> &numbers,
                          const std::array<platform::TextBox *, N> &physical,
                          const std::array<platform::TextBox *, N> &electrical)
{
    // Rows are stored as triples in row order; the checker below walks the vector three entries at
    // a time.
    std::vector<QRect> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows.insert(rows.end(), {placeIn(&d, numbers[i]), placeIn(&d, physical[i]), placeIn(&d, electrical[i])});
    return rows;
}

std::vector<QRect> sensorGrid(PerPunti &d)
{
    return gridOf(d, d.N_Punti, d.In_fisico, d.In_Volt);
}
std::vector<QRect> junctionGrid(PerPunti &d)
{
    return gridOf(d, d.N_PuntiG, d.In_fisicoG, d.In_VoltG);
}

// Each number stands just left of its row's physical cell, on the same line, and the
// electrical cell follows on that line (under its header, which may be the wider).
void expectNumbersBesideTheirCells(const std::vector<QRect> &grid)
{
    // The largest gap allowed between a number's right edge and its physical cell's left edge.
    constexpr int near = 12; // pixels
    // The i + 2 < size guard drops a trailing partial triple instead of reading past the end.
    for (std::size_t i = 0; i + 2 < grid.size(); i += 3) {
        SCOPED_TRACE("row " + std::to_string(i / 3 + 1));
        const QRect &number = grid[i], &physical = grid[i + 1], &electrical = grid[i + 2];
        EXPECT_LE(number.right(), physical.left());
        EXPECT_LE(physical.left() - number.right(), near);
        // The number's vertical centre lies between the cell's top and bottom, so they share a
        // line even if their heights differ.
        EXPECT_GE(number.center().y(), physical.top());
        EXPECT_LE(number.center().y(), physical.bottom());
        EXPECT_EQ(electrical.top(), physical.top());
        EXPECT_LE(physical.right(), electrical.left());
    }
}

// The grid is fixed: changing the count or the page moves, widens or shrinks nothing, so
// the numbers never drift away from their cells and the title and the tab strip hold still.
TEST_F(PointsDialog, TheGridHoldsStillAtAnyCountAndOnBothPages)
{
    // Both pages are needed, because the test turns to the junction page.
    PerPunti &d = shown();
    ASSERT_EQ(d.TabStrip1->count(), 2);
    // The reference is taken with 12 rows open; hidden rows keep a geometry and are compared as
    // well.
    enterCount(d.nPunti, QStringLiteral("12"));
    const std::vector<QRect> frame = frameOf(d);
    const std::vector<QRect> sensor = sensorGrid(d);
    expectNumbersBesideTheirCells(sensor);

    enterCount(d.nPunti, QStringLiteral("3"));
    // Row index 5 being hidden confirms that the count of 3 reached the grid before the geometry
    // is compared.
    ASSERT_TRUE(d.In_fisico[5]->isHidden());
    EXPECT_EQ(frameOf(d), frame) << "3 points after 12";
    EXPECT_EQ(sensorGrid(d), sensor) << "3 points after 12";

    // Index 1 is the junction page; the ASSERT confirms that Scheda[0], its page, is in front.
    d.TabStrip1->setSelectedIndex(1);
    ASSERT_FALSE(d.Scheda[0]->isHidden());
    EXPECT_EQ(frameOf(d), frame) << "junction page";
    const std::vector<QRect> junction = junctionGrid(d);
    expectNumbersBesideTheirCells(junction);
    enterCount(d.nPuntiG, QStringLiteral("4"));
    EXPECT_EQ(frameOf(d), frame) << "four junction points";
    EXPECT_EQ(junctionGrid(d), junction) << "four junction points";

    // After going back to 12 sensor points and returning to each page, every rectangle must equal
    // the first measurement.
    d.TabStrip1->setSelectedIndex(0);
    enterCount(d.nPunti, QStringLiteral("12"));
    EXPECT_EQ(frameOf(d), frame) << "12 points again";
    EXPECT_EQ(sensorGrid(d), sensor) << "12 points again";
    d.TabStrip1->setSelectedIndex(1);
    EXPECT_EQ(frameOf(d), frame) << "junction page again";
    EXPECT_EQ(junctionGrid(d), junction) << "junction page again";
}

// ---- counts ----

TEST_F(PointsDialog, SensorCountsByClass)
{
    // numPunti is the expected Num_Punti after the count is entered; appended is the expected
    // flag; largest is the suffix that message 170 adds, naming the class's largest count.
    struct Case {
        int16_t classe;
        const char *count;
        int16_t numPunti; // 0: refused with message 170
        bool appended;
        const char *largest;
    } cases[] = {
        {10, "2", 3, true, ""},      {10, "3", 3, false, ""},    {10, "26", 27, true, ""},  {10, "27", 27, false, ""},
        {10, "28", 0, false, " 27"}, {10, "1", 0, false, " 27"}, {10, "", 0, false, " 27"}, {9, "28", 29, true, ""},
        {9, "29", 29, false, ""},    {9, "30", 0, false, " 29"},
    };
    // Class 10 takes counts 2 to 27: "26" gives Num_Punti 27 with an appended point, "27" gives 27
    // without one, and "28", "1" and "" are refused naming 27; class 9 reaches 29.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.classe) + " '" + c.count + "'");
        PerPuntiForm().unload();
        // Clears the recorded boxes so that only this case's messages are counted.
        dialogs->clear();
        state::editor().id.Classe_Disp = c.classe;
        PerPunti &d = prepared();
        // A valid count of 5 is entered first, so a refused count can be seen to leave Num_Punti
        // at 5 with five rows shown.
        enterCount(d.nPunti, QStringLiteral("5"));
        if (c.numPunti == 0)
            dialogs->answer(AnswerOk);
        enterCount(d.nPunti, QString::fromLatin1(c.count));
        const auto &ed = state::editor();
        if (c.numPunti == 0) {
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text, en(170) + QString::fromLatin1(c.largest));
            EXPECT_EQ(dialogs->boxes()[0].style, IconExclamation);
            EXPECT_EQ(dialogs->boxes()[0].title, QString()) << "an empty title";
            EXPECT_EQ(ed.Num_Punti, 5);
            EXPECT_FALSE(ed.Punto_Aggiunto);
            EXPECT_EQ(shownRows(d), 5);
            // After a refusal the whole text is selected, ready to be typed over.
            EXPECT_EQ(d.nPunti->selectedText(), d.nPunti->Text());
        } else {
            EXPECT_TRUE(dialogs->boxes().empty());
            EXPECT_EQ(ed.Num_Punti, c.numPunti);
            EXPECT_EQ(ed.Punto_Aggiunto, c.appended);
            // With the appended point, one row fewer than Num_Punti is shown: count 26 gives
            // Num_Punti 27 and 26 rows.
            EXPECT_EQ(shownRows(d), c.appended ? c.numPunti - 1 : c.numPunti);
        }
        if (c.count[0] == 0) {
            // An empty count is refused, and its field then reads "0".
            EXPECT_EQ(d.nPunti->Text(), QStringLiteral("0"));
        }
        // Rows past the class's largest count never show their number.
        EXPECT_TRUE(d.N_Punti[28]->isHidden() == (c.classe == 10));
    }
}

TEST_F(PointsDialog, AnEvenCountEmptiesTheExtrapolatedRow)
{
    PerPunti &d = prepared();
    enterCount(d.nPunti, QStringLiteral("5"));
    // All five rows get texts, so the row that becomes the extrapolated one has something to lose.
    type(d, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}});
    // An even count of 4 stores 5 rows with the appended flag; row index 4 becomes the
    // extrapolated row, hidden, with its electrical text emptied.
    enterCount(d.nPunti, QStringLiteral("4"));
    EXPECT_EQ(state::editor().Num_Punti, 5);
    EXPECT_TRUE(state::editor().Punto_Aggiunto);
    EXPECT_TRUE(d.In_fisico[4]->isHidden());
    EXPECT_TRUE(d.In_Volt[4]->Text().isEmpty());
    // Back at 5, row index 4 is a typed row again but empty: the "4" typed earlier does not come
    // back.
    enterCount(d.nPunti, QStringLiteral("5"));
    EXPECT_FALSE(d.In_fisico[4]->isHidden());
    EXPECT_TRUE(d.In_fisico[4]->Text().isEmpty());
    // Rows above the count keep their texts while hidden.
    enterCount(d.nPunti, QStringLiteral("3"));
    EXPECT_TRUE(d.In_fisico[3]->isHidden());
    EXPECT_EQ(d.In_fisico[3]->Text(), QStringLiteral("3"));
}

TEST_F(PointsDialog, CountFieldsTakeEffectOnEnterAndOnLeaving)
{
    // The dialog must be on screen so that focus changes really fire the fields' handlers.
    PerPunti &d = shown();
    auto &ed = state::editor();
    // Leaving the field applies the count.
    d.nPunti->SetFocus();
    d.nPunti->setText(QString());
    ed.Dati_Modificati = false;
    // keyClicks goes through the key filter, so 'a' and 'x' are dropped and only '7' lands; typing
    // alone already marks the data modified.
    QTest::keyClicks(d.nPunti, QStringLiteral("a7x"));
    EXPECT_EQ(d.nPunti->Text(), QStringLiteral("7"));
    EXPECT_TRUE(ed.Dati_Modificati);
    // Moving the focus to a cell is what applies the count 7.
    d.In_fisico[0]->SetFocus();
    EXPECT_EQ(ed.Num_Punti, 7);
    EXPECT_EQ(shownRows(d), 7);

    // A text that is no count: no message, the counts stay, the text is marked.
    d.nPunti->SetFocus();
    // '-' passes the key filter (Tasto_Valido accepts it) but is no count.
    d.nPunti->setText(QStringLiteral("-"));
    d.In_fisico[0]->SetFocus();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(ed.Num_Punti, 7);
    EXPECT_EQ(d.nPunti->selectedText(), QStringLiteral("-"));
    d.nPunti->SetFocus();
    // Return on the same text does not move the focus and leaves the text selected.
    QTest::keyClick(d.nPunti, Qt::Key_Return);
    EXPECT_TRUE(d.nPunti->hasFocus());
    EXPECT_EQ(d.nPunti->selectedText(), QStringLiteral("-"));

    // The junction count: Enter on its page; leaving it while its page is away resets the text.
    d.TabStrip1->setSelectedIndex(1);
    // Turning to the junction page puts the focus on its first cell.
    EXPECT_TRUE(d.In_fisicoG[0]->hasFocus());
    d.nPuntiG->SetFocus();
    d.nPuntiG->setText(QString());
    QTest::keyClicks(d.nPuntiG, QStringLiteral("3"));
    QTest::keyClick(d.nPuntiG, Qt::Key_Return);
    EXPECT_EQ(ed.Num_Punti_Giunto, 3);
    // Rows from index 3 on are locked, beyond the count of 3; index 2, the third row, stays open.
    EXPECT_TRUE(d.In_fisicoG[3]->Locked());
    EXPECT_FALSE(d.In_fisicoG[2]->Locked());
    EXPECT_TRUE(d.In_fisicoG[0]->hasFocus());
    // 7 is more than the junction page's six rows: the queued answer lets the refusal return, and
    // its message names 6.
    dialogs->answer(AnswerOk);
    enterCount(d.nPuntiG, QStringLiteral("7"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(170) + QStringLiteral(" 6"));
    EXPECT_EQ(ed.Num_Punti_Giunto, 3);
    EXPECT_TRUE(d.In_fisicoG[3]->Locked());
    // The text is changed without Enter and the handler is called with the junction page away: the
    // text reads "2" afterwards, and the stored count stays 3.
    d.nPuntiG->setText(QStringLiteral("5"));
    d.TabStrip1->setSelectedIndex(0);
    d.nPuntiG_LostFocus();
    EXPECT_EQ(d.nPuntiG->Text(), QStringLiteral("2"));
    EXPECT_EQ(ed.Num_Punti_Giunto, 3);
}

TEST_F(PointsDialog, KeyFilterOfTheCountFields)
{
    // Every 7-bit code is checked: digits, '-', backspace (8) and carriage return (13) are
    // accepted, and every other code below 128 is refused.
    for (int key = 0; key < 128; ++key) {
        const bool valid = (key >= '0' && key <= '9') || key == '-' || key == 8 || key == 13;
        EXPECT_EQ(PerPunti::Tasto_Valido(int16_t(key)), valid) << key;
    }
}

// ---- cells ----

TEST_F(PointsDialog, LeavingACellWritesItsNumberBack)
{
    PerPunti &d = shown();
    // Each text is typed into the first electrical cell and left. Numbers are written back in
    // short form with at most 7 significant digits (0.1234567891 becomes 0.1234568, 1e3 becomes
    // 1000, spaces are dropped); texts that do not parse as a float, such as letters, empty text
    // or 1e39 past float range, stay as typed.
    struct Case {
        const char *typed, *after;
    } cases[] = {{"2.50", "2.5"}, {"1e3", "1000"}, {" 7 ", "7"},    {"0.1234567891", "0.1234568"},
                 {"abc", "abc"},  {"", ""},        {"1e39", "1e39"}};
    for (const Case &c : cases) {
        d.In_Volt[0]->SetFocus();
        d.In_Volt[0]->setText(QString::fromLatin1(c.typed));
        d.In_Volt[1]->SetFocus();
        EXPECT_EQ(d.In_Volt[0]->Text(), QString::fromLatin1(c.after)) << c.typed;
    }
    // The default locale is saved and restored around one cell change, so "1,50" is read with a
    // decimal comma and written back as "1,5".
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    d.In_fisico[0]->SetFocus();
    d.In_fisico[0]->setText(QStringLiteral("1,50"));
    d.In_Volt[0]->SetFocus();
    QLocale::setDefault(saved);
    EXPECT_EQ(d.In_fisico[0]->Text(), QStringLiteral("1,5"));
}

TEST_F(PointsDialog, ArrowKeysMoveWithinAColumn)
{
    PerPunti &d = shown();
    // Three rows open, so row index 3 is hidden.
    enterCount(d.nPunti, QStringLiteral("3"));
    d.In_Volt[0]->SetFocus();
    QTest::keyClick(d.In_Volt[0], Qt::Key_Down);
    EXPECT_TRUE(d.In_Volt[1]->hasFocus());
    QTest::keyClick(d.In_Volt[1], Qt::Key_Up);
    EXPECT_TRUE(d.In_Volt[0]->hasFocus());
    // Up from the top row leaves the focus where it is.
    QTest::keyClick(d.In_Volt[0], Qt::Key_Up);
    EXPECT_TRUE(d.In_Volt[0]->hasFocus());
    d.In_fisico[1]->SetFocus();
    QTest::keyClick(d.In_fisico[1], Qt::Key_Down);
    EXPECT_TRUE(d.In_fisico[2]->hasFocus());
    // The next row is hidden: the focus stays.
    QTest::keyClick(d.In_fisico[2], Qt::Key_Down);
    EXPECT_TRUE(d.In_fisico[2]->hasFocus());

    d.TabStrip1->setSelectedIndex(1);
    // All six junction rows are open, so Down from the last has nowhere to go.
    enterCount(d.nPuntiG, QStringLiteral("6"));
    d.In_VoltG[5]->SetFocus();
    QTest::keyClick(d.In_VoltG[5], Qt::Key_Down);
    EXPECT_TRUE(d.In_VoltG[5]->hasFocus());
    QTest::keyClick(d.In_VoltG[5], Qt::Key_Up);
    EXPECT_TRUE(d.In_VoltG[4]->hasFocus());
    d.In_fisicoG[0]->SetFocus();
    QTest::keyClick(d.In_fisicoG[0], Qt::Key_Down);
    EXPECT_TRUE(d.In_fisicoG[1]->hasFocus());
    // The next row is locked, beyond the count: the focus stays.
    enterCount(d.nPuntiG, QStringLiteral("2"));
    d.In_VoltG[1]->SetFocus();
    QTest::keyClick(d.In_VoltG[1], Qt::Key_Down);
    EXPECT_TRUE(d.In_VoltG[1]->hasFocus());
}

// ---- OK ----

TEST_F(PointsDialog, OkStoresTheTableAndAppendsThePoint)
{
    // Per case: the class, the typed rows, the expected Ultimo_Punto, the appended point's cells
    // (null for odd counts), and the input range's min and max texts.
    struct Case {
        const char *name;
        int16_t classe;
        Rows rows;
        int16_t last;
        const char *extraFisico, *extraVolt; // nullptr: no appended point
        const char *minText, *maxText;
    };
    Rows many;
    // Rows holds raw pointers: every string is pushed into the static vector before any c_str is
    // taken, so growing the vector cannot move them.
    static std::vector<std::string> texts;
    texts.clear();
    for (int i = 0; i < 29; ++i)
        texts.push_back(std::to_string(i * 10));
    for (int i = 0; i < 29; ++i)
        many.push_back({texts[i].c_str(), texts[i].c_str()});
    // The first n rows of 0, 10, ..., 280, the same value used in both columns.
    const auto first = [&](int n) { return Rows(many.begin(), many.begin() + n); };
    // The expected appended point is last + 2.5% of (last - first) in each column: 0..100 and 0..4
    // give 102.5 and 4.1; 100 down to 50 gives 48.75; 0..270 gives 276.75. Ultimo_Punto is the
    // index of the last stored row: 2 points give 2, 3 give 2, 29 give 28.
    const Case cases[] = {
        {"two points", 10, {{"0", "0"}, {"100", "4"}}, 2, "102.5", "4.1", "0", "100"},
        {"decreasing physical", 10, {{"100", "0"}, {"50", "2"}}, 2, "48.75", "2.05", "100", "50"},
        {"three points", 10, {{"0", "0"}, {"50", "2"}, {"100", "4"}}, 2, nullptr, nullptr, "0", "100"},
        {"28 on class 9", 9, first(28), 28, "276.75", "276.75", "0", "270"},
        {"29 on class 9", 9, first(29), 28, nullptr, nullptr, "0", "280"},
        {"26 on class 10", 10, first(26), 26, "256.25", "256.25", "0", "250"},
        {"27 on class 10", 10, first(27), 26, nullptr, nullptr, "0", "260"},
    };
    auto &ed = state::editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ed.id.Classe_Disp = c.classe;
        asVoltage();
        // All four input controls are enabled, then fili and the language item are disabled, so OK
        // can be seen to disable the first three and enable the other two.
        for (QWidget *w : std::initializer_list<QWidget *>{p->Strumento, p->Tipo, p->pt, p->fili})
            w->setEnabled(true);
        p->fili->setEnabled(false);
        lingua.setEnabled(false);
        PerPunti &d = prepared();
        const int n = int(c.rows.size());
        enterCount(d.nPunti, QString::number(n));
        type(d, c.rows);
        d.Command1->press();
        // OK unloads the dialog when the checks pass; the ASSERT ends the case otherwise, since
        // the lines below read what was stored.
        ASSERT_FALSE(PerPuntiForm().loaded());
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(ed.Ultimo_Punto, c.last);
        EXPECT_EQ(ed.Punto_Aggiunto, c.extraFisico != nullptr);
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(ed.Punti_Fisico[i], QString::fromUtf8(c.rows[i].first).toFloat()) << i;
        if (c.extraFisico) {
            EXPECT_FLOAT_EQ(ed.Punti_Fisico[n], QString::fromLatin1(c.extraFisico).toFloat());
            EXPECT_FLOAT_EQ(ed.Punti_Ingresso[n], QString::fromLatin1(c.extraVolt).toFloat());
        }
        // The range runs from the first row to the last typed row; the appended point does not
        // widen it, and the decreasing case gives min 100 and max 50.
        EXPECT_EQ(p->CtlRangeIn->TextMinP(), QString::fromLatin1(c.minText));
        EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QString::fromLatin1(c.maxText));
        EXPECT_FALSE(p->Strumento->isEnabled());
        EXPECT_FALSE(p->Tipo->isEnabled());
        EXPECT_FALSE(p->pt->isEnabled());
        EXPECT_TRUE(p->fili->isEnabled());
        EXPECT_TRUE(lingua.isEnabled());
        // Unticking lets the next case's prepared() open the dialog anew.
        p->Custom->setValue(0);
    }
}

TEST_F(PointsDialog, TheExtrapolatedRowShowsItsValues)
{
    asVoltage();
    PerPunti &d = prepared();
    // The fixture's table opens as count 2 (Num_Punti 3, see OkTakesTheCountAsTheFieldShowsIt), so
    // row index 2 is the extrapolated row that OK fills.
    type(d, {{"0", "0"}, {"100", "4"}});
    // Seen from the cells just before the dialog goes.
    QString fisico, volt;
    // Each change of row 2's electrical text records both of the row's cells; the expected values
    // show that the physical cell is already written when the electrical one changes: 102.5 and
    // 4.1 from 0..100 and 0..4.
    QObject::connect(d.In_Volt[2], &QLineEdit::textChanged, [&] {
        fisico = d.In_fisico[2]->Text();
        volt = d.In_Volt[2]->Text();
    });
    d.Command1->press();
    EXPECT_EQ(fisico, QStringLiteral("102.5"));
    EXPECT_EQ(volt, QStringLiteral("4.1"));
}

TEST_F(PointsDialog, SensorCheckMessagesSelectTheirField)
{
    // Message 171 is for electrical values that do not rise, selecting the later cell of an equal
    // pair or the first of a falling one; 169 is for a cell that does not read as a number; 170 is
    // for a count out of range, with " 27" added for the class these cases run in.
    struct Case {
        const char *name;
        const char *count;
        Rows rows;
        int message;
        std::function<platform::TextBox *(PerPunti &)> field;
    };
    const Case cases[] = {
        {"equal", "3", {{"0", "0"}, {"1", "4"}, {"2", "4"}}, 171, [](PerPunti &d) { return d.In_Volt[1]; }},
        {"decreasing", "2", {{"0", "4"}, {"1", "2"}}, 171, [](PerPunti &d) { return d.In_Volt[0]; }},
        {"empty electrical", "3", {{"0", "0"}, {"1", ""}, {"2", "5"}}, 169, [](PerPunti &d) { return d.In_Volt[1]; }},
        {"letters in a physical cell",
         "3",
         {{"0", "0"}, {"abc", "1"}, {"2", "5"}},
         169,
         [](PerPunti &d) { return d.In_fisico[1]; }},
        {"physical past single range",
         "2",
         {{"0", "0"}, {"1e39", "1"}},
         169,
         [](PerPunti &d) { return d.In_fisico[1]; }},
        {"count 1", "1", {{"0", "0"}, {"1", "1"}}, 170, [](PerPunti &d) { return d.nPunti; }},
        {"count past class 10", "28", {{"0", "0"}, {"1", "1"}}, 170, [](PerPunti &d) { return d.nPunti; }},
        {"count no number", "-", {{"0", "0"}, {"1", "1"}}, 169, [](PerPunti &d) { return d.In_fisico[0]; }},
    };
    auto &ed = state::editor();
    // Set once: each case ends with Annulla, and shown() reopens the dialog with the same input.
    asVoltage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        PerPunti &d = shown();
        type(d, c.rows);
        // The count is set without Enter, so OK applies it first and a refusal of it is one of the
        // messages checked.
        d.nPunti->setText(QString::fromLatin1(c.count));
        dialogs->answer(AnswerOk);
        d.Command1->press();
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        const QString expected = en(c.message) + (c.message == 170 ? QStringLiteral(" 27") : QString());
        EXPECT_EQ(dialogs->boxes()[0].text, expected);
        EXPECT_EQ(dialogs->boxes()[0].style, IconExclamation);
        ASSERT_TRUE(PerPuntiForm().loaded());
        EXPECT_TRUE(d.isVisible());
        platform::TextBox *field = c.field(d);
        EXPECT_TRUE(field->hasFocus());
        // The failing field takes the focus with its whole text selected, ready to be retyped.
        EXPECT_EQ(field->selectedText(), field->Text());
        // Nothing was stored.
        EXPECT_EQ(ed.Punti_Fisico[0], 0);
        EXPECT_EQ(ed.Punti_Ingresso[1], 0);
        // Annulla closes the dialog, so the next case opens it fresh.
        d.Command2->press();
    }
}

TEST_F(PointsDialog, PhysicalValuesMayRunDownwards)
{
    asVoltage();
    PerPunti &d = prepared();
    enterCount(d.nPunti, QStringLiteral("3"));
    // The physical column falls from 100 to 0 while the electrical one rises, and OK accepts it;
    // the ordering cases above fail only on electrical values.
    type(d, {{"100", "0"}, {"50", "1"}, {"0", "2"}});
    d.Command1->press();
    EXPECT_FALSE(PerPuntiForm().loaded());
    EXPECT_FLOAT_EQ(state::editor().Punti_Fisico[2], 0);
    EXPECT_FLOAT_EQ(state::editor().Punti_Ingresso[2], 2);
}

TEST_F(PointsDialog, JunctionCheckMessagesBringItsPageToTheFront)
{
    // 80 °C lies outside the -20/70 range in the header and gives message 152, while 80 °F lies
    // inside -4/158 and passes; equal temperatures or equal millivolts give 171, and an empty
    // temperature gives 169.
    struct Case {
        const char *name;
        bool fahrenheit;
        int count;
        Rows rows;
        int message; // 0: passes
        std::function<platform::TextBox *(PerPunti &)> field;
    };
    const Case cases[] = {
        {"80 in C", false, 3, {{"0", "0"}, {"25", "1"}, {"80", "2"}}, 152, [](PerPunti &d) { return d.In_fisicoG[2]; }},
        {"80 in F", true, 3, {{"0", "0"}, {"25", "1"}, {"80", "2"}}, 0, nullptr},
        {"equal temperatures", false, 2, {{"25", "0"}, {"25", "1"}}, 171, [](PerPunti &d) { return d.In_fisicoG[0]; }},
        {"empty temperature",
         false,
         3,
         {{"0", "0"}, {"25", "1"}, {"", "2"}},
         169,
         [](PerPunti &d) { return d.In_fisicoG[2]; }},
        {"equal millivolts", false, 2, {{"0", "1"}, {"25", "1"}}, 171, [](PerPunti &d) { return d.In_VoltG[0]; }},
    };
    auto &ed = state::editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        // All tables are zeroed, so the checks after a failure see zeros unless OK stored
        // something.
        for (auto *table : {&ed.Punti_Fisico, &ed.Punti_Ingresso})
            table->fill(0);
        ed.Giunto_Fisico.fill(0);
        ed.Giunto_Ingresso.fill(0);
        // umis_Click switches the unit; it runs only when Centigradi disagrees with the case, so
        // each case starts in its own unit.
        if (c.fahrenheit != !p->Centigradi)
            p->umis_Click();
        asThermocouple(true);
        // asThermocouple rewrites Flag_Pgm, so the Fahrenheit bit has to be added after it.
        if (c.fahrenheit)
            ed.Flag_Pgm |= 0x08;
        PerPunti &d = shown();
        ASSERT_EQ(d.TabStrip1->count(), 2);
        EXPECT_EQ(d.TxtFisG->Caption(),
                  c.fahrenheit ? QStringLiteral("Temp.IN -4/158°F") : QStringLiteral("Temp.IN -20/70°C"));
        // Valid sensor rows, so only the junction table can fail.
        type(d, {{"0", "0"}, {"100", "4"}});
        d.TabStrip1->setSelectedIndex(1);
        enterCount(d.nPuntiG, QString::number(c.count));
        typeJunction(d, c.rows);
        // Back to the sensor page before OK, so a failure must bring the junction page forward by
        // itself.
        d.TabStrip1->setSelectedIndex(0);
        if (c.message)
            dialogs->answer(AnswerOk);
        d.Command1->press();
        if (!c.message) {
            EXPECT_TRUE(dialogs->boxes().empty());
            EXPECT_FALSE(PerPuntiForm().loaded());
            EXPECT_FLOAT_EQ(ed.Giunto_Fisico[2], 80);
            EXPECT_FLOAT_EQ(ed.Giunto_Ingresso[2], 2);
            // Count 3 gives Ultimo_Punto_Giunto 2, the index of the last junction row.
            EXPECT_EQ(ed.Ultimo_Punto_Giunto, 2);
            p->Custom->setValue(0);
            continue;
        }
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, en(c.message));
        // Message 152 uses the plain OK style with the application's title; the others use the
        // exclamation style with an empty title.
        EXPECT_EQ(dialogs->boxes()[0].style, c.message == 152 ? ButtonsOk : IconExclamation);
        EXPECT_EQ(dialogs->boxes()[0].title, c.message == 152 ? platform::appTitle() : QString());
        ASSERT_TRUE(PerPuntiForm().loaded());
        // Index 1 with Scheda[0] shown and Scheda[1] hidden: the junction page is in front.
        EXPECT_EQ(d.TabStrip1->currentIndex(), 1);
        EXPECT_FALSE(d.Scheda[0]->isHidden());
        EXPECT_TRUE(d.Scheda[1]->isHidden());
        EXPECT_TRUE(c.field(d)->hasFocus());
        // Both checks run before anything is stored: the sensor table is untouched too.
        EXPECT_EQ(ed.Punti_Fisico[1], 0);
        EXPECT_EQ(ed.Giunto_Fisico[1], 0);
        d.TabStrip1->setSelectedIndex(0);
        d.Command2->press();
    }
}

TEST_F(PointsDialog, WithoutTheJunctionPageNoJunctionCheckRuns)
{
    // External junction: one page only. Count 4 with cells holding 500 and equal values would fail
    // the junction checks if they ran.
    asThermocouple(false);
    auto &ed = state::editor();
    ed.Num_Punti_Giunto = 4;
    PerPunti &d = prepared();
    type(d, {{"0", "0"}, {"100", "4"}});
    typeJunction(d, {{"500", "1"}, {"500", "1"}});
    d.Command1->press();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_FALSE(PerPuntiForm().loaded());
    EXPECT_EQ(ed.Giunto_Fisico[0], 0);
    // The junction table stays untouched, and Ultimo_Punto_Giunto reads 1 although
    // Num_Punti_Giunto is 4.
    EXPECT_EQ(ed.Ultimo_Punto_Giunto, 1);
}

// ---- showing and Annulla ----

TEST_F(PointsDialog, TickingTheBoxShowsTheDialogAndAnnullaUnticksIt)
{
    storeTable({{"1", "1"}, {"2", "2"}, {"3", "3"}}, false);
    auto &ed = state::editor();
    ed.Num_Punti_Giunto = 2;
    bool shownModal = false;
    // The hook runs when a form is shown modally; the cast skips other forms. Inside, it checks
    // the count, changes a cell and presses Annulla, so the modal opening returns.
    platform::Form::onModalShown = [&](platform::Form &form) {
        auto *d = qobject_cast<PerPunti *>(&form);
        if (!d)
            return;
        shownModal = true;
        EXPECT_EQ(d->nPunti->Text(), QStringLiteral("3"));
        d->In_fisico[0]->setText(QStringLiteral("9"));
        d->Command2->press();
    };
    // The input controls are disabled before the tick; Annulla must enable all six again.
    for (QWidget *w : std::initializer_list<QWidget *>{p->Strumento, p->Tipo, p->pt, p->fili, p->BrkOnOff, p->ExitVers})
        w->setEnabled(false);
    // With the hook set, ticking opens the dialog modally, and the hook runs inside this call.
    p->Custom->setValue(1);
    // Cleared at once so that no later modal form reaches this lambda, whose captures end with the
    // test.
    platform::Form::onModalShown = nullptr;
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(PerPuntiForm().loaded());
    EXPECT_EQ(p->Custom->Value(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{p->Strumento, p->Tipo, p->pt, p->fili, p->BrkOnOff, p->ExitVers})
        EXPECT_TRUE(w->isEnabled());
    // The tables and counts keep what they held.
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[0], 1);
    EXPECT_EQ(ed.Num_Punti, 3);
    EXPECT_TRUE(ed.Dati_Modificati);
}

} // namespace

namespace {

TEST_F(PointsDialog, OkTakesTheCountAsTheFieldShowsIt)
{
    asVoltage();
    PerPunti &d = prepared();
    // The opening starts from Num_Punti 3, that is, count 2 plus the appended point.
    ASSERT_EQ(state::editor().Num_Punti, 3);
    // Typed but neither confirmed nor left: OK applies it before it checks and stores.
    d.nPunti->setText(QStringLiteral("4"));
    type(d, {{"0", "0"}, {"10", "1"}, {"20", "2"}, {"40", "4"}});
    d.Command1->press();
    EXPECT_TRUE(dialogs->boxes().empty());
    const auto &ed = state::editor();
    // Count 4 is even, so 5 rows are stored, with the appended point at index 4: 40 + 2.5% of 40 =
    // 41 and 4 + 0.1 = 4.1.
    EXPECT_EQ(ed.Num_Punti, 5);
    EXPECT_EQ(ed.Ultimo_Punto, 4);
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[3], 40);
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[4], 41);
    EXPECT_FLOAT_EQ(ed.Punti_Ingresso[4], 4.1f);
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("40"));
}

} // namespace

namespace {

// From the keyboard: Return in a cell is OK and Escape is Annulla; Return in a count field
// applies the count and leaves the dialog open.
TEST_F(PointsDialog, ReturnIsOkEscapeIsAnnullaAndTheCountKeepsItsEnter)
{
    auto &ed = state::editor();
    asVoltage();
    {
        // The braces scope d: after OK unloads the dialog, the reference must not be used.
        PerPunti &d = shown();
        d.nPunti->SetFocus();
        // Selecting all before typing makes "2" replace the count rather than add to it.
        d.nPunti->selectAll();
        QTest::keyClicks(d.nPunti, QStringLiteral("2"));
        QTest::keyClick(d.nPunti, Qt::Key_Return);
        ASSERT_TRUE(PerPuntiForm().loaded());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.nPunti->hasFocus());
        // Count 2 is even, so Num_Punti is 3 and row index 2 is the hidden extrapolated row.
        EXPECT_EQ(ed.Num_Punti, 3);
        EXPECT_TRUE(d.In_fisico[2]->isHidden());
        type(d, {{"0", "0"}, {"100", "4"}});
        d.In_Volt[1]->SetFocus();
        // Return in a cell acts as OK.
        QTest::keyClick(d.In_Volt[1], Qt::Key_Return);
    }
    ASSERT_FALSE(PerPuntiForm().loaded());
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(ed.Ultimo_Punto, 2);
    // 4 + 2.5% of (4 - 0) gives the appended 4.1.
    EXPECT_FLOAT_EQ(ed.Punti_Ingresso[2], 4.1f);
    EXPECT_EQ(p->Custom->Value(), 1);
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("100"));

    // A check that fails keeps the dialog open with its field selected, as OK's click does.
    {
        PerPunti &d = shown();
        // Electrical values fall from 4 to 2, which gives message 171 with the focus on the first
        // electrical cell.
        type(d, {{"0", "4"}, {"100", "2"}});
        dialogs->answer(AnswerOk);
        d.In_fisico[0]->SetFocus();
        QTest::keyClick(d.In_fisico[0], Qt::Key_Return);
        ASSERT_TRUE(PerPuntiForm().loaded());
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, en(171));
        EXPECT_TRUE(d.In_Volt[0]->hasFocus());

        // Escape from the selected cell: Annulla.
        QTest::keyClick(d.In_Volt[0], Qt::Key_Escape);
    }
    EXPECT_FALSE(PerPuntiForm().loaded());
    EXPECT_EQ(p->Custom->Value(), 0);
    EXPECT_TRUE(p->Strumento->isEnabled());
}

// The tab strip turns the page from the keyboard; OK and Annulla show on either page, in the
// same place, and Return and Escape press them from either page.
TEST_F(PointsDialog, TheArrowKeysTurnThePageAndEitherPageTakesReturnAndEscape)
{
    auto &ed = state::editor();
    {
        PerPunti &d = shown();
        ASSERT_EQ(d.TabStrip1->count(), 2);
        // The buttons' places are taken on the sensor page and compared after each turn.
        const QRect ok = placeIn(&d, d.Command1), cancel = placeIn(&d, d.Command2);
        d.TabStrip1->setFocus(Qt::TabFocusReason);
        // The right arrow on the focused strip turns to the junction page and puts the focus on
        // its first cell.
        QTest::keyClick(d.TabStrip1, Qt::Key_Right);
        EXPECT_EQ(d.TabStrip1->SelectedIndex(), 1);
        EXPECT_FALSE(d.Scheda[0]->isHidden());
        EXPECT_TRUE(d.Scheda[1]->isHidden());
        EXPECT_TRUE(d.In_fisicoG[0]->hasFocus());
        EXPECT_TRUE(d.Command1->isVisible());
        EXPECT_TRUE(d.Command2->isVisible());
        EXPECT_EQ(placeIn(&d, d.Command1), ok);
        EXPECT_EQ(placeIn(&d, d.Command2), cancel);

        // Back on the sensor page the buttons are where they were; then again the junction
        // page, where Escape is Annulla.
        QTest::keyClick(d.In_fisicoG[0], Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(d.In_fisicoG[0], Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(d.TabStrip1->hasFocus());
        QTest::keyClick(d.TabStrip1, Qt::Key_Left);
        EXPECT_EQ(d.TabStrip1->SelectedIndex(), 0);
        EXPECT_FALSE(d.Scheda[1]->isHidden());
        EXPECT_TRUE(d.Scheda[0]->isHidden());
        EXPECT_EQ(placeIn(&d, d.Command1), ok);
        EXPECT_EQ(placeIn(&d, d.Command2), cancel);
        QTest::keyClick(d.TabStrip1, Qt::Key_Right);
        ASSERT_TRUE(d.In_fisicoG[0]->hasFocus());
        QTest::keyClick(d.In_fisicoG[0], Qt::Key_Escape);
    }
    EXPECT_FALSE(PerPuntiForm().loaded());
    EXPECT_EQ(p->Custom->Value(), 0);

    // Return on the junction page is OK: both tables checked and stored.
    {
        PerPunti &d = shown();
        // Both tables are valid; Return in the last junction cell is OK and must store both.
        type(d, {{"0", "0"}, {"100", "4"}});
        d.TabStrip1->setSelectedIndex(1);
        typeJunction(d, {{"0", "0"}, {"25", "1"}});
        d.In_VoltG[1]->SetFocus();
        QTest::keyClick(d.In_VoltG[1], Qt::Key_Return);
    }
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_FALSE(PerPuntiForm().loaded());
    EXPECT_EQ(p->Custom->Value(), 1);
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[1], 100);
    EXPECT_FLOAT_EQ(ed.Giunto_Fisico[1], 25);
    EXPECT_FLOAT_EQ(ed.Giunto_Ingresso[1], 1);
}

// The Tab stops from the focused control round to it again, in order, the start last.
std::vector<QWidget *> tabRound(int guard = 100)
{
    // The round ends when the focus comes back to the start, when no widget has the focus, or
    // after guard presses.
    QWidget *start = QApplication::focusWidget();
    std::vector<QWidget *> stops;
    for (int i = 0; i < guard && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Each stop is recorded after its key press, so the start comes last.
        stops.push_back(QApplication::focusWidget());
        if (stops.back() == start)
            break;
    }
    return stops;
}

// Tab goes round each page through the tab strip: the page's count, then its open rows (on
// the junction page never a locked one), OK and Annulla and the strip. So from either page the
// strip, the other page, OK and Annulla are reached by Tab; leaving a count by Tab applies it
// and goes to the first cell.
TEST_F(PointsDialog, TabGoesRoundEachPageThroughTheStrip)
{
    PerPunti &d = shown();
    ASSERT_EQ(d.TabStrip1->count(), 2);
    d.TabStrip1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.TabStrip1, Qt::Key_Right);
    ASSERT_TRUE(d.In_fisicoG[0]->hasFocus());
    d.nPuntiG->SetFocus();
    d.nPuntiG->selectAll();
    QTest::keyClicks(d.nPuntiG, QStringLiteral("3"));
    // Leaving the count applies 3, opening junction rows 0 to 2.
    d.In_fisicoG[0]->SetFocus();
    ASSERT_EQ(state::editor().Num_Punti_Giunto, 3);
    // Starting at the first junction cell: the open rows (locked ones skipped), OK, Annulla, the
    // strip, the count, and back.
    const std::vector<QWidget *> junction{d.In_VoltG[0], d.In_fisicoG[1], d.In_VoltG[1], d.In_fisicoG[2],
                                          d.In_VoltG[2], d.Command1,      d.Command2,    d.TabStrip1,
                                          d.nPuntiG,     d.In_fisicoG[0]};
    EXPECT_EQ(tabRound(), junction);

    // The count typed and left by Tab: applied, and the focus is on the first cell.
    d.nPuntiG->SetFocus();
    d.nPuntiG->selectAll();
    QTest::keyClicks(d.nPuntiG, QStringLiteral("2"));
    QTest::keyClick(d.nPuntiG, Qt::Key_Tab);
    EXPECT_EQ(state::editor().Num_Punti_Giunto, 2);
    EXPECT_TRUE(d.In_fisicoG[0]->hasFocus());
    // Count 2 disables row index 2.
    EXPECT_FALSE(d.In_fisicoG[2]->isEnabled());

    // Through the strip to the sensor page.
    d.TabStrip1->setFocus(Qt::TabFocusReason);
    // Left turns back to the sensor page with the focus kept on the strip, as the round below,
    // which ends at the strip, shows.
    QTest::keyClick(d.TabStrip1, Qt::Key_Left);
    ASSERT_EQ(d.TabStrip1->SelectedIndex(), 0);
    // Only two sensor rows are open, as the table opens as count 2.
    const std::vector<QWidget *> sensor{d.nPunti,     d.In_fisico[0], d.In_Volt[0], d.In_fisico[1],
                                        d.In_Volt[1], d.Command1,     d.Command2,   d.TabStrip1};
    EXPECT_EQ(tabRound(), sensor);

    // The sensor count left by Tab: the first cell.
    d.nPunti->SetFocus();
    d.nPunti->selectAll();
    QTest::keyClicks(d.nPunti, QStringLiteral("3"));
    QTest::keyClick(d.nPunti, Qt::Key_Tab);
    EXPECT_TRUE(d.In_fisico[0]->hasFocus());
    // Tab applied 3, so row index 2 shows.
    EXPECT_FALSE(d.In_fisico[2]->isHidden());
}

// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous,
// round from the last to the first, from a cell, a count or the strip; the focus goes to the
// page's first cell. With one page the keys turn nothing.
TEST_F(PointsDialog, CtrlTabAndCtrlPageKeysTurnThePage)
{
    struct Key {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // With two pages, next and previous both reach the other page, so every key is checked going
    // both ways.
    const Key keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier},
        {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    {
        PerPunti &d = shown();
        ASSERT_EQ(d.TabStrip1->count(), 2);
        for (const Key &k : keys) {
            SCOPED_TRACE(k.name);
            for (QWidget *from : {static_cast<QWidget *>(d.In_Volt[1]), static_cast<QWidget *>(d.nPunti),
                                  static_cast<QWidget *>(d.TabStrip1)}) {
                // Each start is reset to the sensor page, so every key is tried from the same
                // state.
                d.TabStrip1->setSelectedIndex(0);
                from->setFocus(Qt::TabFocusReason);
                QTest::keyClick(from, k.key, k.mods);
                EXPECT_EQ(d.TabStrip1->SelectedIndex(), 1);
                EXPECT_FALSE(d.Scheda[0]->isHidden());
                EXPECT_TRUE(d.In_fisicoG[0]->hasFocus());
                QTest::keyClick(d.In_fisicoG[0], k.key, k.mods);
                EXPECT_EQ(d.TabStrip1->SelectedIndex(), 0);
                EXPECT_FALSE(d.Scheda[1]->isHidden());
                EXPECT_TRUE(d.In_fisico[0]->hasFocus());
            }
        }
        // Command2_Click closes the dialog before the input is changed to one with a single page.
        d.Command2_Click();
    }
    asVoltage();
    PerPunti &d = shown();
    ASSERT_EQ(d.TabStrip1->count(), 1);
    for (const Key &k : keys) {
        SCOPED_TRACE(k.name);
        d.In_Volt[0]->SetFocus();
        QTest::keyClick(d.In_Volt[0], k.key, k.mods);
        EXPECT_EQ(d.TabStrip1->SelectedIndex(), 0);
        EXPECT_FALSE(d.Scheda[1]->isHidden());
        EXPECT_TRUE(d.In_Volt[0]->hasFocus());
    }
}

// The junction rows beyond the count are locked, disabled and drawn so, with their texts;
// those within it are open and drawn as boxes to type in.
TEST_F(PointsDialog, JunctionRowsBeyondTheCountLookDisabled)
{
    PerPunti &d = shown();
    d.TabStrip1->setSelectedIndex(1);
    typeJunction(d, {{"0", "0"}, {"25", "1"}, {"50", "2"}, {"60", "2.5"}});
    enterCount(d.nPuntiG, QStringLiteral("3"));
    ASSERT_EQ(state::editor().Num_Punti_Giunto, 3);
    const auto base = [](platform::TextBox *cell) {
        const QImage image = cell->grab().toImage();
        // A pixel 4 from the right edge at mid-height is taken as the box's base colour.
        return image.pixelColor(image.width() - 4, image.height() / 2);
    };
    // The reference colour comes from an open cell in row 0.
    const QColor open = base(d.In_VoltG[0]);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        for (platform::TextBox *cell : {d.In_fisicoG[row], d.In_VoltG[row]}) {
            const bool beyond = row >= 3;
            EXPECT_EQ(cell->Locked(), beyond);
            EXPECT_EQ(cell->isEnabled(), !beyond);
            EXPECT_FALSE(cell->isHidden());
            // Locked cells from row index 3 on must draw a base different from the open cells.
            EXPECT_EQ(base(cell) != open, beyond) << base(cell).name().toStdString();
        }
    }
    // The locked cell keeps the "60" typed before the count was lowered.
    EXPECT_EQ(d.In_fisicoG[3]->Text(), QStringLiteral("60"));
}

// One focus mark at a time: a count whose text is selected while another cell has the focus
// draws no selection; given the focus, it draws it.
TEST_F(PointsDialog, ASelectedCountShowsItsSelectionOnlyWithTheFocus)
{
    PerPunti &d = shown();
    typeJunction(d, {{"0", "0"}, {"25", "1"}});
    d.TabStrip1->setSelectedIndex(1);
    ASSERT_TRUE(d.In_fisicoG[0]->hasFocus());
    // SelLength 1 means the one-character count is selected whole.
    ASSERT_EQ(d.nPuntiG->SelLength(), 1); // the opening selects the counts whole
    const auto highlighted = [](platform::TextBox *box, const QColor &colour) {
        const QImage image = box->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    // The active highlight colour is what a drawn selection uses.
    const QColor shown = QApplication::palette(d.nPuntiG).color(QPalette::Active, QPalette::Highlight);
    // Selected but without the focus, the count draws no pixel in the highlight colour.
    EXPECT_EQ(highlighted(d.nPuntiG, shown), 0);
    QTest::keyClick(d.In_fisicoG[0], Qt::Key_Backtab, Qt::ShiftModifier); // from the first cell to the count
    ASSERT_TRUE(d.nPuntiG->hasFocus());
    EXPECT_EQ(d.nPuntiG->SelLength(), 1);
    // More than 20 highlight pixels count as a drawn selection.
    EXPECT_GT(highlighted(d.nPuntiG, shown), 20);
    QTest::keyClick(d.nPuntiG, Qt::Key_Tab);
    ASSERT_TRUE(d.In_fisicoG[0]->hasFocus());
    EXPECT_EQ(highlighted(d.nPuntiG, shown), 0);
    EXPECT_GT(highlighted(d.In_fisicoG[0], shown), 0); // the cell's own text, selected by Tab
}

} // namespace
