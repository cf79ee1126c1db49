#pragma once
// The choices of the programming window as one plain value.
//
// The decoder produces it from a memory image, the programming plan consumes it (together with
// the identity and the factory calibration), and the documents store it. The window maps it to
// its controls and back; nothing here knows a widget.
//
// List choices are entry numbers of the window's lists in their fixed order (thermocouple types
// K J S R B E T N, RTD types Pt100 Pt1000 Ni100 Ni1000, wires 2 3 4, the three potentiometer
// ranges, output 0 current / 1 voltage). Ranges are the values as the window shows them: in the
// window's temperature unit, the potentiometer in percent.

#include <array>
#include <cstdint>

namespace codec {

// Input kinds as the input-kind list numbers them. The temperature difference is in no list.
enum class InputKind : std::int16_t {
    None = -1,
    Thermocouple = 0,
    Rtd = 1,
    Potentiometer = 2,
    Voltage = 3,
    Resistance = 4,
    Current = 5,
    TempDifference = 6,
};

// The kind at a position of the input-kind list (a negative position, no entry selected, is
// None), and back.
constexpr InputKind Input_Kind_At(int listIndex)
{
    return listIndex < 0 ? InputKind::None : static_cast<InputKind>(listIndex);
}
constexpr int List_Position(InputKind kind)
{
    return static_cast<int>(kind);
}

// The thermocouple-type list's entry of type B: the window disables its cold-junction box.
inline constexpr std::int16_t kThermocoupleTypeB = 4;

constexpr bool Junction_Box_Enabled(int thermocoupleType)
{
    return thermocoupleType != kThermocoupleTypeB;
}

// The points dialog has a junction page exactly for a thermocouple input with internal
// cold-junction compensation whose junction box is enabled. The dialog asks it with the box's
// state in the window, a document with its thermocouple type.
constexpr bool Has_Junction_Page(bool thermocouple, bool internalJunction, bool junctionBoxEnabled)
{
    return thermocouple && internalJunction && junctionBoxEnabled;
}

inline constexpr int kMaxSensorPoints = 30;  // table slots (29 user points + 1 appended)
inline constexpr int kMaxJunctionPoints = 7; // table slots (6 user points)

// The custom linearisation: sensor table (physical value, electrical value in mV, Ohm, mA or
// percent) and cold-junction table (degrees C, mV).
struct PointTables {
    std::array<double, kMaxSensorPoints> fisico{};
    std::array<double, kMaxSensorPoints> ingresso{};
    std::int16_t count = 0; // Num_Punti: points held, appended point included
    bool appended = false;  // Punto_Aggiunto: the last point was extrapolated
    std::array<double, kMaxJunctionPoints> giuntoFisico{};
    std::array<double, kMaxJunctionPoints> giuntoIngresso{};
    std::int16_t giuntoCount = 0; // Num_Punti_Giunto

    friend bool operator==(const PointTables &, const PointTables &) = default;
};

// The index of the last point the user entered, from the index of a table's last point: an
// even user table ends with the point the run appended beyond the user's. -1 for a table
// without user points.
constexpr int Last_User_Point(int lastPoint, bool appended)
{
    return appended ? lastPoint - 1 : lastPoint;
}

// The regulator sliders reach -50..50 tenths of a percent; a regulator read beyond them shows in
// its box, the slider at its end.
inline constexpr int kRegulatorSliderEnd = 50;

// The switching points of the two trips of a class-10 transmitter.
struct TripPoints {
    float Soglia1_Alta = 0, Soglia1_Bassa = 0; // trip 1 upper / lower switching point
    float Soglia2_Alta = 0, Soglia2_Bassa = 0; // trip 2

    friend bool operator==(const TripPoints &, const TripPoints &) = default;
};

// The two trips and their common delay.
struct TripSettings {
    TripPoints points;
    float Ritardo_Soglie = 0;     // count of 0.05 s steps
    std::uint8_t Modo_Soglie = 0; // bit 1 trip 1 Min, bit 0 trip 2 Min, bit 2 reverse

    friend bool operator==(const TripSettings &, const TripSettings &) = default;
};

struct Configuration {
    // Input.
    InputKind kind = InputKind::None;
    std::int16_t Tipo = 0;     // thermocouple type entry
    std::int16_t pt = 0;       // RTD type entry
    std::int16_t fili = 0;     // wires entry (0 = 2 wires)
    std::int16_t TypePot = 0;  // potentiometer range entry
    bool giuntoInterno = true; // Giunto(0): internal cold-junction compensation
    bool Linear = false;
    bool Centigradi = true;      // the window's unit for temperature inputs
    double inMax = 0, inMin = 0; // input range as shown
    bool Custom = false;         // linearisation by points
    PointTables points;

    // Output.
    std::int16_t Vuscite = 0; // 0 current, 1 voltage
    double outMax = 0, outMin = 0;
    bool mA4_20 = true;                    // direct output
    double AdjMax = 0, AdjMin = 0;         // zero and span regulators, percent
    std::int16_t Slider3 = 0, Slider4 = 0; // their sliders, tenths of a percent (see below)

    // Sensor break, filter, damping.
    bool BreakDown = true;       // on a break the output goes low
    std::int16_t breakLevel = 0; // model 13: lev_brk_856 entry (0 = "None")
    bool filter = false;         // SmChk
    double damping = 0;          // seconds, models 12 and 13

    // Class 10.
    TripSettings trips;

    friend bool operator==(const Configuration &, const Configuration &) = default;
};

} // namespace codec
