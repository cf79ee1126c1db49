// Run control of the programming window: the programming parameters, Start, Stop and the mode
// buttons, and what the communication window reads from this window for its job.
#include "editor/program.h"

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "codec/memory_map.h"
#include "editor/guide.h"
#include "link_ui/video.h"
#include "link_ui/windows.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

#include <QPointer>
#include <tuple>

using state::resText;

namespace {

constexpr unsigned red = 0xFF0000;
constexpr unsigned yellow = 0xFFFF00;
constexpr unsigned cyan = 0x00FFFF;
constexpr int textUnlistedInput = 296;

} // namespace

// ---- programming parameters ----

void Program::par_pgm()
{
    auto &ed = state::editor();
    int flags = 0;
    int16_t code = 0;
    ed.Ingresso_Custom = false;

    if (Custom->Value() == 1) {
        ed.Ingresso_Custom = true;
        flags += codec::kFlagCustom;
    }

    using codec::InputKind;
    const InputKind kind = listedInputKind();
    bool unitBit = false;
    switch (kind) {
    case InputKind::Thermocouple:
        code = int16_t(Tipo->ListIndex() + codec::input_code::TcK);
        if (Giunto[0]->Value() == 1)
            flags |= codec::kFlagCjcInterno;
        if (Linear->Value() == 1)
            flags |= codec::kFlagLinearTc;
        unitBit = true;
        break;
    case InputKind::Rtd:
        code = int16_t(pt->ListIndex() + codec::input_code::Pt100);
        flags = (flags & 0xF8) | (fili->ListIndex() & 0xFF);
        if (Linear->Value() == 1)
            flags |= codec::kFlagLinearRtd;
        unitBit = true;
        break;
    case InputKind::Potentiometer:
        code = int16_t(TypePot->ListIndex() + codec::input_code::Pot1);
        unitBit = true;
        break;
    case InputKind::Voltage: code = codec::input_code::Voltage; break;
    case InputKind::Resistance:
        flags = (flags & 0xF8) | (fili->ListIndex() & 0xFF);
        code = codec::input_code::Resistance;
        break;
    case InputKind::Current: code = codec::input_code::Current; break;
    case InputKind::None:
    case InputKind::TempDifference: break;
    }
    if (unitBit && !Centigradi)
        flags |= codec::kFlagFahrenheit;
    if (!mA4_20)
        flags += codec::kFlagReverse;
    if ((mA4_20 && !BreakDown()) || (!mA4_20 && BreakDown()))
        flags += codec::kFlagBreakUp;

    ed.Codice_Ingresso = code;
    ed.Flag_Pgm = int16_t(flags);
}

codec::InputKind Program::listedInputKind() const
{
    // The kind is found by the list's text, entry by entry; an empty list matches nothing.
    // The temperature difference is in no list: the kinds before it are the listed ones.
    const int listedKinds = codec::List_Position(codec::InputKind::TempDifference);
    for (int i = 0; i < listedKinds && i < Strumento->ListCount(); ++i)
        if (Strumento->Text() == Strumento->List(i))
            return codec::Input_Kind_At(i);
    return codec::InputKind::None;
}

// ---- mode ----

void Program::Modo_Click(int index)
{
    platform::Toolbar *bar = window_registry::mainWindow().Toolbar1;
    QAction *stopButton = bar ? bar->Button(QStringLiteral("stop")) : nullptr;
    if (index == 0) {
        Command1->setBackColor(yellow);
        Command3->setBackColor(yellow);
        Command3->show();
        if (stopButton)
            stopButton->setVisible(true);
        window_registry::setMenuEnabled(window_registry::mainWindow().stoppa, Command3->isEnabled());
        Command1->setToolTip(resText(103));
        Frame13->show();
        Ingr->hide();
        frm_disp->show();
    } else if (index == 1) {
        Command1->setBackColor(cyan);
        Command3->setBackColor(cyan);
        Frame13->hide();
        Command3->hide();
        if (stopButton)
            stopButton->setVisible(false);
        window_registry::setMenuEnabled(window_registry::mainWindow().stoppa, false);
        Command1->setToolTip(resText(104));
        frm_disp->hide();
        Ingr->show();
    }
}

// ---- Start and Stop ----

void Program::Command3_Click()
{
    state::editor().Misura_In_Corso = false;
}

