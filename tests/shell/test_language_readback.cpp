// The language switch with a transmitter connected: the last read configuration goes through
// the decoder again, in the new language, and its tables are not read in the middle of
// another job.
#include "editor/readback_fixture.h"

#include "codec/memory_map.h"
#include "editor/perpunti.h"
#include "link/programming_run.h"
#include "link_ui/video.h"
#include "shell/language_window.h"
#include "support/frame_hook.h"

namespace {

class LanguageAfterRead : public ReadBackFixture {
protected:
    void SetUp() override
    {
        ReadBackFixture::SetUp();
        // Ticking the custom box opens the points dialog modally: close whatever opens.
        platform::Form::onModalShown = [](platform::Form &form) { form.Hide(); };
    }
    ~LanguageAfterRead() override { LanguageForm().unload(); }

    // What a read of a family-4 class-10 transmitter with a type-K thermocouple, 0 to 1200 °C,
    // 4 to 20 mA, filter on and break bit set left behind.
    void lastRead(bool custom)
    {
        auto &ed = state::editor();
        ed.id.Famiglia_Disp = 4;
        ed.id.Classe_Disp = 10;
        ed.id.Modello_Disp = 0;
        auto &cs = state::codec();
        cs.Cod_Ingr_Letto = 1;
        cs.Flag_Letto = 0x83 | (custom ? 0x20 : 0);
        cs.confAdcRead = 32 | 0x80 | 0x01;
        cs.Range_Letto0 = 1200;
        cs.Range_Letto1 = 0;
        cs.Uscita_P_Corr = 4;
        cs.Uscita_Q_Corr = 20;
        cs.Conf_Uscita = 2;
        cs.Indice_Cal_Uscita = 2;
        state::link().Connesso = true;
    }

    // The simulator's image with a three-point table of its own (a short read).
    static sim::Memory customImage()
    {
        sim::Memory m = sim::defaultMemory();
        m[6] = 32 | 0x80 | 0x01;
        m[11] |= 0x20;
        const int U = 2, G = 1;
        const int D = 16 + 3 * U / 2, O = D + 3 * (G + 1), T = O + 3 * (U / 2 + 1), J = T + 3 * (U + 1);
        m[1] = uint8_t(D), m[2] = uint8_t(O), m[3] = uint8_t(T), m[4] = uint8_t(J);
        const images::OutputCal cal = images::putOutputCalibration(m, 4, 2);
        const auto volts = [](double counts) { return 1.1 * counts / 4096 - 0.1; };
        const double n0 = (m[254] + 256 * m[255]) / 16.0, n20 = (m[250] + 256 * m[251]) / 16.0;
        const double v0 = volts(n0), v20 = volts(n20);
        const double L = images::outputCount(cal, 4), H = images::outputCount(cal, 20);
        const double physical[] = {0, 600, 1200}, millivolts[] = {0, 24.9, 48.8};
        for (int i = 1; i <= U + 1; ++i) {
            const int at = (i % 2 == 0) ? 16 + 3 * (i / 2 - 1) : O + 3 * ((i - 1) / 2);
            images::putFloat24(m, at, v0 + millivolts[i - 1] / 20 * (v20 - v0));
            images::putFloat24(m, T + 3 * (i - 1), L + physical[i - 1] * (H - L) / 1200);
        }
        const double nDiodo = (m[246] + 256 * m[247]) / 16.0, temp25 = (m[245] + 100) / 10.0;
        const double vd0 = 20 * (nDiodo - n0) / (n20 - n0), slope = -10 / 15.6666;
        const double junctionTemps[] = {0, 50}, junctionMillivolts[] = {0, 2.02};
        for (int j = 1; j <= G + 1; ++j) {
            const double vd = vd0 - slope * (junctionTemps[j - 1] - temp25);
            images::putFloat24(m, D + 3 * (j - 1), volts(n0 + vd * (n20 - n0) / 20));
            images::putFloat24(m, J + 3 * (j - 1), v0 + junctionMillivolts[j - 1] / 20 * (v20 - v0));
        }
        return m;
    }

