#pragma once
// The linearisation tables of a programming run: the breakpoints of the input range, their
// electrical values, converter values and output counts, and the cold-junction diode and EMF
// tables. Also the converter model derived from the transmitter's factory calibration, which
// turns electrical values into the converter's volts and output values into output counts.
//
// Tables are 1-based as the transmitter numbers its points: index 0 is never used.

#include <array>
#include <cstdint>
#include <optional>

#include "codec/device_identity.h"
#include "codec/memory_map.h"

namespace codec {

// ---- Factory calibration ---------------------------------------------------------

// The converter calibration bytes the run reads before it computes anything (EERAM 233..247).
inline constexpr int kFactoryCalFirst = 233;
inline constexpr int kFactoryCalCount = 15;

struct FactoryCalibration {
    std::array<std::uint8_t, kFactoryCalCount> bytes{}; // bytes[0] is EERAM 233

    // Byte at an EERAM address 233..247.
    int at(int address) const { return bytes[static_cast<std::size_t>(address - kFactoryCalFirst)]; }
    // Little-endian word at address, address + 1.
    int word(int address) const { return Word_Le(at(address), at(address + 1)); }
};

// The output calibration record Taratura_Uscita, C0..C5, as the calibration read returns it
// for the run's output code: C0, C1 converter counts at the two calibration points, C3, C2 the
// output values there, C4 = N20, C5 = N0.
using OutputCalibration = std::array<float, 6>;

// Everything the tables need from the calibration, for one input configuration byte.
struct ConverterModel {
    double C0 = 0, C1 = 0, C2 = 0, C3 = 0;
    double N20 = 0, N0 = 0; // after the reference swap
    double nDIODO = 0, temp25 = 0;
    double Nipt100 = 0, Ipt100 = 0; // mA
    double NA600 = 0, NA0 = 0, NA20 = 0;
    double Att18 = 0;
    double NR50 = 0, r50 = 0;         // Ohm
    double Nipt1000 = 0, Ipt1000 = 0; // mA
    double Ref = 20;                  // mV: 20, or 400 on the wide ranges
    double V20 = 0, V0 = 0;           // converter volts of N20 and N0
};

// Converter volts of a converter count.
double Converter_Volts(double count);

// The model for a configuration byte: the wide ranges (byte above 128) measure against the
// high-range reference, so N20/N0 become NA600/NA0 and Ref 400 mV.
ConverterModel Converter_Model(const OutputCalibration &taratura, const FactoryCalibration &cal, int Codice_Sensore);

// Converter volts of the junction diode at junction temperature tj (degrees C); offset is the
// user's cold-junction offset.
double Diode_Volts(const ConverterModel &m, double tj, double offset);

// Output counts at the two output ends with the regulators' shifts (percent of the output span).
struct OutputEnds {
    double Dlo = 0; // lower output end
    double Dhi = 0; // upper output end
};
OutputEnds Output_Ends(const ConverterModel &m, double outUpper, double outLower, float Adj_Max_Pgm, float Adj_Min_Pgm);

// The model Output_Ends needs: the output calibration's line alone, converter counts C0 and C1
// at the output values C3 and C2.
ConverterModel Output_Converter_Model(double C0, double C1, double C2, double C3);

// The output ends that, with the zero and span regulators in percent (as singles, as the run
// takes them), give the ends `atMin`..`atMax` with the shifts in them: each end the regulator
// moves by its percentage of the span between the ends returned. None where the regulators
// leave no span.
struct EndsBesideRegulators {
    double lower = 0, upper = 0;
};
std::optional<EndsBesideRegulators> Ends_Beside_Regulators(double atMin, double atMax, float zero, float span);

// Excitation current (mA) through a resistance r (Ohm) for a resistive input.
double Corrente_R(const ConverterModel &m, const DeviceIdentity &id, std::int16_t code, double r, double span);

// ---- Breakpoints -------------------------------------------------------------------

inline constexpr int kTableSlots = 30;    // breakpoints 1..29
inline constexpr int kJunctionSlots = 11; // junction points 1..6 (room as the run keeps it)

struct Breakpoints {
    int U = 2;                                   // Ultimo_Punto: segments, U + 1 points
    std::array<float, kTableSlots> Tab_Fisico{}; // physical value of each point
    bool appended = false;                       // flags bit 4: last point extrapolated
};

// The choice of breakpoints for a range that is not linearised by points. lower/upper are the
// range ends after the input configuration, span the input span taken before it.
// linearVisible/linearOn are the window's Linear box.
Breakpoints Choose_Breakpoints(std::int16_t code, const DeviceIdentity &id, float lower, float upper, float span,
                               bool linearVisible, bool linearOn);

// ---- Whole tables ------------------------------------------------------------------

struct TableInput {
    std::int16_t code = 0;           // Codice_Ingresso
    std::int16_t Codice_Sensore = 0; // the input configuration byte just made
    std::int16_t Flag_Pgm = 0;       // flags as handed over (bit 0: internal junction)
    DeviceIdentity id;
    bool custom = false; // Ingresso_Custom
    bool linearVisible = false, linearOn = false;
    float upper = 0, lower = 0;  // range ends after the input configuration
    float span = 0;              // input span taken before the input configuration
    std::int16_t Fattore_R0 = 0; // 0: no RTD factor set yet
    bool Cjc_Interno = false;
    double offset_cjc = 0; // degrees C
    bool mA4_20 = true;    // direct output
    OutputEnds ends;

    // Custom linearisation, as the points window left it.
    std::int16_t Ultimo_Punto = 0, Ultimo_Punto_Giunto = 0;
    bool Punto_Aggiunto = false;
    std::array<float, kTableSlots> Punti_Fisico{}, Punti_Ingresso{};     // index 0 = point 1
    std::array<double, kMaxSegmentiGiunto + 2> In_fisicoG{}, In_VoltG{}; // junction rows 0..5
};

struct Tables {
    int U = 2, G = 2;           // Ultimo_Punto, Ultimo_Punto_Giunto
    bool appended = false;      // flags bit 4
    float upper = 0, lower = 0; // range ends; a custom table replaces them
    float span = 0;             // input span of the output map and the trips
    TableLayout layout{};
    std::array<float, kTableSlots> Tab_Fisico{}, Tab_Elettrico{};
    std::array<double, kTableSlots> Tab_Convertitore{}, Tab_Uscita{};
    std::array<double, kTableSlots> E2{};              // temperature difference only
    std::array<double, kJunctionSlots> diode{}, emf{}; // only with an internal junction
};

// Every table of the run.
Tables Build_Tables(const TableInput &in, const ConverterModel &model);

} // namespace codec
