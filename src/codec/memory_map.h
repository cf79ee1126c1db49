#pragma once
// Layout of the transmitter's 256-byte parameter memory (EERAM).
//
// Words are little-endian (low byte at the lower address); table values are
// Float_24 (see device_numbers.h), three bytes each. The tables between address
// 16 and the class-10 area move with the segment counts; Table_Layout() gives
// their start addresses.

#include <cstdint>

#include "codec/device_identity.h"

namespace codec {

// ---- Fixed addresses -------------------------------------------------------

inline constexpr int kEeramSize = 256;

inline constexpr int kAddrCustomerId = 0;         // serial number: customer id (factory)
inline constexpr int kAddrTabellaDiodo = 1;       // start address D of Tabella_Diodo
inline constexpr int kAddrTabellaIngressoOdd = 2; // start address O of the odd input points
inline constexpr int kAddrTabellaUscita = 3;      // start address T of Tabella_Uscita
inline constexpr int kAddrTabellaGiunto = 4;      // start address J of Tabella_Giunto
inline constexpr int kAddrCodiceSensore = 5;      // input configuration byte
inline constexpr int kAddrConfAdc = 6;            // converter byte
inline constexpr int kAddrOutputByte = 7;         // families 3 and 4 only
inline constexpr int kAddrRangeMinLow = 8;
inline constexpr int kAddrRangeMinHigh = 9;
inline constexpr int kAddrCodiceIngresso = 10;
inline constexpr int kAddrFlags = 11;           // Flag_Pgm as sent
inline constexpr int kAddrModoSoglie = 12;      // class 10
inline constexpr int kAddrLivelloBrk = 12;      // model 13 (written later, so it wins)
inline constexpr int kAddrSerialYearOrder = 13; // factory
inline constexpr int kAddrRangeMaxLow = 14;
inline constexpr int kAddrRangeMaxHigh = 15;
inline constexpr int kAddrTablesStart = 16; // even input points start here

// Class-10 area.
inline constexpr int kAddrClass10Start = 217;
inline constexpr int kAddrZeroRegulator = 217; // Slider3 + 127
inline constexpr int kAddrSpanRegulator = 218; // Slider4 + 127
inline constexpr int kRegulatorBias = 127;
// The regulator positions, in tenths of a percent, that a stored regulator byte holds (the
// byte less the bias).
inline constexpr int kRegulatorStoredMin = 0 - kRegulatorBias;
inline constexpr int kRegulatorStoredMax = 255 - kRegulatorBias;
constexpr bool Regulator_Byte_Holds(int position)
{
    return position >= kRegulatorStoredMin && position <= kRegulatorStoredMax;
}
inline constexpr int kAddrTrip2Upper = 219; // words in Tabella_Uscita counts
inline constexpr int kAddrTrip2Lower = 221;
inline constexpr int kAddrTrip1Upper = 223;
inline constexpr int kAddrTrip1Lower = 225;
inline constexpr int kAddrTripDelay = 227; // count of 0.05 s steps

// Models 12 and 13: damping count (0.3 s steps on model 12, 0.1 s on model 13);
// written after the trip words, so it wins over trip 1's lower high byte.
inline constexpr int kAddrDamping = 226;

// Serial-number bytes shared with the class-10 area (factory).
inline constexpr int kAddrSerialOrderProgHigh = 226;
inline constexpr int kAddrSerialProgLow = 227;

// Factory calibration (read only).
inline constexpr int kAddrOutputCalFirst = 228;  // 228..232
inline constexpr int kAddrNipt1000 = 233;        // word / 16
inline constexpr int kAddrNR50 = 235;            // word / 10
inline constexpr int kAddrNA20 = 237;            // word / 10
inline constexpr int kAddrNA0 = 239;             // word / 16
inline constexpr int kAddrNA600 = 241;           // word / 16
inline constexpr int kAddrNipt100 = 243;         // word / 16
inline constexpr int kAddrTemp25 = 245;          // (byte + 100) / 10 in degrees C
inline constexpr int kAddrNDiodo = 246;          // word / 16
inline constexpr int kAddrOutputCalSecond = 248; // 248..255
inline constexpr int kAddrN20 = 250;             // word / 16
inline constexpr int kAddrN0 = 254;              // word / 16

// ---- Values held at fixed addresses ------------------------------------------

// Input codes (address 10).
namespace input_code {
inline constexpr std::int16_t TcK = 1, TcJ = 2, TcS = 3, TcR = 4, TcB = 5, TcE = 6, TcT = 7, TcN = 8;
inline constexpr std::int16_t Pt100 = 21, Pt1000 = 22, Ni100 = 23, Ni1000 = 24;
inline constexpr std::int16_t Pot1 = 31, Pot2 = 32, Pot3 = 33;
inline constexpr std::int16_t Voltage = 36;
inline constexpr std::int16_t Current = 46;
inline constexpr std::int16_t Resistance = 51;
inline constexpr std::int16_t TempDifference = 56;
inline constexpr std::int16_t NotConfigured = 255; // only ever read back
} // namespace input_code

// Flags byte (address 11).
inline constexpr int kFlagWiresMask = 0x03;  // RTD, resistance: 0 = 2, 1 = 3, 2 = 4 wires
inline constexpr int kFlagCjcInterno = 0x01; // thermocouple: internal cold junction
inline constexpr int kFlagLinearTc = 0x02;
inline constexpr int kFlagLinearRtd = 0x04;
inline constexpr int kFlagFahrenheit = 0x08;
inline constexpr int kFlagPuntoAggiunto = 0x10; // table ends with an extrapolated point
inline constexpr int kFlagCustom = 0x20;
inline constexpr int kFlagReverse = 0x40;
inline constexpr int kFlagBreakUp = 0x80;

// Converter byte (address 6).
inline constexpr int kConfAdcFilterOn = 33; // replaces the gain code
inline constexpr int kConfAdcBreakBit = 128;
inline constexpr int kConfAdcFilterBit = 0x01; // set in kConfAdcFilterOn

// Trip mode byte (address 12, class 10).
inline constexpr int kModoSoglieTrip2Min = 0x01;
inline constexpr int kModoSoglieTrip1Min = 0x02;
inline constexpr int kModoSoglieReverse = 0x04;

// Sensor-break level (address 12, model 13).
inline constexpr int kLivelloBrkNone = 0;
inline constexpr int kLivelloBrkVoltage = 0x4E;
inline constexpr int kLivelloBrkCurrent = 0x6E;

// Output byte (address 7): the low two bits are the output code.
inline constexpr int kOutputCodeMask = 0x03;

// Little-endian word of two consecutive bytes.
constexpr int Word_Le(int low, int high)
{
    return low + 256 * high;
}

// ---- Table layout ------------------------------------------------------------

inline constexpr int kFloat24Size = 3;
inline constexpr int kMaxSegmentiGiunto = 5; // G: at most 6 junction points

// Start addresses of the tables for U breakpoint segments (even, U + 1 points) and
// G junction segments. Diode and junction space is reserved whether or not the
// tables are written, so the addresses depend only on U and G.
struct TableLayout {
    int D;    // Tabella_Diodo (G + 1 values); also stored at address 1
    int O;    // odd points 1, 3, ..., U + 1 of Tabella_Ingresso; address 2
    int T;    // Tabella_Uscita (U + 1 values); address 3
    int J;    // Tabella_Giunto (G + 1 values), one past Tabella_Uscita; address 4
    int last; // last byte of Tabella_Giunto
};

constexpr TableLayout Table_Layout(int Ultimo_Punto, int Ultimo_Punto_Giunto)
{
    TableLayout l{};
    l.D = kAddrTablesStart + kFloat24Size * Ultimo_Punto / 2;
    l.O = l.D + kFloat24Size * (Ultimo_Punto_Giunto + 1);
    l.T = l.O + (l.D - kAddrTablesStart) + kFloat24Size;
    l.J = l.T + kFloat24Size * Ultimo_Punto + kFloat24Size;
    l.last = l.J + kFloat24Size * (Ultimo_Punto_Giunto + 1) - 1;
    return l;
}

// Most breakpoint segments U a transmitter takes: 26 on class 10 and on family 2,
// 28 otherwise, so that the tables stay below the class-10 area / address 226.
constexpr int Max_Segments(const DeviceIdentity &id)
{
    return (Has_Class10_Area(id.Classe_Disp) || id.Famiglia_Disp == kFamily2) ? 26 : 28;
}

// Most points of a custom sensor table: 27 on class 10, 29 otherwise.
constexpr int Max_Custom_Points(const DeviceIdentity &id)
{
    return Max_Custom_Points(id.Classe_Disp);
}

// Tabella_Uscita holds the output converter's counts (but for the temperature difference), 16-bit
// words (the trip words, compared with them, are words too): a value of greater magnitude is no
// count a run writes, and a memory that holds one holds no output table.
inline constexpr double kOutputCountLimit = 65535;

// Address of the last real point of Tabella_Uscita, given J (address 4) and the
// flags byte (address 11): an appended extrapolated point sits in between.
constexpr int Last_Output_Point_Address(int J, int flags)
{
    return (flags & kFlagPuntoAggiunto) ? J - 2 * kFloat24Size : J - kFloat24Size;
}

} // namespace codec
