// The language switch with a transmitter connected: the last read configuration goes through
// the decoder again, in the new language, and its tables are not read in the middle of
// another job.
#include "editor/readback_fixture.h"

#include "shell/language_window.h"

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
        ed.Famiglia_Disp = 4;
        ed.Classe_Disp = 10;
        ed.Modello_Disp = 0;
        auto &cs = state::codec();
        cs.Cod_Ingr_Letto = 1;
        cs.Flag_Letto = 0x83 | (custom ? 0x20 : 0);
        cs.Byte_Conf_Letto = 32 | 0x80 | 0x01;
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
        p->Decodifica_Pgm(state::codec().Byte_Conf_Letto, p->Slider3->Value() / 10.0, p->Slider4->Value() / 10.0);
        state::shell().Offset_Lingua = was;
        return p->RichTextBox1->Text();
    }

    int memoryReads() const { return countCommands("$R"); }
};

} // namespace

TEST_F(LanguageAfterRead, LastReadIsAppliedAgainInTheNewLanguage)
{
    lastRead(false);
    const QString italian = summaryIn(0);
    const QString english = summaryIn(300);
    ASSERT_FALSE(italian.isEmpty());
    ASSERT_NE(italian, english);
    ASSERT_EQ(p->SmChk->Value(), 1);
    const bool breakDown = p->BreakDown();
    const QString inMax = p->CtlRangeIn->TextMaxP();

    // Edits not programmed yet.
    p->Strumento->setListIndex(3);
    p->CtlRangeIn->setTextMaxP(QStringLiteral("77"));
    p->SmChk->setValue(0);
    p->RichTextBox1->setText(QString());

    Language &language = LanguageForm().get();
    language.Command1->press();
    EXPECT_EQ(p->RichTextBox1->Text(), italian);
    EXPECT_EQ(p->Strumento->ListIndex(), 0);
    EXPECT_EQ(p->Strumento->Text(), it(31));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), inMax);
    // The filter and the break direction come from the configuration byte of the read.
    EXPECT_EQ(p->SmChk->Value(), 1);
    EXPECT_TRUE(p->RichTextBox1->Text().contains(it(228) + QStringLiteral(": ON")));
    EXPECT_EQ(p->BreakDown(), breakDown);
    EXPECT_TRUE(state::editor().Dati_Modificati);
    EXPECT_TRUE(dialogs->boxes().empty());

    language.Command2->press();
    EXPECT_EQ(p->RichTextBox1->Text(), english);
    EXPECT_EQ(p->Strumento->Text(), en(31));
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

    // A configuration without tables is applied again whatever runs.
    const int reads = memoryReads();
    state::codec().Flag_Letto &= ~0x20;
    state::editor().Ingresso_Custom = false;
    state::link().deviceBusy = true;
    language.Command2->press();
    EXPECT_EQ(memoryReads(), reads);
    EXPECT_EQ(p->Custom->Value(), 0);
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(31)));
}
