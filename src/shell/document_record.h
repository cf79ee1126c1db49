#pragma once
// The configuration document: one 671-byte record, little-endian and packed, no header. The
// struct holds the fields by name; the reader and the writer put each one at its own offset,
// so the file layout never depends on how the compiler lays out the struct.
#include "codec/configuration.h"
#include "codec/memory_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace shell {

inline constexpr std::size_t documentRecordSize = 671;
inline constexpr int documentSensorSlots = 30;
inline constexpr int documentJunctionSlots = 7;

using DocumentBytes = std::array<std::uint8_t, documentRecordSize>;

// One point of a table: physical value and electrical value.
struct DocumentPoint {
    double fisico = 0;
    double ingresso = 0;
    friend bool operator==(const DocumentPoint &, const DocumentPoint &) = default;
};

// Booleans are 16-bit, True = -1; the two check-box fields hold 0 or 1.
struct DocumentRecord {
    std::int16_t Strumento = 0;                                      //   0 input-kind entry
    std::int16_t Tipo = 0;                                           //   2 thermocouple type entry
    std::int16_t pt = 0;                                             //   4 RTD type entry
    std::int16_t fili = 0;                                           //   6 wires entry
    std::int16_t TypePot = 0;                                        //   8 potentiometer range entry
    float Damping = 0;                                               //  10 seconds, where `Extras` says so
    float inMax = 0;                                                 //  14 input range upper value
    float inMin = 0;                                                 //  18 input range lower value
    std::int16_t Giunto = 0;                                         //  22 cold-junction box, 0/1
    std::uint16_t Extras = 0;                                        //  24 see DocumentExtras
    std::int16_t Linear = 0;                                         //  26 linearisation box, 0/1
    std::int16_t Offset_Lingua = 0;                                  //  28 language offset when saved
    std::int16_t Centigradi = 0;                                     //  30 boolean: °C
    std::int16_t Slider3 = 0;                                        //  32 zero regulator position
    std::int16_t Slider4 = 0;                                        //  34 span regulator position
    std::int16_t Custom = 0;                                         //  36 boolean: points table
    std::int16_t Num_Punti = 0;                                      //  38 sensor points as the user gave them
    std::int16_t Num_Punti_Giunto = 0;                               // 40 junction points
    std::array<DocumentPoint, documentSensorSlots> Punti{};          //  42
    std::array<DocumentPoint, documentJunctionSlots> Giunto_Punti{}; // 522
    std::int16_t BreakDown = 0;                                      // 634 boolean: break drives the output low
    std::int16_t mA4_20 = 0;                                         // 636 boolean: direct output
    float outMax = 0;                                                // 638 output range upper value
    float outMin = 0;                                                // 642 output range lower value
    std::int16_t Vuscite = 0;                                        // 646 -1 voltage, 0 current
    std::int16_t Filtro = 0;                                         // 648 boolean: filter
    codec::TripPoints tripPoints;                                    // 650, 654, 658, 662 in member order
    float Ritardo_Soglie = 0;                                        // 666 count of 0.05 s steps
    std::uint8_t Modo_Soglie = 0;                                    // 670

    friend bool operator==(const DocumentRecord &, const DocumentRecord &) = default;
};

// The output list's entry a record's output type stands for: 1 voltage for True (-1), else 0
// current.
constexpr int outputTypeEntry(const DocumentRecord &r)
{
    return r.Vuscite == -1 ? 1 : 0;
}

// What a record holds beyond the window's controls, in the two fields that no control fills:
// the identity of the transmitter it was saved for, models 12 and 13's damping (the Single at
// offset 10) and model 13's sensor-break level, and whether the slot after an even table's last
// user point holds the point the table appended. Offset 24 holds them under a tag: a record
// written before holds zeros there (or values of another program), which carry none of them,
// and opens as it always did, leaving the transmitter its own.
//   bits 15-11 the tag 10110; bits 2-0 zero
//   bit 10 the damping is carried; bit 9 the break level; bit 8 the appended point
//   bits 7-6 the break level: 0 none, 1 the voltage output's, 2 the current output's
//   bits 5-4 the family less one; bit 3 class 10
struct DocumentExtras {
    std::int16_t Famiglia_Disp = 4;
    std::int16_t Classe_Disp = 10;
    bool damping = false;
    std::optional<std::uint8_t> Livello_Brk; // one of the three levels a run sends
    bool appendedPoint = false;
    friend bool operator==(const DocumentExtras &, const DocumentExtras &) = default;
};
// None for a record without the tag.
std::optional<DocumentExtras> documentExtras(const DocumentRecord &record);
// The tag and the fields; `Livello_Brk` is carried only when it is one of the three levels.
std::uint16_t extrasField(const DocumentExtras &extras);
// A break level the field can hold: none, the voltage output's or the current output's.
bool isCarriedBreakLevel(int level);

DocumentBytes writeDocumentRecord(const DocumentRecord &record);
DocumentRecord readDocumentRecord(const DocumentBytes &bytes);
// A file's content: nothing unless it is exactly one record long.
std::optional<DocumentRecord> readDocumentRecord(const std::uint8_t *data, std::size_t size);

// What a document must fit to be applied to the window: the entry counts of its lists.
struct DocumentLimits {
    int kinds = 0;
    int thermocouples = 0;
    int rtds = 0;
    int wires = 0;
    int potRanges = 0;
    int outputs = 0;
};

// Point counts the points dialog accepts.
inline constexpr int documentMinSensorPoints = 2;
inline constexpr int documentMaxSensorPoints = 29;
inline constexpr int documentMinJunctionPoints = 2;
inline constexpr int documentMaxJunctionPoints = 6;

// The field of a record that the window cannot take, for the refusal to name.
enum class DocumentField {
    Kind,
    ThermocoupleType,
    RtdType,
    Wires,
    PotRange,
    OutputType,
    Unit,
    Custom,
    BreakDirection,
    OutputDirection,
    Filter,
    TripMode,
    Damping,
    BreakLevel,
    Trips,
    Junction,
    Linear,
    ZeroRegulator,
    SpanRegulator,
    InputMax,
    InputMin,
    OutputMax,
    OutputMin,
    Trip1High,
    Trip1Low,
    Trip2High,
    Trip2Low,
    TripDelay,
    SensorCount,
    JunctionCount,
    SensorPoints,
    JunctionPoints,
};

// The first field the open could not apply as the window would have it: an entry outside
// its list, a boolean other than -1 or 0, a box value other than 0 or 1, a count outside the
// dialog's limits, a number that is not finite, a trip delay that is not a whole count of
// steps, a trip mode with bits no window sets. None when the record fits.
std::optional<DocumentField> documentRecordFault(const DocumentRecord &record, const DocumentLimits &limits);

} // namespace shell
