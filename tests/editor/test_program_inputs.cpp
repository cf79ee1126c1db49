// The programming window's input handlers: input kind, thermocouple and RTD types,
// potentiometer range, temperature unit and output type, over the families and models.
#include "program_fixture.h"

#include "editor/device_lists.h"

namespace {

// Runs on a loaded program. toFahrenheit clicks the unit button once and asserts that the window
// left Celsius, so it expects to start in Celsius. A failed ASSERT there ends only the helper, not
// the calling test.
class ProgramInputs : public LoadedProgramFixture {
protected:
    void toFahrenheit()
    {
        p->umis_Click();
        ASSERT_FALSE(p->Centigradi);
    }
};

// Expected state of the input range control for one kind: limits is the text SpanMin returns, low
// and high are the default range ends, and unit is the measure shown.
struct KindExpect {
    const char *limits;
    const char *low, *high;
    const char *unit;
    int ltMax, ltMin; // resource ids; 0: the literal captions below
    const char *ltMaxText, *ltMinText;
};

// Positions in the Strumento list; the tests select kinds by these indexes.
enum { TC = 0, RTD = 1, POT = 2, VOLT = 3, RES = 4, CURR = 5 };

// What each kind leaves in the input range control, before the family and model rules.
KindExpect baseExpect(int kind, bool fahrenheit)
{
    // The temperature kinds have Celsius and Fahrenheit variants, related by F = C * 1.8 + 32:
    // 1370 °C gives 2498 °F, 850 °C gives 1562 °F and 0 gives 32. The step after the last slash
    // stays the same. The other kinds ignore the unit.
    switch (kind) {
    case TC:
        return fahrenheit ? KindExpect{"-328/ 2498/ 100", "32", "2192", "°F", 94, 95, "", ""}
                          : KindExpect{"-200/ 1370/ 100", "0", "1200", "°C", 94, 95, "", ""};
    case RTD:
        return fahrenheit ? KindExpect{"-328/ 1562/50", "32", "212", "°F", 94, 95, "", ""}
                          : KindExpect{"-200/ 850/50", "0", "100", "°C", 94, 95, "", ""};
    case POT: return {" 0/ 100/10", "0", "100", "%", 0, 0, "% Max", "% Min"};
    case VOLT: return {"-10000/ 10000/ 2", "0", "100", "mV", 96, 97, "", ""};
    case RES: return {" 0/ 2000/10", "0", "100", "Ohm", 0, 0, "Ohm Max", "Ohm Min"};
    // The default branch also covers CURR, the last kind index.
    default: return {"-10/ 24/2", "0", "20", "mA", 98, 99, "", ""};
    }
}

// Walks families 1 to 4, models 0, 12 and 13, both units and every kind. It checks the range
// control, the zeroing of the stored tables and which controls are visible.
TEST_F(ProgramInputs, EveryKindOverFamiliesModelsAndUnits)
{
    for (int16_t family = 1; family <= 4; ++family)
        for (int16_t model : {0, 12, 13})
            for (bool fahrenheit : {false, true})
                for (int kind = TC; kind <= CURR; ++kind) {
                    if (family == 2 && kind == CURR)
                        continue; // family 2 has no current input
                    SCOPED_TRACE(testing::Message() << "family " << family << " model " << model
                                                    << (fahrenheit ? " °F" : " °C") << " kind " << kind);
                    // Reloads the transmitter for each combination so no state carries over from
                    // the previous one.
                    asTransmitter(family, model);
                    // Centigradi is true in Celsius, so a click is needed exactly when it equals
                    // the wanted fahrenheit flag.
                    if (p->Centigradi == fahrenheit)
                        p->umis_Click();
                    KindExpect e = baseExpect(kind, fahrenheit);
                    std::string limits = e.limits;
                    // Model 13 narrows the thermocouple step: the last four characters " 100"
                    // become " 50", so "-200/ 1370/ 100" turns into "-200/ 1370/ 50".
                    if (kind == TC && model == 13)
                        limits.replace(limits.size() - 4, 4, " 50");
                    // An RTD limit ends in "50", which model 13 turns into "20" in either unit.
                    if (kind == RTD && model == 13)
                        limits.replace(limits.size() - 2, 2, "20");
                    // Family 2's voltage input and model 13's current input replace the limits
                    // outright. Family 2 has no current case, so these two rules never meet.
                    if (kind == VOLT && family == 2)
                        limits = "-100/ 700/2";
                    if (kind == CURR && model == 13)
                        limits = "-20/ 20/2";

                    // Clears the modified flag and puts non-zero values in a sensor row and a
                    // junction row. The checks below can then see that the kind change marks the
                    // data modified and zeroes both tables.
                    state::editor().Dati_Modificati = false;
                    state::editor().Punti_Fisico[28] = 5;
                    state::editor().Giunto_Ingresso[5] = 7;
                    p->Strumento->setListIndex(kind);

                    EXPECT_EQ(p->CtlRangeIn->SpanMin().toStdString(), limits);
                    EXPECT_EQ(p->CtlRangeIn->TextMinP(), QString::fromUtf8(e.low));
                    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QString::fromUtf8(e.high));
                    EXPECT_EQ(p->CtlRangeIn->UnitM(), QString::fromUtf8(e.unit));
                    // A zero resource id means the caption is literal text, as for the
                    // potentiometer and resistance kinds.
                    EXPECT_EQ(p->CtlRangeIn->LTMaxp(), e.ltMax ? en(e.ltMax) : QString::fromUtf8(e.ltMaxText));
                    EXPECT_EQ(p->CtlRangeIn->LTMinp(), e.ltMin ? en(e.ltMin) : QString::fromUtf8(e.ltMinText));
                    EXPECT_TRUE(state::editor().Dati_Modificati);
                    EXPECT_EQ(state::editor().Punti_Fisico[28], 0);
                    EXPECT_EQ(state::editor().Giunto_Ingresso[5], 0);

                    // Which controls the kind shows.
                    EXPECT_EQ(!p->Tipo->isHidden(), kind == TC);
                    EXPECT_EQ(!p->pt->isHidden(), kind == RTD);
                    EXPECT_EQ(!p->TypePot->isHidden(), kind == POT);
                    EXPECT_EQ(!p->fili->isHidden(), kind == RTD || kind == RES);
                    EXPECT_EQ(!p->Linear->isHidden(), kind == TC || kind == RTD);
                    EXPECT_EQ(!p->Giunto[0]->isHidden(), kind == TC);
                    EXPECT_EQ(!p->valore_offset_cjc->isHidden(), kind == TC);
                    EXPECT_EQ(!p->Label22->isHidden(), kind == TC);
                    EXPECT_EQ(!p->umis->isHidden(), kind == TC || kind == RTD);
                    EXPECT_EQ(!p->Label5->isHidden(), kind == TC || kind == RTD);
                    // The break controls are hidden only for the current input.
                    EXPECT_EQ(!p->BrkOnOff->isHidden(), kind != CURR);
                    EXPECT_EQ(!p->Label9->isHidden(), kind != CURR);
                    // The damping controls depend on the model alone: they show for models 12 and
                    // 13 whatever the kind or family.
                    const bool damping = model == 12 || model == 13;
                    for (QWidget *w :
                         std::initializer_list<QWidget *>{p->Label23, p->valore_damp, p->button_up, p->buttondown})
                        EXPECT_EQ(!w->isHidden(), damping);
                    // Choosing RTD or resistance also sets the wire count list to its second
                    // entry.
                    if (kind == RTD || kind == RES) {
                        EXPECT_EQ(p->fili->ListIndex(), 1);
                    }
                }
}

