#include "link_ui/video.h"

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "link/device_reads.h"
#include "link/measurement.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/attendi.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/pictures.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"
#include "state/window_calls.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <map>

using state::resText;

namespace {

constexpr unsigned lightGreen = 0x80FF80;
// The read-back found bytes other than the run wrote; the settings concerned follow.
constexpr int textNotWritten = 293;

template <class R, class F> R call(const F &f, R fallback = R{})
{
    return f ? f() : fallback;
}

} // namespace

JobWindowHost &jobWindowHost()
{
    static JobWindowHost host;
    return host;
}

// Both are put back by state::resetAll(): their types and the job's start value are this
// layer's, so they cannot live in the state structs.
JobOutcome &lastJobOutcome()
{
    static JobOutcome outcome;
    [[maybe_unused]] static const bool resets = state::resetWithAll([] { outcome = JobOutcome{}; });
    return outcome;
}

std::function<int()> &measurementJob()
{
    static const auto windowMeasurement = [] { return Ciclo_Misura(windowMeasureView()); };
    static std::function<int()> job = windowMeasurement;
    [[maybe_unused]] static const bool resets = state::resetWithAll([] { job = windowMeasurement; });
    return job;
}

void customRange(float &upper, float &lower)
{
    const auto &ed = state::editor();
    const int last = codec::Last_User_Point(ed.Ultimo_Punto, ed.Punto_Aggiunto);
    const int n = int(ed.Punti_Fisico.size());
    // A point still as read hands over the range end read behind it (4.615 where the point
    // shows 4.6), so that an unchanged save writes the range it read.
    const auto end = [&ed](size_t i, const std::optional<double> &read) {
        const float held = ed.Punti_Fisico[i];
        const std::optional<state::ExactPoint> &exact = ed.exactPoints.fisico[i];
        return exact && exact->shown == held && read ? float(*read) : held;
    };
    upper = last >= 0 && last < n ? end(size_t(last), ed.exactPoints.rangeMax) : 0.0f;
    lower = end(0, ed.exactPoints.rangeMin);
}

