#include "link/programming_run.h"

#include "codec/configuration.h"
#include "codec/memory_map.h"
#include "link/calibration_reads.h"
#include "link/device_reads.h"
#include "link/serial_link.h"
#include "platform/attendi.h"
#include "platform/message_box.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"
#include "state/texts.h"

#include <algorithm>
#include <cmath>

using state::resText;

namespace {

// Message naming a value of the plan that cannot become a byte.
constexpr int msgValueNotProgrammable = 288;
// The transmitter's factory calibration is missing.
constexpr int msgNoFactoryCalibration = 298;
// Message naming the trips outside the input range, which the run leaves as the device holds them:
// with the words on the brackets that follow, and without them when none follows.
constexpr int msgTripsLeft = 294;
constexpr int msgTripsLeftNoBrackets = 286;
// Message naming a trip point that a setting stored at the same address changes.
constexpr int msgTripChangedBySetting = 285;
// The transmitter cannot be reached, and the box's title.
constexpr int textNoCommunication = 85;
constexpr int textCommunicationError = 145;
// The same, after a programming run: what was written could not be read back.
constexpr int textReadBackLost = 289;

// The user's name of the setting a memory byte belongs to: the window's caption for it.
int settingTextAt(int address, const codec::TableLayout &layout, int16_t model)
{
    constexpr int inputType = 88, linearisation = 102, outputRegulators = 159, junction = 165, inputRange = 208,
                  outputType = 211, outputRange = 215, trips = 221, filter = 228, outputOptions = 229;
    using namespace codec;
    switch (address) {
    case kAddrTabellaDiodo:
    case kAddrTabellaIngressoOdd:
    case kAddrTabellaUscita:
    case kAddrTabellaGiunto: return linearisation;
    case kAddrCodiceSensore:
    case kAddrCodiceIngresso:
    case kAddrFlags: return inputType;
    case kAddrConfAdc:
    case kAddrRangeMinLow:
    case kAddrRangeMinHigh:
    case kAddrRangeMaxLow:
    case kAddrRangeMaxHigh: return inputRange;
    case kAddrOutputByte: return outputType;
    case kAddrModoSoglie: return Has_Break_Level(model) ? outputOptions : trips;
    case kAddrZeroRegulator:
    case kAddrSpanRegulator: return outputRegulators;
    case kAddrDamping:
        if (Has_Damping(model))
            return filter;
        return trips;
    default: break;
    }
    if (address >= kAddrTrip2Upper && address <= kAddrTripDelay)
        return trips;
    if (address >= layout.T && address < layout.J)
        return outputRange;
    if ((address >= layout.D && address < layout.O) || (address >= layout.J && address <= layout.last))
        return junction;
    return linearisation;
}

// The setting a refused value comes from, in the window's words, with its value as the
// window shows it (nothing when the setting has no number of its own).
QString refusedSetting(const codec::PlanError &e, const codec::ProgrammingRequest &rq,
                       const ProgrammingWindowInputs &window)
{
    using codec::PlanFault;
    using codec::PlanTable;
    const auto single = [](double v) { return platform::CStrSingle(float(v)); };
    const auto range = [&](double lower, double upper) {
        return single(lower) + QStringLiteral(" ... ") + single(upper);
    };
    const auto named = [](int id, const QString &value) {
        return value.isEmpty() ? resText(id) : resText(id) + QStringLiteral(" = ") + value;
    };
    const QString inputRange = named(208, range(rq.Ingr_Min_Pgm, rq.Ingr_Max_Pgm));
    switch (e.fault) {
    case PlanFault::InputRange: return inputRange;
    case PlanFault::InputCode: return resText(88);
    case PlanFault::PointCount:
        if (e.index == 1)
            return named(243, QString::number(rq.Ultimo_Punto_Giunto + 1));
        return named(244, QString::number(codec::Last_User_Point(rq.Ultimo_Punto, rq.Punto_Aggiunto) + 1));
    case PlanFault::CjcOffset: return named(242, window.offsetCjcText);
    case PlanFault::TableValue:
        switch (PlanTable(e.index)) {
        case PlanTable::Uscita: return named(215, range(rq.outLower, rq.outUpper));
        case PlanTable::Diodo:
        case PlanTable::Giunto: return resText(165);
        case PlanTable::Convertitore:
            if (rq.Ingresso_Custom)
                return resText(247);
            return inputRange;
        case PlanTable::Dlo: return inputRange;
        }
        return resText(248);
    case PlanFault::TripPoint: {
        const float values[] = {rq.trips.points.Soglia1_Alta, rq.trips.points.Soglia1_Bassa,
                                rq.trips.points.Soglia2_Alta, rq.trips.points.Soglia2_Bassa};
        const int trip = e.index;
        if (trip < 1 || trip > 4)
            return resText(221);
        return resText(trip % 2 ? 249 : 250).arg((trip + 1) / 2) + QStringLiteral(" = ") + single(values[trip - 1]);
    }
    case PlanFault::TripDelay:
        return named(240, platform::CStr(double(rq.trips.Ritardo_Soglie) * 0.05) + QStringLiteral(" s"));
    case PlanFault::Regulator:
        return e.index == 3 ? named(245, single(rq.Adj_Max_Pgm) + QStringLiteral(" %"))
                            : named(246, single(rq.Adj_Min_Pgm) + QStringLiteral(" %"));
    case PlanFault::Damping: return named(241, window.dampingText);
    case PlanFault::None: break;
    }
    return resText(248);
}

// Models 12 and 13 keep their damping in the high byte of trip 1's lower point, so that point
// reads back as the damping makes it, whatever was written there: it is named with the damping.
QString trip1LowerWithDamping()
{
    return resText(250).arg(1) + QStringLiteral(" (") + resText(241) + QStringLiteral(")");
}

// The trips the plan left outside the range, in the window's words; the words on the brackets
// only when a name carries one.
QString tripsLeftText(const codec::ProgrammingPlan &plan, int16_t model)
{
    QStringList names;
    const bool dampingAtTrip1Lower = codec::Has_Damping(model);
    bool bracketed = false;
    for (int trip = 1; trip <= 2; ++trip) {
        const bool upperOutside = plan.tripOutside[size_t(2 * trip - 2)];
        const bool lowerOutside = plan.tripOutside[size_t(2 * trip - 1)];
        if (trip == 1 && lowerOutside && dampingAtTrip1Lower) {
            names << trip1LowerWithDamping();
            bracketed = true;
            if (upperOutside)
                names << resText(249).arg(1);
        } else if (upperOutside || lowerOutside) {
            names << resText(223) + QStringLiteral(" ") + QString::number(trip);
        }
    }
    return resText(bracketed ? msgTripsLeft : msgTripsLeftNoBrackets) + names.join(QStringLiteral(", "));
}

std::optional<codec::ProgrammingPlan> &planStore()
{
    return state::link().lastPlan;
}

// A window text as a number; empty when it is none.
std::optional<double> number(const QString &text)
{
    double value = 0;
    if (platform::tryCDbl(text, value))
        return value;
    return std::nullopt;
}

// One pass of the check's comparison: true when the user asks to read again.
enum class Pass { Equal, Again, Cancelled };
Pass compare(int16_t held, int read)
{
    if (held == read)
        return Pass::Equal;
    const int answer = platform::MsgBox(resText(219), platform::ButtonsOkCancel);
    return answer == platform::AnswerOk ? Pass::Again : Pass::Cancelled;
}

} // namespace

