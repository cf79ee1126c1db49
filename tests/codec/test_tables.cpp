#include <gtest/gtest.h>

#include "codec/memory_map.h"
#include "codec/tables.h"

namespace codec {
namespace {

TEST(Breakpoints, KFrom0To1200TakesEvenSteps) {
    const Breakpoints b = Choose_Breakpoints(input_code::TcK, DeviceIdentity{4, 9, 0, 0}, 0, 1200,
                                             1200, true, true);
    EXPECT_EQ(b.U, 28);
    EXPECT_FALSE(b.appended);
    for (int p = 1; p <= 29; ++p) EXPECT_NEAR(b.Tab_Fisico[p], (p - 1) * 1200.0 / 28, 1e-3) << p;
}

}  // namespace
}  // namespace codec
