// The configuration read against the simulated transmitter: which bytes it asks for in which
// order by class and model, what it keeps of them, and its failure exit.
#include "readback_fixture.h"

#include "codec/memory_map.h"

using platform::AnswerCancel;
using platform::AnswerOk;

namespace {

// The reads of the calibration (family 4, current output) and of the range.
std::vector<int> calibrationAndRange(const sim::Memory &m)
{
    const int T = m[3], J = m[4];
    return concat({{254, 255, 250, 251, 253, 252, 249},
                   {3, 4},
                   addresses(T, T + 2),
                   {11},
                   addresses(J - 3, J - 1),
                   addresses(6, 11),
                   {14, 15}});
}

} // namespace

TEST_F(ProgramFixture, LoadReadsTheConfigurationWithItsPanel)
{
    // A watch on real time looks at the panel during the read: a real line.
    plugTransmitter({4, 10, 0, 0}, Wire::Pty);
    main.Picture1.hide();
    bool panelShown = false;
    main.ProgressBar1.setValue(0);
    // The panel shows while the memory is read (the reads pump events in their pauses).
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (main.Picture1.isVisible() && main.Label1.Caption() == en(218) && countCommands("$R") > 0)
            panelShown = true;
    });
    watch.start(50);
    Program &p = load();
    watch.stop();
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(main.Picture1.isHidden());
    const QString sep = QLocale().decimalPoint();
    const QStringList lines = p.RichTextBox1->Text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], en(31) + QStringLiteral(" ") + en(36));
    EXPECT_EQ(lines[1], en(91));
    EXPECT_EQ(lines[2], en(89));
    EXPECT_EQ(lines[3],
              en(208) + QStringLiteral(": 0") + sep + en(210) + QStringLiteral("1200") + sep + QStringLiteral("  °C"));
    EXPECT_EQ(lines[4],
              en(215) + QStringLiteral(": 4") + sep + en(210) + QStringLiteral("20") + sep + QStringLiteral(" mA"));
    EXPECT_EQ(lines[5], QStringLiteral("Reg. Zero: 0") + sep + QStringLiteral("0%"));
    EXPECT_EQ(lines[12], en(224) + QStringLiteral(":  1 sec."));
    EXPECT_EQ(p.Spia->FillColor(), 0xFF0000u);
    EXPECT_TRUE(state::editor().Modo_Interattivo);
    EXPECT_FALSE(state::link().deviceBusy);
    // The bar moved once per byte read (it wraps at 26).
    EXPECT_GT(main.ProgressBar1.Value(), 0);
}

struct SequenceCase {
    int klass, model;
    int damping;          // byte at 226 on models 12 and 13
    const char *dampText; // what the damping box shows
};

class ReadSequence : public ReadBackFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ReadSequence, FollowsClassAndModel)
{
    const SequenceCase c = GetParam();
    sim::Memory m = sim::defaultMemory();
    m[226] = uint8_t(c.damping);
    m[12] = 0x6E;
    connect({4, uint8_t(c.klass), 0, uint8_t(c.model)}, m);
    p->valore_damp->setText(QStringLiteral("untouched"));
    auto &cs = state::codec();
    cs.Livello_Brk = 5;
    transmitter.clearFrames();

    p->Leggi_Pgm();

    const bool damped = c.model == 12 || c.model == 13;
    std::vector<int> expected = concat({{0, 13, 226, 227, 1, 2}, addresses(6, 15)});
    if (damped)
        expected.push_back(226);
    if (c.klass == 10)
        expected = concat({expected, addresses(219, 227), {217, 218}});
    expected = concat({expected, calibrationAndRange(m), {-1}});
    EXPECT_EQ(readSequence(), expected);