bool checkIdentity()
{
    const auto &ed = state::editor();
    bool again = false;
    do {
        // A port that failed in the transaction reads as a failed read and closes the port:
        // asking whether the transmitter changed would repeat for ever on a port that stays
        // closed, so the caller reports the port instead.
        const Id_Dispositivo id = Leggi_Versione();
        if (id[0] != 0 && !MSComm1().PortOpen())
            throw platform::RunTimeError(platform::errPortNotOpen);
        // A read the user cancelled in its Retry/Cancel box identified nothing: the check ends
        // there, that box the only one, and the identity stays as the window was loaded with.
        // An identity assumed in its place would ask whether the transmitter changed, and,
        // kept, would be compared and calibrated for at every later Start.
        if (id[0] != 0)
            return false;
        Pass pass = compare(ed.id.Famiglia_Disp, id[1]);
        if (pass != Pass::Cancelled) {
            again = pass == Pass::Again;
            // The class decides whether the pass is repeated.
            pass = compare(ed.id.Classe_Disp, id[2]);
            if (pass != Pass::Cancelled)
                again = pass == Pass::Again;
        }
        if (pass == Pass::Cancelled)
            return false;
    } while (again);
    return true;
}

CalibrationRead readCalibrationForRun(uint8_t outCode)
{
    CalibrationRead read;
    read.Taratura = Leggi_Taratura(outCode);
    if (state::link().Errore_Taratura)
        return read;
    const Risultato_Lettura r = Leggi_EERAM(233, 15);
    if (r[0] != 0)
        return read;
    for (size_t i = 0; i < read.bytes233.size(); ++i)
        read.bytes233[i] = r[i + 1];
    read.ok = true;
    return read;
}

