#include "link/measurement.h"

#include "link/calibration_reads.h"
#include "link/measure_pipeline.h"
#include "link/programming_run.h"
#include "link/serial_link.h"
#include "link/views.h"
#include "platform/attendi.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"
#include "state/window_calls.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <optional>

using state::resText;

namespace {

MeasureClock &clockStore()
{
    return state::link().measureClock;
}

int64_t nowMs()
{
    if (const MeasureClock &clock = clockStore())
        return clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(platform::monotonicNow()).count();
}

constexpr int64_t logIntervalMs = 5000;
constexpr int16_t frameLimitSeconds = 5;

// The loop traps run-time faults step by step: a step that fails is skipped and the run goes
// on with the next one.
template <class Step> void trapped(Step step)
{
    try {
        step();
    } catch (const platform::RunTimeError &) {
    }
}

// A command frame followed by its 0.1 s pause.
void send(const QByteArray &frame)
{
    trapped([&] { MSComm1().Output(frame); });
    platform::Attendi(0.1);
}

void confErrComm()
{
    state::confErrComm();
}

// A port that failed (closed, or its line hung up) is no transmitter that went quiet: neither
// Retry nor another identity read can help until "connect" opens it again.
bool portLost()
{
    return !MSComm1().PortOpen();
}

// The end of a run on a failed exchange: the window goes not connected, and when the port
// itself went away the user is told so, as a programming run tells it.
void endNotConnected()
{
    if (portLost())
        warnCommunicationLost();
    confErrComm();
}

void setBar(MeasureView &view, float value)
{
    // The bar refuses a value outside its range; it then keeps the one it has.
    trapped([&] { view.setBarValue(value); });
}

// The log: created anew at the start, one line every more than 5 s, closed at every end. A log
// that cannot be created or written is reported once; the measurement goes on without it.
class MeasureLog {
public:
    void create()
    {
        file_.setFileName(platform::inCurrentFolder(QString::fromLatin1(measureLogName)));
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            platform::MsgBox(resText(275) + QStringLiteral("\n") + file_.fileName(), platform::IconExclamation);
    }

    void writeLine(const QString &display, const QString &output)
    {
        if (!file_.isOpen())
            return;
        // A text file as the platform writes one: UTF-8 (the degree sign shows in a terminal
        // or an editor), each line ended by LF.
        const QByteArray line = (display + QChar(9) + output).toUtf8() + "\n";
        // Flushed at once: the program may end from inside a handler, without unwinding.
        if (file_.write(line) != line.size() || !file_.flush()) {
            file_.close();
            platform::MsgBox(resText(276) + QStringLiteral("\n") + file_.fileName(), platform::IconExclamation);
        }
    }

