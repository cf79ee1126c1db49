// The programming window's small settings: output direction, sensor-break direction and
// level, cold-junction compensation, filter, damping and the two output regulators.
#include "editor/program.h"

#include "codec/device_identity.h"
#include "codec/memory_map.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

using state::resText;

void Program::ExitVers_Click()
{
    state::editor().Dati_Modificati = true;
    mA4_20 = !mA4_20;
    Label15->setCaption(resText(mA4_20 ? 177 : 178));
}

void Program::BrkOnOff_Click()
{
    auto &ed = state::editor();
    ed.Dati_Modificati = true;
    setBreakDown(!BreakDown());
    // The caption follows the caption, not the variable; both move together.
    Label9->setCaption(Label9->Caption() == resText(175) ? resText(176) : resText(175));
    if (codec::Break_Level_Named_By_Direction(ed.id.Famiglia_Disp, ed.id.Modello_Disp)) {
        // Only the wording of the level follows the direction; the chosen level stays.
        const int index = lev_brk_856->ListIndex();
        lev_brk_856->Clear();
        lev_brk_856->AddItem(QStringLiteral("None"));
        lev_brk_856->AddItem(BreakDown() ? QStringLiteral("Min") : QStringLiteral("Max"));
        lev_brk_856->setListIndex(index);
    }
}

void Program::Giunto_Click(int)
{
    Giunto[0]->setCaption(resText(Giunto[0]->Value() != 0 ? 91 : 92));
}

void Program::SmChk_Click()
{
    state::editor().Filtro_Attivo = SmChk->Value() != 0;
}

// ---- damping ----

void Program::stepDamping(bool up)
{
    double value = 0;
    // A damping text that is no number cannot be stepped; the buttons leave it alone.
    if (!platform::tryCDbl(valore_damp->Text(), value))
        return;
    if (up ? !(value < 30) : !(value > 0))
        return;
    const double sign = up ? 1 : -1;
    const int16_t model = state::editor().id.Modello_Disp;
    if (codec::Has_Damping(model)) {
        value += sign * codec::Damping_Step(model);
        valore_damp->setText(platform::CStr(value));
    }
}

void Program::button_up_Click()
{
    stepDamping(true);
}
void Program::buttondown_Click()
{
    stepDamping(false);
}

// ---- regulators ----

void Program::AdjMax_Click()
{
    AdjMax->setSelStart(0);
    AdjMax->setSelLength(int(AdjMax->Text().size()));
}

void Program::AdjMin_Click()
{
    AdjMin->setSelStart(0);
    AdjMin->setSelLength(int(AdjMin->Text().size()));
}

// Moves the slider to the entry times ten; the slider's change then rewrites the box. A bad
// entry is reported and stays in the box, selected, with the slider where it was.
void Program::confirmRegulator(platform::TextBox *box, platform::Slider *slider, bool fromEnter)
{
    try {
        if (box->Text().isEmpty())
            box->setText(QStringLiteral("0"));
        slider->setValue(platform::CLng(platform::CDbl(box->Text()) * 10));
        if (fromEnter) {
            box->setSelStart(0);
            box->setSelLength(int(box->Text().size()));
        }
    } catch (const platform::RunTimeError &) {
        refuseRegulator(box, regulatorEntry(box, slider));
        box->setSelStart(0);
        box->setSelLength(int(box->Text().size()));
        if (!fromEnter)
            box->SetFocus();
    }
}

Program::RegulatorEntry Program::regulatorEntry(const platform::TextBox *box, const platform::Slider *slider) const
{
    if (box->Text().isEmpty())
        return RegulatorEntry::Valid;
    double percent = 0;
    if (!platform::tryCDbl(box->Text(), percent))
        return RegulatorEntry::NoNumber;
    try {
        const int position = platform::CLng(percent * 10);
        if (position >= slider->Min() && position <= slider->Max())
            return RegulatorEntry::Valid;
    } catch (const platform::RunTimeError &) {
        // Beyond the integer range: beyond the limits too.
    }
    return RegulatorEntry::BeyondLimits;
}

