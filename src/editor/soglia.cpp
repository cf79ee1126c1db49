/*
 * Builds the trips window's widgets by hand, fills them from the editor state on load, and turns
 * each edit into stored switching points and redrawn diagrams through the arithmetic in
 * editor::trips. Form_Load takes a snapshot of the trip settings before it calls Aggiorna_Soglia,
 * because every recompute writes the points straight into state::editor(). One routine builds the
 * controls of both trips, then stores them in trip-specific members, which Aggiorna_Soglia and
 * drawDiagrams pick by the trip number 1 or 2. OK validates the boxes and writes the delay and
 * mode bits, Cancel writes the snapshot back, and both close through closeWindow, which unloads
 * the form.
 */
#include "editor/soglia.h"

#include "codec/memory_map.h"
#include "editor/program.h"
#include "editor/trips_math.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "state/state.h"
#include "state/texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using state::resText;

namespace {

constexpr unsigned titleBlue = 0x0000C0;
constexpr unsigned lightGreen = 0x80FF80;
constexpr unsigned yellow = 0xFFFF00;
constexpr unsigned white = 0xFFFFFF;

constexpr int msgFormat = 169; // "Formato non valido"
constexpr int msgDelay = 262;  // the delay the transmitter can hold

// Display pattern applied with platform::FormatText to every set-point and hysteresis box after
// each load or recompute.
const QString dotZero = QStringLiteral("#.0");

QFont timesBold(double points)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    // A size of zero or below keeps the font's default point size.
    if (points > 0)
        f.setPointSizeF(points);
    return f;
}

// A group's caption: bold Times on light green, across the top of the group.
platform::Label *caption(QWidget *parent)
{
    auto *l = new platform::Label(QString(), parent);
    l->setFont(timesBold(9.75));
    l->setBackColor(lightGreen);
    return l;
}

platform::TextBox *shownOnly(QWidget *parent)
{
    auto *t = new platform::TextBox(parent);
    t->setLocked(true);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

unsigned rgbOf(const QColor &c)
{
    // QColor::rgb carries alpha in its top byte; the mask keeps only the 0xRRGGBB part that the
    // platform colour calls take.
    return unsigned(c.rgb()) & 0xFFFFFFu;
}

} // namespace

platform::FormInstance<soglia> &sogliaForm()
{
    // Function-local static, created on the first call and then shared by Program::Soglie_Click
    // and closeWindow.
    static platform::FormInstance<soglia> instance;
    return instance;
}

soglia::soglia() : platform::Form(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    centreOnScreenWhenShown();
    // Must run before the handlers below are wired, since they reach the controls that buildLayout
    // creates.
    buildLayout();

    opt_maxmin1->Click = [this](int index) { opt_maxmin1_Click(index); };
    opt_maxmin2->Click = [this](int index) { opt_maxmin2_Click(index); };
    txt_soglia1->LostFocus = [this] { txt_soglia1_LostFocus(); };
    txt_isteresi1->LostFocus = [this] { txt_isteresi1_LostFocus(); };
    txt_soglia2->LostFocus = [this] { txt_soglia2_LostFocus(); };
    txt_isteresi2->LostFocus = [this] { txt_isteresi2_LostFocus(); };
    cmd_ok_annulla[0]->Click = [this] { cmd_ok_annulla_Click(0); };
    cmd_ok_annulla[1]->Click = [this] { cmd_ok_annulla_Click(1); };
    useDialogKeys(cmd_ok_annulla[0], cmd_ok_annulla[1]);
}

soglia::~soglia()
{
    // Not widgets: the buttons themselves go with their group.
    delete opt_maxmin1;
    delete opt_maxmin2;
}