// On model 13 the thermocouple shows the break level controls, and a later kind does not hide them
// again. On model 0 the thermocouple does not show them.
TEST_F(ProgramInputs, ThermocoupleOnModel13ShowsTheBreakLevelWhichThenStays)
{
    asTransmitter(3, 13);
    // Hiding them first makes it visible that the kind change is what shows them.
    p->Label24->hide();
    p->lev_brk_856->hide();
    p->Strumento->setListIndex(TC);
    EXPECT_FALSE(p->lev_brk_856->isHidden());
    EXPECT_FALSE(p->Label24->isHidden());
    p->Strumento->setListIndex(CURR);
    EXPECT_FALSE(p->lev_brk_856->isHidden());
    EXPECT_FALSE(p->Label24->isHidden());

    // On another model the thermocouple leaves them as they were.
    asTransmitter(3, 0);
    p->Label24->hide();
    p->lev_brk_856->hide();
    p->Strumento->setListIndex(TC);
    EXPECT_TRUE(p->lev_brk_856->isHidden());
}

// Picking the thermocouple kind again, even when it is already chosen, sets the type back to index
// 0 and restores its limits and default range 0..1200.
TEST_F(ProgramInputs, ChoosingThermocoupleAgainBringsBackTypeK)
{
    p->Strumento->setListIndex(TC);
    p->Tipo->setListIndex(1);
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-200/ 1200/ 100"));
    p->Strumento->setListIndex(TC);
    EXPECT_EQ(p->Tipo->ListIndex(), 0);
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-200/ 1370/ 100"));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("1200"));
    EXPECT_EQ(p->CtlRangeIn->TextMinP(), QStringLiteral("0"));
}

