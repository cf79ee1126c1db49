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

// Every member has its own default, so that a row names only what it sets.
struct Case {
    const char *name = "";
    Setup setup{};
    Scale scale{};
    RunState start{};
    std::vector<FrameBytes> frames{};
    // Expected after the last frame (unset: not looked at).
    std::optional<double> F{}, A{}, S{};
    std::optional<QString> label2{};
    bool label2Kept = false;
    std::optional<QString> display{};
    std::optional<float> bar{};
    std::optional<unsigned> label19{}, label20{};
    std::optional<Lamps> lamps{};
    bool noLamps = false;
    bool fahrenheit = false;
    std::vector<int> lightPasses{};       // passes on which the light changes (1-based)
    std::vector<unsigned> lightColours{}; // the colours on those passes
};

// A value with one change made to it: a row's setup or scale told apart from the common one.
template <class T, class Change> T with(T value, Change change)
{
    change(value);
    return value;
}

std::vector<Case> cases()
{
    const auto model = [](int16_t m) { return with(current(), [m](Setup &s) { s.modello = m; }); };
    const auto family = [](int16_t f, int indice) {
        return with(current(), [f, indice](Setup &s) {
            s.famiglia = f;
            s.indiceCalUscita = indice;
        });
    };
    return {
        // The filter: the first frame resets it to X, the next one filters.
        {.name = "filter 3584 then 3585",
         .setup = current(),
         .scale = scale4to20(1200),
         .frames = {{0, 0x60, 0x00, 0x8A, 0}, frameOf(3585)},
         .F = 28673},
        {.name = "filter first frame 3584",
         .setup = current(),
         .scale = scale4to20(1200),
         .frames = {{0, 0x60, 0x00, 0x8A, 0}},
         .F = 28672},
        // A step of 20 counts: 140 eighth-counts away after filtering.
        {.name = "model 13 resets on a small step",
         .setup = model(13),
         .scale = scale4to20(1200),
         .start = settled(1000),
         .frames = {frameOf(1020)},
         .F = 8160},
        {.name = "other models filter the same step",
         .setup = model(12),
         .scale = scale4to20(1200),
         .start = settled(1000),
         .frames = {frameOf(1020)},
         .F = 8020},
        {.name = "A = 12 from P 1000 / Q 5000",
         .setup = current(),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .A = 12,
         .S = 12,
         .label2 = dec("12.000  mA")},
        {.name = "G = 50 on a span of exactly 100",
         .setup = current(),
         .scale = scale4to20(100),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .display = dec("50.00  °C"),
         .bar = 50,
         .label19 = grey,
         .label20 = grey},
        {.name = "span of exactly 1000",
         .setup = current(),
         .scale = scale4to20(1000),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .display = dec("500.0  °C")},
        {.name = "span of exactly 10",
         .setup = current(),
         .scale = scale4to20(10),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .display = dec("5.000  °C")},
        {.name = "span above 1000",
         .setup = current(),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .display = QStringLiteral("600  °C")},
        // Output 0 .. 4 (or 4.4) over counts 0 .. 1000: one count is 0.004 (0.0044).
        {.name = "a change of 0.004 is not shown",
         .setup = current(),
         .scale = {0, 4, 0, 1000, 0, 100},
         .start = settled(1),
         .frames = {frameOf(1)},
         .A = 0.004,
         .S = 0,
         .label2 = dec("0.000  mA"),
         .display = dec("0.00  °C")},
        {.name = "a change of 0.0044 is shown",
         .setup = current(),
         .scale = {0, 4.4, 0, 1000, 0, 100},
         .start = settled(1),
         .frames = {frameOf(1)},
         .S = 0.0044,
         .label2 = dec("0.004  mA"),
         .display = dec("0.10  °C")},
        {.name = "a jump of 1000 is ignored",
         .setup = current(),
         .scale = {0, 1000, 0, 1000, 0, 100},
         .start = settled(1000),
         .frames = {frameOf(1000)},
         .A = 1000,
         .S = 0},
        {.name = "a jump just under 1000 is shown",
         .setup = current(),
         .scale = {0, 1000, 0, 1000, 0, 100},
         .start = settled(999),
         .frames = {frameOf(999)},
         .S = 999},
        {.name = "status 0x11 on class 10",
         .setup = current(),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000, 0x11)},
         .lamps = Lamps{green, yellow}},
        {.name = "status 0x22 on class 10",
         .setup = current(),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000, 0x22)},
         .lamps = Lamps{yellow, green}},
        {.name = "status 0x03 on class 10",
         .setup = current(),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000, 0x03)},
         .lamps = Lamps{red, red}},
        {.name = "status 0x11 on class 9",
         .setup = with(current(), [](Setup &s) { s.classe = 9; }),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000, 0x11)},
         .noLamps = true},
        // 18.4 mA on 0..100: 90 °C, 194 °F, which would be past the bar's end.
        {.name = "°F: the bar before conversion",
         .setup = current("  °F"),
         .scale = scale4to20(100),
         .start = settled(4600),
         .frames = {frameOf(4600)},
         .display = dec("194.00  °F"),
         .bar = 90,
         .label19 = grey,
         .label20 = grey,
         .fahrenheit = true},
        {.name = "percent on a custom input",
         .setup = with(current(" %"), [](Setup &s) { s.flagLetto = 32; }),
         .scale = scale4to20(100),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .display = dec("50.00 %"),
         .bar = 0.5f},
        {.name = "percent without the custom bit",
         .setup = with(current(" %"), [](Setup &s) { s.flagLetto = 0x1F; }),
         .scale = scale4to20(1000),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .display = dec("50000.00 %")},
        {.name = "family 3 index 3 keeps Label2",
         .setup = family(3, 3),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .S = 12,
         .label2Kept = true},
        {.name = "family 3 index 2 in volts",
         .setup = family(3, 2),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .label2 = dec("12.000   V")},
        {.name = "family 4 index 0 keeps Label2",
         .setup = family(4, 0),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .label2Kept = true},
        // The output at the lower range end: the engineering value is exactly the minimum, which
        // the bar (from 0.00001) refuses; the marks still go grey.
        {.name = "bar at exactly 0",
         .setup = current(),
         .scale = scale4to20(100),
         .start = settled(1000, 4),
         .frames = {frameOf(1000)},
         .bar = 0,
         .label19 = grey,
         .label20 = grey},
        {.name = "under range",
         .setup = current(),
         .scale = scale4to20(100),
         .start = settled(500),
         .frames = {frameOf(500)},
         .display = dec("-12.50  °C"),
         .bar = barMinimum,
         .label19 = red,
         .label20 = grey},
        {.name = "over range",
         .setup = current(),
         .scale = scale4to20(100),
         .start = settled(5500),
         .frames = {frameOf(5500)},
         .bar = 100,
         .label19 = grey,
         .label20 = red},
        {.name = "negative span: the over-range test wins",
         .setup = current(),
         .scale = scale4to20(-100, 100),
         .start = settled(3000),
         .frames = {frameOf(3000)},
         .bar = 100,
         .label19 = grey,
         .label20 = red},
        // The faulting steps keep their targets: D = 0 keeps A, outQ = outP keeps G.
        {.name = "D = 0 keeps the output value",
         .setup = current(),
         .scale = with(scale4to20(100), [](Scale &s) { s.D = 0; }),
         .start = settled(3000, 7),
         .frames = {frameOf(3000)},
         .A = 7,
         .S = 7,
         .display = dec("18.75  °C")},
        {.name = "outQ = outP keeps the engineering value",
         .setup = current(),
         .scale = {4, 4, 1000, 4000, 0, 100},
         .start = with(settled(3000), [](RunState &r) { r.G = 42; }),
         .frames = {frameOf(3000)},
         .display = dec("42.00  °C")},
        {.name = "the activity light on passes 5, 10, 15",
         .setup = current(),
         .scale = scale4to20(1200),
         .start = settled(3000),
         .frames = std::vector<FrameBytes>(16, frameOf(3000)),
         .lightPasses = {5, 10, 15},
         .lightColours = {green, red, green}},
    };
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

