#pragma once
// The programming run as a computation: from the window's hand-over, the identity and the
// factory calibration as read, the whole parameter-memory image the run writes, in the order it
// writes it. Nothing here talks to the transmitter or shows a box: the link side reads the
// calibration, asks the questions the plan asks for and sends the frames.
//
// The plan is complete before anything is sent. When a value cannot become a byte (a trip
// delay beyond 12.75 s, a damping that is negative or no number, a trip count outside
// 0..32767, a table value or a range that its format cannot hold) the plan carries an error
// naming it and nothing to send.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "codec/device_numbers.h"
#include "codec/kept.h"
#include "codec/tables.h"

namespace codec {

// The trip words in output counts, trip 1 upper, trip 1 lower, trip 2 upper, trip 2 lower: the
// order of the trip points.
using TripWords = std::array<std::int16_t, 4>;

struct ProgrammingRequest {
    // Hand-over of the programming window.
    std::int16_t Codice_Ingresso = 0;
    std::int16_t Flag_Pgm = 0;    // bit 4 is recomputed
    bool Ingresso_Custom = false; // chooses the custom path, whatever flags bit 5 says

    // Ranges as the job window collected them (window units: degrees F when flags bit 3 is
    // set, percent for a potentiometer; custom: the first and the last entered point).
    float Ingr_Max_Pgm = 0, Ingr_Min_Pgm = 0;
    // An end whose box still shows the text the read-back put there: the read end behind that
    // text, in the same units. It is prepared in its place (not for a custom input).
    KeptEnds exactIn;
    float outUpper = 0, outLower = 0; // mA or V
    // An output end whose box still shows the text the read-back put there: the read end
    // behind that text, prepared in its place (min the lower end, max the upper one).
    KeptEnds exactOut;
    std::uint8_t Codice_Uscita = 0; // output code 0..3
    std::int16_t outType = 0;       // Vuscite entry: 0 current, 1 voltage

    // Regulators: percentages of the boxes and positions of the sliders (tenths of a percent).
    float Adj_Max_Pgm = 0, Adj_Min_Pgm = 0;
    std::int16_t Slider3 = 0, Slider4 = 0;

    // Trips (mode byte, delay count, switching points in the unit the window shows the range
    // in: degrees F, percent) as the editor holds them; the plan prepares the points as it
    // prepares the range, and leaves a custom table's in the points' unit, as its ends are.
    TripSettings trips;

    // Linearisation box, and the custom tables as the points window left them.
    bool linearVisible = false, linearOn = false;
    std::int16_t Ultimo_Punto = 0, Ultimo_Punto_Giunto = 0;
    bool Punto_Aggiunto = false;
    std::array<float, kTableSlots> Punti_Fisico{}, Punti_Ingresso{};
    // Junction rows 0..5 of the points window: temperatures in the window's unit (degrees F when
    // Flag_Pgm's Fahrenheit bit is set; the tables convert them to degrees C) and mV. NaN for a
    // box holding no number.
    std::array<double, kMaxSegmentiGiunto + 2> In_fisicoG{}, In_VoltG{};

    // Other choices of the window.
    std::optional<double> valore_offset_cjc = 0.0; // empty: the box holds no number
    std::optional<double> valore_damp = 0.0;       // seconds; empty: no number
    std::int16_t lev_brk_856 = 0;                  // break-level entry (0 = none, -1 = no entry chosen)
    bool BreakDown = true;                         // break alarm low
    bool mA4_20 = true;                            // direct output
    bool SmChk = false;                            // filter

    // The transmitter and its calibration as read by the run.
    DeviceIdentity id;
    OutputCalibration Taratura_Uscita{}; // from the calibration read for Codice_Uscita
    FactoryCalibration calibration;      // EERAM 233..247