    // The summary of the last read in that language, as the decoder gives it.
    QString summaryIn(int16_t offset)
    {
        const int16_t was = state::shell().Offset_Lingua;
        state::shell().Offset_Lingua = offset;
        p->Decodifica_Pgm(state::codec().confAdcRead, p->Slider3->Value() / 10.0, p->Slider4->Value() / 10.0);
        state::shell().Offset_Lingua = was;
        return p->RichTextBox1->Text();
    }

    int memoryReads() const { return countCommands("$R"); }
};

} // namespace

// The switch changes texts only: edits not programmed yet stay, in the new language, and the
// summary of the last read is built again in it.
TEST_F(LanguageAfterRead, EditsStayAndTheLastReadIsSummarisedInTheNewLanguage)
{
    lastRead(false);
    const QString italian = summaryIn(0);
    const QString english = summaryIn(300);
    ASSERT_FALSE(italian.isEmpty());
    ASSERT_NE(italian, english);
    ASSERT_EQ(p->SmChk->Value(), 1);
    const bool breakDown = p->BreakDown();

    // Edits not programmed yet.
    p->Strumento->setListIndex(3);
    p->CtlRangeIn->setTextMaxP(QStringLiteral("77"));
    p->SmChk->setValue(0);
    p->RichTextBox1->setText(QString());

    Language &language = LanguageForm().get();
    language.Command1->press();
    EXPECT_EQ(p->RichTextBox1->Text(), italian);
    // The filter in the summary is the read's, the box the user's.
    EXPECT_TRUE(p->RichTextBox1->Text().contains(it(228) + QStringLiteral(": ON")));
    EXPECT_EQ(p->Strumento->ListIndex(), 3);
    EXPECT_EQ(p->Strumento->Text(), it(34));
    EXPECT_EQ(p->CtlRangeIn->LTMaxp(), it(96));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("77"));
    EXPECT_EQ(p->SmChk->Value(), 0);
    EXPECT_EQ(p->BreakDown(), breakDown);
    EXPECT_TRUE(state::editor().Dati_Modificati);
    EXPECT_TRUE(dialogs->boxes().empty());

    language.Command2->press();
    EXPECT_EQ(p->RichTextBox1->Text(), english);
    EXPECT_EQ(p->Strumento->Text(), en(34));
    EXPECT_EQ(p->CtlRangeIn->LTMaxp(), en(96));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("77"));
    EXPECT_EQ(p->SmChk->Value(), 0);
}

