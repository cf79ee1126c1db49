#pragma once
// Degrees C <-> degrees F, one function per precision. What the transmitter is sent and what
// the window shows depend on every rounding: the steps are always x * 9 / 5 + 32 and
// (x - 32) * 5 / 9 in that order (never a factor 1.8), and each step is rounded to the type
// of its function.

namespace codec {

// Single precision at every step, as a single-precision value typed in the window converts.
float Cent_Fahr_F(float celsius);
float Fahr_Cent_F(float fahrenheit);

// Double precision at every step, for exact values (read range ends, trips, number texts).
double Cent_Fahr_Exact(double celsius);
double Fahr_Cent_Exact(double fahrenheit);

} // namespace codec
