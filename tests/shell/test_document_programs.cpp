// A document saved from a configuration read from a transmitter, opened again, programs the
// bytes a direct Start from the window it was saved from writes: in a fresh window on another
// transmitter, and in one that had another document open.
#include "editor/program_fixture.h"
#include "editor/readback_images.h"
#include "link_ui/video.h"
#include "platform/numtext.h"
#include "shell/document_record.h"
#include "shell/documents.h"
#include "state/texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

double celsius(double fahrenheit)
{
    return (fahrenheit - 32) / 1.8;
}

struct Image {
    int family, klass;
    int code, flags, confAdc, outputCode;
    double inMin, inMax;    // as stored: degrees C, the potentiometer as a fraction
    double outLow, outHigh; // nominal output ends, without the regulators
    int zero = 0, span = 0; // regulator positions, tenths of a percent
    const images::CustomTables *tables = nullptr;
    int rtdExcitation = -1; // address 5 when set
    bool currentInput = false;
    int model = 0;
    int damping = -1;    // address 226 when set (models 12 and 13), over trip 1's lower word
    int breakLevel = -1; // address 12 when set (model 13)
};

// The converter values of a custom current input lie on the high range's references, through
// the input's shunt.
void putCurrentInputs(sim::Memory &m, const images::CustomTables &t)
{
    auto word = [&](int a) { return m[size_t(a)] + 256.0 * m[size_t(a + 1)]; };
    const double NA0 = word(239) / 16, NA600 = word(241) / 16, NR50 = word(235) / 10;
    const double r50 = 0.4 * (NR50 - NA0) / (NA600 - NA0) / 0.016;
    const double va0 = images::converterVolts(NA0), va600 = images::converterVolts(NA600);
    const int O = m[2];
    for (int i = 1; i <= int(t.millivolts.size()); ++i) {
        const int at = (i % 2 == 0) ? 16 + 3 * (i / 2 - 1) : O + 3 * ((i - 1) / 2);
        images::putFloat24(m, at, va0 + t.millivolts[size_t(i - 1)] * r50 / 400 * (va600 - va0));
    }
}

sim::Memory buildImage(const Image &r)
{
    sim::Memory m = sim::defaultMemory();
    images::putConfiguration(m, r.confAdc, r.outputCode, r.code, r.flags, r.inMin, r.inMax);
    const images::OutputCal cal = images::putOutputCalibration(m, r.family, r.outputCode);
    const double nominal = r.outHigh - r.outLow;
    const double low = r.outLow + r.zero / 1000.0 * nominal, high = r.outHigh + r.span / 1000.0 * nominal;
    const bool reverse = r.flags & 0x40;
    const double outP = reverse ? high : low, outQ = reverse ? low : high;
    if (r.tables) {
        images::putCustomTables(m, cal, r.inMin, r.inMax, outP, outQ, *r.tables);
        if (r.currentInput)
            putCurrentInputs(m, *r.tables);
    } else {
        images::putFloat24(m, m[3], images::outputCount(cal, outP));
        images::putFloat24(m, m[4] - 3, images::outputCount(cal, outQ));
    }
    if (r.rtdExcitation >= 0)
        m[5] = uint8_t(r.rtdExcitation);
    m[217] = uint8_t(127 + r.zero);
    m[218] = uint8_t(127 + r.span);
    images::putTripsInside(m, images::outputCount(cal, outP), images::outputCount(cal, outQ));
    if (r.damping >= 0)
        m[226] = uint8_t(r.damping);
    if (r.breakLevel >= 0)
        m[12] = uint8_t(r.breakLevel);
    return m;
}

// A table of n user points in a line from (x0, e0) to (x1, e1), with `junction` junction points;
// an even n gets an appended point one fortieth of the span beyond the last, moved by `off` in
// either column (a point the transmitter holds a step off the extrapolation).
images::CustomTables lineTable(int n, double x0, double x1, double e0, double e1, int junction, double off = 0)
{
    images::CustomTables t;
    for (int i = 0; i < n; ++i) {
        t.physical.push_back(x0 + (x1 - x0) * i / (n - 1));
        t.millivolts.push_back(e0 + (e1 - e0) * i / (n - 1));
    }
    if (n % 2 == 0) {
        t.physical.push_back(x1 + (x1 - x0) / 40 + off);
        t.millivolts.push_back(e1 + (e1 - e0) / 40 + off / 100);
    }
    const double temps[] = {-10, 10, 30, 50, 60, 70}, volts[] = {-0.392, 0.397, 1.203, 2.023, 2.436, 2.851};
    for (int j = 0; j < junction; ++j) {
        t.junctionTemps.push_back(temps[j]);
        t.junctionMillivolts.push_back(volts[j]);
    }
    return t;
}

