#include "codec/temperature_units.h"

namespace codec {

namespace {

// The steps once for both precisions: each is its own statement, so that every intermediate
// result is rounded to Real.
template <typename Real> Real centToFahr(Real celsius)
{
    Real r = celsius * Real(9);
    r = r / Real(5);
    r = r + Real(32);
    return r;
}

template <typename Real> Real fahrToCent(Real fahrenheit)
{
    Real r = fahrenheit - Real(32);
    r = r * Real(5);
    r = r / Real(9);
    return r;
}

} // namespace

float Cent_Fahr_F(float celsius)
{
    return centToFahr(celsius);
}

float Fahr_Cent_F(float fahrenheit)
{
    return fahrToCent(fahrenheit);
}

double Cent_Fahr_Exact(double celsius)
{
    return centToFahr(celsius);
}

double Fahr_Cent_Exact(double fahrenheit)
{
    return fahrToCent(fahrenheit);
}

} // namespace codec
