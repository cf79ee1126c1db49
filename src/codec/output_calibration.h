#pragma once
// The output calibration's slope: converter counts per output unit between the calibration's
// two points, C0 and C1 counts at the output values C3 and C2 (Taratura_Uscita C0..C3).

#include <array>

namespace codec {

// (C1 - C0) / (C2 - C3), every step in the caller's precision Real: the read-back forms the
// output ends in single precision and the exact ends behind them in double; the decoder, the
// tables and the measurement work in double. Equal output values give no finite slope; each
// caller says what it does then.
template <typename Real> constexpr Real Output_Cal_Slope(Real C0, Real C1, Real C2, Real C3)
{
    return (C1 - C0) / (C2 - C3);
}

// The same from the calibration record as the calibration read returns it (C0..C5, singles),
// each value taken into Real first.
template <typename Real> constexpr Real Output_Cal_Slope(const std::array<float, 6> &calibration)
{
    return Output_Cal_Slope<Real>(Real(calibration[0]), Real(calibration[1]), Real(calibration[2]),
                                  Real(calibration[3]));
}

} // namespace codec
