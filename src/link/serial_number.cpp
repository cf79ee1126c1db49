/*
 * Reads the serial number in three reads and unpacks it into Numero_Serie's fields 1 to 4; a
 * nonzero first byte of any result returns false at once.
 */
#include "link/serial_number.h"

#include "codec/memory_map.h"
#include "link/device_reads.h"
#include "link/views.h"
#include "state/state.h"

bool Leggi_Seriale(SerialItemView &serialItem)
{
    auto &number = state::link().Numero_Serie;
    Risultato_Lettura r = Leggi_EERAM(codec::kAddrCustomerId, 1);
    if (r[0] != 0)
        return false;
    number[1] = r[1];
    serialItem.setSerialItemVisible(r[1] != 255);

    r = Leggi_EERAM(codec::kAddrSerialYearOrder, 1);
    if (r[0] != 0)
        return false;
    number[2] = int16_t(r[1] >> 4);
    const int orderHigh = (r[1] & 0x0F) * 8;

    r = Leggi_EERAM(codec::kAddrSerialOrderProgHigh, 2);
    if (r[0] != 0)
        return false;
    // The order number takes four bits from the previous byte and three from this one: low nibble
    // 0xB and byte 0xA5 give 11*8 + 5 = 93.
    number[3] = int16_t(orderHigh + (r[1] >> 5));
    number[4] = int16_t((r[1] & 0x1F) * 256 + r[2]);
    return true;
}