// A number beyond the slider's ends is no bad format: the box names the limits, with the
// regulator's caption, in the form of the damping's own.
void Program::refuseRegulator(const platform::TextBox *box, RegulatorEntry entry) const
{
    QString text = resText(153);
    if (entry == RegulatorEntry::BeyondLimits) {
        const platform::Slider *slider = box == AdjMax ? Slider3 : Slider4;
        const platform::Label *caption = box == AdjMax ? Label17 : Label18;
        text = QStringLiteral("%1 <= %2 <= %3 %")
                   .arg(platform::CStr(slider->Min() / 10.0), caption->Caption(), platform::CStr(slider->Max() / 10.0));
    }
    platform::MsgBox(text, platform::IconExclamation | platform::ButtonsOk);
}

void Program::regulatorKeyPress(platform::TextBox *box, platform::Slider *slider, int &keyAscii)
{
    const bool accepted = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 13 || keyAscii == '-'
                          || keyAscii == '.' || keyAscii == ',';
    if (!accepted) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == 13) {
        confirmRegulator(box, slider, true);
        // A one-line box takes no line break.
        keyAscii = 0;
    }
}

void Program::AdjMax_KeyPress(int &keyAscii)
{
    regulatorKeyPress(AdjMax, Slider3, keyAscii);
}
void Program::AdjMin_KeyPress(int &keyAscii)
{
    regulatorKeyPress(AdjMin, Slider4, keyAscii);
}
void Program::AdjMax_LostFocus()
{
    confirmRegulator(AdjMax, Slider3, false);
}
void Program::AdjMin_LostFocus()
{
    confirmRegulator(AdjMin, Slider4, false);
}

void Program::keepRegulatorsShown()
{
    const auto beyond = [](const platform::TextBox *box,
                           const platform::Slider *slider) -> std::optional<RegulatorBeyondSlider> {
        double percent = 0;
        if (!platform::tryCDbl(box->Text(), percent))
            return std::nullopt;
        int position = 0;
        try {
            position = platform::CLng(percent * 10);
        } catch (const platform::RunTimeError &) {
            return std::nullopt;
        }
        // Only what a stored regulator byte can hold, and only beyond the slider.
        if (!codec::Regulator_Byte_Holds(position))
            return std::nullopt;
        if (position >= slider->Min() && position <= slider->Max())
            return std::nullopt;
        return RegulatorBeyondSlider{box->Text(), position, slider->Value()};
    };
    zeroBeyondSlider_ = beyond(AdjMax, Slider3);
    spanBeyondSlider_ = beyond(AdjMin, Slider4);
}

// The position kept for a regulator shown beyond its slider, while its box and slider are
// as the read-back left them; none once either changed.
std::optional<int> Program::regulatorBeyondSlider(const platform::TextBox *box, const platform::Slider *slider) const
{
    const std::optional<RegulatorBeyondSlider> &kept = box == AdjMax ? zeroBeyondSlider_ : spanBeyondSlider_;
    if (!kept || box->Text() != kept->text || slider->Value() != kept->sliderAt)
        return std::nullopt;
    return kept->position;
}

// The regulator position a run writes: the slider's, or the one kept beside a box unchanged.
int Program::regulatorForRun(const platform::TextBox *box, const platform::Slider *slider) const
{
    return regulatorBeyondSlider(box, slider).value_or(slider->Value());
}

void Program::Slider3_Change()
{
    AdjMax->setText(platform::CStr(Slider3->Value() / 10.0));
}
void Program::Slider3_Scroll()
{
    Slider3_Change();
}
void Program::Slider4_Change()
{
    AdjMin->setText(platform::CStr(Slider4->Value() / 10.0));
}
void Program::Slider4_Scroll()
{
    Slider4_Change();
}