// Tables with no junction of their own, whose junction count shapes the layout; the even
// tables of the points window, each with its appended point a step off.
const images::CustomTables resistance29Points = lineTable(29, 0, 100, 0, 40, 6);
const images::CustomTables resistance5Points4Junction = lineTable(5, 0, 100, 0, 40, 4);
const images::CustomTables ni100SixJunction{
    {-40, 30, 100}, {31.7, 37.85, 49.87}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};
const images::CustomTables typeK26Points = lineTable(26, 0, 1000, 0, 41.276, 3, 0.35);
const images::CustomTables ni1000FourPoints = lineTable(4, 0, 150, 31.7, 49.87, 2, 0.4);
const images::CustomTables typeK2Points = lineTable(2, 0, 1000, 0, 41.276, 3, 0.45);

// Type K points between the points window's texts (1.65104 mV shows as 1.7), junction points
// inside the points window's limits; then the same with a junction point beyond its 70 degrees C
// (176 degrees F).
const images::CustomTables typeKBetweenTexts{
    {0, 250, 500, 750, 1000}, {0, 1.65104, 20.644, 31.213, 41.276}, {-10, 30, 60}, {-0.392, 1.203, 2.436}};
const images::CustomTables typeKJunctionTo80{
    {0, 250, 500, 750, 1000}, {0, 10.153, 20.644, 31.213, 41.276}, {-20, 30, 80}, {-0.778, 1.203, 3.267}};
const images::CustomTables pt100Table{{0, 100, 200}, {31.7, 43.9, 55.75}, {-10, 10}, {-0.39, 0.4}};
// A current end between the points window's texts (4.6).
const images::CustomTables current{
    {4.615, 8, 12, 16, 20}, {4.615, 8, 12, 16, 20}, {-40, -10, 20, 50, 80, 110}, {0, 0, 0, 0, 0, 0}};

// Range ends between the points window's texts (40.35 shows as 40.4, 0.35 as 0.4).
const images::CustomTables typeKEndsBetweenTexts{
    {40.35, 250, 500, 750, 999.65}, {1.65104, 10.153, 20.644, 31.213, 41.262}, {-10, 30, 60}, {-0.392, 1.203, 2.436}};
const images::CustomTables pt100EndsBetweenTexts{{0.35, 100, 199.96}, {31.81, 43.9, 55.74}, {-10, 10}, {-0.39, 0.4}};

// What the user types in a points dialog the window's own edit opens, before its OK.
std::function<void(PerPunti &)> typeInPoints;

// The user unticks the internal junction, ticks Custom, gives two points, OK, and ticks the
// internal junction again: the points dialog never showed a junction page.
void customWithoutJunctionPoints(Program &p)
{
    p.Giunto[0]->setValue(0);
    typeInPoints = [](PerPunti &points) {
        points.nPunti->setText(QStringLiteral("2"));
        points.In_fisico[0]->setText(QStringLiteral("0"));
        points.In_Volt[0]->setText(QStringLiteral("0"));
        points.In_fisico[1]->setText(QStringLiteral("1000"));
        points.In_Volt[1]->setText(QStringLiteral("41.276"));
    };
    p.Custom->setValue(1);
    typeInPoints = nullptr;
    p.Giunto[0]->setValue(1);
}

// Four user points 0/250/500/750 degrees C and the run's fifth, 1/40 of the table beyond.
const images::CustomTables typeKFourPointsAppended{{0, 250, 500, 750, 768.75},
                                                   {0, 10.153, 20.644, 31.213, 31.213 + 31.213 / 40},
                                                   {-10, 30, 60},
                                                   {-0.392, 1.203, 2.436}};

// The user reads the transmitter again.
void readAgain(Program &p)
{
    p.Leggi_Pgm();
}

struct Row {
    const char *name;
    Image image;
    // What the user does in the window after the read, before the save; the questions the
    // range control asks meanwhile are answered OK.
    std::function<void(Program &)> edit = nullptr;
    // The open asks whether to keep a value outside the window's limits, as the window asks
    // (and asked during the edit).
    int outOfRangeQuestions = 0;
    // The points the document holds are applied without the points dialog, whose OK would
    // refuse them.
    bool pointsWithoutDialog = false;
    // The read's trips lie outside the range (the damping moved trip 1's lower point): the
    // direct Start leaves them as the transmitter holds them without a word, while the
    // document's trips are not the other transmitter's and are not written, which its Start
    // says in the trips box.
    bool documentsTripsLeft = false;
};

