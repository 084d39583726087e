/*
 * Checks InitialData's name fields. SetName keeps at most 15 characters and a closing zero, and
 * GetName reads no further than the field, so a field of 16 x yields exactly those and no
 * FirstPlayer byte.
 */
#include "gamelink/InitialData.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(InitialData, NamesAreCutToFifteenCharactersAndReadWithinTheirField) {
    InitialData data = InitialData::ModuleDefault();
    EXPECT_EQ(data.Reserved, 1);
    InitialData::SetName(data.PlayerAName, "twenty characters!!!");
    EXPECT_EQ(InitialData::GetName(data.PlayerAName), "twenty characte");
    std::memset(data.PlayerBName, 'x', InitialData::NameSize);
    data.FirstPlayer = 'y';
    EXPECT_EQ(InitialData::GetName(data.PlayerBName), std::string(16, 'x'));
    InitialData::SetName(data.PlayerBName, "Bob");
    EXPECT_EQ(InitialData::GetName(data.PlayerBName), "Bob");
    EXPECT_EQ(data.PlayerBName[15], '\0');
}
