#include <gtest/gtest.h>

#include "codec/device_identity.h"
#include "codec/memory_map.h"

#include <set>

namespace codec {
namespace {

// What each rule answers for the identities the transmitters report, and for unknown ones.
struct IdentityCase {
    int family, klass, model;
    bool knownFamily, knownClass, trips, listsShowTrips;
    int customPoints;
    bool damping, breakLevel, breakLevelByDirection, currentOnly, currentInput;
};

TEST(DeviceIdentityRules, EachRuleAnswersByFamilyClassAndModel)
{
    const IdentityCase cases[] = {
        // family class model | known f, known c, trips, lists show trips | points | damping, level, by dir,
        // current output only, current input
        {1, 9, 0, true, true, false, false, 29, false, false, false, true, true},
        {2, 10, 12, true, true, true, false, 27, true, false, false, true, false},
        {3, 9, 12, true, true, false, false, 29, true, false, false, false, true},
        {3, 10, 13, true, true, true, false, 27, true, true, true, false, true},
        {4, 9, 13, true, true, false, false, 29, true, true, false, false, true},
        {4, 10, 0, true, true, true, true, 27, false, false, false, false, true},
        {4, 10, 11, true, true, true, true, 27, false, false, false, false, true},
        {4, 10, 14, true, true, true, true, 27, false, false, false, false, true},
        {0, 8, 0, false, false, false, false, 29, false, false, false, false, false},
        {5, 11, 13, false, false, false, false, 29, true, true, false, false, false},
    };
    for (const IdentityCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " class " << c.klass << " model " << c.model);
        EXPECT_EQ(Is_Known_Family(c.family), c.knownFamily);
        EXPECT_EQ(Has_Factory_Calibration(c.family), c.knownFamily);
        EXPECT_EQ(Is_Known_Class(c.klass), c.knownClass);
        EXPECT_EQ(Has_Trips(c.klass), c.trips);
        // The class that has the trips also has the memory area they live in and the frames that
        // carry their status in place of the LF.
        EXPECT_EQ(Has_Class10_Area(c.klass), c.trips);
        EXPECT_EQ(Frames_End_With_CR_Only(c.klass), c.trips);
        EXPECT_EQ(Lists_Show_Trips(c.family, c.klass), c.listsShowTrips);
        EXPECT_EQ(Max_Custom_Points(c.klass), c.customPoints);
        EXPECT_EQ(Max_Custom_Points(DeviceIdentity{int16_t(c.family), int16_t(c.klass), 0, int16_t(c.model)}),
                  c.customPoints);
        EXPECT_EQ(Has_Damping(c.model), c.damping);
        EXPECT_EQ(Has_Break_Level(c.model), c.breakLevel);
        EXPECT_EQ(Break_Level_Named_By_Direction(c.family, c.model), c.breakLevelByDirection);
        EXPECT_EQ(Has_Current_Output_Only(c.family), c.currentOnly);
        EXPECT_EQ(Has_Current_Input(c.family), c.currentInput);
    }
}

// The damping byte counts steps of 0.3 s on model 12 and of 0.1 s on model 13: the seconds
// that a read count shows, and the count that typed seconds are written as, worked by hand.
TEST(DeviceIdentityRules, DampingStepsTurnTheCountIntoSecondsAndBack)
{
    struct DampingCase {
        int model, count;
        double seconds;
    };
    const DampingCase cases[] = {
        {12, 1, 0.3}, {12, 3, 0.9},  {12, 10, 3.0},   {12, 100, 30.0},
        {13, 1, 0.1}, {13, 25, 2.5}, {13, 254, 25.4}, {13, 255, 25.5},
    };
    for (const DampingCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " count " << c.count);
        EXPECT_DOUBLE_EQ(c.count * Damping_Step(c.model), c.seconds);
        EXPECT_DOUBLE_EQ(c.seconds / Damping_Step(c.model), c.count);
    }
}

