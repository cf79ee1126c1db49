#pragma once
// The output calibration and the range reads that the measurement, the read-back and the
// programming run share, and the value rule of the range points and the measurement frame.
#include <array>

// Reads the factory calibration of the output for the output index (0..3; the family comes
// from the identification). Returns C0..C5, also kept in state::link().Taratura_Uscita. A failed
// memory read sets Errore_Taratura and returns all zeros.
std::array<float, 6> Leggi_Taratura(int index);

// What Leggi_Campo found.
enum class RangeReadOutcome {
    Read,          // P, Q and the range ends read
    Failed,        // a read failed
    NotConfigured, // the output table's addresses lie outside the table area, or leave it
                   // fewer than two regular points (one value, or one and an appended point):
                   // a memory never configured (or damaged), which answers but holds no table
};

// The message that a memory holds no configuration: the read-back shows it, and so does a
// measurement, which finds no range to measure in.
inline constexpr int textNotConfigured = 292;

// Reads the first point P and the last regular point Q of the output table and the input
// range ends (state::link().Campo_Alto / Campo_Basso). A failed read, and a memory that holds
// no output table, set Errore_Taratura and leave what was not reached as it was.
RangeReadOutcome Leggi_Campo(float &P, float &Q);

// Word J (0..65535) and biased exponent E (0..255) to a number. Words with bit 15 set count
// down from -2, unlike the three-byte float. limitExponent: the power of two stops at 2^127 (an
// exponent byte of 255 counts as 254), as the range read wants it; the measurement passes false.
double Decodifica_Valore(int J, int E, bool limitExponent);
