#pragma once
// The read of the serial number the transmitter carries.

class SerialItemView;

// Reads addresses 0, 13, 226 and 227 and unpacks them into state::link().Numero_Serie; shows
// the main window's "Serial Number" item (`serialItem`) unless the customer id is 255. False
// when a read failed (the fields unpacked before it keep their new values). Nothing is sent at
// the end.
bool Leggi_Seriale(SerialItemView &serialItem);
