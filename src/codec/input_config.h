#pragma once
// The input configuration byte Codice_Sensore (EERAM 5): range class in bits 7-6
// (0, 64, 128), input kind 1..11 in bits 4-0. 0 means no rule matched; it is sent
// like any other value.
//
// The three Conf_Ingresso variants return the byte together with the shared values
// the programming run keeps afterwards. A value left empty means "leave the
// shared variable as it is": the caller copies only what is set.

#include <cstdint>
#include <optional>

#include "codec/device_identity.h"

namespace codec {

// Range ends the configuration imposes on the caller (input code 56 only).
struct ForcedRange {
    float maximum;
    float minimum;
};

struct InputConfig {
    std::int16_t Codice_Sensore = 0;
    // Range class multiplier 1, 3 or 12 of the byte (see Moltiplicatore_Gamma()).
    std::int16_t Moltiplicatore_Gamma = 1;
    // Thermocouple codes 1..8: flags bit 0 (1 = internal cold junction).
    std::optional<std::int16_t> Cjc_Interno;
    // RTD codes 21..24 (not in custom mode): nominal resistance / 100.
    std::optional<std::int16_t> Fattore_R0;
    // Code 56: the caller's range becomes 0..800.
    std::optional<ForcedRange> range;
};

// Range class multiplier of a configuration byte: bits 7-6 = 0, 64, 128 give 1, 3, 12.
// No rule produces 192; it is taken as the top class.
std::int16_t Moltiplicatore_Gamma(int codice_sensore);

// Ordinary transmitters. code = Codice_Ingresso, flags = Flag_Pgm (bits 1-0 the
// wires for RTD and resistance, bit 0 the internal cold junction for
// thermocouples); maximum and minimum as the programming run prepared them
// (degrees C, mV, ohm). Reads only the model from id.
InputConfig Conf_Ingresso(std::int16_t code, std::int16_t flags, float maximum, float minimum,
                          const DeviceIdentity &id);

// Class-10 transmitters of variant 5; same contract, no model rules.
InputConfig Conf_Ingresso_Var5(std::int16_t code, std::int16_t flags, float maximum, float minimum);

// Custom (linearised by points) inputs: lo and hi are the electrical values of the
// sensor table's first point (Punti_Ingresso index 0) and its last one (index
// Ultimo_Punto). Never sets Fattore_R0.
InputConfig Conf_Ingresso_Custom(std::int16_t code, std::int16_t flags, float lo, float hi);

// How the decoder converts custom tables read back, from the input code and the
// byte read at EERAM 5. Scala_Punti 0 means no conversion applies.
struct PointScale {
    std::int16_t Scala_Punti = 0; // 0, 20 or 400
    bool Punti_Interi = false;
};

PointScale Scala_Ingresso(std::int16_t code, int codice_sensore);

// The sensor-break detection of a voltage input covers a range (mV) whose upper end is at most
// 700 and whose span is at most 800; beyond either the break controls are not offered. The
// window's range check and the decoder ask this one rule.
constexpr bool Voltage_Range_Beyond_Break_Detection(double upper, double lower)
{
    return upper > 700 || upper - lower > 800;
}

} // namespace codec
