#include "editor/guide.h"

#include "editor/program.h"
#include "link_ui/windows.h"
#include "state/state.h"
#include "state/texts.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

using state::resText;

namespace {

constexpr unsigned panelGrey = 0x808080;
constexpr unsigned markerGrey = 0xC0C0C0;
constexpr unsigned markerBlue = 0x0000FF;
constexpr int markerSize = 8; // pixels
constexpr int panelGap = 4;   // pixels between the hint panel and its control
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

// A range control takes the focus in its upper box, as a click on the control would.
QWidget *focusWidget(QWidget *control)
{
    if (auto *range = qobject_cast<CtlRange *>(control))
        return range->TextMax;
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

// Where the hint panel stands for a step's area: beside it, never over it, inside the window.
// The panel may stand to the right of the area, to its left (clear of the marker), below or
// above it, aligned with the area's near edge and slid along that side until it fits in the
// window. Of these, the one that covers least of the other steps' areas wins (the first in
// that order on a tie), so the panel hides little of what the user works with. The place
// follows the live geometry, so it stays right whatever layout the window has.
QPoint panelPlace(const QRect &area, const QSize &panel, const QRect &window, const std::vector<QRect> &others)
{
    const auto along = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high - length));
    };
    const int y = along(area.top(), panel.height(), window.top(), window.bottom() + 1);
    const int x = along(area.left(), panel.width(), window.left(), window.right() + 1);
    const QPoint candidates[] = {
        {area.right() + 1 + panelGap, y},
        {area.left() - markerSize - 2 - panelGap - panel.width(), y},
        {x, area.bottom() + 1 + panelGap},
        {x, area.top() - panelGap - panel.height()},
    };
    std::optional<QPoint> best;
    long long bestCovered = 0;
    for (const QPoint &at : candidates) {
        const QRect place(at, panel);
        if (!window.contains(place) || place.intersects(area))
            continue;
        long long covered = 0;
        for (const QRect &other : others) {
            const QRect common = place.intersected(other);
            covered += (long long)common.width() * common.height();
        }
        if (!best || covered < bestCovered) {
            best = at;
            bestCovered = covered;
        }
    }
    // A window too small for any side: the panel keeps to the window's corner.
    return best.value_or(window.topLeft());
}

// The part of the window a step is about: the whole frame where the step's choice spans
// more than its focused control (both mode options, the input kind with its type lists, the
// output-type frame, both regulators), a square button together with the caption that
// names its state, else the control itself.
std::vector<QWidget *> stepArea(Program &p, int step)
{
    switch (step) {
    case 0: return {p.Frame6};
    case 1: return {p.Frame10};
    case 2: return {p.umis, p.Label5};
    case 8: return {p.VusciteF};
    case 9: return {p.ExitVers, p.Label15};
    case 10: return {p.BrkOnOff, p.Label9};
    case 12: return {p.Ranges};
    default: return {stepControl(p, step)};
    }
}

// The area's rectangle in the window; empty while none of it shows.
QRect areaRect(Program &p, int step)
{
    QRect area;
    for (QWidget *w : stepArea(p, step))
        if (w && w->isVisibleTo(&p))
            area |= placeIn(p, w);
    return area;
}

void placePanel(Program &p, int step)
{
    // A step whose control does not show points at where it stands all the same.
    QRect area = areaRect(p, step);
    if (area.isEmpty())
        if (QWidget *control = stepControl(p, step))
            area = placeIn(p, control);
    std::vector<QRect> others;
    for (int i = 0; i < editor::guideSteps; ++i)
        if (i != step)
            if (const QRect other = areaRect(p, i); !other.isEmpty())
                others.push_back(other);
    p.OperGuid->move(panelPlace(area, p.OperGuid->size(), p.rect(), others));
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

    p.OperGuid->show();
    p.OperGuid->raise();
}

void Abilita_Comandi(bool enable)
{
    state::MainWindowControls &main = state::mainWindow();
    state::setToolbarEnabled(enable);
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

void endGuidedProcedure(Program &p)
{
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
        state::setToolbarEnabled(true);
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