    EXPECT_EQ(p->valore_damp->Text(),
              damped ? QString::fromLatin1(c.dampText).replace('.', sep()) : QStringLiteral("untouched"));
    EXPECT_EQ(state::editor().Modo_Soglie, 0x6E);
    EXPECT_EQ(cs.Livello_Brk, c.model == 13 ? 0x6E : 5);
    EXPECT_EQ(cs.Cod_Ingr_Letto, 1);
    EXPECT_EQ(cs.Flag_Letto, 0x83);
    EXPECT_EQ(cs.Conf_Uscita, 2);
    EXPECT_EQ(cs.Indice_Cal_Uscita, 2);
    EXPECT_DOUBLE_EQ(cs.Range_Letto0, 1200);
    EXPECT_DOUBLE_EQ(cs.Range_Letto1, 0);
    // A class-9 read leaves the sliders to the decoder, which shows no regulator lines.
    EXPECT_EQ(p->RichTextBox1->Text().contains(QStringLiteral("Reg. Zero")), c.klass == 10);
    EXPECT_EQ(p->Spia->FillColor(), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(ClassesAndModels, ReadSequence,
                         ::testing::Values(SequenceCase{9, 0, 0, ""}, SequenceCase{9, 12, 3, "0.9"},
                                           SequenceCase{9, 13, 25, "2.5"}, SequenceCase{10, 0, 0, ""},
                                           SequenceCase{10, 12, 10, "3"}, SequenceCase{10, 13, 25, "2.5"}));

TEST_F(ReadBackFixture, CancelAtTheConverterBytesLeavesTheWindowNotConnected)
{
    connect({4, 10, 0, 0}, sim::defaultMemory());
    auto &cs = state::codec();
    cs.Cod_Ingr_Letto = 33;
    cs.Flag_Letto = 7;
    cs.Range_Letto0 = 55;
    p->Spia->setFillColor(0x00FF00);
    p->RichTextBox1->setText(QStringLiteral("before"));
    // Serial number (4) and the two unused bytes pass; the first converter byte gets no reply.
    std::vector<sim::ReplyFault> faults(6, sim::ReplyFault::none());
    faults.push_back(sim::ReplyFault::silence());
    transmitter.queueReplyFaults(faults);
    dialogs->answer(AnswerCancel);
    transmitter.clearFrames();

    p->Leggi_Pgm();

    EXPECT_EQ(readSequence(), (std::vector<int>{0, 13, 226, 227, 1, 2, 6}));
    EXPECT_FALSE(state::link().Connesso);
    EXPECT_EQ(p->txtMod->Text(), en(84));
    EXPECT_EQ(p->RichTextBox1->Text(), en(115));
    EXPECT_FALSE(p->Command1->isEnabled());
    EXPECT_EQ(p->Spia->FillColor(), 0x00FF00u);
    EXPECT_EQ(cs.Cod_Ingr_Letto, 33);
    EXPECT_EQ(cs.Flag_Letto, 7);
    EXPECT_DOUBLE_EQ(cs.Range_Letto0, 55);
    EXPECT_FALSE(state::link().deviceBusy);
}

TEST_F(ReadBackFixture, CancelInTheCalibrationReadSendsNoRelease)
{
    connect({4, 9, 0, 0}, sim::defaultMemory());
    // 4 + 2 + 10 bytes, then the first calibration byte.
    std::vector<sim::ReplyFault> faults(16, sim::ReplyFault::none());
    faults.push_back(sim::ReplyFault::silence());
    transmitter.queueReplyFaults(faults);
    dialogs->answer(AnswerCancel);
    transmitter.clearFrames();
    p->Leggi_Pgm();
    const std::vector<int> seq = readSequence();
    EXPECT_EQ(seq.back(), 254);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), -1), 0);
    EXPECT_EQ(p->txtMod->Text(), en(84));
    // What the read had taken before the failure stays.
    EXPECT_EQ(state::codec().Cod_Ingr_Letto, 1);
}

TEST_F(ReadBackFixture, RegulatorsAreTakenOutOfTheOutputEnds)
{
    sim::Memory m = sim::defaultMemory();
    const images::OutputCal cal = images::putOutputCalibration(m, 4, 2);
    images::putFloat24(m, m[3], images::outputCount(cal, 4.08));
    images::putFloat24(m, m[4] - 3, images::outputCount(cal, 19.92));
    m[217] = 132;
    m[218] = 122;
    connect({4, 10, 0, 0}, m);
    p->Leggi_Pgm();
    const auto &cs = state::codec();
    EXPECT_NEAR(cs.Uscita_P, 4.08, 1e-3);
    EXPECT_NEAR(cs.Uscita_Q, 19.92, 1e-3);
    EXPECT_NEAR(cs.Uscita_P_Corr, 4.0, 1e-3);
    EXPECT_NEAR(cs.Uscita_Q_Corr, 20.0, 1e-3);
    EXPECT_EQ(p->Slider3->Value(), 5);
    EXPECT_EQ(p->Slider4->Value(), -5);
    EXPECT_TRUE(p->RichTextBox1->Text().contains(QStringLiteral("Reg. Zero: 0") + sep() + QStringLiteral("5%")));
    EXPECT_TRUE(p->RichTextBox1->Text().contains(QStringLiteral("Reg. Span: -0") + sep() + QStringLiteral("5%")));
}

