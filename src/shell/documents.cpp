#include "shell/documents.h"

#include "codec/configuration.h"
#include "codec/decoder.h"
#include "codec/device_identity.h"
#include "codec/memory_map.h"
#include "codec/number_text.h"
#include "editor/device_lists.h"
#include "editor/points_math.h"
#include "editor/program.h"
#include "link_ui/video.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "shell/misura.h"
#include "state/state.h"
#include "state/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

using state::resText;

namespace shell {

namespace {

// Reading the window never runs a handler, so the order here only decides which range box
// a conversion error is found in first.
float rangeValue(const QString &text)
{
    return platform::CSng(text);
}

void applyUnit(Program &p, const DocumentRecord &r)
{
    if (p.Centigradi != platform::fromFileBool(r.Centigradi))
        p.umis_Click();
}

// Written next to the target and renamed over it, so a failed save leaves the previous
// document as it was. Every step is checked before the rename: the commit alone may report
// success for data that never reached the disk (a full disk shows only when the buffer is
// flushed), and renaming then would put an empty file in place of the document.
bool writeDocumentFile(const QString &path, const DocumentBytes &bytes)
{
    QSaveFile file(path);
    const qint64 size = qint64(bytes.size());
    bool ok = file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char *>(bytes.data()), size) == size
              && file.flush() && file.error() == QFileDevice::NoError;
    QString reason;
    if (!ok) {
        reason = file.errorString();
        file.cancelWriting();
    } else {
        ok = file.commit();
        if (!ok)
            reason = file.errorString();
    }
    if (!ok)
        platform::MsgBox(path + QStringLiteral("\n") + reason, platform::IconExclamation, platform::appTitle());
    return ok;
}

// The file's content when it is exactly one record. A file that cannot be read (no permission,
// a folder of that name, a read error) is no document of another format: `readError` then
// holds the system's reason.
std::optional<DocumentRecord> readDocumentFile(const QString &path, QString &readError)
{
    const QFileInfo info(path);
    // A pipe or a device could keep the open waiting: only files and folders are tried.
    if (info.exists() && !info.isFile() && !info.isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        readError = file.errorString();
        return std::nullopt;
    }
    const QByteArray data = file.read(qint64(documentRecordSize) + 1);
    if (file.error() != QFileDevice::NoError) {
        readError = file.errorString();
        return std::nullopt;
    }
    file.close();
    return readDocumentRecord(reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size()));
}

// As a failed save says it: the path and the system's reason.
void showUnreadable(const QString &path, const QString &reason)
{
    platform::MsgBox(path + QStringLiteral("\n") + reason, platform::IconExclamation, platform::appTitle());
}

void showInvalidFormat()
{
    platform::MsgBox(resText(174), platform::IconExclamation, platform::appTitle());
}

constexpr int textValueRefused = 297;
constexpr int textInputRange = 208, textOutputRange = 215;

// The limits the window gives the document's input range; none for a custom input, whose
// points replace its range boxes.
std::optional<Program::RangeLimits> documentInputLimits(const DocumentRecord &r)
{
    if (r.Custom != 0)
        return std::nullopt;
    using codec::InputKind;
    const InputKind kind = codec::Input_Kind_At(r.Strumento);
    const int typeEntry = kind == InputKind::Thermocouple ? r.Tipo : kind == InputKind::Rtd ? r.pt : 0;
    const bool temperature = kind == InputKind::Thermocouple || kind == InputKind::Rtd;
    const bool centigradi = !temperature || platform::fromFileBool(r.Centigradi);
    return Program::inputRangeLimits(kind, typeEntry, centigradi);
}

std::optional<Program::RangeLimits> documentOutputLimits(const DocumentRecord &r)
{
    return Program::outputRangeLimits(outputTypeEntry(r));
}

// The range whose minimum is not below its maximum, which the range control never takes; none
// when both ranges are in order. Values outside the limits are the user's to keep (below).
std::optional<QString> rangeFault(const DocumentRecord &r)
{
    if (r.Custom == 0 && !(r.inMin < r.inMax))
        return resText(textInputRange) + QStringLiteral(" Min");
    if (!(r.outMin < r.outMax))
        return resText(textOutputRange) + QStringLiteral(" Min");
    return std::nullopt;
}

// A range value in its box. A value the box's text would not give back (a read end, saved as
// the window held it behind its text) is shown as the read-back shows it and kept behind that
// text, so that an unchanged box programs it as the window it was saved from did.
struct RangeText {
    QString text;
    std::optional<double> exact;
};
RangeText rangeText(float value)
{
    const QString rounded = platform::Format(value, QString::fromLatin1(codec::kRangeTextPattern));
    float back = 0;
    if (CtlRange::readSingle(rounded, back) && back == value)
        return {platform::CStrSingle(value), std::nullopt};
    return {rounded, double(value)};
}

