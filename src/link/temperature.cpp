#include "link/temperature.h"

#include "codec/tables.h"
#include "platform/numtext.h"

// Each step is its own statement so that every intermediate result is rounded to the type.

float Cent_Fahr(float value)
{
    float r = value * 9.0f;
    r = r / 5.0f;
    r = r + 32.0f;
    return r;
}

float Cent_Fahr(double value)
{
    double r = value * 9.0;
    r = r / 5.0;
    r = r + 32.0;
    return float(r);
}

float Cent_Fahr(const QString &value)
{
    return Cent_Fahr(platform::CDbl(value));
}

float Fahr_Cent(float value)
{
    // The same single-precision steps as the codec's tables use.
    return codec::Fahr_Cent_F(value);
}

float Fahr_Cent(double value)
{
    double r = value - 32.0;
    r = r * 5.0;
    r = r / 9.0;
    return float(r);
}

float Fahr_Cent(const QString &value)
{
    return Fahr_Cent(platform::CDbl(value));
}
