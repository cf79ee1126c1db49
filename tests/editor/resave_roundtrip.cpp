// An unchanged save through the whole program: the transmitter's memory is read into a freshly
// loaded window and programmed again with Start; the configuration bytes must come back as they
// were. An edit of one field must change only the addresses that field is stored at.
//
// The first image is written with the test's own encoders, so it is programmed once to get the
// bytes the program itself writes; that image is then read into a new window and saved again.
#include "editor/program_fixture.h"
#include "readback_images.h"

#include "codec/device_numbers.h"
#include "editor/perpunti.h"
#include "link_ui/video.h"
#include "platform/numtext.h"
#include "shell/documents.h"
#include "shell/language_window.h"
#include "state/texts.h"
#include "support/frame_hook.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Edit {
    None,
    Filter,
    OutputLower,
    OutputUpperTyped,
    Trip1Upper,
    PointCells,
    Trip1Lower,
    Trip1LowerDampingBeyond,
    // An output end typed near its nominal value: the edited save writes it, and every
    // unchanged save after it keeps it.
    OutputUpperTo19_5,
    OutputLowerTo4_5,
    // The lower end typed as 5 mA, outside the nominal range's window.
    OutputLowerTo5,
    // The zero regulator typed as +1.0 %: the edited save moves the lower output end by 1 %
    // of the nominal span.
    ZeroRegulatorTo1,
    // The damping typed as the row's `typed` text: only address 226 changes.
    DampingTyped,
    // A regulator typed as the row's `typed` text, as ZeroRegulatorTo1 types it.
    ZeroRegulatorTyped,
    SpanRegulatorTyped,
    // An output end typed as the row's `typed` text: the output table moves, and on class 10
    // the trips' words, which are output counts.
    OutputUpperTypedText,
    OutputLowerTypedText
};

// The output range and regulators a read-back shows where they are not the row's own ends and
// regulators (a class-9 window takes ends near a nominal range for that range, the difference
// in its regulators).
struct ShownOutput {
    double low, high;
    int zero, span; // slider positions
    // The summary's output range line, which gives the ends the transmitter holds.
    const char *summary = nullptr;
};

struct Row {
    const char *name;
    int family, klass;
    int code, flags, confAdc, outputCode;
    double inMin, inMax;    // as stored: degrees C, the potentiometer as a fraction
    double outLow, outHigh; // nominal output ends, without the regulators
    int zero = 0, span = 0; // regulator positions, tenths of a percent
    bool custom = false;
    Edit edit = Edit::None;
    bool onALine = false; // over the real pseudo-terminal rather than in the test's process
    int model = 0;
    // Unchanged saves compared, each against the memory it started from.
    int cycles = 1;
    // The image stands for a transmitter programmed elsewhere, so already the first save must
    // write what it read; otherwise a first save writes the program's own bytes and is not
    // compared.
    bool firstSaveCounts = false;
    // Changes to the image after the common layout (ends, trip words, shared addresses).
    void (*adjust)(sim::Memory &, const Row &) = nullptr;
    // The trip settings every read-back must show (trip 1 upper and lower, trip 2 upper and
    // lower, in the unit the window shows the range in), within one output count.
    std::optional<std::array<double, 4>> tripsShown{};
    // The one box every save shows, answered OK; none when empty.
    const char *saveNotice = nullptr;
    // Already the first save must leave the trip words, the delay and address 12 as the image
    // holds them.
    bool firstSaveKeepsTrips = false;
    // The test writes no converter tables of its own: for a first save that counts, the
    // program writes the image once for its tables, and the adjust hook then puts back what the
    // transmitter programmed elsewhere holds.
    bool ownTables = false;
    // The window cannot program what it read: every save shows the notice and sends nothing.
    bool savesNothing = false;
    // The custom tables of a custom row; the sample tables when none.
    const images::CustomTables *tables = nullptr;
    // The transmitter's output calibration, where it is not the test images' own.
    std::optional<images::CalibratedOutputs> calibrated{};
    // The one box the edited save shows, answered OK; none when empty.
    const char *editNotice = nullptr;
    // A second box the edited save shows after it, answered OK.
    const char *editSecondNotice = nullptr;
    // Unchanged saves compared after the edited one.
    int savesAfterEdit = 0;
    std::optional<ShownOutput> shown{};
    // What the read-backs after the edited save show, where not the typed end itself.
    std::optional<ShownOutput> shownAfterEdit{};
    // A load before the saves compared whose read is answered Cancel, the reply to this frame
    // (the occurrence-th of these bytes from the load's first frame) lost: the window it leaves
    // writes nothing at Start, and the next load reads the transmitter as it was.
    std::optional<std::pair<QByteArray, int>> cancelledRead{};
    // The language of each compared read and the language buttons pressed after it, before the
    // save ('I' Italian, 'E' English): "EI" reads in English and switches to Italian. None: the
    // read in English, no switch.
    const char *languages = nullptr;
    // The text the edit types, where the edit takes one.
    const char *typed = nullptr;
    // The edited save is refused: its notice is the only box, and nothing is sent.
    bool editSavesNothing = false;
};

constexpr int kReverse = 0x40;

// The row's transmitter's output calibration, put into `m`.
images::OutputCal rowCalibration(sim::Memory &m, const Row &r)
{
    return images::putOutputCalibration(m, r.family, r.outputCode, r.calibrated);
}
constexpr const char *kUnlistedInputNotice =
    "The device holds an input that no list of this window offers: nothing was programmed. Choose an input to "
    "program the device";

// The output counts at the lower and the upper input end, with the regulators' shifts.
std::pair<double, double> endCounts(const Row &r)
{
    sim::Memory scratch = sim::defaultMemory();
    const images::OutputCal cal = rowCalibration(scratch, r);
    const double nominal = r.outHigh - r.outLow;
    const double low = r.outLow + r.zero / 1000.0 * nominal, high = r.outHigh + r.span / 1000.0 * nominal;
    const bool reverse = r.flags & kReverse;
    return {images::outputCount(cal, reverse ? high : low), images::outputCount(cal, reverse ? low : high)};
}

// Trip words for switching points in the unit the memory holds the range in (a fraction,
// degrees C): trip 1 upper and lower, trip 2 upper and lower.
void putTripWords(sim::Memory &m, const Row &r, const std::array<double, 4> &points)
{
    const auto [countP, countQ] = endCounts(r);
    const int addresses[] = {223, 225, 219, 221};
    for (size_t i = 0; i < 4; ++i) {
        const double fraction = (points[i] - r.inMin) / (r.inMax - r.inMin);
        images::putWord(m, addresses[i], std::lround(countP + fraction * (countQ - countP)));
    }
}

double celsius(double fahrenheit)
{
    return (fahrenheit - 32) / 1.8;
}

sim::Memory buildImage(const Row &r)
{
    sim::Memory m = sim::defaultMemory();
    images::putConfiguration(m, r.confAdc, r.outputCode, r.code, r.flags, r.inMin, r.inMax);
    const images::OutputCal cal = rowCalibration(m, r);
    // The regulators move the ends by their percentage of the nominal span: the zero the lower
    // output end, the span the upper one, whichever input end they sit at.
    const double nominal = r.outHigh - r.outLow;
    const double low = r.outLow + r.zero / 1000.0 * nominal, high = r.outHigh + r.span / 1000.0 * nominal;
    const bool reverse = r.flags & kReverse;
    const double outP = reverse ? high : low, outQ = reverse ? low : high;
    if (r.custom) {
        images::putCustomTables(m, cal, r.inMin, r.inMax, outP, outQ,
                                r.tables ? *r.tables : images::sampleCustomTables());
    } else {
        images::putFloat24(m, m[3], images::outputCount(cal, outP));
        images::putFloat24(m, m[4] - 3, images::outputCount(cal, outQ));
    }
    m[217] = uint8_t(127 + r.zero);
    m[218] = uint8_t(127 + r.span);
    images::putTripsInside(m, images::outputCount(cal, outP), images::outputCount(cal, outQ));
    if (r.adjust)
        r.adjust(m, r);
    return m;
}

// Another program wrote the output ends and the trip words between them from the row's ends
// and regulators (the reverse 3.95 mA end among them) with its own arithmetic.
void endsElsewhere(sim::Memory &m, const Row &r)
{
    rowCalibration(m, r);
    // Plain names, not a structured binding: the trip lambda below captures them.
    const std::pair<double, double> ends = endCounts(r);
    const double countP = ends.first, countQ = ends.second;
    images::putFloat24(m, m[3], countP);
    images::putFloat24(m, m[4] - 3, countQ);
    if (r.klass != 10)
        return;
    auto trip = [&](int address, double fraction) {
        images::putWord(m, address, std::lround(countP + fraction * (countQ - countP)));
    };
    trip(223, 0.70);
    trip(225, 0.65);
    trip(219, 0.20);
    trip(221, 0.15);
}

// Another program wrote the ends and the regulator bytes, also regulators beyond the sliders'
// ends.
void regulatorsElsewhere(sim::Memory &m, const Row &r)
{
    endsElsewhere(m, r);
    m[217] = uint8_t(127 + r.zero);
    m[218] = uint8_t(127 + r.span);
}

// Another program wrote the input range with its own range code, from the row's ends.
void rangeElsewhere(sim::Memory &m, const Row &r)
{
    images::putRange(m, r.inMax, r.inMin);
}

// A row for a transmitter that another program wrote (what `written` puts back on the
// program's own tables): already its first save counts.
Row elsewhere(Row r, int cycles, void (*written)(sim::Memory &, const Row &))
{
    r.cycles = cycles;
    r.firstSaveCounts = true;
    r.adjust = written;
    r.ownTables = true;
    return r;
}

// A transmitter programmed elsewhere with the temperature difference over 0..800 degrees C:
// no save of the window may write to it.
Row unlistedInput(const char *name, int klass)
{
    return {.name = name,
            .family = 4,
            .klass = klass,
            .code = 56,
            .flags = 0x00,
            .confAdc = 75,
            .outputCode = 2,
            .inMin = 0,
            .inMax = 800,
            .outLow = 4,
            .outHigh = 20,
            .cycles = 2,
            .firstSaveCounts = true,
            .saveNotice = kUnlistedInputNotice,
            .savesNothing = true};
}

// Model 13 with a damping of 12.8 s or more: the damping byte, the high byte of trip 1's lower
// point, makes that word no output count. Another program wrote the trips and the delay.
void longDampingOverTrips(sim::Memory &m, const Row &r)
{
    putTripWords(m, r, {150, 140, 50, 40});
    m[226] = 254; // 25.4 s in steps of 0.1 s
    m[227] = 200; // 10 s in steps of 0.05 s
    m[12] = 0x6E; // break level with a current output
}

// Another program wrote the custom tables from the row's points, none of them on the points
// window's rounding.
void customTablesElsewhere(sim::Memory &m, const Row &r)
{
    const images::OutputCal cal = rowCalibration(m, r);
    const bool reverse = r.flags & kReverse;
    images::putCustomTables(m, cal, r.inMin, r.inMax, reverse ? r.outHigh : r.outLow, reverse ? r.outLow : r.outHigh,
                            *r.tables);
}

// Type K points in mV between the points window's texts (10.2, 20.6, 31.2, 41.3; -0.78, 1.2, 3.27).
const images::CustomTables typeKBetweenTexts{
    {0, 250, 500, 750, 1000}, {0, 10.153, 20.644, 31.213, 41.276}, {-20, 30, 70}, {-0.778, 1.203, 3.267}};

// A type K transmitter with those tables, programmed elsewhere (internal junction, in degrees C
// unless the flags say otherwise).
Row typeKBetweenTextsRow(const char *name, Edit edit, int cycles, int flags = 0x23)
{
    return elsewhere({.name = name,
                      .family = 4,
                      .klass = 9,
                      .code = 1,
                      .flags = flags,
                      .confAdc = 32,
                      .outputCode = 2,
                      .inMin = 0,
                      .inMax = 1000,
                      .outLow = 4,
                      .outHigh = 20,
                      .custom = true,
                      .edit = edit,
                      .tables = &typeKBetweenTexts},
                     cycles, customTablesElsewhere);
}

// ---- Custom tables: degrees F with trips, external junction, appended point, current ----

// The custom tables of a row, its output running over the row's ends, and its trips at the
// switching points given in degrees C (the memory's unit).
void putCustomTablesAndTrips(sim::Memory &m, const Row &r, const std::array<double, 4> &tripsC)
{
    customTablesElsewhere(m, r);
    putTripWords(m, r, tripsC);
}

// A type K curve in degrees C, shown in degrees F as 32/482/932/1382/1832, and a Pt100 of
// 32..392 degrees F (electrical values in mV at about 0.317 mA).
const images::CustomTables typeKForFahrenheit{
    {0, 250, 500, 750, 1000}, {0, 10.153, 20.644, 31.213, 41.276}, {-20, 30, 70}, {-0.778, 1.203, 3.267}};
const images::CustomTables pt100Table{{0, 100, 200}, {31.7, 43.9, 55.75}, {-10, 10}, {-0.39, 0.4}};

void typeKFahrenheitTrips(sim::Memory &m, const Row &r)
{
    putCustomTablesAndTrips(m, r, {celsius(1500), celsius(1490), celsius(400), celsius(390)});
}
void pt100FahrenheitTrips(sim::Memory &m, const Row &r)
{
    putCustomTablesAndTrips(m, r, {celsius(300), celsius(290), celsius(87.8), celsius(80)});
    m[5] = 2; // Pt100, 3 wires, up to 212 Ohm
}

// A custom thermocouple with an external junction: the run writes no junction tables, so
// their entries hold erased memory.
const images::CustomTables typeKThreePoints{
    {0, 500, 1000}, {0, 20.644, 41.276}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};
const images::CustomTables typeKFivePoints{
    {0, 250, 500, 750, 1000}, {0, 10.153, 20.644, 31.213, 41.276}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};

void externalJunctionTables(sim::Memory &m, const Row &r)
{
    customTablesElsewhere(m, r);
    const int D = m[1], O = m[2], J = m[4];
    for (int a = D; a < O; ++a)
        m[size_t(a)] = 0xFF;
    for (int a = J; a < J + (O - D); ++a)
        m[size_t(a)] = 0xFF;
}

// Four user points 0/250/500/750 degrees C and the run's fifth, 1/40 of the table beyond.
const images::CustomTables typeKFourPointsAppended{{0, 250, 500, 750, 768.75},
                                                   {0, 10.153, 20.644, 31.213, 31.213 + 31.213 / 40},
                                                   {-20, 30, 70},
                                                   {-0.778, 1.203, 3.267}};

// A custom current input: its converter values lie on the high range's references, through
// the input's shunt; without an internal junction the run lays out six junction slots.
const images::CustomTables current4to20{{4, 12, 20}, {4, 12, 20}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};

void customCurrentTables(sim::Memory &m, const Row &r)
{
    customTablesElsewhere(m, r);
    auto word = [&](int a) { return m[size_t(a)] + 256.0 * m[size_t(a + 1)]; };
    const double NA0 = word(239) / 16, NA600 = word(241) / 16, NR50 = word(235) / 10;
    const double r50 = 0.4 * (NR50 - NA0) / (NA600 - NA0) / 0.016;
    const double va0 = images::converterVolts(NA0), va600 = images::converterVolts(NA600);
    const int O = m[2];
    const std::vector<double> &mA = r.tables->millivolts;
    for (int i = 1; i <= int(mA.size()); ++i) {
        const int at = (i % 2 == 0) ? 16 + 3 * (i / 2 - 1) : O + 3 * ((i - 1) / 2);
        images::putFloat24(m, at, va0 + mA[size_t(i - 1)] * r50 / 400 * (va600 - va0));
    }
}

