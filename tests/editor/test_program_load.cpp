// The programming window's load against a simulated transmitter (on a real pseudo-terminal
// where the device goes away):
// the connection test with Retry and Cancel, the identification, the lists of the family, the
// defaults, and the three connection states.
#include "program_fixture.h"

#include "platform/dialogs.h"
#include "support/unplug_when.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>
#include <functional>

using namespace std::chrono_literals;
using platform::AnswerCancel;
using platform::AnswerOk;
using platform::AnswerRetry;
using platform::ButtonsOk;
using platform::ButtonsRetryCancel;
using platform::IconCritical;

namespace {

class ProgramLoad : public ProgramFixture {
protected:
    // The state every load ends in without a connected transmitter.
    void expectNotConnectedTexts(const Program &p)
    {
        EXPECT_EQ(p.txtMod->Text(), en(84));
        EXPECT_EQ(p.RichTextBox1->Text(), en(115));
        const auto &ed = state::editor();
        EXPECT_EQ(ed.id.Famiglia_Disp, 4);
        EXPECT_EQ(ed.id.Classe_Disp, 10);
        EXPECT_EQ(ed.id.Variante_Disp, 0);
        EXPECT_EQ(ed.id.Modello_Disp, 0);
        EXPECT_EQ(entries(p.Strumento), QStringList({en(31), en(32), en(33), en(34), en(154), en(35)}));
        EXPECT_EQ(entries(p.Vuscite), QStringList({en(35), en(34)}));
    }

    // The defaults of the load: a type-K thermocouple 0 to 200 °C, the first output, direct.
    void expectDefaults(const Program &p)
    {
        EXPECT_EQ(p.Strumento->ListIndex(), 0);
        EXPECT_EQ(p.Tipo->ListIndex(), 0);
        EXPECT_EQ(p.pt->ListIndex(), 0);
        EXPECT_EQ(p.fili->ListIndex(), 1);
        EXPECT_EQ(p.TypePot->ListIndex(), 0);
        EXPECT_EQ(p.Vuscite->ListIndex(), 0);
        EXPECT_EQ(p.CtlRangeIn->SpanMin(), QStringLiteral("-200/ 1370/ 100"));
        EXPECT_EQ(p.CtlRangeIn->TextMaxP(), QStringLiteral("200"));
        EXPECT_EQ(p.CtlRangeIn->TextMinP(), QStringLiteral("0"));
        EXPECT_EQ(p.CtlRangeIn->UnitM(), QStringLiteral("°C"));
        EXPECT_EQ(p.CtlRangeOut->SpanMin(), QStringLiteral("0/20/4"));
        EXPECT_EQ(p.CtlRangeOut->TextMaxP(), QStringLiteral("20"));
        EXPECT_EQ(p.CtlRangeOut->TextMinP(), QStringLiteral("4"));
        EXPECT_EQ(p.CtlRangeOut->UnitM(), QStringLiteral("mA"));
        EXPECT_TRUE(p.Centigradi);
        EXPECT_TRUE(p.mA4_20);
        EXPECT_FALSE(p.BreakDown());
        EXPECT_EQ(p.Label15->Caption(), en(177));
        EXPECT_EQ(p.Label9->Caption(), en(176));
        EXPECT_EQ(p.Label5->Caption(), en(108));
        EXPECT_FALSE(state::editor().In_Caricamento);
        EXPECT_TRUE(state::editor().Misura_In_Corso);
        // Measure mode, and the guided procedure can start.
        EXPECT_TRUE(p.Modo->at(0)->Value());
        EXPECT_FALSE(p.frm_disp->isHidden());
        EXPECT_TRUE(p.Ingr->isHidden());
        EXPECT_EQ(p.Command1->toolTip(), en(103)); // the mode's handler ran
        EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("Wiz")));
        // Internal cold-junction compensation, as its caption says.
        EXPECT_EQ(p.Giunto[0]->Value(), 1);
        EXPECT_EQ(p.Giunto[0]->Caption(), en(91));
        EXPECT_TRUE(p.cmd_serial->isHidden());
        // Only the thermocouple's type list shows.
        EXPECT_FALSE(p.Tipo->isHidden());
        EXPECT_TRUE(p.pt->isHidden());
        EXPECT_TRUE(p.TypePot->isHidden());
        EXPECT_TRUE(p.fili->isHidden());
    }
};

