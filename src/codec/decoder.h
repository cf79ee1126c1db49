#pragma once
// The decoder of a configuration read back from the transmitter (Decodifica_Pgm) as a pure
// function: read values, identity and the bytes read for the custom tables in, the window's
// new state and the summary text out. Nothing here touches a window or the port; the
// programming window applies the result through its controls so that their handlers run as
// they would for the user.
//
// Calling it: the read-back passes the thirteen values it keeps (Conf_Adc as read, the regulator
// percentages on class 10); the language switch passes the same kept values with the regulator
// positions the window programs / 10 and takes only the summary. For a custom configuration (flags bit 5, or
// Ingresso_Custom) the caller first asks Custom_Table_Reads which bytes to read, reads them
// (when the addresses pass) and puts them, with bytes 1 to 7, into DecoderInput::memory.
//
// How the window applies a DecodeResult (the order is binding: the handlers of the lists, the
// unit button and the sliders put in defaults, so each value goes in after the control whose
// handler would overwrite it). Modo_Interattivo is false only where step 11 says so, and the
// window sets it back to true at the end whatever happens (also when `ok` is false).
//
//  0. When `ok` is false: show the not-decodable message (`error` says why), keep the summary
//     box's text, set Modo_Interattivo true and stop. Nothing else of the result is applied.
//  1. Carica_Liste(Famiglia_Disp). (Before calling the decoder the window fills the lists the
//     same way and hands their entry texts in as DecoderInput::lists.)
//  2. notConfigured: RichTextBox1 text := "Dispositivo non configurato", Vuscite entry 0.
//  3. Input section, only when kindMatched, in this order:
//     Strumento text := kindText; then by config.kind
//       Thermocouple: Tipo (when setTipo) := config.Tipo; Giunto(0) := config.giuntoInterno;
//                     Linear := config.Linear; unit (see below);
//       Rtd:          pt := config.pt; fili := config.fili; Linear := config.Linear; unit;
//       Potentiometer: TypePot := config.TypePot;
//       Resistance:   fili := config.fili;
//       TempDifference: unit;
//     unit: when umisClick, call umis_Click once (the window's Centigradi disagreed with the
//     read unit; config.Centigradi is the unit after it);
//     then valore_offset_cjc and Label22 visible := cjcVisible.
//     An entry number beyond a list's entries selects no entry.
//  4. Unita_Display := unitaDisplay.
//  5. CtlRangeIn.TextMinP := inTextMin, then CtlRangeIn.TextMaxP := inTextMax.
//  6. Vuscite entry := config.Vuscite.
//  7. CtlRangeOut.TextMaxP := outTextMax, then CtlRangeOut.TextMinP := outTextMin;
//     AdjMax text := adjMaxText, AdjMin text := adjMinText; then Slider4 := config.Slider4,
//     then Slider3 := config.Slider3 (their change handlers write the boxes again).
//  8. When exitVersClick, call ExitVers_Click once (config.mA4_20 is the direction after it).
//  9. BreakDown := config.BreakDown; when breakLevelList, fill lev_brk_856 with
//     breakLevelEntries (after clearing it) and select config.breakLevel when it is 0 or 1
//     (-1 selects nothing); Label9 caption := label9Caption; when hideBreakControls, hide
//     BrkOnOff and Label9 (never shown again here).
// 10. SmChk := config.filter. When tripsSet, the shared Soglia1_Alta .. Soglia2_Bassa :=
//     config.trips.points (the delay and the mode stay).
// 11. Not customPath: Custom := 0, then call Custom_Click.
//     customPath: the shared point tables and counts := config.points (Punto_Aggiunto false);
//     when ipt100 holds a value, the shared Ipt100 := it; Modo_Interattivo := false; Custom
//     := 1; disable Strumento, Tipo and pt; enable fili; call Custom_Click.
//     When customTablesRead is false the custom tables could not be read (see
//     Custom_Table_Reads): the window tells the user so; config.points are the tables as they
//     were.
// 12. Modo_Interattivo := true; RichTextBox1 text := summary.
//
// Values that the window never changes through this call (a list left alone, the trips on a
// class-9 transmitter, the tables of an input without a conversion) come back in `config` as
// the window handed them in through DecoderInput::current.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "codec/memory_map.h"

namespace codec {

// The bytes read from the parameter memory for the decoder: each address that was read and
// its byte. The decoder reads only held addresses; reading another one is a decode failure.
struct MemorySnapshot {
    std::array<std::uint8_t, kEeramSize> bytes{};
    std::bitset<kEeramSize> held;