// A window without trips shows an output read near a nominal range as that range, with the
// difference in its regulators printed in tenths of a percent; behind the nominal texts it
// keeps the ends that, with those regulators, give the ends the transmitter held (19.996 behind
// "20." beside -3.1 %), and the document holds those. The open asks the read-back's own rule
// which range those held ends show, and takes it where its regulators print the document's:
// the open shows its texts, as the window did. The record cannot tell an end typed that near
// (19.995 beside 0 %) from one held: it shows as the read-back after its Start would show it.
// None for a reverse output, which the read-back shows as read.
struct NominalOutput {
    float upper = 0, lower = 0;
};
std::optional<NominalOutput> nominalOutputOf(const DocumentRecord &r)
{
    if (!platform::fromFileBool(r.mA4_20))
        return std::nullopt;
    const codec::DeviceIdentity &id = state::editor().id;
    const int outputType = outputTypeEntry(r);
    const double zero = r.Slider3 / 10.0, span = r.Slider4 / 10.0;
    const double upper = r.outMax, lower = r.outMin;
    const double atMin = lower + zero * (upper - lower) / 100, atMax = upper + span * (upper - lower) / 100;
    // A regulator prints its shift to the nearest tenth of a percent; the slack is the single
    // the document holds each end in. A read-back that moves a slider to its end shows that end
    // in the box, whatever it printed beyond it.
    const auto printsAsRegulator = [](double printed, double regulator) {
        const double end = codec::kRegulatorSliderEnd / 10.0;
        if (std::abs(regulator) == end && std::abs(printed) > end && printed * regulator > 0)
            return true;
        return std::abs(printed - regulator) <= 0.05 + 1e-4;
    };
    // The run takes the output code from the list and the lower end the box shows, whose sign
    // chooses between family 3's current outputs: a range counts under the code its own lower
    // end gives.
    for (const float lowerShown : {0.0f, -1.0f}) {
        const int code = codec::Output_Code(id.Famiglia_Disp, outputType, lowerShown);
        const codec::OutputRange range =
            codec::Nominal_Output_Range(id.Famiglia_Disp, id.Classe_Disp, code, atMin, atMax);
        if (range.asRead || codec::Output_Code(id.Famiglia_Disp, outputType, float(range.low)) != code)
            continue;
        if (printsAsRegulator(range.zeroPercent, zero) && printsAsRegulator(range.spanPercent, span))
            return NominalOutput{float(range.high), float(range.low)};
    }
    return std::nullopt;
}

// The output range's texts and the values kept behind them.
std::pair<RangeText, RangeText> outputTexts(const DocumentRecord &r)
{
    if (const std::optional<NominalOutput> nominal = nominalOutputOf(r))
        return {{platform::CStrSingle(nominal->upper), double(r.outMax)},
                {platform::CStrSingle(nominal->lower), double(r.outMin)}};
    return {rangeText(r.outMax), rangeText(r.outMin)};
}

// A range value outside the limits the window gives it: the range control asks whether to keep
// it, as its check asks for a typed one, each range's upper value first. Judged, as that check
// judges, by the value the box's text shows: an end kept behind "20." may lie a hair beyond.
enum class RangeBox { Input, Output };

// The range box of each value outside its limits, in the order the control asks about them.
std::vector<RangeBox> boxesOfValuesOutsideTheLimits(const DocumentRecord &r)
{
    std::vector<RangeBox> out;
    const auto shown = [](const RangeText &t) {
        float value = 0;
        return CtlRange::readSingle(t.text, value) ? value : float(t.exact.value_or(0));
    };
    const auto check = [&](const RangeText &max, const RangeText &min,
                           const std::optional<Program::RangeLimits> &limits, RangeBox box) {
        if (!limits)
            return;
        if (shown(max) > limits->upper)
            out.push_back(box);
        if (shown(min) < limits->lower)
            out.push_back(box);
    };
    check(rangeText(r.inMax), rangeText(r.inMin), documentInputLimits(r), RangeBox::Input);
    const auto [outUpper, outLower] = outputTexts(r);
    check(outUpper, outLower, documentOutputLimits(r), RangeBox::Output);
    return out;
}

// True when the user keeps every value outside the limits; the first Cancel refuses.
bool keepValuesOutsideTheLimits(Program &p, const DocumentRecord &r)
{
    for (const RangeBox box : boxesOfValuesOutsideTheLimits(r))
        if (!(box == RangeBox::Output ? p.CtlRangeOut : p.CtlRangeIn)->keepOutOfRange())
            return false;
    return true;
}

// A caption's words before its colon: "Sensor Burn-out: Up" names the setting.
QString captionName(int id)
{
    const QString caption = resText(id);
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    return (colon < 0 ? caption : caption.left(colon)).trimmed();
}

// A record field as the window calls it, with the value where the field is a count.
QString fieldName(DocumentField field, const DocumentRecord &r)
{
    using F = DocumentField;
    const auto counted = [](int id, int count) { return resText(id) + QStringLiteral(" = ") + QString::number(count); };
    switch (field) {
    case F::Kind: return resText(88);
    case F::ThermocoupleType: return resText(31);
    case F::RtdType: return resText(32);
    // The wires of the input they are wires of.
    case F::Wires: return resText(codec::Input_Kind_At(r.Strumento) == codec::InputKind::Resistance ? 154 : 32);
    case F::PotRange: return resText(33);
    case F::OutputType: return resText(211);
    case F::Unit: return captionName(108);
    case F::Custom: return QStringLiteral("Custom");
    case F::BreakDirection: return captionName(175);
    case F::OutputDirection: return captionName(177);
    case F::Filter: return resText(228);
    case F::TripMode: return resText(223) + QStringLiteral(" ") + resText(226) + QStringLiteral("/") + resText(227);
    case F::Damping: return resText(241);
    case F::Trips: return resText(221);
    case F::BreakLevel: return QStringLiteral("Brk lev.");
    case F::Junction: return captionName(91);
    case F::Linear: return resText(102);
    case F::ZeroRegulator: return resText(245);
    case F::SpanRegulator: return resText(246);
    case F::InputMax: return resText(textInputRange) + QStringLiteral(" Max");
    case F::InputMin: return resText(textInputRange) + QStringLiteral(" Min");
    case F::OutputMax: return resText(textOutputRange) + QStringLiteral(" Max");
    case F::OutputMin: return resText(textOutputRange) + QStringLiteral(" Min");
    case F::Trip1High: return resText(249).arg(1);
    case F::Trip1Low: return resText(250).arg(1);
    case F::Trip2High: return resText(249).arg(2);
    case F::Trip2Low: return resText(250).arg(2);
    case F::TripDelay: return resText(240);
    case F::SensorCount: return counted(244, r.Num_Punti);
    case F::JunctionCount: return counted(243, r.Num_Punti_Giunto);
    case F::SensorPoints: return resText(247);
    case F::JunctionPoints: return resText(165);
    }
    return QString();
}

