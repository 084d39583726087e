// The practice screen's start-up record: its defaults and the "random" first shot.
#include "lobby/dialogs/DlgPractice.h"
#include "platform/sys/Random15.h"

#include <gtest/gtest.h>

namespace {

TEST(PracticeRecord, TheDefaultChoicesGiveAnEightBallGameWithoutShotClockInTheFirstRoom) {
    const lobby::DlgPractice practice;
    InitialData record = InitialData::ModuleDefault();
    practice.FillInitialData(record);
    EXPECT_EQ(record.GameKind, GameKindPool);
    EXPECT_EQ(record.PlayMode, PlayModePractice);
    EXPECT_EQ(record.Reserved, 1);
    EXPECT_EQ(record.RoomStyle, 0);
    EXPECT_EQ(record.ShotTimeLimit, 0);
    EXPECT_EQ(record.Stake, 0);
    EXPECT_EQ(record.Points, 0);
}

// "random" lets player B break when the generator's number falls in the lower half of its range.
TEST(PracticeRecord, ARandomFirstShotGoesToPlayerBInAboutHalfTheStarts) {
    const lobby::DlgPractice practice;
    sys::SeedRand15(20261214);
    int playerB = 0;
    constexpr int kStarts = 1000;
    for (int i = 0; i < kStarts; ++i) {
        InitialData record = InitialData::ModuleDefault();
        practice.FillInitialData(record);
        ASSERT_LE(record.FirstPlayer, 1);
        playerB += record.FirstPlayer;
    }
    EXPECT_GT(playerB, kStarts * 4 / 10);
    EXPECT_LT(playerB, kStarts * 6 / 10);
}

}  // namespace
