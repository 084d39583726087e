/*
 * Cp1252ToUtf8 passes ASCII through unchanged and expands each high single byte into a multi-byte
 * UTF-8 sequence.
 */
#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, Cp1252ToUtf8) {
    EXPECT_EQ(sys::Cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(sys::Cp1252ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(sys::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(sys::Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}