// A field as the refusal names it: the regulators and the break level by their labels in the
// window, every other field as `fieldName` names it.
QString refusedField(const Program &p, DocumentField field, const DocumentRecord &r)
{
    switch (field) {
    case DocumentField::ZeroRegulator: return p.Label17->Caption();
    case DocumentField::SpanRegulator: return p.Label18->Caption();
    case DocumentField::BreakLevel: return p.Label24->Caption();
    default: return fieldName(field, r);
    }
}

// The points dialog has a junction page for a thermocouple with internal compensation.
bool junctionPage(const DocumentRecord &r)
{
    return codec::Has_Junction_Page(codec::Input_Kind_At(r.Strumento) == codec::InputKind::Thermocouple, r.Giunto == 1,
                                    codec::Junction_Box_Enabled(r.Tipo));
}

// The cells show the singles the tables hold.
template <typename Points> QStringList cells(const Points &points, int n, double DocumentPoint::*member)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << platform::CStrSingle(float(points[i].*member));
    return out;
}

// The points as the points dialog's OK would check its sensor page once the open has shown
// them: the sensor count for this transmitter's class, the electrical column rising, every
// physical value and the appended point a single. The junction points are the ones a
// transmitter may hold (a read-back shows junction temperatures beyond the dialog's limits):
// only columns that do not rise are refused.
std::optional<QString> pointsFault(const DocumentRecord &r)
{
    namespace pm = editor::points;
    const int largest = pm::maxPoints(state::editor().id.Classe_Disp);
    if (r.Num_Punti > largest)
        return fieldName(DocumentField::SensorCount, r);
    const int n = r.Num_Punti;
    const QStringList fisico = cells(r.Punti, n, &DocumentPoint::fisico);
    const QStringList volt = cells(r.Punti, n, &DocumentPoint::ingresso);
    if (pm::verificaPunti(QString::number(n), volt, largest) || pm::checkPhysicalPoints(fisico, volt, n))
        return fieldName(DocumentField::SensorPoints, r);

    const int m = r.Num_Punti_Giunto;
    if (junctionPage(r))
        for (int i = 0; i + 1 < m; ++i)
            if (!(float(r.Giunto_Punti[i + 1].fisico) > float(r.Giunto_Punti[i].fisico))
                || !(float(r.Giunto_Punti[i + 1].ingresso) > float(r.Giunto_Punti[i].ingresso)))
                return fieldName(DocumentField::JunctionPoints, r);
    return std::nullopt;
}

// Whether the points dialog's OK takes the document's junction page as it stands: a junction
// table beyond the dialog's limits, or none at all, is applied without the dialog, as the
// read-back applies the tables it reads.
bool pointsDialogTakesJunctionPage(const DocumentRecord &r)
{
    if (!junctionPage(r))
        return true;
    const int m = r.Num_Punti_Giunto;
    if (m < documentMinJunctionPoints)
        return false;
    return !editor::points::verificaGiunto(cells(r.Giunto_Punti, m, &DocumentPoint::fisico),
                                           cells(r.Giunto_Punti, m, &DocumentPoint::ingresso), m,
                                           !platform::fromFileBool(r.Centigradi));
}

QString dialogFilter(const QString &beforeParenthesis)
{
    const QString ext = state::shell().Estensione_File;
    return resText(110) + beforeParenthesis + QStringLiteral("(*.") + ext + QStringLiteral(")|*.") + ext
           + QStringLiteral("| ") + resText(111) + QStringLiteral(" (*.*)|*.*|");
}

} // namespace

QString saveDialogFilter()
{
    return dialogFilter(QStringLiteral(" "));
}
QString openDialogFilter()
{
    return dialogFilter(QString());
}

QString documentCaption()
{
    return resText(180) + QStringLiteral("  ( ") + Nome_File(state::shell().File_Corrente) + QStringLiteral(" )");
}

void setDocumentCaption()
{
    if (Misura *main = MisuraForm().peek())
        main->setCaption(documentCaption());
}