void sendWrites(const std::vector<codec::BufferEntry> &writes, std::optional<uint8_t> dampingFrame)
{
    platform::CommPort &port = MSComm1();
    port.Output(frames::PR);
    platform::Attendi(0.1);
    for (const codec::BufferEntry &e : writes) {
        port.Output(frames::W(e.address, e.data));
        platform::Attendi(0.04);
    }
    if (dampingFrame)
        port.Output(frames::W(226, *dampingFrame));
    port.Output(frames::FP);
    platform::Attendi(0.1);
    port.Output(frames::FP);
    platform::Attendi(0.1);
}

namespace {

// The identity check and the calibration read, the run's first exchanges. The run's result
// when it goes no further, else nothing, with the calibration in `cal`.
std::optional<int16_t> checkAndReadCalibration(uint8_t outCode, CalibrationRead &cal)
{
    // The built-in calibration defaults leave most converter values unset, so a run whose
    // identity check was cancelled would write a useless image: it sends nothing instead.
    try {
        if (!checkIdentity())
            return runDeclined;
        cal = readCalibrationForRun(outCode);
    } catch (const platform::RunTimeError &) {
        return runPortLost;
    }
    if (!cal.ok)
        return MSComm1().PortOpen() ? runDone : runPortLost;
    // An erased memory (all 0xFF) or a cleared one (all 0x00) holds no factory calibration:
    // every table would be computed from blank bytes, and the first one to fail would name a
    // setting of the user's instead.
    const auto blank = [&cal](uint8_t fill) {
        return std::all_of(cal.bytes233.begin(), cal.bytes233.end(), [fill](uint8_t b) { return b == fill; });
    };
    if (blank(0xFF) || blank(0x00)) {
        platform::MsgBox(resText(msgNoFactoryCalibration), platform::IconExclamation | platform::ButtonsOk);
        return runDeclined;
    }
    return std::nullopt;
}

// What the plan is computed from: the arguments, the window, the editor, the last read and
// the calibration just read.
codec::ProgrammingRequest programmingRequest(const ProgrammingArguments &args, const ProgrammingWindowInputs &window,
                                             const CalibrationRead &cal)
{
    const auto &ed = state::editor();
    const auto &cs = state::codec();
    codec::ProgrammingRequest rq;
    rq.Codice_Ingresso = args.Codice_Ingresso;
    rq.Flag_Pgm = args.Flag_Pgm;
    rq.Ingresso_Custom = ed.Ingresso_Custom;
    rq.Ingr_Max_Pgm = args.Ingr_Max_Pgm;
    rq.Ingr_Min_Pgm = args.Ingr_Min_Pgm;
    rq.exactMax = window.exactMax;
    rq.exactMin = window.exactMin;
    rq.outUpper = args.outUpper;
    rq.outLower = args.outLower;
    rq.exactOutUpper = window.exactOutMax;
    rq.exactOutLower = window.exactOutMin;
    rq.Codice_Uscita = args.Codice_Uscita;
    rq.outType = args.outType;
    rq.Adj_Max_Pgm = window.Adj_Max_Pgm;
    rq.Adj_Min_Pgm = window.Adj_Min_Pgm;
    rq.Slider3 = window.Slider3;
    rq.Slider4 = window.Slider4;
    rq.trips = state::tripSettings(ed);
    rq.linearVisible = window.linearVisible;
    rq.linearOn = window.linearOn;
    rq.Ultimo_Punto = ed.Ultimo_Punto;
    rq.Ultimo_Punto_Giunto = ed.Ultimo_Punto_Giunto;
    rq.Punto_Aggiunto = ed.Punto_Aggiunto;
    for (size_t i = 0; i < rq.Punti_Fisico.size() && i < ed.Punti_Fisico.size(); ++i) {
        rq.Punti_Fisico[i] = float(state::pointForRun(ed.Punti_Fisico[i], ed.exactPoints.fisico[i]));
        rq.Punti_Ingresso[i] = float(state::pointForRun(ed.Punti_Ingresso[i], ed.exactPoints.ingresso[i]));
    }
    for (size_t i = 0; i < rq.In_fisicoG.size() && i < window.In_fisicoG.size(); ++i) {
        rq.In_fisicoG[i] = window.In_fisicoG[i];
        rq.In_VoltG[i] = window.In_VoltG[i];
    }
    rq.valore_offset_cjc = number(window.offsetCjcText);
    rq.valore_damp = number(window.dampingText);
    rq.lev_brk_856 = int16_t(window.breakLevelIndex);
    rq.BreakDown = window.BreakDown;
    rq.mA4_20 = window.mA4_20;
    rq.SmChk = window.filter;
    rq.id = ed.id;
    rq.Taratura_Uscita = cal.Taratura;
    rq.calibration.bytes = cal.bytes233;
    rq.Conf_Uscita = cs.Conf_Uscita;
    rq.Soglia_Raw = cs.Soglia_Raw;
    rq.tripWordsAsRead = cs.tripWordsAsRead;
    rq.Livello_Brk = cs.Livello_Brk;
    if (cs.Damping_Letto && codec::Has_Damping(ed.id.Modello_Disp)) {
        const long count = std::lround(*cs.Damping_Letto / codec::Damping_Step(ed.id.Modello_Disp));
        if (count >= 0 && count <= 255)
            rq.dampingCountRead = uint8_t(count);
    }
    rq.Fattore_R0 = int16_t(std::lround(cs.Fattore_R0));
    return rq;
}

// What the plan prepared that the window and the next run take, also when the run goes no
// further.
void keepPrepared(const codec::ProgrammingPlan &plan)
{
    auto &ed = state::editor();
    auto &cs = state::codec();
    ed.Flag_Pgm = plan.Flag_Pgm;
    ed.Ultimo_Punto = plan.Ultimo_Punto;
    ed.Ultimo_Punto_Giunto = plan.Ultimo_Punto_Giunto;
    cs.Conf_Uscita = plan.Conf_Uscita;
    cs.Cjc_Interno = plan.Cjc_Interno;
    cs.Fattore_R0 = plan.Fattore_R0;
}

// False when the plan refused a value (named in a box) or the user declined the noise warning.
bool planAccepted(const codec::ProgrammingPlan &plan, const codec::ProgrammingRequest &rq,
                  const ProgrammingWindowInputs &window)
{
    // A value that cannot become a byte stops the run before anything is sent. It ends as a
    // declined run does: no read-back replaces the edits the user now has to correct.
    if (plan.error) {
        platform::MsgBox(resText(msgValueNotProgrammable) + refusedSetting(*plan.error, rq, window),
                         platform::IconExclamation | platform::ButtonsOk);
        return false;
    }
    if (plan.noise.ask) {
        const int answer = platform::MsgBoxEmptyTitle(resText(codec::NoiseWarning::kTextId),
                                                      platform::ButtonsYesNo | platform::IconQuestion);
        if (answer != platform::AnswerYes)
            return false;
    }
    return true;
}

// What the run is about to send of the trips and the break level stands for the transmitter
// until the next read.
void keepSent(const codec::ProgrammingPlan &plan)
{
    auto &cs = state::codec();
    state::editor().Modo_Soglie = plan.Modo_Soglie;
    cs.Soglia_Raw = plan.Soglia_Raw;
    cs.tripWordsAsRead = cs.tripWordsAsRead && plan.tripsLeft();
    cs.Livello_Brk = plan.Livello_Brk;
}

// The boxes about what the run writes otherwise than the window holds it.
void warnOfLeftSettings(const codec::ProgrammingPlan &plan, const codec::DeviceIdentity &id,
                        const ProgrammingWindowInputs &window)
{
    // Trips outside the range do not stop the run: a transmitter whose trip the damping
    // moved could never be programmed again. The run leaves them as the device holds them;
    // where the user had none to set, or every trip left is one the window shows as read
    // outside the range, nothing changed that a box would need to tell.
    bool leftOtherThanShown = false;
    for (size_t i = 0; i < plan.tripOutside.size(); ++i)
        leftOtherThanShown = leftOtherThanShown || (plan.tripOutside[i] && !window.tripsOutsideAsRead[i]);
    if (codec::Has_Trips(id.Classe_Disp) && plan.tripsLeft() && window.userTrips && leftOtherThanShown)
        platform::MsgBox(tripsLeftText(plan, id.Modello_Disp), platform::IconExclamation | platform::ButtonsOk);
    // The damping is written over the high byte of trip 1's lower point: that point reads back
    // as the damping leaves it, not as the window holds it.
    if (plan.trip1LowerUnderDamping)
        platform::MsgBox(resText(msgTripChangedBySetting) + trip1LowerWithDamping(),
                         platform::IconExclamation | platform::ButtonsOk);

    if (plan.dampingLimitMessage && !window.dampingAsRead)
        platform::MsgBox(QStringLiteral("0 < damping < 30 s"), platform::ButtonsOk);
}

} // namespace

