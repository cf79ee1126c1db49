#include "link/measure_pipeline.h"

#include "codec/device_identity.h"
#include "codec/memory_map.h"
#include "codec/output_calibration.h"
#include "link/calibration_reads.h"
#include "link/temperature.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace measure {

namespace {

// A result that is not finite (an overflow, a division by zero) is a faulted step: no value.
std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> divide(double a, double b)
{
    if (b == 0)
        return std::nullopt;
    return finite(a / b);
}

// Rounding to single precision; past the single's range it overflows.
std::optional<float> toSingle(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX))
        return std::nullopt;
    return float(value);
}

// A single through its text of at most 7 significant digits, read back as a double.
double sevenDigits(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", double(value));
    return std::strtod(text, nullptr);
}

} // namespace

double frameValue(const FrameBytes &frame)
{
    const int J = 256 * frame[1] + frame[2];
    return Decodifica_Valore(J, frame[3], false);
}

std::optional<double> calibrationSlope(const std::array<float, 6> &c)
{
    // Equal output values (a zero divisor) give no finite slope, as an overflow does.
    const std::optional<double> k = finite(codec::Output_Cal_Slope<double>(c));
    if (!k)
        return std::nullopt;
    const std::optional<float> single = toSingle(*k);
    if (!single)
        return std::nullopt;
    return sevenDigits(*single);
}

void setEndPoints(Scale &scale, const std::array<float, 6> &c, float P, float Q)
{
    // An unset slope counts as 0, so both end points fault and keep 0 and 20.
    const double k = calibrationSlope(c).value_or(0);
    if (const auto step = divide(double(P) - double(c[0]), k))
        if (const auto outP = finite(double(c[3]) + *step))
            scale.outP = *outP;
    if (const auto step = divide(double(Q) - double(c[1]), k))
        if (const auto outQ = finite(double(c[2]) + *step))
            scale.outQ = *outQ;
    scale.P = P;
    // Q - P in single precision.
    scale.D = double(float(double(Q) - double(P)));
}

std::optional<float> barMaximum(const Scale &scale)
{
    return toSingle(std::fabs(scale.span));
}

std::optional<unsigned> activityLight(RunState &run)
{
    if (run.lightCounter < 4) {
        ++run.lightCounter;
        return std::nullopt;
    }
    run.lightCounter = 0;
    if (run.lightPhase == 1) {
        run.lightPhase = 0;
        return red;
    }
    run.lightPhase = 1;
    return green;
}

Lamps tripLamps(uint8_t status)
{
    Lamps lamps;
    if (status & 0x10)
        lamps.Allarme2 = yellow;
    else if (status & 0x01)
        lamps.Allarme2 = red;
    if (status & 0x20)
        lamps.Allarme1 = yellow;
    else if (status & 0x02)
        lamps.Allarme1 = red;
    return lamps;
}

Converted convertFrame(RunState &run, const Setup &setup, const Scale &scale, const FrameBytes &frame)
{
    Converted out;
    if (codec::Has_Trips(setup.classe))
        out.lamps = tripLamps(frame[4]);

    const double X = std::floor(8 * frameValue(frame));
    // Exponential filter of depth 8 on eighth-counts, reset by a step beyond the threshold (so
    // the first frame of a run normally sets it outright).
    if (const auto F = finite(run.F - run.F / 8 + X / 8)) {
        run.F = *F;
        const double threshold = setup.modello == codec::kModel13 ? filterResetThresholdModel13 : filterResetThreshold;
        if (std::fabs(run.F - X) > threshold)
            run.F = X;
    }

    if (const auto ratio = divide((run.F / 8 - scale.P) * (scale.outQ - scale.outP), scale.D))
        if (const auto A = finite(scale.outP + *ratio))
            run.A = *A;
    return out;
}

QString displayPattern(double span, const QString &unitaDisplay)
{
    if (unitaDisplay == QStringLiteral(" %"))
        return QStringLiteral("##0.00");
    if (span * 0.001 > 1)
        return QStringLiteral("##0");
    if (span * 0.001 > 0.1)
        return QStringLiteral("##0.0");
    if (span * 0.001 > 0.01)
        return QStringLiteral("##0.00");
    return QStringLiteral("##0.000");
}

QString outputPattern(int famiglia, int indice)
{
    const QString mA = QStringLiteral("##0.000  mA");
    const QString V = QStringLiteral("##0.000   V");
    namespace oc = codec::output_code;
    if (codec::Has_Current_Output_Only(famiglia))
        return mA;
    if (famiglia == codec::kFamily3) {
        if (indice == oc::Family3NegativeCurrent || indice == oc::Family3Current)
            return mA;
        if (indice == oc::Family3Voltage)
            return V;
    } else if (famiglia == codec::kFamily4) {
        if (indice == oc::Family4Current)
            return mA;
        if (indice == oc::Family4Voltage)
            return V;
    }
    return QString();
}

Shown showPass(RunState &run, const Setup &setup, const Scale &scale)
{
    Shown out;

    // Small changes and wild jumps of the output are not shown.
    const double change = std::fabs(run.A - run.S);
    if (change >= hysteresis && change < jumpLimit)
        run.S = run.A;

    const QString outPattern = outputPattern(setup.famiglia, setup.indiceCalUscita);
    if (!outPattern.isEmpty()) {
        try {
            out.label2 = platform::Format(run.S, outPattern);
        } catch (const platform::RunTimeError &) {
        }
    }

    // The engineering value follows the shown output, not the computed one.
    if (const auto ratio = divide(run.S - scale.outP, scale.outQ - scale.outP))
        if (const auto G = finite(scale.campoBasso + *ratio * scale.span))
            run.G = *G;

    const bool percent = setup.unitaDisplay == QStringLiteral(" %");
    // A custom input in percent: the pattern's "%" multiplies by 100 again.
    if ((setup.flagLetto & codec::kFlagCustom) && percent)
        run.G = run.G / 100;

    const QString pattern = displayPattern(scale.span, setup.unitaDisplay);

    // The bar works on the value before any conversion to °F.
    const double B = run.G - scale.campoBasso;

    if (setup.unitaDisplay == QStringLiteral("  °F")) {
        if (const auto f = finite(double(Cent_Fahr(run.G))))
            run.G = *f;
        out.fahrenheitCaption = true;
    }

    // Three separate tests, not one chain: with a negative span two may apply and the later
    // one wins.
    if (B >= 0 && B <= scale.span) {
        out.bar = toSingle(B);
        out.label19 = grey;
        out.label20 = grey;
    }
    if (B < 0) {
        out.bar = barMinimum;
        out.label19 = red;
        out.label20 = grey;
    }
    if (B > scale.span) {
        out.bar = barMaximum(scale);
        out.label20 = red;
        out.label19 = grey;
    }

    try {
        out.display = platform::Format(run.G, pattern + setup.unitaDisplay);
    } catch (const platform::RunTimeError &) {
    }
    return out;
}

} // namespace measure