namespace {

void storeSelections(const Program &p, DocumentRecord &r)
{
    r.Strumento = int16_t(p.Strumento->ListIndex());
    r.fili = int16_t(p.fili->ListIndex());
    r.pt = int16_t(p.pt->ListIndex());
    r.Tipo = int16_t(p.Tipo->ListIndex());
    r.TypePot = int16_t(p.TypePot->ListIndex());
}

// A range box's value: the value the box keeps behind the text it still shows (a read end, which
// its rounded text would move by a step of the transmitter's code), else its text.
float rangeValue(const QString &text, std::optional<double> exact)
{
    return exact ? float(*exact) : rangeValue(text);
}

// False when a range box holds no number.
bool storeRanges(const Program &p, DocumentRecord &r)
{
    try {
        r.inMax = rangeValue(p.CtlRangeIn->TextMaxP(), p.CtlRangeIn->exactMax());
        r.inMin = rangeValue(p.CtlRangeIn->TextMinP(), p.CtlRangeIn->exactMin());
        r.outMax = rangeValue(p.CtlRangeOut->TextMaxP(), p.CtlRangeOut->exactMax());
        r.outMin = rangeValue(p.CtlRangeOut->TextMinP(), p.CtlRangeOut->exactMin());
    } catch (const platform::RunTimeError &) {
        return false;
    }
    return true;
}

// A regulator as the run programs it: the position, in tenths of a percent, that its box's
// text stands for. A read-back shows a regulator beyond the slider's ends in the box, with the
// slider at its end, and the run takes the box's value; the slider alone would hold its end.
// A text that is no number, or one beyond what a stored regulator byte holds, leaves the
// slider's position.
int16_t regulatorPosition(const platform::TextBox &box, const platform::Slider &slider)
{
    double percent = 0;
    if (!platform::tryCDbl(box.Text(), percent))
        return int16_t(slider.Value());
    try {
        const int32_t tenths = platform::CLng(percent * 10);
        if (codec::Regulator_Byte_Holds(tenths))
            return int16_t(tenths);
    } catch (const platform::RunTimeError &) {
    }
    return int16_t(slider.Value());
}

// The output type, junction, linearisation, regulators, language, unit, directions and filter.
void storeSettings(const Program &p, DocumentRecord &r)
{
    r.Vuscite = p.Vuscite->ListIndex() == 1 ? int16_t(-1) : int16_t(0);
    r.Giunto = int16_t(p.Giunto[0]->Value());
    r.Linear = int16_t(p.Linear->Value());
    r.Slider3 = regulatorPosition(*p.AdjMax, *p.Slider3);
    r.Slider4 = regulatorPosition(*p.AdjMin, *p.Slider4);
    r.Offset_Lingua = state::shell().Offset_Lingua;
    r.Centigradi = platform::toFileBool(p.Centigradi);
    r.BreakDown = platform::toFileBool(p.BreakDown());
    r.mA4_20 = platform::toFileBool(p.mA4_20);
    r.Filtro = platform::toFileBool(state::editor().Filtro_Attivo);
}

// The custom input's points, as the user entered them.
void storePoints(DocumentRecord &r, bool junctionPageShown, DocumentExtras &extras)
{
    const auto &ed = state::editor();
    r.Custom = -1;
    // The user's count: the stored table minus its extrapolated point.
    const int n = std::clamp(codec::Last_User_Point(ed.Num_Punti - 1, ed.Punto_Aggiunto) + 1, 0, documentSensorSlots);
    int m = std::clamp(int(ed.Num_Punti_Giunto), 0, documentJunctionSlots);
    // The points dialog counts two junction points even when its junction page was never
    // shown (the junction ticked after its OK): a table without a single point is none. An
    // input without a junction page keeps its count, which shapes the tables' layout (for a
    // resistive input the junction bit is a wire bit).
    bool junctionPoints = !junctionPageShown;
    for (int i = 0; i < m; ++i)
        junctionPoints = junctionPoints || ed.Giunto_Fisico[i] != 0 || ed.Giunto_Ingresso[i] != 0;
    if (!junctionPoints)
        m = 0;
    r.Num_Punti = int16_t(n);
    r.Num_Punti_Giunto = int16_t(m);
    // The range a custom input hands programming: its first and its last user point as the
    // window holds them (the points dialog's OK writes the same into the range boxes), or the
    // range end read that a point still as read keeps behind it. A read point holds its rounded
    // text, and the value read stays behind it in the table.
    if (n > 0)
        customRange(r.inMax, r.inMin);
    // Each point as a run takes it: the value read behind a point the window still holds
    // as read.
    const auto &x = ed.exactPoints;
    for (int i = 0; i < n; ++i)
        r.Punti[i] = {state::pointForRun(ed.Punti_Fisico[i], x.fisico[i]),
                      state::pointForRun(ed.Punti_Ingresso[i], x.ingresso[i])};
    // The point an even table appended, in the slot after the user's: one read stands a step
    // off the extrapolation of the points shown, and the run takes it as read.
    if (ed.Punto_Aggiunto && n % 2 == 0 && n > 0 && n < documentSensorSlots) {
        r.Punti[n] = {state::pointForRun(ed.Punti_Fisico[n], x.fisico[n]),
                      state::pointForRun(ed.Punti_Ingresso[n], x.ingresso[n])};
        extras.appendedPoint = true;
    }
    for (int i = 0; i < m; ++i)
        r.Giunto_Punti[i] = {state::pointForRun(ed.Giunto_Fisico[i], x.giuntoFisico[i]),
                             state::pointForRun(ed.Giunto_Ingresso[i], x.giuntoIngresso[i])};
}

// The damping and the break level as the run takes them from the window, where the model has
// them: the damping box's seconds, and the level the run sends (the list's entry, by the output
// type; without an entry chosen, the level read back).
void storeModelSettings(const Program &p, DocumentRecord &r, DocumentExtras &extras)
{
    const codec::DeviceIdentity &id = state::editor().id;
    double seconds = 0;
    if (codec::Has_Damping(id.Modello_Disp) && platform::tryCDbl(p.valore_damp->Text(), seconds)
        && std::isfinite(seconds) && std::fabs(seconds) <= double(FLT_MAX)) {
        r.Damping = float(seconds);
        extras.damping = true;
    }
    if (codec::Has_Break_Level(id.Modello_Disp)) {
        const int entry = p.lev_brk_856->ListIndex();
        const int level = entry < 0                     ? state::codec().Livello_Brk
                          : entry == 0                  ? codec::kLivelloBrkNone
                          : p.Vuscite->ListIndex() == 1 ? codec::kLivelloBrkVoltage
                                                        : codec::kLivelloBrkCurrent;
        // Another program's level has no place in the record: the transmitter keeps its own.
        if (isCarriedBreakLevel(level))
            extras.Livello_Brk = std::uint8_t(level);
    }
}

} // namespace