void Program::Command1_Click()
{
    // One job at a time: a Start that arrives while frames are exchanged does nothing.
    if (state::link().deviceBusy)
        return;
    auto &main = window_registry::mainWindow();

    // A running guided procedure ends here: its panel, marker and blinking go, and the
    // commands it disabled come back.
    editor::endGuidedProcedure(*this);
    window_registry::setToolbarButtonEnabled(QStringLiteral("Wiz"), false);

    // Measure: the unit button, Start, Stop, the toolbar and the programming mode stay off
    // while the display is open.
    if (Modo->at(0)->Value()) {
        umis->setEnabled(false);
        window_registry::setJobCommandsEnabled(Command1, Command3, window_registry::JobCommand::Both, false,
                                               window_registry::CommandPlaces::ButtonsAndMenu);
        window_registry::setToolbarEnabled(false);
        window_registry::setToolbarButtonEnabled(QStringLiteral("txrx"), true);
        Modo->at(1)->setEnabled(false);

        VideoForm().get().ShowModal();

        window_registry::setToolbarEnabled(true);
        umis->setEnabled(true);
        Modo->at(1)->setEnabled(true);
        Modo->at(0)->setValue(true);
        display->setCaption(QString());
        Label2->setCaption(QString());
        Spia->setFillColor(red);
    }

    // Program (never right after a measurement: that leaves measure mode selected).
    if (Modo->at(1)->Value()) {
        par_pgm();
        if (programmingInputsValid()) {
            // Disabling the window takes the focus from the control that had it (Start, or
            // the one F9 or the menu found it on); it goes back there after the run.
            const QPointer<QWidget> focused = window()->focusWidget();
            cont_tot->setEnabled(false);
            window_registry::setMenuEnabled(main.stoppa, false);
            window_registry::setMenuEnabled(main.lingua, false);

            VideoForm().get().ShowModal();

            window_registry::setMenuEnabled(main.lingua, true);
            cont_tot->setEnabled(true);
            if (focused && focused->isEnabled() && focused->isVisibleTo(window()))
                focused->setFocus(Qt::OtherFocusReason);
            // A run that lost the port, or whose read-back failed, has left the window not
            // connected: Start stays off until "connect" succeeds.
            if (!lastJobOutcome().portLost && state::link().Connesso) {
                window_registry::setMenuEnabled(main.stoppa, true);
                window_registry::setMenuEnabled(main.start, true);
            }
            Spia->setFillColor(red);
        }
    }

    window_registry::setToolbarButtonEnabled(QStringLiteral("Wiz"), true);
}

// The communication window reads the boxes as numbers; a box that holds none, or a custom
// table too short to program, stops the run here, before anything is disabled or sent. Trips
// outside the range do not: the run leaves them as the device holds them and says so.
bool Program::programmingInputsValid()
{
    auto &ed = state::editor();
    float value = 0;

    // An input the read found but no list offers has no code this window could hand over:
    // programming would make the transmitter an unconfigured input. Nothing is sent until
    // the user chooses one.
    if (listedInputKind() == codec::InputKind::None) {
        platform::MsgBox(resText(textUnlistedInput), platform::IconExclamation | platform::ButtonsOk);
        return false;
    }

    auto refuseRange = [&](CtlRange *range, platform::TextBox *box) {
        const bool italian = range->Language() == 0;
        platform::MsgBoxEmptyTitle(italian ? QStringLiteral("Formato non valido") : QStringLiteral("Invalid Format"),
                                   platform::ButtonsOk);
        box->selectAllAndFocus();
        return false;
    };
    if (!CtlRange::readSingle(CtlRangeOut->TextMaxP(), value))
        return refuseRange(CtlRangeOut, CtlRangeOut->TextMax);
    if (!CtlRange::readSingle(CtlRangeOut->TextMinP(), value))
        return refuseRange(CtlRangeOut, CtlRangeOut->TextMin);
    if (!ed.Ingresso_Custom) {
        if (!CtlRange::readSingle(CtlRangeIn->TextMaxP(), value))
            return refuseRange(CtlRangeIn, CtlRangeIn->TextMax);
        if (!CtlRange::readSingle(CtlRangeIn->TextMinP(), value))
            return refuseRange(CtlRangeIn, CtlRangeIn->TextMin);
    }

    // A range that no exit check has seen (a document's) gets the span message that a typed
    // one gets on leaving its control, and is not programmed.
    for (CtlRange *range : {CtlRangeOut, ed.Ingresso_Custom ? nullptr : CtlRangeIn})
        if (range && range->spanUnchecked() && range->spanBelowMinimum()) {
            range->refuseSpan();
            return false;
        }

    // A regulator entry still being typed counts as confirmed: as Enter confirms it in the box
    // that has the keyboard, as leaving a box does in the other, which is left unselected. Qt
    // draws the text cursor of a box with a selection, once the box has had the keyboard,
    // wherever the keyboard is: through the run and after it.
    for (auto [box, slider] : {std::pair{AdjMax, Slider3}, std::pair{AdjMin, Slider4}}) {
        // A regulator the read-back showed beyond the slider, unchanged since, is the
        // transmitter's own: it is written as read.
        if (regulatorBeyondSlider(box, slider))
            continue;
        // One typed beyond the slider's ends would shift the output by the value typed while
        // the regulator byte took the slider's position: nothing is programmed.
        if (const RegulatorEntry entry = regulatorEntry(box, slider); entry != RegulatorEntry::Valid) {
            refuseRegulator(box, entry);
            box->selectAllAndFocus();
            return false;
        }
        confirmRegulator(box, slider, box->hasFocus());
    }

    if (ed.Ingresso_Custom && ed.Num_Punti < 2) {
        platform::MsgBoxEmptyTitle(resText(170) + platform::Str(codec::Max_Custom_Points(ed.id.Classe_Disp)),
                                   platform::IconExclamation | platform::ButtonsOk);
        return false;
    }

    return true;
}

