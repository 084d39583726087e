// Scan codes and virtual-key codes map both ways, as a text field finds the key of a typed character.
#include "platform/win/VirtualKeys.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

namespace {

// Letter and digit virtual keys equal their uppercase ASCII characters, so 'A' stands for the A
// key.
TEST(MapVirtualKey, ScanCodesAndVirtualKeysBothWays) {
    struct Case {
        win::UINT scanCode;
        win::UINT virtualKey;
    };
    const Case cases[] = {
        {0x1E, 'A'},
        {0x2C, 'Z'},
        {0x10, 'Q'},
        {0x02, '1'},
        {0x0A, '9'},
        {0x0B, '0'},
        {0x1C, win::VK_RETURN},
        {0x0E, win::VK_BACK},
        {0x39, win::VK_SPACE},
        {0x01, win::VK_ESCAPE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::MapVirtualKeyA(c.scanCode, win::MAPVK_VSC_TO_VK), c.virtualKey) << "scan code " << c.scanCode;
        EXPECT_EQ(win::MapVirtualKeyA(c.virtualKey, win::MAPVK_VK_TO_VSC), c.scanCode)
            << "virtual key " << c.virtualKey;
    }
    // Unmapped input yields 0: scan code 0, scan code 0x1FF, and an unknown map type.
    EXPECT_EQ(win::MapVirtualKeyA(0, win::MAPVK_VSC_TO_VK), 0u);
    EXPECT_EQ(win::MapVirtualKeyA(0x1FF, win::MAPVK_VSC_TO_VK), 0u);
    EXPECT_EQ(win::MapVirtualKeyA(0x1E, 7), 0u) << "an unknown map type";
}

}  // namespace