ProgrammingRunResult Programma_Dispositivo(const ProgrammingArguments &args, const ProgrammingWindowInputs &window)
{
    ProgrammingRunResult run{runDone, args.Flag_Pgm, args.Ingr_Max_Pgm, args.Ingr_Min_Pgm};
    planStore().reset();

    CalibrationRead cal;
    if (const std::optional<int16_t> stopped = checkAndReadCalibration(args.Codice_Uscita, cal)) {
        run.result = *stopped;
        return run;
    }

    const codec::ProgrammingRequest rq = programmingRequest(args, window, cal);
    planStore() = codec::Plan_Programming(rq);
    const codec::ProgrammingPlan &plan = *planStore();
    // What the run hands back holds also when it goes no further.
    run.Flag_Pgm = plan.Flag_Pgm;
    run.Ingr_Max_Pgm = plan.Ingr_Max_Pgm;
    run.Ingr_Min_Pgm = plan.Ingr_Min_Pgm;
    keepPrepared(plan);

    if (!planAccepted(plan, rq, window)) {
        run.result = runDeclined;
        return run;
    }
    keepSent(plan);
    warnOfLeftSettings(plan, rq.id, window);

    try {
        sendWrites(plan.writes, plan.dampingFrame);
    } catch (const platform::RunTimeError &) {
        run.result = runPortLost;
    }
    return run;
}

