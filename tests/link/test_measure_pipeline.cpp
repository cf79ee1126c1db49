// The conversion of measurement frames, without a window or a port.
#include "link/measure_pipeline.h"
#include "sim/transmitter_sim.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace measure;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The locale's decimal separator in place of the point.
QString dec(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A frame as the transmitter encodes the value (the simulator's own encoder).
FrameBytes frameOf(double counts, uint8_t status = 0)
{
    const auto v = sim::streamValueBytes(counts);
    return {0, v[0], v[1], v[2], status};
}

// The scale of a 4..20 mA output between range points 1000 and 5000, input 0..span.
Scale scale4to20(double span, double campoBasso = 0)
{
    Scale s;
    s.outP = 4;
    s.outQ = 20;
    s.P = 1000;
    s.D = 4000;
    s.campoBasso = campoBasso;
    s.span = span;
    return s;
}

Setup current(const char *unit = "  °C")
{
    Setup s;
    s.famiglia = 4;
    s.classe = 10;
    s.indiceCalUscita = 2;
    s.unitaDisplay = QString::fromUtf8(unit);
    return s;
}

// The filter already settled on a value (eighth-counts), so a frame of that value keeps it.
RunState settled(double counts, double shown = 0)
{
    RunState r;
    r.F = 8 * counts;
    r.S = shown;
    r.A = shown;
    return r;
}

struct Case {
    const char *name;
    Setup setup;
    Scale scale;
    RunState start;
    std::vector<FrameBytes> frames;
    // Expected after the last frame (unset: not looked at).
    std::optional<double> F, A, S;
    std::optional<QString> label2;
    bool label2Kept = false;
    std::optional<QString> display;
    std::optional<float> bar;
    std::optional<unsigned> label19, label20;
    std::optional<Lamps> lamps;
    bool noLamps = false;
    bool fahrenheit = false;
    std::vector<int> lightPasses;       // passes on which the light changes (1-based)
    std::vector<unsigned> lightColours; // the colours on those passes
};

std::vector<Case> cases()
{
    std::vector<Case> list;
    Case c;

    // The filter: the first frame resets it to X, the next one filters.
    c = {};
    c.name = "filter 3584 then 3585";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.frames = {{0, 0x60, 0x00, 0x8A, 0}, frameOf(3585)};
    c.F = 28673;
    list.push_back(c);

    c = {};
    c.name = "filter first frame 3584";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.frames = {{0, 0x60, 0x00, 0x8A, 0}};
    c.F = 28672;
    list.push_back(c);

    // A step of 20 counts: 140 eighth-counts away after filtering.
    c = {};
    c.name = "model 13 resets on a small step";
    c.setup = current();
    c.setup.modello = 13;
    c.scale = scale4to20(1200);
    c.start = settled(1000);
    c.frames = {frameOf(1020)};
    c.F = 8160;
    list.push_back(c);

    c = {};
    c.name = "other models filter the same step";
    c.setup = current();
    c.setup.modello = 12;
    c.scale = scale4to20(1200);
    c.start = settled(1000);
    c.frames = {frameOf(1020)};
    c.F = 8020;
    list.push_back(c);

    c = {};
    c.name = "A = 12 from P 1000 / Q 5000";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.A = 12;
    c.S = 12;
    c.label2 = dec("12.000  mA");
    list.push_back(c);

    c = {};
    c.name = "G = 50 on a span of exactly 100";
    c.setup = current();
    c.scale = scale4to20(100);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.display = dec("50.00  °C");
    c.bar = 50;
    c.label19 = grey;
    c.label20 = grey;
    list.push_back(c);

    c = {};
    c.name = "span of exactly 1000";
    c.setup = current();
    c.scale = scale4to20(1000);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.display = dec("500.0  °C");
    list.push_back(c);

    c = {};
    c.name = "span of exactly 10";
    c.setup = current();
    c.scale = scale4to20(10);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.display = dec("5.000  °C");
    list.push_back(c);

    c = {};
    c.name = "span above 1000";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.display = QStringLiteral("600  °C");
    list.push_back(c);

    // Output 0 .. 4 (or 4.4) over counts 0 .. 1000: one count is 0.004 (0.0044).
    c = {};
    c.name = "a change of 0.004 is not shown";
    c.setup = current();
    c.scale = {0, 4, 0, 1000, 0, 100};
    c.start = settled(1);
    c.frames = {frameOf(1)};
    c.A = 0.004;
    c.S = 0;
    c.label2 = dec("0.000  mA");
    c.display = dec("0.00  °C");
    list.push_back(c);

    c = {};
    c.name = "a change of 0.0044 is shown";
    c.setup = current();
    c.scale = {0, 4.4, 0, 1000, 0, 100};
    c.start = settled(1);
    c.frames = {frameOf(1)};
    c.S = 0.0044;
    c.label2 = dec("0.004  mA");
    c.display = dec("0.10  °C");
    list.push_back(c);

    c = {};
    c.name = "a jump of 1000 is ignored";
    c.setup = current();
    c.scale = {0, 1000, 0, 1000, 0, 100};
    c.start = settled(1000);
    c.frames = {frameOf(1000)};
    c.A = 1000;
    c.S = 0;
    list.push_back(c);

    c = {};
    c.name = "a jump just under 1000 is shown";
    c.setup = current();
    c.scale = {0, 1000, 0, 1000, 0, 100};
    c.start = settled(999);
    c.frames = {frameOf(999)};
    c.S = 999;
    list.push_back(c);

    c = {};
    c.name = "status 0x11 on class 10";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000, 0x11)};
    c.lamps = Lamps{green, yellow};
    list.push_back(c);

    c = {};
    c.name = "status 0x22 on class 10";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000, 0x22)};
    c.lamps = Lamps{yellow, green};
    list.push_back(c);

    c = {};
    c.name = "status 0x03 on class 10";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000, 0x03)};
    c.lamps = Lamps{red, red};
    list.push_back(c);

    c = {};
    c.name = "status 0x11 on class 9";
    c.setup = current();
    c.setup.classe = 9;
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000, 0x11)};
    c.noLamps = true;
    list.push_back(c);

    // 18.4 mA on 0..100: 90 °C, 194 °F, which would be past the bar's end.
    c = {};
    c.name = "°F: the bar before conversion";
    c.setup = current("  °F");
    c.scale = scale4to20(100);
    c.start = settled(4600);
    c.frames = {frameOf(4600)};
    c.bar = 90;
    c.label19 = grey;
    c.label20 = grey;
    c.display = dec("194.00  °F");
    c.fahrenheit = true;
    list.push_back(c);

    c = {};
    c.name = "percent on a custom input";
    c.setup = current(" %");
    c.setup.flagLetto = 32;
    c.scale = scale4to20(100);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.display = dec("50.00 %");
    c.bar = 0.5f;
    list.push_back(c);

    c = {};
    c.name = "percent without the custom bit";
    c.setup = current(" %");
    c.setup.flagLetto = 0x1F;
    c.scale = scale4to20(1000);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.display = dec("50000.00 %");
    list.push_back(c);

    c = {};
    c.name = "family 3 index 3 keeps Label2";
    c.setup = current();
    c.setup.famiglia = 3;
    c.setup.indiceCalUscita = 3;
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.S = 12;
    c.label2Kept = true;
    list.push_back(c);

    c = {};
    c.name = "family 3 index 2 in volts";
    c.setup = current();
    c.setup.famiglia = 3;
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.label2 = dec("12.000   V");
    list.push_back(c);

    c = {};
    c.name = "family 4 index 0 keeps Label2";
    c.setup = current();
    c.setup.indiceCalUscita = 0;
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.label2Kept = true;
    list.push_back(c);

    // The output at the lower range end: the engineering value is exactly the minimum, which
    // the bar (from 0.00001) refuses; the marks still go grey.
    c = {};
    c.name = "bar at exactly 0";
    c.setup = current();
    c.scale = scale4to20(100);
    c.start = settled(1000, 4);
    c.frames = {frameOf(1000)};
    c.bar = 0;
    c.label19 = grey;
    c.label20 = grey;
    list.push_back(c);

    c = {};
    c.name = "under range";
    c.setup = current();
    c.scale = scale4to20(100);
    c.start = settled(500);
    c.frames = {frameOf(500)};
    c.bar = barMinimum;
    c.label19 = red;
    c.label20 = grey;
    c.display = dec("-12.50  °C");
    list.push_back(c);

    c = {};
    c.name = "over range";
    c.setup = current();
    c.scale = scale4to20(100);
    c.start = settled(5500);
    c.frames = {frameOf(5500)};
    c.bar = 100;
    c.label19 = grey;
    c.label20 = red;
    list.push_back(c);

    c = {};
    c.name = "negative span: the over-range test wins";
    c.setup = current();
    c.scale = scale4to20(-100, 100);
    c.start = settled(3000);
    c.frames = {frameOf(3000)};
    c.bar = 100;
    c.label19 = grey;
    c.label20 = red;
    list.push_back(c);

    // The faulting steps keep their targets: D = 0 keeps A, outQ = outP keeps G.
    c = {};
    c.name = "D = 0 keeps the output value";
    c.setup = current();
    c.scale = scale4to20(100);
    c.scale.D = 0;
    c.start = settled(3000, 7);
    c.frames = {frameOf(3000)};
    c.A = 7;
    c.S = 7;
    c.display = dec("18.75  °C");
    list.push_back(c);

    c = {};
    c.name = "outQ = outP keeps the engineering value";
    c.setup = current();
    c.scale = {4, 4, 1000, 4000, 0, 100};
    c.start = settled(3000);
    c.start.G = 42;
    c.frames = {frameOf(3000)};
    c.display = dec("42.00  °C");
    list.push_back(c);

    c = {};
    c.name = "the activity light on passes 5, 10, 15";
    c.setup = current();
    c.scale = scale4to20(1200);
    c.start = settled(3000);
    c.frames = std::vector<FrameBytes>(16, frameOf(3000));
    c.lightPasses = {5, 10, 15};
    c.lightColours = {green, red, green};
    list.push_back(c);

    return list;
}

} // namespace