bool documentFromWindow(Program &p, DocumentRecord &r)
{
    const auto &ed = state::editor();
    r = DocumentRecord{};
    DocumentExtras extras;
    extras.Famiglia_Disp = ed.id.Famiglia_Disp;
    extras.Classe_Disp = ed.id.Classe_Disp;

    storeSelections(p, r);
    if (!storeRanges(p, r))
        return false;
    storeSettings(p, r);
    if (ed.Ingresso_Custom)
        storePoints(r, junctionPage(r), extras);
    if (codec::Has_Trips(ed.id.Classe_Disp)) {
        r.tripPoints = ed.tripPoints;
        r.Ritardo_Soglie = ed.Ritardo_Soglie;
        r.Modo_Soglie = ed.Modo_Soglie;
    }
    storeModelSettings(p, r, extras);
    r.Extras = extrasField(extras);
    return true;
}

DocumentLimits documentLimits(const Program &p)
{
    DocumentLimits l;
    l.kinds = p.Strumento->ListCount();
    l.thermocouples = p.Tipo->ListCount();
    l.rtds = p.pt->ListCount();
    l.wires = p.fili->ListCount();
    l.potRanges = p.TypePot->ListCount();
    l.outputs = p.Vuscite->ListCount();
    return l;
}

namespace {

// The kind first: each selection runs its handler, whose defaults the later steps overwrite.
void applyInput(Program &p, const DocumentRecord &r)
{
    p.Strumento->setListIndex(r.Strumento);
    // The unit before the type: the type's handler then gives the limits and the minimum span
    // of the document's unit, whatever unit the window was in before.
    switch (codec::Input_Kind_At(r.Strumento)) {
    case codec::InputKind::Thermocouple:
        applyUnit(p, r);
        p.Tipo->setListIndex(r.Tipo);
        p.Giunto[0]->setValue(r.Giunto);
        p.Linear->setValue(r.Linear);
        break;
    case codec::InputKind::Rtd:
        applyUnit(p, r);
        p.pt->setListIndex(r.pt);
        p.fili->setListIndex(r.fili);
        p.Linear->setValue(r.Linear);
        break;
    case codec::InputKind::Potentiometer: p.TypePot->setListIndex(r.TypePot); break;
    case codec::InputKind::Resistance: p.fili->setListIndex(r.fili); break;
    default: break;
    }
}

void setRange(CtlRange &c, const RangeText &upper, const RangeText &lower)
{
    c.setTextMaxP(upper.text, upper.exact);
    c.setTextMinP(lower.text, lower.exact);
}

// A regulator position beyond the slider's ends is shown as a read-back shows it: the slider
// at its end, the box with the value, which the run programs. The box is written either way:
// a slider already at that position raises no change.
void applyRegulator(platform::Slider &slider, platform::TextBox &box, int position)
{
    slider.setValue(std::clamp(position, slider.Min(), slider.Max()));
    const bool beyond = position < slider.Min() || position > slider.Max();
    box.setText(beyond ? platform::Format(position / 10.0, QStringLiteral("#0.#")) : platform::CStr(position / 10.0));
}

// The regulators, then each range after the selection that puts in its defaults.
void applyRanges(Program &p, const DocumentRecord &r)
{
    applyRegulator(*p.Slider3, *p.AdjMax, r.Slider3);
    applyRegulator(*p.Slider4, *p.AdjMin, r.Slider4);
    p.keepRegulatorsShown();
    setRange(*p.CtlRangeIn, rangeText(r.inMax), rangeText(r.inMin));
    p.Vuscite->setListIndex(outputTypeEntry(r));
    const auto [upper, lower] = outputTexts(r);
    setRange(*p.CtlRangeOut, upper, lower);
}

void applyDirections(Program &p, const DocumentRecord &r)
{
    p.setBreakDown(platform::fromFileBool(r.BreakDown));
    p.Label9->setCaption(resText(p.BreakDown() ? 175 : 176));
    p.mA4_20 = platform::fromFileBool(r.mA4_20);
    p.Label15->setCaption(resText(p.mA4_20 ? 177 : 178));
}

// A document's point as the points dialog's cell shows it, held in the table; a point the
// cell's text would not give back (one read from a transmitter) is kept behind it, as the
// read-back keeps it.
void holdPointAsCellShows(double value, float &held, state::ExactPoint &exact)
{
    float shown = float(value);
    if (!CtlRange::readSingle(platform::CStrSingle(shown), shown))
        shown = float(value);
    held = shown;
    if (double(shown) != value)
        exact.keep(shown, value);
}

// The user point `i` (the first or the last) as the window held it, when the document's range
// end `held` is its rounded text or the range end read behind it: the range programming takes
// from the points stays that of the window the document was saved from.
void showPointAsRangeEnd(const DocumentRecord &r, int i, float held, std::optional<double> &rangeEnd)
{
    auto &ed = state::editor();
    const double value = state::pointForRun(ed.Punti_Fisico[i], ed.exactPoints.fisico[i]);
    if (double(held) == value)
        return;
    // A range end read, which the table gives back only to a few hundred-thousandths of
    // the span: kept behind the point as the read-back keeps it, the point shown rounded as
    // the read-back shows it.
    const bool rangeRead = codec::Agrees_With_Range_End_Read(value, held, r.inMin, r.inMax);
    if (rangeRead)
        rangeEnd = double(held);
    for (const char *pattern : {"####0.#", "####0"}) {
        float rounded = 0;
        if (CtlRange::readSingle(platform::Format(value, QString::fromLatin1(pattern)), rounded)
            && (rounded == held || rangeRead)) {
            ed.Punti_Fisico[i] = rounded;
            ed.exactPoints.fisico[i].keep(rounded, value);
            return;
        }
    }
}

// The user's sensor points, the first and the last shown as the range the document holds.
void applySensorPoints(const DocumentRecord &r)
{
    auto &ed = state::editor();
    const int n = r.Num_Punti;
    for (int i = 0; i < n; ++i) {
        holdPointAsCellShows(r.Punti[i].fisico, ed.Punti_Fisico[i], ed.exactPoints.fisico[i]);
        holdPointAsCellShows(r.Punti[i].ingresso, ed.Punti_Ingresso[i], ed.exactPoints.ingresso[i]);
    }
    if (n > 0) {
        showPointAsRangeEnd(r, 0, r.inMin, ed.exactPoints.rangeMin);
        showPointAsRangeEnd(r, n - 1, r.inMax, ed.exactPoints.rangeMax);
    }
}

void applyJunctionPoints(const DocumentRecord &r)
{
    auto &ed = state::editor();
    // A document without junction points leaves none of an earlier one in use.
    ed.Giunto_Fisico.fill(0);
    ed.Giunto_Ingresso.fill(0);
    for (int i = 0; i < r.Num_Punti_Giunto; ++i) {
        holdPointAsCellShows(r.Giunto_Punti[i].fisico, ed.Giunto_Fisico[i], ed.exactPoints.giuntoFisico[i]);
        holdPointAsCellShows(r.Giunto_Punti[i].ingresso, ed.Giunto_Ingresso[i], ed.exactPoints.giuntoIngresso[i]);
    }
}

// An even count gets its appended point: the one the record holds after the user's (a point
// read stands a step off the extrapolation), else extrapolated as the points dialog's OK would
// give it, so the table handed to programming is complete without opening the dialog. True
// when the record held it.
bool applyAppendedPoint(const DocumentRecord &r)
{
    auto &ed = state::editor();
    const int n = r.Num_Punti;
    ed.Punto_Aggiunto = n % 2 == 0;
    ed.Num_Punti = int16_t(n + (ed.Punto_Aggiunto ? 1 : 0));
    const std::optional<DocumentExtras> extras = documentExtras(r);
    const bool appendedHeld = ed.Punto_Aggiunto && extras && extras->appendedPoint;
    if (appendedHeld) {
        holdPointAsCellShows(r.Punti[n].fisico, ed.Punti_Fisico[n], ed.exactPoints.fisico[n]);
        holdPointAsCellShows(r.Punti[n].ingresso, ed.Punti_Ingresso[n], ed.exactPoints.ingresso[n]);
    } else if (ed.Punto_Aggiunto) {
        const auto extrapolate = [n](const std::array<float, 30> &column) {
            const double last = column[n - 1];
            return float(last + (last - double(column[0])) / 40);
        };
        ed.Punti_Fisico[n] = extrapolate(ed.Punti_Fisico);
        ed.Punti_Ingresso[n] = extrapolate(ed.Punti_Ingresso);
    }
    return appendedHeld;
}

// The sensor points as the open applied them, before the points dialog may change them.
struct PointsOpened {
    std::array<float, 30> fisico{}, ingresso{};
    state::ExactPoints exact;
};

PointsOpened pointsOpened()
{
    const auto &ed = state::editor();
    return {ed.Punti_Fisico, ed.Punti_Ingresso, ed.exactPoints};
}

// The points dialog that the box opened extrapolates the appended point again from its cells
// at its OK: where the user's points stayed as the document gave them, the point the document
// holds is put back.
void putBackHeldAppendedPoint(const PointsOpened &opened, int n)
{
    auto &ed = state::editor();
    const bool appendedMoved = ed.Punti_Fisico[n] != opened.fisico[n] || ed.Punti_Ingresso[n] != opened.ingresso[n]
                               || ed.exactPoints.fisico[n].isKept() != opened.exact.fisico[n].isKept()
                               || ed.exactPoints.ingresso[n].isKept() != opened.exact.ingresso[n].isKept();
    if (!appendedMoved)
        return;
    for (int i = 0; i < n; ++i)
        if (ed.Punti_Fisico[i] != opened.fisico[i] || ed.Punti_Ingresso[i] != opened.ingresso[i])
            return;
    ed.Punti_Fisico[n] = opened.fisico[n];
    ed.Punti_Ingresso[n] = opened.ingresso[n];
    ed.exactPoints.fisico[n] = opened.exact.fisico[n];
    ed.exactPoints.ingresso[n] = opened.exact.ingresso[n];
}

// An unticked box opens the points dialog; its Annulla unticks the box again. Tables the
// dialog's OK would refuse are applied as the read-back applies them, without it. False when
// the dialog was cancelled.
bool tickCustomBox(Program &p, const DocumentRecord &r)
{
    auto &ed = state::editor();
    const bool interactive = ed.Modo_Interattivo;
    if (!pointsDialogTakesJunctionPage(r))
        ed.Modo_Interattivo = false;
    p.Custom->setValue(1);
    ed.Modo_Interattivo = interactive;
    return p.Custom->Value() == 1;
}

// The custom box last, after the tables it hands the points window. False when the points
// dialog that the box opened was cancelled.
bool applyPoints(Program &p, const DocumentRecord &r)
{
    auto &ed = state::editor();
    if (r.Custom == 0) {
        // A document without points leaves no points table of an earlier one in use.
        ed.Ingresso_Custom = false;
        p.Custom->setValue(0);
        return true;
    }
    ed.Ingresso_Custom = true;
    // The document's points stand for themselves, whatever a read put behind the tables.
    ed.exactPoints = {};
    applySensorPoints(r);
    applyJunctionPoints(r);
    const bool appendedHeld = applyAppendedPoint(r);
    const PointsOpened opened = pointsOpened();
    // No junction points: the counts the points dialog's OK leaves without a junction page
    // (two), whatever an earlier document counted.
    const int m = r.Num_Punti_Giunto;
    const int junctionCount = m > 0 ? m : documentMinJunctionPoints;
    ed.Num_Punti_Giunto = int16_t(junctionCount);
    ed.Ultimo_Punto = int16_t(ed.Num_Punti - 1);
    ed.Ultimo_Punto_Giunto = int16_t(junctionCount - 1);
    if (!tickCustomBox(p, r))
        return false;
    if (appendedHeld)
        putBackHeldAppendedPoint(opened, r.Num_Punti);
    return true;
}

// The damping and the break level the document carries, where this model has them: the
// damping box shows the seconds; the level selects the list's entry for it or, where the list
// offers none, is the level the run sends. A document that carries none leaves the
// transmitter's own.
void applyModelSettings(Program &p, const DocumentRecord &r)
{
    const std::optional<DocumentExtras> extras = documentExtras(r);
    if (!extras)
        return;
    const codec::DeviceIdentity &id = state::editor().id;
    if (extras->damping && codec::Has_Damping(id.Modello_Disp))
        p.valore_damp->setText(platform::CStrSingle(r.Damping));
    if (extras->Livello_Brk && codec::Has_Break_Level(id.Modello_Disp)) {
        if (p.lev_brk_856->ListCount() > 1)
            p.lev_brk_856->setListIndex(*extras->Livello_Brk == codec::kLivelloBrkNone ? 0 : 1);
        else
            state::codec().Livello_Brk = *extras->Livello_Brk;
    }
}

// What an open changes of the window, its own state and the editor's, so that an open the
// user cancels in the points dialog leaves them as they were.
struct WindowBefore {
    DocumentRecord record; // the window's choices, in the document's fields
    state::EditorState editor;
    bool centigradi = true;
    int vuscite = 0;
    int slider3 = 0, slider4 = 0;
    QString adjMax, adjMin;
    Program::KeptRegulators keptRegulators;
    int smChk = 0;
    int custom = 0;
    QString damping;
    int breakLevelEntry = -1;
    int16_t Livello_Brk = 0;
    struct Range {
        QString max, min, limits, unit;
        std::optional<double> exactMax, exactMin;
    };
    Range in, out;
    std::vector<std::pair<QWidget *, bool>> enabled;
};

WindowBefore::Range rangeOf(const CtlRange &c)
{
    return {c.TextMaxP(), c.TextMinP(), c.SpanMin(), c.UnitM(), c.exactMax(), c.exactMin()};
}

void restoreRange(CtlRange &c, const WindowBefore::Range &r)
{
    c.setSpanMin(r.limits);
    c.setUnitM(r.unit);
    c.setTextMaxP(r.max, r.exactMax);
    c.setTextMinP(r.min, r.exactMin);
}

WindowBefore windowBefore(Program &p)
{
    WindowBefore b;
    storeSelections(p, b.record);
    storeSettings(p, b.record);
    b.editor = state::editor();
    b.centigradi = p.Centigradi;
    b.vuscite = p.Vuscite->ListIndex();
    b.slider3 = p.Slider3->Value();
    b.slider4 = p.Slider4->Value();
    b.adjMax = p.AdjMax->Text();
    b.adjMin = p.AdjMin->Text();
    b.keptRegulators = p.keptRegulators();
    b.smChk = p.SmChk->Value();
    b.custom = p.Custom->Value();
    b.damping = p.valore_damp->Text();
    b.breakLevelEntry = p.lev_brk_856->ListIndex();
    b.Livello_Brk = state::codec().Livello_Brk;
    b.in = rangeOf(*p.CtlRangeIn);
    b.out = rangeOf(*p.CtlRangeOut);
    for (QWidget *w : std::initializer_list<QWidget *>{p.Strumento, p.Tipo, p.pt, p.fili, p.BrkOnOff, p.ExitVers})
        b.enabled.emplace_back(w, w->isEnabled());
    return b;
}

// The same controls again in the same order, with no dialog shown, then the state the
// handlers wrote over.
void restoreWindow(Program &p, const WindowBefore &b)
{
    state::editor().Modo_Interattivo = false;
    if (p.Centigradi != b.centigradi)
        p.umis_Click();
    applyInput(p, b.record);
    p.Slider3->setValue(b.slider3);
    p.Slider4->setValue(b.slider4);
    p.AdjMax->setText(b.adjMax);
    p.AdjMin->setText(b.adjMin);
    if (b.vuscite >= 0)
        p.Vuscite->setListIndex(b.vuscite);
    restoreRange(*p.CtlRangeIn, b.in);
    restoreRange(*p.CtlRangeOut, b.out);
    applyDirections(p, b.record);
    p.SmChk->setValue(b.smChk);
    p.Custom->setValue(b.custom);
    p.valore_damp->setText(b.damping);
    p.lev_brk_856->setListIndex(b.breakLevelEntry);
    state::codec().Livello_Brk = b.Livello_Brk;
    state::editor() = b.editor;
    // The open kept the document's regulators in place of those read.
    p.restoreKeptRegulators(b.keptRegulators);
    for (const auto &[w, on] : b.enabled)
        w->setEnabled(on);
}

} // namespace

