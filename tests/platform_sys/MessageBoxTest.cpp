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

TEST(MessageBox, Cp1252ToUtf8) {
    EXPECT_EQ(sys::Cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(sys::Cp1252ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(sys::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(sys::Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}
