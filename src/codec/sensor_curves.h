#pragma once
// Sensor curves: the electrical value a configured sensor gives at a temperature.
// Pure functions, all arithmetic in double. "No value" is an empty optional; the
// programming run uses it as 0.

#include <cstdint>
#include <optional>

namespace codec {

// Electrical value of the sensor of input code `code` at t:
//  - codes 1..8 (thermocouples K, J, S, R, B, E, T, N): EMF in mV at t degrees C
//    (IPTS-68 reference functions; own cubic fits for K below 0 C);
//  - codes 21, 22, 56: platinum resistance in ohm, Callendar-Van Dusen times
//    100 * Fattore_R0;
//  - codes 23, 24: nickel resistance in ohm, times Fattore_R0;
//  - codes 31..33, 36, 46, 51: t itself (not a temperature sensor);
//  - any other code, or a temperature outside its type's bands: no value.
std::optional<double> Curva_Sensore(double t, std::int16_t code, std::int16_t Fattore_R0);

// The RTD excitation current scaled by its temperature factor (piecewise linear
// from -200 C, falling on beyond 600 C), in the current's unit. No value below
// -200 C. Only the temperature-difference input uses it.
std::optional<double> Fattore_Temp(double t, double current);

// As Curva_Sensore, but a thermocouple temperature beyond its type's bands is evaluated with
// the outermost band on that side: a table point appended past the band must not read as 0 mV.
std::optional<double> Extended_Sensor_Curve(double t, std::int16_t code, std::int16_t Fattore_R0);

} // namespace codec
