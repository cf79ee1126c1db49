/*
 * Turns the points dialog's cell texts into counts and verdicts without touching any control.
 * readCount and sensorCount turn a count field into table sizes, and opening decides what an
 * opening shows from the stored tables. verificaPunti, checkPhysicalPoints and verificaGiunto each
 * return the first failing field, or nothing when the rows pass. Each Failure carries a message
 * id, a field and a row, which the dialog shows and selects.
 */
#include "editor/points_math.h"

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor::points {

namespace {

// Message ids put into Failure; only msgCount sets withLargest.
constexpr int msgFormat = 169;
constexpr int msgCount = 170;
constexpr int msgOrder = 171;
constexpr int msgRange = 152;

// Halfway between the largest single and the next power of two: from here on a value would
// round to infinity as a single.
constexpr double singleLimit = 0x1.ffffffp127;

bool fitsSingle(double value)
{
    // The limit is exactly halfway, and that halfway value itself rounds to infinity, so the
    // comparison must stay strict.
    return std::fabs(value) < singleLimit;
}

// A cell read as a single: a number in the user's notation that a single can hold.
std::optional<float> readSingle(const QString &text)
{
    double value = 0;
    if (!platform::tryCDbl(text, value) || !fitsSingle(value))
        return std::nullopt;
    // Values past the limit were refused above, so this narrowing never yields infinity.
    return float(value);
}

std::optional<double> readDouble(const QString &text)
{
    double value = 0;
    if (!platform::tryCDbl(text, value))
        return std::nullopt;
    return value;
}

QString cell(const QStringList &cells, int row)
{
    // A row past the end of the list reads as an empty text, so a short list is checked as if its
    // last cells were empty.
    return row < cells.size() ? cells[row] : QString();
}

Failure failure(int message, Field field, int row, bool junction = false)
{
    Failure f;
    f.message = message;
    f.field = field;
    f.row = row;
    f.junctionPage = junction;
    f.withLargest = message == msgCount;
    return f;
}

} // namespace

int maxPoints(int16_t classe)
{
    return codec::Max_Custom_Points(classe);
}

CountReading readCount(const QString &text, int largest, bool sixteenBits)
{
    // An empty field counts as 0, so it is out of range rather than not a number.
    const QString t = text.isEmpty() ? QStringLiteral("0") : text;
    double value = 0;
    if (!platform::tryCDbl(t, value))
        return {CountOutcome::NotANumber, 0};
    // The test runs on the value before the whole-number conversion, so 1.6 is refused even if it
    // would round to 2.
    if (value < 2)
        return {CountOutcome::OutOfRange, 0};
    int whole = 0;
    try {
        // A conversion that throws means the integer cannot hold the value, and that case is
        // reported as not a number.
        whole = sixteenBits ? platform::CInt(value) : platform::CLng(value);
    } catch (const platform::RunTimeError &) {
        return {CountOutcome::NotANumber, 0};
    }
    if (whole > largest)
        return {CountOutcome::OutOfRange, 0};
    return {CountOutcome::Ok, whole};
}

SensorCount sensorCount(int n)
{
    SensorCount c;
    c.numPunti = int16_t(n);
    // Worked example: n=4 gives numPunti 5, aggiunto true and the extrapolated point in row 4.
    // With n=5, numPunti stays 5 and nothing is added.
    if (n % 2 == 0) {
        c.numPunti = int16_t(n + 1);
        c.aggiunto = true;
        c.extrapolatedRow = n;
    }
    return c;
}

double extrapolate(double first, double last)
{
    // Worked example: first 0 and last 100 give 102.5; first 100 and last 0 give -2.5, so the step
    // follows the table's direction.
    return last + (last - first) / 40;
}

Opening opening(const StoredTables &t, int largest)
{
    Opening o;
    const int user = codec::Last_User_Point(t.numPunti - 1, t.aggiunto) + 1;
    bool anyValue = false;
    // Both arrays hold 30 entries, so index 29 is the highest row scanned.
    for (int i = 0; i <= std::min(largest, 29); ++i)
        anyValue = anyValue || (*t.fisico)[i] != 0 || (*t.ingresso)[i] != 0;
    o.empty = user < 2 || !anyValue;
    if (!o.empty) {
        o.userCount = std::min(user, largest);
        // Worked example: a stored junction count of 0 shows 2, and a count of 9 shows 6.
        o.junctionCount = std::clamp<int>(t.numPuntiGiunto, 2, junctionRows);
    }
    // An empty opening keeps userCount 2, so its sensor table is 3 points with row 2 extrapolated.
    o.sensor = sensorCount(o.userCount);
    return o;
}

std::optional<Failure> verificaPunti(const QString &countText, const QStringList &volt, int largest)
{
    double count = 0;
    if (!platform::tryCDbl(countText, count))
        return failure(msgFormat, Field::In_fisico, 0);
    if (count < 2)
        return failure(msgCount, Field::nPunti, 0);
    // The count was applied before the check; one the pages cannot hold is refused as a count.
    int n = 0;
    try {
        n = platform::CInt(count);
    } catch (const platform::RunTimeError &) {
        // A count too large for CInt is turned into largest+1, so it fails as a count, not as a
        // format error.
        n = largest + 1;
    }
    if (n > largest)
        return failure(msgCount, Field::nPunti, 0);
    for (int i = 0; i <= n - 2; ++i) {
        const auto a = readSingle(cell(volt, i));
        if (!a)
            return failure(msgFormat, Field::In_Volt, i);
        const auto b = readSingle(cell(volt, i + 1));
        if (!b)
            return failure(msgFormat, Field::In_Volt, i + 1);
        // Equal neighbours fail as well; an order failure selects the earlier row i.
        if (!(*b - *a > 0))
            return failure(msgOrder, Field::In_Volt, i);
    }
    return std::nullopt;
}

std::optional<Failure> checkPhysicalPoints(const QStringList &fisico, const QStringList &volt, int n)
{
    for (int i = 0; i < n; ++i)
        if (!readSingle(cell(fisico, i)))
            return failure(msgFormat, Field::In_fisico, i);
    // Only an even count appends a point, so only then is the extrapolation checked for both
    // columns. That check selects the last user row.
    if (n >= 2 && n % 2 == 0) {
        // The appended point goes beyond the last one: it, too, must fit a single.
        const struct {
            const QStringList &cells;
            Field field;
        } columns[] = {{fisico, Field::In_fisico}, {volt, Field::In_Volt}};
        for (const auto &c : columns) {
            const auto first = readDouble(cell(c.cells, 0));
            const auto last = readDouble(cell(c.cells, n - 1));
            if (!first || !last || !fitsSingle(extrapolate(*first, *last)))
                return failure(msgFormat, c.field, n - 1);
        }
    }
    return std::nullopt;
}

Limits junctionLimits(bool fahrenheit)
{
    // The Fahrenheit limits are the same temperatures as the Celsius ones: -20 °C is -4 °F and 70
    // °C is 158 °F.
    return fahrenheit ? Limits{-4, 158} : Limits{-20, 70};
}

std::optional<Failure> verificaGiunto(const QStringList &fisicoG, const QStringList &voltG, int m, bool fahrenheit)
{
    const Limits lim = junctionLimits(fahrenheit);
    const auto outside = [&](double v) { return v < lim.lower || v > lim.upper; };
    // The whole temperature column is checked before any millivolt cell, so a temperature fault is
    // reported first. Within each pair, the range check comes before the order check.
    for (int i = 0; i <= m - 2; ++i) {
        const auto a = readDouble(cell(fisicoG, i));
        if (!a)
            return failure(msgFormat, Field::In_fisicoG, i, true);
        const auto b = readDouble(cell(fisicoG, i + 1));
        if (!b)
            return failure(msgFormat, Field::In_fisicoG, i + 1, true);
        if (outside(*a))
            return failure(msgRange, Field::In_fisicoG, i, true);
        if (outside(*b))
            return failure(msgRange, Field::In_fisicoG, i + 1, true);
        if (!(*b - *a > 0))
            return failure(msgOrder, Field::In_fisicoG, i, true);
    }
    for (int i = 0; i <= m - 2; ++i) {
        const auto a = readSingle(cell(voltG, i));
        if (!a)
            return failure(msgFormat, Field::In_VoltG, i, true);
        const auto b = readSingle(cell(voltG, i + 1));
        if (!b)
            return failure(msgFormat, Field::In_VoltG, i + 1, true);
        if (!(*b - *a > 0))
            return failure(msgOrder, Field::In_VoltG, i, true);
    }
    return std::nullopt;
}

} // namespace editor::points
