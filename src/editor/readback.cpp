// Reading the transmitter's configuration back into the programming window: the memory reads,
// the values derived from them, and the window side of the decoder, which applies a decoded
// configuration through the controls so that their handlers run as for the user.
#include "editor/program.h"

#include "codec/decoder.h"
#include "codec/device_numbers.h"
#include "codec/memory_map.h"
#include "codec/number_text.h"
#include "codec/output_calibration.h"
#include "codec/tables.h"
#include "editor/perpunti.h"
#include "link/calibration_reads.h"
#include "link/device_reads.h"
#include "link/programming_run.h"
#include "link/serial_link.h"
#include "link/serial_number.h"
#include "link_ui/window_views.h"
#include "link_ui/windows.h"
#include "platform/attendi.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

using state::resText;

namespace {

constexpr unsigned spiaRed = 0xFF0000;
// Messages of the window side of the decoder.
constexpr int textNotDecodable = 290;
constexpr int textTablesRefused = 291;

// A value that a 32-bit float holds; anything else counts as a faulting assignment.
bool fitsSingle(double v)
{
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

double number(const QString &text)
{
    double v = 0;
    return platform::tryCDbl(text, v) ? v : 0;
}

std::vector<std::string> entries(const platform::ComboList *list)
{
    std::vector<std::string> e;
    for (int i = 0; i < list->ListCount(); ++i)
        e.push_back(list->List(i).toStdString());
    return e;
}

// Selects the entry through its text, which runs the list's Click: an entry number beyond the
// list gives an empty text, which selects none and runs nothing, where setting that index
// would be refused as an invalid value.
void setEntry(platform::ComboList *list, int index)
{
    list->setText(index >= 0 && index < list->ListCount() ? list->List(index) : QString());
}

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

void putRun(codec::MemorySnapshot &memory, int start, const Risultato_Lettura &r, int count)
{
    for (int k = 0; k < count; ++k)
        memory.put(start + k, r[size_t(k + 1)]);
}

// The point tables fetched from the transmitter into the decoder's snapshot, in the order the
// transmitter has always been asked for them: the table addresses, then what they name. False
// at the first read that failed (cancelled in its Retry/Cancel box, or the port failed inside
// the transaction): the reads end there, and no table is decoded from the bytes it left.
bool readCustomTables(codec::MemorySnapshot &memory, const codec::DeviceIdentity &id, std::optional<uint8_t> confAdc)
{
    const auto &cs = state::codec();
    state::DeviceJob busy;
    memory.put(codec::kAddrConfAdc, confAdc.value_or(0));
    memory.put(codec::kAddrOutputByte, uint8_t(cs.Conf_Uscita));
    const Risultato_Lettura addresses = Leggi_EERAM(codec::kAddrTabellaDiodo, 4);
    if (addresses[0] != 0)
        return false;
    putRun(memory, codec::kAddrTabellaDiodo, addresses, 4);
    const codec::CustomTableReads plan = codec::Custom_Table_Reads(id, cs.Cod_Ingr_Letto, addresses[1], addresses[2],
                                                                   addresses[3], addresses[4], uint8_t(cs.Conf_Uscita));
    for (size_t i = 0; i < plan.reads.size(); ++i) {
        const codec::ByteRun &run = plan.reads[i];
        if (i == 0 && run == codec::ByteRun{codec::kAddrTabellaDiodo, 4})
            continue; // read above
        const Risultato_Lettura r = Leggi_EERAM(run.start, run.count);
        if (r[0] != 0)
            return false;
        putRun(memory, run.start, r, run.count);
    }
    return true;
}

// The end of a read: the transmitter leaves its memory-access mode, the light turns red.
void releaseMemoryAccess(Program &p)
{
    try {
        MSComm1().Output(frames::FP);
    } catch (const platform::RunTimeError &) {
        // The port went away after the reads: nothing more to release.
    }
    platform::Attendi(0.1);
    p.Spia->setFillColor(spiaRed);
}

// What the window held before a read, for a memory that turns out to hold nothing.
struct BeforeRead {
    state::CodecState codec;
    uint8_t Modo_Soglie;
    float Ritardo_Soglie;
    int Slider3, Slider4;
    QString damping;
};

// A transmitter that answers but whose memory holds no output table (never configured) stays
// connected with the window's defaults, so that it can be programmed; one message says why.
// After a programming run the window holds what was just written, and a memory that still
// holds no table a run wrote (the run's writes did not all arrive) cannot be decoded: the
// run's own comparison then names the settings the transmitter did not store.
void showNotConfigured(Program &p, const BeforeRead &before, Program::ReadOccasion occasion)
{
    auto &ed = state::editor();
    // Nothing read from such a memory may reach the next programming run.
    state::codec() = before.codec;
    state::codec().lastReadNotConfigured = true;
    ed.Modo_Soglie = before.Modo_Soglie;
    ed.Ritardo_Soglie = before.Ritardo_Soglie;
    p.Slider3->setValue(before.Slider3);
    p.Slider4->setValue(before.Slider4);
    p.valore_damp->setText(before.damping);
    p.RichTextBox1->setText(QString::fromLatin1(codec::kNotConfiguredText));
    releaseMemoryAccess(p);
    platform::MsgBox(resText(occasion == Program::ReadOccasion::AfterRun ? textNotDecodable : textNotConfigured),
                     platform::IconExclamation | platform::ButtonsOk);
}

// What the memory reads gather for the values formed after them.
struct ReadBack {
    uint8_t confAdc = 0;
    uint8_t minLow = 0, minHigh = 0, maxLow = 0, maxHigh = 0; // the input range's bytes
    std::optional<double> Z, W;                               // the regulators, class 10 only
    float P = 0, Q = 0;                                       // the output's end counts
};

// The configuration block: ADC byte, output byte, input code, flags, trip mode, break level
// and the input range's bytes. False when the exchange failed.
bool readConfigurationBlock(ReadBack &rb)
{
    auto &ed = state::editor();
    auto &cs = state::codec();
    const Risultato_Lettura r = Leggi_EERAM(codec::kAddrConfAdc, 10);
    if (r[0] != 0)
        return false;
    auto at = [&r](int address) { return r[size_t(address - codec::kAddrConfAdc + 1)]; };
    rb.confAdc = at(codec::kAddrConfAdc);
    cs.confAdcRead = rb.confAdc;
    cs.Conf_Uscita = at(codec::kAddrOutputByte);
    cs.Indice_Cal_Uscita = uint8_t(cs.Conf_Uscita & codec::kOutputCodeMask);
    rb.minLow = at(codec::kAddrRangeMinLow);
    rb.minHigh = at(codec::kAddrRangeMinHigh);
    cs.Cod_Ingr_Letto = at(codec::kAddrCodiceIngresso);
    cs.Flag_Letto = at(codec::kAddrFlags);
    ed.Modo_Soglie = at(codec::kAddrModoSoglie);
    cs.tripModeRead = ed.Modo_Soglie;
    if (codec::Has_Break_Level(ed.id.Modello_Disp))
        cs.Livello_Brk = at(codec::kAddrLivelloBrk);
    rb.maxLow = at(codec::kAddrRangeMaxLow);
    rb.maxHigh = at(codec::kAddrRangeMaxHigh);
    return true;
}

// The damping byte of models 12 and 13, in steps of their own.
bool readDamping(Program &p)
{
    auto &ed = state::editor();
    auto &cs = state::codec();
    const Risultato_Lettura r = Leggi_EERAM(codec::kAddrDamping, 1);
    if (r[0] != 0)
        return false;
    cs.Damping_Letto = r[1] * codec::Damping_Step(ed.id.Modello_Disp);
    p.valore_damp->setText(platform::CStr(*cs.Damping_Letto));
    return true;
}

// The trips' four output counts and their delay.
bool readTripWords()
{
    auto &ed = state::editor();
    auto &cs = state::codec();
    const Risultato_Lettura r = Leggi_EERAM(codec::kAddrTrip2Upper, 9);
    if (r[0] != 0)
        return false;
    auto byteAt = [&r](int address) { return unsigned(r[size_t(address - codec::kAddrTrip2Upper + 1)]); };
    // Every word is taken as the transmitter holds it, also one whose high byte of 128 or more
    // makes it no output count (model 13 keeps a damping of 12.8 s or more there): it reads as
    // a point far outside the range, so a save leaves the trips and sends these bytes back.
    // Taking none after such a word would show, and then write, values the transmitter never
    // held in the trip 2 words and the delay.
    const int lows[4] = {codec::kAddrTrip1Upper, codec::kAddrTrip1Lower, codec::kAddrTrip2Upper,
                         codec::kAddrTrip2Lower};
    for (size_t i = 0; i < cs.Soglia_Raw.size(); ++i)
        cs.Soglia_Raw[i] = int16_t(uint16_t(byteAt(lows[i]) | byteAt(lows[i] + 1) << 8));
    cs.tripWordsAsRead = true;
    ed.Ritardo_Soglie = float(byteAt(codec::kAddrTripDelay));
    return true;
}

// The zero and span regulators, into their sliders.
bool readRegulators(Program &p, ReadBack &rb)
{
    const Risultato_Lettura r = Leggi_EERAM(codec::kAddrZeroRegulator, 2);
    if (r[0] != 0)
        return false;
    rb.Z = (r[1] - codec::kRegulatorBias) / 10.0;
    rb.W = (r[2] - codec::kRegulatorBias) / 10.0;
    // The sliders reach -50..50; the correction takes the bytes as they are.
    p.Slider3->setValue(std::clamp(r[1] - codec::kRegulatorBias, p.Slider3->Min(), p.Slider3->Max()));
    p.Slider4->setValue(std::clamp(r[2] - codec::kRegulatorBias, p.Slider4->Min(), p.Slider4->Max()));
    return true;
}

// The output table's end points P and Q with Leggi_Campo. Points that are no output count (a
// memory left half written by a run whose writes did not all arrive, or written by no run) are
// no range the window could show: the memory counts as one that holds no table, as does one
// whose point fits no single, which stops the read itself. The temperature difference (the
// decoder's band of its codes) keeps no counts there.
RangeReadOutcome readRange(ReadBack &rb, int16_t inputCode)
{
    RangeReadOutcome outcome = RangeReadOutcome::Failed;
    try {
        outcome = Leggi_Campo(rb.P, rb.Q);
    } catch (const platform::RunTimeError &e) {
        if (e.number() != platform::errOverflow)
            throw;
        return RangeReadOutcome::NotConfigured;
    }
    const bool temperatureDifference = codec::Input_Kind_Of_Code(inputCode) == codec::InputKind::TempDifference;
    const auto isCount = [](float v) { return std::fabs(v) <= codec::kOutputCountLimit; };
    if (outcome == RangeReadOutcome::Read && !temperatureDifference && !(isCount(rb.P) && isCount(rb.Q)))
        return RangeReadOutcome::NotConfigured;
    return outcome;
}

// The output calibration's line, as the run lays the output ends on it.
codec::ConverterModel outputConverterModel()
{
    const std::array<float, 6> &C = state::link().Taratura_Uscita;
    return codec::Output_Converter_Model(C[0], C[1], C[2], C[3]);
}

// An end typed in a box (three decimals at most) was written from that value: handed back as
// it is, the entries between the ends, which the run lays over breakpoints of its own, come out
// as that save wrote them, where the middle of the end's step would move some of them by a step
// at the next save. So each read end, rounded as its box shows it, replaces the middle where the
// run turns it into the very bytes read. A custom table's entries come back through its points,
// read from the entries' middles: between the ends' middles they land on the entries read, and
// between the texts they would not.
void keepEndsOnTheirTexts(const ReadBack &rb, bool reverse)
{
    auto &cs = state::codec();
    if ((cs.Flag_Letto & codec::kFlagCustom) != 0)
        return;
    const double atMin = codec::Round_To_Range_Decimals(*cs.exactOutputAtMin);
    const double atMax = codec::Round_To_Range_Decimals(*cs.exactOutputAtMax);
    // The larger end is the box's maximum, and the regulators come back from their boxes as
    // singles.
    const codec::OutputEnds e =
        codec::Output_Ends(outputConverterModel(), reverse ? atMin : atMax, reverse ? atMax : atMin,
                           float(rb.Z.value_or(0)), float(rb.W.value_or(0)));
    if (codec::Stored_As_Same_Bytes(reverse ? e.Dhi : e.Dlo, double(rb.P)))
        cs.exactOutputAtMin = atMin;
    if (codec::Stored_As_Same_Bytes(reverse ? e.Dlo : e.Dhi, double(rb.Q)))
        cs.exactOutputAtMax = atMax;
}

// The ends the last run laid, where the memory holds them at the table's ends: the entries
// between them were laid from those very counts, and an end that only lands on the same bytes
// (its middle, its text beside the regulators shown now) lays them a hair apart, which moves an
// entry that lies at the edge of its step. Beside any regulators the window then shows, the
// ends formed from them give those counts back. A custom table's entries come back through its
// points, as above.
template <typename WithoutShifts>
void keepEndsTheLastRunLaid(const ReadBack &rb, bool reverse, const WithoutShifts &withoutShifts)
{
    auto &cs = state::codec();
    const std::optional<codec::ProgrammingPlan> &plan = state::link().lastPlan;
    if ((cs.Flag_Letto & codec::kFlagCustom) != 0 || !plan || plan->error)
        return;
    const double countAtMin = reverse ? plan->ends.Dhi : plan->ends.Dlo;
    const double countAtMax = reverse ? plan->ends.Dlo : plan->ends.Dhi;
    if (!codec::Stored_As_Same_Bytes(countAtMin, double(rb.P))
        || !codec::Stored_As_Same_Bytes(countAtMax, double(rb.Q)))
        return;
    // The run's own line, turned round: the lower output end from C0 and C3, the upper from C1
    // and C2.
    const std::array<float, 6> &C = state::link().Taratura_Uscita;
    const double k = codec::Output_Cal_Slope<double>(C);
    const double lowEnd = C[3] + (plan->ends.Dlo - C[0]) / k, highEnd = C[2] + (plan->ends.Dhi - C[1]) / k;
    const auto ends = withoutShifts(reverse ? highEnd : lowEnd, reverse ? lowEnd : highEnd);
    if (std::isfinite(ends.atMin) && std::isfinite(ends.atMax)) {
        cs.exactOutputAtMin = ends.atMin;
        cs.exactOutputAtMax = ends.atMax;
    }
}

// The output's ends from the calibration and the end counts, and the ends without the
// regulators' shifts. Each value is formed on its own: one that cannot be formed keeps what
// it held.
void formOutputEnds(const ReadBack &rb)
{
    auto &cs = state::codec();
    const std::array<float, 6> &C = state::link().Taratura_Uscita;
    const float K = codec::Output_Cal_Slope<float>(C);
    const bool slope = C[2] != C[3] && K != 0 && std::isfinite(K);
    if (slope) {
        const double p = double(C[3]) + double(float((rb.P - C[0]) / K));
        const double qv = double(C[2]) + double(float((rb.Q - C[1]) / K));
        if (fitsSingle(p))
            cs.Uscita_P = float(p);
        if (fitsSingle(qv))
            cs.Uscita_Q = float(qv);
    }
    // The zero regulator moved the lower output end and the span regulator the upper one. A
    // reverse output has its lower end at the upper input end (Q), so there each shift comes
    // off the other end point; taken off as for a direct output, the read-back would hand the
    // window shifted ends and every unchanged save would shift them again.
    const double z = rb.Z.value_or(0), w = rb.W.value_or(0);
    const bool reverse = (cs.Flag_Letto & codec::kFlagReverse) != 0;
    struct EndsWithoutShifts {
        double atMin = 0, atMax = 0;
    };
    auto withoutShifts = [&](double atMin, double atMax) {
        const double lowEnd = reverse ? atMax : atMin;
        const double highEnd = reverse ? atMin : atMax;
        double S = 0;
        if (100 + w - z != 0)
            S = (highEnd - lowEnd) / (100 + w - z) * 100;
        return EndsWithoutShifts{atMin - (reverse ? w : z) * S / 100, atMax - (reverse ? z : w) * S / 100};
    };
    const EndsWithoutShifts c = withoutShifts(cs.Uscita_P, cs.Uscita_Q);
    if (fitsSingle(c.atMin))
        cs.Uscita_P_Corr = float(c.atMin);
    if (fitsSingle(c.atMax))
        cs.Uscita_Q_Corr = float(c.atMax);

    // The same ends from the middles of their table entries' steps, for the run to take while
    // the boxes show the texts of the ends above: the run truncates what it stores, and beyond
    // 4096 counts a step is about 0.0008 mA, more than the boxes' last digit brings back. From
    // the middle an end goes back to the same bytes.
    cs.exactOutputAtMin.reset();
    cs.exactOutputAtMax.reset();
    if (slope) {
        const double k = codec::Output_Cal_Slope<double>(C);
        const EndsWithoutShifts m = withoutShifts(C[3] + (codec::Float_Middle(double(rb.P)) - C[0]) / k,
                                                  C[2] + (codec::Float_Middle(double(rb.Q)) - C[1]) / k);
        if (std::isfinite(m.atMin) && std::isfinite(m.atMax)) {
            cs.exactOutputAtMin = m.atMin;
            cs.exactOutputAtMax = m.atMax;
            keepEndsOnTheirTexts(rb, reverse);
            keepEndsTheLastRunLaid(rb, reverse, withoutShifts);
        }
    }
}

// The trips' values in input units, from their output counts, and their delay.
void formTripValues(const ReadBack &rb)
{
    auto &cs = state::codec();
    cs.tripsOutsideRead = {};
    if (rb.Q != rb.P) {
        for (size_t i = 0; i < cs.Soglia_Raw.size(); ++i) {
            const float ratio = (float(cs.Soglia_Raw[i]) - rb.P) / (rb.Q - rb.P);
            cs.tripsOutsideRead[i] = ratio < 0 || ratio > 1;
            const double v = cs.Range_Letto1 + double(ratio) * (cs.Range_Letto0 - cs.Range_Letto1);
            // The decoder takes the values counted from 1.
            if (std::isfinite(v))
                cs.Valori_Soglie[i + 1] = v;
        }
    }
    cs.Valori_Soglie[5] = state::editor().Ritardo_Soglie;
}

} // namespace

// ---- the read ----

// A read that ended because the port itself went away has shown nothing (the transaction asks
// nothing then): the user is told, as the measurement and the programming run tell the same
// fault. A read cancelled in the transaction's own box has been told that the transmitter does
// not answer; after a programming run the user is also told that what was written could not be
// read back, whichever way the read ended, so that no run passes for verified.
void Program::endFailedRead()
{
    if (readOccasion_ == ReadOccasion::AfterRun)
        warnReadBackLost();
    else if (!MSComm1().PortOpen())
        warnCommunicationLost();
    Conf_Err_Comm();
}

// The read runs in stages: the memory reads (any failed exchange ends it with the
// communication error), then the values formed from them, then the decoder.
bool Program::Leggi_Pgm(ReadOccasion occasion)
{
    state::DeviceJob busy;
    struct Occasion {
        ReadOccasion &kept;
        ReadOccasion before;
        ~Occasion() { kept = before; }
    } occasionKept{readOccasion_, readOccasion_};
    readOccasion_ = occasion;
    auto &ed = state::editor();
    auto &cs = state::codec();
    auto &ln = state::link();
    const bool hasTrips = codec::Has_Trips(ed.id.Classe_Disp);
    const bool hasDamping = codec::Has_Damping(ed.id.Modello_Disp);

    ReadBack rb;
    const BeforeRead before{
        cs, ed.Modo_Soglie, ed.Ritardo_Soglie, Slider3->Value(), Slider4->Value(), valore_damp->Text()};
    try {
        if (!Leggi_Seriale(windowSerialItem())) {
            endFailedRead();
            return false;
        }
        // Bytes 1 and 2 are read but not used; a Cancel there ends the read all the same.
        if (Leggi_EERAM(codec::kAddrTabellaDiodo, 2)[0] != 0) {
            endFailedRead();
            return false;
        }

        const bool read = readConfigurationBlock(rb) && (!hasDamping || readDamping(*this))
                          && (!hasTrips || (readTripWords() && readRegulators(*this, rb)));
        if (!read) {
            endFailedRead();
            return false;
        }

        const std::array<double, 2> range = codec::Decodifica_Range(rb.maxHigh, rb.maxLow, rb.minHigh, rb.minLow);
        cs.Range_Letto0 = range[0];
        cs.Range_Letto1 = range[1];

        Leggi_Taratura(cs.Indice_Cal_Uscita);
        if (ln.Errore_Taratura) {
            endFailedRead();
            return false;
        }
        if (readRange(rb, cs.Cod_Ingr_Letto) == RangeReadOutcome::NotConfigured) {
            showNotConfigured(*this, before, occasion);
            return false;
        }
        if (ln.Errore_Taratura) {
            endFailedRead();
            return false;
        }
    } catch (const platform::RunTimeError &) {
        // A port that went away or a value out of range ends the read like a failed exchange.
        endFailedRead();
        return false;
    }

    cs.lastReadNotConfigured = false;
    formOutputEnds(rb);
    if (hasTrips)
        formTripValues(rb);
    // A table read that failed has ended the read: no release, as after any failed read.
    if (decodeLastRead(rb.confAdc, rb.Z, rb.W) == DecodeEnd::ReadFailed)
        return false;
    releaseMemoryAccess(*this);
    return false;
}

// ---- the window side of the decoder ----

codec::Configuration Program::windowConfiguration() const
{
    const auto &ed = state::editor();
    codec::Configuration c;
    c.kind = codec::Input_Kind_At(Strumento->ListIndex());
    c.Tipo = int16_t(Tipo->ListIndex());
    c.pt = int16_t(pt->ListIndex());
    c.fili = int16_t(fili->ListIndex());
    c.TypePot = int16_t(TypePot->ListIndex());
    c.giuntoInterno = Giunto[0]->Value() == 1;
    c.Linear = Linear->Value() == 1;
    // The unit as the unit caption tells it.
    c.Centigradi = Label5->Caption() != resText(109);
    c.inMax = number(CtlRangeIn->TextMaxP());
    c.inMin = number(CtlRangeIn->TextMinP());
    c.Custom = Custom->Value() == 1;
    for (int i = 0; i < codec::kMaxSensorPoints; ++i) {
        c.points.fisico[size_t(i)] = ed.Punti_Fisico[size_t(i)];
        c.points.ingresso[size_t(i)] = ed.Punti_Ingresso[size_t(i)];
    }
    c.points.count = ed.Num_Punti;
    c.points.appended = ed.Punto_Aggiunto;
    for (int i = 0; i < codec::kMaxJunctionPoints; ++i) {
        c.points.giuntoFisico[size_t(i)] = ed.Giunto_Fisico[size_t(i)];
        c.points.giuntoIngresso[size_t(i)] = ed.Giunto_Ingresso[size_t(i)];
    }
    c.points.giuntoCount = ed.Num_Punti_Giunto;
    c.Vuscite = int16_t(Vuscite->ListIndex());
    c.outMax = number(CtlRangeOut->TextMaxP());
    c.outMin = number(CtlRangeOut->TextMinP());
    c.mA4_20 = mA4_20;
    c.AdjMax = number(AdjMax->Text());
    c.AdjMin = number(AdjMin->Text());
    c.Slider3 = int16_t(Slider3->Value());
    c.Slider4 = int16_t(Slider4->Value());
    c.BreakDown = BreakDown();
    c.breakLevel = int16_t(lev_brk_856->ListIndex());
    c.filter = SmChk->Value() == 1;
    c.damping = number(valore_damp->Text());
    c.trips = state::tripSettings(ed);
    return c;
}

// The decoder's input from the last read and the window. The window's choices are taken
// before the lists are filled anew in the current language, the lists' entries after.
codec::DecoderInput Program::decoderInput(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero,
                                          std::optional<double> regSpan, ListsBefore lists)
{
    const auto &ed = state::editor();
    const auto &cs = state::codec();
    codec::DecoderInput in;
    // What a step leaves alone stays as the window had it before the lists were refilled.
    in.current = windowConfiguration();
    in.lists.strumentoText = Strumento->Text().toStdString();
    if (lists == ListsBefore::FilledAgain)
        editor::Carica_Liste(listeProgramma(), ed.id.Famiglia_Disp);
    else
        editor::relabelLists(listeProgramma(), ed.id.Famiglia_Disp);

    in.Cod_Ingr_Letto = cs.Cod_Ingr_Letto;
    in.Flag_Letto = cs.Flag_Letto;
    in.Conf_Adc = Conf_Adc;
    in.Range_Letto0 = cs.Range_Letto0;
    in.Range_Letto1 = cs.Range_Letto1;
    in.Uscita_Q_Corr = cs.Uscita_Q_Corr;
    in.Uscita_P_Corr = cs.Uscita_P_Corr;
    in.exactOutputAtMin = cs.exactOutputAtMin;
    in.exactOutputAtMax = cs.exactOutputAtMax;
    in.Valori_Soglie = cs.Valori_Soglie;
    in.Modo_Soglie = ed.Modo_Soglie;
    in.regZero = regZero;
    in.regSpan = regSpan;
    in.id = ed.id;
    in.Indice_Cal_Uscita = cs.Indice_Cal_Uscita;
    in.Livello_Brk = cs.Livello_Brk;
    in.Ingresso_Custom = ed.Ingresso_Custom;
    in.Unita_Display = ed.Unita_Display.toStdString();
    in.lists.Strumento = entries(Strumento);
    in.lists.Tipo = entries(Tipo);
    in.lists.pt = entries(pt);
    in.lists.fili = entries(fili);
    in.lists.TypePot = entries(TypePot);
    in.decimalSeparator = QLocale().decimalPoint().toStdString();
    in.text = [](int id) { return resText(id).toStdString(); };
    return in;
}

bool Program::Decodifica_Pgm(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero,
                             std::optional<double> regSpan)
{
    return decodeLastRead(Conf_Adc, regZero, regSpan) == DecodeEnd::Applied;
}

Program::DecodeEnd Program::decodeLastRead(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero,
                                           std::optional<double> regSpan)
{
    auto &ed = state::editor();
    auto &cs = state::codec();
    // Whatever ends the call, ticking the custom box opens the points window again afterwards.
    struct InteractiveAgain {
        ~InteractiveAgain() { state::editor().Modo_Interattivo = true; }
    } interactiveAgain;

    codec::DecodeResult result;
    const DecodeEnd decoded = runDecoder(Conf_Adc, regZero, regSpan, ListsBefore::FilledAgain, result);
    if (decoded != DecodeEnd::Applied)
        return decoded;
    try {
        applyDecoded(result);
        if (result.tripsSet)
            ed.tripPointsRead = result.config.trips.points;
    } catch (const platform::RunTimeError &) {
        return notDecodable();
    }
    cs.Cod_Ingr_Letto = result.inputCode;
    if (result.customPath && !result.customTablesRead)
        platform::MsgBox(resText(textTablesRefused), platform::IconExclamation | platform::ButtonsOk);
    RichTextBox1->setText(q(result.summary));
    return DecodeEnd::Applied;
}

Program::DecodeEnd Program::notDecodable()
{
    platform::MsgBox(resText(textNotDecodable), platform::IconExclamation | platform::ButtonsOk);
    return DecodeEnd::NotDecodable;
}

Program::DecodeEnd Program::runDecoder(std::optional<uint8_t> Conf_Adc, std::optional<double> regZero,
                                       std::optional<double> regSpan, ListsBefore lists, codec::DecodeResult &result)
{
    const auto &ed = state::editor();
    const auto &cs = state::codec();
    // A table read that failed ends the read as any failed read does: the window goes not
    // connected, so that no table it did not read is shown or written by the next Start.
    auto readFailed = [this] {
        endFailedRead();
        return DecodeEnd::ReadFailed;
    };

    // Tables read off a port that went away meanwhile are no configuration: the read failed.
    // Without a port to begin with (no transmitter) the tables are only not read.
    bool readsTables = false;
    const bool portWasOpen = MSComm1().PortOpen();
    const auto portWentAway = [&] { return readsTables && portWasOpen && !MSComm1().PortOpen(); };
    try {
        // The decoder fetches nothing: the point tables come from the transmitter again first,
        // before the lists are filled anew, so that a read that fails leaves the window as it was.
        codec::MemorySnapshot tables;
        if (codec::Takes_Custom_Path(cs.Cod_Ingr_Letto, cs.Flag_Letto, ed.Ingresso_Custom)) {
            readsTables = true;
            if (!readCustomTables(tables, ed.id, Conf_Adc))
                return readFailed();
        }
        codec::DecoderInput in = decoderInput(Conf_Adc, regZero, regSpan, lists);
        in.memory = tables;
        result = codec::Decodifica_Pgm(in);
    } catch (const platform::RunTimeError &) {
        if (portWentAway())
            return readFailed();
        return notDecodable();
    }
    if (portWentAway())
        return readFailed();
    if (!result.ok)
        return notDecodable();
    return DecodeEnd::Applied;
}

// The kind first: its handler puts in the defaults that the read values replace.
void Program::applyDecodedInput(const codec::DecodeResult &r)
{
    const codec::Configuration &c = r.config;
    if (r.kindMatched) {
        Strumento->setText(q(r.kindText));
        bool unit = false;
        switch (c.kind) {
        case codec::InputKind::Thermocouple:
            if (r.setTipo)
                setEntry(Tipo, c.Tipo);
            Giunto[0]->setValue(c.giuntoInterno ? 1 : 0);
            Linear->setValue(c.Linear ? 1 : 0);
            unit = true;
            break;
        case codec::InputKind::Rtd:
            setEntry(pt, c.pt);
            setEntry(fili, c.fili);
            Linear->setValue(c.Linear ? 1 : 0);
            unit = true;
            break;
        case codec::InputKind::Potentiometer: setEntry(TypePot, c.TypePot); break;
        case codec::InputKind::Resistance: setEntry(fili, c.fili); break;
        case codec::InputKind::TempDifference: unit = true; break;
        default: break;
        }
        if (unit && r.umisClick)
            umis_Click();
        valore_offset_cjc->setVisible(r.cjcVisible);
        Label22->setVisible(r.cjcVisible);
    }
    state::editor().Unita_Display = q(r.unitaDisplay);
    CtlRangeIn->setTextMinP(q(r.inTextMin), r.exactMin);
    CtlRangeIn->setTextMaxP(q(r.inTextMax), r.exactMax);
}

// The type before its range boxes, the regulator boxes before their sliders.
void Program::applyDecodedOutput(const codec::DecodeResult &r)
{
    const codec::Configuration &c = r.config;
    Vuscite->setListIndex(c.Vuscite);
    CtlRangeOut->setTextMaxP(q(r.outTextMax), r.exactOutMax);
    CtlRangeOut->setTextMinP(q(r.outTextMin), r.exactOutMin);
    AdjMax->setText(q(r.adjMaxText));
    AdjMin->setText(q(r.adjMinText));
    Slider4->setValue(c.Slider4);
    Slider3->setValue(c.Slider3);
    // A regulator beyond its slider's ends: the slider that moved to its end rewrote the box
    // with that end, so the box shows what was read, whatever position the slider stood at.
    if (std::lround(c.AdjMax * 10) != c.Slider3)
        AdjMax->setText(q(r.adjMaxText));
    if (std::lround(c.AdjMin * 10) != c.Slider4)
        AdjMin->setText(q(r.adjMinText));
    keepRegulatorsShown();
    endsBesideRegulators_.reset();
    if (r.heldOutAtMin && r.heldOutAtMax)
        keepHeldOutputEnds(*r.heldOutAtMin, *r.heldOutAtMax);
    if (r.exitVersClick)
        ExitVers_Click();
}

// A nominal range shown with the difference in its regulators, in tenths of a percent: the
// nominal ends with those regulators would write ends a hair off the ones held (19.504 mA for
// 19.5). Behind the nominal texts go the ends that, with the regulators as the run reads their
// boxes, give back the ends held, each shifted by its regulator's percentage of their span.
void Program::keepHeldOutputEnds(double atMin, double atMax)
{
    double zeroText = 0, spanText = 0;
    if (!platform::tryCDbl(AdjMax->Text(), zeroText) || !platform::tryCDbl(AdjMin->Text(), spanText))
        return;
    const float zero = float(zeroText), span = float(spanText);
    const std::optional<codec::EndsBesideRegulators> ends = codec::Ends_Beside_Regulators(atMin, atMax, zero, span);
    if (!ends)
        return;
    const double lower = ends->lower, upper = ends->upper;
    // Kept only where the run turns them into the very bytes that the ends held give.
    const codec::OutputEnds held = codec::Output_Ends(outputConverterModel(), atMax, atMin, 0, 0);
    const codec::OutputEnds kept = codec::Output_Ends(outputConverterModel(), upper, lower, zero, span);
    if (!codec::Stored_As_Same_Bytes(kept.Dlo, held.Dlo) || !codec::Stored_As_Same_Bytes(kept.Dhi, held.Dhi))
        return;
    CtlRangeOut->setTextMaxP(CtlRangeOut->TextMaxP(), upper);
    CtlRangeOut->setTextMinP(CtlRangeOut->TextMinP(), lower);
    endsBesideRegulators_ = EndsBesideRegulators{upper, lower, zero, span};
}

// The sensor-break direction and caption, with the break-level list where the model has one.
void Program::applyDecodedBreak(const codec::DecodeResult &r)
{
    const codec::Configuration &c = r.config;
    setBreakDown(c.BreakDown);
    if (r.breakLevelList) {
        lev_brk_856->Clear();
        for (const std::string &e : r.breakLevelEntries)
            lev_brk_856->AddItem(q(e));
        if (c.breakLevel == 0 || c.breakLevel == 1)
            lev_brk_856->setListIndex(c.breakLevel);
    }
    Label9->setCaption(q(r.label9Caption));
    if (r.hideBreakControls) {
        BrkOnOff->hide();
        Label9->hide();
    }
}

// Each step sets its controls after the handlers of the steps before have put their defaults
// in, so the read values are the ones that stay.
void Program::applyDecoded(const codec::DecodeResult &r)
{
    auto &ed = state::editor();
    const codec::Configuration &c = r.config;

    if (r.notConfigured) {
        RichTextBox1->setText(QString::fromLatin1(codec::kNotConfiguredText));
        Vuscite->setListIndex(0);
    }
    applyDecodedInput(r);
    applyDecodedOutput(r);
    applyDecodedBreak(r);

    SmChk->setValue(c.filter ? 1 : 0);
    if (r.tripsSet) {
        ed.tripPoints = c.trips.points;
    }

    applyDecodedPoints(r);
    outputRangeUnread_ = r.kindMatched && c.kind == codec::InputKind::TempDifference;
}

// A run takes a custom input's range from its first and its last user point. The range code
// holds those finer than the output table's entries, which give a point back only to a few
// hundred-thousandths of the span, and the point's text rounds it further (4.615 shown 4.6).
// Where a range end read and the point from the table agree to the table's precision, the end
// is kept behind the point, so that an unchanged save writes the range as read; the tables
// keep the point from the table.
void Program::keepRangeEnds(const codec::DecodeResult &r, int lastUser)
{
    auto &ed = state::editor();
    if (!r.exactMin || !r.exactMax || lastUser <= 0 || size_t(lastUser) >= ed.exactPoints.fisico.size())
        return;
    const auto keep = [&r](const std::optional<state::ExactPoint> &point, double end, std::optional<double> &kept) {
        if (point && codec::Agrees_With_Range_End_Read(point->read, end, *r.exactMin, *r.exactMax))
            kept = end;
    };
    keep(ed.exactPoints.fisico[0], *r.exactMin, ed.exactPoints.rangeMin);
    keep(ed.exactPoints.fisico[size_t(lastUser)], *r.exactMax, ed.exactPoints.rangeMax);
}

// The custom box last: a configuration without points unticks it; one with points gives the
// window the tables read and ticks it.
void Program::applyDecodedPoints(const codec::DecodeResult &r)
{
    auto &ed = state::editor();
    if (!r.customPath) {
        Custom->setValue(0);
        Custom_Click();
        return;
    }
    const codec::PointTables &t = r.config.points;
    for (int i = 0; i < codec::kMaxSensorPoints; ++i) {
        ed.Punti_Fisico[size_t(i)] = float(t.fisico[size_t(i)]);
        ed.Punti_Ingresso[size_t(i)] = float(t.ingresso[size_t(i)]);
    }
    for (int i = 0; i < codec::kMaxJunctionPoints; ++i) {
        ed.Giunto_Fisico[size_t(i)] = float(t.giuntoFisico[size_t(i)]);
        ed.Giunto_Ingresso[size_t(i)] = float(t.giuntoIngresso[size_t(i)]);
    }
    // Each point that the rounding moved keeps the value read behind it, for an unchanged save.
    ed.exactPoints = {};
    if (r.exactPoints) {
        const codec::PointTables &x = *r.exactPoints;
        auto keep = [](auto &exact, const auto &shown, const auto &read) {
            for (size_t i = 0; i < exact.size(); ++i)
                exact[i] = state::ExactPoint{shown[i], read[i]};
        };
        keep(ed.exactPoints.fisico, ed.Punti_Fisico, x.fisico);
        keep(ed.exactPoints.ingresso, ed.Punti_Ingresso, x.ingresso);
        keep(ed.exactPoints.giuntoFisico, ed.Giunto_Fisico, x.giuntoFisico);
        keep(ed.exactPoints.giuntoIngresso, ed.Giunto_Ingresso, x.giuntoIngresso);
        keepRangeEnds(r, codec::Last_User_Point(t.count - 1, t.appended));
    }
    ed.Num_Punti = t.count;
    ed.Num_Punti_Giunto = t.giuntoCount;
    // A table that ends with the run's extrapolated point is built again from the same user
    // points, with that point after them.
    ed.Punto_Aggiunto = t.appended;
    // The last-point indexes as the points window's OK would set them for these tables: a save
    // without opening that window must send the tables read, not a count left from before.
    ed.Ultimo_Punto = int16_t(t.count - 1);
    ed.Ultimo_Punto_Giunto = int16_t(t.giuntoCount - 1);
    if (r.ipt100)
        state::codec().Ipt100 = *r.ipt100;
    // Ticking the box prepares the points window without opening it.
    ed.Modo_Interattivo = false;
    Custom->setValue(1);
    Strumento->setEnabled(false);
    Tipo->setEnabled(false);
    pt->setEnabled(false);
    fili->setEnabled(true);
    Custom_Click();
}

// A language switch changes texts only: the lists keep their entries and selection, every box,
// slider and option what it shows, and everything kept behind a control (a range end or a point
// read, a regulator beyond its slider, ends held beside the regulators, trips as read) stays
// with it, whether a read or a document's open put it there. Only the texts that follow a
// choice are set again, and the summary of the last read is built again in the new language,
// with the regulators the window programs.
bool Program::showInCurrentLanguage()
{
    const auto &ed = state::editor();
    const auto &cs = state::codec();
    const auto textsOfChoices = [this] {
        showChoiceCaptions();
        // The points window's title names the input in the current language.
        if (Custom->Value() == 1)
            if (PerPunti *points = PerPuntiForm().peek()) {
                par_pgm();
                points->prepareForInput(!Giunto[0]->testAttribute(Qt::WA_ForceDisabled));
            }
    };
    // A memory never configured left nothing to decode: its summary says so in any language.
    // While another job talks to the transmitter its tables are not read in between: the
    // summary stays as it is.
    const bool busy =
        state::link().deviceBusy && codec::Takes_Custom_Path(cs.Cod_Ingr_Letto, cs.Flag_Letto, ed.Ingresso_Custom);
    if (cs.lastReadNotConfigured || busy) {
        relabelListsInCurrentLanguage();
        textsOfChoices();
        if (cs.lastReadNotConfigured)
            RichTextBox1->setText(QString::fromLatin1(codec::kNotConfiguredText));
        return true;
    }
    // The lists take their new texts once the point tables are read: a read that fails leaves
    // the window as it was, not connected.
    codec::DecodeResult result;
    const double zero = regulatorForRun(AdjMax, Slider3) / 10.0, span = regulatorForRun(AdjMin, Slider4) / 10.0;
    const DecodeEnd decoded = runDecoder(cs.confAdcRead, zero, span, ListsBefore::Relabelled, result);
    if (decoded == DecodeEnd::ReadFailed) {
        relabelListsInCurrentLanguage();
        return false;
    }
    textsOfChoices();
    if (decoded != DecodeEnd::Applied)
        return false;
    if (result.customPath && !result.customTablesRead)
        platform::MsgBox(resText(textTablesRefused), platform::IconExclamation | platform::ButtonsOk);
    RichTextBox1->setText(q(result.summary));
    return true;
}

void Program::relabelListsInCurrentLanguage()
{
    editor::relabelLists(listeProgramma(), state::editor().id.Famiglia_Disp);
}