// Custom tables whose first and last user points lie between the points window's texts: the
// range code holds them finer than the texts (4.615 mA shown 4.6, 40.35 degC shown 40.4).
const images::CustomTables currentFrom4_615{
    {4.615, 12, 20}, {4.615, 12, 20}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};
const images::CustomTables typeKEndsBetweenTexts{
    {40.35, 250, 500, 750, 999.65}, {1.65104, 10.153, 20.644, 31.213, 41.262}, {-20, 30, 70}, {-0.778, 1.203, 3.267}};
const images::CustomTables pt100EndsBetweenTexts{{0.35, 100, 199.96}, {31.81, 43.9, 55.74}, {-10, 10}, {-0.39, 0.4}};

// The program that wrote those tables wrote the range code from the row's ends as well.
template <void (*tables)(sim::Memory &, const Row &)> void withRangeElsewhere(sim::Memory &m, const Row &r)
{
    tables(m, r);
    rangeElsewhere(m, r);
}
void pt100WithRangeElsewhere(sim::Memory &m, const Row &r)
{
    withRangeElsewhere<customTablesElsewhere>(m, r);
    m[5] = 2; // Pt100, 3 wires, up to 212 Ohm
}

// A custom row programmed elsewhere, or by the run's own steps of old (`ownFirstSave`: the
// first save recomputes it and is not compared).
Row customRow(Row r, const images::CustomTables &tables, void (*written)(sim::Memory &, const Row &),
              bool ownFirstSave = false)
{
    r.custom = true;
    r.tables = &tables;
    if (ownFirstSave) {
        r.cycles = std::max(r.cycles, 2);
        r.adjust = written;
        return r;
    }
    return elsewhere(r, 2, written);
}

// ---- Custom tables on a calibration at exactly 4 and 20 mA ----

// There the output ends lie on the calibration's counts, each at the start of a Float_24 step
// (on families 1 and 2 the converter's zero and 20 mV), while the points between them lie on
// steps of another size. The tables were written elsewhere: already the first of four saves
// must write what it read.
Row exactlyCalibrated(Row r, const images::CustomTables &tables, void (*written)(sim::Memory &, const Row &))
{
    r.calibrated = images::CalibratedOutputs{20000, 4000};
    Row row = customRow(r, tables, written);
    row.cycles = 4;
    return row;
}

// Type K with a point at 45 % of the range, where families 3 and 4 have finer steps than at
// their upper end.
const images::CustomTables typeKPointAt45Percent{
    {0, 450, 1000}, {0, 18.516, 41.276}, {-20, 30, 70}, {-0.778, 1.203, 3.267}};

// A resistance of 0..500 Ohm over 0..100, through the 1000 Ohm excitation current (0.1 mA).
const images::CustomTables resistance0to500{
    {0, 25, 50, 75, 100}, {0, 12.5, 25, 37.5, 50}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};
// A Pt100 at about 0.317 mA, four user points 0..150 degrees C and the run's fifth.
const images::CustomTables pt100FourPointsAppended{{0, 50, 100, 150, 153.75},
                                                   {31.7, 37.85, 43.9, 49.87, 49.87 + (49.87 - 31.7) / 40},
                                                   {-40, -10, 20, 50, 80, 110},
                                                   {0, 0, 0, 0, 0, 0}};
// A potentiometer's percentages: the converter table holds them as fractions.
const images::CustomTables potentiometer10to90{
    {0, 25, 50, 75, 100}, {10, 33, 52, 71, 90}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};

// A custom resistance of up to 550 Ohm: its input configuration byte is the wires' code on
// the middle range class.
void customResistanceTables(sim::Memory &m, const Row &r)
{
    customTablesElsewhere(m, r);
    const int wireCode[] = {3, 2, 4}; // 2, 3, 4 wires
    m[5] = uint8_t(64 + wireCode[r.flags & 0x03]);
}

void customPotentiometerTables(sim::Memory &m, const Row &r)
{
    customTablesElsewhere(m, r);
    const int O = m[2];
    const std::vector<double> &percent = r.tables->millivolts;
    for (int i = 1; i <= int(percent.size()); ++i) {
        const int at = (i % 2 == 0) ? 16 + 3 * (i / 2 - 1) : O + 3 * ((i - 1) / 2);
        images::putFloat24(m, at, percent[size_t(i - 1)] / 100);
    }
}

// ---- Trips never set ----

// The trip words of a transmitter whose trips were never set: erased memory, which reads as
// points below the range.
void tripsNeverSet(sim::Memory &m, const Row &)
{
    for (int a = 219; a <= 226; ++a)
        m[size_t(a)] = 0xFF;
}

// A Pt100 of 0..100 degrees C on class 10 with those words, programmed elsewhere.
Row tripsNeverSetRow(const char *name, int family, int code)
{
    return elsewhere({.name = name,
                      .family = family,
                      .klass = 10,
                      .code = code,
                      .flags = code == 1 ? 0x03 : 0x05,
                      .confAdc = 32,
                      .outputCode = family == 3 ? 1 : 2,
                      .inMin = 0,
                      .inMax = 100,
                      .outLow = 4,
                      .outHigh = 20},
                     2, tripsNeverSet);
}

// ---- Custom thermocouples of every type ----

// A custom thermocouple of type `code` programmed elsewhere over 0..1000 degrees C: with an
// internal junction the tables between the points window's texts, with an external one five
// points and the junction tables never written.
// The tables, and the input code of the type, as the transmitter holds them.
template <void (*tables)(sim::Memory &, const Row &)> void tablesOfTheType(sim::Memory &m, const Row &r)
{
    tables(m, r);
    m[10] = uint8_t(r.code);
}

Row customTypeRow(const char *name, int family, int klass, int code, int flags)
{
    const bool internal = flags & 0x01;
    return customRow({.name = name,
                      .family = family,
                      .klass = klass,
                      .code = code,
                      .flags = flags,
                      .confAdc = 32,
                      .outputCode = family == 3 ? 1 : 2,
                      .inMin = 0,
                      .inMax = 1000,
                      .outLow = 4,
                      .outHigh = 20},
                     internal ? typeKBetweenTexts : typeKFivePoints,
                     internal ? tablesOfTheType<customTablesElsewhere> : tablesOfTheType<externalJunctionTables>);
}

// ---- Output ends beyond 4096 output counts ----

// Custom tables written elsewhere over the output ends the regulators moved: the zero the lower
// output end, the span the upper one, by their percentage of the nominal span.
void customTablesOverRegulators(sim::Memory &m, const Row &r)
{
    const images::OutputCal cal = rowCalibration(m, r);
    const double nominal = r.outHigh - r.outLow;
    const double low = r.outLow + r.zero / 1000.0 * nominal, high = r.outHigh + r.span / 1000.0 * nominal;
    const bool reverse = r.flags & kReverse;
    images::putCustomTables(m, cal, r.inMin, r.inMax, reverse ? high : low, reverse ? low : high, *r.tables);
}
void customTablesOverRegulatorsAndTrips(sim::Memory &m, const Row &r)
{
    customTablesOverRegulators(m, r);
    putTripWords(m, r, {celsius(300), celsius(290), celsius(87.8), celsius(80)});
    m[5] = 2; // Pt100, 3 wires, up to 212 Ohm
}

// A plain row whose first save writes the program's own tables (the test writes only the
// output table's ends) and whose two later saves are compared.
Row recomputedOnceRow(Row r)
{
    r.cycles = 2;
    return r;
}

// ---- Output ends near a nominal range ----

// A Pt100 of 0..200 degrees C whose output ends another program wrote near a nominal range,
// with the regulators' shifts in them; on class 10 with its trips at 140/130 and 40/30 degrees
// C between them.
Row nearNominalRow(const char *name, int family, int klass, int outputCode, double low, double high, int flags = 0x05,
                   int zero = 0, int span = 0)
{
    Row r{.name = name,
          .family = family,
          .klass = klass,
          .code = 21,
          .flags = flags,
          .confAdc = 32,
          .outputCode = outputCode,
          .inMin = 0,
          .inMax = 200,
          .outLow = low,
          .outHigh = high,
          .zero = zero,
          .span = span};
    if (klass == 10)
        r.tripsShown = std::array<double, 4>{140, 130, 40, 30};
    return elsewhere(r, 2, endsElsewhere);
}

// Class 10 with regulator bytes another program wrote, 4..20 mA with their shifts.
Row regulatorsBeyondRow(const char *name, int flags, int zero, int span)
{
    Row r = nearNominalRow(name, 4, 10, 2, 4, 20, flags, zero, span);
    r.adjust = regulatorsElsewhere;
    return r;
}

// The same ends on class 9, whose window shows the nominal range with the difference in its
// regulators (in tenths of a percent, so those regulators give ends a hair off the ones held):
// already the first save writes the ends held.
Row nearNominalClass9Row(const char *name, int family, int outputCode, double low, double high, ShownOutput shown,
                         int flags = 0x05, Edit edit = Edit::None, std::optional<ShownOutput> shownAfterEdit = {})
{
    Row r = nearNominalRow(name, family, 9, outputCode, low, high, flags);
    r.shown = shown;
    r.edit = edit;
    r.shownAfterEdit = shownAfterEdit;
    if (edit != Edit::None)
        r.savesAfterEdit = 2;
    return r;
}

// A type K transmitter, 0..1200 degrees C on 4..20 mA (class 10 with trips), whose output end
// or regulator is typed and then saved unchanged twice.
Row typedNearNominalRow(const char *name, Edit edit, int flags = 0x03, int family = 4, int zero = 0, int span = 0,
                        int klass = 10, std::optional<ShownOutput> shownAfterEdit = {})
{
    return {.name = name,
            .family = family,
            .klass = klass,
            .code = 1,
            .flags = flags,
            .confAdc = 32,
            .outputCode = family == 3 ? 1 : 2,
            .inMin = 0,
            .inMax = 1200,
            .outLow = 4,
            .outHigh = 20,
            .zero = zero,
            .span = span,
            .edit = edit,
            .tripsShown = klass == 10 ? std::optional(std::array<double, 4>{840, 780, 240, 180}) : std::nullopt,
            .savesAfterEdit = 2,
            .shownAfterEdit = shownAfterEdit};
}

// The same with a regulator typed as `typed`: beyond the slider's ends Start refuses it with a
// box that names the limits and sends nothing; at an end it is written as typed.
Row typedRegulatorRow(const char *name, Edit edit, const char *typed, int flags = 0x03, int klass = 10, int family = 4,
                      std::optional<ShownOutput> shownAfterEdit = {})
{
    Row r = typedNearNominalRow(name, edit, flags, family, 0, 0, klass, shownAfterEdit);
    r.typed = typed;
    if (!shownAfterEdit) {
        r.editNotice = edit == Edit::ZeroRegulatorTyped ? "-5 <= Zero <= 5 %" : "-5 <= Span <= 5 %";
        r.editSavesNothing = true;
    }
    return r;
}

// A custom row programmed elsewhere whose output end is typed as `typed` and then saved
// unchanged twice; `shownAfterEdit` is what the read-backs after the edit show.
Row typedCustomEndRow(Row r, const images::CustomTables &tables, void (*written)(sim::Memory &, const Row &),
                      const char *typed, ShownOutput shownAfterEdit)
{
    Row row = customRow(r, tables, written);
    row.typed = typed;
    row.savesAfterEdit = 2;
    row.shownAfterEdit = shownAfterEdit;
    return row;
}

// A row near a nominal range, programmed elsewhere, whose output end is typed as `typed` beside
// the regulators shown, then saved unchanged twice.
Row typedBesideRegulatorRow(Row r, Edit edit, const char *typed, std::optional<ShownOutput> shown,
                            ShownOutput shownAfterEdit)
{
    if (!r.firstSaveCounts)
        r = elsewhere(r, 2, endsElsewhere);
    if (shown)
        r.shown = shown;
    r.edit = edit;
    r.typed = typed;
    r.savesAfterEdit = 2;
    r.shownAfterEdit = shownAfterEdit;
    return r;
}

// The configuration addresses: all but the factory's customer id, serial-number byte at 13
// and calibration from 228 on (226 and 227 are configuration on the transmitters that use them).
bool configurationAddress(int a)
{
    return a != 0 && a != 13 && a < 228;
}

std::set<int> changedAddresses(const sim::Memory &before, const sim::Memory &after)
{
    std::set<int> changed;
    for (int a = 0; a < 256; ++a)
        if (configurationAddress(a) && before[size_t(a)] != after[size_t(a)])
            changed.insert(a);
    return changed;
}

std::string listed(const std::set<int> &addresses)
{
    std::string s;
    for (int a : addresses)
        s += std::to_string(a) + " ";
    return s.empty() ? "none" : s;
}

// Model 13 on a family that offers no break-level list: the transmitter holds the level
// (address 12) and, on class 10, the trips that another program wrote.
template <int level> void breakLevelElsewhere(sim::Memory &m, const Row &r)
{
    if (r.klass == 10)
        putTripWords(m, r, {0.70 * r.inMax, 0.65 * r.inMax, 0.20 * r.inMax, 0.15 * r.inMax});
    m[12] = uint8_t(level);
}

// Trips another program wrote on a model with the damping in trip 1's lower word: that word's
// high byte is the damping it holds.
void tripsOverDampingElsewhere(sim::Memory &m, const Row &r)
{
    putTripWords(m, r, {70, 65, 20, 15});
}

// A type K transmitter of class 10, 0..1200 degrees C on 4..20 mA, whose trip 1 lower point
// is edited.
Row trip1LowerEditRow(const char *name, int family, int model, int outputCode, const char *notice)
{
    return {.name = name,
            .family = family,
            .klass = 10,
            .code = 1,
            .flags = 0x03,
            .confAdc = 32,
            .outputCode = outputCode,
            .inMin = 0,
            .inMax = 1200,
            .outLow = 4,
            .outHigh = 20,
            .edit = Edit::Trip1Lower,
            .model = model,
            .editNotice = notice};
}

constexpr const char *kTrip1LowerUnderDamping =
    "Trip programmed but not kept as set: the setting in brackets, stored at the same address, changes it: Trip 1 "
    "low (Damping)";

// The same with a damping beyond its limits typed too: the damping is not written, so the
// transmitter's own stays in the word's high byte.
Row trip1LowerDampingBeyondRow(const char *name, int family, int model, int outputCode)
{
    Row r = trip1LowerEditRow(name, family, model, outputCode, kTrip1LowerUnderDamping);
    r.edit = Edit::Trip1LowerDampingBeyond;
    r.editSecondNotice = "0 < damping < 30 s";
    return r;
}

// The damping the edit types: beyond the limits of either model.
constexpr double kDampingBeyond = 31;

// Trips another program set inside the range on a model that keeps its damping in the high
// byte of trip 1's lower word, and then a damping whose byte puts that point outside the range
// (below it for a byte of 0, above it from about 1.5 s on model 13).
template <int dampingByte> void tripsSetDampingOutside(sim::Memory &m, const Row &r)
{
    putTripWords(m, r, {70, 65, 20, 15});
    m[226] = uint8_t(dampingByte);
}

// A Pt100 of 0..100 degrees C on family 4, class 10, model 12 or 13, programmed elsewhere with
// trips and a damping over them; the damping typed where the row names a text.
Row dampingOverTripsRow(const char *name, int model, void (*written)(sim::Memory &, const Row &),
                        const char *typed = nullptr, const char *editNotice = nullptr, int flags = 0x05)
{
    Row r = elsewhere({.name = name,
                       .family = 4,
                       .klass = 10,
                       .code = 21,
                       .flags = flags,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20,
                       .edit = typed ? Edit::DampingTyped : Edit::None,
                       .model = model,
                       .editNotice = editNotice,
                       .savesAfterEdit = typed ? 2 : 0},
                      2, written);
    r.typed = typed;
    return r;
}