std::optional<QString> documentFault(const DocumentRecord &r)
{
    if (auto f = rangeFault(r))
        return f;
    if (r.Custom != 0)
        return pointsFault(r);
    return std::nullopt;
}

std::optional<DocumentField> documentIdentityFault(const DocumentRecord &r, const codec::DeviceIdentity &id)
{
    const std::optional<DocumentExtras> saved = documentExtras(r);
    if (!saved)
        return std::nullopt;
    if (codec::Input_Kind_At(r.Strumento) == codec::InputKind::Potentiometer
        && editor::potentiometerRangeId(saved->Famiglia_Disp, r.TypePot)
               != editor::potentiometerRangeId(id.Famiglia_Disp, r.TypePot))
        return DocumentField::PotRange;
    // The record's trip fields of a transmitter without trips are no trips: applied, they would
    // set this one's to zero.
    if (!codec::Has_Trips(saved->Classe_Disp) && codec::Has_Trips(id.Classe_Disp))
        return DocumentField::Trips;
    return std::nullopt;
}

bool applyDocument(Program &p, const DocumentRecord &r)
{
    auto &ed = state::editor();
    applyInput(p, r);
    applyRanges(p, r);
    applyDirections(p, r);
    p.SmChk->setValue(r.Filtro != 0 ? 1 : 0);
    if (codec::Has_Trips(ed.id.Classe_Disp)) {
        ed.tripPoints = r.tripPoints;
        ed.Ritardo_Soglie = r.Ritardo_Soglie;
        ed.Modo_Soglie = r.Modo_Soglie;
    }

    applyModelSettings(p, r);
    if (!applyPoints(p, r))
        return false;
    // Ranges the user never typed get the span question at Start.
    p.CtlRangeIn->markSpanUnchecked();
    p.CtlRangeOut->markSpanUnchecked();
    // Ends kept behind a nominal range hold beside the regulators opened with them; none of
    // an earlier read-back's ties stays.
    if (nominalOutputOf(r))
        p.tieOutputEndsToRegulators();
    else
        p.untieOutputEndsFromRegulators();
    return true;
}

} // namespace shell