void soglia::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Titolo = new platform::Label(QString(), this);
    Titolo->setFont(timesBold(12));
    Titolo->setBackColor(titleBlue);
    Titolo->setForeColor(white);
    Titolo->setAlignment(Qt::AlignCenter);
    Titolo->setMinimumHeight(24);
    outer->addWidget(Titolo);

    auto *panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, platform::rgbColor(yellow));
    panel->setPalette(pp);
    outer->addWidget(panel);
    auto *columns = new QHBoxLayout(panel);

    // The seven unit boxes are created up front so each frame builder can place its own: 0 and 1
    // belong to the input range, 2+2t and 3+2t to trip t's set point and hysteresis, and 6 to the
    // delay.
    for (int i = 0; i < 7; ++i)
        txt_unit[i] = shownOnly(panel);
    for (platform::TextBox *u : txt_unit)
        u->setMaximumWidth(40);

    // Left column: the input range, the delay, the two buttons.
    auto *left = new QVBoxLayout;
    buildInputFrame(panel);
    buildDelayFrame(panel);
    cmd_ok_annulla[0] = new platform::CommandButton(QStringLiteral("OK"), panel);
    // Its caption is set on each opening, in Program::Soglie_Click.
    cmd_ok_annulla[1] = new platform::CommandButton(QString(), panel);
    left->addWidget(frame_input);
    left->addWidget(frame_delay);
    left->addStretch();
    left->addWidget(cmd_ok_annulla[0]);
    left->addWidget(cmd_ok_annulla[1]);
    columns->addLayout(left);

    // Right column: trip 1 above trip 2.
    auto *right = new QVBoxLayout;
    for (int t = 0; t < 2; ++t)
        right->addWidget(buildTripFrame(panel, t));
    columns->addLayout(right);
}

void soglia::buildInputFrame(QWidget *panel)
{
    frame_input = new platform::Frame(QString(), panel);
    auto *g = new QGridLayout(frame_input);
    lbl_input = caption(frame_input);
    Label2 = new platform::Label(QStringLiteral("Max"), frame_input);
    Label1 = new platform::Label(QStringLiteral("Min"), frame_input);
    txt_tmax = shownOnly(frame_input);
    txt_tmin = shownOnly(frame_input);
    g->addWidget(lbl_input, 0, 0, 1, 3);
    g->addWidget(Label2, 1, 0);
    g->addWidget(txt_tmax, 1, 1);
    g->addWidget(txt_unit[0], 1, 2);
    g->addWidget(Label1, 2, 0);
    g->addWidget(txt_tmin, 2, 1);
    g->addWidget(txt_unit[1], 2, 2);
}

void soglia::buildDelayFrame(QWidget *panel)
{
    frame_delay = new platform::Frame(QString(), panel);
    auto *g = new QGridLayout(frame_delay);
    lbl_delay = caption(frame_delay);
    txt_delay = new platform::TextBox(frame_delay);
    g->addWidget(lbl_delay, 0, 0, 1, 2);
    g->addWidget(txt_delay, 1, 0);
    g->addWidget(txt_unit[6], 1, 1);
}

// Trip t's frame: its entries on the left, its diagrams on the right.
platform::Frame *soglia::buildTripFrame(QWidget *panel, int t)
{
    // The diagrams take the window's entry-field colours: Base becomes the boxes' background, and
    // Text becomes the pen that drawDiagrams later reads back for the output-state lines.
    const QColor background = palette().color(QPalette::Base);
    const QColor foreground = palette().color(QPalette::Text);
    frame_soglia[t] = new platform::Frame(QString(), panel);
    auto *g = new QGridLayout(frame_soglia[t]);
    lbl_soglia[t] = caption(frame_soglia[t]);
    auto *options = new platform::OptionArray(2, frame_soglia[t]);
    auto *point = new platform::TextBox(frame_soglia[t]);
    auto *hysteresis = new platform::TextBox(frame_soglia[t]);
    lbl_1[2 * t] = new platform::Label(QString(), frame_soglia[t]);
    lbl_1[2 * t + 1] = new platform::Label(QString(), frame_soglia[t]);
    auto *level = new platform::PictureBox(frame_soglia[t]);
    auto *output = new platform::PictureBox(frame_soglia[t]);
    // Both boxes share one width, so the x positions of the output steps line up under the level
    // diagram's marks.
    level->setFixedSize(platform::twips(3165), platform::twips(1560));
    output->setFixedSize(platform::twips(3165), platform::twips(600));
    for (platform::PictureBox *box : {level, output}) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, foreground);
        box->setPalette(p);
        box->setBackColor(rgbOf(background));
    }
    txt_unit[2 + 2 * t]->setParent(frame_soglia[t]);
    txt_unit[3 + 2 * t]->setParent(frame_soglia[t]);

    g->addWidget(lbl_soglia[t], 0, 0, 1, 4);
    g->addWidget(options->at(0), 1, 0, 1, 3);
    g->addWidget(options->at(1), 2, 0, 1, 3);
    g->addWidget(lbl_1[2 * t], 3, 0);
    g->addWidget(point, 3, 1);
    g->addWidget(txt_unit[2 + 2 * t], 3, 2);
    g->addWidget(lbl_1[2 * t + 1], 4, 0);
    g->addWidget(hysteresis, 4, 1);
    g->addWidget(txt_unit[3 + 2 * t], 4, 2);
    // The output-state diagram starts where the input-level diagram ends.
    auto *diagrams = new QVBoxLayout;
    diagrams->setSpacing(0);
    diagrams->addWidget(level);
    diagrams->addWidget(output);
    diagrams->addStretch();
    // The diagrams occupy column 3 over rows 1 to 5, beside all of the trip's entries.
    g->addLayout(diagrams, 1, 3, 5, 1);

    // The shared locals are stored per trip here, and the rest of the class reaches them only
    // through these members.
    if (t == 0) {
        opt_maxmin1 = options;
        txt_soglia1 = point;
        txt_isteresi1 = hysteresis;
        Grafico1 = level;
        Grafico1b = output;
    } else {
        opt_maxmin2 = options;
        txt_soglia2 = point;
        txt_isteresi2 = hysteresis;
        Grafico2 = level;
        Grafico2b = output;
    }
    return frame_soglia[t];
}

