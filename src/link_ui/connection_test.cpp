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

QString TentConn::Test_di_Connessione()
{
    testing_ = true;
    platform::CommPort &port = MSComm1();
    Scaduto_Attesa = false;
    Timeoutin->setInterval(limitMs);
    Timeoutin->setEnabled(true);
    T_Ultimo_Invio = wholeSeconds(clockSeconds());

    // A port that fails during the test counts as no answer: the user gets the same choice.
    bool portFailed = false;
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
            if (clockSeconds() > double(T_Ultimo_Invio) + 1) {
                port.Output(frames::MI);
                N_Tent->setCaption(platform::Str(N_Tentativi));
                ++N_Tentativi;
                T_Ultimo_Invio = wholeSeconds(clockSeconds());
            }
            if (port.InBufferCount() > 0 || Scaduto_Attesa)
                break;
            // Sleep until something happens: bytes on the port (watched above), the
            // time-out timer, a window event, or the moment of the next resend.
            const double untilResend = double(T_Ultimo_Invio) + 1 - clockSeconds();
            platform::waitForEvents(std::chrono::milliseconds(std::max(1, int(std::ceil(untilResend * 1000.0)) + 1)));
        }
    } catch (const platform::RunTimeError &) {
        portFailed = true;
    }
    const bool answered = !portFailed && !Scaduto_Attesa;
    try {
        port.discardInput();
        port.Output(frames::SM);
    } catch (const platform::RunTimeError &) {
    }
    Timeoutin->setEnabled(false);

    auto &program = window_registry::programWindow();
    auto &main = window_registry::mainWindow();
    QString outcome;
    if (answered) {
        state::link().Connesso = true;
        window_registry::setButtonEnabled(program.Command1, true);
        window_registry::setButtonEnabled(program.Command3, true);
        window_registry::setMenuEnabled(main.start, true);
        window_registry::setMenuEnabled(main.stoppa, true);
        window_registry::setToolbarButtonEnabled(QStringLiteral("start"), true);
        window_registry::setToolbarButtonEnabled(QStringLiteral("stop"), true);
        window_registry::setToolbarButtonEnabled(QStringLiteral("connect"), true);
    } else {
        state::link().Connesso = false;
        window_registry::setText(program.txtMod, resText(84));
        window_registry::setButtonEnabled(program.Command1, false);
        window_registry::setButtonEnabled(program.Command3, false);
        window_registry::setMenuEnabled(main.start, false);
        window_registry::setMenuEnabled(main.stoppa, false);
        window_registry::setToolbarButtonEnabled(QStringLiteral("start"), false);
        window_registry::setToolbarButtonEnabled(QStringLiteral("stop"), false);
        window_registry::setToolbarButtonEnabled(QStringLiteral("connect"), true);
        const int answer =
            platform::MsgBox(resText(85), platform::IconCritical | platform::ButtonsRetryCancel, resText(145));
        if (answer == platform::AnswerRetry) {
            outcome = QStringLiteral("Riprova");
        } else {
            window_registry::setText(program.RichTextBox1, resText(115));
            window_registry::setText(program.txtMod, resText(84));
            outcome = QStringLiteral("errore");
        }
    }
    testing_ = false;
    return outcome;
}
