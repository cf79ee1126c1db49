#pragma once
// The shared variables of the program, grouped by the layer that owns them, so that a test can
// put them back to their start with resetAll(). A few live elsewhere (ARCHITECTURE.md lists
// them): those whose type or start value belongs to a higher layer live there and register
// their reset here (resetWithAll()); the port, the program's folders, the job window's host,
// the progress bar and the window registry live with what they serve and are put back there.
//
// Booleans are plain bool in memory; files store them as 16-bit -1/0 (see platform/numtext.h).
#include "codec/configuration.h"
#include "codec/device_identity.h"
#include "codec/kept.h"
#include "codec/programming_plan.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace state {

// Serial link and measurement.
struct LinkState {
    bool Connesso = false; // a transmitter answered the connection test
    QString Esito_Conn;    // "", "Riprova", "errore" or "Annulla"
    // Output calibration record C0..C5 and its read error flag.
    std::array<float, 6> Taratura_Uscita{};
    bool Errore_Taratura = false;
    // Input range ends as the transmitter stores them (the range read).
    double Campo_Alto = 0;
    double Campo_Basso = 0;
    // Serial number, elements 1..4: customer id, year code, order number, progressive number.
    std::array<int16_t, 5> Numero_Serie{};
    // A device job (a read, a programming run, a measurement, a serial-number read) is
    // exchanging frames; commands that would start another exchange do nothing meanwhile, so
    // the frames of two jobs never interleave.
    bool deviceBusy = false;
    // The plan of the last programming run: the read-back compares what it reads with it.
    std::optional<codec::ProgrammingPlan> lastPlan;
    // Told each byte a memory read takes, while a programming job's read-back watches.
    std::function<void(int address, uint8_t value)> memoryReadWatcher;
    // The clock of the measurement log's interval, in milliseconds; empty: the steady clock.
    std::function<int64_t()> measureClock;
};

// Marks a device job for as long as it lives; a job started inside another leaves the flag as
// it found it.
class DeviceJob {
public:
    DeviceJob();
    ~DeviceJob();
    DeviceJob(const DeviceJob &) = delete;
    DeviceJob &operator=(const DeviceJob &) = delete;

private:
    bool was_;
};

// Codec: what the last configuration read left behind.
struct CodecState {
    int16_t Cod_Ingr_Letto = 0; // input code, address 10
    int16_t Flag_Letto = 0;     // flags byte, address 11
    double Range_Letto0 = 0;    // input range upper end
    double Range_Letto1 = 0;    // input range lower end
    float Uscita_Q_Corr = 0;    // output end points, regulators' shift removed
    float Uscita_P_Corr = 0;
    // The same from the middles of the output table entries' steps (see the read-back); none
    // when they could not be formed.
    codec::KeptEnds exactOutputAt;
    // Trip values: 1..4 the switching points in input units, 5 the delay count (0, 6 unused).
    std::array<double, 7> Valori_Soglie{};
    uint8_t confAdcRead = 0; // configuration byte of address 6 (for the language switch)
    // Values the input configuration byte sets for the tables.
    bool Cjc_Interno = false;
    double Fattore_R0 = 1;
    double Scala_Punti = 1;
    bool Punti_Interi = false;
    // The rest of the last read.
    float Uscita_P = 0, Uscita_Q = 0; // output end points as read
    int16_t Conf_Uscita = 0;          // output byte, address 7
    uint8_t Indice_Cal_Uscita = 0;    // output code: address 7 And 3
    int16_t Livello_Brk = 0;          // model 13: address 12
    // Models 12 and 13, seconds, as last read; empty until a read took it. The run writes its
    // count in place of a damping beyond the limits, whatever the box shows.
    std::optional<double> Damping_Letto;
    // The same, kept behind the damping box's text the read put there: while the box shows it,
    // a damping beyond the limits is the transmitter's own.
    codec::Kept<QString, double> dampingShownRead;
    codec::TripWords Soglia_Raw{}; // trip words in output counts
    // The trip words are the transmitter's own, as the last read took them: each the 16 bits
    // of its two bytes, so one whose high byte is 128 or more (no output count) is negative.
    bool tripWordsAsRead = false;
    // Which of those words the last read found outside the range (trip 1 upper, trip 1 lower,
    // trip 2 upper, trip 2 lower), and the trip mode byte it read: its decode keeps them behind
    // the trips it shows (`EditorState::tripsRead`).
    std::array<bool, 4> tripsOutsideRead{};
    std::optional<uint8_t> tripModeRead;
    double Ipt100 = 0; // excitation current of the 100-ohm sensors, mA
    // The last read found a memory never configured: there is no read configuration to
    // decode again, the window shows its own choices.
    bool lastReadNotConfigured = false;
};

