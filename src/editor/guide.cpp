#include "editor/guide.h"

#include "editor/program.h"
#include "link_ui/windows.h"
#include "state/state.h"
#include "state/texts.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using state::resText;

namespace {

constexpr unsigned panelGrey = 0x808080;
constexpr unsigned markerGrey = 0xC0C0C0;
constexpr unsigned markerBlue = 0x0000FF;
constexpr int markerSize = 8;    // pixels
constexpr int panelGap = 4;      // pixels between the hint panel and its control
constexpr int panelGapMost = 12; // the most it may stand off to keep clear of other controls
constexpr int blinkMs = 500;

// The hint of each step: a text id, or 0 for the literal "Filter", the same in both languages.
constexpr int guideHints[editor::guideSteps] = {
    187, // mode
    188, // input kind
    193, // temperature unit
    189, // cold junction
    191, // linearisation
    190, // custom input
    0,   // filter
    196, // input range
    216, // output type
    195, // output direction
    194, // sensor-break direction
    217, // output range
    192, // regulators
    197, // Start
};

// The control a step is about: its marker stands beside it and it gets the focus.
QWidget *stepControl(Program &p, int step)
{
    switch (step) {
    case 0: return p.Modo->at(0);
    case 1: return p.Strumento;
    case 2: return p.umis;
    case 3: return p.Giunto[0];
    case 4: return p.Linear;
    case 5: return p.Custom;
    case 6: return p.SmChk;
    case 7: return p.CtlRangeIn;
    case 8: return p.Vuscite;
    case 9: return p.ExitVers;
    case 10: return p.BrkOnOff;
    case 11: return p.CtlRangeOut;
    case 12: return p.AdjMax;
    case 13: return p.Command1;
    default: return nullptr;
    }
}

// What a step enables before it points at its control (nothing for some steps).
QWidget *stepEnables(Program &p, int step)
{
    switch (step) {
    case 0: return p.Frame6;
    case 1: return p.Frame10;
    case 3: return p.Giunto[0];
    case 4: return p.Linear;
    case 5: return p.Custom;
    case 7: return p.CtlRangeIn;
    case 8: return p.VusciteF;
    case 11: return p.CtlRangeOut;
    case 12: return p.Ranges;
    default: return nullptr;
    }
}

// A range control takes the focus in its upper box, as a click on the control would. An
// option of a group takes it on the group's chosen option, where Tab enters the group, so that
// Space there keeps the choice (the option itself while none is chosen).
QWidget *focusWidget(QWidget *control)
{
    if (auto *range = qobject_cast<CtlRange *>(control))
        return range->TextMax;
    if (auto *option = qobject_cast<QRadioButton *>(control))
        if (QButtonGroup *group = option->group())
            if (QAbstractButton *chosen = group->checkedButton())
                return chosen;
    return control;
}

// A control that is hidden or disabled at that moment takes no focus (the focus would go
// into a control the user cannot see or use); the step still shows its hint and marker.
void giveFocus(Program &p, QWidget *control)
{
    if (!control || control->isHidden() || !control->isVisibleTo(&p) || !control->isEnabled())
        return;
    focusWidget(control)->setFocus(Qt::OtherFocusReason);
}

void placeMarker(Program &p, platform::Shape *marker, QWidget *control)
{
    if (!control)
        return;
    const QPoint at = control->mapTo(&p, QPoint(0, 0));
    const int x = std::max(0, at.x() - markerSize - 2);
    const int y = at.y() + std::max(0, (control->height() - markerSize) / 2);
    marker->move(x, y);
}

QRect placeIn(Program &p, const QWidget *w)
{
    return QRect(w->mapTo(&p, QPoint(0, 0)), w->size());
}

// The part of a control that shows: a label's text, or a check or option button's box and
// caption, where the layout gives the control more room than that; else the whole control.
QRect shownPart(Program &p, QWidget *w)
{
    const QRect r = placeIn(p, w);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto *label = qobject_cast<QLabel *>(w))
        align = label->alignment();
    else if (!qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w))
        return r;
    const QSize used = w->sizeHint().boundedTo(r.size());
    if (!used.isValid())
        return r;
    int x = r.left();
    if (align & Qt::AlignRight)
        x = r.right() + 1 - used.width();
    else if (align & Qt::AlignHCenter)
        x = r.left() + (r.width() - used.width()) / 2;
    int y = r.top() + (r.height() - used.height()) / 2;
    if (align & Qt::AlignTop)
        y = r.top();
    else if (align & Qt::AlignBottom)
        y = r.bottom() + 1 - used.height();
    return QRect(QPoint(x, y), used);
}

