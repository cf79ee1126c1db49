#pragma once
// The programming window's selection lists for the identified transmitter's family, and the
// device name and identification text of the device box.
//
// Carica_Liste is called by the programming window's load, right after the identification,
// and by the application of every read configuration, always with Famiglia_Disp; it fills the
// lists in the language current at the call. A language switch gives the same entries the
// texts of the new language in place (relabelLists).
// The window hands in the controls it touches as a struct of pointers, so this module does
// not depend on the window class.
#include "codec/configuration.h"
#include "platform/controls.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace editor {

// The programming window's controls that Carica_Liste sets. Every pointer must be set.
struct ListeProgramma {
    platform::ComboList *Strumento = nullptr; // input kind
    platform::ComboList *Tipo = nullptr;      // thermocouple type
    platform::ComboList *pt = nullptr;        // RTD type
    platform::ComboList *fili = nullptr;      // wires
    platform::ComboList *TypePot = nullptr;   // potentiometer range
    platform::ComboList *Vuscite = nullptr;   // output type
    QWidget *Soglie = nullptr;                // trips button
    QWidget *Frame7 = nullptr;                // trip-lamp frame (lamps and their labels)
    platform::MultiText *txtMod = nullptr;    // device name and identification line
};

// Empties the six lists and fills them for `famiglia` in table order, with no entry selected;
// shows the trips button and the trip-lamp frame only where codec::Lists_Show_Trips holds
// (family 4 class 10; families 1 to 3 and family 4 of another class hide them); writes the
// device name and the identification line into txtMod. The identification line and the device
// name come from the shared identity (Famiglia_Disp, Classe_Disp, Variante_Disp, Modello_Disp).
//
// A family outside 1 to 4 gets the family-4 lists, so that no list is left empty; the device
// name is then empty and the trips controls keep their visibility. (The caller shows the
// incompatible-device message; this procedure shows none.)
void Carica_Liste(const ListeProgramma &liste, int16_t famiglia);

// The entries Carica_Liste put into the six lists for `famiglia`, in the language current now:
// each keeps its place and the lists their selection, and no list's Click runs. An entry
// beyond the family's lists keeps its text.
void relabelLists(const ListeProgramma &liste, int16_t famiglia);

// The text id of the potentiometer list's entry `entry` (0 to 2) on `famiglia`: the third
// range is family 2's own. 0 outside the list.
int potentiometerRangeId(int16_t famiglia, int entry);

// The device name for a family, class and model: lines joined by CR LF, some ending with
// CR LF; empty for a family outside 1 to 4.
QString deviceName(int16_t famiglia, int16_t classe, int16_t modello);

// The text of txtMod: the device name, CR LF, "( VerSW : " family "/" class "/" variant "/"
// model " )", each number with a leading blank when not negative.
QString deviceText(int16_t famiglia, int16_t classe, int16_t variante, int16_t modello);

// Every entry that Carica_Liste can put into any list, for any family, in both languages: the
// window gives its lists one width that holds them all, so a refill moves nothing.
QStringList everyListEntry();

// The most lines that the device box's text takes for any transmitter of the four families.
int mostDeviceTextLines();

} // namespace editor