QString Nome_File(const QString &path)
{
    qsizetype position = path.size(); // 1-based, as the scan counts
    while (position > 1 && path.at(position - 1) != QLatin1Char('/'))
        --position;
    if (position <= 1)
        return path;
    return path.mid(position);
}

bool Salva_File()
{
    auto &sh = state::shell();
    Program &program = ProgramForm().get();

    shell::DocumentRecord record;
    if (!shell::documentFromWindow(program, record)) {
        platform::MsgBox(resText(153), platform::IconExclamation);
        return false;
    }
    sh.Dati_File = shell::writeDocumentRecord(record);

    QString name = sh.File_Corrente;
    const bool ask = sh.File_Corrente.left(4) == QLatin1String("DfLt") || sh.Salva_Con_Nome;
    if (ask) {
        sh.Salva_Con_Nome = false;
        platform::FileDialogRequest request;
        request.title = resText(112);
        request.defaultExt = sh.Estensione_File;
        request.filter = shell::saveDialogFilter();
        request.confirmOverwrite = true;
        request.initialDir = platform::currentFolder();
        name = platform::dialogs().saveFile(request);
    }
    if (name.isEmpty())
        return false;

    const QString path = platform::inCurrentFolder(name);
    if (ask)
        platform::setCurrentFolder(QFileInfo(path).absolutePath());
    if (!shell::writeDocumentFile(path, sh.Dati_File))
        return false;
    // Only a written document takes the new name, so a failed save asks again next time.
    sh.File_Corrente = name;
    state::editor().Dati_Modificati = false;
    shell::setDocumentCaption();
    return true;
}

