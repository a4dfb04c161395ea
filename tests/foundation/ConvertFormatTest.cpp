// The second set of conversions.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Clock.h"
#include "foundation/ConvertFormat.h"

using engine::DateTime;
using game::ConvertFormat;

namespace {

class ConvertFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Local time nine hours ahead of UTC.
        engine::Clock::SetCurrent(std::make_shared<engine::FixedClock>(DateTime{2026, 3, 1, 21, 0, 0}, 9 * 3600));
    }
    void TearDown() override { engine::Clock::SetCurrent(nullptr); }
};

TEST_F(ConvertFormatTest, Texts) {
    EXPECT_EQ(ConvertFormat::ConvertNumberToCurrency(-1234567), "-1,234,567");
    EXPECT_EQ(ConvertFormat::ConvertTimToMS(65), "01:05");
    EXPECT_EQ(ConvertFormat::ConvertTimToMS(6000), "100:00");
    EXPECT_EQ(ConvertFormat::ConvertTimeToHMS(3725), "01:02:05");
    EXPECT_EQ(ConvertFormat::ConvertTimeToHMS(-5), "00:00:-05");
}

TEST_F(ConvertFormatTest, TimesAndSpans) {
    EXPECT_EQ(ConvertFormat::ConvertToTimestamp(DateTime{2100, 1, 1}), 4102444800);
    // The epoch plus the seconds shown in local time.
    EXPECT_EQ(ConvertFormat::UnixTimeStampToDateTime(0), (DateTime{1970, 1, 1, 9, 0, 0}));
    // UTC now is 12:00; the end is read as it is.
    EXPECT_EQ(ConvertFormat::GetRemainTime("03/01/2026 10:00", "03/01/2026 13:30").count(), 90 * 60 * 1000);
    EXPECT_EQ(ConvertFormat::GetRemainTime("03/01/2026 10:00", "not a date").count(), 0);
    EXPECT_EQ(ConvertFormat::GetRemainTime("", "03/01/2026 13:30").count(), 0);
}

TEST_F(ConvertFormatTest, Colours) {
    EXPECT_EQ(ConvertFormat::ConvertColor(255, 0, 51), (engine::Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(ConvertFormat::ConvertColor(0, 0, 0, 0), (engine::Color{0, 0, 0, 0}));
}

}  // namespace