// Switching to voltage zeroes the stored sensor points but leaves the Custom box ticked.
TEST_F(ProgramInputs, CustomBoxStaysTickedWhileThePointsAreEmptied)
{
    state::editor().Modo_Interattivo = false; // the points dialog stays hidden
    p->Custom->setValue(1);
    state::editor().Punti_Ingresso[0] = 3;
    p->Strumento->setListIndex(VOLT);
    EXPECT_EQ(p->Custom->Value(), 1);
    EXPECT_EQ(state::editor().Punti_Ingresso[0], 0);
}

// With no entry chosen (index -1), the kind handler still rebuilds the range from the held values:
// Min_Ingr -5, Max_Ingr 5 and Span_Min_Ingr "1" give "-5/ 5/1" with unit "x". It also hides the
// kind-specific controls, marks the data modified and zeroes the points.
TEST_F(ProgramInputs, TextMatchingNoEntryStillRewritesFromTheHeldValues)
{
    // Going through the thermocouple first leaves the junction controls shown, so hiding them at
    // the end is visible.
    p->Strumento->setListIndex(TC);
    p->Strumento->setListIndex(-1);
    p->TypePot->show();
    auto &ed = state::editor();
    ed.Dati_Modificati = false;
    ed.Min_Ingr = -5;
    ed.Max_Ingr = 5;
    ed.Span_Min_Ingr = QStringLiteral("1");
    ed.Unita_Ingr = QStringLiteral("x");
    ed.Punti_Fisico[0] = 9;

    p->Strumento_Click();

    EXPECT_TRUE(p->TypePot->isHidden());
    EXPECT_TRUE(ed.Dati_Modificati);
    EXPECT_TRUE(p->Giunto[0]->isHidden());
    EXPECT_TRUE(p->valore_offset_cjc->isHidden());
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-5/ 5/1"));
    EXPECT_EQ(p->CtlRangeIn->UnitM(), QStringLiteral("x"));
    EXPECT_EQ(ed.Punti_Fisico[0], 0);
}

// While In_Caricamento is set, the kind, RTD type and potentiometer handlers leave the range and
// the modified flag alone. pt stays hidden because the RTD kind change was skipped. The
// thermocouple type handler still rewrites the range, type 1 giving "-200/ 1200/ 100" with high
// 400, yet it too leaves the modified flag unset.
TEST_F(ProgramInputs, ListFillingFlagSilencesKindRtdAndPotentiometerButNotThermocouple)
{
    p->Strumento->setListIndex(TC);
    auto &ed = state::editor();
    ed.In_Caricamento = true;
    ed.Dati_Modificati = false;
    const QString before = p->CtlRangeIn->SpanMin();

    p->Strumento->setListIndex(RTD);
    p->pt->setListIndex(1);
    p->TypePot->setListIndex(2);
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), before);
    EXPECT_FALSE(ed.Dati_Modificati);
    EXPECT_TRUE(p->pt->isHidden());

    p->Tipo->setListIndex(1);
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-200/ 1200/ 100"));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("400"));
    EXPECT_FALSE(ed.Dati_Modificati);
}