const Row rows[] = {
    {"TcK_internal_class9", {4, 9, 1, 0x03, 32, 2, 0, 1000, 4, 20}},
    {"TcK_fahrenheit_400F_trips_class10", {4, 10, 1, 0x0B, 32, 2, 0, celsius(400), 4, 20}},
    {"TcJ_external_reverse_class10", {4, 10, 2, 0x42, 32, 2, -50, 700, 4, 20}},
    {"Potentiometer_89_99_percent_trips_class10", {4, 10, 31, 0x00, 34, 2, 0.0501, 0.8999, 4, 20}},
    {"Pt100_regulators_class10", {4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 5, -8}},
    // The window asks to keep an output top beyond its limits when the user leaves the range.
    {"Pt100_output_4_32_8mA_class10", {4, 10, 21, 0x05, 32, 2, 0, 200, 4, 32.8}, nullptr, 1},
    {"Voltage_input_family3_class9", {3, 9, 36, 0x00, 34, 1, 0, 50, 4, 20}},
    {"Pt100_fahrenheit_trips_class10", {4, 10, 21, 0x0C, 32, 2, 0, celsius(400), 4, 20}},
    {"Pt100_reverse_output_as_read_class9", {4, 9, 21, 0x45, 32, 2, 0, 100, 4, 19.5}},
    // Ends near a nominal range: class 9 shows that range with the difference in its
    // regulators, class 10 the ends held beside its stored regulators.
    {"Pt100_4_19_5mA_near_nominal_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 4, 19.5}},
    {"Pt100_minus19_5_19_5mA_near_nominal_family3_class9", {3, 9, 21, 0x05, 32, 0, 0, 100, -19.5, 19.5}},
    {"Pt100_minus9_8_9_8V_near_nominal_family3_class9", {3, 9, 21, 0x05, 32, 2, 0, 100, -9.8, 9.8}},
    {"Pt100_0_9_8V_near_nominal_class9", {4, 9, 21, 0x05, 32, 1, 0, 100, 0, 9.8}},
    {"Pt100_4_5_20mA_near_nominal_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 4.5, 20}},
    {"Pt100_3_95_20_05mA_near_nominal_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 3.95, 20.05}},
    {"Pt100_4_19_5mA_near_nominal_family1_class9", {1, 9, 21, 0x05, 32, 2, 0, 100, 4, 19.5}},
    // A reverse output is shown as read, never as a nominal range.
    {"Pt100_reverse_4_19_9mA_near_nominal_class9", {4, 9, 21, 0x45, 32, 2, 0, 100, 4, 19.9}},
    {"Pt100_4_19_5mA_regulators_class10", {4, 10, 21, 0x05, 32, 2, 0, 200, 4, 19.5, -5, 10}},
    // A regulator beyond the slider's ends: shown in its box as read, the slider at its end.
    // A read into a window whose slider stands at its end already keeps the read value in
    // the box; a read that moves the slider there shows the slider's end.
    {"Pt100_4_84_20mA_zero_beyond_the_slider_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 4.84, 20}, readAgain},
    {"Pt100_4_19_18mA_span_beyond_the_slider_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 4, 19.18}, readAgain},
    {"Pt100_0_1_1_20mA_zero_beyond_the_slider_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 1.1, 20}, readAgain},
    {"Pt100_4_84_20mA_zero_at_the_slider_end_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 4.84, 20}},
    {"Pt100_4_19_18mA_span_at_the_slider_end_class9", {4, 9, 21, 0x05, 32, 2, 0, 100, 4, 19.18}},
    {"Pt100_regulator_bytes_beyond_the_slider_class10", {4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 60, -73}},
    {"Pt100_regulator_bytes_at_their_ends_class10", {4, 10, 21, 0x05, 32, 2, 0, 100, 4, 20, 128, -127}},
    {"Resistance_voltage_output_0_10V_class9", {4, 9, 51, 0x01, 32, 1, 0, 400, 0, 10}},
    {"Current_input_regulators_family3_class10", {3, 10, 46, 0x00, 34, 1, 4, 20, 4, 20, -20, 15}},
    {"CustomTcK_between_texts_class9", {4, 9, 1, 0x23, 32, 2, 0, 1000, 4, 20, 0, 0, &typeKBetweenTexts}},
    {"CustomTcK_junction_to_80C_class9",
     {4, 9, 1, 0x23, 32, 2, 0, 1000, 4, 20, 0, 0, &typeKJunctionTo80},
     nullptr,
     0,
     true},
    {"CustomTcK_junction_to_176F_class10",
     {4, 10, 1, 0x2B, 32, 2, 0, 1000, 4, 20, 0, 0, &typeKJunctionTo80},
     nullptr,
     0,
     true},
    {"CustomPt100_fahrenheit_trips_class10", {4, 10, 21, 0x2D, 32, 2, 0, 200, 4, 20, 0, 0, &pt100Table, 2}},
    {"CustomCurrent_4_615mA_family3_class9", {3, 9, 46, 0x20, 34, 1, 4.615, 20, 4, 20, 0, 0, &current, -1, true}},
    {"CustomTcK_ends_between_texts_fahrenheit_class10",
     {4, 10, 1, 0x2B, 32, 2, 40.35, 999.65, 4, 20, 0, 0, &typeKEndsBetweenTexts}},
    {"CustomPt100_ends_between_texts_class9",
     {4, 9, 21, 0x25, 32, 2, 0.35, 199.96, 4, 20, 0, 0, &pt100EndsBetweenTexts, 2}},
    {"CustomTcK_four_points_appended_class9", {4, 9, 1, 0x33, 32, 2, 0, 750, 4, 20, 0, 0, &typeKFourPointsAppended}},
    {"CustomTcK_internal_junction_without_junction_points",
     {4, 9, 1, 0x03, 32, 2, 0, 1000, 4, 20},
     customWithoutJunctionPoints,
     0,
     true},
    {"CustomTcK_internal_junction_without_junction_points_class10",
     {4, 10, 1, 0x03, 32, 2, 0, 1000, 4, 20},
     customWithoutJunctionPoints,
     0,
     true},
    // A resistance's wires, as the direct Start writes them (addresses 5 and 11).
    {"Resistance_4w_0_1000ohm_class10", {4, 10, 51, 0x02, 32, 2, 0, 1000, 4, 20, 0, 0, nullptr, 132}},
    {"Resistance_2w_break_up_family4_class9", {4, 9, 51, 0x80, 32, 2, 0, 400, 4, 20, 0, 0, nullptr, 67}},
    {"Resistance_2w_family1_class10", {1, 10, 51, 0x00, 32, 2, 0, 400, 4, 20, 0, 0, nullptr, 67}},
    {"Resistance_4w_voltage_output_family3_class9", {3, 9, 51, 0x02, 32, 1, 0, 1000, 4, 20, 0, 0, nullptr, 132}},
    {"Resistance_3w_family2_class10", {2, 10, 51, 0x01, 32, 2, 0, 400, 4, 20, 0, 0, nullptr, 66}},
    // Custom tables without a junction keep their layout, and their wires.
    {"CustomResistance_4w_29_points_class9", {4, 9, 51, 0x22, 32, 2, 0, 100, 4, 20, 0, 0, &resistance29Points, 132}},
    {"CustomResistance_3w_4_junction_family1_class10",
     {1, 10, 51, 0x21, 32, 2, 0, 100, 4, 20, 0, 0, &resistance5Points4Junction, 66}},
    {"CustomNi100_fahrenheit_3w_class10", {4, 10, 23, 0x2D, 32, 2, -40, 100, 4, 20, 0, 0, &ni100SixJunction, 2}},
    {"CustomNi100_fahrenheit_2w_family1_class9", {1, 9, 23, 0x2C, 32, 2, -40, 100, 4, 20, 0, 0, &ni100SixJunction, 2}},
    {"CustomPt1000_six_junction_3w_family2_class10", {2, 10, 22, 0x25, 32, 2, -40, 100, 4, 20, 0, 0, &ni100SixJunction, 2}},
    // Even counts: the appended point as read, a step off the extrapolation of the points shown.
    {"CustomTcK_26_points_class10", {4, 10, 1, 0x33, 32, 2, 0, 1000, 4, 20, 0, 0, &typeK26Points}},
    {"CustomPt100_4_points_family1_class9", {1, 9, 21, 0x35, 32, 2, 0, 150, 4, 20, 0, 0, &ni1000FourPoints, 2}},
    {"CustomNi1000_4_points_family2_class10", {2, 10, 24, 0x35, 32, 2, 0, 150, 4, 20, 0, 0, &ni1000FourPoints, 2}},
    {"CustomTcK_2_points_family1_class9", {1, 9, 1, 0x33, 32, 2, 0, 1000, 4, 20, 0, 0, &typeK2Points}},
    {"CustomTcK_2_points_fahrenheit_family3_class10",
     {3, 10, 1, 0x3B, 32, 1, 0, 1000, 4, 20, 0, 0, &typeK2Points}},
    // Models 12 and 13: the damping (over trip 1's lower word on class 10) and the break level.
    {"Model12_damping_30s_class10",
     {.family = 4, .klass = 10, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 100,
      .outLow = 4, .outHigh = 20, .model = 12, .damping = 100},
     nullptr,
     0,
     false,
     true},
    {"Model12_damping_4_5s_family2_class9",
     {.family = 2, .klass = 9, .code = 1, .flags = 0x03, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 1000,
      .outLow = 4, .outHigh = 20, .model = 12, .damping = 15}},
    {"Model13_damping_12_5s_break_level_current_class10",
     {.family = 4, .klass = 10, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 100,
      .outLow = 4, .outHigh = 20, .model = 13, .damping = 125, .breakLevel = 0x6E},
     nullptr,
     0,
     false,
     true},
    {"Model13_break_level_voltage_volts_out_class9",
     {.family = 4, .klass = 9, .code = 36, .flags = 0x00, .confAdc = 7, .outputCode = 1, .inMin = 0, .inMax = 100,
      .outLow = 0, .outHigh = 10, .model = 13, .damping = 3, .breakLevel = 0x4E}},
    // A damping byte that leaves trip 1's lower point inside the range.
    {"Model13_break_level_list_family3_class10",
     {.family = 3, .klass = 10, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 1, .inMin = 0, .inMax = 100,
      .outLow = 4, .outHigh = 20, .model = 13, .damping = 8, .breakLevel = 0x6E}},
    {"Model13_break_level_list_voltage_family3_class9",
     {.family = 3, .klass = 9, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 100,
      .outLow = -9.8, .outHigh = 9.8, .model = 13, .damping = 40, .breakLevel = 0x4E}},
    {"Model13_break_level_none_family1_class9",
     {.family = 1, .klass = 9, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 100,
      .outLow = 4, .outHigh = 20, .model = 13, .damping = 0, .breakLevel = 0}},
    {"Model13_damping_typed_2_05s_family2_class9",
     {.family = 2, .klass = 9, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 100,
      .outLow = 4, .outHigh = 20, .model = 13, .damping = 80, .breakLevel = 0x6E},
     [](Program &p) { p.valore_damp->setText(QStringLiteral("2.05")); }},
    {"Model12_damping_typed_beyond_the_limits_class9",
     {.family = 4, .klass = 9, .code = 21, .flags = 0x05, .confAdc = 32, .outputCode = 2, .inMin = 0, .inMax = 100,
      .outLow = 4, .outHigh = 20, .model = 12, .damping = 10},
     [](Program &p) { p.valore_damp->setText(QStringLiteral("45")); }},
    {"TcK_typed_1400_kept_by_OK",
     {4, 9, 1, 0x03, 32, 2, 0, 1000, 4, 20},
     [](Program &p) {
         p.CtlRangeIn->setTextMaxP(QStringLiteral("1400"));
         p.CtlRangeIn->UserControl_ExitFocus();
     },
     1},
    {"TcK_typed_output_below_0mA_kept_by_OK",
     {4, 10, 1, 0x03, 32, 2, 0, 1000, 4, 20},
     [](Program &p) {
         p.CtlRangeIn->setTextMinP(QStringLiteral("-300"));
         p.CtlRangeIn->UserControl_ExitFocus();
         p.CtlRangeOut->setTextMinP(QStringLiteral("-1"));
         p.CtlRangeOut->UserControl_ExitFocus();
     },
     2},
};

// The other transmitter a document is opened on: a plain Pt100 on the same family, class and
// output.
Image otherTransmitter(const Image &r)
{
    Image other{r.family, r.klass, 21, 0x05, 32, r.outputCode, 0, 150, r.outLow, std::min(r.outHigh, 20.)};
    // Of the same model, with a damping and a break level of its own.
    other.model = r.model;
    if (r.model == 12 || r.model == 13)
        other.damping = 5;
    return other;
}

class DocumentPrograms : public ProgramFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(docs.isValid());
        state::shell().Estensione_File = QStringLiteral("Q58");
        state::shell().File_Corrente = QStringLiteral("DfLt0000.Q58");
        // A points dialog an open shows is confirmed as it stands; one that refuses its OK
        // is a failure, and is cancelled.
        platform::Form::onModalShown = [this](platform::Form &form) {
            if (qobject_cast<TentConn *>(&form))
                ++testsShown;
            if (auto *points = qobject_cast<PerPunti *>(&form)) {
                ++pointsShown;
                if (typeInPoints)
                    typeInPoints(*points);
                points->Command1_Click();
                if (points->isVisible()) {
                    ADD_FAILURE() << "the points dialog refused its OK";
                    points->Command2_Click();
                }
            }
        };
    }
    void TearDown() override
    {
        VideoForm().unload();
        ProgramFixture::TearDown();
    }

    void reload() { reloadConnected(p); }

    // Start in programming mode: the bytes written, each address with the last value sent,
    // and the texts of the boxes the run showed (each answered OK).
    std::map<int, int> start(QStringList &boxes) { return startProgramming(*p, boxes); }

    void saveAs(const QString &path)
    {
        state::shell().Salva_Con_Nome = true;
        dialogs->answerFile(path);
        ASSERT_TRUE(Salva_File());
    }

    // Opens `path`, answering the questions the window's range control would ask with OK.
    void open(const QString &path, int questions)
    {
        dialogs->clear();
        for (int i = 0; i < questions; ++i)
            dialogs->answer(platform::AnswerOk);
        dialogs->answerFile(path);
        openDocument();
        QStringList texts;
        for (const auto &b : dialogs->boxes())
            texts << b.text;
        ASSERT_EQ(int(dialogs->boxes().size()), questions) << texts.join(QStringLiteral(" | ")).toStdString();
        for (const auto &b : dialogs->boxes())
            EXPECT_EQ(b.text.toStdString(), "Value out of Range");
        ASSERT_EQ(state::shell().File_Corrente, path);
        dialogs->clear();
    }

    static std::string describe(const std::map<int, int> &a, const std::map<int, int> &b)
    {
        return bytesDiffering(a, b, "direct/document");
    }

    // A document of another configuration: a custom thermocouple of five points with three
    // junction points, saved from this window.
    void otherDocument(const QString &path)
    {
        auto &ed = state::editor();
        p->Strumento->setListIndex(codec::List_Position(codec::InputKind::Thermocouple));
        p->Giunto[0]->setValue(1);
        const float fisico[] = {0, 100, 200, 300, 400}, volt[] = {0, 4.1f, 8.1f, 12.2f, 16.4f};
        for (int i = 0; i < 5; ++i) {
            ed.Punti_Fisico[size_t(i)] = fisico[i];
            ed.Punti_Ingresso[size_t(i)] = volt[i];
        }
        const float gf[] = {-10, 20, 50}, gv[] = {-0.39f, 0.8f, 2.02f};
        for (int i = 0; i < 3; ++i) {
            ed.Giunto_Fisico[size_t(i)] = gf[i];
            ed.Giunto_Ingresso[size_t(i)] = gv[i];
        }
        ed.Num_Punti = 5;
        ed.Punto_Aggiunto = false;
        ed.Ultimo_Punto = 4;
        ed.Num_Punti_Giunto = 3;
        ed.Ultimo_Punto_Giunto = 2;
        ed.Ingresso_Custom = true;
        ed.Modo_Interattivo = false;
        p->Custom->setValue(1);
        ed.Modo_Interattivo = true;
        saveAs(path);
    }

    // A range box: the value its text shows, and the value a run takes from it (the one kept
    // behind the text, else the text's).
    struct Box {
        double shown = 0;
        float taken = 0;
        friend bool operator==(const Box &, const Box &) = default;
    };
    static std::vector<Box> boxes(const CtlRange &c)
    {
        const auto box = [](const QString &text, std::optional<double> kept) {
            return Box{platform::CDbl(text), kept ? float(*kept) : platform::CSng(text)};
        };
        return {box(c.TextMaxP(), c.exactMax()), box(c.TextMinP(), c.exactMin())};
    }

    Program *p = nullptr;
    QTemporaryDir docs;
    int pointsShown = 0;
};

TEST_P(DocumentPrograms, OpenedDocumentProgramsWhatADirectStartWrites)
{
    const Row &r = GetParam();
    const sim::Memory image = buildImage(r.image);
    const sim::Identity identity{uint8_t(r.image.family), uint8_t(r.image.klass), 0, uint8_t(r.image.model)};
    transmitter.setMemory(image);
    plugTransmitter(identity);
    ASSERT_NO_FATAL_FAILURE(reload());
    if (r.edit) {
        dialogs->onBox = [this](const platform::ScriptedDialogs::Box &) { dialogs->answer(platform::AnswerOk); };
        r.edit(*p);
        dialogs->onBox = nullptr;
        // Typed values outside the limits were kept with OK, as the open keeps them.
        int questions = 0;
        for (const auto &b : dialogs->boxes())
            questions += b.text == QStringLiteral("Value out of Range");
        EXPECT_EQ(int(dialogs->boxes().size()), questions);
        EXPECT_EQ(questions, r.outOfRangeQuestions);
        dialogs->clear();
    }
    // A custom input's range boxes show what the points dialog gives them.
    const bool custom = state::editor().Ingresso_Custom;
    const std::vector<Box> inBoxes = boxes(*p->CtlRangeIn), outBoxes = boxes(*p->CtlRangeOut);
    const QString path = docs.filePath(QStringLiteral("copy.Q58"));
    ASSERT_NO_FATAL_FAILURE(saveAs(path));
    QStringList directBoxes;
    const std::map<int, int> direct = start(directBoxes);
    ASSERT_TRUE(lastJobOutcome().readBack);
    ASSERT_FALSE(direct.empty());

    const QString other = docs.filePath(QStringLiteral("other.Q58"));
    for (bool afterAnother : {false, true}) {
        SCOPED_TRACE(afterAnother ? "in a window that had another document open" : "in a fresh window");
        // A window loaded afresh on the other transmitter, a plain one: what the window before
        // held as custom, read or opened, is not this transmitter's.
        transmitter.setMemory(buildImage(otherTransmitter(r.image)));
        ASSERT_NO_FATAL_FAILURE(reload());
        ASSERT_EQ(p->Custom->Value(), 0);
        ASSERT_FALSE(state::editor().Ingresso_Custom);
        if (afterAnother) {
            ASSERT_NO_FATAL_FAILURE(otherDocument(other));
            ASSERT_NO_FATAL_FAILURE(reload());
            ASSERT_EQ(p->Custom->Value(), 0);
            ASSERT_FALSE(state::editor().Ingresso_Custom);
            ASSERT_NO_FATAL_FAILURE(open(other, 0));
        }
        pointsShown = 0;
        ASSERT_NO_FATAL_FAILURE(open(path, r.outOfRangeQuestions));
        // A window whose custom box was unticked shows the points dialog for the document's
        // points, unless its OK would refuse them.
        EXPECT_EQ(pointsShown, custom && !afterAnother && !r.pointsWithoutDialog ? 1 : 0);
        // The boxes show the values as the window did, each with the value it kept behind.
        if (!custom) {
            EXPECT_TRUE(boxes(*p->CtlRangeIn) == inBoxes) << p->CtlRangeIn->TextMaxP().toStdString();
        }
        EXPECT_TRUE(boxes(*p->CtlRangeOut) == outBoxes) << p->CtlRangeOut->TextMaxP().toStdString();
        QStringList boxes;
        const std::map<int, int> programmed = start(boxes);
        if (r.documentsTripsLeft) {
            EXPECT_TRUE(directBoxes.isEmpty()) << directBoxes.join("|").toStdString();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(state::resText(294))) << boxes[0].toStdString();
        } else {
            EXPECT_EQ(boxes, directBoxes) << (boxes.join("|") + " / " + directBoxes.join("|")).toStdString();
        }
        EXPECT_TRUE(programmed == direct) << describe(direct, programmed);
    }
}

// A class-9 window read near a nominal range, and the same configuration opened from its
// document on another transmitter: the same change of a regulator or an end after the read and
// after the open programs the same bytes, those of the texts and regulators then shown.
TEST_F(DocumentPrograms, AChangeAfterTheOpenProgramsWhatTheWindowThenShows)
{
    const Image near{4, 9, 21, 0x05, 32, 2, 0, 100, 4, 19.5};
    const sim::Identity identity{4, 9, 0, 0};
    struct Change {
        const char *name;
        std::function<void(Program &)> edit;
    };
    const Change changes[] = {
        {"span regulator", [](Program &w) { w.Slider4->setValue(-20); }},
        {"zero regulator", [](Program &w) { w.Slider3->setValue(7); }},
        {"lower end",
         [](Program &w) {
             w.CtlRangeOut->setTextMinP(QStringLiteral("4.5"));
             w.CtlRangeOut->UserControl_ExitFocus();
         }},
    };
    const QString path = docs.filePath(QStringLiteral("near.Q58"));
    // Plugged once: the port stays open on it from one change to the next.
    plugTransmitter(identity);
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        transmitter.setMemory(buildImage(near));
        ASSERT_NO_FATAL_FAILURE(reload());
        ASSERT_NO_FATAL_FAILURE(saveAs(path));
        c.edit(*p);
        QStringList directBoxes;
        const std::map<int, int> direct = start(directBoxes);
        ASSERT_TRUE(lastJobOutcome().readBack);

        transmitter.setMemory(buildImage(otherTransmitter(near)));
        ASSERT_NO_FATAL_FAILURE(reload());
        ASSERT_NO_FATAL_FAILURE(open(path, 0));
        c.edit(*p);
        QStringList boxes;
        const std::map<int, int> programmed = start(boxes);
        EXPECT_EQ(boxes, directBoxes);
        EXPECT_TRUE(programmed == direct) << describe(direct, programmed);
    }
}

// A document written before the record carried the damping and the break level (zeros at
// offsets 10 to 13 and 24) opens as it always did: the transmitter keeps its own damping and
// level, as a direct Start from its own window writes them. Models 12 and 13, with and without
// trips.
TEST_F(DocumentPrograms, ADocumentWrittenBeforeLeavesTheTransmittersDampingAndBreakLevel)
{
    const Image sources[] = {
        {.family = 4,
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
         .damping = 125,
         .breakLevel = 0x6E},
        {.family = 1,
         .klass = 9,
         .code = 21,
         .flags = 0x05,
         .confAdc = 32,
         .outputCode = 2,
         .inMin = 0,
         .inMax = 100,
         .outLow = 4,
         .outHigh = 20,
         .model = 13,
         .damping = 40,
         .breakLevel = 0x6E},
        {.family = 4,
         .klass = 9,
         .code = 21,
         .flags = 0x05,
         .confAdc = 32,
         .outputCode = 2,
         .inMin = 0,
         .inMax = 100,
         .outLow = 4,
         .outHigh = 20,
         .model = 12,
         .damping = 60},
    };
    for (const Image &source : sources) {
        SCOPED_TRACE(testing::Message() << "model " << source.model << " class " << source.klass);
        // Plugged once: the port stays open on it, whose identity each case changes.
        const sim::Identity identity{uint8_t(source.family), uint8_t(source.klass), 0, uint8_t(source.model)};
        if (!inProcess)
            plugTransmitter(identity);
        else
            transmitter.setIdentity(identity);
        transmitter.setMemory(buildImage(source));
        ASSERT_NO_FATAL_FAILURE(reload());
        const QString path = docs.filePath(QStringLiteral("before.Q58"));
        ASSERT_NO_FATAL_FAILURE(saveAs(path));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            b.replace(10, 4, QByteArray(4, '\0'));
            b.replace(24, 2, QByteArray(2, '\0'));
            f.seek(0);
            f.write(b);
        }

        // The other transmitter's own window, then the document in a window loaded afresh.
        Image target = otherTransmitter(source);
        target.breakLevel = source.model == 13 ? 0x4E : -1;
        transmitter.setMemory(buildImage(target));
        ASSERT_NO_FATAL_FAILURE(reload());
        QStringList ownBoxes;
        const std::map<int, int> own = start(ownBoxes);
        ASSERT_TRUE(lastJobOutcome().readBack);
        transmitter.setMemory(buildImage(target));
        ASSERT_NO_FATAL_FAILURE(reload());
        ASSERT_NO_FATAL_FAILURE(open(path, 0));
        QStringList boxes;
        const std::map<int, int> programmed = start(boxes);
        ASSERT_TRUE(own.count(226) && programmed.count(226));
        EXPECT_EQ(programmed.at(226), own.at(226));
        EXPECT_EQ(programmed.at(226), target.damping);
        if (source.model == 13) {
            EXPECT_EQ(programmed.at(12), own.at(12));
            EXPECT_EQ(programmed.at(12), 0x4E);
        }
    }
}

void PrintTo(const Row &r, std::ostream *os)
{
    *os << r.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, DocumentPrograms, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace
