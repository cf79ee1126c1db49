#pragma once
// Celsius <-> Fahrenheit. The transmitter works in degrees Celsius; the user may choose
// Fahrenheit. A single-precision argument is converted in single precision at every step, a
// double or a text (read with the locale's decimal separator) in double precision; the result
// is always single precision.
#include <QString>

float Cent_Fahr(float value);
float Cent_Fahr(double value);
inline float Cent_Fahr(int value)
{
    return Cent_Fahr(double(value));
}
// Fails with RunTimeError 13 (type mismatch) when the text is not a number.
float Cent_Fahr(const QString &value);

float Fahr_Cent(float value);
float Fahr_Cent(double value);
inline float Fahr_Cent(int value)
{
    return Fahr_Cent(double(value));
}
float Fahr_Cent(const QString &value);