const Row rows[] = {
    // Regulators on both classes and in both directions: the shifted ends must come back as
    // the nominal ends with the regulators beside them.
    {"TcK_class10_regulators", 4, 10, 1, 0x03, 32, 2, 0, 1200, 4, 20, 5, -8},
    {"TcK_class10_regulators_reverse", 4, 10, 1, 0x43, 32, 2, 0, 1200, 4, 20, 5, -8},
    // The same through the real line, pauses and all.
    {"TcK_class10_regulators_reverse_on_a_line", 4, 10, 1, 0x43, 32, 2, 0, 1200, 4, 20, 5, -8, false, Edit::None, true},
    // Ends outside every nominal window are shown as read: only the read-back's correction
    // brings them back.
    {"TcK_class10_6_18mA_regulators_reverse", 4, 10, 1, 0x43, 32, 2, 0, 1200, 6, 18, 5, -8},
    {"Pt100_2w_class9_regulators", 4, 9, 21, 0x04, 32, 2, -50, 150, 4, 20, 5, -8},
    {"Pt100_2w_class9_regulators_reverse", 4, 9, 21, 0x44, 32, 2, -50, 150, 4, 20, 5, -8},
    // Every input kind of the reference set, direct and reverse.
    {"Pt100_3w_reverse_F", 3, 9, 21, 0x4D, 32, 1, 0, 100, 4, 20},
    {"Pt1000_4w", 1, 9, 22, 0x06, 32, 0, 0, 400, 4, 20},
    {"Potentiometer", 4, 9, 31, 0x00, 5, 2, 0.25, 0.75, 4, 20},
    {"Voltage_reverse_volts_out", 4, 9, 36, 0x40, 7, 1, 0, 100, 0, 10},
    {"Current_class10", 4, 10, 46, 0x00, 33, 2, 4, 20, 4, 20, 3, 2},
    {"Resistance_2w_reverse", 3, 9, 51, 0x40, 3, 1, 0, 400, 4, 20},
    // Family 2: its shorter tables (26 segments on class 9 too), its one gain and its break
    // sense, with the break bit clear and set.
    {"TcK_linear_family2_class9", 2, 9, 1, 0x03, 32, 2, 0, 1200, 4, 20},
    {"Pt100_3w_linear_family2_break_down", 2, 9, 21, 0x05, 160, 2, 0, 100, 4, 20},
    {"CustomTc_internal", 4, 9, 1, 0x23, 32, 2, 0, 600, 4, 20, 0, 0, true},
    // An output narrower than the window's minimum span, read from a transmitter: no document
    // put it there, so Start asks nothing and the unchanged save writes what it read.
    {.name = "Pt100_output_4_6mA_below_the_minimum_span",
     .family = 4,
     .klass = 9,
     .code = 21,
     .flags = 0x04,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = 100,
     .outLow = 4,
     .outHigh = 6,
     .cycles = 2},
    // One edit each: only the field's addresses change.
    {"Edit_filter", 4, 9, 21, 0x05, 32, 2, 0, 100, 4, 20, 0, 0, false, Edit::Filter},
    {"Edit_output_lower_end", 4, 9, 21, 0x05, 32, 2, 0, 100, 4, 20, 0, 0, false, Edit::OutputLower},
    {"Edit_trip1_upper", 4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 0, 0, false, Edit::Trip1Upper},

    // Trips are shown in the unit of the range: percent of a potentiometer (the memory holds a
    // fraction), degrees F (the memory holds degrees C). Their words were written for the
    // points below; the read-back must show those points and a save write the words again.
    {.name = "Potentiometer_trips_in_percent_class10",
     .family = 4,
     .klass = 10,
     .code = 31,
     .flags = 0x00,
     .confAdc = 34,
     .outputCode = 2,
     .inMin = 0,
     .inMax = 1,
     .outLow = 4,
     .outHigh = 20,
     .cycles = 2,
     .adjust =
         [](sim::Memory &m, const Row &r) {
             putTripWords(m, r, {0.80, 0.75, 0.20, 0.15});
         },
     .tripsShown = std::array<double, 4>{80, 75, 20, 15},
     .firstSaveKeepsTrips = true},
    // The range code trims 1093.333 degrees C to its step, so the first save may move the
    // trips' words once; the later ones change nothing.
    {.name = "TcK_fahrenheit_trips_class10",
     .family = 4,
     .klass = 10,
     .code = 1,
     .flags = 0x0B,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = celsius(2000),
     .outLow = 4,
     .outHigh = 20,
     .cycles = 2,
     .adjust =
         [](sim::Memory &m, const Row &r) {
             putTripWords(m, r, {celsius(1500), celsius(1490), celsius(200), celsius(190)});
         },
     .tripsShown = std::array<double, 4>{1500, 1490, 200, 190}},
    // Internal junction in degrees F without custom points: the run builds the junction tables
    // itself, in degrees C whatever the window shows.
    {.name = "TcK_internal_fahrenheit_class9",
     .family = 4,
     .klass = 9,
     .code = 1,
     .flags = 0x0B,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = celsius(1832),
     .outLow = 4,
     .outHigh = 20,
     .cycles = 2},
    // 32..400 degrees F: the range code holds 204.444 degrees C a hair below, and the read end
    // must come back on its step.
    {.name = "Pt100_fahrenheit_trips_class10",
     .family = 4,
     .klass = 10,
     .code = 21,
     .flags = 0x0C,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = celsius(400),
     .outLow = 4,
     .outHigh = 20,
     .cycles = 2,
     .adjust =
         [](sim::Memory &m, const Row &r) {
             putTripWords(m, r, {celsius(300), celsius(290), celsius(60), celsius(50)});
         },
     .tripsShown = std::array<double, 4>{300, 290, 60, 50}},
    // Models 12 and 13 keep their damping in the high byte of trip 1's lower point (and model
    // 13 its break level in the trip mode's byte): that point reads back far outside the range.
    // A save goes on and leaves the trips as the transmitter holds them; the window shows them
    // so, also where it offers the trips to set, so an unchanged save says nothing.
    {.name = "Model12_damping_over_trip1_lower",
     .family = 4,
     .klass = 10,
     .code = 21,
     .flags = 0x05,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = 100,
     .outLow = 4,
     .outHigh = 20,
     .model = 12,
     .cycles = 2,
     .adjust = [](sim::Memory &m, const Row &) { m[226] = 20; }, // 6.0 s in steps of 0.3 s
     .firstSaveKeepsTrips = true},
    // The same on family 3, which offers no trips to set, and on family 4.
    {.name = "Model13_damping_and_break_level_over_trips",
     .family = 3,
     .klass = 10,
     .code = 21,
     .flags = 0x05,
     .confAdc = 32,
     .outputCode = 1,
     .inMin = 0,
     .inMax = 100,
     .outLow = 4,
     .outHigh = 20,
     .model = 13,
     .cycles = 2,
     .adjust =
         [](sim::Memory &m, const Row &) {
             m[226] = 25;  // 2.5 s in steps of 0.1 s
             m[12] = 0x6E; // break level with a current output
         },
     .firstSaveKeepsTrips = true},
    {.name = "Model13_damping_and_break_level_over_trips_family4",
     .family = 4,
     .klass = 10,
     .code = 21,
     .flags = 0x05,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = 100,
     .outLow = 4,
     .outHigh = 20,
     .model = 13,
     .cycles = 2,
     .adjust =
         [](sim::Memory &m, const Row &) {
             m[226] = 25;  // 2.5 s in steps of 0.1 s
             m[12] = 0x6E; // break level with a current output
         },
     .firstSaveKeepsTrips = true},
    // Ends that the boxes round or snap: what the transmitter holds must come back unchanged.
    // A reverse output is shown as read; turned round, 3.95..20 mA would pass for 4..20 mA.
    elsewhere({"Pt100_reverse_3_95mA_class9", 4, 9, 21, 0x45, 32, 2, 0, 100, 3.95, 20}, 2, endsElsewhere),
    elsewhere({"Pt100_reverse_3_95mA_class10", 4, 10, 21, 0x45, 32, 2, 0, 100, 3.95, 20}, 2, endsElsewhere),
    // The range code keeps an end a hair below the text the window shows (89.99 % for 0.8999
    // of the pot, 399.987 degF): the text read back must not cost a step at each save.
    elsewhere({"Potentiometer_10_90_class9", 4, 9, 31, 0x00, 5, 2, 0.1, 0.9, 4, 20}, 3, rangeElsewhere),
    elsewhere({"Pt100_32_400F_class9", 4, 9, 21, 0x0D, 32, 2, 0, (400 - 32) / 1.8, 4, 20}, 3, rangeElsewhere),
    // A temperature difference, an input no list offers: the window shows it but cannot
    // program it, so a save must not turn it into another input.
    unlistedInput("TempDifference_class9", 9),
    unlistedInput("TempDifference_class10", 10),
    // The damping reaches into trip 1's lower word so far that it is no output count: trip 2
    // and the delay are still the transmitter's. The window shows that word as read, outside
    // the range, on family 3 and on family 4 alike: an unchanged save says nothing.
    elsewhere({.name = "Model13_damping_beyond_12_8s_over_trip1_lower",
               .family = 3,
               .klass = 10,
               .code = 21,
               .flags = 0x05,
               .confAdc = 32,
               .outputCode = 1,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .model = 13},
              2, longDampingOverTrips),
    elsewhere({.name = "Model13_damping_beyond_12_8s_over_trip1_lower_family4",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x05,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .model = 13},
              2, longDampingOverTrips),
    // Custom points that the points window shows rounded: what the transmitter holds stays,
    // and a typed cell moves only its own point.
    typeKBetweenTextsRow("CustomTcK_points_between_texts", Edit::None, 2),
    typeKBetweenTextsRow("Edit_custom_point_cells", Edit::PointCells, 1),
    // The same in degrees F: the points window shows both tables in degrees F, and what it
    // hands to the run must come back as the bytes read.
    typeKBetweenTextsRow("CustomTcK_fahrenheit_points_between_texts", Edit::None, 2, 0x2B),

    // Custom tables in degrees F with trips: the trips stay where they are at every save.
    customRow({.name = "CustomTcK_fahrenheit_trips_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x2B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20,
               .tripsShown = std::array<double, 4>{1500, 1490, 400, 390}},
              typeKForFahrenheit, typeKFahrenheitTrips),
    customRow({.name = "CustomTcK_fahrenheit_trips_reverse_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x6B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20,
               .tripsShown = std::array<double, 4>{1500, 1490, 400, 390}},
              typeKForFahrenheit, typeKFahrenheitTrips),
    // A trip typed in such a window: only its own word changes.
    customRow({.name = "Edit_trip1_upper_custom_fahrenheit",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x2B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20,
               .edit = Edit::Trip1Upper},
              typeKForFahrenheit, typeKFahrenheitTrips),
    customRow({.name = "CustomPt100_fahrenheit_trips_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x2D,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .tripsShown = std::array<double, 4>{300, 290, 87.8, 80}},
              pt100Table, pt100FahrenheitTrips),
    customRow({.name = "CustomPt100_fahrenheit_trips_reverse_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x6D,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .tripsShown = std::array<double, 4>{300, 290, 87.8, 80}},
              pt100Table, pt100FahrenheitTrips),
    // An identification answered Cancel at the load: the window must not program the defaults
    // over the custom table and the trips.
    customRow({.name = "CustomPt100_celsius_trips_family3_class10_identification_cancelled_first",
               .family = 3,
               .klass = 10,
               .code = 21,
               .flags = 0x25,
               .confAdc = 32,
               .outputCode = 1,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .tripsShown = std::array<double, 4>{celsius(300), celsius(290), celsius(87.8), celsius(80)},
               .cancelledRead = std::pair{frames::V(), 1}},
              pt100Table, pt100FahrenheitTrips),
    customRow({.name = "CustomPt100_celsius_trips_family3_class10",
               .family = 3,
               .klass = 10,
               .code = 21,
               .flags = 0x25,
               .confAdc = 32,
               .outputCode = 1,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .tripsShown = std::array<double, 4>{celsius(300), celsius(290), celsius(87.8), celsius(80)}},
              pt100Table, pt100FahrenheitTrips),
    // The same two as the run's own steps once wrote them: the output table and the trips laid
    // over the span in degrees C with 4..20 mA, which is the span in degrees F with 4..32.8 mA.
    // The window shows that output as read; one recomputation settles them.
    customRow({.name = "CustomTcK_fahrenheit_trips_over_celsius_span",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x2B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 32.8,
               .tripsShown = std::array<double, 4>{1500, 1490, 400, 390}},
              typeKForFahrenheit, typeKFahrenheitTrips, true),
    customRow({.name = "CustomPt100_fahrenheit_trips_over_celsius_span",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x2D,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 32.8,
               .tripsShown = std::array<double, 4>{300, 290, 87.8, 80}},
              pt100Table, pt100FahrenheitTrips, true),
    // External junction: the junction tables were never written.
    customRow({.name = "CustomTcK_external_3_points",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x22,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20},
              typeKThreePoints, externalJunctionTables),
    customRow({.name = "CustomTcK_external_5_points_fahrenheit",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x2A,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20},
              typeKFivePoints, externalJunctionTables),
    customRow({.name = "CustomTcK_external_5_points_family3_class10",
               .family = 3,
               .klass = 10,
               .code = 1,
               .flags = 0x22,
               .confAdc = 32,
               .outputCode = 1,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20},
              typeKFivePoints, externalJunctionTables),
    // Four user points: the table ends with the run's appended point. A load whose read of the
    // flags byte inside the range read (the second of address 11), or of the unused bytes 1 and
    // 2, is answered Cancel must leave the tables, the range and the trips as they are.
    customRow({.name = "CustomTcK_four_points_appended_class10_flags_read_cancelled_first",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x33,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 750,
               .outLow = 4,
               .outHigh = 20,
               .cancelledRead = std::pair{frames::R(codec::kAddrFlags), 2}},
              typeKFourPointsAppended, customTablesElsewhere),
    customRow({.name = "CustomTcK_four_points_appended_bytes_1_2_read_cancelled_first",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x33,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 750,
               .outLow = 4,
               .outHigh = 20,
               .cancelledRead = std::pair{frames::R(codec::kAddrTabellaDiodo), 1}},
              typeKFourPointsAppended, customTablesElsewhere),
    customRow({.name = "CustomTcK_four_points_appended",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x33,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 750,
               .outLow = 4,
               .outHigh = 20},
              typeKFourPointsAppended, customTablesElsewhere),
    customRow({.name = "CustomTcK_four_points_appended_family1_class10",
               .family = 1,
               .klass = 10,
               .code = 1,
               .flags = 0x33,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 750,
               .outLow = 4,
               .outHigh = 20},
              typeKFourPointsAppended, customTablesElsewhere),
    customRow({.name = "CustomTcK_four_points_appended_fahrenheit_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x3B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 750,
               .outLow = 4,
               .outHigh = 20},
              typeKFourPointsAppended, customTablesElsewhere),
    // A custom current input, on family 3 and on its neighbours.
    customRow({.name = "CustomCurrent_family3_class9",
               .family = 3,
               .klass = 9,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 1,
               .inMin = 4,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              current4to20, customCurrentTables),
    customRow({.name = "CustomCurrent_family3_class10",
               .family = 3,
               .klass = 10,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 1,
               .inMin = 4,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              current4to20, customCurrentTables),
    customRow({.name = "CustomCurrent_family1_class9",
               .family = 1,
               .klass = 9,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 2,
               .inMin = 4,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              current4to20, customCurrentTables),
    customRow({.name = "CustomCurrent_family4_class9",
               .family = 4,
               .klass = 9,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 2,
               .inMin = 4,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              current4to20, customCurrentTables),
    // Range ends between the points window's texts: the range goes back as read.
    customRow({.name = "CustomCurrent_first_point_4_615mA_family3_class9",
               .family = 3,
               .klass = 9,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 1,
               .inMin = 4.615,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              currentFrom4_615, withRangeElsewhere<customCurrentTables>),
    customRow({.name = "CustomCurrent_first_point_4_615mA_family3_class10",
               .family = 3,
               .klass = 10,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 1,
               .inMin = 4.615,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              currentFrom4_615, withRangeElsewhere<customCurrentTables>),
    customRow({.name = "CustomCurrent_first_point_4_615mA_family4_class9",
               .family = 4,
               .klass = 9,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 2,
               .inMin = 4.615,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              currentFrom4_615, withRangeElsewhere<customCurrentTables>),
    customRow({.name = "CustomCurrent_first_point_4_615mA_family4_class10",
               .family = 4,
               .klass = 10,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 2,
               .inMin = 4.615,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 20},
              currentFrom4_615, withRangeElsewhere<customCurrentTables>),
    customRow({.name = "CustomTcK_ends_between_texts_class9",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x23,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 40.35,
               .inMax = 999.65,
               .outLow = 4,
               .outHigh = 20},
              typeKEndsBetweenTexts, withRangeElsewhere<customTablesElsewhere>),
    customRow({.name = "CustomTcK_ends_between_texts_fahrenheit_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x2B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 40.35,
               .inMax = 999.65,
               .outLow = 4,
               .outHigh = 20},
              typeKEndsBetweenTexts, withRangeElsewhere<customTablesElsewhere>),
    customRow({.name = "CustomTcK_ends_between_texts_family3_class10",
               .family = 3,
               .klass = 10,
               .code = 1,
               .flags = 0x23,
               .confAdc = 32,
               .outputCode = 1,
               .inMin = 40.35,
               .inMax = 999.65,
               .outLow = 4,
               .outHigh = 20},
              typeKEndsBetweenTexts, withRangeElsewhere<customTablesElsewhere>),
    customRow({.name = "CustomPt100_ends_between_texts_class9",
               .family = 4,
               .klass = 9,
               .code = 21,
               .flags = 0x25,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0.35,
               .inMax = 199.96,
               .outLow = 4,
               .outHigh = 20},
              pt100EndsBetweenTexts, pt100WithRangeElsewhere),
    customRow({.name = "CustomPt100_ends_between_texts_fahrenheit_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x2D,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0.35,
               .inMax = 199.96,
               .outLow = 4,
               .outHigh = 20},
              pt100EndsBetweenTexts, pt100WithRangeElsewhere),
    // Model 13 on families 1, 2 and 4 has no break-level list to choose from: the level the
    // transmitter holds goes back as read ("none", and the levels beside it).
    elsewhere({"Family4_model13_break_level_none_class9", 4, 9, 21, 0x05, 32, 2, 0, 100, 4, 20, 0, 0, false, Edit::None,
               false, 13},
              2, breakLevelElsewhere<0>),
    elsewhere({"Family4_model13_break_level_none_class10", 4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 0, 0, false,
               Edit::None, false, 13},
              2, breakLevelElsewhere<0>),
    elsewhere({"Family4_model13_break_level_current_class10", 4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 0, 0, false,
               Edit::None, false, 13},
              2, breakLevelElsewhere<0x6E>),
    elsewhere({"Family4_model13_break_level_voltage_volts_out", 4, 9, 36, 0x00, 7, 1, 0, 100, 0, 10, 0, 0, false,
               Edit::None, false, 13},
              2, breakLevelElsewhere<0x4E>),
    elsewhere({"Family2_model13_break_level_none_class10", 2, 10, 21, 0x05, 32, 0, 0, 100, 4, 20, 0, 0, false,
               Edit::None, false, 13},
              2, breakLevelElsewhere<0>),
    elsewhere({"Family3_model13_break_level_none_class10", 3, 10, 21, 0x05, 32, 1, 0, 100, 4, 20, 0, 0, false,
               Edit::None, false, 13},
              2, breakLevelElsewhere<0>),
    // Trips inside the range on models 12 and 13, trip 1's lower word holding the damping in
    // its high byte as the transmitter keeps it: an unchanged save says nothing of them.
    elsewhere({.name = "Model12_trips_inside_trip1_lower_holds_the_damping",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x05,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 100,
               .outLow = 4,
               .outHigh = 20,
               .model = 12,
               .tripsShown = std::array<double, 4>{70, 65, 20, 15}},
              2, tripsOverDampingElsewhere),
    elsewhere({.name = "Model13_trips_inside_trip1_lower_holds_the_damping",
               .family = 3,
               .klass = 10,
               .code = 21,
               .flags = 0x05,
               .confAdc = 32,
               .outputCode = 1,
               .inMin = 0,
               .inMax = 100,
               .outLow = 4,
               .outHigh = 20,
               .model = 13,
               .tripsShown = std::array<double, 4>{70, 65, 20, 15}},
              2, tripsOverDampingElsewhere),
    // Trip 1's lower point edited: models 12 and 13 write the damping over its high byte, so
    // the point cannot be stored as typed and a box says so before anything is sent; model 0
    // stores it as typed.
    trip1LowerEditRow("Edit_trip1_lower_model12", 4, 12, 2, kTrip1LowerUnderDamping),
    trip1LowerEditRow("Edit_trip1_lower_model13", 3, 13, 1, kTrip1LowerUnderDamping),
    trip1LowerEditRow("Edit_trip1_lower_model13_family4", 4, 13, 2, kTrip1LowerUnderDamping),
    trip1LowerEditRow("Edit_trip1_lower_model0", 4, 0, 2, nullptr),
    // Output ends above about 24.35 mA lie beyond 4096 output counts, where one step of a
    // table value (about 0.0008 mA) is more than the boxes' last digit can bring back: the
    // window hands the run the end it read, not its text. Plain inputs, both directions, with
    // and without regulators; a voltage output and family 3 beside them; custom tables written
    // elsewhere; custom tables over the regulators' shift; and a typed end, which is written
    // as typed.
    recomputedOnceRow({.name = "Pt100_top_24_5mA_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 21,
                       .flags = 0x05,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 24.5}),
    recomputedOnceRow({.name = "TcK_top_25_3mA_reverse_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x43,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 1200,
                       .outLow = 4,
                       .outHigh = 25.3}),
    recomputedOnceRow({.name = "TcK_fahrenheit_top_26mA_class10",
                       .family = 4,
                       .klass = 10,
                       .code = 1,
                       .flags = 0x0B,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = celsius(2000),
                       .outLow = 4,
                       .outHigh = 26}),
    recomputedOnceRow({.name = "Pt100_top_28mA_regulators_reverse_class10",
                       .family = 4,
                       .klass = 10,
                       .code = 21,
                       .flags = 0x45,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 28,
                       .zero = 5,
                       .span = -8}),
    recomputedOnceRow({.name = "Current_top_32_8mA_regulators_class10",
                       .family = 4,
                       .klass = 10,
                       .code = 46,
                       .flags = 0x00,
                       .confAdc = 33,
                       .outputCode = 2,
                       .inMin = 4,
                       .inMax = 20,
                       .outLow = 4,
                       .outHigh = 32.8,
                       .zero = 3,
                       .span = 2}),
    recomputedOnceRow({.name = "Potentiometer_top_26mA_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 31,
                       .flags = 0x00,
                       .confAdc = 5,
                       .outputCode = 2,
                       .inMin = 0.25,
                       .inMax = 0.75,
                       .outLow = 4,
                       .outHigh = 26}),
    recomputedOnceRow({.name = "Pt100_volts_out_0_5_9V_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 21,
                       .flags = 0x05,
                       .confAdc = 32,
                       .outputCode = 1,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 0.5,
                       .outHigh = 9}),
    recomputedOnceRow({.name = "Pt100_top_24_5mA_family3_class10",
                       .family = 3,
                       .klass = 10,
                       .code = 21,
                       .flags = 0x05,
                       .confAdc = 32,
                       .outputCode = 1,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 24.5}),
    customRow({.name = "CustomTcK_top_24_5mA_class9",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x23,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 24.5},
              typeKBetweenTexts, customTablesElsewhere),
    customRow({.name = "CustomTcK_fahrenheit_trips_top_25_3mA_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x2B,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 25.3,
               .tripsShown = std::array<double, 4>{1500, 1490, 400, 390}},
              typeKForFahrenheit, typeKFahrenheitTrips),
    customRow({.name = "CustomPt100_fahrenheit_trips_top_32_8mA_reverse_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x6D,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 32.8,
               .tripsShown = std::array<double, 4>{300, 290, 87.8, 80}},
              pt100Table, pt100FahrenheitTrips),
    customRow({.name = "CustomTcK_four_points_appended_top_28mA_class9",
               .family = 4,
               .klass = 9,
               .code = 1,
               .flags = 0x33,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 750,
               .outLow = 4,
               .outHigh = 28},
              typeKFourPointsAppended, customTablesElsewhere),
    customRow({.name = "CustomCurrent_top_26mA_family4_class10",
               .family = 4,
               .klass = 10,
               .code = 46,
               .flags = 0x20,
               .confAdc = 34,
               .outputCode = 2,
               .inMin = 4,
               .inMax = 20,
               .outLow = 4,
               .outHigh = 26},
              current4to20, customCurrentTables),
    customRow({.name = "CustomTcK_regulators_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x23,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 20,
               .zero = 5,
               .span = -8},
              typeKBetweenTexts, customTablesOverRegulators),
    customRow({.name = "CustomPt100_fahrenheit_trips_regulators_reverse_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x6D,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .zero = -5,
               .span = 8,
               .tripsShown = std::array<double, 4>{300, 290, 87.8, 80}},
              pt100Table, customTablesOverRegulatorsAndTrips),
    customRow({.name = "CustomTcK_regulators_top_26mA_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x23,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4,
               .outHigh = 26,
               .zero = 5,
               .span = -8},
              typeKBetweenTexts, customTablesOverRegulators),
    {.name = "Edit_output_upper_typed_over_24_5mA",
     .family = 4,
     .klass = 9,
     .code = 21,
     .flags = 0x05,
     .confAdc = 32,
     .outputCode = 2,
     .inMin = 0,
     .inMax = 100,
     .outLow = 4,
     .outHigh = 24.5,
     .edit = Edit::OutputUpperTyped},
    // Trip 1's lower point edited with a damping beyond its limits: the damping is not written
    // and the transmitter keeps the one it holds, not the new word's high byte; the point reads
    // back as that damping leaves it, as the box says.
    trip1LowerDampingBeyondRow("Edit_trip1_lower_damping_beyond_model12", 4, 12, 2),
    trip1LowerDampingBeyondRow("Edit_trip1_lower_damping_beyond_model13", 3, 13, 1),
    trip1LowerDampingBeyondRow("Edit_trip1_lower_damping_beyond_model13_family4", 4, 13, 2),
    // Trips set and a damping that puts trip 1's lower point outside the range, on the family
    // that offers the trips to set: the window shows that point as read, and an unchanged save
    // leaves it without a box. A damping typed over it is written, and the saves after it say
    // nothing either; typed over trips inside the range, only the edited save names the point it
    // moves.
    dampingOverTripsRow("Model13_damping_0_trips_set_family4", 13, tripsSetDampingOutside<0>),
    dampingOverTripsRow("Model13_damping_2s_trips_set_family4", 13, tripsSetDampingOutside<20>),
    dampingOverTripsRow("Model12_damping_0_trips_set", 12, tripsSetDampingOutside<0>),
    dampingOverTripsRow("Model12_damping_4_5s_trips_set", 12, tripsSetDampingOutside<15>),
    // Trips never set: the damping byte is erased memory too (25.5 s on model 13, 76.5 s on
    // model 12), beyond the run's limits; the run leaves it as the transmitter holds it, and the
    // window shows it so, so neither its limits nor the trips are named.
    dampingOverTripsRow("Model13_trips_never_set_family4", 13, tripsNeverSet),
    dampingOverTripsRow("Model12_trips_never_set", 12, tripsNeverSet),
    dampingOverTripsRow("Model13_damping_2s_trips_set_reverse_family4", 13, tripsSetDampingOutside<20>, nullptr,
                        nullptr, 0x45),
    dampingOverTripsRow("Edit_damping_typed_2s_model13_trip1_lower_outside", 13, tripsSetDampingOutside<0>, "2"),
    dampingOverTripsRow("Edit_damping_typed_4_5s_model12_trip1_lower_outside", 12, tripsSetDampingOutside<0>, "4.5"),
    dampingOverTripsRow("Edit_damping_typed_2s_model13_trips_inside", 13, tripsOverDampingElsewhere, "2",
                        kTrip1LowerUnderDamping),
    dampingOverTripsRow("Edit_damping_typed_4_5s_model12_trips_inside", 12, tripsOverDampingElsewhere, "4.5",
                        kTrip1LowerUnderDamping),
    // Trips never set: a save leaves them and says nothing of them, on the families whose
    // window has no trips to set and on family 4, which offers them, alike: the window shows
    // them as read.
    tripsNeverSetRow("Pt100_trips_never_set_family1_class10", 1, 21),
    tripsNeverSetRow("Pt100_trips_never_set_family2_class10", 2, 21),
    tripsNeverSetRow("TcK_trips_never_set_family3_class10", 3, 1),
    tripsNeverSetRow("Pt100_trips_never_set_family4_class10", 4, 21),
    // A custom thermocouple keeps its type through every save, on every family.
    customTypeRow("CustomTcJ_family4_class9", 4, 9, 2, 0x23),
    customTypeRow("CustomTcS_family3_class10", 3, 10, 3, 0x23),
    customTypeRow("CustomTcR_family1_class9", 1, 9, 4, 0x23),
    customTypeRow("CustomTcB_external_family4_class10", 4, 10, 5, 0x22),
    customTypeRow("CustomTcE_fahrenheit_family2_class9", 2, 9, 6, 0x2B),
    customTypeRow("CustomTcT_family1_class10", 1, 10, 7, 0x23),
    customTypeRow("CustomTcN_external_family3_class9", 3, 9, 8, 0x22),
    customTypeRow("CustomTcJ_external_reverse_family2_class10", 2, 10, 2, 0x62),
    // Custom tables on a calibration at exactly 4 and 20 mA, on families 1 and 2 and beside them
    // on 3 and 4: no save may move a point by a step.
    exactlyCalibrated({.name = "CustomResistance_2w_family1_class9",
                       .family = 1,
                       .klass = 9,
                       .code = 51,
                       .flags = 0x20,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20},
                      resistance0to500, customResistanceTables),
    exactlyCalibrated({.name = "CustomResistance_3w_family2_class10",
                       .family = 2,
                       .klass = 10,
                       .code = 51,
                       .flags = 0x21,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20},
                      resistance0to500, customResistanceTables),
    exactlyCalibrated({.name = "CustomPt100_four_points_appended_family1_class10",
                       .family = 1,
                       .klass = 10,
                       .code = 21,
                       .flags = 0x34,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 150,
                       .outLow = 4,
                       .outHigh = 20},
                      pt100FourPointsAppended, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomPt100_four_points_appended_reverse_family2_class9",
                       .family = 2,
                       .klass = 9,
                       .code = 21,
                       .flags = 0x74,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 150,
                       .outLow = 4,
                       .outHigh = 20},
                      pt100FourPointsAppended, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomTcK_family1_class9",
                       .family = 1,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20},
                      typeKBetweenTexts, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomTcK_fahrenheit_family2_class10",
                       .family = 2,
                       .klass = 10,
                       .code = 1,
                       .flags = 0x2B,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20},
                      typeKForFahrenheit, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomTcK_four_points_appended_family2_class9",
                       .family = 2,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x33,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 750,
                       .outLow = 4,
                       .outHigh = 20},
                      typeKFourPointsAppended, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomCurrent_family1_class10",
                       .family = 1,
                       .klass = 10,
                       .code = 46,
                       .flags = 0x20,
                       .confAdc = 34,
                       .outputCode = 2,
                       .inMin = 4,
                       .inMax = 20,
                       .outLow = 4,
                       .outHigh = 20},
                      current4to20, customCurrentTables),
    exactlyCalibrated({.name = "CustomTcK_regulators_family1_class10",
                       .family = 1,
                       .klass = 10,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20,
                       .zero = 5,
                       .span = -8},
                      typeKBetweenTexts, customTablesOverRegulators),
    exactlyCalibrated({.name = "Edit_custom_point_cells_family1_class9",
                       .family = 1,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20,
                       .edit = Edit::PointCells},
                      typeKBetweenTexts, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomTcK_point_at_45_percent_family4_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20},
                      typeKPointAt45Percent, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomTcK_point_at_45_percent_family3_class10",
                       .family = 3,
                       .klass = 10,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 1,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20},
                      typeKPointAt45Percent, customTablesElsewhere),
    exactlyCalibrated({.name = "CustomPotentiometer_family2_class9",
                       .family = 2,
                       .klass = 9,
                       .code = 31,
                       .flags = 0x20,
                       .confAdc = 34,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20},
                      potentiometer10to90, customPotentiometerTables),
    exactlyCalibrated({.name = "CustomVoltage_family1_class9",
                       .family = 1,
                       .klass = 9,
                       .code = 36,
                       .flags = 0x20,
                       .confAdc = 36,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20},
                      resistance0to500, customTablesElsewhere),
    // Class 10 keeps its regulators apart from the ends: ends near a nominal range are the
    // transmitter's own and are shown, and written back, as they are; the regulators beside
    // them as stored. Current and voltage outputs on every family, both directions, with and
    // without regulators; the nominal ends themselves; the same ends on class 9.
    nearNominalRow("Pt100_4_19_5mA_trips_class10", 4, 10, 2, 4, 19.5),
    nearNominalRow("Pt100_3_95_20mA_class10", 4, 10, 2, 3.95, 20),
    nearNominalRow("Pt100_4_5_20mA_class10", 4, 10, 2, 4.5, 20),
    nearNominalRow("Pt100_4_20_05mA_class10", 4, 10, 2, 4, 20.05),
    nearNominalRow("Pt100_0_19_5mA_class10", 4, 10, 2, 0, 19.5),
    nearNominalRow("Pt100_volts_out_0_9_8V_class10", 4, 10, 1, 0, 9.8),
    nearNominalRow("Pt100_volts_out_0_10_5V_class10", 4, 10, 1, 0, 10.5),
    nearNominalRow("Pt100_4_19_5mA_family1_class10", 1, 10, 0, 4, 19.5),
    nearNominalRow("Pt100_4_19_5mA_family2_class10", 2, 10, 0, 4, 19.5),
    nearNominalRow("Pt100_4_19_5mA_family3_class10", 3, 10, 1, 4, 19.5),
    nearNominalRow("Pt100_minus19_5_19_5mA_family3_class10", 3, 10, 0, -19.5, 19.5),
    nearNominalRow("Pt100_volts_out_minus9_8_9_8V_family3_class10", 3, 10, 2, -9.8, 9.8),
    nearNominalRow("Pt100_4_19_5mA_regulators_class10", 4, 10, 2, 4, 19.5, 0x05, -5, 10),
    nearNominalRow("Pt100_4_19_5mA_reverse_class10", 4, 10, 2, 4, 19.5, 0x45),
    nearNominalRow("Pt100_4_19_5mA_regulators_reverse_class10", 4, 10, 2, 4, 19.5, 0x45, -5, 10),
    nearNominalRow("Pt100_volts_out_0_9_8V_regulators_family3_class10", 3, 10, 2, 0, 9.8, 0x05, -5, 10),
    nearNominalRow("Pt100_4_20mA_regulators_class10", 4, 10, 2, 4, 20, 0x05, -5, 10),
    nearNominalRow("Pt100_volts_out_0_10V_class10", 4, 10, 1, 0, 10),
    // Regulators stored beyond the sliders' ends (another program wrote them): the boxes show
    // them, the sliders stand at their ends, and an unchanged save writes them back as read,
    // with the ends they shift; within the sliders' ends beside them.
    regulatorsBeyondRow("Pt100_4_20mA_regulators_beyond_the_slider_class10", 0x05, 60, -73),
    regulatorsBeyondRow("Pt100_4_20mA_regulators_at_the_byte_ends_class10", 0x05, 128, -127),
    regulatorsBeyondRow("Pt100_4_20mA_regulators_beyond_the_slider_reverse_class10", 0x45, 60, -73),
    regulatorsBeyondRow("Pt100_4_20mA_regulators_at_the_slider_ends_class10", 0x05, 50, -50),
    nearNominalClass9Row("Pt100_4_19_5mA_class9", 4, 2, 4, 19.5, {4, 20, 0, -31, "Output Range: 4. to 19.5 mA"}),
    nearNominalClass9Row("Pt100_volts_out_0_9_8V_class9", 4, 1, 0, 9.8, {0, 10, 0, -20, "Output Range: 0. to 9.8 V"}),
    nearNominalClass9Row("Pt100_minus19_5_19_5mA_family3_class9", 3, 0, -19.5, 19.5,
                         {-20, 20, 13, -12, "Output Range: -19.5 to 19.5 mA"}),
    nearNominalClass9Row("Pt100_4_5_20mA_class9", 4, 2, 4.5, 20, {4, 20, 31, 0, "Output Range: 4.5 to 20. mA"}),
    nearNominalClass9Row("Pt100_4_19_5mA_family1_class9", 1, 0, 4, 19.5,
                         {4, 20, 0, -31, "Output Range: 4. to 19.5 mA"}),
    // A nominal range recognised near its window's edge, its difference beyond the sliders'
    // ends (4.84 mA is +5.25 %, 19.18 mA -5.125 %); 4.8 mA (+5 %) beside them.
    nearNominalClass9Row("Pt100_4_84_20mA_zero_beyond_the_slider_class9", 4, 2, 4.84, 20,
                         {4, 20, 52, 0, "Output Range: 4.84 to 20. mA"}),
    nearNominalClass9Row("Pt100_4_19_18mA_span_beyond_the_slider_class9", 4, 2, 4, 19.18,
                         {4, 20, 0, -51, "Output Range: 4. to 19.18 mA"}),
    nearNominalClass9Row("Pt100_4_8_20mA_zero_at_the_slider_end_class9", 4, 2, 4.8, 20,
                         {4, 20, 50, 0, "Output Range: 4.8 to 20. mA"}),
    nearNominalRow("Pt100_4_19_5mA_reverse_class9", 4, 9, 2, 4, 19.5, 0x45),
    // A regulator typed beside a nominal range shown with its difference in the regulators:
    // the save programs the nominal ends with the regulators the boxes show, and the saves
    // after it keep them.
    nearNominalClass9Row("Edit_zero_regulator_typed_1_Pt100_4_19_5mA_class9", 4, 2, 4, 19.5,
                         {4, 20, 0, -31, "Output Range: 4. to 19.5 mA"}, 0x05, Edit::ZeroRegulatorTo1,
                         ShownOutput{4, 20, 10, -31, "Output Range: 4.16 to 19.504 mA"}),
    // An end typed beside such a range: the other end is programmed as its text and the
    // regulators shown give it (20 mA - 3.1 % = 19.535 mA), and the saves after it keep both.
    nearNominalClass9Row("Edit_output_lower_typed_5mA_Pt100_4_19_5mA_class9", 4, 2, 4, 19.5,
                         {4, 20, 0, -31, "Output Range: 4. to 19.5 mA"}, 0x05, Edit::OutputLowerTo5,
                         ShownOutput{5, 19.535, 0, 0, "Output Range: 5. to 19.535 mA"}),
    // An end typed beside a regulator the read-back showed (4..19.16 mA read as 4..20 with the
    // span at -5.3 %, 4.192..20 as 4..20 with the zero at +1.2 %): the saves after it write the
    // entries between the ends as the edited save laid them. Pt100 over 0..200 degrees C, whose
    // entries lie away from their steps' edges, beside them.
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_19_5mA_beside_span_TcK_class9",
                             .family = 4,
                             .klass = 9,
                             .code = 1,
                             .flags = 3,
                             .confAdc = 32,
                             .outputCode = 2,
                             .inMin = 0,
                             .inMax = 1200,
                             .outLow = 4,
                             .outHigh = 19.16},
                            Edit::OutputUpperTypedText, "19.5",
                            ShownOutput{4, 20, 0, -53, "Output Range: 4. to 19.16 mA"},
                            ShownOutput{4, 18.678, 0, 0, "Output Range: 4. to 18.678 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_19_62mA_beside_zero_TcK_class9",
                             .family = 4,
                             .klass = 9,
                             .code = 1,
                             .flags = 3,
                             .confAdc = 32,
                             .outputCode = 2,
                             .inMin = 0,
                             .inMax = 1200,
                             .outLow = 4.192,
                             .outHigh = 20},
                            Edit::OutputUpperTypedText, "19.62",
                            ShownOutput{4, 20, 12, 0, "Output Range: 4.192 to 20. mA"},
                            ShownOutput{4, 20, 12, -24, "Output Range: 4.187 to 19.62 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_19_5mA_beside_span_TcK_family1_class9",
                             .family = 1,
                             .klass = 9,
                             .code = 1,
                             .flags = 3,
                             .confAdc = 32,
                             .outputCode = 0,
                             .inMin = 0,
                             .inMax = 1200,
                             .outLow = 4,
                             .outHigh = 19.16},
                            Edit::OutputUpperTypedText, "19.5",
                            ShownOutput{4, 20, 0, -53, "Output Range: 4. to 19.16 mA"},
                            ShownOutput{4, 18.678, 0, 0, "Output Range: 4. to 18.678 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_19_3mA_beside_zero_TcK_family1_class9",
                             .family = 1,
                             .klass = 9,
                             .code = 1,
                             .flags = 3,
                             .confAdc = 32,
                             .outputCode = 0,
                             .inMin = 0,
                             .inMax = 1200,
                             .outLow = 4.192,
                             .outHigh = 20},
                            Edit::OutputUpperTypedText, "19.3",
                            ShownOutput{4, 20, 12, 0, "Output Range: 4.192 to 20. mA"},
                            ShownOutput{4, 20, 11, -44, "Output Range: 4.184 to 19.3 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_19_3mA_beside_zero_TcK_family2_class9",
                             .family = 2,
                             .klass = 9,
                             .code = 1,
                             .flags = 3,
                             .confAdc = 32,
                             .outputCode = 0,
                             .inMin = 0,
                             .inMax = 1200,
                             .outLow = 4.192,
                             .outHigh = 20},
                            Edit::OutputUpperTypedText, "19.3",
                            ShownOutput{4, 20, 12, 0, "Output Range: 4.192 to 20. mA"},
                            ShownOutput{4, 20, 11, -44, "Output Range: 4.184 to 19.3 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_lower_typed_4_5mA_beside_span_Pt100_family1_class9",
                             .family = 1,
                             .klass = 9,
                             .code = 21,
                             .flags = 5,
                             .confAdc = 32,
                             .outputCode = 0,
                             .inMin = 0,
                             .inMax = 200,
                             .outLow = 4,
                             .outHigh = 19.16},
                            Edit::OutputLowerTypedText, "4.5",
                            ShownOutput{4, 20, 0, -53, "Output Range: 4. to 19.16 mA"},
                            ShownOutput{4, 20, 31, -51, "Output Range: 4.5 to 19.178 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_lower_typed_4_5mA_beside_span_Pt100_family3_class9",
                             .family = 3,
                             .klass = 9,
                             .code = 21,
                             .flags = 5,
                             .confAdc = 32,
                             .outputCode = 1,
                             .inMin = 0,
                             .inMax = 200,
                             .outLow = 4,
                             .outHigh = 19.16},
                            Edit::OutputLowerTypedText, "4.5",
                            ShownOutput{4, 20, 0, -52, "Output Range: 4. to 19.16 mA"},
                            ShownOutput{4, 20, 31, -50, "Output Range: 4.5 to 19.194 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_19_8mA_beside_span_voltage_family1_class9",
                             .family = 1,
                             .klass = 9,
                             .code = 36,
                             .flags = 0,
                             .confAdc = 7,
                             .outputCode = 0,
                             .inMin = 0,
                             .inMax = 100,
                             .outLow = 4,
                             .outHigh = 19.5},
                            Edit::OutputUpperTypedText, "19.8",
                            ShownOutput{4, 20, 0, -31, "Output Range: 4. to 19.5 mA"},
                            ShownOutput{4, 20, 0, -43, "Output Range: 4. to 19.31 mA"}),
    typedBesideRegulatorRow(nearNominalClass9Row("Edit_output_upper_typed_19_5mA_beside_span_class9", 4, 2, 4, 19.16,
                                                 {4, 20, 0, -53, "Output Range: 4. to 19.16 mA"}),
                            Edit::OutputUpperTypedText, "19.5", std::nullopt,
                            ShownOutput{4, 18.678, 0, 0, "Output Range: 4. to 18.678 mA"}),
    typedBesideRegulatorRow(nearNominalClass9Row("Edit_output_upper_typed_19_3mA_beside_zero_family1_class9", 1, 0,
                                                 4.192, 20, {4, 20, 12, 0, "Output Range: 4.192 to 20. mA"}),
                            Edit::OutputUpperTypedText, "19.3", std::nullopt,
                            ShownOutput{4, 20, 11, -44, "Output Range: 4.184 to 19.3 mA"}),
    typedBesideRegulatorRow({.name = "Edit_output_upper_typed_9_9V_beside_span_Pt100_volts_out_class9",
                             .family = 4,
                             .klass = 9,
                             .code = 21,
                             .flags = 0x05,
                             .confAdc = 32,
                             .outputCode = 1,
                             .inMin = 0,
                             .inMax = 200,
                             .outLow = 0,
                             .outHigh = 9.6},
                            Edit::OutputUpperTypedText, "9.9", ShownOutput{0, 10, 0, -40, "Output Range: 0. to 9.6 V"},
                            ShownOutput{0, 10, 0, -50, "Output Range: 0. to 9.504 V"}),
    // An end typed near its nominal value stays typed through the saves after it, in the box
    // and in the transmitter; the trips move with the output end they are counted on.
    typedNearNominalRow("Edit_output_upper_typed_19_5mA_trips_class10", Edit::OutputUpperTo19_5),
    typedNearNominalRow("Edit_output_lower_typed_4_5mA_trips_class10", Edit::OutputLowerTo4_5),
    typedNearNominalRow("Edit_output_upper_typed_19_5mA_reverse_class10", Edit::OutputUpperTo19_5, 0x43),
    typedNearNominalRow("Edit_output_lower_typed_4_5mA_family3_class10", Edit::OutputLowerTo4_5, 0x03, 3),
    typedNearNominalRow("Edit_output_upper_typed_19_5mA_regulators_class10", Edit::OutputUpperTo19_5, 0x03, 4, -5, 10),
    typedNearNominalRow("Edit_zero_regulator_typed_1_class10", Edit::ZeroRegulatorTo1, 0x03, 4, 0, 0, 10,
                        ShownOutput{4, 20, 10, 0, "Output Range: 4. to 20. mA"}),
    // A regulator typed beyond the slider's ends is refused before anything is sent, the box
    // naming the limits; typed at an end it is written, the regulator byte beside the shift.
    typedRegulatorRow("Edit_span_regulator_typed_minus_5_1_class10", Edit::SpanRegulatorTyped, "-5.1"),
    typedRegulatorRow("Edit_zero_regulator_typed_5_1_reverse_class10", Edit::ZeroRegulatorTyped, "5.1", 0x43),
    typedRegulatorRow("Edit_span_regulator_typed_minus_5_1_family1_class10", Edit::SpanRegulatorTyped, "-5.1", 0x03, 10,
                      1),
    typedRegulatorRow("Edit_span_regulator_typed_minus_5_1_class9", Edit::SpanRegulatorTyped, "-5.1", 0x03, 9),
    typedRegulatorRow("Edit_span_regulator_typed_minus_5_class10", Edit::SpanRegulatorTyped, "-5", 0x03, 10, 4,
                      ShownOutput{4, 20, 0, -50, "Output Range: 4. to 20. mA"}),
    // The same on class 9: the read-back shows the nominal range with the difference in the
    // regulators, and the saves after it write the ends typed.
    typedNearNominalRow("Edit_output_upper_typed_19_5mA_class9", Edit::OutputUpperTo19_5, 0x03, 4, 0, 0, 9,
                        ShownOutput{4, 20, 0, -31, "Output Range: 4. to 19.5 mA"}),
    typedNearNominalRow("Edit_output_lower_typed_4_5mA_class9", Edit::OutputLowerTo4_5, 0x03, 4, 0, 0, 9,
                        ShownOutput{4, 20, 31, 0, "Output Range: 4.5 to 20. mA"}),
    typedNearNominalRow("Edit_output_upper_typed_19_5mA_reverse_class9", Edit::OutputUpperTo19_5, 0x43, 4, 0, 0, 9),
    typedNearNominalRow("Edit_zero_regulator_typed_1_class9", Edit::ZeroRegulatorTo1, 0x03, 4, 0, 0, 9,
                        ShownOutput{4, 20, 10, 0, "Output Range: 4.16 to 20. mA"}),
    // Custom tables near a nominal range on class 10: their points come back over the ends as
    // read, with and without regulators, and a typed end stays typed there too.
    customRow({.name = "CustomPt100_4_19_5mA_trips_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x25,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 19.5,
               .tripsShown = std::array<double, 4>{celsius(300), celsius(290), celsius(87.8), celsius(80)}},
              pt100Table, pt100FahrenheitTrips),
    customRow({.name = "CustomTcK_4_5_20mA_regulators_class10",
               .family = 4,
               .klass = 10,
               .code = 1,
               .flags = 0x23,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 1000,
               .outLow = 4.5,
               .outHigh = 20,
               .zero = -5,
               .span = 10},
              typeKBetweenTexts, customTablesOverRegulators),
    customRow({.name = "Edit_output_upper_typed_19_5mA_custom_Pt100_trips_class10",
               .family = 4,
               .klass = 10,
               .code = 21,
               .flags = 0x25,
               .confAdc = 32,
               .outputCode = 2,
               .inMin = 0,
               .inMax = 200,
               .outLow = 4,
               .outHigh = 20,
               .edit = Edit::OutputUpperTo19_5,
               .tripsShown = std::array<double, 4>{celsius(300), celsius(290), celsius(87.8), celsius(80)},
               .savesAfterEdit = 2},
              pt100Table, pt100FahrenheitTrips),
    // An end typed on a class-9 custom table near a nominal range: the read-back shows that range
    // with the difference in the regulators, and the saves after it keep the end typed and the
    // points between.
    typedCustomEndRow({.name = "Edit_output_upper_typed_19_16mA_custom_Pt100_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 21,
                       .flags = 0x25,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 200,
                       .outLow = 4,
                       .outHigh = 20,
                       .edit = Edit::OutputUpperTypedText},
                      pt100Table, pt100WithRangeElsewhere, "19.16",
                      ShownOutput{4, 20, 0, -53, "Output Range: 4. to 19.16 mA"}),
    typedCustomEndRow({.name = "Edit_output_upper_typed_19_37mA_custom_TcK_family3_class9",
                       .family = 3,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 1,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4,
                       .outHigh = 20,
                       .edit = Edit::OutputUpperTypedText},
                      typeKBetweenTexts, customTablesElsewhere, "19.37",
                      ShownOutput{4, 20, 0, -39, "Output Range: 4. to 19.37 mA"}),
    typedCustomEndRow({.name = "Edit_output_lower_typed_4_13mA_custom_voltage_family2_class9",
                       .family = 2,
                       .klass = 9,
                       .code = 36,
                       .flags = 0x20,
                       .confAdc = 36,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20,
                       .edit = Edit::OutputLowerTypedText},
                      resistance0to500, customTablesElsewhere, "4.13",
                      ShownOutput{4, 20, 8, 0, "Output Range: 4.13 to 20. mA"}),
    typedCustomEndRow({.name = "Edit_output_upper_typed_19_5mA_custom_resistance_family1_class9",
                       .family = 1,
                       .klass = 9,
                       .code = 51,
                       .flags = 0x20,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 100,
                       .outLow = 4,
                       .outHigh = 20,
                       .edit = Edit::OutputUpperTypedText},
                      resistance0to500, customResistanceTables, "19.5",
                      ShownOutput{4, 20, 0, -31, "Output Range: 4. to 19.5 mA"}),
    // The same beside a regulator the read-back showed: the end typed with the regulator is
    // held after it, and the points between stay.
    typedCustomEndRow({.name = "Edit_output_upper_typed_19_5mA_beside_span_custom_Pt100_class9",
                       .family = 4,
                       .klass = 9,
                       .code = 21,
                       .flags = 0x25,
                       .confAdc = 32,
                       .outputCode = 2,
                       .inMin = 0,
                       .inMax = 200,
                       .outLow = 4,
                       .outHigh = 19.16,
                       .edit = Edit::OutputUpperTypedText,
                       .shown = ShownOutput{4, 20, 0, -53, "Output Range: 4. to 19.16 mA"}},
                      pt100Table, pt100WithRangeElsewhere, "19.5",
                      ShownOutput{4, 18.678, 0, 0, "Output Range: 4. to 18.678 mA"}),
    typedCustomEndRow({.name = "Edit_output_upper_typed_19_3mA_beside_zero_custom_TcK_family1_class9",
                       .family = 1,
                       .klass = 9,
                       .code = 1,
                       .flags = 0x23,
                       .confAdc = 32,
                       .outputCode = 0,
                       .inMin = 0,
                       .inMax = 1000,
                       .outLow = 4.192,
                       .outHigh = 20,
                       .edit = Edit::OutputUpperTypedText,
                       .shown = ShownOutput{4, 20, 12, 0, "Output Range: 4.192 to 20. mA"}},
                      typeKBetweenTexts, customTablesElsewhere, "19.3",
                      ShownOutput{4, 20, 11, -44, "Output Range: 4.184 to 19.3 mA"}),
};