    void put(int address, std::uint8_t value)
    {
        bytes[static_cast<std::size_t>(address)] = value;
        held.set(static_cast<std::size_t>(address));
    }
    bool has(int address) const
    {
        return address >= 0 && address < kEeramSize && held.test(static_cast<std::size_t>(address));
    }
    // Every address of a whole memory image.
    static MemorySnapshot whole(const std::array<std::uint8_t, kEeramSize> &image)
    {
        MemorySnapshot s;
        s.bytes = image;
        s.held.set();
        return s;
    }
};

// One memory read: `count` bytes from `start` (a Leggi_EERAM call).
struct ByteRun {
    int start = 0;
    int count = 0;
    friend bool operator==(const ByteRun &, const ByteRun &) = default;
};

// The reads the custom path of the decoder needs, in the order it makes them.
struct CustomTableReads {
    bool valid = false;
    std::string fault;          // why the table addresses were refused (valid false)
    std::vector<ByteRun> reads; // empty when not valid
};

// From the table addresses A1..A4 (bytes 1 to 4), the output byte (byte 7) and the input code
// (255 counts as 21): which bytes the custom-table read must fetch before the decoder runs.
// The addresses are checked first: 16 <= A1 <= A2 <= A3 <= A4, every table a whole number of
// 3-byte entries, at most 30 sensor points (both halves together), 30 output points and 7
// junction points, Tabella_Uscita ending at or below 217 and Tabella_Giunto below 226. Other
// addresses would read unrelated bytes or overrun the point tables; then nothing is read and
// the decoder reports customTablesRead false.
CustomTableReads Custom_Table_Reads(const DeviceIdentity &id, std::int16_t inputCode, std::uint8_t A1, std::uint8_t A2,
                                    std::uint8_t A3, std::uint8_t A4, std::uint8_t outputByte);

// The input kind a read input code stands for, by the codes' bands: 1..20 thermocouple, 21..30
// RTD, 31..35 potentiometer, 36..45 voltage, 46..50 current, 51..55 resistance, 56..60 the
// temperature difference; None for any other code (255 included: the decoder takes it as 21).
InputKind Input_Kind_Of_Code(int code);

// Whether a read configuration is decoded with its custom point tables: an input code of a
// kind (255 counts as 21) with the flags' custom bit, or the editor's own custom choice.
bool Takes_Custom_Path(int code, int flags, bool ingressoCustom);

// Whether a range end read and a point the output table gives back agree to the table's
// precision, 1e-4 of the range's span: the table gives a point back only to a few
// hundred-thousandths of the span, the range code holds the end finer.
bool Agrees_With_Range_End_Read(double point, double rangeEnd, double rangeMin, double rangeMax);

// The entry texts of the window's lists after Carica_Liste, in entry order, and the text the
// input-kind list shows before the call.
struct ListTexts {
    std::vector<std::string> Strumento, Tipo, pt, fili, TypePot;
    std::string strumentoText;
};

struct DecoderInput {
    // The thirteen values of the read configuration, as the read-back keeps them.
    std::int16_t Cod_Ingr_Letto = 0;      // input code (255: never configured)
    std::int16_t Flag_Letto = 0;          // flags byte
    std::optional<std::uint8_t> Conf_Adc; // converter byte; empty from the language switch
    double Range_Letto0 = 0;              // upper input range end (degrees C for temperatures)
    double Range_Letto1 = 0;              // lower input range end
    float Uscita_Q_Corr = 0;              // output value at the upper end, regulators removed
    float Uscita_P_Corr = 0;              // output value at the lower end
    // The same two from the middles of their table entries' steps, in double precision: the
    // values the run takes for ends shown as read. None: the ends' texts stand for them.
    std::optional<double> exactOutputAtMin, exactOutputAtMax;
    std::array<double, 7> Valori_Soglie{}; // 1..4 switching points, 5 delay count (0, 6 unused)
    std::uint8_t Modo_Soglie = 0;          // bit 1 trip 1 Min, bit 0 trip 2 Min
    std::optional<double> regZero;         // zero regulator percent (class 10), else empty
    std::optional<double> regSpan;         // span regulator percent

    // Besides them.
    DeviceIdentity id;
    std::uint8_t Indice_Cal_Uscita = 0; // output code (byte 7 And 3)
    std::int16_t Livello_Brk = 0;       // model 13 sensor-break level
    bool Ingresso_Custom = false;       // the editor's own custom choice
    MemorySnapshot memory;              // bytes read for the custom tables (and 1..7)

    // The window as it is before the call: what a step leaves alone stays as it is. Read
    // from it: Centigradi (Label5 shows the degrees F caption when false), mA4_20, BreakDown,
    // breakLevel, the trips and the point tables; every other field only passes through to
    // DecodeResult::config where the call does not set it.
    Configuration current;
    std::string Unita_Display; // the display unit text before the call
    ListTexts lists;

