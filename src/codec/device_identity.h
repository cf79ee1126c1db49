#pragma once
// The identified transmitter as the codec needs it: plain values copied from the
// shared identification ("$V" read), never read from a window.

#include <cstdint>

namespace codec {

struct DeviceIdentity {
    std::int16_t Famiglia_Disp = 4; // family 1..4
    std::int16_t Classe_Disp = 10;  // 9 or 10 (10: trips and output regulators)
    std::int16_t Variante_Disp = 0;
    std::int16_t Modello_Disp = 0; // 12 and 13 have rules of their own
};

} // namespace codec
