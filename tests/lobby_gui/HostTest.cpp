#include "GuiTestEnvironment.h"
#include "lobby/gui/GuiHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The test's application object is the one GUI host; a second application object must not take over
// the window procedure or the dialogs' commands.
TEST(GuiHost, TheOneApplicationIsTheHostAndASecondIsRefused) {
    EXPECT_EQ(lobby::GetGuiHost(), &TestApp());
    EXPECT_EQ(lobby::Application::Current(), &TestApp());
    EXPECT_THROW(TestApplication second, std::logic_error);
    EXPECT_EQ(lobby::GetGuiHost(), &TestApp()) << "the refused object leaves the host in place";
    EXPECT_EQ(lobby::Application::Current(), &TestApp());

    lobby::GetGuiHost()->OnCommand(7, 2);
    ASSERT_FALSE(TestApp().commands.empty());
    EXPECT_EQ(TestApp().commands.back(), std::make_pair(7, 2));
    TestApp().commands.clear();
}

}  // namespace