    // What the last read (or the last run) left behind.
    std::int16_t Conf_Uscita = 0; // address 7 as last read
    TripWords Soglia_Raw{};       // sent again when trips lie outside
    // Soglia_Raw are the transmitter's words as read back (16 bits each, negative for a high
    // byte of 128 or more): sent again, they go back byte for byte.
    bool tripWordsAsRead = false;
    std::int16_t Livello_Brk = 0; // address 12 as last read (model 13): kept when no entry is chosen
    // Address 226 as last read (models 12 and 13): written back on class 10 when the damping
    // typed is beyond its limits; empty when no damping was read.
    std::optional<std::uint8_t> dampingCountRead;
    std::int16_t Fattore_R0 = 0; // left by the last RTD configuration; 0 = none yet
};

// One (address, byte) pair of the programming buffer.
struct BufferEntry {
    std::uint8_t address = 0;
    std::uint8_t data = 0;
    friend bool operator==(const BufferEntry &, const BufferEntry &) = default;
};

// The value that could not become a byte.
enum class PlanFault {
    None,
    InputRange, // the range code cannot hold the range
    InputCode,  // Codice_Ingresso outside 0..255
    PointCount, // custom table: Ultimo_Punto / Ultimo_Punto_Giunto unusable
    CjcOffset,  // valore_offset_cjc holds no number (internal junction only)
    TableValue, // a table value Float_24 cannot hold (index = table, detail = point)
    TripPoint,  // a trip count outside 0..32767 (index 1..4 = Soglia_Raw1..4)
    TripDelay,  // Ritardo_Soglie rounds outside 0..255
    Regulator,  // slider position + 127 outside 0..255 (index 3 or 4)
    Damping,    // valore_damp negative or no number
};

// Which table a TableValue fault names.
enum class PlanTable { Convertitore = 1, Uscita = 2, Diodo = 3, Giunto = 4, Dlo = 5 };

struct PlanError {
    PlanFault fault = PlanFault::None;
    int index = 0;    // see PlanFault / PlanTable
    int point = 0;    // table point (1-based) for TableValue
    double value = 0; // the offending value (NaN when it was no number)
    std::string name; // the variable's name, for the message
};

struct NoiseWarning {
    bool ask = false;          // show text 156 (Yes/No, question icon, empty title)
    double electricalSpan = 0; // last minus first electrical value (/20 on the attenuated kinds)
    int multiplier = 1;        // Moltiplicatore_Gamma
    double threshold = 0;      // 2.6 * multiplier
    static constexpr int kTextId = 156;
};

struct ProgrammingPlan {
    std::optional<PlanError> error; // set: nothing may be sent

    // Buffer_Programmazione in queue order (entry k at index k - 1).
    std::vector<BufferEntry> buffer;
    std::size_t queuedBeforeWarning = 0; // entries queued before the noise question
    // The "$W" frames after "PR", in order: the buffer without entry 12 on families 1 and 2.
    std::vector<BufferEntry> writes;
    // Model 12: the damping count written to 226 in a frame of its own after the writes.
    std::optional<std::uint8_t> dampingFrame;
    // Models 12 and 13: the damping is out of its limits; show "0 < damping < 30 s" (OK, no
    // icon) and go on without writing it (class 10 writes the count last read back instead).
    bool dampingLimitMessage = false;

    NoiseWarning noise;

    // Values the run computed (for the caller and for tests).
    RangeCode rangeCode{};
    std::int16_t Codice_Sensore = 0;
    std::uint8_t Conf_Adc = 0;
    std::uint8_t outputByte = 0;
    ConverterModel model;
    OutputEnds ends;
    float span = 0; // input span used by the output map
    Tables tables;

    // Handed back to the caller. These hold also when the noise question is declined; a plan
    // with an error hands back the request's own values where it did not get to compute them.
    std::int16_t Flag_Pgm = 0;                // bit 4 as the breakpoint choice left it
    float Ingr_Max_Pgm = 0, Ingr_Min_Pgm = 0; // range ends as prepared (degrees C, fraction ...)
    std::int16_t Ultimo_Punto = 0, Ultimo_Punto_Giunto = 0;
    std::int16_t Conf_Uscita = 0;
    bool Cjc_Interno = false;
    std::int16_t Fattore_R0 = 0;
    // Handed back only when the run goes on.
    std::uint8_t Modo_Soglie = 0;
    TripWords Soglia_Raw{};
    std::int16_t Livello_Brk = 0;
    std::optional<double> Damping_Letto; // unrounded damping count (models 12 and 13)

    // Class 10: the switching points (trip 1 upper, trip 1 lower, trip 2 upper, trip 2 lower)
    // that lie outside the range as prepared. When any does, no trip is computed: the mode
    // byte is left and the trip words are those last read back.
    std::array<bool, 4> tripOutside{};
    bool tripsLeft() const { return tripOutside[0] || tripOutside[1] || tripOutside[2] || tripOutside[3]; }
    // Models 12 and 13 keep the damping in the high byte of trip 1's lower word, and what the
    // run writes last to that byte is what the transmitter holds: set when that is not the
    // word's own high byte, so trip 1's lower point cannot be stored as the window holds it.
    // A lower point already named outside the range is not counted again.
    bool trip1LowerUnderDamping = false;
};

// Computes the plan of one programming run.
ProgrammingPlan Plan_Programming(const ProgrammingRequest &request);

} // namespace codec