// A control the user reads or works with: what a frame holds, not the frame itself.
bool isUserControl(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QProgressBar *>(w)
           || qobject_cast<const CtlRange *>(w) || qobject_cast<const platform::Shape *>(w);
}

// A part of a control built of others (a list, a range control, a text area), which counts
// as one control.
bool insideCompound(const QWidget *w, const QWidget *window)
{
    for (const QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QComboBox *>(up) || qobject_cast<const CtlRange *>(up)
            || qobject_cast<const QAbstractScrollArea *>(up))
            return true;
    return false;
}

// What the panel should not stand over: the controls the procedure's steps name, and every
// other control that shows; of those, the ones the user works (a button, a box, a list, a
// slider) before the ones that only show something.
struct Obstacles {
    std::vector<QRect> named;
    std::vector<QRect> others;
    std::vector<QRect> worked;
};

bool isWorkedControl(const QWidget *w)
{
    if (auto *box = qobject_cast<const QLineEdit *>(w))
        return !box->isReadOnly();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const CtlRange *>(w);
}

// How much of those controls a place covers: how many, then how many pixels.
std::pair<int, long long> coveredBy(const QRect &place, const std::vector<QRect> &rects)
{
    int count = 0;
    long long pixels = 0;
    for (const QRect &r : rects) {
        const QRect common = place.intersected(r);
        if (common.isEmpty())
            continue;
        ++count;
        pixels += (long long)common.width() * common.height();
    }
    return {count, pixels};
}

// Where the hint panel stands for a step's area: beside it, never over it, inside the window;
// over none of the controls the steps name where the window leaves room for that, then over
// as few of the other controls the user works as it can, and over as few of the other
// controls, and as little of them, as it can. It stands to the right of
// the area, to its left (clear of the marker), below or above it, a few pixels off (up to a
// dozen to keep clear of a control), anywhere along that side where it still faces the area.
// Of places that cover as many other controls, the one nearer to the usual gap wins, then
// the one that covers less of them, then the one nearer to the area's first edge, then the
// first side in that order. The place follows the live geometry, so it
// stays right whatever layout the window has.
QPoint panelPlace(const QRect &area, const QSize &panel, const QRect &window, const Obstacles &obstacles)
{
    struct Score {
        std::pair<int, long long> named;
        int worked = 0, others = 0, gapOff = 0;
        long long othersPixels = 0;
        int slide = 0;
        bool operator<(const Score &o) const
        {
            return std::tie(named, worked, others, gapOff, othersPixels, slide)
                   < std::tie(o.named, o.worked, o.others, o.gapOff, o.othersPixels, o.slide);
        }
    };
    std::optional<QPoint> best;
    Score bestScore;
    const auto consider = [&](QPoint at, int gapOff, int slide) {
        const QRect place(at, panel);
        if (!window.contains(place) || place.intersects(area))
            return;
        const auto [others, othersPixels] = coveredBy(place, obstacles.others);
        const Score score{coveredBy(place, obstacles.named),
                          coveredBy(place, obstacles.worked).first,
                          others,
                          gapOff,
                          othersPixels,
                          slide};
        if (!best || score < bestScore) {
            best = at;
            bestScore = score;
        }
    };
    // Facing the area: the panel's extent along the side shares at least a pixel with the area's.
    for (int gap = 1; gap <= panelGapMost; ++gap) {
        const int off = std::abs(gap - panelGap);
        for (const int x : {area.right() + 1 + gap, area.left() - markerSize - 2 - gap - panel.width()})
            for (int y = area.top() - panel.height() + 1; y <= area.bottom(); ++y)
                consider({x, y}, off, std::abs(y - area.top()));
        for (const int y : {area.bottom() + 1 + gap, area.top() - gap - panel.height()})
            for (int x = area.left() - panel.width() + 1; x <= area.right(); ++x)
                consider({x, y}, off, std::abs(x - area.left()));
    }
    // A window too small for any side: the panel keeps to the window's corner.
    return best.value_or(window.topLeft());
}

