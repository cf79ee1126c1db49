/*
 * Turns an input code, the wiring and cold-junction flags and the prepared range into the
 * configuration byte, plus the shared values the caller copies back. The three Conf_Ingresso
 * variants share the same helpers: a wire kind plus a range class, window tables that pick a
 * voltage byte, and the thermocouple's cold-junction choice. Each variant ends in Finish, so the
 * range multiplier always follows the byte that was actually chosen. Scala_Ingresso works the
 * other way: it starts from the code and a byte read back and picks how custom points are scaled.
 */
#include "codec/input_config.h"

#include <initializer_list>

#include "codec/memory_map.h"

namespace codec {

namespace {

// Range classes sit in bits 7-6 and are added to the wire kind in the low bits: for example 2
// wires (3) in class 64 give 67.
constexpr int kClass1 = 64;
constexpr int kClass2 = 128;

// A span of the range's own units, paired with the configuration byte it selects.
struct Window {
    float low;
    float high;
    int byte;
};

// Both ends must lie inside the window, bounds included; the range need not fill it.
bool Holds(const Window &w, float maximum, float minimum)
{
    return minimum >= w.low && maximum <= w.high;
}

// Voltage windows in mV, first holding one decides.
constexpr Window kVoltageWindows[] = {
    {-15.0f, 70.0f, 7},     {-42.5f, 42.5f, 6},      {-45.0f, 215.0f, 71},      {-130.0f, 130.0f, 70},
    {-180.0f, 840.0f, 135}, {-510.0f, 510.0f, 134},  {-280.0f, 1320.0f, 9},     {-800.0f, 800.0f, 8},
    {-900.0f, 3900.0f, 73}, {-2400.0f, 2400.0f, 72}, {-3300.0f, 16700.0f, 137}, {-10000.0f, 10000.0f, 136},
};

// The first window holding both ends wins, so order matters. For 0 to 100 mV the first two windows
// (up to 70 and ±42.5) miss, and -45..215 gives 71. If no window holds the range, the byte is 0.
int Voltage_Byte(float maximum, float minimum)
{
    for (const Window &w : kVoltageWindows)
        if (Holds(w, maximum, minimum))
            return w.byte;
    return 0;
}

// Model 13 has a narrower front end and its own voltage rules.
int Voltage_Byte_Model13(float maximum, float minimum)
{
    // Two windows give 135, and the wider second one is only reached when -250..800 misses.
    constexpr Window windows[] = {{-80.0f, 80.0f, 7}, {-250.0f, 800.0f, 135}, {-100.0f, 840.0f, 135}};
    for (const Window &w : windows)
        if (Holds(w, maximum, minimum))
            return w.byte;
    // Ranges beyond every window get 138 only in these two shapes; any other range gets 0.
    if ((minimum <= -110.0f && maximum >= 500.0f) || (minimum >= 0.0f && maximum >= 840.0f))
        return 138;
    return 0;
}

// Wire kind of flags bits 1-0: 3 (2 wires), 2 (3 wires), 4 (4 wires); the fourth
// value has no kind, and then no class is added either.
std::optional<int> Wire_Kind(std::int16_t flags)
{
    // The three wired values map to kinds 3, 2 and 4; the remaining masked value has no kind.
    switch (flags & kFlagWiresMask) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 4;
    default: return std::nullopt;
    }
}

int Wired(std::int16_t flags, int range_class)
{
    const auto kind = Wire_Kind(flags);
    // Without a wire kind the whole byte is 0, range class included; Var5's wired_plus keeps the
    // class instead.
    return kind ? *kind + range_class : 0;
}

bool Is_Thermocouple(std::int16_t code)
{
    return code >= 1 && code <= 8;
}

void Thermocouple(InputConfig &r, std::int16_t flags)
{
    // The masked flag itself becomes Cjc_Interno. The byte is 1 when the flag is set and 7 when it
    // is clear.
    const std::int16_t cjc = static_cast<std::int16_t>(flags & kFlagCjcInterno);
    r.Codice_Sensore = cjc ? 1 : 7;
    r.Cjc_Interno = cjc;
}

bool Is_Any(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (value == v)
            return true;
    return false;
}

// The difference of two temperatures: the variant's own sensor byte, over a range fixed at
// 0 to 800 whatever the window holds.
void Temp_Difference(InputConfig &r, std::int16_t sensorByte)
{
    r.Codice_Sensore = sensorByte;
    // The forced range replaces whatever maximum and minimum the window held.
    r.range = ForcedRange{800.0f, 0.0f};
}

InputConfig Finish(InputConfig r)
{
    // The multiplier is derived last from the finished byte, so no branch sets it; a byte left at
    // 0 gives 1.
    r.Moltiplicatore_Gamma = Moltiplicatore_Gamma(r.Codice_Sensore);
    return r;
}

} // namespace

