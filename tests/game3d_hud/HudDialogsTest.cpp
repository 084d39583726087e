// The exit, surrender and result dialogs and the chat relay, driven by keys through the interface
// framework, with a recording link standing for the lobby client: a practice game, an online game,
// a watched game and a game against the computer.
#include "HudFixture.h"

#include "game3d/hud/IndicatorChat.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

namespace {

class HudDialogsTest : public HudFixture {
protected:
    // Sends a key-down through the framework's message procedure and then runs one 0.02 s frame,
    // so anything the key set in motion has been handled before the test checks.
    void Key(uint32_t virtualKey) {
        UIFrameWork::Instance().MsgProc(nullptr, win::WM_KEYDOWN, virtualKey, 0);
        Frame(0.02);
    }
    bool ExitOpen() const { return ui.GetExitWindow()->HasState(UIWindow::StateOpen); }
    bool ResultOpen() const { return ui.GetResultWindow()->HasState(UIWindow::StateOpen); }
    // The framework being modal is how the tests tell that a dialog holds the input.
    bool InterfaceOpen() const { return UIFrameWork::Instance().IsModal(); }
};

// For each play mode, Esc opens the exit dialog with that mode's two lines, and a second Esc
// closes it again without quitting or reporting a game over.
TEST_F(HudDialogsTest, EscapeOpensTheTextsOfTheSituation) {
    struct Case {
        const char* what;
        uint32_t mode;
        const char* line0;
        const char* line1;
    };
    // Online and computer games share the surrender texts; practice and watched games share the
    // plain exit texts with 'Enter' to leave.
    const Case cases[] = {
        {"practice", PlayModePractice,
         "Are you sure\r\nexit the practice tour?\r\nPress 'Enter' for exit\r\nor 'Esc' for return to game.",
         "\r\nTrain more for best results."},
        {"online", PlayModeOnline,
         "Are you sure\r\nsurrender at discretion\r\nand losing the battle?\r\nPress 'Esc' for return to game.",
         "Warning: game is not paused.\r\nAfter the time remains\r\nyou are miss short."},
        {"against the computer", PlayModeComputer,
         "Are you sure\r\nsurrender at discretion\r\nand losing the battle?\r\nPress 'Esc' for return to game.",
         "Warning: game is not paused.\r\nAfter the time remains\r\nyou are miss short."},
        {"watched", PlayModeSpectator,
         "Are you sure\r\nexit the specator tour?\r\nPress 'Enter' for exit\r\nor 'Esc' for return to game.",
         "\r\nLet's play a party!"},
    };
    for (const Case& c : cases) {
        StartGame(GameKindPool, c.mode);
        EXPECT_FALSE(ExitOpen());
        Key(win::VK_ESCAPE);
        EXPECT_TRUE(ExitOpen()) << c.what;
        EXPECT_TRUE(InterfaceOpen()) << c.what;
        EXPECT_EQ(Line(ui.GetExitText(), 0), c.line0) << c.what;
        EXPECT_EQ(Line(ui.GetExitText(), 1), c.line1) << c.what;
        Key(win::VK_ESCAPE);
        EXPECT_FALSE(ExitOpen()) << c.what << ": Esc again returns to the game";
        EXPECT_FALSE(InterfaceOpen()) << c.what;
        EXPECT_EQ(link.quits, 0) << c.what;
        EXPECT_TRUE(link.gameOversSent.empty()) << c.what;
        // A fresh link and a torn-down display let the next case start a new game with empty
        // records.
        link = RecordingLink();
        TearDown();
    }
}

// In practice and watched games Esc then Enter quits at once: one quit, no game over sent, and the
// game itself is not marked over.
TEST_F(HudDialogsTest, ExitQuitsPracticeAndWatchedGamesWithoutAResult) {
    for (uint32_t mode : {uint32_t(PlayModePractice), uint32_t(PlayModeSpectator)}) {
        StartGame(GameKindNineBall, mode);
        Key(win::VK_ESCAPE);
        Key(win::VK_RETURN);
        EXPECT_EQ(link.quits, 1) << mode;
        EXPECT_TRUE(link.gameOversSent.empty()) << mode;
        EXPECT_FALSE(Game::Instance().IsGameOver()) << mode;
        link = RecordingLink();
        TearDown();
    }
}

// "Exit" in a game with a result surrenders: the lobby client hears of it, and its answer opens the
// result dialog, whose "Close" quits.
TEST_F(HudDialogsTest, ExitSurrendersOnlineAndTheAnswerShowsTheResult) {
    for (uint32_t mode : {uint32_t(PlayModeOnline), uint32_t(PlayModeComputer)}) {
        StartGame(GameKindSnooker, mode);
        Key(win::VK_ESCAPE);
        Key(win::VK_RETURN);
        // The surrender goes out exactly once, as EndSurrender with the won flag false.
        ASSERT_EQ(link.gameOversSent.size(), 1u) << mode;
        EXPECT_EQ(link.gameOversSent[0], std::make_pair(uint32_t(EndSurrender), false)) << mode;
        EXPECT_EQ(link.quits, 0) << mode << ": the module waits for the lobby's answer";
        EXPECT_FALSE(ExitOpen()) << mode;
        // Once chosen, the exit window is closed, its render group disabled and its hot key
        // cleared to 0, which is why the Esc below no longer reopens it.
        EXPECT_FALSE(ui.GetExitWindow()->GetRenderGroup()->IsEnabled()) << mode;
        EXPECT_TRUE(InterfaceOpen()) << mode << ": the interface stays open until the result";
        EXPECT_EQ(ui.GetExitWindow()->GetHotKey(), 0u) << mode;
        Key(win::VK_ESCAPE);
        EXPECT_FALSE(ExitOpen()) << mode << ": Esc no longer opens the exit dialog";

        // Stands for the lobby's answer to the surrender; the frame after it lets the display
        // handle the posted event and open the result dialog.
        Game::Instance().EndGame(EndSurrender, true, true);
        Frame(0.02);
        EXPECT_TRUE(ResultOpen()) << mode;
        EXPECT_EQ(Line(ui.GetResultText(), 0), "You are surrender\r\nand lose the battle.\r\nGood luck next time!");
        EXPECT_EQ(Line(ui.GetResultText(), 1), "Press 'Enter' to continue.");
        // A negative countdown shows the answer stopped the wait for the lobby.
        EXPECT_LT(ui.GetExitAnswerCountdown(), 0.0) << "the answer came";
        Key(win::VK_RETURN);
        EXPECT_EQ(link.quits, 1) << mode;
        link = RecordingLink();
        TearDown();
    }
}

// Without the lobby's answer the module closes after the time-out; the surrender has gone out.
TEST_F(HudDialogsTest, ExitWithoutAnAnswerClosesAfterTheTimeOut) {
    StartGame(GameKindPool, PlayModeOnline);
    Key(win::VK_ESCAPE);
    Key(win::VK_RETURN);
    ASSERT_EQ(link.gameOversSent.size(), 1u);
    // The number of half-second frames that fit in the time-out, truncated; with a 10 s time-out
    // it is 20, so the 19 frames below cover 9.5 s, and the 0.6 s frame brings the total to 10.1
    // s, past the limit.
    const int frames = int(UserInterface::ExitAnswerTimeout / 0.5);
    for (int i = 0; i < frames - 1; ++i)
        Frame(0.5);
    EXPECT_EQ(link.quits, 0);
    Frame(0.6);
    EXPECT_EQ(link.quits, 1);
    // Ten more frames, 5 s in all, check that the quit is not repeated.
    for (int i = 0; i < 10; ++i)
        Frame(0.5);
    EXPECT_EQ(link.quits, 1) << "once";
}

// The end of a game played out, posted by the game itself, with the names where the link is offline.
TEST_F(HudDialogsTest, GameOverEventOpensTheResultOverTheExitDialog) {
    StartGame(GameKindPool, PlayModePractice);
    Key(win::VK_ESCAPE);
    EXPECT_TRUE(ExitOpen());
    // A game that ends by play, with the exit dialog open, replaces that dialog with the result
    // instead of stacking the two.
    Game::Instance().EndGame(EndPlayed, true, false);
    Frame(0.02);
    EXPECT_TRUE(ResultOpen());
    EXPECT_FALSE(ExitOpen()) << "the result closes the exit dialog";
    EXPECT_EQ(Line(ui.GetResultText(), 0), "The game is over.\r\nOsric win the battle!\r\nCongratulations.");
}

// GetEndText picks the text from the reason and its parameter; for some reasons link.online also
// changes it, giving "You" and "Opponent" online and the players' names offline.
TEST_F(HudDialogsTest, EndTexts) {
    struct Case {
        uint32_t reason, param;
        bool online;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, true, "The game is over.\r\nYou win the battle!\r\nCongratulations."},
        {0, 1, true, "The game is over.\r\nYou lose the battle.\r\nGood luck next time!"},
        {0, 0, false, "The game is over.\r\nVera win the battle!\r\nCongratulations."},
        {0, 1, false, "The game is over.\r\nOsric win the battle!\r\nCongratulations."},
        {1, 0, true, "Opponent have\r\nto surrender at discretion.\r\nYou are winner."},
        {1, 1, true, "You are surrender\r\nand lose the battle.\r\nGood luck next time!"},
        {1, 0, false, "The game is over.\r\nOsric are surrender!\r\nVera are win!"},
        {1, 1, false, "The game is over.\r\nVera are surrender!\r\nOsric are win!"},
        {2, 0, true, "Opponent has fouls\r\nand loss the game.\r\nYou are winner."},
        {2, 1, false, "You are has fouls\r\nand loss the game.\r\nOpponent are winner."},
        {3, 0, true, "Opponent is disconnected\r\nand loss the game.\r\nYou are winner."},
        {3, 1, true, "You are disconnected\r\nand loss the game.\r\nThe opponent is winner."},
        {3, 2, true, "Connection is lost.\r\nThe game cancelled.\r\nGame result revoked."},
        {4, 0, true, "Connection is lost.\r\nThe game cancelled.\r\nGame result revoked."},
        {5, 0, true, "Game terminated\r\nunexpectedly.\r\nYou are winner."},
        {5, 1, true, "Game terminated\r\nunexpectedly.\r\nThe opponent is winner."},
        {5, 7, true, "Game terminated\r\nunexpectedly.\r\nGame result revoked."},
        {7, 0, true, "Sorry, but the game\r\nterminated.\r\nTry next time."},
    };
    // One practice game serves every case, since only link.online changes between them and the
    // text is read directly, without opening a dialog.
    StartGame(GameKindPool, PlayModePractice);
    for (const Case& c : cases) {
        link.online = c.online;
        EXPECT_EQ(ui.GetEndText(c.reason, c.param), c.text) << c.reason << " " << c.param << " " << c.online;
    }
}