// Expected limits and default ends for one thermocouple type in each unit; junction tells whether
// the first junction control is enabled.
struct TypeCase {
    int index;
    const char *limitsC, *lowC, *highC;
    const char *limitsF, *lowF, *highF;
    bool junction; // Giunto(0) enabled
};

TEST_F(ProgramInputs, ThermocoupleTypesInBothUnits)
{
    const TypeCase cases[] = {
        {0, "-200/ 1370/ 100", "0", "1200", "-328/ 2498/ 100", "32", "2192", true},
        {1, "-200/ 1200/ 100", "0", "400", "-328/ 2192/ 100", "32", "752", true},
        {2, "-50/ 1760/ 100", "0", "1600", "-58/ 3200/ 100", "32", "2912", true},
        {3, "-50/ 1760/ 100", "0", "1600", "-58/ 3200/ 100", "32", "2912", true},
        {4, " 400/ 1820/ 100", "500", "1000", " 752/ 3308/ 100", "932", "1832", false},
        {5, "-200/ 1000/ 100", "0", "200", "-328/ 1832/ 100", "32", "392", true},
        {6, "-200/ 400/ 100", "0", "100", "-328/ 752/ 100", "32", "212", true},
        {7, "-200/ 1300/ 100", "0", "200", "-328/ 2372/ 100", "32", "392", true},
    };
    p->Strumento->setListIndex(TC);
    for (bool fahrenheit : {false, true}) {
        if (fahrenheit)
            toFahrenheit();
        for (const TypeCase &c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.index << (fahrenheit ? " °F" : " °C"));
            p->Tipo->setListIndex(c.index);
            EXPECT_EQ(p->CtlRangeIn->SpanMin(), QString::fromUtf8(fahrenheit ? c.limitsF : c.limitsC));
            EXPECT_EQ(p->CtlRangeIn->TextMinP(), QString::fromUtf8(fahrenheit ? c.lowF : c.lowC));
            EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QString::fromUtf8(fahrenheit ? c.highF : c.highC));
            EXPECT_EQ(p->CtlRangeIn->UnitM(), fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"));
            EXPECT_EQ(p->Giunto[0]->isEnabled(), c.junction);
            EXPECT_FALSE(p->Giunto[0]->isHidden());
        }
    }
}

// On model 13, types 2, 3 and 4 keep a step of 100 while the other types drop to 50.
TEST_F(ProgramInputs, ThermocoupleSpanOnModel13)
{
    asTransmitter(4, 13);
    p->Strumento->setListIndex(TC);
    const char *expected[] = {"-200/ 1370/ 50",  "-200/ 1200/ 50", "-50/ 1760/ 100", "-50/ 1760/ 100",
                              " 400/ 1820/ 100", "-200/ 1000/ 50", "-200/ 400/ 50",  "-200/ 1300/ 50"};
    for (int i = 0; i < 8; ++i) {
        p->Tipo->setListIndex(i);
        EXPECT_EQ(p->CtlRangeIn->SpanMin(), QString::fromUtf8(expected[i])) << i;
    }
}

// Model 13 sets the RTD step to 20 instead of 50 in both units. The Fahrenheit limits are the
// Celsius ones converted (-60..180 becomes -76..356), and the default low is 0 °C or 32 °F.
TEST_F(ProgramInputs, RtdTypesInBothUnitsAndModels)
{
    struct RtdCase {
        int index;
        int16_t model;
        const char *limitsC, *highC, *limitsF, *highF;
    };
    const RtdCase cases[] = {
        {0, 0, "-200/ 850/50", "200", "-328/ 1562/50", "392"}, {0, 13, "-200/ 850/20", "200", "-328/ 1562/20", "392"},
        {1, 13, "-200/ 300/50", "100", "-328/ 572/50", "212"}, {2, 0, "-60/ 180/50", "100", "-76/ 356/50", "212"},
        {2, 13, "-60/ 180/20", "100", "-76/ 356/20", "212"},   {3, 0, "-60/ 150/50", "100", "-76/ 302/50", "212"},
    };
    for (const RtdCase &c : cases)
        for (bool fahrenheit : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << c.index << " model " << c.model << (fahrenheit ? " °F" : " °C"));
            // Each case reloads family 4 with its model before setting the unit and kind.
            asTransmitter(4, c.model);
            if (p->Centigradi == fahrenheit)
                p->umis_Click();
            p->Strumento->setListIndex(RTD);
            p->pt->setListIndex(c.index);
            EXPECT_EQ(p->CtlRangeIn->SpanMin(), QString::fromUtf8(fahrenheit ? c.limitsF : c.limitsC));
            EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QString::fromUtf8(fahrenheit ? c.highF : c.highC));
            EXPECT_EQ(p->CtlRangeIn->TextMinP(), fahrenheit ? QStringLiteral("32") : QStringLiteral("0"));
        }
}