// ---- load ----

void soglia::Form_Load()
{
    auto &ed = state::editor();

    // Taken first, because the Aggiorna_Soglia calls in the loop below overwrite ed.tripPoints,
    // and Cancel needs the values as they stood at opening.
    Soglie_Iniziali = state::tripSettings(ed);
    Titolo->setCaption(resText(222));
    lbl_input->setCaption(resText(88));
    // Without a loaded programming window the range boxes stay empty, rangeEnd reads both ends as
    // 0, the hysteresis shows as 0, and every recompute puts both switching points on the set
    // point.
    const Program *program = ProgramForm().peek();
    const QString unit = program ? program->CtlRangeIn->UnitM() : QString();
    txt_tmax->setText(program ? program->CtlRangeIn->TextMaxP() : QString());
    txt_tmin->setText(program ? program->CtlRangeIn->TextMinP() : QString());
    txt_unit[0]->setText(unit);
    txt_unit[1]->setText(unit);
    const double tmax = rangeEnd(txt_tmax);
    const double tmin = rangeEnd(txt_tmin);

    // 4-7, once per trip.
    struct Trip {
        uint8_t n;
        platform::Label *group;
        platform::OptionArray *options;
        platform::Label *pointLabel, *hysteresisLabel;
        platform::TextBox *point, *hysteresis;
        platform::TextBox *pointUnit, *hysteresisUnit;
        float alta, bassa;
        uint8_t minBit;
    };
    // alta and bassa are copies taken here for display; Aggiorna_Soglia writes the editor members
    // themselves.
    const Trip trips[2] = {
        {1, lbl_soglia[0], opt_maxmin1, lbl_1[0], lbl_1[1], txt_soglia1, txt_isteresi1, txt_unit[2], txt_unit[3],
         ed.tripPoints.Soglia1_Alta, ed.tripPoints.Soglia1_Bassa, codec::kModoSoglieTrip1Min},
        {2, lbl_soglia[1], opt_maxmin2, lbl_1[2], lbl_1[3], txt_soglia2, txt_isteresi2, txt_unit[4], txt_unit[5],
         ed.tripPoints.Soglia2_Alta, ed.tripPoints.Soglia2_Bassa, codec::kModoSoglieTrip2Min},
    };
    for (const Trip &t : trips) {
        // Each group caption is the trip text followed by the trip number 1 or 2.
        t.group->setCaption(resText(223) + QStringLiteral(" ") + QString::number(t.n));
        t.options->at(0)->setCaption(resText(226));
        t.options->at(1)->setCaption(resText(227));
        t.pointLabel->setCaption(resText(223));
        t.hysteresisLabel->setCaption(resText(225));
        t.pointUnit->setText(unit);
        t.hysteresisUnit->setText(QStringLiteral("%"));

        // The hysteresis box is filled from the stored points: alta 50 and bassa 30 on a 0..200
        // range give (50 - 30) / 200 * 100 = 10 percent.
        const double h = editor::trips::hysteresisPercent(t.alta, t.bassa, tmin, tmax);
        t.hysteresis->setText(platform::CStr(h));
        t.hysteresis->setText(platform::FormatText(t.hysteresis->Text(), dotZero));

        // A Min trip shows its lower point as the set point and a Max trip its upper one, the
        // inverse of switchingPoints, so the following recompute gives back the same pair: a Min
        // set point of 30 with 10 percent on 0..200 rebuilds bassa 30 and alta 50.
        const bool isMin = (ed.Modo_Soglie & t.minBit) != 0;
        t.point->setText(platform::CStrSingle(isMin ? t.bassa : t.alta));
        // Option 1 is the Min choice and option 0 the Max choice, matching the test that
        // Aggiorna_Soglia and OK make on option 0.
        t.options->at(isMin ? 1 : 0)->setValue(true);
        t.point->setText(platform::FormatText(t.point->Text(), dotZero));
        Aggiorna_Soglia(t.n);
    }

    lbl_delay->setCaption(resText(224));
    txt_unit[6]->setText(QStringLiteral("sec."));
    // The stored delay counts 0.05 s steps, so 20 shows as 1 second; OK converts back with
    // delaySteps.
    txt_delay->setText(platform::CStr(double(ed.Ritardo_Soglie) * 0.05));
}