int Chiedi_Salvataggio()
{
    if (!state::editor().Dati_Modificati)
        return 0;
    const QString text = resText(100) + Nome_File(state::shell().File_Corrente) + QStringLiteral(" ") + resText(101);
    switch (platform::MsgBox(text, platform::ButtonsYesNoCancel | platform::IconQuestion, resText(63))) {
    case platform::AnswerYes: return Salva_File() ? platform::AnswerYes : platform::AnswerCancel;
    case platform::AnswerNo: return platform::AnswerNo;
    default: return platform::AnswerCancel;
    }
}

void openDocument()
{
    auto &sh = state::shell();
    platform::setCurrentFolder(platform::programFolder());

    platform::FileDialogRequest request;
    request.title = resText(59);
    request.defaultExt = sh.Estensione_File;
    request.filter = shell::openDialogFilter();
    request.filterIndex = 1;
    request.initialDir = platform::currentFolder();
    const QString name = platform::dialogs().openFile(request);

    if (!name.isEmpty()) {
        const QString path = platform::inCurrentFolder(name);
        platform::setCurrentFolder(QFileInfo(path).absolutePath());
        // Nothing of the window changes unless the whole file is a document it can take.
        std::optional<shell::DocumentRecord> record;
        QString readError;
        if (name.size() > 2)
            record = shell::readDocumentFile(path, readError);
        Program &program = ProgramForm().get();
        std::optional<shell::DocumentField> unfit;
        std::optional<QString> field;
        if (!readError.isEmpty()) {
            shell::showUnreadable(path, readError);
        } else if (!record) {
            shell::showInvalidFormat();
        } else if ((unfit = shell::documentRecordFault(*record, shell::documentLimits(program)))
                   || (unfit = shell::documentIdentityFault(*record, state::editor().id))) {
            platform::MsgBox(resText(shell::textValueRefused) + shell::refusedField(program, *unfit, *record),
                             platform::IconExclamation, platform::appTitle());
        } else if ((field = shell::documentFault(*record))) {
            platform::MsgBox(resText(shell::textValueRefused) + *field, platform::IconExclamation,
                             platform::appTitle());
        } else if (!shell::keepValuesOutsideTheLimits(program, *record)) {
            // The user refused a value outside the limits: nothing changes.
        } else {
            const shell::WindowBefore before = shell::windowBefore(program);
            if (shell::applyDocument(program, *record)) {
                sh.Dati_File = shell::writeDocumentRecord(*record);
                sh.File_Corrente = name;
                state::editor().Dati_Modificati = false;
            } else {
                shell::restoreWindow(program, before);
            }
        }
    }
    shell::setDocumentCaption();
}