// Changing the potentiometer type keeps the limits, the unit and the range the user typed (here
// 20..80) for each of the three types.
TEST_F(ProgramInputs, PotentiometerRangeKeepsTheTypedRange)
{
    p->Strumento->setListIndex(POT);
    p->CtlRangeIn->setTextMaxP(QStringLiteral("80"));
    p->CtlRangeIn->setTextMinP(QStringLiteral("20"));
    for (int i = 0; i < 3; ++i) {
        p->TypePot->setListIndex(i);
        EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral(" 0/ 100/10"));
        EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("80"));
        EXPECT_EQ(p->CtlRangeIn->TextMinP(), QStringLiteral("20"));
        EXPECT_EQ(p->CtlRangeIn->UnitM(), QStringLiteral("%"));
    }
}

TEST_F(ProgramInputs, UnitButtonConvertsRtdLimitsSpanAndRangeBothWays)
{
    auto &ed = state::editor();
    p->Strumento->setListIndex(RTD);
    p->pt->setListIndex(0);
    ed.Dati_Modificati = false;

    p->umis_Click();
    EXPECT_TRUE(ed.Dati_Modificati);
    EXPECT_FALSE(p->Centigradi);
    EXPECT_EQ(p->Label5->Caption(), en(109));
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-328/ 1562/90"));
    EXPECT_EQ(p->CtlRangeIn->TextMinP(), QStringLiteral("32"));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("392"));
    EXPECT_EQ(p->CtlRangeIn->UnitM(), QStringLiteral("°F"));
    EXPECT_EQ(ed.Unita_Display, QStringLiteral("  °F"));

    p->umis_Click();
    EXPECT_TRUE(p->Centigradi);
    EXPECT_EQ(p->Label5->Caption(), en(108));
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-200/ 850/50"));
    EXPECT_EQ(p->CtlRangeIn->TextMinP(), QStringLiteral("0"));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("200"));
    EXPECT_EQ(p->CtlRangeIn->UnitM(), QStringLiteral("°C"));
    EXPECT_EQ(ed.Unita_Display, QStringLiteral("  °C"));

    // Model 13's span 20 becomes 36 and back.
    asTransmitter(4, 13);
    p->Strumento->setListIndex(RTD);
    p->umis_Click();
    EXPECT_TRUE(p->CtlRangeIn->SpanMin().endsWith(QStringLiteral("/36")));
    p->umis_Click();
    EXPECT_TRUE(p->CtlRangeIn->SpanMin().endsWith(QStringLiteral("/20")));
}

// For a thermocouple the step stays 100 in Fahrenheit, unlike the RTD step. Unita_Display follows
// the unit only for some values of Codice_Ingresso: with 36 it keeps "  mV", with 24 it takes "
// °C".
TEST_F(ProgramInputs, UnitButtonLeavesAThermocoupleSpanAndTheDisplayUnitAfterOtherInputs)
{
    auto &ed = state::editor();
    p->Strumento->setListIndex(TC);
    ed.Codice_Ingresso = 36; // the last hand-over was a voltage input
    ed.Unita_Display = QStringLiteral("  mV");
    p->umis_Click();
    EXPECT_EQ(p->CtlRangeIn->SpanMin(), QStringLiteral("-328/ 2498/ 100"));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("2192"));
    EXPECT_EQ(ed.Unita_Display, QStringLiteral("  mV"));
    ed.Codice_Ingresso = 24;
    p->umis_Click();
    EXPECT_EQ(ed.Unita_Display, QStringLiteral("  °C"));
}

