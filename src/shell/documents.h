#pragma once
// Configuration documents: the programming window's choices saved to and opened from one
// record files, the save prompt, and the main window's caption that names the document.
#include "codec/device_identity.h"
#include "shell/document_record.h"

#include <QString>
#include <optional>

class Program;

// Saves the current document; asks for a name when it has a default name or Save As was
// chosen. True when the document was written.
bool Salva_File();

// Asks whether to save a modified document: 0 not modified (nothing asked), 6 saved, 7 No,
// 2 cancelled (or Yes and the save did not happen). Callers stay on 2.
int Chiedi_Salvataggio();

// The open command: asks for a document and applies it to the programming window.
void openDocument();

// The file-name part of a path: what follows its last "/" (the whole path when it has none
// after its first character).
QString Nome_File(const QString &path);

namespace shell {

// "TarVion  ( name )" for the current document.
QString documentCaption();
// Puts that caption on the main window, when it exists.
void setDocumentCaption();

// The filter strings of the two dialogs (they differ by one blank).
QString saveDialogFilter();
QString openDialogFilter();

// The record as the save fills it from the window (trips only for class 10, points only for a
// custom input, the damping and the break level only where the model has them, the identity
// always; every other field cleared). False when a range box holds no number.
bool documentFromWindow(Program &program, DocumentRecord &record);
// What the open checks a record against.
DocumentLimits documentLimits(const Program &program);
// Applies a record that fits to the window, through its controls, in the document's order.
// False when the user cancelled the points dialog that ticking the custom box opened: the
// window then holds part of the document, and the caller puts it back.
bool applyDocument(Program &program, const DocumentRecord &record);
// What a record that fits holds that the window can never hold: a range whose minimum is not
// below its maximum, sensor points the points dialog's checks refuse, junction columns that do
// not rise. The field named, as the refusal shows it; none when the window takes the whole
// record. Range values beyond the limits are the user's to keep, as the range control asks.
std::optional<QString> documentFault(const DocumentRecord &record);
// A choice of a record saved for another transmitter that this one's window would hold
// otherwise than saved: the potentiometer range whose entry names another range on this
// family, the trips of a record saved without any (class 9) on a transmitter that has them.
// None for a record that does not say what it was saved for.
std::optional<DocumentField> documentIdentityFault(const DocumentRecord &record, const codec::DeviceIdentity &id);

} // namespace shell