    void close()
    {
        if (file_.isOpen())
            file_.close();
    }

private:
    QFile file_;
};

measure::Setup currentSetup()
{
    const state::EditorState &ed = state::editor();
    measure::Setup s;
    s.famiglia = ed.id.Famiglia_Disp;
    s.classe = ed.id.Classe_Disp;
    s.modello = ed.id.Modello_Disp;
    s.flagLetto = state::codec().Flag_Letto;
    s.indiceCalUscita = state::codec().Indice_Cal_Uscita;
    s.unitaDisplay = ed.Unita_Display;
    return s;
}

enum class Check { Same, Cancelled, PortLost };

// The device check: the identification is read again and compared with the one the window
// holds. A read that failed because the port went away asks nothing: the question would come
// back after every OK on a port that stays closed.
Check deviceCheck()
{
    const state::EditorState &ed = state::editor();
    const auto changed = [] { return platform::MsgBox(resText(219), platform::ButtonsOkCancel) == platform::AnswerOk; };
    for (;;) {
        Id_Dispositivo id{};
        try {
            id = Leggi_Versione();
        } catch (const platform::RunTimeError &) {
            id = {};
            id[0] = 1;
        }
        const bool failed = id[0] == 1;
        if (failed && portLost())
            return Check::PortLost;
        bool repeat = false;
        // A failed read is compared as family 4 and class 10, but the window keeps the identity
        // it holds: kept, the assumed one would be what every later job compares with, and
        // what a programming run calibrates for.
        const int16_t family = failed ? 4 : ed.id.Famiglia_Disp;
        const int16_t klass = failed ? 10 : ed.id.Classe_Disp;
        if (family != id[1]) {
            if (!changed())
                return Check::Cancelled;
            repeat = true;
        }
        // The class test sets the pass's final mark.
        if (klass != id[2]) {
            if (!changed())
                return Check::Cancelled;
            repeat = true;
        } else {
            repeat = false;
        }
        if (!repeat)
            return Check::Same;
    }
}

// The reads before the stream: the device check, then (unless the user cancelled it, which
// starts the stream with the starting values) the output byte, the calibration and the range,
// which set the scale's end points. A value is the run's result when it ends here.
std::optional<int> readScale(measure::Scale &scale)
{
    state::LinkState &link = state::link();
    const Check check = deviceCheck();
    if (check == Check::PortLost) {
        endNotConnected();
        return 0;
    }
    if (check != Check::Same)
        return std::nullopt;

    uint8_t outputByte = 0;
    trapped([&] {
        const Risultato_Lettura r = Leggi_EERAM(7, 1);
        if (r[0] == 0)
            outputByte = r[1];
    });

    std::array<float, 6> calibration{};
    try {
        calibration = Leggi_Taratura(outputByte & 3);
    } catch (const platform::RunTimeError &) {
        link.Errore_Taratura = true;
    }
    if (link.Errore_Taratura) {
        endNotConnected();
        return 0;
    }
    float P = 0, Q = 0;
    RangeReadOutcome range = RangeReadOutcome::Failed;
    try {
        range = Leggi_Campo(P, Q);
    } catch (const platform::RunTimeError &) {
        link.Errore_Taratura = true;
    }
    // A memory never configured answers but holds no range to measure in: the window
    // stays connected so that it can be programmed, and the user is told why nothing runs.
    if (range == RangeReadOutcome::NotConfigured && !portLost()) {
        send(frames::FP);
        platform::MsgBox(resText(textNotConfigured), platform::IconExclamation | platform::ButtonsOk);
        return measureNotConfigured;
    }
    if (link.Errore_Taratura) {
        endNotConnected();
        return 0;
    }
    send(frames::FP);
    measure::setEndPoints(scale, calibration, P, Q);
    return std::nullopt;
}

// Measurement mode: the scale takes the input range, the bar its limits, and "MI" starts the
// stream.
void startStream(MeasureView &view, measure::Scale &scale)
{
    const state::LinkState &link = state::link();
    send(frames::SM);
    scale.campoBasso = link.Campo_Basso;
    scale.span = link.Campo_Alto - link.Campo_Basso;
    view.setBarMin(measure::barMinimum);
    if (const auto maximum = measure::barMaximum(scale))
        view.setBarMax(*maximum);
    send(frames::MI);
}

// Stop: the stream ends and the bar and the marks go back to rest.
void stopStream(MeasureView &view)
{
    using Mark = MeasureView::Mark;
    send(frames::SM);
    setBar(view, measure::barMinimum);
    view.setBackColor(Mark::Label19, measure::grey);
    view.setBackColor(Mark::Label20, measure::grey);
}

void showPass(MeasureView &view, const measure::Shown &shown)
{
    using Caption = MeasureView::Caption;
    using Mark = MeasureView::Mark;
    if (shown.label2)
        view.setCaption(Caption::Label2, *shown.label2);
    if (shown.fahrenheitCaption)
        view.setCaption(Caption::Label5, resText(109));
    if (shown.bar)
        setBar(view, *shown.bar);
    if (shown.label19)
        view.setBackColor(Mark::Label19, *shown.label19);
    if (shown.label20)
        view.setBackColor(Mark::Label20, *shown.label20);
    if (shown.display) {
        view.setCaption(Caption::display, *shown.display);
        // After display's own handlers ran: they may have opened the large display.
        view.setLargeDisplay(*shown.display);
    }
}

// One pass per frame until Stop (1) or a frame that cannot be read (-1, not connected).
int runStream(MeasureView &view, const measure::Scale &scale)
{
    using Lamp = MeasureView::Lamp;
    using Caption = MeasureView::Caption;
    const state::EditorState &ed = state::editor();

    MeasureLog log;
    log.create();
    int64_t lastLog = nowMs();

    measure::RunState run;
    for (;;) {
        // The line carries the texts that the previous pass showed.
        const int64_t now = nowMs();
        if (now - lastLog > logIntervalMs) {
            log.writeLine(view.caption(Caption::display), view.caption(Caption::Label2));
            lastLog = now;
        }

        if (const auto colour = measure::activityLight(run))
            view.setFill(Lamp::Spia, *colour);

        const Risultato_Lettura r = Leggi_Dato_Misura();
        if (r[0] != 0) {
            endNotConnected();
            log.close();
            return -1;
        }
        const measure::FrameBytes frame{r[1], r[2], r[3], r[4], r[5]};
        const measure::Setup setup = currentSetup();
        const measure::Converted converted = measure::convertFrame(run, setup, scale, frame);
        if (converted.lamps) {
            view.setFill(Lamp::Allarme2, converted.lamps->Allarme2);
            view.setFill(Lamp::Allarme1, converted.lamps->Allarme1);
        }

        // Stop: this pass's frame has been read and converted but is not shown.
        if (!ed.Misura_In_Corso) {
            stopStream(view);
            log.close();
            return 1;
        }
        showPass(view, measure::showPass(run, setup, scale));
    }
}

} // namespace

void setMeasureClock(MeasureClock clock)
{
    clockStore() = std::move(clock);
}

Risultato_Lettura Leggi_Dato_Misura()
{
    Risultato_Lettura result{};
    for (;;) {
        const QByteArray frame = Invia_Ricevi(QByteArray(), frames::replyA, frameLimitSeconds, true);
        if (frame == outcomeRetry) {
            try {
                MSComm1().Output(frames::SM);
                platform::Attendi(0.1);
                MSComm1().Output(frames::MI);
                platform::Attendi(0.1);
            } catch (const platform::RunTimeError &) {
                // The port itself failed: as the transaction does, that is a failed read.
                result[0] = 1;
                return result;
            }
            continue;
        }
        if (frame == outcomeError) {
            result[0] = 1;
            return result;
        }
        for (int i = 1; i <= 5; ++i)
            result[i] = uint8_t(frame[i]);
        return result;
    }
}

int Ciclo_Misura(MeasureView &view)
{
    state::DeviceJob busy;
    measure::Scale scale; // outP 0, outQ 20, D unknown
    state::editor().Misura_In_Corso = true;
    QCoreApplication::processEvents();

    if (const std::optional<int> ended = readScale(scale))
        return *ended;
    startStream(view, scale);
    return runStream(view, scale);
}