TEST_F(ProgramInputs, UnitButtonLeavesARangeTextThatIsNoNumberOrOverflows)
{
    // Texts that do not read as a number, or whose value in the other unit does not fit a
    // 32-bit float, stay as typed in both directions; the other end is still converted.
    for (const char *typed : {"abc", "", "1e39", "-1e39", "1e400"}) {
        for (bool toFahrenheit : {true, false}) {
            SCOPED_TRACE(testing::Message() << typed << (toFahrenheit ? " to °F" : " to °C"));
            // Puts the window in the unit opposite the target, so the click below goes the wanted
            // way.
            if (p->Centigradi != toFahrenheit)
                p->umis_Click();
            // Selecting the thermocouple resets both range ends to the current unit's defaults
            // before the typed text replaces the high end.
            p->Strumento->setListIndex(TC);
            p->CtlRangeIn->setTextMaxP(QString::fromLatin1(typed));
            p->umis_Click();
            EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QString::fromLatin1(typed));
            EXPECT_EQ(p->CtlRangeIn->TextMinP(), toFahrenheit ? QStringLiteral("32") : QStringLiteral("0"));
            EXPECT_EQ(p->CtlRangeIn->UnitM(), toFahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"));
        }
    }
    // The largest values that still fit are converted.
    p->Strumento->setListIndex(TC);
    if (!p->Centigradi)
        p->umis_Click();
    p->CtlRangeIn->setTextMaxP(QStringLiteral("1e38"));
    p->umis_Click();
    // 1e38 * 1.8 + 32 is 1.8e38, which fits a float; it comes back written in E notation.
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("1.8E+38"));
}

// Families 3 and 4 offer a second, voltage output. Family 3's outputs are bipolar (-20..20 mA,
// -10..10 V), while family 4's start at 0. In none of these cases does choosing an output mark the
// data modified, unlike an input kind change.
TEST_F(ProgramInputs, OutputTypeByFamily)
{
    struct OutCase {
        int16_t family;
        int index;
        const char *limits, *high, *low, *unit;
        int ltMax, ltMin;
    };
    const OutCase cases[] = {
        {1, 0, "4/20/4", "20", "4", "mA", 98, 99},   {2, 0, "4/20/4", "20", "4", "mA", 98, 99},
        {3, 0, "-20/20/8", "20", "4", "mA", 98, 99}, {4, 0, "0/20/4", "20", "4", "mA", 98, 99},
        {3, 1, "-10/10/1", "10", "0", "V", 96, 97},  {4, 1, "0/10/1", "10", "0", "V", 96, 97},
    };
    for (const OutCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " output " << c.index);
        asTransmitter(c.family, 0);
        EXPECT_EQ(p->Vuscite->ListCount(), c.family >= 3 ? 2 : 1);
        state::editor().Dati_Modificati = false;
        p->Vuscite->setListIndex(c.index);
        EXPECT_EQ(p->CtlRangeOut->SpanMin(), QString::fromUtf8(c.limits));
        EXPECT_EQ(p->CtlRangeOut->TextMaxP(), QString::fromUtf8(c.high));
        EXPECT_EQ(p->CtlRangeOut->TextMinP(), QString::fromUtf8(c.low));
        EXPECT_EQ(p->CtlRangeOut->UnitM(), QString::fromUtf8(c.unit));
        EXPECT_EQ(p->CtlRangeOut->LTMaxp(), en(c.ltMax));
        EXPECT_EQ(p->CtlRangeOut->LTMinp(), en(c.ltMin));
        EXPECT_FALSE(state::editor().Dati_Modificati);
    }
}

// Merely focusing either range control marks the data modified, before anything is typed.
TEST_F(ProgramInputs, RangeControlsMarkTheConfigurationModifiedOnFocus)
{
    auto &ed = state::editor();
    ed.Dati_Modificati = false;
    p->CtlRangeIn->GotFocus();
    EXPECT_TRUE(ed.Dati_Modificati);
    ed.Dati_Modificati = false;
    p->CtlRangeOut->GotFocus();
    EXPECT_TRUE(ed.Dati_Modificati);
}

} // namespace