TEST_F(ProgramLoad, SilentPortRetryTwiceThenCancelEndsNotConnected)
{
    // The connection test's 5 s limit on a real line.
    plugTransmitter({}, Wire::Pty);
    transmitter.setSilent(true);
    dialogs->answers({AnswerRetry, AnswerRetry, AnswerCancel});
    QElapsedTimer clock;
    clock.start();

    Program &p = load();

    EXPECT_GE(clock.elapsed(), 3 * 5000);
    EXPECT_EQ(testsShown, 3);
    ASSERT_EQ(dialogs->boxes().size(), 3u);
    for (const auto &box : dialogs->boxes()) {
        EXPECT_EQ(box.text, en(85));
        EXPECT_EQ(box.title, en(145));
        EXPECT_EQ(box.style, IconCritical | ButtonsRetryCancel);
    }
    EXPECT_EQ(state::link().Esito_Conn, QStringLiteral("errore"));
    EXPECT_FALSE(state::link().Connesso);
    expectNotConnectedTexts(p);
    expectDefaults(p);
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_FALSE(p.Command3->isEnabled());
    EXPECT_FALSE(main.start.isEnabled());
    EXPECT_FALSE(main.stoppa.isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("stop")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
    // No identification and no memory read went out, and the first read did not start.
    EXPECT_EQ(countCommands("$V"), 0);
    EXPECT_EQ(countCommands("$R"), 0);
    EXPECT_EQ(countCommands("PR"), 0);
    EXPECT_TRUE(main.Label1.Caption().isEmpty());
    // Class-10 features of the assumed transmitter.
    EXPECT_FALSE(p.Soglie->isHidden());
    EXPECT_FALSE(p.Frame7->isHidden());
}

TEST_F(ProgramLoad, RetryTwiceThenTheTransmitterAnswers)
{
    // The connection test's 5 s limit on a real line.
    plugTransmitter({}, Wire::Pty);
    transmitter.setSilent(true);
    dialogs->answers({AnswerRetry, AnswerRetry});
    dialogs->onBox = [this](const platform::ScriptedDialogs::Box &) {
        if (dialogs->boxes().size() == 2)
            transmitter.setSilent(false);
    };

    Program &p = load();

    EXPECT_EQ(testsShown, 3);
    EXPECT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_TRUE(state::link().Esito_Conn.isEmpty());
    EXPECT_TRUE(state::link().Connesso);
    EXPECT_EQ(countCommands("$V"), 1);
    EXPECT_EQ(main.Label1.Caption(), en(218));
    EXPECT_TRUE(p.Command1->isEnabled());
}

TEST_F(ProgramLoad, Family4Class10IsIdentifiedAndItsListsFilled)
{
    plugTransmitter({4, 10, 0, 0});
    main.Picture1.hide();

    Program &p = load();

    EXPECT_EQ(testsShown, 1);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_TRUE(state::link().Esito_Conn.isEmpty());
    EXPECT_TRUE(state::link().Connesso);
    const auto &ed = state::editor();
    EXPECT_EQ(ed.id.Famiglia_Disp, 4);
    EXPECT_EQ(ed.id.Classe_Disp, 10);
    EXPECT_EQ(p.txtMod->Text(), QStringLiteral("VKR 856 IS\r\nVKR 880 / VKR 884\r\n( VerSW :  4/ 10/ 0/ 0 )"));
    EXPECT_EQ(entries(p.Strumento), QStringList({en(31), en(32), en(33), en(34), en(154), en(35)}));
    EXPECT_EQ(entries(p.Tipo), QStringList({en(36), en(37), en(38), en(39), en(40), en(41), en(42), en(183)}));
    EXPECT_EQ(entries(p.pt), QStringList({en(43), en(44), en(45), en(46)}));
    EXPECT_EQ(entries(p.fili), QStringList({en(49), en(50), en(51)}));
    EXPECT_EQ(entries(p.TypePot), QStringList({en(201), en(202), en(203)}));
    EXPECT_EQ(entries(p.Vuscite), QStringList({en(35), en(34)}));
    EXPECT_FALSE(p.Soglie->isHidden());
    EXPECT_FALSE(p.Frame7->isHidden());
    EXPECT_EQ(p.Soglie->Caption(), en(221));
    // The read replaced the load's defaults with the simulator's type K, 0 to 1200 °C.
    const QString sep = QLocale().decimalPoint();
    EXPECT_EQ(p.Strumento->ListIndex(), 0);
    EXPECT_EQ(p.Tipo->ListIndex(), 0);
    EXPECT_EQ(p.CtlRangeIn->TextMaxP(), QStringLiteral("1200") + sep);
    EXPECT_EQ(p.CtlRangeIn->TextMinP(), QStringLiteral("0") + sep);
    EXPECT_EQ(p.CtlRangeOut->TextMaxP(), QStringLiteral("20") + sep);
    EXPECT_EQ(p.CtlRangeOut->TextMinP(), QStringLiteral("4") + sep);
    EXPECT_TRUE(p.RichTextBox1->Text().startsWith(en(31) + QStringLiteral(" ") + en(36) + QStringLiteral("\r\n")));
    EXPECT_TRUE(p.Command1->isEnabled());
    EXPECT_TRUE(p.Command3->isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));

    // The test stopped the stream, then the identification followed.
    const auto sent = commandBytes();
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.front().startsWith("MI"));
    int firstV = -1, lastSmBeforeV = -1;
    for (int i = 0; i < int(sent.size()); ++i) {
        if (sent[i].startsWith("$V") && firstV < 0)
            firstV = i;
        if (sent[i].startsWith("SM") && firstV < 0)
            lastSmBeforeV = i;
    }
    EXPECT_GT(firstV, 0);
    EXPECT_GT(lastSmBeforeV, 0);

    // The first read ran with the main window's progress panel, which is hidden again.
    EXPECT_EQ(main.Label1.Caption(), en(218));
    EXPECT_TRUE(main.Picture1.isHidden());
    EXPECT_FALSE(main.Timer1.Enabled());
    EXPECT_EQ(main.Timer1.Interval(), 5);
    EXPECT_DOUBLE_EQ(main.ProgressBar1.Max(), 26);
    EXPECT_FLOAT_EQ(float(main.ProgressBar1.Min()), 0.0001f);
}