TEST(MeasurePipeline, EdgeCases)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        RunState run = c.start;
        std::vector<int> lightPasses;
        std::vector<unsigned> lightColours;
        Converted converted;
        Shown shown;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            if (const auto colour = activityLight(run)) {
                lightPasses.push_back(int(i) + 1);
                lightColours.push_back(*colour);
            }
            converted = convertFrame(run, c.setup, c.scale, c.frames[i]);
            shown = showPass(run, c.setup, c.scale);
        }
        if (c.F) {
            EXPECT_DOUBLE_EQ(run.F, *c.F);
        }
        if (c.A) {
            EXPECT_DOUBLE_EQ(run.A, *c.A);
        }
        if (c.S) {
            EXPECT_DOUBLE_EQ(run.S, *c.S);
        }
        if (c.label2) {
            EXPECT_EQ(shown.label2.value_or(QStringLiteral("<kept>")), *c.label2);
        }
        if (c.label2Kept) {
            EXPECT_FALSE(shown.label2.has_value());
        }
        if (c.display) {
            EXPECT_EQ(shown.display.value_or(QStringLiteral("<none>")), *c.display);
        }
        if (c.bar) {
            ASSERT_TRUE(shown.bar.has_value());
            EXPECT_FLOAT_EQ(*shown.bar, *c.bar);
        }
        if (c.label19) {
            EXPECT_EQ(shown.label19.value_or(0), *c.label19);
        }
        if (c.label20) {
            EXPECT_EQ(shown.label20.value_or(0), *c.label20);
        }
        if (c.lamps) {
            ASSERT_TRUE(converted.lamps.has_value());
            EXPECT_EQ(converted.lamps->Allarme1, c.lamps->Allarme1);
            EXPECT_EQ(converted.lamps->Allarme2, c.lamps->Allarme2);
        }
        if (c.noLamps) {
            EXPECT_FALSE(converted.lamps.has_value());
        }
        EXPECT_EQ(shown.fahrenheitCaption, c.fahrenheit);
        if (!c.lightPasses.empty()) {
            EXPECT_EQ(lightPasses, c.lightPasses);
            EXPECT_EQ(lightColours, c.lightColours);
        }
    }
}