    std::string decimalSeparator = "."; // the locale's
    // Resource text `id` in the current language (the caller adds the language offset).
    std::function<std::string(int id)> text;
};

// Kind texts and other resource ids the decoder uses.
namespace decoder_text {
inline constexpr int kThermocouple = 31, kRtd = 32, kPotentiometer = 33, kVoltage = 34, kCurrent = 35,
                     kResistance = 154, kTempDifference = 155;
inline constexpr int kCjcInternal = 91, kCjcExternal = 92, kLinearOn = 89, kLinearOff = 90;
inline constexpr int kInputRange = 208, kRangeSeparator = 210, kOutputRange = 215;
inline constexpr int kDirect = 177, kReverse = 178, kBreakDown = 175, kBreakUp = 176;
inline constexpr int kFilter = 228, kTrip = 223, kDelay = 224;
inline constexpr int kUnitCelsius = 108, kUnitFahrenheit = 109;
} // namespace decoder_text

inline constexpr const char *kNotConfiguredText = "Dispositivo non configurato";

struct DecodeResult {
    bool ok = false;
    std::string error; // why the configuration could not be decoded (ok false)

    // The window's choices after the call; see the application order above.
    Configuration config;

    std::int16_t inputCode = 0; // the read-back's input code afterwards (255 became 21)
    bool notConfigured = false; // the code was 255

    // Input section.
    bool kindMatched = false;         // the code lies in a kind row; else no input control changes
    std::string kindText;             // the text for Strumento
    bool setTipo = false;             // thermocouple not custom: Tipo := config.Tipo
    bool umisClick = false;           // call umis_Click once
    bool cjcVisible = false;          // valore_offset_cjc and Label22 (only with kindMatched)
    std::string unitaDisplay;         // Unita_Display afterwards
    bool fahrenheit = false;          // the shown ends are the read ends in degrees F
    std::string inTextMin, inTextMax; // CtlRangeIn.TextMinP / TextMaxP
    // The input range's read ends in the window's unit before the texts round them: the values
    // behind the texts, so that an unchanged save lands on the range code's step it came from.
    // None when the texts stand for themselves (a window's own choices applied again).
    std::optional<double> exactMin, exactMax;

    // Output section.
    std::string outputUnit;             // " mA" or " V"
    std::string outTextMax, outTextMin; // CtlRangeOut.TextMaxP / TextMinP
    // The output ends shown as read, before the texts round them (as exactMin/exactMax for
    // the input range); none for a nominal range, whose texts are the ends themselves.
    std::optional<double> exactOutMax, exactOutMin;
    // A nominal range on a direct output: the ends the transmitter holds (at the lower and the
    // upper input end), the regulators' shifts in them, which the window keeps behind the
    // nominal texts together with the regulators its boxes show.
    std::optional<double> heldOutAtMin, heldOutAtMax;
    std::string adjMaxText, adjMinText;              // AdjMax / AdjMin (zero / span regulator)
    bool exitVersClick = false;                      // call ExitVers_Click once
    bool breakLevelList = false;                     // model 13 of family 3: rebuild lev_brk_856
    std::vector<std::string> breakLevelEntries;      // "None", then "Max" or "Min"
    std::string label9Caption;                       // sensor-break caption (resource text 175 or 176)
    bool hideBreakControls = false;                  // voltage input beyond 700 mV or 800 mV span
    bool tripsSet = false;                           // class 10: config.trips switching points to apply
    double tripSetPoint1 = 0, tripSetPoint2 = 0;     // s1, s2 as the summary shows them
    double tripHysteresis1 = 0, tripHysteresis2 = 0; // h1, h2 in percent of the span

    // Custom point tables.
    bool customPath = false;      // the configuration is linearised by points
    bool customTablesRead = true; // false: the table addresses were refused, tables kept
    std::string customTablesFault;
    bool tablesConverted = false; // the tables were converted (else they keep their values)
    // The converted points before config.points rounds them to the points window's texts: the
    // values behind those texts, so that an unchanged save writes the tables it read.
    std::optional<PointTables> exactPoints;
    std::optional<double> ipt100;        // Ipt100 read from the calibration (RTD, resistance)
    std::int16_t pointsRead = 0;         // n before the last-point rule
    std::int16_t junctionPointsRead = 0; // m

    // Summary: the lines in order, and the text for RichTextBox1 (every line followed by CR
    // LF except a class-10 transmitter's delay line, which ends the text).
    std::vector<std::string> lines;
    std::string summary;
};

// The output range the read-back shows for the outputs at the lower and the upper input end:
// a nominal range recognised near them, with the shifts its regulators print in tenths of a
// percent, or the ends as read. Only a direct output without trips, on an output the family
// and its output code choose, is recognised.
struct OutputRange {
    double low = 0, high = 0;
    std::string zeroText, spanText;          // the regulators' shifts, "#0.#"
    double zeroPercent = 0, spanPercent = 0; // the same shifts before they are printed
    bool asRead = false;                     // the ends as read, not a nominal range
};
OutputRange Nominal_Output_Range(int family, int klass, int outputCode, double outputAtMin, double outputAtMax,
                                 const std::string &decimalSeparator = ".");

// Decodes a read configuration. Never throws: a fault inside (a value no text can show, a
// read outside the snapshot, a calibration word that does not fit) comes back as ok false.
DecodeResult Decodifica_Pgm(const DecoderInput &in);

} // namespace codec