TEST_F(ProgramLoad, ItalianTextsFollowTheLanguageOffset)
{
    state::shell().Offset_Lingua = 0;
    plugTransmitter();
    Program &p = load();
    EXPECT_EQ(p.Caption(), it(143));
    EXPECT_EQ(p.Label1->Caption(), it(172));
    EXPECT_EQ(p.Label15->Caption(), QStringLiteral("Segnale uscita: Diretto"));
    EXPECT_EQ(p.Label9->Caption(), QStringLiteral("Allarme sensore: Alto"));
    EXPECT_EQ(p.Label5->Caption(), QStringLiteral("Unità Temp. : °C"));
    EXPECT_EQ(p.Giunto[0]->Caption(), QStringLiteral("CJC : Interno"));
    EXPECT_EQ(p.lbl_soglie1->Caption(), QStringLiteral("Soglia 1"));
    EXPECT_EQ(p.lbl_soglie2->Caption(), QStringLiteral("Soglia 2"));
    EXPECT_EQ(p.Label14->Caption(), QStringLiteral("Informazioni di Programmazione"));
    EXPECT_EQ(p.CtlRangeIn->LTMaxp(), QStringLiteral("Temperatura Max"));
    EXPECT_EQ(p.CtlRangeIn->Titolo(), QStringLiteral("Campo Ingresso"));
    EXPECT_EQ(p.CtlRangeOut->Titolo(), QStringLiteral("Campo uscita"));
    EXPECT_EQ(p.CtlRangeIn->Language(), 0);
    EXPECT_EQ(p.Strumento->List(0), QStringLiteral("Termocoppia"));
    EXPECT_EQ(p.display->toolTip(), it(162));
    EXPECT_EQ(p.Modo->at(1)->Caption(), QStringLiteral("Programmazione"));
}

struct UnknownIdentity {
    const char *name;
    sim::Identity device;
    std::function<void(Program &)> alsoExpect; // what this identity does to the window
};

class UnknownIdentityLoad : public ProgramLoad, public ::testing::WithParamInterface<UnknownIdentity> {};