// A row of the table above with the language switched between each compared read and its save.
struct Switched {
    const char *row;
    const char *languages; // see Row::languages
};

// Every kind of value the window keeps behind a control, read with the row's transmitter and
// switched in either direction and twice.
const Switched switchedRows[] = {
    // Regulators beyond the sliders' ends (class 10 bytes another program wrote).
    {"Pt100_4_20mA_regulators_beyond_the_slider_class10", "EI"},
    {"Pt100_4_20mA_regulators_beyond_the_slider_class10", "IE"},
    {"Pt100_4_20mA_regulators_beyond_the_slider_class10", "EIE"},
    {"Pt100_4_20mA_regulators_at_the_byte_ends_class10", "IE"},
    {"Pt100_4_20mA_regulators_beyond_the_slider_reverse_class10", "EI"},
    {"CustomTcK_regulators_class10", "EI"},
    // Class 9 near a nominal range: the ends held behind the nominal texts beside the
    // regulators, also with a regulator beyond its slider.
    {"Pt100_4_19_5mA_class9", "EI"},
    {"Pt100_4_19_5mA_class9", "IE"},
    {"Pt100_4_84_20mA_zero_beyond_the_slider_class9", "EIE"},
    // Output ends shown as read on class 10, and one beyond the window's limits.
    {"Pt100_4_19_5mA_trips_class10", "EI"},
    {"Pt100_top_28mA_regulators_reverse_class10", "IE"},
    // Input range ends behind their texts.
    {"Potentiometer_10_90_class9", "EI"},
    {"Pt100_32_400F_class9", "IE"},
    // Points read behind their texts, and a custom range's ends held behind its points.
    {"CustomTcK_points_between_texts", "EI"},
    {"CustomTcK_family1_class9", "IE"},
    {"CustomTcK_ends_between_texts_fahrenheit_class10", "EI"},
    {"CustomCurrent_first_point_4_615mA_family3_class10", "IE"},
    // Trips as read where the window offers none to set, and trip words that are no output
    // count.
    {"Pt100_trips_never_set_family1_class10", "EI"},
    {"Model13_damping_beyond_12_8s_over_trip1_lower", "EI"},
    // The break level read, and an input no list offers, whose output range is not shown.
    {"Family3_model13_break_level_none_class10", "IE"},
    {"TempDifference_class10", "IE"},
};

