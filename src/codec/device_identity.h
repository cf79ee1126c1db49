#pragma once
// The identified transmitter as the codec needs it: plain values copied from the
// shared identification ("$V" read), never read from a window.
//
// The rules that follow from a family, class or model are stated here once, by name, so that
// the window, the link and the codec ask the same question the same way.

#include <cstdint>

namespace codec {

struct DeviceIdentity {
    std::int16_t Famiglia_Disp = 4; // family 1..4
    std::int16_t Classe_Disp = 10;  // 9 or 10 (10: trips and output regulators)
    std::int16_t Variante_Disp = 0;
    std::int16_t Modello_Disp = 0; // 12 and 13 have rules of their own
};

// The two models with rules of their own. Beside the rules below, what follows from them in
// one place only (the converter's gain, the input configuration byte, the excitation current,
// the measurement's filter, the window's smallest spans) is asked there by these names.
inline constexpr std::int16_t kModel12 = 12;
inline constexpr std::int16_t kModel13 = 13;

// Families 1 and 2 have a current output only (the rule below); what else follows from one of
// them in one place only (the early front ends' single gain, family 2's segment limit and its
// lists) is asked there by these names.
inline constexpr std::int16_t kFamily1 = 1;
inline constexpr std::int16_t kFamily2 = 2;

// The two families whose outputs and sensor-break senses are their own: 3 (outputs that reach
// below zero) and 4 (current, or 0 to 10 V). The rules below and the per-family branches of the
// decoder and the plan (nominal output rows, break senses) ask by these names.
inline constexpr std::int16_t kFamily3 = 3;
inline constexpr std::int16_t kFamily4 = 4;

// The class with rules of its own; the rules below ask by this name.
inline constexpr std::int16_t kClass10 = 10;

// The families and classes this program knows; another family is reported and handled as
// kFamilyTakenForUnknown: the window offers its lists and their ranges rather than none.
constexpr bool Is_Known_Family(int famiglia)
{
    return famiglia >= 1 && famiglia <= 4;
}
inline constexpr std::int16_t kFamilyTakenForUnknown = kFamily4;
constexpr bool Is_Known_Class(int classe)
{
    return classe >= 9 && classe <= 10;
}

// Class 10 holds two trips and the output's zero and span regulators in its memory.
constexpr bool Has_Trips(int classe)
{
    return classe == kClass10;
}

// Class 10 keeps its regulators and trips in an area of its own at the top of the memory
// (kAddrClass10Start on): the tables end below it, and a custom sensor table holds fewer points.
constexpr bool Has_Class10_Area(int classe)
{
    return classe == kClass10;
}

// Class 10 ends a measurement frame with CR alone (its trip status takes the place of the LF):
// the transaction's CR-only flag holds on class 10 only.
constexpr bool Frames_End_With_CR_Only(int classe)
{
    return classe == kClass10;
}

// The selection lists bring the trips button and the trip lamps only on family 4 class 10.
constexpr bool Lists_Show_Trips(int famiglia, int classe)
{
    return famiglia == kFamily4 && Has_Trips(classe);
}

// Most points of a custom sensor table: 27 on class 10, 29 otherwise.
constexpr int Max_Custom_Points(int classe)
{
    return Has_Class10_Area(classe) ? 27 : 29;
}

// Models 12 and 13 have a damping time, each in steps of its own seconds.
constexpr bool Has_Damping(int modello)
{
    return modello == kModel12 || modello == kModel13;
}
constexpr double Damping_Step(int modello)
{
    return modello == kModel13 ? 0.1 : 0.3;
}

// Model 13 has a sensor-break output level (lev_brk_856) in place of the filter.
constexpr bool Has_Break_Level(int modello)
{
    return modello == kModel13;
}

// On family 3 model 13 the break level's entry is named by the break direction ("Min" or
// "Max").
constexpr bool Break_Level_Named_By_Direction(int famiglia, int modello)
{
    return famiglia == kFamily3 && Has_Break_Level(modello);
}

// Families 1 and 2 have a current output only: no output byte, and an output calibration of
// two words of thousandths. Families 3 and 4 choose the output by a code, with a calibration
// set for each.
constexpr bool Has_Current_Output_Only(int famiglia)
{
    return famiglia == kFamily1 || famiglia == kFamily2;
}

// Family 2 has no current input; families 1, 3 and 4 have one, with the shunt's counts in their
// calibration.
constexpr bool Has_Current_Input(int famiglia)
{
    return famiglia == kFamily1 || famiglia == kFamily3 || famiglia == kFamily4;
}

// The early front ends of families 1 and 2 (variants up to 3) have one gain; model 12's has more.
constexpr bool Has_One_Gain(const DeviceIdentity &id)
{
    return (id.Famiglia_Disp == kFamily1 || id.Famiglia_Disp == kFamily2) && id.Variante_Disp <= 3
           && id.Modello_Disp != kModel12;
}

// Variant 5 of class 10 has an input stage of its own, without the models' rules.
constexpr bool Has_Variant5_Input(const DeviceIdentity &id)
{
    return id.Classe_Disp == kClass10 && id.Variante_Disp == 5;
}

// Family 3's outputs reach below zero: a current output of its own code for a negative lower
// end, and a voltage output of -10 to 10 V.
constexpr bool Has_Bipolar_Output(int famiglia)
{
    return famiglia == kFamily3;
}

// The output codes (the output byte's low two bits) of families 3 and 4; families 1 and 2 have
// no output byte, and their one output is given code 2.
namespace output_code {
inline constexpr int Family3NegativeCurrent = 0; // a current output whose lower end is below 0
inline constexpr int Family3Current = 1;
inline constexpr int Family3Voltage = 2;
inline constexpr int Family4Voltage = 1;
inline constexpr int Family4Current = 2;
inline constexpr int CurrentOnly = 2;
} // namespace output_code

// The output code that chooses the voltage output: 2 on family 3, 1 on family 4. Every other
// code of these families is a current output.
constexpr bool Is_Voltage_Output_Code(int famiglia, int code)
{
    return (famiglia == kFamily3 && code == output_code::Family3Voltage)
           || (famiglia == kFamily4 && code == output_code::Family4Voltage);
}

// The inverse: the output code for the output type chosen in the window (0 current, 1 voltage)
// and the output's lower end. Another type, or another family, gets 0.
constexpr int Output_Code(int famiglia, int outputType, float outLower)
{
    if (Has_Current_Output_Only(famiglia))
        return output_code::CurrentOnly;
    if (famiglia == kFamily3) {
        if (outputType == 0)
            return outLower >= 0 ? output_code::Family3Current : output_code::Family3NegativeCurrent;
        if (outputType == 1)
            return output_code::Family3Voltage;
    } else if (famiglia == kFamily4) {
        if (outputType == 0)
            return output_code::Family4Current;
        if (outputType == 1)
            return output_code::Family4Voltage;
    }
    return 0;
}

// Every known family carries the converter's high-range and output calibration.
constexpr bool Has_Factory_Calibration(int famiglia)
{
    return Is_Known_Family(famiglia);
}

// The output calibration set of a family 3 or 4 transmitter for its output code: the bytes h, g
// and b (the upper nibble of g goes with h, the lower with b), the offsets added to the words
// they form, and the converter counts C0 and C1 the set belongs with. `found` is false (and
// every field 0) when no set applies.
struct OutputCalSet {
    bool found = false;
    int g = 0, b = 0, h = 0;
    double offsetHigh = 0, offsetLow = 0; // added to (g low nibble, b) and to (g high nibble, h)
    double C0 = 0, C1 = 0;
};

constexpr OutputCalSet Output_Cal_Set(int famiglia, int code)
{
    auto set = [](int g, int b, int h, double oh, double ol, double c0, double c1) {
        return OutputCalSet{true, g, b, h, oh, ol, c0, c1};
    };
    if (famiglia == kFamily3) {
        if (code == output_code::Family3NegativeCurrent)
            return set(232, 231, 248, 8000, -12000, 2800, 1316);
        if (code == output_code::Family3Current)
            return set(252, 249, 253, 16000, 0, 3412, 1044);
        if (code == output_code::Family3Voltage)
            return set(229, 228, 230, 3000, -7000, 2848, 1280);
    } else if (famiglia == kFamily4) {
        if (code == output_code::Family4Current)
            return set(252, 249, 253, 16000, 0, 808, 3392);
        if (code == output_code::Family4Voltage)
            return set(229, 228, 230, 6000, 0, 3148, 944);
    }
    return {};
}

} // namespace codec
