#include "link_ui/connection_test.h"

#include "link/serial_link.h"
#include "link_ui/windows.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>

using state::resText;

namespace {

constexpr int limitMs = 5000;

// The resend cadence runs on a monotonic clock in seconds, so a test across midnight (or a
// clock change) still resends about once a second and still ends after 5 s.
double clockSeconds()
{
    return std::chrono::duration<double>(platform::monotonicNow()).count();
}

// Whole seconds, halves to even.
int32_t wholeSeconds(double seconds)
{
    return int32_t(std::nearbyint(seconds));
}

} // namespace

TentConn::TentConn(QWidget *parent) : platform::Form(parent, Qt::Dialog)
{
    setWindowTitle(platform::appTitle());
    centreOnScreenWhenShown();
    auto *row = new QHBoxLayout(this);
    Label1 = new platform::Label(QString(), this);
    N_Tent = new platform::Label(QString(), this);
    row->addWidget(Label1);
    row->addWidget(N_Tent);
    row->setContentsMargins(24, 16, 24, 16);

    TimeConn = new platform::Timer(this);
    Timeoutin = new platform::Timer(this);
    TimeConn->Tick = [this] { TimeConn_Timer(); };
    Timeoutin->Tick = [this] { Timeoutin_Timer(); };
}

platform::FormInstance<TentConn> &TentConnForm()
{
    static platform::FormInstance<TentConn> instance;
    return instance;
}

void TentConn::Form_Load()
{
    Label1->setCaption(resText(114));
    N_Tentativi = 1;
    N_Tent->setCaption(platform::Str(N_Tentativi));
    TimeConn->setInterval(1);
    TimeConn->setEnabled(true);
}

void TentConn::TimeConn_Timer()
{
    // One test per showing.
    TimeConn->setEnabled(false);
    const QString outcome = Test_di_Connessione();
    state::link().Esito_Conn = outcome;
    Timeoutin->setEnabled(false);
    unloadNow();
}

void TentConn::Timeoutin_Timer()
{
    Scaduto_Attesa = true;
    Timeoutin->setEnabled(false);
}

namespace {

// Starts the stream with "MI", again about once a second, until a byte arrives or the time-out
// timer fires. A port that fails during the test counts as no answer: the user gets the same
// choice. True when something answered.
bool waitForAnswer(TentConn &test, platform::CommPort &port)
{
    try {
        port.discardInput();
        // The answer may come at any moment of the wait below, which must end at its first byte.
        struct WatchInput {
            platform::CommPort &port;
            explicit WatchInput(platform::CommPort &p) : port(p) { port.setWatchInput(true); }
            ~WatchInput() { port.setWatchInput(false); }
        } watch(port);
        for (;;) {
            QCoreApplication::processEvents();
            if (clockSeconds() > double(test.T_Ultimo_Invio) + 1) {
                port.Output(frames::MI);
                test.N_Tent->setCaption(platform::Str(test.N_Tentativi));
                ++test.N_Tentativi;
                test.T_Ultimo_Invio = wholeSeconds(clockSeconds());
            }
            if (port.InBufferCount() > 0 || test.Scaduto_Attesa)
                break;
            // Sleep until something happens: bytes on the port (watched above), the
            // time-out timer, a window event, or the moment of the next resend.
            const double untilResend = double(test.T_Ultimo_Invio) + 1 - clockSeconds();
            platform::waitForEvents(std::chrono::milliseconds(std::max(1, int(std::ceil(untilResend * 1000.0)) + 1)));
        }
    } catch (const platform::RunTimeError &) {
        return false;
    }
    return !test.Scaduto_Attesa;
}

// Whatever came, the stream stops.
void stopStream(platform::CommPort &port)
{
    try {
        port.discardInput();
        port.Output(frames::SM);
    } catch (const platform::RunTimeError &) {
    }
}

// The windows follow the outcome: the job commands go on or off, and "connect" stays on for
// another attempt.
void showConnection(bool answered)
{
    state::link().Connesso = answered;
    if (!answered)
        window_registry::setText(window_registry::programWindow().txtMod, resText(84));
    window_registry::setJobCommandsEnabled(window_registry::JobCommand::Both, answered);
    window_registry::setToolbarButtonEnabled(QStringLiteral("connect"), true);
}

// No answer: the user chooses between another test and giving up.
QString askRetry()
{
    const int answer =
        platform::MsgBox(resText(85), platform::IconCritical | platform::ButtonsRetryCancel, resText(145));
    if (answer == platform::AnswerRetry)
        return connectionRetry;
    auto &program = window_registry::programWindow();
    window_registry::setText(program.RichTextBox1, resText(115));
    window_registry::setText(program.txtMod, resText(84));
    return connectionError;
}

} // namespace

QString TentConn::Test_di_Connessione()
{
    testing_ = true;
    platform::CommPort &port = MSComm1();
    Scaduto_Attesa = false;
    Timeoutin->setInterval(limitMs);
    Timeoutin->setEnabled(true);
    T_Ultimo_Invio = wholeSeconds(clockSeconds());

    const bool answered = waitForAnswer(*this, port);
    stopStream(port);
    Timeoutin->setEnabled(false);

    showConnection(answered);
    const QString outcome = answered ? QString() : askRetry();
    testing_ = false;
    return outcome;
}