TEST_F(ReadBackFixture, TripWordsBecomeInputValues)
{
    sim::Memory m = sim::defaultMemory();
    images::putRange(m, 100, 0);
    images::putFloat24(m, m[3], 500);
    images::putFloat24(m, m[4] - 3, 900);
    images::putWord(m, 223, 700); // trip 1 upper
    images::putWord(m, 225, 600); // trip 1 lower
    images::putWord(m, 219, 820); // trip 2 upper
    images::putWord(m, 221, 540); // trip 2 lower
    m[227] = 3;
    connect({4, 10, 0, 0}, m);
    p->Leggi_Pgm();
    const auto &cs = state::codec();
    EXPECT_EQ(cs.Soglia_Raw[0], 700);
    EXPECT_DOUBLE_EQ(cs.Valori_Soglie[1], 50);
    EXPECT_DOUBLE_EQ(cs.Valori_Soglie[2], 25);
    // The ratio is single precision.
    EXPECT_NEAR(cs.Valori_Soglie[3], 80, 1e-5);
    EXPECT_NEAR(cs.Valori_Soglie[4], 10, 1e-5);
    EXPECT_DOUBLE_EQ(cs.Valori_Soglie[5], 3);
    EXPECT_FLOAT_EQ(state::editor().tripPoints.Soglia1_Alta, 50);
    EXPECT_TRUE(p->RichTextBox1->Text().endsWith(en(224) + QStringLiteral(":  .15 sec.")));
}

// A word whose high byte is 128 or more is no output count, but it is still what the
// transmitter holds, and so are the words after it and the delay: none keeps a value of the
// program's own.
TEST_F(ReadBackFixture, TripWordsThatAreNoCountAreTakenAsHeld)
{
    sim::Memory m = sim::defaultMemory();
    images::putRange(m, 100, 0);
    images::putFloat24(m, m[3], 500);
    images::putFloat24(m, m[4] - 3, 900);
    m[223] = 0xFF, m[224] = 0x7F; // 32767
    m[225] = 0x00, m[226] = 0x80; // no count
    images::putWord(m, 219, 820); // trip 2 upper
    images::putWord(m, 221, 540); // trip 2 lower
    m[227] = 3;
    connect({4, 10, 0, 0}, m);
    auto &cs = state::codec();
    cs.Soglia_Raw = {1, 2, 3, 4};
    state::editor().Ritardo_Soglie = 9;
    p->Leggi_Pgm();
    EXPECT_EQ(cs.Soglia_Raw, (codec::TripWords{32767, int16_t(0x8000), 820, 540}));
    EXPECT_TRUE(cs.tripWordsAsRead);
    EXPECT_LT(cs.Valori_Soglie[2], 0); // far below the range, so a save leaves the trips
    EXPECT_NEAR(cs.Valori_Soglie[3], 80, 1e-5);
    EXPECT_NEAR(cs.Valori_Soglie[4], 10, 1e-5);
    EXPECT_FLOAT_EQ(state::editor().Ritardo_Soglie, 3);
    EXPECT_DOUBLE_EQ(cs.Valori_Soglie[5], 3);
    EXPECT_TRUE(p->RichTextBox1->Text().endsWith(en(224) + QStringLiteral(":  .15 sec.")));
}

TEST_F(ReadBackFixture, CalibrationWithoutASetKeepsTheOutputEnds)
{
    sim::Memory m = sim::defaultMemory();
    m[7] = 0; // family 4 has no set for output code 0: C0 = C1 = 0
    connect({4, 9, 0, 0}, m);
    auto &cs = state::codec();
    cs.Uscita_P = 1.5f;
    cs.Uscita_Q = 7.5f;
    p->Leggi_Pgm();
    EXPECT_FLOAT_EQ(cs.Uscita_P, 1.5f);
    EXPECT_FLOAT_EQ(cs.Uscita_Q, 7.5f);
    EXPECT_FLOAT_EQ(cs.Uscita_P_Corr, 1.5f);
    EXPECT_FLOAT_EQ(cs.Uscita_Q_Corr, 7.5f);
    EXPECT_EQ(readSequence().back(), -1);
}