Video::Video(QWidget *parent) : platform::Form(parent, Qt::Dialog)
{
    setWindowTitle(platform::appTitle());
    centreOnScreenWhenShown();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);

    // Fixed decoration: a band on the left with the port, a frame around the picture.
    Picture1 = new QLabel(this);
    Picture1->setFixedSize(8, 64);
    Picture1->setStyleSheet(QStringLiteral("background-color: #000080;"));
    Picture3 = new QLabel(this);
    Picture3->setFixedSize(8, 64);
    Picture3->setStyleSheet(QStringLiteral("background-color: #000080;"));
    Shape1 = new platform::Shape(platform::Shape::Rectangle, this);
    Shape1->setFillColor(0xC0C0C0);
    Shape1->setFixedSize(4, 64);

    Picture2 = new QLabel(this);
    Picture4 = new QLabel(this);
    Picture4->setFixedSize(96, 48);
    Label1 = new platform::Label(QString(), this);
    Label2 = new platform::Label(QString(), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    grid->addWidget(Picture1, 0, 0, 2, 1);
    grid->addWidget(Picture2, 0, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(Picture4, 0, 2, 2, 1, Qt::AlignCenter);
    grid->addWidget(Shape1, 0, 3, 2, 1);
    grid->addWidget(Picture3, 0, 4, 2, 1);
    grid->addWidget(Label1, 0, 5);
    grid->addWidget(Label2, 1, 5);

    Timer1 = new platform::Timer(this);
    Timer2 = new platform::Timer(this);
    Timer1->Tick = [this] { Timer1_Timer(); };
    Timer2->Tick = [this] { Timer2_Timer(); };
}

platform::FormInstance<Video> &VideoForm()
{
    static platform::FormInstance<Video> instance;
    return instance;
}

void Video::Form_Load()
{
    // Drawn once for the program's life: a fresh icon's pixmap at each job would be cached
    // by Qt under a key that no later job asks for again, and kept there. Never freed, since
    // a static picture would be destroyed after the application, which Qt does not allow.
    static const QPixmap *const picture = new QPixmap(platform::resourceIcon(1006).pixmap(32, 32));
    Picture2->setPixmap(*picture);
    Label1->setCaption(resText(146));
    Label2->setCaption(resText(147));
    QCoreApplication::processEvents();
    Timer1->setInterval(300);
    Timer1->setEnabled(true);
    Timer2->setInterval(100);
    Timer2->setEnabled(true);
    Fase_Anim = 1;
    // The first measured value hides this window so the user can reach Stop; the job goes on.
    state::windowCalls().hideVideo = [this] { Hide(); };
}

void Video::Form_Unload()
{
    state::windowCalls().hideVideo = nullptr;
}

void Video::Timer1_Timer()
{
    QCoreApplication::processEvents();
    const int index = Fase_Anim == 1 ? 0 : 1;
    const int picture = index == 0 ? videoPictureA : videoPictureB;
    Fase_Anim = int16_t(-Fase_Anim);
    Timer1->setInterval(200);
    shownPicture_ = picture;
    if (frames_[index].isNull())
        frames_[index] = platform::resourceBitmap(picture);
    Picture4->setPixmap(frames_[index]);
}

void Video::showEvent(QShowEvent *event)
{
    platform::Form::showEvent(event);
    if (animationPaused_) {
        animationPaused_ = false;
        Timer1->setEnabled(true);
    }
}

void Video::hideEvent(QHideEvent *event)
{
    platform::Form::hideEvent(event);
    if (Timer1->Enabled()) {
        Timer1->setEnabled(false);
        animationPaused_ = true;
    }
}

void Video::Timer2_Timer()
{
    Timer2->setEnabled(false);
    running_ = true;
    lastJobOutcome() = JobOutcome{};
    const JobWindowHost &host = jobWindowHost();
    {
        // No other exchange may start while this job owns the link.
        state::DeviceJob job;
        try {
            if (host.Modo && host.Modo(0))
                runMeasurement();
            else if (host.Modo && host.Modo(1))
                runProgramming();
        } catch (const platform::RunTimeError &) {
            // A port that fails outside a transaction ends the job; the window still closes.
        }
    }
    running_ = false;
    Timer1->setEnabled(false);
    animationPaused_ = false;
    unloadNow();
}

void Video::runMeasurement()
{
    if (auto *spia = window_registry::programWindow().Spia)
        spia->setFillColor(lightGreen);
    const int result = measurementJob() ? measurementJob()() : -1;
    lastJobOutcome().ran = true;
    lastJobOutcome().result = int16_t(result);
    if (result > 0)
        window_registry::setJobCommandsEnabled(window_registry::JobCommand::Start, true);
    window_registry::setToolbarEnabled(true);
}

ProgrammingArguments Video::collectRanges()
{
    const JobWindowHost &host = jobWindowHost();
    const auto &ed = state::editor();
    ProgrammingArguments args;
    // The output range and the output code from the window's boxes and list.
    args.outUpper = platform::CSng(call<QString>(host.outMaxText));
    args.outLower = platform::CSng(call<QString>(host.outMinText));
    args.outType = int16_t(call<int>(host.Vuscite));
    // The output code: the low two bits of the output byte and the output calibration index.
    Codice_Uscita = uint8_t(codec::Output_Code(ed.id.Famiglia_Disp, args.outType, args.outLower));
    args.Codice_Uscita = Codice_Uscita;

    // The regulator end values as the window shows them.
    Adj_Max_Pgm = platform::CSng(call<QString>(host.AdjMaxText));
    Adj_Min_Pgm = platform::CSng(call<QString>(host.AdjMinText));

    // The input range: a custom input's from its point tables, any other from the boxes.
    if (ed.Ingresso_Custom) {
        customRange(Ingr_Max_Pgm, Ingr_Min_Pgm);
    } else {
        const QString maxText = call<QString>(host.inMaxText);
        const QString minText = call<QString>(host.inMinText);
        Ingr_Min_Pgm = platform::CSng(minText);
        Ingr_Max_Pgm = float(platform::CDbl(maxText) - platform::CDbl(minText) + double(Ingr_Min_Pgm));
    }
    args.Ingr_Max_Pgm = Ingr_Max_Pgm;
    args.Ingr_Min_Pgm = Ingr_Min_Pgm;
    return args;
}

void Video::runProgramming()
{
    ProgrammingArguments args = collectRanges();

    if (auto *spia = window_registry::programWindow().Spia)
        spia->setFillColor(lightGreen);

    ProgrammingWindowInputs window = call<ProgrammingWindowInputs>(jobWindowHost().programmingInputs);
    window.Adj_Max_Pgm = Adj_Max_Pgm;
    window.Adj_Min_Pgm = Adj_Min_Pgm;
    JobOutcome &outcome = lastJobOutcome();
    outcome.Ingr_Max_Pgm = Ingr_Max_Pgm;
    outcome.Ingr_Min_Pgm = Ingr_Min_Pgm;
    outcome.Adj_Max_Pgm = Adj_Max_Pgm;
    outcome.Adj_Min_Pgm = Adj_Min_Pgm;
    outcome.Codice_Uscita = Codice_Uscita;
    // The run puts the prepared flags into the editor itself.
    args.Codice_Ingresso = state::editor().Codice_Ingresso;
    args.Flag_Pgm = state::editor().Flag_Pgm;
    const ProgrammingRunResult run = Programma_Dispositivo(args, window);
    Ingr_Max_Pgm = run.Ingr_Max_Pgm;
    Ingr_Min_Pgm = run.Ingr_Min_Pgm;
    lastJobOutcome().ran = true;
    lastJobOutcome().result = run.result;

    // A declined run has sent nothing and leaves the window as it is; any other is read back.
    if (run.result == runDeclined)
        return;
    // A lost port leaves the transmitter holding an unknown mix; nothing read before the run
    // may stand for it, so the window goes not connected, as after a failed exchange.
    if (run.result == runPortLost) {
        lastJobOutcome().portLost = true;
        warnCommunicationLost();
        state::confErrComm();
        return;
    }
    platform::Attendi(2);
    lastJobOutcome().readBack = true;
    readBackAndCompare();
}

void Video::readBackAndCompare()
{
    const JobWindowHost &host = jobWindowHost();
    if (!host.Leggi_Pgm)
        return;
    // Writes are not acknowledged: the read-back is where a lost one shows.
    std::map<int, uint8_t> readBack;
    memoryReadWatcher() = [&readBack](int address, uint8_t value) { readBack[address] = value; };
    struct StopWatching {
        ~StopWatching() { memoryReadWatcher() = nullptr; }
    } stopWatching;
    host.Leggi_Pgm();
    const QStringList lost = unwrittenSettings(readBack);
    lastJobOutcome().notWritten = lost;
    if (!lost.isEmpty())
        platform::MsgBox(resText(textNotWritten) + lost.join(QStringLiteral(", ")),
                         platform::IconExclamation | platform::ButtonsOk);
}
