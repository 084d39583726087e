/*
 * In test mode ShowMessageBox records caption and text instead of showing anything;
 * TakeShownMessageBoxes returns the records and empties the list, so its first call drains earlier
 * ones.
 */
#include "platform/sys/MessageBox.h"

#include <gtest/gtest.h>

TEST(MessageBox, TestModeRecordsInsteadOfShowing) {
    ASSERT_TRUE(sys::IsTestMode());
    sys::TakeShownMessageBoxes();
    sys::ShowMessageBox("Application error", "out of memory", sys::MessageBoxKind::Error);
    const auto shown = sys::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Application error");
    EXPECT_EQ(shown[0].text, "out of memory");
    EXPECT_TRUE(sys::TakeShownMessageBoxes().empty());
}