// The end points from the factory calibration of a current output and the range points.
TEST(MeasurePipeline, EndPoints)
{
    struct Row {
        const char *name;
        std::array<float, 6> calibration;
        float P, Q;
        double outP, outQ, D;
    };
    // C0 808 / C1 3392 counts at C3 4.0 / C2 20.0 mA: 161.5 counts per mA.
    const Row rows[] = {
        {"slope 161.5", {808, 3392, 20, 4, 0, 0}, 1454, 3715, 8, 22, 2261},
        {"C2 = C3: no slope, 0 to 20", {808, 3392, 4, 4, 0, 0}, 1454, 3715, 0, 20, 2261},
        {"C1 = C0: slope 0, 0 to 20", {808, 808, 20, 4, 0, 0}, 1454, 3715, 0, 20, 2261},
        {"P = Q: D = 0", {808, 3392, 20, 4, 0, 0}, 1454, 1454, 8, 8, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Scale s;
        setEndPoints(s, r.calibration, r.P, r.Q);
        EXPECT_NEAR(s.outP, r.outP, 1e-9);
        EXPECT_NEAR(s.outQ, r.outQ, 1e-9);
        EXPECT_DOUBLE_EQ(s.D, r.D);
        EXPECT_DOUBLE_EQ(s.P, r.P);
    }
    // The slope passes through its single and its 7-digit text: 2584 / 15.975 counts per mA.
    const auto k = calibrationSlope({808, 3392, 19.987f, 4.012f, 0, 0});
    ASSERT_TRUE(k.has_value());
    EXPECT_DOUBLE_EQ(*k, 161.7527);
}