TEST_F(HudDialogsTest, ChatLinesTypedHereAndReceived) {
    for (uint32_t mode : {uint32_t(PlayModePractice), uint32_t(PlayModeOnline)}) {
        StartGame(GameKindPool, mode);
        auto* chat = Pane<IndicatorChat>(8);
        for (char c : std::string("good luck"))
            UIFrameWork::Instance().MsgProc(nullptr, win::WM_CHAR, win::WPARAM(uint8_t(c)), 0);
        Key(win::VK_RETURN);
        EXPECT_EQ(Line(chat->GetMessages(), 5), "me: good luck") << mode;
        EXPECT_EQ(link.chatsSent,
                  mode == PlayModeOnline ? std::vector<std::string>{"good luck"} : std::vector<std::string>{})
            << mode;
        // The player's own line leaves the attention icon off; the received line below turns it
        // on.
        EXPECT_FALSE(chat->GetAttentionIcon()->IsEnabled()) << mode;
        EXPECT_FALSE(ExitOpen()) << mode << ": Enter in the field chooses nothing";
        // A received line arrives already formed.
        UIFrameWork::Instance().PostEvent({int32_t(UIEventGameInfo), 8, "Osric: you too", 0});
        Frame(0.02);
        EXPECT_EQ(Line(chat->GetMessages(), 5), "Osric: you too") << mode;
        EXPECT_TRUE(chat->GetAttentionIcon()->IsEnabled()) << mode;
        link = RecordingLink();
        TearDown();
    }
}

// A chat event posted, and an update run, before any game or indicators exist must still be shown
// once the display is built and updated.
TEST_F(HudDialogsTest, EventsWaitForTheInterface) {
    UIFrameWork::Instance().PostEvent({int32_t(UIEventGameInfo), 8, "Osric: early", 0});
    ui.Update();
    StartGame(GameKindPool, PlayModeOnline);
    Frame(0.02);
    EXPECT_EQ(Line(Pane<IndicatorChat>(8)->GetMessages(), 5), "Osric: early");
}

}  // namespace