const Row &rowNamed(const char *name)
{
    for (const Row &r : rows)
        if (std::string(r.name) == name)
            return r;
    throw std::logic_error(std::string("no row ") + name);
}

// What a route of languages is called in a row's name.
std::string routeName(const std::string &languages)
{
    std::string name = languages[0] == 'I' ? "_read_in_Italian" : "";
    for (size_t i = 1; i < languages.size(); ++i)
        name += languages[i] == 'I' ? "_then_Italian" : "_then_English";
    return name;
}

std::vector<Row> rowsSwitched()
{
    static std::deque<std::string> names;
    std::vector<Row> out;
    for (const Switched &s : switchedRows) {
        Row r = rowNamed(s.row);
        names.push_back(std::string(s.row) + routeName(s.languages));
        r.name = names.back().c_str();
        r.languages = s.languages;
        // One compared save is enough: the rows above compare the saves after it.
        r.cycles = 1;
        out.push_back(r);
    }
    return out;
}

class Resave : public ProgramFixture, public ::testing::WithParamInterface<Row> {
protected:
    void TearDown() override
    {
        VideoForm().unload();
        LanguageForm().unload();
        ProgramFixture::TearDown();
    }

    // The language of the next read, as a start-up in it sets it.
    static void readIn(char language)
    {
        state::shell().Indice_Lingua = language == 'I' ? 0 : 1;
        state::shell().Offset_Lingua = language == 'I' ? 0 : 300;
    }

