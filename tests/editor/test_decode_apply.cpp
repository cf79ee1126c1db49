// The window side of the decoder without a transmitter: a read configuration applied through
// the controls, the guard around it, and the serial-number command.
#include "program_fixture.h"

#include "link_ui/serial_window.h"
#include "platform/numtext.h"

#include <QLocale>
#include <random>

// Runs Decodifica_Pgm on a window that LoadedProgramFixture has already loaded; lastRead fills the
// editor's identification fields and the codec's read fields, and the decode turns these into
// control settings.
class DecodeApply : public LoadedProgramFixture {
protected:
    // A class-9 family-4 transmitter with a type-J thermocouple, 0 to 500 °C, 4 to 20 mA.
    void lastRead()
    {
        auto &ed = state::editor();
        ed.id.Famiglia_Disp = 4;
        ed.id.Classe_Disp = 9;
        ed.id.Modello_Disp = 0;
        // Range_Letto0 becomes the input range's upper box and Range_Letto1 its lower box;
        // Uscita_Q_Corr and Uscita_P_Corr become the output's upper and lower boxes. So 500, 0, 20
        // and 4 show in that order in the checks below.
        auto &cs = state::codec();
        cs.Cod_Ingr_Letto = 2;
        cs.Flag_Letto = 0x03;
        cs.Range_Letto0 = 500;
        cs.Range_Letto1 = 0;
        cs.Uscita_P_Corr = 4;
        cs.Uscita_Q_Corr = 20;
        cs.Indice_Cal_Uscita = 2;
    }
    // The range boxes end their number with the locale's decimal separator, so "500" is followed
    // by it. Expected texts are built with it rather than with a fixed character.
    static QString sep() { return QLocale().decimalPoint(); }
};

TEST_F(DecodeApply, ReadConfigurationGoesThroughTheControls)
{
    lastRead();
    // The window in °F and reverse: the read switches both back.
    p->umis_Click();
    p->ExitVers_Click();
    // Interactive mode is on before the call and must still be on after it; the random test checks
    // the same from either starting value.
    state::editor().Modo_Interattivo = true;
    ASSERT_TRUE(p->Decodifica_Pgm(uint8_t(33), std::nullopt, std::nullopt));
    // Input code 2 lands on entry 0 of the kind list and entry 1 of the type list, so the code is
    // not itself a list index.
    EXPECT_EQ(p->Strumento->ListIndex(), 0);
    EXPECT_EQ(p->Tipo->ListIndex(), 1);
    EXPECT_EQ(p->Giunto[0]->Value(), 1);
    EXPECT_EQ(p->Linear->Value(), 1);
    EXPECT_TRUE(p->Centigradi);
    EXPECT_EQ(p->Label5->Caption(), en(108));
    EXPECT_TRUE(p->mA4_20);
    EXPECT_EQ(p->Label15->Caption(), en(177));
    EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("500") + sep());
    EXPECT_EQ(p->CtlRangeIn->TextMinP(), QStringLiteral("0") + sep());
    EXPECT_EQ(p->CtlRangeOut->TextMaxP(), QStringLiteral("20") + sep());
    EXPECT_EQ(p->CtlRangeOut->TextMinP(), QStringLiteral("4") + sep());
    EXPECT_EQ(p->SmChk->Value(), 1);
    // Custom stays off because Flag_Letto 0x03 lacks the 0x20 bit that the point-table test sets.
    EXPECT_EQ(p->Custom->Value(), 0);
    EXPECT_FALSE(p->valore_offset_cjc->isHidden());
    EXPECT_EQ(state::editor().Unita_Display, QStringLiteral("  °C"));
    EXPECT_TRUE(state::editor().Modo_Interattivo);
    // The summary opens with two resource texts joined by a space and ended by CRLF, and it lists
    // the resource-228 setting as ON.
    EXPECT_TRUE(p->RichTextBox1->Text().startsWith(en(31) + QStringLiteral(" ") + en(37) + QStringLiteral("\r\n")));
    EXPECT_TRUE(p->RichTextBox1->Text().contains(en(228) + QStringLiteral(": ON")));
}

TEST_F(DecodeApply, LanguageSwitchPassesNoConverterByte)
{
    lastRead();
    auto &ed = state::editor();
    ed.id.Classe_Disp = 10;
    p->Slider3->setValue(5);
    p->Slider4->setValue(-5);
    // Language offset 0 makes the summary use the it() texts.
    state::shell().Offset_Lingua = 0;
    // No converter byte is passed, and the two regulators come from slider values in tenths: 5
    // gives 0.5 and -5 gives -0.5, shown as "Reg. Zero: 0" plus separator plus "5%" and "Reg.
    // Span: -0" plus separator plus "5%".
    ASSERT_TRUE(p->Decodifica_Pgm(std::nullopt, p->Slider3->Value() / 10.0, p->Slider4->Value() / 10.0));
    const QString text = p->RichTextBox1->Text();
    EXPECT_TRUE(text.startsWith(it(31) + QStringLiteral(" ") + it(37)));
    EXPECT_TRUE(text.contains(it(228) + QStringLiteral(": OFF")));
    EXPECT_TRUE(text.contains(QStringLiteral("Reg. Zero: 0") + sep() + QStringLiteral("5%")));
    EXPECT_TRUE(text.contains(QStringLiteral("Reg. Span: -0") + sep() + QStringLiteral("5%")));
    // The flags match the first test, but with class 10 and no converter byte the filter box ends
    // unchecked.
    EXPECT_EQ(p->SmChk->Value(), 0);
}