std::int16_t Moltiplicatore_Gamma(int codice_sensore)
{
    // Only bits 7-6 count: 0 gives 1, 64 gives 3, and both 128 and 192 give 12.
    switch (codice_sensore & 0xC0) {
    case 0: return 1;
    case kClass1: return 3;
    default: return 12;
    }
}

InputConfig Conf_Ingresso(std::int16_t code, std::int16_t flags, float maximum, float minimum, const DeviceIdentity &id)
{
    namespace ic = input_code;
    InputConfig r;
    const bool model12 = id.Modello_Disp == kModel12;
    const bool model13 = id.Modello_Disp == kModel13;

    if (code == ic::Pt100) {
        // A Pt100 up to 300 stays in class 0 and above that takes 64. For example, 3 wires (2)
        // with a maximum of 400 give 66.
        r.Codice_Sensore = static_cast<std::int16_t>(Wired(flags, maximum <= 300.0f ? 0 : kClass1));
        r.Fattore_R0 = 1;
    } else if (code == ic::Ni100) {
        r.Codice_Sensore = static_cast<std::int16_t>(Wired(flags, 0));
        r.Fattore_R0 = 1;
    } else if (code == ic::Pt1000 || code == ic::Ni1000) {
        r.Codice_Sensore = static_cast<std::int16_t>(Wired(flags, kClass2));
        r.Fattore_R0 = 10;
    } else if (code == ic::Pot1) {
        r.Codice_Sensore = 5;
    } else if (code == ic::Pot2) {
        r.Codice_Sensore = 69;
    } else if (code == ic::Pot3) {
        r.Codice_Sensore = 133;
    } else if (code == ic::Voltage) {
        r.Codice_Sensore = static_cast<std::int16_t>(model13 ? Voltage_Byte_Model13(maximum, minimum)
                                                             : Voltage_Byte(maximum, minimum));
    } else if (code == ic::Current) {
        r.Codice_Sensore = model13 ? 136 : 138;
    } else if (code == ic::Resistance) {
        int range_class;
        // Model 12 always takes the top class. Other models go by the maximum, but model 13 keeps
        // class 0 across the 212 to 550 band.
        if (model12)
            range_class = kClass2;
        else if (maximum <= 212.0f)
            range_class = 0;
        else if (maximum <= 550.0f)
            range_class = model13 ? 0 : kClass1;
        else
            range_class = kClass2;
        r.Codice_Sensore = static_cast<std::int16_t>(Wired(flags, range_class));
    } else if (code == ic::TempDifference) {
        Temp_Difference(r, 75);
    } else if (Is_Thermocouple(code)) {
        Thermocouple(r, flags);
    }
    // A code matching no branch leaves the byte at 0, the multiplier at 1 and every optional field
    // empty.
    return Finish(r);
}