    // The language buttons after the read, as `languages` names them.
    void switchLanguages(const char *languages)
    {
        Language &window = LanguageForm().get();
        for (const char *l = languages + 1; *l; ++l)
            (*l == 'I' ? window.Command1 : window.Command2)->press();
        ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    }

    // The summary after the switches: in the language switched to, with the regulators the
    // window programs, and the summary of the read again where the switches end in its
    // language.
    void expectSummaryAfterTheSwitch(const Row &r, const QString &read, int zero, int span)
    {
        const std::string languages = r.languages;
        const QString summary = p->RichTextBox1->Text();
        const bool italian = languages.back() == 'I';
        EXPECT_TRUE(summary.contains((italian ? it(215) : en(215)) + QStringLiteral(": "))) << summary.toStdString();
        EXPECT_EQ(p->Strumento->List(0), italian ? it(31) : en(31));
        if (r.klass == 10) {
            for (const auto &[name, position] : {std::pair{"Zero", zero}, std::pair{"Span", span}})
                EXPECT_TRUE(summary.contains(QStringLiteral("Reg. %1: ").arg(QLatin1String(name))
                                             + platform::Format(position / 10.0, QStringLiteral("0.0"))
                                             + QStringLiteral("%")))
                    << name << ": " << summary.toStdString();
        }
        if (languages.back() == languages.front()) {
            EXPECT_EQ(summary.toStdString(), read.toStdString());
        }
    }

    // A new window on the transmitter: its load reads the memory into it.
    void reload() { reloadConnected(p); }

    // A new window whose load has the reply to `frame` (its occurrence-th) lost and the read
    // answered Cancel: one box, the window not connected, and Start, by its button, writes
    // nothing. The window is taken down again, the port closed, as "connect" would.
    void loadWithACancelledRead(const std::pair<QByteArray, int> &cut)
    {
        ASSERT_TRUE(inProcess) << "in virtual time only";
        const sim::Memory held = transmitter.memory();
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MSComm1().setPortOpen(false);
        {
            testsupport::FrameHook hook(*inProcess);
            int seen = 0;
            hook.set([&](const QByteArray &frame) {
                if (frame == cut.first && ++seen == cut.second)
                    transmitter.queueReplyFaults({sim::ReplyFault::silence()});
                return true;
            });
            dialogs->answer(platform::AnswerCancel);
            p = &load();
            ASSERT_GE(seen, cut.second);
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text, en(85));
            EXPECT_FALSE(state::link().Connesso);
            EXPECT_FALSE(p->Command1->isEnabled());
            p->Modo->at(1)->setValue(true);
            transmitter.clearFrames();
            p->Command1->press();
            EXPECT_EQ(countCommands("$W"), 0);
            EXPECT_TRUE(transmitter.memory() == held);
            dialogs->clear();
            ProgramForm().unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            MSComm1().setPortOpen(false);
        }
    }

    // Start in programming mode; the run ends with its own read-back. The row's notice, if it
    // has one, is the only box.
    void program(bool edited = false)
    {
        const char *notice = edited && GetParam().editNotice ? GetParam().editNotice : GetParam().saveNotice;
        std::vector<std::string> notices;
        if (notice)
            notices.emplace_back(notice);
        if (edited && GetParam().editSecondNotice)
            notices.emplace_back(GetParam().editSecondNotice);
        p->Modo->at(1)->setValue(true);
        transmitter.clearFrames();
        for (size_t i = 0; i < notices.size(); ++i)
            dialogs->answer(platform::AnswerOk);
        p->Command1_Click();
        if (!notices.empty()) {
            ASSERT_EQ(dialogs->boxes().size(), notices.size());
            for (size_t i = 0; i < notices.size(); ++i)
                EXPECT_EQ(dialogs->boxes()[i].text.toStdString(), notices[i]);
            dialogs->clear();
        }
        ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
        if (GetParam().savesNothing || (edited && GetParam().editSavesNothing)) {
            EXPECT_EQ(countCommands("$W"), 0);
            EXPECT_EQ(countCommands("$R"), 0);
            return;
        }
        ASSERT_TRUE(lastJobOutcome().readBack);
        ASSERT_GT(countCommands("$W"), 0);
    }

    // An output end as its box shows it. Beyond 4096 output counts a table step (about
    // 0.0008 mA) is more than the box's last digit: the box shows the end the transmitter
    // holds, which the truncation of the stored value may put a thousandth below the one
    // written.
    static void expectShownEnd(const Row &r, const QString &text, double written)
    {
        const auto [countP, countQ] = endCounts(r);
        if (std::max(countP, countQ) < 4096) {
            EXPECT_EQ(text.toStdString(), platform::Format(written, QStringLiteral("####0.###")).toStdString());
            return;
        }
        EXPECT_LE(text.toDouble(), written + 1e-9) << text.toStdString();
        EXPECT_GE(text.toDouble(), written - 0.001 - 1e-9) << text.toStdString();
    }

    // The trips as the window holds them and as the summary shows their set points.
    void expectTripsShown(const Row &r)
    {
        if (!r.tripsShown)
            return;
        const std::array<double, 4> &want = *r.tripsShown;
        // One output count in the unit the window shows the range in.
        const bool potentiometer = r.code >= 31 && r.code <= 33;
        const double unit = potentiometer ? 100 : (r.flags & 0x08) ? 1.8 : 1;
        const auto [countP, countQ] = endCounts(r);
        const double perCount = std::fabs((r.inMax - r.inMin) * unit / (countQ - countP));
        const auto &ed = state::editor();
        const float held[] = {ed.tripPoints.Soglia1_Alta, ed.tripPoints.Soglia1_Bassa, ed.tripPoints.Soglia2_Alta,
                              ed.tripPoints.Soglia2_Bassa};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(held[i], want[i], perCount) << "trip point " << i + 1;
        const QString summary = p->RichTextBox1->Text();
        for (int trip = 1; trip <= 2; ++trip) {
            const bool min = ed.Modo_Soglie & (trip == 1 ? 2 : 1);
            // In the language the window shows.
            const QString start = state::resText(223) + QStringLiteral(" %1: ").arg(trip);
            const qsizetype at = summary.indexOf(start);
            ASSERT_GE(at, 0) << summary.toStdString();
            const QString number = summary.mid(at + start.size()).section(QLatin1Char(' '), 0, 0);
            EXPECT_NEAR(number.toDouble(), want[size_t(2 * trip - (min ? 1 : 2))], perCount + 0.001)
                << summary.toStdString();
        }
    }

    Program *p = nullptr;
};