// A custom choice cancelled in the points dialog leaves nothing for the decoder to find: the
// switch shows the read thermocouple with its lists filled, not an empty custom input.
TEST_F(LanguageAfterRead, CancelledCustomChoiceLeavesTheReadInputInTheNewLanguage)
{
    lastRead(false);
    summaryIn(300);
    const QString italian = summaryIn(0);
    bool cancelled = false;
    platform::Form::onModalShown = [&cancelled](platform::Form &form) {
        if (auto *points = qobject_cast<PerPunti *>(&form)) {
            points->Command2->press();
            cancelled = true;
        }
    };
    p->Custom->setValue(1);
    ASSERT_TRUE(cancelled);
    ASSERT_EQ(p->Custom->Value(), 0);

    Language &language = LanguageForm().get();
    language.Command1->press();
    EXPECT_EQ(p->Custom->Value(), 0);
    EXPECT_EQ(p->Strumento->Text(), it(31));
    EXPECT_GT(p->Tipo->ListCount(), 0);
    EXPECT_EQ(p->Tipo->ListIndex(), 0);
    EXPECT_GT(p->Vuscite->ListCount(), 0);
    EXPECT_TRUE(p->Strumento->isEnabled());
    EXPECT_EQ(p->RichTextBox1->Text(), italian);
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(LanguageAfterRead, RegulatorsComeFromTheSliders)
{
    lastRead(false);
    p->Slider3->setValue(23);
    p->Slider4->setValue(-7);
    LanguageForm().get().Command2->press();
    EXPECT_EQ(p->Slider3->Value(), 23);
    EXPECT_EQ(p->Slider4->Value(), -7);
    EXPECT_EQ(p->AdjMax->Text(), platform::CStr(2.3));
    EXPECT_EQ(p->AdjMin->Text(), platform::CStr(-0.7));
    EXPECT_TRUE(p->RichTextBox1->Text().contains(QStringLiteral("Reg. Zero: 2") + sep() + QStringLiteral("3%")));
    EXPECT_TRUE(p->RichTextBox1->Text().contains(QStringLiteral("Reg. Span: -0") + sep() + QStringLiteral("7%")));
}

TEST_F(LanguageAfterRead, PointTablesAreReadAgainUnlessAJobIsRunning)
{
    connect(sim::Identity{}, customImage());
    lastRead(true);
    // The window shows the read, its custom table among it.
    p->Decodifica_Pgm(state::codec().confAdcRead, 0, 0);
    ASSERT_EQ(p->Custom->Value(), 1);
    transmitter.clearFrames();
    p->RichTextBox1->setText(QStringLiteral("summary of the read"));

    // Another job holds the transmitter: no frame goes out, the window keeps its summary.
    Language &language = LanguageForm().get();
    state::link().deviceBusy = true;
    language.Command1->press();
    EXPECT_EQ(memoryReads(), 0);
    EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("summary of the read"));
    EXPECT_EQ(p->Label7->Caption(), it(88)); // the captions change all the same
    EXPECT_TRUE(state::link().deviceBusy);

    // Free again: the tables come from the transmitter once more.
    state::link().deviceBusy = false;
    language.Command1->press();
    EXPECT_GT(memoryReads(), 0);
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(it(31)));
    EXPECT_EQ(p->Custom->Value(), 1);
    EXPECT_FALSE(state::link().deviceBusy);
    EXPECT_TRUE(dialogs->boxes().empty());

    // A configuration without tables is summarised again whatever runs; the window's own
    // choices stay.
    const int reads = memoryReads();
    state::codec().Flag_Letto &= ~0x20;
    state::editor().Ingresso_Custom = false;
    state::link().deviceBusy = true;
    language.Command2->press();
    EXPECT_EQ(memoryReads(), reads);
    EXPECT_EQ(p->Custom->Value(), 1);
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(31)));
}