// The value's decimals follow the span: a thousandth of it above 1, 0.1 and 0.01 takes 0, 1 and
// 2 decimals, anything else 3. Each threshold is met from both sides, with spans that lie
// between it and its double or its half, so that a threshold moved either way changes a row.
TEST(MeasurePipeline, DecimalsFollowTheSpan)
{
    struct Row {
        double span;
        const char *pattern;
    };
    const Row rows[] = {
        {1200, "##0"},
        {1001, "##0"},
        {1000, "##0.0"},
        {600, "##0.0"},
        {150, "##0.0"},
        {101, "##0.0"},
        {100, "##0.00"},
        {60, "##0.00"},
        {15, "##0.00"},
        {11, "##0.00"},
        {10, "##0.000"},
        {6, "##0.000"},
        {0.5, "##0.000"},
        {0, "##0.000"},
        // A falling range (maximum below minimum) has a negative span: the finest pattern.
        {-1200, "##0.000"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(displayPattern(r.span, QStringLiteral("  °C")).toStdString(), r.pattern) << "span " << r.span;
    // In percent two decimals, whatever the span.
    for (double span : {1200.0, 150.0, 60.0, 6.0})
        EXPECT_EQ(displayPattern(span, QStringLiteral(" %")).toStdString(), "##0.00") << "span " << span;
}