// A point of the custom tables that the read-back or an open rounded for the points window: the
// value read (or opened) kept behind the value the table holds.
using ExactPoint = codec::Kept<float, double>;
struct ExactPoints {
    std::array<ExactPoint, 30> fisico{}, ingresso{};
    std::array<ExactPoint, 7> giuntoFisico{}, giuntoIngresso{};
    // The range ends read, which the range code holds finer than the table gives the first and
    // the last user point back: a run takes them for the range while those points hold the
    // values kept behind them (`pointAsRead`).
    std::optional<double> rangeMin{}, rangeMax{};
};

// Configuration editor: identity, programming parameters, trips, point tables, flags.
struct EditorState {
    // The identified transmitter ("$V"): Famiglia_Disp, Classe_Disp, Variante_Disp,
    // Modello_Disp, handed to the codec as it stands.
    codec::DeviceIdentity id;

    int16_t Codice_Ingresso = 0;
    int16_t Flag_Pgm = 0;
    bool Ingresso_Custom = false;

    bool Modo_Interattivo = true;
    bool In_Caricamento = true;   // list-filling flag
    bool Dati_Modificati = false; // configuration-modified flag
    bool Misura_In_Corso = false;
    QString Unita_Display;
    bool Filtro_Attivo = false; // follows the filter box; the documents store it

    // Input limits handed to the input range control.
    float Max_Ingr = 0;
    float Min_Ingr = 0;
    QString Span_Min_Ingr;
    QString Unita_Ingr;

    codec::TripPoints tripPoints;
    // The trips as the last decode of the transmitter's memory showed them, and kept behind
    // them what that read found of them: behind the trip mode read, which of the trip words
    // lay outside the range (`CodecState::tripsOutsideRead`). Trips other than these are the
    // user's (a document's); a run that leaves the ones found outside, while trips and mode
    // are as read, leaves what the window shows.
    using TripsOutsideRead = codec::Kept<uint8_t, std::array<bool, 4>>;
    codec::Kept<codec::TripPoints, TripsOutsideRead> tripsRead;
    float Ritardo_Soglie = 0; // count of 0.05 s steps
    uint8_t Modo_Soglie = 0;

    std::array<float, 30> Punti_Fisico{};
    std::array<float, 30> Punti_Ingresso{};
    std::array<float, 7> Giunto_Fisico{};
    std::array<float, 7> Giunto_Ingresso{};
    int16_t Num_Punti = 0;
    int16_t Num_Punti_Giunto = 0;
    int16_t Ultimo_Punto = 0;
    int16_t Ultimo_Punto_Giunto = 0;
    bool Punto_Aggiunto = false;
    // The read values behind the tables' rounded ones; a point edited since holds another value.
    ExactPoints exactPoints;

    int16_t Fase_Lampeggio = 1; // blink phase of the guided procedure's marker, 1 or -1
};

// One port-table entry: flags of COM n at index n - 1.
struct PortEntry {
    bool Presente = false;
    bool Occupata = false;
    bool Scelta = false;
};

// Application shell: language, port, settings, document.
struct ShellState {
    int16_t Offset_Lingua = 300;
    int16_t Porta_Com = 1;
    std::array<PortEntry, 33> Tab_Porte{};
    bool Connessione_Avvio = true;
    QString File_Corrente;
    QString Estensione_File;   // document extension ("Q58")
    int16_t Indice_Lingua = 1; // 0 Italian, 1 English
    // The settings record, as read from and written to the settings file.
    int16_t Lingua_Salvata = 1;
    bool Connetti_Avvio = true;
    uint8_t Porta_Default = 0;            // 0: no default port
    uint8_t Modo_Avvio = 0;               // 0 measure, 1 program
    bool Primo_Resize = false;            // the main window's first resize hides the programming window
    bool Salva_Con_Nome = false;          // the next save asks for a name
    std::array<uint8_t, 671> Dati_File{}; // the document record as last opened or saved
    bool programEnded = false;            // the program was ended; nothing more may run
};

struct ProgramState {
    LinkState link;
    CodecState codec;
    EditorState editor;
    ShellState shell;
};

ProgramState &all();
inline LinkState &link()
{
    return all().link;
}
inline CodecState &codec()
{
    return all().codec;
}
inline EditorState &editor()
{
    return all().editor;
}
inline ShellState &shell()
{
    return all().shell;
}

// Puts every shared variable back to its start value, also those of the higher layers that
// registered their reset.
void resetAll();

// A shared variable that lives in a higher layer, since its type or its start value belongs
// there, registers here at its first use the function that puts it back. Returns true, so
// that a function-local static can hold the registration.
bool resetWithAll(std::function<void()> reset);

// The trips as the editor holds them, for the programming run and the read-back's comparison.
codec::TripSettings tripSettings(const EditorState &ed);

// The value a programming run takes for a point of the custom tables: the one kept behind it
// while the table still holds the rounded value the read-back or the open put there, else the
// table's own.
double pointForRun(float held, const ExactPoint &exact);

} // namespace state