// Families 3 and 4 have a calibration set for each output code they use, and only for those;
// a set's three bytes lie in the factory calibration blocks, clear of the converter's
// reference words, and are three different bytes.
TEST(DeviceIdentityRules, OutputCalibrationSetsLieInTheFactoryCalibrationBlocks)
{
    const std::set<int> outputBytes = {kAddrOutputCalFirst,      kAddrOutputCalFirst + 1,  kAddrOutputCalFirst + 2,
                                       kAddrOutputCalFirst + 3,  kAddrOutputCalFirst + 4,  kAddrOutputCalSecond,
                                       kAddrOutputCalSecond + 1, kAddrOutputCalSecond + 4, kAddrOutputCalSecond + 5};
    struct SetCase {
        int family, code;
        bool found;
    };
    const SetCase cases[] = {
        {1, 0, false}, {1, 2, false}, {2, 2, false}, {3, 0, true}, {3, 1, true},  {3, 2, true},
        {3, 3, false}, {4, 0, false}, {4, 1, true},  {4, 2, true}, {4, 3, false}, {5, 2, false},
    };
    for (const SetCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " code " << c.code);
        const OutputCalSet s = Output_Cal_Set(c.family, c.code);
        EXPECT_EQ(s.found, c.found);
        if (!c.found) {
            EXPECT_EQ(s.g + s.b + s.h, 0);
            EXPECT_EQ(s.C0 + s.C1 + s.offsetHigh + s.offsetLow, 0);
            continue;
        }
        EXPECT_EQ(std::set<int>({s.g, s.b, s.h}).size(), 3u);
        for (const int address : {s.g, s.b, s.h})
            EXPECT_TRUE(outputBytes.count(address)) << address;
        EXPECT_NE(s.C0, s.C1);
    }
    // Family 4's current output (code 2) shares its bytes with family 3's voltage output (code 1).
    const OutputCalSet f3 = Output_Cal_Set(3, 1), f4 = Output_Cal_Set(4, 2);
    EXPECT_EQ(std::set<int>({f3.g, f3.b, f3.h}), std::set<int>({f4.g, f4.b, f4.h}));
}

// The output code the programming run writes for the window's output type is the one the
// decoder reads back as that type, and one with a calibration set; family 3's current output
// takes its own code when the lower end goes below zero, and only a bipolar family has that.
TEST(DeviceIdentityRules, OutputCodeIsTheInverseOfTheVoltageCode)
{
    struct CodeCase {
        int family, outputType;
        float outLower;
        int code;
    };
    const CodeCase cases[] = {
        {3, 0, -0.5f, 0}, {3, 0, 0, 1}, {3, 0, 4, 1}, {3, 1, -10, 2}, {3, 1, 0, 2}, {4, 0, -5, 2}, {4, 0, 4, 2},
        {4, 1, 0, 1},     {1, 0, 4, 2}, {1, 1, 0, 2}, {2, 0, -5, 2},  {3, 2, 0, 0}, {4, -1, 0, 0}, {5, 0, 4, 0},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " type " << c.outputType << " lower "
                                        << c.outLower);
        const int code = Output_Code(c.family, c.outputType, c.outLower);
        EXPECT_EQ(code, c.code);
        if (c.family == 3 || c.family == 4) {
            if (c.outputType == 0 || c.outputType == 1) {
                EXPECT_EQ(Is_Voltage_Output_Code(c.family, code), c.outputType == 1);
                EXPECT_TRUE(Output_Cal_Set(c.family, code).found);
            }
        }
    }
    for (int family = 0; family <= 5; ++family) {
        SCOPED_TRACE(testing::Message() << "family " << family);
        EXPECT_EQ(Has_Bipolar_Output(family), Output_Code(family, 0, -1) != Output_Code(family, 0, 4));
    }
}

// The window's output type and lower end to the output code, as the job window hands it to the
// programming run.
struct OutputCodeCase {
    int16_t family;
    int outputType;
    float outLower;
    int code;
};

class OutputCode : public ::testing::TestWithParam<OutputCodeCase> {};

TEST_P(OutputCode, FromFamilyTypeAndLowerEnd)
{
    const auto &c = GetParam();
    EXPECT_EQ(Output_Code(c.family, c.outputType, c.outLower), c.code);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputCode,
                         ::testing::Values(OutputCodeCase{3, 0, 4, 1},   // 4..20 mA
                                           OutputCodeCase{3, 0, -20, 0}, // -20..20 mA
                                           OutputCodeCase{3, 0, 0, 1},   // 0 is not negative
                                           OutputCodeCase{3, 1, 0, 2},
                                           OutputCodeCase{3, 2, 0, 0}, // no such output type
                                           OutputCodeCase{4, 0, 4, 2}, OutputCodeCase{4, 1, 0, 1},
                                           OutputCodeCase{4, -1, 0, 0}, OutputCodeCase{1, 0, -5, 2},
                                           OutputCodeCase{1, 1, 0, 2}, OutputCodeCase{2, 0, 4, 2},
                                           OutputCodeCase{2, 1, 0, 2}));

} // namespace
} // namespace codec
