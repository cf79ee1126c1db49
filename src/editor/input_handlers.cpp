// The programming window's input handlers: input kind, thermocouple and RTD type,
// potentiometer range, temperature unit and output type. Each one leaves the input (or output)
// range control with the limits, minimum span, unit and default range of the choice.
#include "editor/program.h"

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "codec/temperature_units.h"
#include "link/temperature.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

#include <QCoreApplication>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

using codec::InputKind;
using state::resText;

namespace {

struct TypeRow {
    double lower, upper;        // limits, °C
    const char *span;           // minimum span text
    const char *span13;         // on model 13 (nullptr: the same)
    double rangeLow, rangeHigh; // default range, °C
};

// Thermocouples K, J, S, R, B, E, T, N.
constexpr TypeRow thermocouples[8] = {
    {-200, 1370, " 100", " 50", 0, 1200},    {-200, 1200, " 100", " 50", 0, 400},
    {-50, 1760, " 100", nullptr, 0, 1600},   {-50, 1760, " 100", nullptr, 0, 1600},
    {400, 1820, " 100", nullptr, 500, 1000}, {-200, 1000, " 100", " 50", 0, 200},
    {-200, 400, " 100", " 50", 0, 100},      {-200, 1300, " 100", " 50", 0, 200},
};

// RTDs Pt100, Pt1000, Ni100, Ni1000. Ni100 takes 0 to 100, within its limits.
constexpr TypeRow rtds[4] = {
    {-200, 850, "50", "20", 0, 200},
    {-200, 300, "50", nullptr, 0, 100},
    {-60, 180, "50", "20", 0, 100},
    {-60, 150, "50", nullptr, 0, 100},
};

float inUnit(double celsius, bool centigradi)
{
    return centigradi ? float(celsius) : Cent_Fahr(celsius);
}

// A thermocouple's or RTD's limits, minimum span and default range, in the window's unit.
void applyTypeRow(Program &p, const TypeRow &row)
{
    auto &ed = state::editor();
    ed.Max_Ingr = inUnit(row.upper, p.Centigradi);
    ed.Min_Ingr = inUnit(row.lower, p.Centigradi);
    ed.Span_Min_Ingr = QString::fromUtf8(ed.id.Modello_Disp == codec::kModel13 && row.span13 ? row.span13 : row.span);
    p.CtlRangeIn->setTextMaxP(p.Converti_Gradi(row.rangeHigh));
    p.CtlRangeIn->setTextMinP(p.Converti_Gradi(row.rangeLow));
}

// Captions of the temperature kinds' range boxes.
constexpr int temperatureMaxText = 94, temperatureMinText = 95;

// The kinds whose range is fixed: limits, minimum span, default range, unit and captions
// (a text id, or the literal when the id is 0), and the list the kind selects afterwards.
enum class KindList { None, FirstPotRange, ThreeWires };
struct KindRow {
    InputKind kind;
    float lower, upper;
    const char *span;
    const char *rangeLow, *rangeHigh;
    const char *unit;
    int maxTextId, minTextId;
    const char *maxCaption, *minCaption;
    // The potentiometer shows its own list before it takes its values; the others set their
    // values first.
    bool controlsFirst;
    KindList list;
};

// In the order the handler tests them.
constexpr KindRow fixedKinds[] = {
    {InputKind::Potentiometer, 0, 100, "10", "0", "100", "%", 0, 0, "% Max", "% Min", true, KindList::FirstPotRange},
    {InputKind::Voltage, -10000, 10000, " 2", "0", "100", "mV", 96, 97, nullptr, nullptr, false, KindList::None},
    {InputKind::Current, -10, 24, "2", "0", "20", "mA", 98, 99, nullptr, nullptr, false, KindList::None},
    {InputKind::Resistance, 0, 2000, "10", "0", "100", "Ohm", 0, 0, "Ohm Max", "Ohm Min", false, KindList::ThreeWires},
};

// Limits of a fixed kind that differ on one family or one model (0: any).
struct KindOverride {
    InputKind kind;
    int16_t family, model;
    float lower, upper;
    const char *span; // nullptr: the kind's own
};
constexpr KindOverride kindOverrides[] = {
    {InputKind::Voltage, 2, 0, -100, 700, "2"},
    {InputKind::Current, 0, codec::kModel13, -20, 20, nullptr},
};

const KindRow *fixedKindRow(InputKind kind)
{
    for (const KindRow &row : fixedKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The captions of the input range's boxes for a kind; none for a kind that sets none.
std::optional<std::pair<QString, QString>> inputRangeCaptions(InputKind kind)
{
    if (kind == InputKind::Thermocouple || kind == InputKind::Rtd)
        return std::pair{resText(temperatureMaxText), resText(temperatureMinText)};
    if (const KindRow *row = fixedKindRow(kind))
        return std::pair{row->maxTextId ? resText(row->maxTextId) : QString::fromUtf8(row->maxCaption),
                         row->minTextId ? resText(row->minTextId) : QString::fromUtf8(row->minCaption)};
    return std::nullopt;
}

// The captions of the output range's boxes for an output entry: current, then voltage.
std::optional<std::pair<QString, QString>> outputRangeCaptions(int index)
{
    if (index == 0)
        return std::pair{resText(98), resText(99)};
    if (index == 1)
        return std::pair{resText(96), resText(97)};
    return std::nullopt;
}

void setCaptions(CtlRange &range, const std::optional<std::pair<QString, QString>> &captions)
{
    if (!captions)
        return;
    range.setLTMaxp(captions->first);
    range.setLTMinp(captions->second);
}

// A fixed kind's limits and minimum span on the connected transmitter.
struct FixedLimits {
    float lower, upper;
    const char *span;
};
FixedLimits fixedKindLimits(const KindRow &row)
{
    const auto &ed = state::editor();
    FixedLimits l{row.lower, row.upper, row.span};
    for (const KindOverride &o : kindOverrides) {
        if (o.kind != row.kind || (o.family && o.family != ed.id.Famiglia_Disp)
            || (o.model && o.model != ed.id.Modello_Disp))
            continue;
        l.lower = o.lower;
        l.upper = o.upper;
        if (o.span)
            l.span = o.span;
    }
    return l;
}

// The output entry's limits text on a family; none where the entry keeps the limits it had.
std::optional<QString> outputLimitsText(int16_t family, int index)
{
    // A family this version does not know has the lists, and so the ranges, of the family
    // taken in its place.
    if (!codec::Is_Known_Family(family))
        family = codec::kFamilyTakenForUnknown;
    if (index == 0)
        return codec::Has_Bipolar_Output(family)         ? QStringLiteral("-20/20/8")
               : !codec::Has_Current_Output_Only(family) ? QStringLiteral("0/20/4")
                                                         : QStringLiteral("4/20/4");
    if (index == 1 && !codec::Has_Current_Output_Only(family))
        return codec::Has_Bipolar_Output(family) ? QStringLiteral("-10/10/1") : QStringLiteral("0/10/1");
    return std::nullopt;
}

} // namespace

float Program::Converti_Gradi(double celsius)
{
    state::editor().Unita_Ingr = Centigradi ? QStringLiteral("°C") : QStringLiteral("°F");
    return inUnit(celsius, Centigradi);
}

std::optional<Program::RangeLimits> Program::inputRangeLimits(InputKind kind, int typeEntry, bool centigradi)
{
    auto typeLimits = [&](const TypeRow *rows, int count) -> std::optional<RangeLimits> {
        if (typeEntry < 0 || typeEntry >= count)
            return std::nullopt;
        return RangeLimits{inUnit(rows[typeEntry].lower, centigradi), inUnit(rows[typeEntry].upper, centigradi)};
    };
    if (kind == InputKind::Thermocouple)
        return typeLimits(thermocouples, int(std::size(thermocouples)));
    if (kind == InputKind::Rtd)
        return typeLimits(rtds, int(std::size(rtds)));
    if (const KindRow *row = fixedKindRow(kind)) {
        const FixedLimits l = fixedKindLimits(*row);
        return RangeLimits{l.lower, l.upper};
    }
    return std::nullopt;
}

std::optional<Program::RangeLimits> Program::outputRangeLimits(int outputEntry)
{
    const std::optional<QString> text = outputLimitsText(state::editor().id.Famiglia_Disp, outputEntry);
    if (!text)
        return std::nullopt;
    const CtlRange::Limits l = CtlRange::parseLimits(*text);
    if (!l.lower || !l.upper)
        return std::nullopt;
    return RangeLimits{*l.lower, *l.upper};
}

QString Program::limitsText() const
{
    const auto &ed = state::editor();
    return platform::StrSingle(ed.Min_Ingr) + QLatin1Char('/') + platform::StrSingle(ed.Max_Ingr) + QLatin1Char('/')
           + ed.Span_Min_Ingr;
}

void Program::writeInputLimits()
{
    CtlRangeIn->setSpanMin(limitsText());
    CtlRangeIn->setUnitM(state::editor().Unita_Ingr);
}

void Program::applyDampingRule()
{
    const bool shown = codec::Has_Damping(state::editor().id.Modello_Disp);
    for (QWidget *w : std::initializer_list<QWidget *>{Label23, valore_damp, button_up, buttondown})
        w->setVisible(shown);
}

// Visibility of the input controls for the kinds without a type of their own to choose
// beyond the potentiometer range.
void Program::showKindControls(InputKind kind)
{
    Tipo->hide();
    pt->hide();
    TypePot->setVisible(kind == InputKind::Potentiometer);
    fili->setVisible(kind == InputKind::Resistance);
    Linear->hide();
    umis->hide();
    Label5->hide();
    BrkOnOff->setVisible(kind != InputKind::Current);
    Label9->setVisible(kind != InputKind::Current);
}

void Program::Strumento_Click()
{
    auto &ed = state::editor();
    if (ed.In_Caricamento)
        return;
    TypePot->hide();
    ed.Dati_Modificati = true;

    const QString text = Strumento->Text();
    // The kind is told by the entry's text; a position the family's list lacks matches nothing.
    auto is = [&](InputKind kind) {
        const int position = codec::List_Position(kind);
        return position < Strumento->ListCount() && text == Strumento->List(position);
    };

    if (is(InputKind::Thermocouple)) {
        chooseThermocouple();
    } else {
        Giunto[0]->hide();
        valore_offset_cjc->hide();
        Label22->hide();
        applyDampingRule();
    }
    if (is(InputKind::Rtd))
        chooseRtd();
    for (const KindRow &row : fixedKinds)
        if (is(row.kind))
            chooseFixedKind(row.kind);

    writeInputLimits();

    if (outputRangeUnread_) {
        outputRangeUnread_ = false;
        Vuscite_Click();
    }

    // Every point the points dialog can hold starts again from zero.
    for (int i = 0; i <= 28; ++i) {
        ed.Punti_Fisico[i] = 0;
        ed.Punti_Ingresso[i] = 0;
    }
    for (int i = 0; i <= 5; ++i) {
        ed.Giunto_Fisico[i] = 0;
        ed.Giunto_Ingresso[i] = 0;
    }
    ed.exactPoints = {};
}

// The thermocouple's controls, then type K through Tipo_Click: its limits and default range.
// Pending window events run first, before any control changes.
void Program::chooseThermocouple()
{
    QCoreApplication::processEvents();
    BrkOnOff->show();
    Label9->show();
    if (codec::Has_Break_Level(state::editor().id.Modello_Disp)) {
        Label24->show();
        lev_brk_856->show();
    }
    Linear->show();
    Giunto[0]->show();
    Tipo->show();
    umis->show();
    Label5->show();
    fili->hide();
    pt->hide();
    setCaptions(*CtlRangeIn, inputRangeCaptions(InputKind::Thermocouple));
    selectFirst(Tipo, 0);
    valore_offset_cjc->show();
    Label22->show();
    applyDampingRule();
}

// Pt100 through pt_Click gives the limits; the default range is the kind's own, 0 to 100 °C.
void Program::chooseRtd()
{
    BrkOnOff->show();
    Label9->show();
    setCaptions(*CtlRangeIn, inputRangeCaptions(InputKind::Rtd));
    Linear->show();
    pt->show();
    fili->show();
    umis->show();
    Label5->show();
    Tipo->hide();
    selectFirst(pt, 0);
    selectFirst(fili, 1);
    CtlRangeIn->setTextMaxP(Converti_Gradi(100));
    CtlRangeIn->setTextMinP(Converti_Gradi(0));
    valore_offset_cjc->hide();
    Label22->hide();
    applyDampingRule();
}

void Program::chooseFixedKind(InputKind kind)
{
    auto &ed = state::editor();
    const KindRow *found = fixedKindRow(kind);
    if (!found)
        return;
    const KindRow &row = *found;

    if (row.controlsFirst)
        showKindControls(kind);
    const FixedLimits limits = fixedKindLimits(row);
    ed.Min_Ingr = limits.lower;
    ed.Max_Ingr = limits.upper;
    ed.Span_Min_Ingr = QString::fromUtf8(limits.span);
    ed.Unita_Ingr = QString::fromUtf8(row.unit);
    CtlRangeIn->setTextMinP(QString::fromUtf8(row.rangeLow));
    CtlRangeIn->setTextMaxP(QString::fromUtf8(row.rangeHigh));
    setCaptions(*CtlRangeIn, inputRangeCaptions(kind));
    if (!row.controlsFirst)
        showKindControls(kind);
    if (row.list == KindList::FirstPotRange)
        selectFirst(TypePot, 0);
    else if (row.list == KindList::ThreeWires)
        selectFirst(fili, 1);
    // Every kind, voltage too, applies the damping rule, so the damping controls never keep a
    // previous kind's state.
    applyDampingRule();
}

void Program::Tipo_Click()
{
    Giunto[0]->show();
    Giunto[0]->setEnabled(true);
    const int index = Tipo->ListIndex();
    if (index >= 0 && index < 8) {
        if (!codec::Junction_Box_Enabled(index))
            Giunto[0]->setEnabled(false);
        applyTypeRow(*this, thermocouples[index]);
    }
    writeInputLimits();
}

void Program::pt_Click()
{
    auto &ed = state::editor();
    if (ed.In_Caricamento)
        return;
    const int index = pt->ListIndex();
    if (index >= 0 && index < 4)
        applyTypeRow(*this, rtds[index]);
    writeInputLimits();
}

void Program::TypePot_Click()
{
    auto &ed = state::editor();
    if (ed.In_Caricamento)
        return;
    ed.Max_Ingr = 100;
    ed.Min_Ingr = 0;
    const int index = TypePot->ListIndex();
    if (index >= 0 && index <= 2)
        ed.Span_Min_Ingr = QStringLiteral("10");
    writeInputLimits();
}

void Program::umis_Click()
{
    auto &ed = state::editor();
    ed.Dati_Modificati = true;
    Centigradi = !Centigradi;

    // One unit's conversion, applied to the limits, the RTD span and the typed range.
    float (*convert)(float) =
        Centigradi ? static_cast<float (*)(float)>(Fahr_Cent) : static_cast<float (*)(float)>(Cent_Fahr);
    float (*convertNumber)(double) =
        Centigradi ? static_cast<float (*)(double)>(Fahr_Cent) : static_cast<float (*)(double)>(Cent_Fahr);

    Label5->setCaption(resText(Centigradi ? 108 : 109));
    ed.Max_Ingr = convert(ed.Max_Ingr);
    ed.Min_Ingr = convert(ed.Min_Ingr);
    if (codec::Input_Kind_At(Strumento->ListIndex()) == InputKind::Rtd) {
        // A span is a temperature difference: only the factor applies.
        const double factor = Centigradi ? 5.0 / 9.0 : 9.0 / 5.0;
        ed.Span_Min_Ingr = platform::CStrSingle(float(platform::Val(ed.Span_Min_Ingr) * factor));
    }
    if (ed.Codice_Ingresso <= 24)
        ed.Unita_Display = Centigradi ? QStringLiteral("  °C") : QStringLiteral("  °F");
    ed.Unita_Ingr = Centigradi ? QStringLiteral("°C") : QStringLiteral("°F");

    // A range text that is not a number, or whose converted value a 32-bit float cannot
    // hold, stays as it is; the range check reports it.
    auto convertRange = [&](const QString &text) -> std::optional<float> {
        double value = 0;
        if (!platform::tryCDbl(text, value))
            return std::nullopt;
        const double converted = Centigradi ? codec::Fahr_Cent_Exact(value) : codec::Cent_Fahr_Exact(value);
        if (!std::isfinite(converted) || std::fabs(converted) > double(FLT_MAX))
            return std::nullopt;
        return convertNumber(value);
    };
    if (const auto high = convertRange(CtlRangeIn->TextMaxP()))
        CtlRangeIn->setTextMaxP(*high);
    if (const auto low = convertRange(CtlRangeIn->TextMinP()))
        CtlRangeIn->setTextMinP(*low);
    writeInputLimits();
}

void Program::Vuscite_Click()
{
    const int index = Vuscite->ListIndex();
    const std::optional<QString> limits = outputLimitsText(state::editor().id.Famiglia_Disp, index);
    if (index == 0) {
        CtlRangeOut->setUnitM(QStringLiteral("mA"));
        setCaptions(*CtlRangeOut, outputRangeCaptions(index));
        CtlRangeOut->setTextMaxP(20);
        CtlRangeOut->setTextMinP(4);
        CtlRangeOut->setSpanMin(*limits);
    } else if (index == 1) {
        CtlRangeOut->setUnitM(QStringLiteral("V"));
        setCaptions(*CtlRangeOut, outputRangeCaptions(index));
        // A current-only family keeps the current output's limits.
        if (limits) {
            CtlRangeOut->setTextMaxP(10);
            CtlRangeOut->setTextMinP(0);
            CtlRangeOut->setSpanMin(*limits);
        }
    }
}

void Program::showChoiceCaptions()
{
    setCaptions(*CtlRangeIn, inputRangeCaptions(listedInputKind()));
    setCaptions(*CtlRangeOut, outputRangeCaptions(Vuscite->ListIndex()));
}