// A family or a class the program does not know is reported once, kept as identified, and the
// load goes on to its first read.
TEST_P(UnknownIdentityLoad, IsReportedOnceAndTheLoadGoesOn)
{
    const UnknownIdentity &c = GetParam();
    plugTransmitter(c.device);
    dialogs->answer(AnswerOk);

    Program &p = load();

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(205));
    EXPECT_EQ(dialogs->boxes()[0].style, IconCritical | ButtonsOk);
    EXPECT_EQ(dialogs->boxes()[0].title, platform::appTitle());
    EXPECT_EQ(state::editor().id.Famiglia_Disp, c.device.family);
    EXPECT_EQ(state::editor().id.Classe_Disp, c.device.klass);
    // The first read still ran.
    EXPECT_EQ(main.Label1.Caption(), en(218));
    EXPECT_TRUE(state::link().Esito_Conn.isEmpty());
    c.alsoExpect(p);
}

INSTANTIATE_TEST_SUITE_P(Identities, UnknownIdentityLoad,
                         ::testing::Values(UnknownIdentity{"Class0HasNoTrips",
                                                           {4, 0, 0, 0},
                                                           [](Program &p) {
                                                               EXPECT_TRUE(p.Soglie->isHidden());
                                                               EXPECT_TRUE(p.Frame7->isHidden());
                                                           }},
                                           UnknownIdentity{
                                               "Family7GetsFamily4Lists",
                                               {7, 10, 0, 0},
                                               [](Program &p) {
                                                   EXPECT_EQ(p.Strumento->ListCount(), 6);
                                                   EXPECT_EQ(p.Vuscite->ListCount(), 2);
                                                   EXPECT_EQ(p.Strumento->ListIndex(), 0);
                                                   EXPECT_EQ(p.Vuscite->ListIndex(), 0);
                                                   // The output range is family 4's as well (the read then
                                                   // shows the ends it could form: none, without a
                                                   // calibration set for the family).
                                                   EXPECT_EQ(p.CtlRangeOut->SpanMin(), QStringLiteral("0/20/4"));
                                                   EXPECT_EQ(p.CtlRangeOut->TextMaxP(),
                                                             QStringLiteral("0") + QLocale().decimalPoint());
                                               }}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ModelCase {
    const char *name;
    uint8_t model;
    bool breakLevel;
    const char *spanMin; // the read's type K keeps the load's limits; model 13 has a span of its own
};

class ModelLoad : public ProgramLoad, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelLoad, DecidesTheBreakLevelAndTheFilter)
{
    const ModelCase &c = GetParam();
    plugTransmitter({4, 10, 0, c.model});
    Program &p = load();
    EXPECT_EQ(state::editor().id.Modello_Disp, c.model);
    EXPECT_EQ(!p.lev_brk_856->isHidden(), c.breakLevel);
    EXPECT_EQ(!p.Label24->isHidden(), c.breakLevel);
    EXPECT_EQ(!p.SmChk->isHidden(), !c.breakLevel);
    EXPECT_EQ(p.CtlRangeIn->SpanMin(), QString::fromLatin1(c.spanMin));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelLoad,
                         ::testing::Values(ModelCase{"Model13", 13, true, "-200/ 1370/ 50"},
                                           ModelCase{"Model12", 12, false, "-200/ 1370/ 100"},
                                           ModelCase{"Model0", 0, false, "-200/ 1370/ 100"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The test answered, but the transmitter was not identified: it is not read, and the window
// goes not connected, so that Start cannot write the defaults to a transmitter whose memory the
// program never read.
TEST_F(ProgramLoad, FailedIdentificationLeavesTheWindowNotConnected)
{
    plugTransmitter();
    // The stream answers the test; the identification gets no reply, and the user cancels.
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(AnswerCancel);

    Program &p = load();

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(dialogs->boxes()[0].style, IconCritical | ButtonsRetryCancel);
    EXPECT_EQ(state::link().Esito_Conn, QStringLiteral("Annulla"));
    EXPECT_FALSE(state::link().Connesso);
    expectNotConnectedTexts(p);
    expectDefaults(p);
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_FALSE(p.Command3->isEnabled());
    EXPECT_FALSE(main.start.isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
    EXPECT_EQ(countCommands("$R"), 0);
}

// The device goes away while the connection test waits for its first byte: the test counts it
// as no answer, the port closes itself, and the window ends not connected.
TEST_F(ProgramLoad, PortGoneDuringTheConnectionTestEndsNotConnected)
{
    plugTransmitter({}, Wire::Pty);
    transmitter.setSilent(true);
    QTimer::singleShot(300, [this] { transmitter.unplug(); });
    dialogs->answer(AnswerCancel);

    Program &p = load();

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(state::link().Esito_Conn, QStringLiteral("errore"));
    EXPECT_FALSE(state::link().Connesso);
    EXPECT_FALSE(MSComm1().PortOpen());
    expectNotConnectedTexts(p);
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
}

// The device goes away while the identification waits for its reply: a failed identification
// with no Retry/Cancel box (a port failure offers nothing to retry), but one box that says the
// transmitter cannot be reached, as a port lost anywhere else; no read follows.
TEST_F(ProgramLoad, PortGoneDuringTheIdentificationSaysSoOnce)
{
    plugTransmitter({}, Wire::Pty);
    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
    dialogs->answer(AnswerOk);
    Program *loaded = nullptr;
    {
        testsupport::UnplugWhen pull(transmitter, [](const sim::Frame &f) { return f.bytes.startsWith("$V"); });
        loaded = &load();
        EXPECT_TRUE(pull.fired());
    }
    Program &p = *loaded;

    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(85));
    EXPECT_EQ(dialogs->boxes()[0].title, en(145));
    EXPECT_EQ(dialogs->boxes()[0].style, IconCritical | ButtonsOk);
    EXPECT_EQ(countCommands("$V"), 1);
    EXPECT_EQ(state::link().Esito_Conn, QStringLiteral("Annulla"));
    EXPECT_FALSE(MSComm1().PortOpen());
    EXPECT_FALSE(state::link().Connesso);
    expectNotConnectedTexts(p);
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
    EXPECT_EQ(countCommands("$R"), 0);
}

TEST_F(ProgramLoad, PortThatCannotBeOpenedLeavesTheWindowNotConnected)
{
    // ports/com1 does not exist: the port fails to open.
    Program &p = load();

    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(testsShown, 0);
    EXPECT_EQ(state::link().Esito_Conn, QStringLiteral("errore"));
    EXPECT_FALSE(state::link().Connesso);
    expectNotConnectedTexts(p);
    expectDefaults(p);
    EXPECT_FALSE(p.Command1->isEnabled());
    EXPECT_FALSE(p.Command3->isEnabled());
    EXPECT_FALSE(main.Toolbar1.buttonEnabled(QStringLiteral("start")));
    EXPECT_TRUE(main.Toolbar1.buttonEnabled(QStringLiteral("connect")));
    EXPECT_TRUE(state::shell().Connessione_Avvio);
}

// Custom ticked and its points dialog cancelled leaves no custom choice behind: the next
// "connect" shows what the transmitter holds, its plain type-K thermocouple.
TEST_F(ProgramLoad, CancelledCustomChoiceLeavesTheNextReadAsTheTransmitterHoldsIt)
{
    plugTransmitter({4, 10, 0, 0});
    Program &first = load();
    ASSERT_TRUE(state::link().Connesso);
    const QString summary = first.RichTextBox1->Text();
    ASSERT_TRUE(summary.startsWith(en(31))) << summary.toStdString();
    bool cancelled = false;
    platform::Form::onModalShown = [&cancelled](platform::Form &form) {
        if (auto *points = qobject_cast<PerPunti *>(&form)) {
            points->Command2->press();
            cancelled = true;
        }
    };
    first.Custom->setValue(1);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(first.Custom->Value(), 0);
    EXPECT_FALSE(state::editor().Ingresso_Custom);
    platform::Form::onModalShown = nullptr;
    const int writes = countCommands("$W");

    // "connect": the window is loaded again and reads the transmitter.
    ProgramForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Program &second = load();
    ASSERT_TRUE(state::link().Connesso);
    EXPECT_EQ(countCommands("$W"), writes);
    EXPECT_EQ(second.Custom->Value(), 0);
    EXPECT_EQ(second.Strumento->ListIndex(), 0);
    EXPECT_EQ(second.Tipo->ListIndex(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{second.Strumento, second.Tipo})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(second.RichTextBox1->Text(), summary);
    EXPECT_FALSE(second.RichTextBox1->Text().contains(QStringLiteral("Custom")));
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(ProgramLoad, ReloadBringsBackTheDefaults)
{
    Program &first = load();
    first.Strumento->setListIndex(3);
    first.ExitVers_Click();
    EXPECT_FALSE(first.mA4_20);
    ProgramForm().unload();

    Program &second = load();
    EXPECT_NE(&second, &first);
    expectDefaults(second);
    // The new window's controls are the registered ones, also after the old one is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_registry::programWindow().txtMod, second.txtMod);
    EXPECT_EQ(window_registry::programWindow().Command1, second.Command1);
}

} // namespace
