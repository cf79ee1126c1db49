#include "codec/temperature_units.h"

namespace codec {

// Each step is its own statement so that every intermediate result is rounded to the type.

float Cent_Fahr_F(float celsius)
{
    float r = celsius * 9.0f;
    r = r / 5.0f;
    r = r + 32.0f;
    return r;
}

float Fahr_Cent_F(float fahrenheit)
{
    float r = fahrenheit - 32.0f;
    r = r * 5.0f;
    r = r / 9.0f;
    return r;
}

double Cent_Fahr_Exact(double celsius)
{
    double r = celsius * 9.0;
    r = r / 5.0;
    r = r + 32.0;
    return r;
}

double Fahr_Cent_Exact(double fahrenheit)
{
    double r = fahrenheit - 32.0;
    r = r * 5.0;
    r = r / 9.0;
    return r;
}

} // namespace codec