// The part of the window a step is about: every control of the step's choice where it spans
// more than its focused control (the mode's caption and both options, the input kind with the
// places of its type and wire lists, the output type with its caption, both regulators), a
// square button together with the caption that names its state, else the control itself.
std::vector<QWidget *> stepArea(Program &p, int step)
{
    switch (step) {
    case 0: return {p.Label10, p.Modo->at(0), p.Modo->at(1)};
    case 1: return {p.Label7, p.Strumento, p.Tipo, p.pt, p.TypePot, p.fili};
    case 2: return {p.umis, p.Label5};
    case 8: return {p.Label16, p.Vuscite};
    case 9: return {p.ExitVers, p.Label15};
    case 10: return {p.BrkOnOff, p.Label9};
    case 12: return {p.Label4, p.Label17, p.AdjMax, p.Slider3, p.Label18, p.AdjMin, p.Slider4};
    default: return {stepControl(p, step)};
    }
}

// The area's rectangle in the window, the shown part of each control: a hidden control of a
// frame that shows keeps its place, since a choice in the step can bring it up (a type list
// for another input kind). Empty while none of it shows.
QRect areaRect(Program &p, int step)
{
    QRect area;
    for (QWidget *w : stepArea(p, step)) {
        const QWidget *frame = w ? w->parentWidget() : nullptr;
        if (w && (w->isVisibleTo(&p) || (frame && frame->isVisibleTo(&p))))
            area |= shownPart(p, w);
    }
    return area;
}

// The part of the window that shows: inside the main window it lies in a scrolling area, of
// which only the view shows, and the window may be larger than that view.
QRect shownRect(Program &p)
{
    QRect shown = p.rect();
    for (const QWidget *up = p.parentWidget(); up; up = up->parentWidget())
        shown &= QRect(p.mapFrom(up, QPoint(0, 0)), up->size());
    return shown;
}

// Scrolls the step's area into view where the window lies in a scrolling area smaller than it.
void scrollIntoView(Program &p, const QRect &area)
{
    for (QWidget *up = p.parentWidget(); up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            if (QWidget *content = scroll->widget(); content && content->isAncestorOf(&p)) {
                const QPoint centre = p.mapTo(content, area.center());
                scroll->ensureVisible(centre.x(), centre.y(), area.width() / 2 + panelGapMost,
                                      area.height() / 2 + panelGapMost);
            }
            return;
        }
}

void placePanel(Program &p, int step)
{
    // A step whose control does not show points at where it stands all the same.
    QRect area = areaRect(p, step);
    if (area.isEmpty())
        if (QWidget *control = stepControl(p, step))
            area = placeIn(p, control);
    scrollIntoView(p, area);
    std::vector<QWidget *> named;
    for (int i = 0; i < editor::guideSteps; ++i)
        for (QWidget *w : stepArea(p, i))
            if (w)
                named.push_back(w);
    Obstacles obstacles;
    for (QWidget *w : p.findChildren<QWidget *>()) {
        if (w == p.OperGuid || p.OperGuid->isAncestorOf(w) || !w->isVisibleTo(&p) || !isUserControl(w)
            || insideCompound(w, &p))
            continue;
        if (std::find(p.SelWiz.begin(), p.SelWiz.end(), w) != p.SelWiz.end())
            continue;
        const bool isNamed =
            std::any_of(named.begin(), named.end(), [w](const QWidget *n) { return n == w || n->isAncestorOf(w); });
        (isNamed ? obstacles.named : obstacles.others).push_back(shownPart(p, w));
        if (!isNamed && isWorkedControl(w))
            obstacles.worked.push_back(shownPart(p, w));
    }
    p.OperGuid->move(panelPlace(area, p.OperGuid->size(), shownRect(p), obstacles));
}