TEST_P(Resave, ProgrammingWhatWasReadWritesTheSameBytes)
{
    const Row &r = GetParam();
    transmitter.setMemory(buildImage(r));
    plugTransmitter({uint8_t(r.family), uint8_t(r.klass), 0, uint8_t(r.model)});
    sim::Memory written = transmitter.memory();
    if (!r.firstSaveCounts || r.ownTables) {
        ASSERT_NO_FATAL_FAILURE(reload());
        expectTripsShown(r);
        ASSERT_NO_FATAL_FAILURE(program());
        if (r.firstSaveKeepsTrips) {
            std::set<int> trips = changedAddresses(written, transmitter.memory());
            std::erase_if(trips, [](int a) { return a != 12 && (a < 219 || a > 227); });
            EXPECT_TRUE(trips.empty()) << "first save changed: " << listed(trips);
        }
        written = transmitter.memory();
        if (r.firstSaveCounts && r.adjust) {
            r.adjust(written, r);
            transmitter.setMemory(written);
        }
    }
    // A row on the line compares its saves there; the first save, compared with nothing, ran in
    // virtual time.
    if (r.onALine) {
        ASSERT_NO_FATAL_FAILURE(moveToTheLine());
    }

    const int saves = r.edit == Edit::None ? r.cycles : 1 + r.savesAfterEdit;
    // The output ends the window shows, without the regulators' shifts; a typed end from the
    // save that wrote it on.
    double shownLow = r.outLow, shownHigh = r.outHigh;
    for (int cycle = 1; cycle <= saves; ++cycle) {
        SCOPED_TRACE("save " + std::to_string(cycle));
        const Edit edit = cycle == 1 ? r.edit : Edit::None;
        if (cycle == 1 && r.cancelledRead) {
            ASSERT_NO_FATAL_FAILURE(loadWithACancelledRead(*r.cancelledRead));
        }
        if (r.languages)
            readIn(r.languages[0]);
        ASSERT_NO_FATAL_FAILURE(reload());
        const QString summaryRead = p->RichTextBox1->Text();
        if (r.languages) {
            ASSERT_NO_FATAL_FAILURE(switchLanguages(r.languages));
        }
        // The window shows the output ends without the regulators' shifts, the larger one as
        // maximum, and the regulators. Class 10 keeps its regulators apart, so its ends are
        // shown as the transmitter holds them, also near a nominal range (where they once
        // showed as that range's ends). Class 9 keeps no regulators and a reverse output matches
        // no nominal range: there the ends are shown as read, the regulators' shift in them and
        // both regulators at 0; a direct output near a nominal range shows that range.
        const bool asRead = r.klass != 10 && (r.flags & kReverse);
        const double nominal = r.outHigh - r.outLow;
        int zero = asRead ? 0 : r.zero, span = asRead ? 0 : r.span;
        double maxShown = asRead ? shownHigh + r.span / 1000.0 * nominal : shownHigh;
        double minShown = asRead ? shownLow + r.zero / 1000.0 * nominal : shownLow;
        const std::optional<ShownOutput> &shownNow = cycle > 1 && r.shownAfterEdit ? r.shownAfterEdit : r.shown;
        if (shownNow) {
            zero = shownNow->zero;
            span = shownNow->span;
            maxShown = shownNow->high;
            minShown = shownNow->low;
            if (shownNow->summary && state::shell().Offset_Lingua == 300) {
                EXPECT_TRUE(p->RichTextBox1->Text().contains(QString::fromLatin1(shownNow->summary)))
                    << p->RichTextBox1->Text().toStdString();
            }
        }
        if (r.languages)
            expectSummaryAfterTheSwitch(r, summaryRead, zero, span);
        expectShownEnd(r, p->CtlRangeOut->TextMaxP(), maxShown);
        expectShownEnd(r, p->CtlRangeOut->TextMinP(), minShown);
        // A regulator beyond the sliders' ends shows in its box, the slider at that end.
        EXPECT_EQ(p->Slider3->Value(), std::clamp(zero, -50, 50));
        EXPECT_EQ(p->Slider4->Value(), std::clamp(span, -50, 50));
        if (zero != 0 || span != 0) {
            // As numbers: a whole percent shows with its separator ("1.").
            EXPECT_EQ(p->AdjMax->Text().toDouble(), zero / 10.0) << p->AdjMax->Text().toStdString();
            EXPECT_EQ(p->AdjMin->Text().toDouble(), span / 10.0) << p->AdjMin->Text().toStdString();
        }
        EXPECT_EQ(p->mA4_20, !(r.flags & kReverse));
        if (r.code >= 1 && r.code <= 8) {
            EXPECT_EQ(p->Tipo->ListIndex(), r.code - 1) << "thermocouple type";
        }
        expectTripsShown(r);

        std::set<int> allowed;
        auto &ed = state::editor();
        switch (edit) {
        case Edit::None: break;
        case Edit::Filter:
            p->SmChk->setValue(p->SmChk->Value() == 1 ? 0 : 1);
            allowed = {6}; // converter byte: the filter code replaces the gain code
            break;
        case Edit::OutputLower:
            p->CtlRangeOut->setTextMinP(QStringLiteral("0"));
            // Only the output table moves: from its start address (3) up to the junction table's
            // (4). Class 9 has no trip words to follow it.
            for (int a = written[3]; a < written[4]; ++a)
                allowed.insert(a);
            break;
        case Edit::OutputUpperTyped:
            p->CtlRangeOut->setTextMaxP(QStringLiteral("26"));
            for (int a = written[3]; a < written[4]; ++a)
                allowed.insert(a);
            break;
        case Edit::OutputUpperTo19_5:
        case Edit::OutputLowerTo4_5:
        case Edit::OutputLowerTo5:
        case Edit::OutputUpperTypedText:
        case Edit::OutputLowerTypedText: {
            // The output table and the trips' words, which are output counts.
            const bool upper = edit == Edit::OutputUpperTo19_5 || edit == Edit::OutputUpperTypedText;
            const double typed = r.typed                        ? platform::CDbl(QString::fromLatin1(r.typed))
                                 : upper                        ? 19.5
                                 : edit == Edit::OutputLowerTo5 ? 5
                                                                : 4.5;
            if (upper)
                p->CtlRangeOut->setTextMaxP(platform::CStr(typed));
            else
                p->CtlRangeOut->setTextMinP(platform::CStr(typed));
            (upper ? shownHigh : shownLow) = typed;
            for (int a = written[3]; a < written[4]; ++a)
                allowed.insert(a);
            for (int a = 219; a <= 226; ++a)
                allowed.insert(a);
            break;
        }
        case Edit::ZeroRegulatorTo1:
        case Edit::ZeroRegulatorTyped:
        case Edit::SpanRegulatorTyped:
            // Start takes the entry as Enter would. The output table moves; class 10 stores the
            // regulator too, and its trips' words are output counts.
            if (edit == Edit::ZeroRegulatorTo1)
                p->AdjMax->setText(QStringLiteral("1"));
            else
                (edit == Edit::ZeroRegulatorTyped ? p->AdjMax : p->AdjMin)->setText(QString::fromLatin1(r.typed));
            for (int a = written[3]; a < written[4]; ++a)
                allowed.insert(a);
            if (r.klass == 10)
                for (int a = 217; a <= 226; ++a)
                    allowed.insert(a);
            break;
        case Edit::Trip1Upper:
            ed.tripPoints.Soglia1_Alta = ed.tripPoints.Soglia1_Alta + 5;
            allowed = {223, 224}; // trip 1 upper switching point, low byte first
            break;
        case Edit::Trip1Lower:
        case Edit::Trip1LowerDampingBeyond:
            // Well under trip 1's upper point, in another high byte of the output count.
            ed.tripPoints.Soglia1_Bassa = float(r.inMin + 0.10 * (r.inMax - r.inMin));
            // Models 12 and 13 keep the damping in the word's high byte: it stays, also when
            // the damping typed is not written.
            allowed = {225};
            if (r.model != 12 && r.model != 13)
                allowed.insert(226);
            if (edit == Edit::Trip1LowerDampingBeyond)
                p->valore_damp->setText(platform::CStr(kDampingBeyond));
            break;
        case Edit::DampingTyped:
            p->valore_damp->setText(QString::fromLatin1(r.typed));
            allowed = {226};
            break;
        case Edit::PointCells: {
            // One sensor cell and one junction cell typed in the points window: those two
            // points take the typed values, every other point stays as read.
            PerPunti &points = PerPuntiForm().get();
            points.fillFromTables();
            points.In_Volt[1]->setText(QStringLiteral("10.3"));
            points.In_VoltG[0]->setText(QStringLiteral("-0.7"));
            points.Command1_Click();
            const int sensorPoint2 = 16, junctionEmf1 = written[4];
            allowed = {sensorPoint2, sensorPoint2 + 1, sensorPoint2 + 2,
                       junctionEmf1, junctionEmf1 + 1, junctionEmf1 + 2};
            break;
        }
        }

        ASSERT_NO_FATAL_FAILURE(program(edit != Edit::None));
        const std::set<int> changed = changedAddresses(written, transmitter.memory());
        if (edit == Edit::None) {
            EXPECT_TRUE(changed.empty()) << "changed: " << listed(changed);
            written = transmitter.memory();
            continue;
        }
        if (r.editSavesNothing) {
            EXPECT_TRUE(changed.empty()) << "changed: " << listed(changed);
            continue;
        }
        EXPECT_FALSE(changed.empty());
        for (int a : changed)
            EXPECT_TRUE(allowed.count(a)) << "address " << a << " changed; changed: " << listed(changed);
        if (r.shownAfterEdit) {
            // The read-back after the run shows what the saves after it start from.
            const ShownOutput &after = *r.shownAfterEdit;
            expectShownEnd(r, p->CtlRangeOut->TextMaxP(), after.high);
            expectShownEnd(r, p->CtlRangeOut->TextMinP(), after.low);
            EXPECT_EQ(p->Slider3->Value(), std::clamp(after.zero, -50, 50));
            EXPECT_EQ(p->Slider4->Value(), std::clamp(after.span, -50, 50));
            EXPECT_TRUE(p->RichTextBox1->Text().contains(QString::fromLatin1(after.summary)))
                << p->RichTextBox1->Text().toStdString();
            written = transmitter.memory();
            continue;
        }
        if (edit == Edit::OutputUpperTo19_5 || edit == Edit::OutputLowerTo4_5) {
            // The read-back after the run shows the end typed, in the box as in the summary.
            const bool upper = edit == Edit::OutputUpperTo19_5;
            EXPECT_EQ((upper ? p->CtlRangeOut->TextMaxP() : p->CtlRangeOut->TextMinP()).toStdString(),
                      upper ? "19.5" : "4.5");
            EXPECT_TRUE(p->RichTextBox1->Text().contains(upper ? QStringLiteral("Output Range: 4. to 19.5 mA")
                                                               : QStringLiteral("Output Range: 4.5 to 20. mA")))
                << p->RichTextBox1->Text().toStdString();
            written = transmitter.memory();
            continue;
        }
        if (edit == Edit::PointCells) {
            EXPECT_TRUE(changed.count(16) || changed.count(17) || changed.count(18)) << listed(changed);
            EXPECT_TRUE(changed.count(written[4]) || changed.count(written[4] + 1) || changed.count(written[4] + 2))
                << listed(changed);
        }
        if (edit == Edit::Trip1Lower || edit == Edit::Trip1LowerDampingBeyond) {
            // The read-back shows what the transmitter holds: the point as typed, or on models
            // 12 and 13 as the damping in its high byte leaves it.
            const auto [countP, countQ] = endCounts(r);
            const double perCount = std::fabs((r.inMax - r.inMin) / (countQ - countP));
            const double typed = r.inMin + 0.10 * (r.inMax - r.inMin);
            if (r.model == 12 || r.model == 13)
                EXPECT_GT(std::fabs(ed.tripPoints.Soglia1_Bassa - typed), 100 * perCount);
            else
                EXPECT_NEAR(ed.tripPoints.Soglia1_Bassa, typed, perCount);
        }
        if (edit == Edit::OutputUpperTyped) {
            // The last output point is the upper end itself, stored from the typed value (the
            // encoding truncates it by less than a step) and shown as it is stored.
            const int last = written[4] - 3;
            EXPECT_TRUE(changed.count(last) || changed.count(last + 1) || changed.count(last + 2));
            const sim::Memory &now = transmitter.memory();
            const double stored =
                codec::Decodifica_Float(now[size_t(last + 1)], now[size_t(last)], now[size_t(last + 2)]);
            sim::Memory scratch = sim::defaultMemory();
            const double typed = images::outputCount(rowCalibration(scratch, r), 26);
            EXPECT_LE(stored, typed + 0.01);
            EXPECT_GT(stored, typed - 0.125 - 0.01); // one step of a value beyond 4096
            expectShownEnd(r, p->CtlRangeOut->TextMaxP(), 26);
        }
        if (edit == Edit::Trip1LowerDampingBeyond) {
            // The read-back shows the damping the transmitter kept.
            EXPECT_EQ(transmitter.byte(226), written[226]);
            EXPECT_EQ(p->valore_damp->Text().toStdString(),
                      platform::CStr(written[226] * codec::Damping_Step(r.model)).toStdString());
        }
        if (edit == Edit::DampingTyped) {
            // The read-back shows the damping typed, and the saves after it start from there.
            EXPECT_EQ(p->valore_damp->Text().toStdString(), r.typed);
            written = transmitter.memory();
            continue;
        }
        if (edit == Edit::OutputLower) {
            // The first output point is the lower end itself.
            EXPECT_TRUE(changed.count(written[3]) || changed.count(written[3] + 1) || changed.count(written[3] + 2));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Resave, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(LanguageSwitched, Resave, ::testing::ValuesIn(rowsSwitched()),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

// A document saved from a window that read the row's transmitter, opened in a window that
// read another one: a language switch after the open programs what a Start right after the
// open programs, with every value the open kept behind a control.
class SwitchAfterAnOpen : public Resave {
protected:
    void SetUp() override
    {
        Resave::SetUp();
        ASSERT_TRUE(docs.isValid());
        state::shell().Estensione_File = QStringLiteral("Q58");
        state::shell().File_Corrente = QStringLiteral("DfLt0000.Q58");
        // A points dialog the open shows is confirmed as it stands.
        platform::Form::onModalShown = [](platform::Form &form) {
            if (auto *points = qobject_cast<PerPunti *>(&form))
                points->Command1_Click();
        };
    }

    // Start in programming mode: the bytes written, each address with the last value sent,
    // and the texts of the boxes the run showed (each answered OK).
    std::map<int, int> start(QStringList &boxes) { return startProgramming(*p, boxes); }

    static std::string describe(const std::map<int, int> &a, const std::map<int, int> &b)
    {
        return bytesDiffering(a, b, "without/with the switch");
    }

    QTemporaryDir docs;
};

TEST_P(SwitchAfterAnOpen, ProgramsWhatTheOpenProgrammed)
{
    const Row &r = GetParam();
    const std::string languages = r.languages;
    transmitter.setMemory(buildImage(r));
    plugTransmitter({uint8_t(r.family), uint8_t(r.klass), 0, uint8_t(r.model)});
    ASSERT_NO_FATAL_FAILURE(reload());
    const QString path = docs.filePath(QStringLiteral("read.Q58"));
    state::shell().Salva_Con_Nome = true;
    dialogs->answerFile(path);
    ASSERT_TRUE(Salva_File());
    // Another transmitter of the same family, class and output: a plain Pt100.
    Row other = r;
    other.code = 21;
    other.flags = 0x05;
    other.inMin = 0;
    other.inMax = 150;
    other.zero = other.span = 0;
    other.custom = false;
    other.adjust = nullptr;
    const sim::Memory otherImage = buildImage(other);

    std::map<int, int> written[2];
    QStringList boxes[2];
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "with the switch" : "without it");
        transmitter.setMemory(otherImage);
        readIn(languages[0]);
        ASSERT_NO_FATAL_FAILURE(reload());
        dialogs->answerFile(path);
        openDocument();
        ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
        ASSERT_EQ(state::shell().File_Corrente, path);
        if (switched) {
            ASSERT_NO_FATAL_FAILURE(switchLanguages(r.languages));
            // The summary is the last read's, the other transmitter's, in the new language.
            EXPECT_TRUE(
                p->RichTextBox1->Text().contains((languages.back() == 'I' ? it(215) : en(215)) + QStringLiteral(": ")))
                << p->RichTextBox1->Text().toStdString();
        }
        written[switched] = start(boxes[switched]);
    }
    EXPECT_TRUE(written[0] == written[1]) << describe(written[0], written[1]);
    // The same boxes, in the language each Start ran in.
    ASSERT_EQ(boxes[0].size(), boxes[1].size()) << (boxes[0].join("|") + " / " + boxes[1].join("|")).toStdString();
    if (languages.back() == languages.front()) {
        EXPECT_EQ(boxes[0], boxes[1]);
    }
    // A Start that the open's values let run writes them.
    if (boxes[0].isEmpty()) {
        EXPECT_FALSE(written[0].empty());
    }
}

const Switched openedRows[] = {
    {"Pt100_4_20mA_regulators_beyond_the_slider_class10", "EI"},
    {"Pt100_4_20mA_regulators_at_the_byte_ends_class10", "IE"},
    {"Pt100_4_19_5mA_class9", "EIE"},
    {"Pt100_4_84_20mA_zero_beyond_the_slider_class9", "EI"},
    {"Pt100_4_19_5mA_trips_class10", "IE"},
    {"Potentiometer_10_90_class9", "EI"},
    {"CustomTcK_points_between_texts", "EIE"},
    {"CustomTcK_ends_between_texts_fahrenheit_class10", "IE"},
    {"CustomCurrent_first_point_4_615mA_family3_class10", "EI"},
    // Ranges an open writes are unchecked: Start gives a span below the minimum the exit
    // check's message, after the switch as before it.
    {"Pt100_output_4_6mA_below_the_minimum_span", "EIE"},
};

std::vector<Row> rowsOpened()
{
    static std::deque<std::string> names;
    std::vector<Row> out;
    for (const Switched &s : openedRows) {
        Row r = rowNamed(s.row);
        names.push_back(std::string(s.row) + routeName(s.languages));
        r.name = names.back().c_str();
        r.languages = s.languages;
        out.push_back(r);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Rows, SwitchAfterAnOpen, ::testing::ValuesIn(rowsOpened()),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

// The points window after reading a table of four user points and the run's appended one: it
// shows the user's four, as they were entered, and keeps the fifth for the run.
// A window loaded afresh reads the transmitter it finds: a custom choice that an earlier window
// read from another transmitter is not this one's.
class ReloadAfterCustom : public ProgramFixture {
protected:
    void TearDown() override
    {
        VideoForm().unload();
        ProgramFixture::TearDown();
    }
    // A new window on the transmitter, and the point-table reads its load sent.
    int reload()
    {
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        transmitter.clearFrames();
        p = &load();
        EXPECT_TRUE(state::link().Connesso);
        EXPECT_TRUE(dialogs->boxes().empty());
        return countCommands("$R");
    }
    void program()
    {
        p->Modo->at(1)->setValue(true);
        transmitter.clearFrames();
        p->Command1_Click();
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_TRUE(lastJobOutcome().readBack);
    }
    Program *p = nullptr;
};

TEST_F(ReloadAfterCustom, PlainTransmitterIsShownAndWrittenPlain)
{
    const Row plain{"plain", 4, 9, 21, 0x05, 32, 2, 0, 100, 4, 20};
    Row custom = typeKBetweenTextsRow("custom", Edit::None, 1);
    custom.adjust = nullptr;
    // The plain transmitter as the program writes it, and what its load reads in a fresh window.
    transmitter.setMemory(buildImage(plain));
    plugTransmitter({4, 9, 0, 0});
    reload();
    ASSERT_NO_FATAL_FAILURE(program());
    const sim::Memory written = transmitter.memory();
    const int plainReads = reload();
    ASSERT_EQ(p->Custom->Value(), 0);

    transmitter.setMemory(buildImage(custom));
    reload();
    ASSERT_EQ(p->Custom->Value(), 1);
    ASSERT_TRUE(state::editor().Ingresso_Custom);

    transmitter.setMemory(written);
    EXPECT_EQ(reload(), plainReads);
    EXPECT_EQ(p->Custom->Value(), 0);
    EXPECT_FALSE(state::editor().Ingresso_Custom);
    EXPECT_FALSE(p->RichTextBox1->Text().contains(QStringLiteral("Custom"))) << p->RichTextBox1->Text().toStdString();
    ASSERT_NO_FATAL_FAILURE(program());
    const std::set<int> changed = changedAddresses(written, transmitter.memory());
    EXPECT_TRUE(changed.empty()) << "changed: " << listed(changed);
}

class AppendedPointWindow : public ProgramFixture {};

TEST_F(AppendedPointWindow, ShowsTheFourUserPoints)
{
    Row r{.name = "appended",
          .family = 4,
          .klass = 9,
          .code = 1,
          .flags = 0x33,
          .confAdc = 32,
          .outputCode = 2,
          .inMin = 0,
          .inMax = 750,
          .outLow = 4,
          .outHigh = 20,
          .custom = true,
          .tables = &typeKFourPointsAppended};
    transmitter.setMemory(buildImage(r));
    plugTransmitter({uint8_t(r.family), uint8_t(r.klass), 0, 0});
    Program &p = load();
    ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    const auto &ed = state::editor();
    EXPECT_EQ(ed.Num_Punti, 5);
    EXPECT_EQ(ed.Ultimo_Punto, 4);
    EXPECT_TRUE(ed.Punto_Aggiunto);
    EXPECT_EQ(p.CtlRangeIn->TextMaxP().toDouble(), 750);
    PerPunti &points = PerPuntiForm().get();
    points.fillFromTables();
    EXPECT_EQ(points.nPunti->Text().toStdString(), "4");
    const char *shown[] = {"0", "250", "500", "750"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points.In_fisico[size_t(i)]->Text().toStdString(), shown[i]) << i;
        EXPECT_FALSE(points.In_fisico[size_t(i)]->isHidden()) << i;
    }
    EXPECT_TRUE(points.In_fisico[4]->isHidden());
}

} // namespace

namespace {

// A transmitter that holds the temperature difference: the read-back cannot show its output
// range as the transmitter holds it. The first input the user chooses shows the output's
// default, which is what the run then writes.
struct UnlistedThenChosen {
    const char *name;
    int klass;
    int outputCode;
    double outLow, outHigh; // what the transmitter's output is
    double misreadLow;      // what the read-back makes of the lower end
    const char *shownMax, *shownMin;
};

class ChosenAfterTheUnlistedInput : public ProgramFixture, public ::testing::WithParamInterface<UnlistedThenChosen> {
protected:
    void TearDown() override
    {
        VideoForm().unload();
        ProgramFixture::TearDown();
    }
};

TEST_P(ChosenAfterTheUnlistedInput, ShowsAndWritesTheOutputsDefault)
{
    const UnlistedThenChosen &c = GetParam();
    Row row = unlistedInput(c.name, c.klass);
    row.outputCode = c.outputCode;
    row.outLow = c.outLow;
    row.outHigh = c.outHigh;
    sim::Memory m = buildImage(row);
    // The output table of this input holds no output counts: its first point, which the
    // read-back takes for the lower end's count, reads as another output.
    images::putFloat24(m, m[3], images::outputCount(images::putOutputCalibration(m, 4, c.outputCode), c.misreadLow));
    transmitter.setMemory(m);
    plugTransmitter({4, uint8_t(c.klass), 0, 0});
    Program &p = load();
    ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    EXPECT_NEAR(platform::CDbl(p.CtlRangeOut->TextMinP()), c.misreadLow, 0.01);
    p.Modo->at(1)->setValue(true);

    // Start refuses the input no list offers.
    dialogs->answer(platform::AnswerOk);
    p.Command1_Click();
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text.toStdString(), kUnlistedInputNotice);
    dialogs->clear();

    p.Strumento->setListIndex(codec::List_Position(codec::InputKind::Rtd));
    EXPECT_EQ(p.CtlRangeOut->TextMaxP().toStdString(), c.shownMax);
    EXPECT_EQ(p.CtlRangeOut->TextMinP().toStdString(), c.shownMin);
    // Only the first choice: after it the range is the user's.
    p.CtlRangeOut->setTextMinP(QStringLiteral("5"));
    p.Strumento->setListIndex(codec::List_Position(codec::InputKind::Thermocouple));
    EXPECT_EQ(p.CtlRangeOut->TextMinP().toStdString(), "5");
    p.CtlRangeOut->setTextMinP(QString::fromLatin1(c.shownMin));
    // Trips inside the thermocouple's range, as the user sets them for the new input.
    state::editor().tripPoints = {800, 780, 120, 100};

    transmitter.clearFrames();
    p.Command1_Click();
    ASSERT_TRUE(dialogs->boxes().empty()) << dialogs->boxes()[0].text.toStdString();
    ASSERT_TRUE(lastJobOutcome().readBack);
    // The read-back of the thermocouple shows the output the run wrote, in its own format.
    EXPECT_EQ(transmitter.byte(10), 1);
    auto readBack = [](const char *v) {
        return platform::Format(platform::CDbl(QString::fromLatin1(v)), QStringLiteral("####0.###")).toStdString();
    };
    EXPECT_EQ(p.CtlRangeOut->TextMaxP().toStdString(), readBack(c.shownMax));
    EXPECT_EQ(p.CtlRangeOut->TextMinP().toStdString(), readBack(c.shownMin));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenAfterTheUnlistedInput,
                         ::testing::Values(UnlistedThenChosen{"Current_class9", 9, 2, 4, 20, 10.907, "20", "4"},
                                           UnlistedThenChosen{"Current_class10", 10, 2, 4, 20, 10.907, "20", "4"},
                                           UnlistedThenChosen{"Current_0_20_class9", 9, 2, 0, 20, 10.907, "20", "4"},
                                           UnlistedThenChosen{"Voltage_class9", 9, 1, 0, 10, 5.5, "10", "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Class 10 with regulator bytes of +6.0 % and -7.3 % another program wrote: what Start writes
// after the user touches a regulator, or not. Only the regulator as read, untouched, is
// written as read; a value typed beyond the limits is refused with the box naming them, and a
// slider moved back to its end is written as the slider shows it.
class RegulatorsBeyondTheSlider : public ProgramFixture {
protected:
    void TearDown() override
    {
        VideoForm().unload();
        ProgramFixture::TearDown();
    }
    Program *p = nullptr;
};

TEST_F(RegulatorsBeyondTheSlider, OnlyAnUntouchedRegulatorIsWrittenAsRead)
{
    struct Case {
        const char *name;
        void (*touch)(Program &);
        std::vector<std::string> boxes; // the boxes Start shows, each answered OK
        int zeroByte;                   // address 217 after the run
    };
    const std::vector<Case> cases{
        {"untouched", [](Program &) {}, {}, 127 + 60},
        // Start refuses it, naming the limits, and writes nothing.
        {"typed beyond the limits",
         [](Program &w) { w.AdjMax->setText(QStringLiteral("7")); },
         {"-5 <= Zero <= 5 %"},
         127 + 60},
        {"slider moved and back to its end",
         [](Program &w) {
             w.Slider3->setValue(49);
             w.Slider3->setValue(50);
         },
         {},
         127 + 50},
    };
    const Row r = regulatorsBeyondRow("beyond", 0x05, 60, -73);
    transmitter.setMemory(buildImage(r));
    plugTransmitter({4, 10, 0, 0});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transmitter.setMemory(buildImage(r));
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p = &load();
        ASSERT_TRUE(state::link().Connesso);
        ASSERT_TRUE(dialogs->boxes().empty());
        ASSERT_EQ(p->AdjMax->Text().toDouble(), 6);
        ASSERT_EQ(p->Slider3->Value(), 50);
        c.touch(*p);
        p->Modo->at(1)->setValue(true);
        for (size_t i = 0; i < c.boxes.size(); ++i)
            dialogs->answer(platform::AnswerOk);
        p->Command1_Click();
        std::vector<std::string> shown;
        for (const auto &b : dialogs->boxes())
            shown.push_back(b.text.toStdString());
        dialogs->clear();
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(int(transmitter.memory()[217]), c.zeroByte);
        // The span regulator, untouched in every case, goes back as read.
        EXPECT_EQ(int(transmitter.memory()[218]), 127 - 73);
    }
}

// Class 9, 4.84..20 mA (+5.25 % beside 4..20 mA), read twice in one window: the second read
// finds the slider already at its end, and the box shows the regulator read either time; Start
// then writes the bytes read without a box.
TEST_F(RegulatorsBeyondTheSlider, ReadAgainClass9StartsWithoutABox)
{
    const Row r = nearNominalClass9Row("again", 4, 2, 4.84, 20, {});
    const sim::Memory image = buildImage(r);
    transmitter.setMemory(image);
    plugTransmitter({4, 9, 0, 0});
    ProgramForm().unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p = &load();
    ASSERT_TRUE(state::link().Connesso);
    for (int read = 1; read <= 2; ++read) {
        SCOPED_TRACE("read " + std::to_string(read));
        if (read == 2)
            p->Leggi_Pgm();
        ASSERT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(p->AdjMax->Text().toStdString(), "5.2");
        EXPECT_EQ(p->Slider3->Value(), 50);
    }
    // Programmed once, so the memory holds the program's own tables, then read and started.
    p->Modo->at(1)->setValue(true);
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty());
    const sim::Memory written = transmitter.memory();
    p->Leggi_Pgm();
    p->Command1_Click();
    EXPECT_TRUE(dialogs->boxes().empty());
    const std::set<int> changed = changedAddresses(written, transmitter.memory());
    EXPECT_TRUE(changed.empty()) << "changed: " << listed(changed);
}