// ---- what the communication window reads ----

void Program::registerJobHost()
{
    JobWindowHost &h = jobWindowHost();
    h.Modo = [this](int index) { return index >= 0 && index < Modo->size() && Modo->at(index)->Value(); };
    h.outMaxText = [this] { return CtlRangeOut->TextMaxP(); };
    h.outMinText = [this] { return CtlRangeOut->TextMinP(); };
    h.Vuscite = [this] { return Vuscite->ListIndex(); };
    h.AdjMaxText = [this] { return AdjMax->Text(); };
    h.AdjMinText = [this] { return AdjMin->Text(); };
    h.inMaxText = [this] { return CtlRangeIn->TextMaxP(); };
    h.inMinText = [this] { return CtlRangeIn->TextMinP(); };
    h.programmingInputs = [this] {
        ProgrammingWindowInputs in;
        in.filter = SmChk->Value() == 1;
        in.BreakDown = BreakDown();
        in.mA4_20 = mA4_20;
        in.offsetCjcText = valore_offset_cjc->Text();
        in.dampingText = valore_damp->Text();
        in.breakLevelIndex = lev_brk_856->ListIndex();
        in.Slider3 = int16_t(regulatorForRun(AdjMax, Slider3));
        in.Slider4 = int16_t(regulatorForRun(AdjMin, Slider4));
        in.linearVisible = !Linear->isHidden();
        in.linearOn = Linear->Value() == 1;
        in.exactIn = CtlRangeIn->exactEnds();
        in.exactOut = exactOutputEnds();
        const auto &ed = state::editor();
        // Without the trips button (families 1 to 3) the trips are the read ones unless a
        // document brought others.
        const std::optional<state::EditorState::TripsOutsideRead> tripsRead = ed.tripsRead.whileShown(ed.tripPoints);
        in.userTrips = !Soglie->isHidden() || !tripsRead;
        if (tripsRead)
            in.tripsOutsideAsRead = tripsRead->whileShown(ed.Modo_Soglie).value_or(std::array<bool, 4>{});
        const auto &cs = state::codec();
        in.dampingAsRead = cs.dampingShownRead.whileShown(in.dampingText).has_value();
        // The junction rows as the points window's OK stored them.
        for (size_t i = 0; i < 6; ++i) {
            in.In_fisicoG[i] = state::pointForRun(ed.Giunto_Fisico[i], ed.exactPoints.giuntoFisico[i]);
            in.In_VoltG[i] = state::pointForRun(ed.Giunto_Ingresso[i], ed.exactPoints.giuntoIngresso[i]);
        }
        return in;
    };
    h.Leggi_Pgm = [this] { return Leggi_Pgm(ReadOccasion::AfterRun); };
}

// The ends kept behind the output range's texts while the boxes show those texts. Ends kept
// beside regulators hold only as a pair and beside those regulators: a change of either end or
// either regulator programs what the window then shows.
codec::KeptEnds Program::exactOutputEnds() const
{
    if (!endsBesideRegulators_.isKept())
        return CtlRangeOut->exactEnds();
    if (const std::optional<codec::KeptEnds> ends = endsBesideRegulators_.whileShown(outputEndsShown()))
        return *ends;
    return {};
}

// What the output ends beside the regulators are kept behind: the ends the output boxes keep
// behind their texts, and the regulators' values as the run reads their boxes.
Program::OutputEndsShown Program::outputEndsShown() const
{
    const auto regulator = [](const platform::TextBox *box) -> std::optional<float> {
        double value = 0;
        if (!platform::tryCDbl(box->Text(), value))
            return std::nullopt;
        return float(value);
    };
    return {CtlRangeOut->exactEnds(), regulator(AdjMax), regulator(AdjMin)};
}

void Program::untieOutputEndsFromRegulators()
{
    endsBesideRegulators_.drop();
}

void Program::tieOutputEndsToRegulators()
{
    endsBesideRegulators_.drop();
    const OutputEndsShown shown = outputEndsShown();
    const auto &[ends, zero, span] = shown;
    if (ends.both() && zero && span)
        endsBesideRegulators_.keep(shown, ends);
}

void Program::clearJobHost()
{
    jobWindowHost() = JobWindowHost{};
}