// The panel's buttons come next in the Tab order after the step's control (after the last of
// its boxes for a range control), so that Next is one Tab away from what the hint is about.
void putButtonsAfter(Program &p, QWidget *control)
{
    if (!control)
        return;
    // After the option of a group that takes the focus.
    if (qobject_cast<QRadioButton *>(control))
        control = focusWidget(control);
    // A range control hands the focus to its upper box, so Qt would put the buttons right
    // after that box: they go after the last part of the control that takes the focus (Qt
    // orders nothing after a part that takes none).
    QWidget *last = control;
    for (QWidget *w = control->nextInFocusChain(); w != control && control->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            last = w;
    QWidget::setTabOrder(last, p.cmdOK);
    QWidget::setTabOrder(p.cmdOK, p.CmdAnnulla);
}

bool takesTabFocus(Program &p, const QWidget *w)
{
    return w && w != &p && p.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
           && w->isVisibleTo(&p) && !p.OperGuid->isAncestorOf(w);
}

// The panel is about to hide: a focus on its buttons goes to `control` (the step's control,
// or Start at the end) where it can take it, else to the window's first Tab stop, so that it
// is never left on a hidden button. A focus elsewhere stays where the user put it.
void focusOutOfPanel(Program &p, QWidget *control)
{
    QWidget *focused = p.focusWidget();
    if (!focused || !p.OperGuid->isAncestorOf(focused))
        return;
    QWidget *target = control ? focusWidget(control) : nullptr;
    if (!takesTabFocus(p, target)) {
        target = nullptr;
        for (QWidget *w = p.nextInFocusChain(); w && w != &p; w = w->nextInFocusChain())
            if (takesTabFocus(p, w)) {
                target = w;
                break;
            }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void hideMarker(Program &p, int step)
{
    if (step >= 0 && step < editor::guideSteps)
        p.SelWiz[std::size_t(step)]->hide();
}

} // namespace

// ---- the panel, built with the window ----

void Program::buildGuidePanel()
{
    OperGuid->setAutoFillBackground(true);
    QPalette palette = OperGuid->palette();
    palette.setColor(QPalette::Window, platform::rgbColor(panelGrey));
    OperGuid->setPalette(palette);

    auto *panel = new QVBoxLayout(OperGuid);
    panel->setContentsMargins(4, 4, 4, 4);
    // Our hint box: a read-only text that wraps, in place of a rich-text control.
    Txtmess = new platform::MultiText(OperGuid);
    Txtmess->setReadOnly(true);
    Txtmess->setFocusPolicy(Qt::NoFocus);
    Txtmess->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Txtmess->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdOK = new platform::CommandButton(QStringLiteral("Successivo>>"), OperGuid);
    CmdAnnulla = new platform::CommandButton(QStringLiteral("Annulla"), OperGuid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(CmdAnnulla);
    panel->addWidget(Txtmess, 1);
    panel->addLayout(buttons);

    WizTime = new platform::Timer(this);

    for (std::size_t i = 0; i < SelWiz.size(); ++i) {
        auto *marker = new platform::Shape(platform::Shape::Rectangle, this);
        marker->setFillColor(markerGrey);
        marker->setFixedSize(markerSize, markerSize);
        marker->hide();
        SelWiz[i] = marker;
    }

    cmdOK->Click = [this] { cmdOK_Click(); };
    CmdAnnulla->Click = [this] { CmdAnnulla_Click(); };
    // While the panel shows, Return is its Next (End at the last step) and Escape its Cancel,
    // also on a step's control that is a button: Return walking the steps must not flip the
    // unit, the output direction or the break, nor start a run at the last step (Space still
    // presses the focused button). Return on the panel's own buttons presses them. Hidden,
    // the panel leaves both keys alone, and Return presses the window's focused button.
    useDialogKeys(cmdOK, CmdAnnulla);
    pressFocusedButtonsOnlyIn(OperGuid);
    WizTime->Tick = [this] { WizTime_Timer(); };
}

// ---- the procedure ----

namespace editor {

void Mostra_Passo_Guida(int16_t &step)
{
    if (step < 0 || step >= guideSteps)
        return;
    Program &p = ProgramForm().get();
    const auto n = std::size_t(step);

    state::editor().Fase_Lampeggio = 1;
    p.WizTime->setInterval(blinkMs);

    QWidget *control = stepControl(p, step);
    platform::Shape *marker = p.SelWiz[n];
    placeMarker(p, marker, control);
    marker->show();
    marker->raise();

    if (step == 0) {
        p.CmdAnnulla->setCaption(resText(200));
        p.cmdOK->setCaption(resText(185));
    } else if (step == 13) {
        p.cmdOK->setCaption(resText(199));
    }
    if (QWidget *target = stepEnables(p, step))
        target->setEnabled(true);
    p.WizTime->setEnabled(true);

    QString hint = guideHints[n] ? resText(guideHints[n]) : QStringLiteral("Filter");
    if (step == 13 && p.Modo->at(0)->Value())
        hint = resText(198);
    p.Txtmess->setText(hint);
    placePanel(p, step);

    if (step != 13 || p.Command1->isEnabled())
        giveFocus(p, control);
    putButtonsAfter(p, control);

    p.OperGuid->show();
    p.OperGuid->raise();
}

void Abilita_Comandi(bool enable)
{
    window_registry::MainWindowControls &main = window_registry::mainWindow();
    window_registry::setToolbarEnabled(enable);
    for (QMenu *menu : main.menus)
        if (menu)
            menu->menuAction()->setEnabled(enable);

    Program *p = ProgramForm().peek();
    if (!p)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{p->Frame6, p->Frame10, p->Giunto[0], p->Custom, p->Linear,
                                                       p->Ranges, p->CtlRangeIn, p->CtlRangeOut, p->VusciteF})
        w->setEnabled(enable);
}

void startGuidedProcedure()
{
    Program &p = ProgramForm().get();
    hideMarker(p, p.Passo_Guida);
    p.Passo_Guida = 0;
    Mostra_Passo_Guida(p.Passo_Guida);
}

void keepGuidePanelInView()
{
    Program *p = ProgramForm().peek();
    if (!p || p->OperGuid->isHidden())
        return;
    placePanel(*p, p->Passo_Guida);
}

void endGuidedProcedure(Program &p)
{
    focusOutOfPanel(p, stepControl(p, p.Passo_Guida));
    p.OperGuid->hide();
    hideMarker(p, p.Passo_Guida);
    p.WizTime->setEnabled(false);
    p.Passo_Guida = 0;
    Abilita_Comandi(true);
}

} // namespace editor

void Program::cmdOK_Click()
{
    ++Passo_Guida;
    if (Passo_Guida >= editor::guideSteps) {
        editor::Abilita_Comandi(true);
        WizTime->setEnabled(false);
        hideMarker(*this, 13);
        window_registry::setToolbarEnabled(true);
        focusOutOfPanel(*this, Command1);
        OperGuid->hide();
        Passo_Guida = 0;
        return;
    }
    // The mode and the input kind are read now, so a change made during the procedure
    // counts from this click on.
    using codec::InputKind;
    const InputKind kind = codec::Input_Kind_At(Strumento->ListIndex());
    const bool thermocouple = kind == InputKind::Thermocouple;
    const bool temperature = thermocouple || kind == InputKind::Rtd;
    if (Passo_Guida == 1) {
        hideMarker(*this, 0);
        if (Modo->at(0)->Value())
            Passo_Guida = 13;
    }
    if (Passo_Guida == 3 && !thermocouple) {
        hideMarker(*this, 2);
        Passo_Guida = 4;
    }
    if (Passo_Guida == 4 && !temperature) {
        hideMarker(*this, 3);
        Passo_Guida = 5;
    }
    if (Passo_Guida == 2 && !temperature) {
        hideMarker(*this, 1);
        Passo_Guida = 5;
    }
    editor::Mostra_Passo_Guida(Passo_Guida);
    hideMarker(*this, Passo_Guida - 1);
}

void Program::CmdAnnulla_Click()
{
    focusOutOfPanel(*this, stepControl(*this, Passo_Guida));
    OperGuid->hide();
    WizTime->setEnabled(false);
    hideMarker(*this, Passo_Guida);
    Passo_Guida = 0;
    editor::Abilita_Comandi(true);
}

void Program::WizTime_Timer()
{
    if (Passo_Guida < 0 || Passo_Guida >= editor::guideSteps)
        return;
    auto &phase = state::editor().Fase_Lampeggio;
    platform::Shape *marker = SelWiz[std::size_t(Passo_Guida)];
    marker->setFillColor(markerGrey);
    if (phase == 1)
        marker->setFillColor(markerBlue);
    phase = int16_t(-phase);
}
