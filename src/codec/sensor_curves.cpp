/*
 * Turns a temperature into a sensor's electrical value, chosen by sensor code. Codes 1..8 pick a
 * list of bands, each a polynomial valid over a temperature interval. Curva_Sensore reaches them
 * through Thermocouple, which uses the first band that holds the temperature and returns nothing
 * when none does. Extended_Sensor_Curve instead extends the end band past the covered interval.
 * Other codes go to two resistance formulas scaled by Fattore_R0, or return the temperature
 * unchanged; Fattore_Temp separately scales a current by a piecewise-linear factor of temperature.
 */
#include "codec/sensor_curves.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace codec {

namespace {

// Which side of a band limit is closed.
enum class Bound { None, Closed, Open };

// One interval of a type's curve and its coefficients; the two bound kinds let adjacent bands
// share a limit with exactly one of them owning it.
struct Band {
    Bound low_kind;
    double low;
    Bound high_kind;
    double high;
    bool millivolts;            // false: microvolts, divided by 1000 at the end
    std::vector<double> c;      // c[i] multiplies t^i
    bool k_exponential = false; // type K above 0 C

    // Written as negated comparisons so a NaN fails every bound that is checked; a band with both
    // kinds None, like the single band of code 5, holds even NaN.
    bool Holds(double t) const
    {
        if (low_kind == Bound::Closed && !(t >= low))
            return false;
        if (low_kind == Bound::Open && !(t > low))
            return false;
        if (high_kind == Bound::Closed && !(t <= high))
            return false;
        if (high_kind == Bound::Open && !(t < high))
            return false;
        return true;
    }
};

// One-letter aliases so each band's bound kinds fit on one line of the tables below.
constexpr Bound N = Bound::None, C = Bound::Closed, O = Bound::Open;

// Bands of each type, in the order they are tried. One data table of coefficients, kept whole
// so each type's bands read as one list.
const std::vector<Band> &Bands(int code)
{
    // Bands are tried top to bottom and the first that holds wins, so for example 0 falls in the
    // fourth band here, since the third is open at 0.
    static const std::vector<Band> k = {
        {C, -270, O, -235, true, {7.705829717168, 1.3190881752E-01, 3.9710351417E-04, 3.8090206327E-07}},
        {C, -235, O, -130, true, {-2.8112677487E-02, 3.900711722297E-02, 2.648648013E-05, -1.09884640361E-07}},
        {C, -130, O, 0, true, {0, 3.9520291772E-02, 2.94442441728E-05, -1.0470202845E-07}},
        {C,
         0,
         N,
         0,
         false,
         {-1.8533063273E+01, 3.8918344612E+01, 1.6645154356E-02, -7.8702374448E-05, 2.2835785557E-07, -3.5700231258E-10,
          2.9932909136E-13, -1.2849848798E-16, 2.2239974336E-20},
         true},
    };
    static const std::vector<Band> j = {
        {N,
         0,
         O,
         760,
         false,
         {0, 5.0372753027E+01, 3.0425491284E-02, -8.5669750464E-05, 1.3348825735E-07, -1.7022405966E-10,
          1.9416091001E-13, -9.6391844859E-17}},
        {C,
         760,
         N,
         0,
         false,
         {2.9721751778E+05, -1.5059632873E+03, 3.2051064215, -3.221017423E-03, 1.5949968788E-06, -3.1239801752E-10}},
    };
    static const std::vector<Band> s = {
        {N,
         0,
         O,
         630.74,
         false,
         {0, 5.3995782346, 1.251977E-02, -2.2448217997E-05, 2.8452164949E-08, -2.2440584544E-11, 8.5054166936E-15}},
        {C, 630.74, O, 1064.43, false, {-2.9824481615E+02, 8.2375528221, 1.6453909942E-03}},
        {C, 1064.43, O, 1665, false, {1.2766292175E+03, 3.4970908041, 6.3824648666E-03, -1.5722424599E-06}},
        {C, 1665, O, 1767.6, false, {9.7846655361E+04, -1.7050295632E+02, 1.1088699768E-01, -2.2494070849E-05}},
    };
    static const std::vector<Band> r = {
        {N,
         0,
         O,
         630.74,
         false,
         {0, 5.2891395059, 1.3911109947E-02, -2.400523843E-05, 3.6201410595E-08, -4.4645019036E-11, 3.8497691865E-14,
          -1.5372641559E-17}},
        {C, 630.74, O, 1064.43, false, {-2.6418007025E+02, 8.0468680747, 2.9892293723E-03, -2.6876058617E-07}},
        {C, 1064.43, O, 1665, false, {1.4901702702E+03, 2.8639867552, 8.0823631189E-03, -1.9338477638E-06}},
        {C, 1665, O, 1767.6, false, {9.544555991E+04, -1.6642500359E+02, 1.0975743239E-01, -2.228921698E-05}},
    };
    static const std::vector<Band> b = {
        {N,
         0,
         N,
         0,
         false,
         {0, -2.467460162E-01, 5.9102111169E-03, -1.430712343E-06, 2.150914975E-09, -3.175780072E-12, 2.4010367459E-15,
          -9.0928148159E-19, 1.3299505137E-22}},
    };
    static const std::vector<Band> e = {
        {N,
         0,
         C,
         0,
         false,
         {0, 5.8695857799E+01, 5.1667517705E-02, -4.4652683347E-04, -1.7346270905E-05, -4.8719368427E-07,
          -8.8896550447E-09, -1.0930767375E-10, -9.1784535039E-13, -5.2575158521E-15, -2.0169601996E-17,
          -4.9502138782E-20, -7.0177980633E-23, -4.3671808488E-26}},
        {O,
         0,
         C,
         1000,
         false,
         {0, 5.8695857799E+01, 4.3110945462E-02, 5.7220358202E-05, -5.4020668085E-07, 1.5425922111E-09,
          -2.4850089136E-12, 2.3389721459E-15, -1.1946296815E-18, 2.5561127497E-22}},
    };
    static const std::vector<Band> t = {
        {N,
         0,
         C,
         0,
         false,
         {0, 3.874077384E+01, 4.4123932482E-02, 1.1405238498E-04, 1.9974406568E-05, 9.0445401187E-07, 2.2766018504E-08,
          3.624740938E-10, 3.8648924201E-12, 2.8298678519E-14, 1.4281383349E-16, 4.8833254364E-19, 1.0803474683E-21,
          1.3949291026E-24, 7.9795893156E-28}},
        {O,
         0,
         C,
         400,
         false,
         {0, 3.874077384E+01, 3.3190198092E-02, 2.0714183645E-04, -2.1945834823E-06, 1.103190055E-08, -3.0927581898E-11,
          4.5653337165E-14, -2.761687804E-17}},
    };
    static const std::vector<Band> n = {
        {N,
         0,
         C,
         0,
         false,
         {0, 2.6153540164E+01, 1.0933114132E-02, -9.391712847E-05, -5.3592739285E-08, -2.7406835184E-09,
          -2.3370710645E-11, -7.825068106E-14, -9.5885491371E-17}},
        {O,
         0,
         C,
         1300,
         false,
         {0, 2.5897798582E+01, 1.6656127713E-02, 3.1234962101E-05, -1.7248130773E-07, 3.652666592E-10,
          -4.4390833504E-13, 3.1553382729E-16, -1.2150879468E-19, 1.9557197559E-23}},
    };
    // Returned for any code outside 1..8, so Thermocouple finds no band and gives nothing;
    // Extended_Sensor_Curve checks the code first, so front() and back() are never taken on this
    // empty list.
    static const std::vector<Band> none;
    switch (code) {
    case 1: return k;
    case 2: return j;
    case 3: return s;
    case 4: return r;
    case 5: return b;
    case 6: return e;
    case 7: return t;
    case 8: return n;
    default: return none;
    }
}

// Sum of c[i]·t^i, plus the Gaussian term on the flagged band, added before the unit conversion,
// so it is in the same unit as the coefficients.
double Evaluate(const Band &band, double t)
{
    // Each term by a general power, summed from c0 up: nested multiplication
    // rounds differently in the last bits, and the tables must match exactly.
    double sum = 0;
    for (std::size_t i = 0; i < band.c.size(); ++i)
        sum += band.c[i] * std::pow(t, static_cast<double>(i));
    // At t = 127 this term is its peak of 125; at t = 0 it is about 18.5, nearly cancelling c0 so
    // the band starts close to 0.
    if (band.k_exponential)
        sum += 125 * std::exp(std::pow((t - 127) / 65, 2.0) * -0.5);
    return band.millivolts ? sum : sum / 1000;
}

// Empty when t lies outside every band of the code, or when the code has no bands.
std::optional<double> Thermocouple(double t, int code)
{
    for (const Band &band : Bands(code)) {
        if (band.Holds(t))
            return Evaluate(band, t);
    }
    return std::nullopt;
}

constexpr double kA = 3.90802E-03;
constexpr double kB = -5.802E-07;
constexpr double kC = -4.2735E-12;

double Platinum(double t, double f)
{
    // Quadratic in t, with a cubic correction only below 0; at t = 0 s is 1, so the result is
    // 100·f.
    double s = (1 + kA * t) + kB * std::pow(t, 2.0);
    if (t < 0)
        s = s + kC * (t - 100) * std::pow(t, 3.0);
    // A Fattore_R0 of 0 makes every value 0.
    return (100 * s) * f;
}

double Nickel(double t, double f)
{
    // At t = 0 this gives 100·f as well; the t^4 term has no odd companions, so it adds the same
    // amount at t and -t.
    return (((100 + 0.5485 * t) + 0.000665 * std::pow(t, 2.0)) + 2.805E-09 * std::pow(t, 4.0)) * f;
}

} // namespace

