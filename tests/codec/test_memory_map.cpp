#include <gtest/gtest.h>

#include "codec/configuration.h"
#include "codec/memory_map.h"

#include <utility>

namespace codec {
namespace {

struct LayoutCase {
    int U, G;
    int D, O, T, J, last;
};

TEST(TableLayout, StartAddressesFromSegmentCounts)
{
    const LayoutCase cases[] = {
        {2, 2, 19, 28, 34, 43, 51},     // smallest linearised table
        {28, 5, 58, 76, 121, 208, 225}, // class-9 worst case, just below 226
        {26, 5, 55, 73, 115, 196, 213}, // class-10 worst case, below 217
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "U=" << c.U << " G=" << c.G);
        const TableLayout l = Table_Layout(c.U, c.G);
        EXPECT_EQ(l.D, c.D);
        EXPECT_EQ(l.O, c.O);
        EXPECT_EQ(l.T, c.T);
        EXPECT_EQ(l.J, c.J);
        EXPECT_EQ(l.last, c.last);
    }
}

// Every segment count a transmitter accepts keeps the five tables packed
// back to back and clear of the bytes that follow them.
TEST(TableLayout, TablesFitBelowTheFixedAreaForEveryAcceptedCount)
{
    const DeviceIdentity ids[] = {{1, 9, 0, 0}, {2, 9, 0, 0}, {3, 9, 0, 12}, {4, 10, 5, 13}, {2, 10, 0, 0}};
    for (const auto &id : ids) {
        const int limit = id.Classe_Disp == 10 ? kAddrClass10Start : kAddrDamping;
        for (int U = 2; U <= Max_Segments(id); U += 2) {
            for (int G = 0; G <= kMaxSegmentiGiunto; ++G) {
                SCOPED_TRACE(testing::Message() << "family " << id.Famiglia_Disp << " class " << id.Classe_Disp
                                                << " U=" << U << " G=" << G);
                const TableLayout l = Table_Layout(U, G);
                EXPECT_EQ(l.D - kAddrTablesStart, 3 * (U / 2)); // even points 2..U
                EXPECT_EQ(l.O - l.D, 3 * (G + 1));              // diode table
                EXPECT_EQ(l.T - l.O, 3 * (U / 2 + 1));          // odd points 1..U+1
                EXPECT_EQ(l.J - l.T, 3 * (U + 1));              // output table
                EXPECT_EQ(l.last + 1 - l.J, 3 * (G + 1));       // junction table
                EXPECT_LT(l.last, limit);
            }
        }
    }
}

TEST(TableLayout, CapsByClassAndFamily)
{
    struct Case {
        DeviceIdentity id;
        int segments, custom_points;
    };
    const Case cases[] = {
        {{1, 9, 0, 0}, 28, 29},  {{3, 9, 0, 0}, 28, 29},  {{4, 9, 5, 13}, 28, 29},  {{2, 9, 0, 0}, 26, 29},
        {{1, 10, 0, 0}, 26, 27}, {{4, 10, 5, 0}, 26, 27}, {{2, 10, 0, 12}, 26, 27},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.id.Famiglia_Disp << " class " << c.id.Classe_Disp);
        EXPECT_EQ(Max_Segments(c.id), c.segments);
        EXPECT_EQ(Max_Custom_Points(c.id), c.custom_points);
    }
}

TEST(TableLayout, LastRealOutputPointSkipsTheAppendedPoint)
{
    const int J = Table_Layout(2, 2).J;
    EXPECT_EQ(Last_Output_Point_Address(J, 0), J - 3);
    EXPECT_EQ(Last_Output_Point_Address(J, 0xEF), J - 3); // every other flag set
    EXPECT_EQ(Last_Output_Point_Address(J, kFlagPuntoAggiunto), J - 6);
    EXPECT_EQ(Last_Output_Point_Address(J, 0xFF), J - 6);
}

// A stored regulator byte less the bias: 0..255 gives -127..128 tenths of a percent.
TEST(RegulatorByte, HoldsThePositionsOfOneByte)
{
    const std::pair<int, bool> cases[] = {
        {-128, false}, {-127, true}, {-50, true}, {0, true}, {50, true}, {128, true}, {129, false},
    };
    for (const auto &[position, holds] : cases) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        EXPECT_EQ(Regulator_Byte_Holds(position), holds);
    }
    EXPECT_EQ(kRegulatorStoredMin + kRegulatorBias, 0);
    EXPECT_EQ(kRegulatorStoredMax + kRegulatorBias, 255);
}

// The last user point: a table's last point less the appended one, for no points, one point,
// the smallest table with an appended point and the fullest tables.
TEST(PointTables, LastUserPointLeavesTheAppendedPointOut)
{
    struct Case {
        int lastPoint;
        bool appended;
        int lastUser;
    };
    const Case cases[] = {
        {-1, false, -1},                                     // no points
        {0, false, 0},                                       // one point
        {2, true, 1},                                        // two user points and the appended one
        {2, false, 2},                                       // three user points
        {kMaxSensorPoints - 1, true, kMaxSensorPoints - 2},  // every slot, the last appended
        {kMaxSensorPoints - 2, false, kMaxSensorPoints - 2}, // the most user points, odd
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "last point " << c.lastPoint << " appended " << c.appended);
        EXPECT_EQ(Last_User_Point(c.lastPoint, c.appended), c.lastUser);
    }
}
} // namespace
} // namespace codec