TEST_F(DecodeApply, ConfigurationThatCannotBeDecodedKeepsTheSummary)
{
    lastRead();
    // An input end that no text can show.
    auto &cs = state::codec();
    cs.Range_Letto0 = std::numeric_limits<double>::infinity();
    p->RichTextBox1->setText(QStringLiteral("previous summary"));
    // The box the failed decode shows is answered OK in advance. The checks then prove that the
    // summary, interactive mode and the read input code are left as they were.
    dialogs->answer(platform::AnswerOk);
    EXPECT_FALSE(p->Decodifica_Pgm(uint8_t(0), std::nullopt, std::nullopt));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(290));
    EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("previous summary"));
    EXPECT_TRUE(state::editor().Modo_Interattivo);
    EXPECT_EQ(cs.Cod_Ingr_Letto, 2);
}

TEST_F(DecodeApply, PointTablesWithoutATransmitterAreReportedNotRead)
{
    lastRead();
    auto &cs = state::codec();
    cs.Flag_Letto = 0x23; // custom
    p->RichTextBox1->setText(QStringLiteral("previous summary"));
    state::editor().Modo_Interattivo = true;
    dialogs->answer(platform::AnswerOk);
    // The port is closed: the tables cannot be fetched.
    EXPECT_FALSE(p->Decodifica_Pgm(uint8_t(0), std::nullopt, std::nullopt));
    // Exactly one box reports that the tables could not be fetched.
    EXPECT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(p->RichTextBox1->Text(), QStringLiteral("previous summary"));
    EXPECT_TRUE(state::editor().Modo_Interattivo);
    // The failed fetch does not leave the link marked busy.
    EXPECT_FALSE(state::link().deviceBusy);
}

TEST_F(DecodeApply, RandomReadConfigurationsNeverEscapeTheGuard)
{
    // A fixed seed makes the 300 cases the same on every run.
    std::mt19937 random(20261215);
    auto byte = [&] { return int(random() % 256); };
    dialogs->onUnanswered = nullptr; // the not-decodable box, answered by default
    auto &ed = state::editor();
    auto &cs = state::codec();
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        ed.id.Famiglia_Disp = int16_t(1 + random() % 5);
        ed.id.Classe_Disp = random() % 2 ? 9 : 10;
        ed.id.Modello_Disp = int16_t(std::array{0, 12, 13}[random() % 3]);
        ed.Ingresso_Custom = false;
        cs.Cod_Ingr_Letto = int16_t(byte());
        cs.Flag_Letto = int16_t(byte() & ~0x20); // the tables would need a transmitter
        cs.Indice_Cal_Uscita = uint8_t(byte() & 3);
        cs.Livello_Brk = int16_t(byte());
        // Range ends fall in quarter steps from -2500.0 to 2499.75; the output ends below fall in
        // hundredths from -25.00 to 24.99.
        cs.Range_Letto0 = (int(random() % 20000) - 10000) / 4.0;
        cs.Range_Letto1 = (int(random() % 20000) - 10000) / 4.0;
        cs.Uscita_P_Corr = float(int(random() % 5000) - 2500) / 100;
        cs.Uscita_Q_Corr = float(int(random() % 5000) - 2500) / 100;
        for (int k = 1; k <= 5; ++k)
            cs.Valori_Soglie[size_t(k)] = int(random() % 4000) - 2000;
        ed.Modo_Soglie = uint8_t(byte());
        ed.Modo_Interattivo = random() % 2;
        const std::optional<double> reg =
            ed.id.Classe_Disp == 10 ? std::optional<double>((byte() - 127) / 10.0) : std::nullopt;
        // A converter byte is passed in about three cases of four, and none otherwise.
        const std::optional<uint8_t> conf = random() % 4 ? std::optional<uint8_t>(uint8_t(byte())) : std::nullopt;
        const QString before = p->RichTextBox1->Text();
        const bool decoded = p->Decodifica_Pgm(conf, reg, reg);
        // Whatever the outcome, interactive mode ends on, and a failed decode leaves the summary
        // as it was.
        EXPECT_TRUE(ed.Modo_Interattivo);
        if (!decoded) {
            EXPECT_EQ(p->RichTextBox1->Text(), before);
        }
    }
}

// Numero_Serie is set before the command runs. The modal hook inspects the serial window while it
// is shown, then closes it so that the command returns.
TEST_F(LoadedProgramFixture, SerialCommandShowsTheNumberReadOnly)
{
    state::link().Numero_Serie = {0, 42, 5, 91, 1929};
    bool shown = false;
    platform::Form::onModalShown = [&](platform::Form &form) {
        auto *w = qobject_cast<serial *>(&form);
        if (!w)
            return;
        shown = true;
        // All four boxes are locked, so the number can be read but not changed.
        for (platform::TextBox *b : {w->id_Cliente, w->anno, w->ordine, w->progressivo})
            EXPECT_TRUE(b->Locked());
        EXPECT_EQ(w->anno->Text(), QStringLiteral("10"));
        // The order box shows the fourth element, 91, unchanged.
        EXPECT_EQ(w->ordine->Text(), QStringLiteral("91"));
        w->close();
    };
    p->cmd_serial_Click();
    // shown proves that the hook met the serial window; afterwards the form is no longer loaded.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(serialForm().loaded());
}