InputConfig Conf_Ingresso_Var5(std::int16_t code, std::int16_t flags, float maximum, float minimum)
{
    namespace ic = input_code;
    InputConfig r;

    // Here the class is added after the wire kind, so it stands even without one.
    auto wired_plus = [&](bool top_class) {
        const auto kind = Wire_Kind(flags);
        // For example, a Pt100 with no wire kind and a maximum of 800 still gets 128.
        return static_cast<std::int16_t>((kind ? *kind : 0) + (top_class ? kClass2 : 0));
    };

    if (code == ic::Pt100 || code == ic::Ni100) {
        r.Codice_Sensore = wired_plus(maximum > 700.0f);
        r.Fattore_R0 = 1;
    } else if (code == ic::Pt1000 || code == ic::Ni1000) {
        r.Codice_Sensore = static_cast<std::int16_t>(Wired(flags, kClass2));
        r.Fattore_R0 = 10;
    } else if (code == ic::Pot1 || code == ic::Pot2) {
        r.Codice_Sensore = 5;
    } else if (code == ic::Pot3) {
        r.Codice_Sensore = 133;
    } else if (code == ic::Voltage) {
        // Every window is tried and the last holding one wins: the narrowest.
        constexpr Window windows[] = {{-10000.0f, 10000.0f, 136}, {-1000.0f, 1000.0f, 134}, {-128.0f, 128.0f, 6}};
        // The windows run widest first and each holding one overwrites the byte, so the narrowest
        // wins. For 0 to 100 mV all three hold and the result is 6.
        for (const Window &w : windows)
            if (Holds(w, maximum, minimum))
                r.Codice_Sensore = static_cast<std::int16_t>(w.byte);
    } else if (code == ic::Current) {
        r.Codice_Sensore = 138;
    } else if (code == ic::Resistance) {
        r.Codice_Sensore = wired_plus(maximum > 350.0f);
    } else if (code == ic::TempDifference) {
        Temp_Difference(r, 139);
    } else if (Is_Thermocouple(code)) {
        Thermocouple(r, flags);
    }
    return Finish(r);
}

InputConfig Conf_Ingresso_Custom(std::int16_t code, std::int16_t flags, float lo, float hi)
{
    namespace ic = input_code;
    InputConfig r;

    if (code == ic::Pot1) {
        r.Codice_Sensore = 5;
    } else if (code == ic::Pot2) {
        r.Codice_Sensore = 69;
    } else if (code == ic::Pot3) {
        r.Codice_Sensore = 133;
    } else if (code == ic::Voltage) {
        r.Codice_Sensore = static_cast<std::int16_t>(Voltage_Byte(hi, lo));
    } else if (code == ic::Current) {
        r.Codice_Sensore = 138;
    } else if (Is_Any(code, {ic::Resistance, ic::Pt100, ic::Ni100, ic::Pt1000, ic::Ni1000})) {
        // All resistance-like codes use the class chosen by hi, the table's last point, and never
        // set Fattore_R0.
        const int range_class = hi <= 212.0f ? 0 : (hi <= 550.0f ? kClass1 : kClass2);
        r.Codice_Sensore = static_cast<std::int16_t>(Wired(flags, range_class));
    } else if (Is_Thermocouple(code)) {
        Thermocouple(r, flags);
    }
    return Finish(r);
}

PointScale Scala_Ingresso(std::int16_t code, int b)
{
    namespace ic = input_code;
    PointScale s;
    auto set = [&](std::int16_t scale, bool whole) {
        s.Scala_Punti = scale;
        s.Punti_Interi = whole;
    };

    // A scale applies only when code and byte agree: Pot1 with byte 69 leaves Scala_Punti at 0.
    // Voltage byte 8 gives 20 with whole points.
    if (code == ic::Pot1 && b == 5) {
        set(20, false);
    } else if (code == ic::Pot2 && b == 69) {
        set(20, false);
    } else if (code == ic::Pot3 && b == 133) {
        set(400, false);
    } else if (code == ic::Voltage && Is_Any(b, {7, 6, 71, 70, 9})) {
        set(20, false);
    } else if (code == ic::Voltage && Is_Any(b, {135, 134})) {
        set(400, false);
    } else if (code == ic::Voltage && Is_Any(b, {8, 73, 72})) {
        set(20, true);
    } else if (code == ic::Voltage && Is_Any(b, {137, 136})) {
        set(400, true);
    } else if (code == ic::Current) {
        set(400, false);
    } else if (Is_Any(code, {ic::Pt100, ic::Pt1000, ic::Ni100, ic::Ni1000, ic::Resistance})) {
        if (Is_Any(b, {3, 2, 4, 67, 66, 68}))
            set(20, false);
        else if (Is_Any(b, {131, 130, 132}))
            set(400, false);
    }
    return s;
}

} // namespace codec
