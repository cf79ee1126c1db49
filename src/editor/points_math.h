#pragma once
// The arithmetic and the checks of the points dialog: the largest counts, reading a count
// field, the rows that an opening shows, the extrapolated point, and the checks that OK runs
// before it stores the tables. The functions take the cells' texts and give back what the
// dialog must do; the dialog itself only moves texts and selects fields.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace editor::points {

constexpr int sensorRows = 29;  // rows of the sensor page (0..28)
constexpr int junctionRows = 6; // rows of the junction page (0..5)

// Largest sensor count the user may give: 27 on a class-10 transmitter, else 29.
int maxPoints(int16_t classe);

// A count field's text, as a count (Enter or leaving the field).
enum class CountOutcome { Ok, OutOfRange, NotANumber };
struct CountReading {
    CountOutcome outcome = CountOutcome::NotANumber;
    int value = 0; // the count, when Ok
};
// An empty text reads as 0 (the caller writes "0" into the field). A value below 2 or a whole
// value above `largest` is out of range; a text that is not a number, or a whole value the
// count's integer cannot hold (16 bits for the sensor count, 32 for the junction count), is
// no count at all.
CountReading readCount(const QString &text, int largest, bool sixteenBits);

// The sensor table that a user count n stands for: an even count gets the extrapolated point
// in row n, so the table always has an odd number of points.
struct SensorCount {
    int16_t numPunti = 0;
    bool aggiunto = false;
    int extrapolatedRow = -1; // row n of an even count, -1 for an odd count
};
SensorCount sensorCount(int n);

// One point beyond the last, by a fortieth of the span from the first to the last point, in
// the same direction.
double extrapolate(double first, double last);

// What an opening of the dialog shows, from the stored tables and counts.
struct StoredTables {
    const std::array<float, 30> *fisico = nullptr;
    const std::array<float, 30> *ingresso = nullptr;
    int16_t numPunti = 0;
    bool aggiunto = false;
    int16_t numPuntiGiunto = 0;
};
struct Opening {
    bool empty = true;     // no table: empty cells, both counts 2
    int userCount = 2;     // rows filled, the count the field shows
    int junctionCount = 2; // junction rows filled, the junction count the field shows
    SensorCount sensor;    // the counts after the parity rule
};
// A table is there when its counts say so (at least two of the user's points) and it holds a
// value other than 0: a kind change zeroes the values and leaves the counts. Counts are kept
// to what the pages can show.
Opening opening(const StoredTables &tables, int largest);

// A field that a failed check selects.
enum class Field { nPunti, In_fisico, In_Volt, In_fisicoG, In_VoltG };
struct Failure {
    int message = 0; // text id: 169, 170, 171 or 152
    Field field = Field::nPunti;
    int row = 0;
    bool junctionPage = false; // the junction tab is brought to the front
    bool withLargest = false;  // message 170: the largest count follows the text
    bool operator==(const Failure &) const = default;
};

// The sensor check: the count, then the electrical column increasing strictly over the user's
// rows. `volt` holds the electrical cells' texts.
std::optional<Failure> verificaPunti(const QString &countText, const QStringList &volt, int largest);

// The physical cells of the user's rows must be numbers a single can hold, and so must the
// point that an even count appends.
std::optional<Failure> checkPhysicalPoints(const QStringList &fisico, const QStringList &volt, int n);

// The junction check over m rows: temperatures within the unit's limits and increasing
// strictly, then millivolt values increasing strictly (and within single range).
std::optional<Failure> verificaGiunto(const QStringList &fisicoG, const QStringList &voltG, int m, bool fahrenheit);

// The junction temperature limits, both ends included.
struct Limits {
    double lower, upper;
};
Limits junctionLimits(bool fahrenheit);

} // namespace editor::points