void warnCommunicationLost()
{
    platform::MsgBox(resText(textNoCommunication), platform::IconCritical | platform::ButtonsOk,
                     resText(textCommunicationError));
}

void warnReadBackLost()
{
    platform::MsgBox(resText(textReadBackLost), platform::IconCritical | platform::ButtonsOk,
                     resText(textCommunicationError));
}

QStringList unwrittenSettings(const std::map<int, uint8_t> &readBack)
{
    QStringList names;
    const std::optional<codec::ProgrammingPlan> &plan = planStore();
    if (!plan || plan->error)
        return names;
    // The last byte written to each address is what it should hold.
    std::map<int, uint8_t> written;
    for (const codec::BufferEntry &e : plan->writes)
        written[e.address] = e.data;
    if (plan->dampingFrame)
        written[codec::kAddrDamping] = *plan->dampingFrame;
    const auto &ed = state::editor();
    const codec::TableLayout layout = codec::Table_Layout(plan->Ultimo_Punto, plan->Ultimo_Punto_Giunto);
    for (const auto &[address, value] : readBack) {
        const auto w = written.find(address);
        if (w == written.end() || w->second == value)
            continue;
        const QString name = resText(settingTextAt(address, layout, ed.id.Modello_Disp));
        if (!names.contains(name))
            names << name;
    }
    return names;
}