TEST_F(ReadBackFixture, NeverConfiguredTransmitterReadsAsAnRtd)
{
    sim::Memory m = sim::defaultMemory();
    m[10] = 255;
    m[11] = 0x01; // 3 wires
    connect({4, 9, 0, 0}, m);
    p->Leggi_Pgm();
    EXPECT_EQ(state::codec().Cod_Ingr_Letto, 21);
    EXPECT_EQ(p->Strumento->ListIndex(), 1);
    EXPECT_EQ(p->pt->ListIndex(), 0);
    EXPECT_EQ(p->fili->ListIndex(), 1);
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(32) + QStringLiteral(" ") + en(43)));
}

TEST_F(ReadBackFixture, PointTablesAtImpossibleAddressesAreNotRead)
{
    sim::Memory m = sim::defaultMemory();
    m[11] |= 0x20; // custom
    m[1] = 10;     // the junction-diode table would start inside the fixed addresses
    connect({4, 9, 0, 0}, m);
    auto &ed = state::editor();
    ed.Num_Punti = 3;
    ed.Punti_Fisico[0] = 42;
    transmitter.clearFrames();
    dialogs->answer(AnswerOk);
    p->Leggi_Pgm();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(291));
    EXPECT_EQ(ed.Num_Punti, 3);
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[0], 42);
    EXPECT_TRUE(ed.Modo_Interattivo);
    // Only the table addresses were read for the tables; then the release.
    const std::vector<int> seq = readSequence();
    const std::vector<int> tail(seq.end() - 5, seq.end());
    EXPECT_EQ(tail, (std::vector<int>{1, 2, 3, 4, -1}));
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(31) + QStringLiteral(" (Custom) ")));
}

TEST_F(ReadBackFixture, CustomTablesAreReadInTheirOrder)
{
    // The editor's own custom choice makes a configuration without the custom bit custom too.
    const sim::Memory m = sim::defaultMemory();
    connect({4, 9, 0, 0}, m);
    state::editor().Ingresso_Custom = true;
    transmitter.clearFrames();
    p->Leggi_Pgm();
    ASSERT_TRUE(dialogs->boxes().empty());
    const int A1 = m[1], A2 = m[2], A3 = m[3], A4 = m[4];
    const std::vector<int> custom = concat({addresses(1, 4),
                                            addresses(16, A1 - 1),
                                            addresses(A2, A3 - 1),
                                            addresses(A3, A4 - 1),
                                            addresses(A1, A2 - 1),
                                            addresses(A4, A4 + A2 - A1 - 1),
                                            {6, 7, 250, 251, 254, 255, 5},
                                            addresses(237, 242),
                                            {252, 249, 253},
                                            addresses(245, 247),
                                            {-1}});
    const std::vector<int> seq = readSequence();
    ASSERT_GE(seq.size(), custom.size());
    EXPECT_EQ(std::vector<int>(seq.end() - long(custom.size()), seq.end()), custom);
    EXPECT_EQ(state::editor().Num_Punti, 27);
    EXPECT_EQ(state::editor().Num_Punti_Giunto, 6);
    EXPECT_EQ(p->Custom->Value(), 1);
}

// Points beyond an output count make a memory that holds no table, but the temperature
// difference keeps no counts in its output table: a gain of millions is still its table.
TEST_F(ReadBackFixture, TemperatureDifferenceTableIsReadBeyondAnOutputCount)
{
    sim::Memory m = sim::defaultMemory();
    m[codec::kAddrCodiceIngresso] = uint8_t(codec::input_code::TempDifference);
    m[codec::kAddrFlags] = 0x80;
    images::putFloat24(m, m[codec::kAddrTabellaUscita], 2.5e6);
    images::putFloat24(m, m[codec::kAddrTabellaGiunto] - 3, 2.5e6);
    connect({4, 9, 0, 0}, m);
    transmitter.clearFrames();
    p->Leggi_Pgm();
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(155))) << p->RichTextBox1->Text().toStdString();
    EXPECT_EQ(readSequence().back(), -1);
    EXPECT_FALSE(state::codec().lastReadNotConfigured);
}
