#include "link/temperature.h"

#include "codec/temperature_units.h"
#include "platform/numtext.h"

// The codec holds the steps; here only the argument's precision picks them, and the result is
// rounded to single precision once.

float Cent_Fahr(float value)
{
    return codec::Cent_Fahr_F(value);
}

float Cent_Fahr(double value)
{
    return float(codec::Cent_Fahr_Exact(value));
}

float Cent_Fahr(const QString &value)
{
    return Cent_Fahr(platform::CDbl(value));
}

float Fahr_Cent(float value)
{
    return codec::Fahr_Cent_F(value);
}

float Fahr_Cent(double value)
{
    return float(codec::Fahr_Cent_Exact(value));
}

float Fahr_Cent(const QString &value)
{
    return Fahr_Cent(platform::CDbl(value));
}