namespace {

struct SwitchTableFault {
    const char *name;
    bool silent; // the transmitter answers nothing from the first table read on, else only
                 // that one reply is lost
};

class LanguageTableReadFails : public LanguageAfterRead, public ::testing::WithParamInterface<SwitchTableFault> {};

// The switch reads the point tables again: the first read the user cancels ends it, as any
// failed read does. One box, nothing more read, and the window not connected, with the lists
// and the choices it showed (not refilled for tables it did not read), their entries in the new
// language as the window's other texts.
TEST_P(LanguageTableReadFails, EndsTheReadAtTheFirstAndLeavesTheWindowNotConnected)
{
    connect(sim::Identity{}, customImage());
    p->Leggi_Pgm();
    ASSERT_EQ(p->Custom->Value(), 1);
    ASSERT_TRUE(dialogs->boxes().empty());
    const QStringList kinds = entries(p->Strumento);
    const int kind = p->Strumento->ListIndex();
    // The port again, through the hook.
    MSComm1().setPortOpen(false);
    testsupport::FrameHook hook(*inProcess);
    MSComm1().setPortOpen(true);
    bool cut = false;
    hook.set([&](const QByteArray &frame) {
        if (!cut && frame == frames::R(codec::kAddrTablesStart)) {
            cut = true;
            transmitter.clearFrames();
            if (GetParam().silent)
                transmitter.setSilent(true);
            else
                transmitter.queueReplyFaults({sim::ReplyFault::silence()});
        }
        return true;
    });
    dialogs->answer(platform::AnswerCancel);

    LanguageForm().get().Command1->press();

    ASSERT_TRUE(cut);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, it(85));
    EXPECT_EQ(dialogs->boxes()[0].style, platform::IconCritical | platform::ButtonsRetryCancel);
    EXPECT_FALSE(state::link().Connesso);
    EXPECT_EQ(p->txtMod->Text(), it(84));
    EXPECT_EQ(p->RichTextBox1->Text(), it(115));
    EXPECT_FALSE(p->Command1->isEnabled());
    EXPECT_EQ(countCommands("$R"), 1);
    EXPECT_EQ(countCommands("$FP"), 0);
    ASSERT_EQ(kinds, (QStringList{en(31), en(32), en(33), en(34), en(154), en(35)}));
    EXPECT_EQ(entries(p->Strumento), (QStringList{it(31), it(32), it(33), it(34), it(154), it(35)}));
    EXPECT_EQ(p->Strumento->ListIndex(), kind);
    EXPECT_FALSE(state::link().deviceBusy);
    MSComm1().setPortOpen(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageTableReadFails,
                         ::testing::Values(SwitchTableFault{"OneReplyCut", false},
                                           SwitchTableFault{"SilentFromTheTables", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// What the programming window shows, as far as a read or a language switch sets it.
struct WindowShot {
    QStringList Strumento, Tipo, pt, fili, TypePot, Vuscite;
    int indexes[6];
    QString inMax, inMin, inLimits, inUnit, inMaxCaption, inMinCaption, outMax, outMin, outLimits, outUnit, adjMax,
        adjMin, damping, label5, label9, label15, summary, device;
    int slider3, slider4, custom, filter, junction, linear;
    bool breakDown, mA4_20, centigradi, strumentoEnabled;
    float trips[4];
    QString unitaDisplay;

    friend bool operator==(const WindowShot &, const WindowShot &) = default;
};

QStringList listOf(const platform::ComboList *list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

WindowShot shot(const Program &p)
{
    const auto &ed = state::editor();
    WindowShot s{listOf(p.Strumento),
                 listOf(p.Tipo),
                 listOf(p.pt),
                 listOf(p.fili),
                 listOf(p.TypePot),
                 listOf(p.Vuscite),
                 {p.Strumento->ListIndex(), p.Tipo->ListIndex(), p.pt->ListIndex(), p.fili->ListIndex(),
                  p.TypePot->ListIndex(), p.Vuscite->ListIndex()},
                 p.CtlRangeIn->TextMaxP(),
                 p.CtlRangeIn->TextMinP(),
                 p.CtlRangeIn->SpanMin(),
                 p.CtlRangeIn->UnitM(),
                 p.CtlRangeIn->LTMaxp(),
                 p.CtlRangeIn->LTMinp(),
                 p.CtlRangeOut->TextMaxP(),
                 p.CtlRangeOut->TextMinP(),
                 p.CtlRangeOut->SpanMin(),
                 p.CtlRangeOut->UnitM(),
                 p.AdjMax->Text(),
                 p.AdjMin->Text(),
                 p.valore_damp->Text(),
                 p.Label5->Caption(),
                 p.Label9->Caption(),
                 p.Label15->Caption(),
                 p.RichTextBox1->Text(),
                 p.txtMod->Text(),
                 p.Slider3->Value(),
                 p.Slider4->Value(),
                 p.Custom->Value(),
                 p.SmChk->Value(),
                 p.Giunto[0]->Value(),
                 p.Linear->Value(),
                 p.BreakDown(),
                 p.mA4_20,
                 p.Centigradi,
                 p.Strumento->isEnabled(),
                 {ed.tripPoints.Soglia1_Alta, ed.tripPoints.Soglia1_Bassa, ed.tripPoints.Soglia2_Alta,
                  ed.tripPoints.Soglia2_Bassa},
                 ed.Unita_Display};
    return s;
}

// The parts in which two shots differ, named, with both values.
std::string differences(const WindowShot &a, const WindowShot &b)
{
    std::string out;
    const auto text = [&out](const char *name, const QString &x, const QString &y) {
        if (x != y)
            out += std::string(name) + ": \"" + x.toStdString() + "\" / \"" + y.toStdString() + "\"\n";
    };
    const auto list = [&](const char *name, const QStringList &x, const QStringList &y) {
        text(name, x.join(QLatin1Char('|')), y.join(QLatin1Char('|')));
    };
    const auto number = [&](const char *name, double x, double y) {
        text(name, QString::number(x), QString::number(y));
    };
    list("Strumento", a.Strumento, b.Strumento);
    list("Tipo", a.Tipo, b.Tipo);
    list("pt", a.pt, b.pt);
    list("fili", a.fili, b.fili);
    list("TypePot", a.TypePot, b.TypePot);
    list("Vuscite", a.Vuscite, b.Vuscite);
    for (int i = 0; i < 6; ++i)
        number("list index", a.indexes[i], b.indexes[i]);
    text("inMax", a.inMax, b.inMax);
    text("inMin", a.inMin, b.inMin);
    text("inLimits", a.inLimits, b.inLimits);
    text("inUnit", a.inUnit, b.inUnit);
    text("inMaxCaption", a.inMaxCaption, b.inMaxCaption);
    text("inMinCaption", a.inMinCaption, b.inMinCaption);
    text("outMax", a.outMax, b.outMax);
    text("outMin", a.outMin, b.outMin);
    text("outLimits", a.outLimits, b.outLimits);
    text("outUnit", a.outUnit, b.outUnit);
    text("adjMax", a.adjMax, b.adjMax);
    text("adjMin", a.adjMin, b.adjMin);
    text("damping", a.damping, b.damping);
    text("Label5", a.label5, b.label5);
    text("Label9", a.label9, b.label9);
    text("Label15", a.label15, b.label15);
    text("summary", a.summary, b.summary);
    text("device", a.device, b.device);
    number("Slider3", a.slider3, b.slider3);
    number("Slider4", a.slider4, b.slider4);
    number("Custom", a.custom, b.custom);
    number("SmChk", a.filter, b.filter);
    number("Giunto", a.junction, b.junction);
    number("Linear", a.linear, b.linear);
    number("BreakDown", a.breakDown, b.breakDown);
    number("mA4_20", a.mA4_20, b.mA4_20);
    number("Centigradi", a.centigradi, b.centigradi);
    number("Strumento enabled", a.strumentoEnabled, b.strumentoEnabled);
    for (int i = 0; i < 4; ++i)
        number("trip", a.trips[i], b.trips[i]);
    text("Unita_Display", a.unitaDisplay, b.unitaDisplay);
    return out;
}

// The Italian text of an English resource text.
QString italianOf(const QString &english)
{
    for (int id = 2; id < 300; ++id)
        if (!english.isEmpty() && en(id) == english)
            return it(id);
    return english;
}

QStringList italianOf(const QStringList &english)
{
    QStringList out;
    for (const QString &e : english)
        out << italianOf(e);
    return out;
}

class LanguageAfterEmptyRead : public LanguageAfterRead {};

// A memory never configured is shown with the window's own choices; a language switch shows
// those same choices in the other language, and they can be programmed as they stand.
TEST_F(LanguageAfterEmptyRead, ShowsTheSameWindowInTheOtherLanguage)
{
    sim::Memory memory = sim::defaultMemory();
    for (int a = 0; a < codec::kAddrOutputCalFirst; ++a)
        memory[size_t(a)] = 0xFF;
    connect(sim::Identity{4, 10, 0, 0}, memory);
    // The device box as the window's load with this transmitter shows it.
    p->txtMod->setText(editor::deviceText(4, 10, 0, 0));
    // A few choices of the user's, besides the defaults, and one of them a list's.
    p->Tipo->setListIndex(1);
    p->CtlRangeIn->setTextMaxP(QStringLiteral("350"));
    p->Slider3->setValue(12);
    state::editor().tripPoints.Soglia1_Alta = 300;
    state::editor().tripPoints.Soglia1_Bassa = 290;
    dialogs->answer(platform::AnswerOk);
    p->Leggi_Pgm();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    ASSERT_EQ(dialogs->boxes()[0].text, en(292));
    dialogs->clear();
    ASSERT_EQ(state::shell().Offset_Lingua, 300);
    const WindowShot english = shot(*p);
    ASSERT_EQ(english.indexes[1], 1);
    ASSERT_FALSE(english.breakDown);
    ASSERT_EQ(english.summary, QStringLiteral("Dispositivo non configurato"));

    Language &language = LanguageForm().get();
    language.Command1->press();
    const WindowShot italian = shot(*p);
    EXPECT_TRUE(dialogs->boxes().empty());
    WindowShot expected = english;
    for (QStringList *list :
         {&expected.Strumento, &expected.Tipo, &expected.pt, &expected.fili, &expected.TypePot, &expected.Vuscite})
        *list = italianOf(*list);
    for (QString *text :
         {&expected.inMaxCaption, &expected.inMinCaption, &expected.label5, &expected.label9, &expected.label15})
        *text = italianOf(*text);
    EXPECT_EQ(italian.Strumento, expected.Strumento);
    EXPECT_EQ(italian.Tipo, expected.Tipo);
    EXPECT_EQ(italian.Vuscite, expected.Vuscite);
    EXPECT_EQ(italian.inMax, expected.inMax);
    EXPECT_EQ(italian.inMin, expected.inMin);
    EXPECT_EQ(italian.adjMax, expected.adjMax);
    EXPECT_EQ(italian.label9, it(176));
    EXPECT_EQ(italian.summary, expected.summary);
    EXPECT_EQ(differences(italian, expected), "");
    EXPECT_TRUE(italian == expected);
    EXPECT_TRUE(state::link().Connesso);

    language.Command2->press();
    EXPECT_EQ(differences(shot(*p), english), "");
    EXPECT_TRUE(dialogs->boxes().empty());

    // Start in program mode takes the window as it stands.
    platform::Form::onModalShown = nullptr;
    p->Modo->at(1)->setValue(true);
    p->Command1_Click();
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(transmitter.byte(codec::kAddrCodiceIngresso), codec::input_code::TcJ);
    EXPECT_EQ(p->Tipo->ListIndex(), 1);
}

// A class-10 transmitter whose regulators another tool stored beyond the sliders' ends (+7.3 %
// and -7.0 %), read and shown in programming mode: a switch shows the same window in the other
// language, the summary with the stored regulators, and an unchanged Start after it writes
// them back as read.
TEST_F(LanguageAfterEmptyRead, RegulatorsBeyondTheSlidersStayThroughTheSwitch)
{
    sim::Memory memory = sim::defaultMemory();
    memory[codec::kAddrZeroRegulator] = uint8_t(codec::kRegulatorBias + 73);
    memory[codec::kAddrZeroRegulator + 1] = uint8_t(codec::kRegulatorBias - 70);
    connect(sim::Identity{4, 10, 0, 0}, memory);
    p->txtMod->setText(editor::deviceText(4, 10, 0, 0));
    p->Leggi_Pgm();
    ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    ASSERT_EQ(p->AdjMax->Text(), platform::CStr(7.3));
    ASSERT_EQ(p->Slider3->Value(), 50);
    p->Modo->at(1)->setValue(true);
    const WindowShot english = shot(*p);

    Language &language = LanguageForm().get();
    language.Command1->press();
    EXPECT_TRUE(dialogs->boxes().empty());
    const WindowShot italian = shot(*p);
    WindowShot expected = english;
    for (QStringList *list :
         {&expected.Strumento, &expected.Tipo, &expected.pt, &expected.fili, &expected.TypePot, &expected.Vuscite})
        *list = italianOf(*list);
    for (QString *text :
         {&expected.inMaxCaption, &expected.inMinCaption, &expected.label5, &expected.label9, &expected.label15})
        *text = italianOf(*text);
    expected.summary = italian.summary;
    EXPECT_EQ(differences(italian, expected), "");
    EXPECT_TRUE(italian.summary.startsWith(it(31))) << italian.summary.toStdString();
    EXPECT_TRUE(italian.summary.contains(it(215) + QStringLiteral(": "))) << italian.summary.toStdString();
    EXPECT_TRUE(italian.summary.contains(QStringLiteral("Reg. Zero: 7") + sep() + QStringLiteral("3%")))
        << italian.summary.toStdString();
    EXPECT_TRUE(italian.summary.contains(QStringLiteral("Reg. Span: -7") + sep() + QStringLiteral("0%")))
        << italian.summary.toStdString();

    language.Command2->press();
    EXPECT_EQ(differences(shot(*p), english), "");
    EXPECT_TRUE(dialogs->boxes().empty());

    platform::Form::onModalShown = nullptr;
    p->Command1_Click();
    EXPECT_EQ(lastJobOutcome().result, runDone);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(transmitter.byte(codec::kAddrZeroRegulator), codec::kRegulatorBias + 73);
    EXPECT_EQ(transmitter.byte(codec::kAddrZeroRegulator + 1), codec::kRegulatorBias - 70);
}

} // namespace