// ---- recompute ----

double soglia::rangeEnd(const platform::TextBox *box) const
{
    double value = 0;
    return platform::tryCDbl(box->Text(), value) ? value : 0;
}

void soglia::Aggiorna_Soglia(uint8_t n)
{
    // Any other trip number does nothing.
    if (n != 1 && n != 2)
        return;
    auto &ed = state::editor();
    platform::TextBox *point = n == 1 ? txt_soglia1 : txt_soglia2;
    platform::TextBox *hysteresis = n == 1 ? txt_isteresi1 : txt_isteresi2;
    platform::OptionArray *options = n == 1 ? opt_maxmin1 : opt_maxmin2;

    // The boxes are rewritten in the display pattern before they are parsed, so the stored value
    // is parsed from the text the box shows.
    point->setText(platform::FormatText(point->Text(), dotZero));
    hysteresis->setText(platform::FormatText(hysteresis->Text(), dotZero));

    // An entry that is no number leaves the points as they were; "OK" refuses it.
    double setPoint = 0, h = 0;
    if (!platform::tryCDbl(point->Text(), setPoint) || !platform::tryCDbl(hysteresis->Text(), h))
        return;
    const double tmin = rangeEnd(txt_tmin);
    const double tmax = rangeEnd(txt_tmax);
    // Option 0 selected means a Max trip: with set point 50 and 10 percent on 0..200 the band is
    // 20, giving alta 50 and bassa 30, while a Min trip gets alta 70 and bassa 50.
    const auto p = editor::trips::switchingPoints(setPoint, h, tmin, tmax, options->at(0)->Value());
    float &alta = n == 1 ? ed.tripPoints.Soglia1_Alta : ed.tripPoints.Soglia2_Alta;
    float &bassa = n == 1 ? ed.tripPoints.Soglia1_Bassa : ed.tripPoints.Soglia2_Bassa;
    // The points are kept in single precision, and the diagrams are drawn from these stored
    // values.
    alta = float(p.alta);
    bassa = float(p.bassa);
    drawDiagrams(n, alta, bassa);
}

void soglia::drawDiagrams(uint8_t n, double upper, double lower)
{
    platform::PictureBox *level = n == 1 ? Grafico1 : Grafico2;
    platform::PictureBox *output = n == 1 ? Grafico1b : Grafico2b;
    // The pen is the WindowText colour that buildTripFrame gave the output box.
    const unsigned foreground = rgbOf(output->palette().color(QPalette::WindowText));
    const auto d = editor::trips::tripDiagram(level->width(), level->height(), output->width(), output->height(),
                                              rangeEnd(txt_tmin), rangeEnd(txt_tmax), upper, lower, foreground);
    // Both boxes are cleared first, so every recompute redraws the whole diagram.
    level->Cls();
    output->Cls();
    for (const auto &l : d.level)
        level->Line(l.x1, l.y1, l.x2, l.y2, l.rgb, l.dashed);
    for (const auto &l : d.state)
        output->Line(l.x1, l.y1, l.x2, l.y2, l.rgb, l.dashed);
}