// Returns empty for a thermocouple temperature outside its bands and for any code not listed
// below.
std::optional<double> Curva_Sensore(double t, std::int16_t code, std::int16_t Fattore_R0)
{
    if (code >= 1 && code <= 8)
        return Thermocouple(t, code);
    switch (code) {
    case 21:
    case 22:
    case 56: return Platinum(t, Fattore_R0);
    case 31:
    case 32:
    case 33:
    case 36:
    case 46:
    // These codes pass the temperature through unchanged.
    case 51: return t;
    case 23:
    case 24: return Nickel(t, Fattore_R0);
    default: return std::nullopt;
    }
}

// Empty below -200; above 400 the last segment extrapolates without limit.
std::optional<double> Fattore_Temp(double t, double current)
{
    struct Segment {
        double t1, dt, a, b;
    };
    static constexpr Segment kSegments[] = {
        {-200, 100, 1.00529, 1.000661},   {-100, 100, 1.000661, 1},         {0, 200, 1, 0.9994961},
        {200, 200, 0.9994961, 0.9990237}, {400, 200, 0.9990237, 0.9988978}, // open above: the line goes on falling
    };
    const Segment *seg = nullptr;
    for (std::size_t i = 0; i < std::size(kSegments); ++i) {
        const bool last = i + 1 == std::size(kSegments);
        // Each segment covers [t1, next t1), so a boundary temperature such as 200 belongs to the
        // segment starting there.
        if (t >= kSegments[i].t1 && (last || t < kSegments[i + 1].t1)) {
            seg = &kSegments[i];
            break;
        }
    }
    if (!seg)
        return std::nullopt;
    const double ia = current * seg->a;
    const double ib = current * seg->b;
    // Linear interpolation from current·a at t1 to current·b at t1 + dt: with current 1 and t =
    // 100, ia = 1, ib = 0.9994961, and the result is 1 − 0.0005039·100/200 = 0.99974805.
    return ia + (ia - ib) * (-(t - seg->t1)) / seg->dt;
}

std::optional<double> Extended_Sensor_Curve(double t, std::int16_t code, std::int16_t Fattore_R0)
{
    // Thermocouple is evaluated once here just to find out whether any band holds t.
    if (code >= 1 && code <= 8 && !Thermocouple(t, code)) {
        // Outside every band: only below the first band's low end or above the last one's
        // high end, since the bands of a type join without gaps.
        const std::vector<Band> &bands = Bands(code);
        const Band &first = bands.front();
        // A first band with no low bound can never be exceeded from below, so for such codes every
        // out-of-range t is taken as above and evaluated on the last band.
        const bool below = first.low_kind != Bound::None && t < first.low;
        return Evaluate(below ? first : bands.back(), t);
    }
    return Curva_Sensore(t, code, Fattore_R0);
}

} // namespace codec
