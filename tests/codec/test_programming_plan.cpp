#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "codec/memory_map.h"
#include "codec/programming_plan.h"
#include "test_programming_plan_support.h"

namespace codec {
namespace {

using testing::Sample_Request;

std::vector<int> Addresses(const std::vector<BufferEntry>& entries, std::size_t count) {
    std::vector<int> a;
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) a.push_back(entries[i].address);
    return a;
}

TEST(ProgrammingPlan, QueuesTheHeaderInItsOrder) {
    const ProgrammingPlan plan = Plan_Programming(Sample_Request());
    ASSERT_FALSE(plan.error) << plan.error->name;
    EXPECT_EQ(Addresses(plan.buffer, 12),
              (std::vector<int>{15, 14, 9, 8, 5, 10, 11, 1, 2, 3, 4, 7}));
    EXPECT_EQ(plan.buffer[12].address, 6);
    EXPECT_EQ(plan.queuedBeforeWarning, 13u);
    // 0..1200: scale 3, 1200 as 4800 steps of 0.25.
    EXPECT_EQ(plan.buffer[0].data, 0x12);
    EXPECT_EQ(plan.buffer[1].data, 0xC0);
    EXPECT_EQ(plan.buffer[2].data, 0xC0);
    EXPECT_EQ(plan.buffer[3].data, 0x00);
    EXPECT_EQ(plan.buffer[4].data, 1);   // thermocouple with internal junction
    EXPECT_EQ(plan.buffer[5].data, 1);   // type K
    EXPECT_EQ(plan.buffer[6].data, kFlagCjcInterno | kFlagLinearTc);
    // 28 segments, 6 junction points.
    EXPECT_EQ(plan.Ultimo_Punto, 28);
    EXPECT_EQ(plan.Ultimo_Punto_Giunto, 5);
    EXPECT_EQ(plan.buffer[7].data, 58);
    EXPECT_EQ(plan.buffer[8].data, 76);
    EXPECT_EQ(plan.buffer[9].data, 121);
    EXPECT_EQ(plan.buffer[10].data, 208);
    EXPECT_EQ(plan.writes, plan.buffer);
}

}  // namespace
}  // namespace codec
