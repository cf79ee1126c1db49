#pragma once
// A plausible transmitter for the planner's tests: the converter and output calibration of a
// family-4 unit (counts of zero 372 and of 20 mV 1516.3125, about 0.317 mA and 0.1 mA of
// excitation, attenuation about 18, a 50 Ohm shunt; 4.012 and 19.987 mA at counts 808 and 3392).

#include "codec/programming_plan.h"

namespace codec::testing {

inline FactoryCalibration Sample_Calibration()
{
    FactoryCalibration c;
    auto put = [&](int address, int word) {
        c.bytes[static_cast<std::size_t>(address - kFactoryCalFirst)] = static_cast<std::uint8_t>(word & 0xFF);
        c.bytes[static_cast<std::size_t>(address - kFactoryCalFirst + 1)] = static_cast<std::uint8_t>(word >> 8);
    };
    put(233, 12464);                       // Nipt1000 x 16
    put(235, 36280);                       // NR50 x 10
    put(237, 21809);                       // NA20 x 10
    put(239, 5952);                        // NA0 x 16
    put(241, 32000);                       // NA600 x 16
    put(243, 35002);                       // Nipt100 x 16
    c.bytes[245 - kFactoryCalFirst] = 158; // 25.8 degrees C
    put(246, 47153);                       // nDIODO x 16
    return c;
}

inline OutputCalibration Sample_Output_Calibration()
{
    return {808.0f, 3392.0f, 19.987f, 4.012f, 1516.3125f, 372.0f};
}

// A family-4, class-9 transmitter, 4..20 mA direct output, K thermocouple 0..1200 degrees C
// with internal junction and linearisation.
inline ProgrammingRequest Sample_Request()
{
    ProgrammingRequest r;
    r.Codice_Ingresso = input_code::TcK;
    r.Flag_Pgm = kFlagCjcInterno | kFlagLinearTc;
    r.Ingr_Max_Pgm = 1200;
    r.Ingr_Min_Pgm = 0;
    r.outUpper = 20;
    r.outLower = 4;
    r.Codice_Uscita = 2;
    r.outType = 0;
    r.linearVisible = true;
    r.linearOn = true;
    r.id = DeviceIdentity{4, 9, 0, 0};
    r.Taratura_Uscita = Sample_Output_Calibration();
    r.calibration = Sample_Calibration();
    return r;
}

} // namespace codec::testing