// The clicked index is ignored: either choice recomputes the trip from its boxes and from
// whichever option is now selected.
void soglia::opt_maxmin1_Click(int)
{
    Aggiorna_Soglia(1);
}
void soglia::opt_maxmin2_Click(int)
{
    Aggiorna_Soglia(2);
}
void soglia::txt_soglia1_LostFocus()
{
    Aggiorna_Soglia(1);
}
void soglia::txt_isteresi1_LostFocus()
{
    Aggiorna_Soglia(1);
}
void soglia::txt_soglia2_LostFocus()
{
    Aggiorna_Soglia(2);
}
void soglia::txt_isteresi2_LostFocus()
{
    Aggiorna_Soglia(2);
}

// ---- OK and Cancel ----

bool soglia::holdsNumber(platform::TextBox *box, double &value)
{
    // The message comes before the box is selected and focused, so the user lands on the entry to
    // correct.
    if (platform::tryCDbl(box->Text(), value))
        return true;
    platform::MsgBox(resText(msgFormat), platform::IconExclamation);
    box->selectAllAndFocus();
    return false;
}

void soglia::cmd_ok_annulla_Click(int16_t index)
{
    auto &ed = state::editor();
    // Cancel restores the points, the delay and the mode byte from the snapshot, undoing every
    // recompute made while the window was open.
    if (index == 1) {
        ed.tripPoints = Soglie_Iniziali.points;
        ed.Ritardo_Soglie = Soglie_Iniziali.Ritardo_Soglie;
        ed.Modo_Soglie = Soglie_Iniziali.Modo_Soglie;
        closeWindow();
        return;
    }

    // Every entry must be a number before anything is kept, and the delay must fit the
    // transmitter's byte; the window stays open on the first one that does not.
    double value = 0;
    // value serves only for the check; Aggiorna_Soglia parses the boxes again below.
    for (platform::TextBox *box : {txt_soglia1, txt_isteresi1, txt_soglia2, txt_isteresi2})
        if (!holdsNumber(box, value))
            return;
    double seconds = 0;
    if (!holdsNumber(txt_delay, seconds))
        return;
    // For example, 1 s gives 20 steps; a negative delay or one above maxDelaySeconds gives no
    // value, and the window stays open.
    const auto steps = editor::trips::delaySteps(seconds);
    if (!steps) {
        platform::MsgBox(resText(msgDelay), platform::IconExclamation);
        txt_delay->selectAllAndFocus();
        return;
    }
    // The points follow the boxes as they stand now, also when no box was left before "OK".
    Aggiorna_Soglia(1);
    Aggiorna_Soglia(2);

    // Stored as the step count, which Form_Load multiplies back by 0.05 s.
    ed.Ritardo_Soglie = float(*steps);
    // A selected option 0 means Max, so its negation is the Min flag; modeByte keeps the byte's
    // other bits.
    ed.Modo_Soglie =
        editor::trips::modeByte(ed.Modo_Soglie, !opt_maxmin1->at(0)->Value(), !opt_maxmin2->at(0)->Value());
    closeWindow();
}

void soglia::closeWindow()
{
    // Re-enables the main window's language menu and, when the programming window exists, the four
    // controls listed here, whether the window closes by OK or by Cancel.
    window_registry::setMenuEnabled(window_registry::mainWindow().lingua, true);
    if (Program *program = ProgramForm().peek())
        for (QWidget *w :
             std::initializer_list<QWidget *>{program->Strumento, program->Tipo, program->pt, program->fili})
            w->setEnabled(true);
    // Unloading lets the next opening load the window afresh, which retakes the snapshot.
    sogliaForm().unload();
}

// ---- the programming window's trips button ----

void Program::Soglie_Click()
{
    soglia &window = sogliaForm().get();
    // The Cancel button is created without text and gets its caption here on each opening.
    window.cmd_ok_annulla[1]->setCaption(resText(144));
    // Opening counts as a change, also when the window is then cancelled.
    state::editor().Dati_Modificati = true;
    window.ShowModal();
}
