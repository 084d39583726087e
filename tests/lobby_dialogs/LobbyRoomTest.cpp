// The lobby room's dialogs against a recording online manager: the player page and its pager, the
// buttons a selection allows, the wishes and the coin balance, the chat board's wrapping and limit,
// the coin stakes, and the invitation card opened, received, countered and read back.
#include "DialogsTestEnvironment.h"
#include "FakeOnlineManager.h"
#include "lobby/dialogs/CoinsOperator.h"
#include "lobby/dialogs/DlgInvite.h"
#include "lobby/dialogs/DlgLobby.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lobby::CoinsOperator;
using lobby::DlgInvite;
using lobby::DlgLobby;
using lobby::GuiManager;

// Builds a player id by writing 0x1000 + n into Data1 and leaving the rest zero, so Id(2) and
// Id(3) differ only in Data1 (0x1002 and 0x1003), and no Id(n) can equal a BotId, whose Data1
// stays zero.
CGuid Id(uint8_t n) {
    GUID raw{};
    raw.Data1 = 0x1000u + n;
    return CGuid(raw);
}

// Sets only the first byte of Data4, so ids of this shape are kept apart from the Id(n) players;
// the page tests give them to the rows named as bots.
CGuid BotId(uint8_t level) {
    GUID raw{};
    raw.Data4[0] = level;
    return CGuid(raw);
}

// The defaults are state 0 ("ready"), games 7 and play-for 7 (all three marks set), 1000 for the
// value shown in the second column, and 500 coins, which is above every stake.
Peer Player(const std::string& name, const CGuid& id, uint8_t state = 0, uint8_t games = 7, uint8_t playFor = 7,
            uint16_t coins = 500) {
    return Peer{name, id, ClientState{games, playFor, state, 1000, coins}};
}

// The two dialogs, registered as the controller registers them, answering to one recording manager.
struct Room {
    // Both dialogs are registered before LayoutDialogs runs, and each gets the recording manager
    // only after layout. The fake is declared before the dialogs, so it is built first and
    // destroyed last, while they still point at it.
    Room() {
        GuiManager& gui = GuiManager::Instance();
        gui.AddDialog(&lobby, DlgLobby::kId, "Players Online");
        gui.AddDialog(&card, DlgInvite::kId, "Invitation page");
        gui.LayoutDialogs();
        lobby.SetOnlineManager(&online);
        card.SetOnlineManager(&online);
    }
    FakeOnlineManager online;
    DlgLobby lobby;
    DlgInvite card;
};

// The room is built on the first call and shared by every LobbyRoom test. SetUp resets only the
// fake's fields, so whatever the dialogs hold, such as chat lines, a selection or an open card,
// carries over unless a test clears or reopens it.
Room& TheRoom() {
    static Room room;
    return room;
}

class LobbyRoom : public ::testing::Test {
protected:
    // Each test starts as Mirela, Id(1), with 500 coins and no recorded queries or peers.
    // TakeBeeps drains beeps left by earlier tests, so a test sees only the beeps it caused.
    void SetUp() override {
        online.own = Player("Mirela", Id(1));
        online.page.clear();
        online.queries.clear();
        online.ratingQueries.clear();
        online.connected.clear();
        online.spectators.clear();
        online.watched.Clear();
        online.settings = GameSettings();
        win::TakeBeeps();
    }

    // Reads one row's cell texts column by column. Per the page test, the columns are name, the
    // 1000 value, the games marks, the play-for marks, the state text and the "+" marks.
    std::vector<std::string> Row(int row) {
        std::vector<std::string> texts;
        lobby::GList& list = lobby.GetPlayerList();
        for (int column = 0; column < list.ColumnCount(); ++column)
            texts.push_back(list.GetColumn(column)->GetCell(row)->GetText());
        return texts;
    }

    // Dereferences the found item directly, so the id must name an item that exists in that
    // dialog.
    bool Disabled(lobby::Dialog& dialog, int id) { return dialog.FindItem(id)->IsDisabled(); }

    // The page is stored in the fake as well as shown, so lookups the dialog makes by id see the
    // same peers. It is shown as the first page, with the total equal to its length.
    void ShowPage(const std::vector<Peer>& page) {
        online.page = page;
        lobby.FillPlayers("Oak", static_cast<uint32_t>(page.size()), 0, 0, page, false);
    }

    FakeOnlineManager& online = TheRoom().online;
    DlgLobby& lobby = TheRoom().lobby;
    DlgInvite& card = TheRoom().card;
};

// Count is 5, and label indices run 0..4. The affordable count is the number of stakes not above
// the balance: 12 covers only 5 and 10, so it is 2, and any balance from 25 up covers all 5.
TEST(CoinStakes, LabelsAndAffordableStakes) {
    const CoinsOperator& coins = CoinsOperator::Instance();
    EXPECT_EQ(coins.Count(), 5);
    struct LabelCase {
        const char* label;
        int stake;
    };
    // A label not in the table, such as "30 coins", "Training" or the empty label, maps to stake
    // 0.
    for (const LabelCase& c : {LabelCase{"15 coins", 15}, LabelCase{"5 coins", 5}, LabelCase{"25 coins", 25},
                               LabelCase{"Training", 0}, LabelCase{"30 coins", 0}, LabelCase{"", 0}})
        EXPECT_EQ(coins.StakeOfLabel(c.label), c.stake) << c.label;
    EXPECT_EQ(coins.LabelOf(0), "5 coins");
    EXPECT_EQ(coins.LabelOf(4), "25 coins");
    // Indices outside 0..4 yield an empty label on both sides.
    EXPECT_EQ(coins.LabelOf(5), "");
    EXPECT_EQ(coins.LabelOf(-1), "");
    struct BalanceCase {
        int balance;
        int affordable;
        bool canAfford;
    };
    for (const BalanceCase& c : {BalanceCase{0, 0, false}, BalanceCase{4, 0, false}, BalanceCase{5, 1, true},
                                 BalanceCase{12, 2, true}, BalanceCase{25, 5, true}, BalanceCase{900, 5, true}}) {
        EXPECT_EQ(coins.CountAffordable(c.balance), c.affordable) << c.balance;
        EXPECT_EQ(coins.CanAfford(c.balance), c.canAfford) << c.balance;
    }
}

// Lines break at the last space that keeps a line at 40 characters or fewer, and that space is
// dropped. A word longer than 40 is cut hard at 40, and its rest continues with the following
// words ("aaaaa tail").
TEST(ChatBoard, LongTextsAreCutIntoLinesOfFortyLosingNothing) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string hundred(100, 'x');
    const std::string longWord = std::string(45, 'a') + " tail";
    // In the fox case, "the quick ... lazy" is 39 characters, and adding " dog" would make 43, so
    // the break falls there. The leading space in the "c" case is not used as a break, so the
    // first line keeps it and is cut at 40 as " " plus 39 c.
    const std::vector<Case> cases = {
        {"hello", {"hello"}},
        {hundred, {std::string(40, 'x'), std::string(40, 'x'), std::string(20, 'x')}},
        {longWord, {std::string(40, 'a'), "aaaaa tail"}},
        {"the quick brown fox jumps over the lazy dog again and again",
         {"the quick brown fox jumps over the lazy", "dog again and again"}},
        {std::string(40, 'b') + " next", {std::string(40, 'b'), "next"}},
        {" " + std::string(45, 'c'), {" " + std::string(39, 'c'), std::string(6, 'c')}},
        {std::string(40, 'd'), {std::string(40, 'd')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DlgLobby::WrapChatText(c.text), c.lines) << c.text;
}

// ClearChat is needed because the shared room keeps lines from earlier tests.
TEST_F(LobbyRoom, TheChatBoardNamesTheSenderOnceAndKeepsFortyEightLines) {
    lobby.ClearChat();
    lobby.AddChatLine("Otto", "");
    EXPECT_EQ(lobby.GetChatBoard().LineCount(), 0) << "an empty text adds nothing";
    lobby.AddChatLine("Otto", std::string(100, 'z'));
    lobby::GListScroll& board = lobby.GetChatBoard();
    // 100 characters wrap into 40, 40 and 20. The sender is written only in column 0 of the first
    // line, with a colon. Continuation lines leave column 0 empty and carry the text in column 1.
    ASSERT_EQ(board.LineCount(), 3);
    EXPECT_EQ(board.GetColumn(0)->GetCell(0)->GetText(), "Otto:");
    EXPECT_EQ(board.GetColumn(0)->GetCell(1)->GetText(), "");
    EXPECT_EQ(board.GetColumn(1)->GetCell(2)->GetText(), std::string(20, 'z'));
    // Sixty more lines overflow the board, which stays at kChatLines and drops the oldest lines.
    for (int line = 0; line < 60; ++line)
        lobby.AddChatLine("SERVER", "line " + std::to_string(line));
    EXPECT_EQ(board.LineCount(), DlgLobby::kChatLines);
    EXPECT_EQ(board.GetColumn(1)->GetCell(11)->GetText(), "line 59") << "the newest line is shown last";
}

// A full last page adds no empty page behind it, and an empty list is still one page.
TEST(PlayerPager, CountsWholePages) {
    struct Case {
        uint64_t first, total;
        int rowsPerPage;
        const char* text;
    };
    // The page number is first / rowsPerPage + 1, and the count is total / rowsPerPage rounded up,
    // with at least 1. For example, first 48 and total 82 give 48/24 + 1 = 3 and ceil(82/24) = 4,
    // while total 0 still gives "from 1".
    for (const Case& c :
         {Case{0, 24, 24, "page 1 from 1"}, Case{0, 25, 24, "page 1 from 2"}, Case{48, 82, 24, "page 3 from 4"},
          Case{0, 0, 24, "page 1 from 1"}, Case{24, 25, 24, "page 2 from 2"}, Case{24, 48, 24, "page 2 from 2"},
          Case{0, 5, 24, "page 1 from 1"}, Case{15, 16, 15, "page 2 from 2"}, Case{0, 15, 15, "page 1 from 1"}})
        EXPECT_EQ(lobby::GList::PageText(c.first, c.total, c.rowsPerPage), c.text) << c.first << " " << c.total;
}

// Index is the state value. States 1 and 2 share "busy", and 9 and 255 both fall back to "ready".
TEST(PlayerStates, TextsOfEveryState) {
    const std::vector<std::string> texts = {"ready",   "busy",     "busy", "Inviting You", "Negotiating",
                                            "playing", "watching", "away", "----",         "ready"};
    for (size_t state = 0; state < texts.size(); ++state)
        EXPECT_EQ(DlgLobby::StateText(static_cast<uint8_t>(state)), texts[state]) << state;
    EXPECT_STREQ(DlgLobby::StateText(255), "ready");
}

// Id(2), Id(3) and Id(4) are connected, Id(3) is a spectator and Id(4) is watched. The last column
// gains a "+" for each of these that holds, so Otto shows "+", Jasna "+ +" and Ivo "+ + +". The
// bot, which is none of them, shows "".
TEST_F(LobbyRoom, APageWritesRowsHeaderAndPageButtons) {
    online.connected = {Id(2), Id(3), Id(4)};
    online.spectators = {Id(3)};
    online.watched = Id(4);
    const std::vector<Peer> page = {Player("Bot Expert", BotId(3)), Player("Mirela", Id(1)),
                                    Player("Otto", Id(2), 5, 2, 4), Player("Jasna", Id(3), 3, 5, 1),
                                    Player("Ivo", Id(4), 9, 0, 0)};
    online.page = page;
    // A total of 30 with the first index at 24 gives page 24/24 + 1 = 2 of ceil(30/24) = 2.
    lobby.FillPlayers("Oak", 30, 24, 1, page, false);
    EXPECT_EQ(lobby.GetHeader(), "[Connected to: Oak  Online players now: 30]");
    EXPECT_EQ(Row(0), (std::vector<std::string>{"Bot Expert", "1000", "***", "***", "ready", ""}));
    // Each mark column shows bit i of the value at position i. Games 2 (binary 010) gives " * ",
    // and play-for 4 (binary 100) gives "  *". Jasna's play-for 1 puts the mark first as "*  ",
    // and Ivo's zeros show three spaces.
    EXPECT_EQ(Row(2), (std::vector<std::string>{"Otto", "1000", " * ", "  *", "playing", "+"}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"Jasna", "1000", "* *", "*  ", "Inviting You", "+ +"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"Ivo", "1000", "   ", "   ", "ready", "+ + +"}));
    EXPECT_EQ(lobby.GetPlayerList().GetPagerItem(lobby::GList::kPageTextId)->GetText(), "page 2 from 2");
    EXPECT_FALSE(lobby.GetPlayerList().GetPagerItem(lobby::GList::kPrevPageId)->IsDisabled());
    EXPECT_FALSE(lobby.GetPlayerList().GetPagerItem(lobby::GList::kNextPageId)->IsDisabled());

    // With a total of 0, the header drops the player count, and both pager buttons are disabled.
    lobby.FillPlayers("Oak", 0, 0, 0, {}, false);
    EXPECT_EQ(lobby.GetHeader(), "[Connected to: Oak]") << "no count without players online";
    EXPECT_TRUE(lobby.GetPlayerList().GetPagerItem(lobby::GList::kPrevPageId)->IsDisabled());
    EXPECT_TRUE(lobby.GetPlayerList().GetPagerItem(lobby::GList::kNextPageId)->IsDisabled());
}

// Row 0 is the own player, where nothing is allowed. The bot allows only play. Otto (state 5,
// playing) allows send and watch, Jasna (3) and Ivo (0) allow send and play, and Lena (7, away)
// allows send only. Refresh stays enabled throughout.
TEST_F(LobbyRoom, TheSelectedPlayerDecidesSendWatchAndPlay) {
    ShowPage({Player("Mirela", Id(1)), Player("Bot Master", BotId(2)), Player("Otto", Id(2), 5),
              Player("Jasna", Id(3), 3), Player("Ivo", Id(4), 0), Player("Lena", Id(5), 7)});
    // A message text is set first, because Send also needs something to send, as the check after
    // ClearMessage shows.
    lobby.GetMessageField()->SetText("hi");
    struct Case {
        int row;
        bool send, watch, play;
        const char* sendTo;
    };
    for (const Case& c : {Case{0, false, false, false, ""}, Case{1, false, false, true, ""},
                          Case{2, true, true, false, "Otto"}, Case{3, true, false, true, "Jasna"},
                          Case{4, true, false, true, "Ivo"}, Case{5, true, false, false, "Lena"}}) {
        lobby.GetPlayerList().SelectRow(c.row, false);
        lobby.OnListSelect(&lobby.GetPlayerList());
        EXPECT_EQ(!Disabled(lobby, DlgLobby::Send), c.send) << c.row;
        EXPECT_EQ(!Disabled(lobby, DlgLobby::Watch), c.watch) << c.row;
        EXPECT_EQ(!Disabled(lobby, DlgLobby::Play), c.play) << c.row;
        EXPECT_FALSE(Disabled(lobby, DlgLobby::Refresh));
        EXPECT_EQ(lobby.GetSendTo().GetText(), c.sendTo) << c.row;
    }
    lobby.ClearMessage(false);
    EXPECT_TRUE(Disabled(lobby, DlgLobby::Send)) << "nothing to send";

    // A new page keeps the selected player selected where it now stands.
    const std::vector<Peer> moved = {Player("Jasna", Id(3), 3), Player("Ivo", Id(4), 0), Player("Lena", Id(5), 7)};
    // Lena was selected last. Her guid stays selected and is found at row 2 of the new page.
    lobby.FillPlayers("Oak", 6, 3, 0, moved, false);
    EXPECT_EQ(lobby.GetSelectedGuid(), Id(5).GetGuid());
    EXPECT_EQ(lobby.GetPlayerList().GetSelectedRow(), 2);
}

// Neither FillPlayers nor SelectRow sends a query, so exactly the five Query calls are recorded.
TEST_F(LobbyRoom, RequestsAnchorOnTheSelectedOrFirstRow) {
    lobby.FillPlayers("Oak", 0, 0, 0, {}, false);
    lobby.QueryPage();
    lobby.QueryNextPage();
    ShowPage({Player("A", Id(10)), Player("B", Id(11)), Player("C", Id(12))});
    lobby.FillPlayers("Oak", 40, 24, 13, online.page, false);
    lobby.GetPlayerList().SelectRow(2, false);
    lobby.QueryPage();
    lobby.QueryPrevPage();
    lobby.QueryNextPage();
    ASSERT_EQ(online.queries.size(), 5u);
    struct Expected {
        CGuid anchor;
        int32_t offset;
        uint32_t first;
    };
    // With an empty list, both requests carry a null anchor, offset 0 and first index 0. On the
    // filled page with row 2 (Id(12)) selected, a refresh anchors on that row with offset -2, so
    // the page starts where it did. Previous and next anchor on the first row with offsets -24 and
    // +24. The first index stays 24, and every request asks for 24 rows.
    const std::vector<Expected> expected = {
        {CGuid(), 0, 0}, {CGuid(), 0, 0}, {Id(12), -2, 24}, {Id(10), -24, 24}, {Id(10), 24, 24}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(online.queries[i].anchor, expected[i].anchor.GetGuid()) << i;
        EXPECT_EQ(online.queries[i].offset, expected[i].offset) << i;
        EXPECT_EQ(online.queries[i].firstIndex, expected[i].first) << i;
        EXPECT_EQ(online.queries[i].count, 24u) << i;
    }
}

TEST_F(LobbyRoom, AStateChangeRewritesThatPlayersRow) {
    ShowPage({Player("Otto", Id(2), 0), Player("Ivo", Id(4), 0)});
    online.page[1].State.State = 5;
    // The peer passed carries only an id and a default state, so the state 5 shown can come only
    // from the fake's page entry for that id.
    lobby.UpdatePlayer(Peer{"", Id(4), {}});
    EXPECT_EQ(Row(1)[4], "playing");
    EXPECT_EQ(lobby.FindPlayer(Id(4))->State.State, 5);
    lobby.UpdatePlayer(Peer{"", Id(9), {}});
    EXPECT_EQ(Row(0)[4], "ready") << "a player not on the page changes nothing";
}

TEST_F(LobbyRoom, WishesFollowTheServerAndTheBalance) {
    struct Case {
        uint16_t coins;
        uint8_t games, playFor;
        uint8_t shownGames, shownPlayFor;
    };
    // With 4 coins, below the smallest stake of 5, the play-for value 4 bit is cleared, so 7 is
    // shown as 3. The card tests below show play-for 4 as the coin way. With enough coins, the
    // server's wishes are shown as given.
    for (const Case& c : {Case{500, 7, 7, 7, 7}, Case{4, 7, 7, 7, 3}, Case{500, 2, 5, 2, 5}, Case{0, 0, 0, 0, 0}}) {
        online.own.State.Coins = c.coins;
        lobby.ApplyPreferences(ClientState{c.games, c.playFor, 0, 0, 0});
        const ClientState shown = lobby.GetPreferences();
        EXPECT_EQ(shown.Games, c.shownGames) << c.coins << " " << int{c.games};
        EXPECT_EQ(shown.PlayFor, c.shownPlayFor) << c.coins << " " << int{c.playFor};
        EXPECT_EQ(shown.State, 0);
    }
    online.own.State.Coins = 500;
    lobby.ApplyPreferences(ClientState{7, 7, 0, 0, 0});
    // At 500 coins, the Coins wish has two choices. At 3 coins, RefreshCoins leaves a single fixed
    // "no".
    EXPECT_EQ(lobby.GetWish(DlgLobby::Coins).ChoiceCount(), 2);
    online.own.State.Coins = 3;
    lobby.RefreshCoins();
    EXPECT_EQ(lobby.GetWish(DlgLobby::Coins).ChoiceCount(), 1) << "below the smallest stake: a fixed no";
    EXPECT_EQ(lobby.GetWish(DlgLobby::Coins).GetText(), "no");
    EXPECT_EQ(lobby.GetCoinCounter().GetChild(0)->image, 43) << "the counter's left cap";

    // Stepping the Pool wish and issuing its switch command sends one preference update. The own
    // state the fake then holds shows games 6, and a new page query follows.
    const int before = online.preferenceUpdates;
    lobby.GetWish(DlgLobby::Pool).Next();
    lobby.OnCommand(lobby.GetWish(DlgLobby::Pool).GetSwitch());
    EXPECT_EQ(online.preferenceUpdates, before + 1) << "a changed wish is sent";
    EXPECT_EQ(online.own.State.Games, 6);
    EXPECT_FALSE(online.queries.empty()) << "and the page asked for again";
}

// ---- invitation card ----

TEST_F(LobbyRoom, NoCommonGameOrWayToPlayBeepsAndKeepsTheCardClosed) {
    struct Case {
        uint8_t ownGames, ownPlayFor, otherGames, otherPlayFor;
    };
    // Own games 1 AND other games 6 is 0, so there is no common game. Own play-for 2 AND other
    // play-for 5 is 0, so there is no common way to play. Each case is refused with one 700 Hz,
    // 400 ms beep.
    for (const Case& c : {Case{1, 7, 6, 7}, Case{7, 2, 7, 5}}) {
        const Peer own = Player("Mirela", Id(1), 0, c.ownGames, c.ownPlayFor);
        EXPECT_FALSE(card.OpenCard(own, Player("Otto", Id(2), 0, c.otherGames, c.otherPlayFor), GameSettings()));
        const std::vector<win::BeepRecord> beeps = win::TakeBeeps();
        ASSERT_EQ(beeps.size(), 1u);
        EXPECT_EQ(beeps[0].frequency, 700u);
        EXPECT_EQ(beeps[0].milliseconds, 400u);
    }
}

TEST_F(LobbyRoom, AnOwnCardOffersOnlyWhatBothShare) {
    GameSettings settings;
    settings.Type = 4;
    settings.ShotTime = 120;
    settings.Room = 5;
    settings.Private = true;
    settings.FirstShot = Id(2);
    // 7 AND 2 leaves only games bit 2, which reads "snooker", so the asked Type 4 cannot be
    // offered. Shot time 120 shows as "2 min", and first shot Id(2) shows as "Otto". An own card
    // labels its buttons "back" and "send" and is not marked as received.
    ASSERT_TRUE(card.OpenCard(Player("Mirela", Id(1), 0, 7, 7), Player("Otto", Id(2), 0, 2, 7), settings));
    EXPECT_EQ(card.GetTitle().GetText(), "[Invitation card for: Otto ]");
    lobby::SignedSwitchControl& games = card.GetSetting(0);
    ASSERT_EQ(games.ChoiceCount(), 1);
    EXPECT_EQ(games.GetText(), "snooker") << "nine-ball is not common, so the only choice stays";
    EXPECT_EQ(card.GetSetting(1).GetText(), "Training");
    EXPECT_EQ(card.GetSetting(2).GetText(), "Otto");
    EXPECT_EQ(card.GetSetting(3).GetText(), "2 min");
    EXPECT_EQ(card.GetSetting(4).GetText(), "no");
    EXPECT_EQ(card.GetSetting(5).GetText(), "castle");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Decline), "back");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "send");
    EXPECT_FALSE(card.IsReceived());
}

TEST_F(LobbyRoom, AStakeAboveTheBalanceIsMarkedAndCannotBeStarted) {
    const Peer own = Player("Mirela", Id(1), 0, 7, 4, 12);
    GameSettings settings;
    settings.Type = 1;
    settings.Coins = 25;
    settings.PlayerA = Id(2);
    // A balance of 12 affords only the 5 and 10 stakes, so the cost switch has two choices. The
    // received 25 drops to the highest affordable stake, "10 coins", with a starred note naming
    // the received stake. Because a setting changed, the button reads "send" rather than "start
    // game".
    ASSERT_TRUE(card.ShowInvitation(own, Player("Otto", Id(2), 0, 7, 4), settings, false));
    lobby::SignedSwitchControl& cost = card.GetSetting(1);
    ASSERT_EQ(cost.ChoiceCount(), 2);
    EXPECT_EQ(cost.IndexOf("5 coins"), 0);
    EXPECT_EQ(cost.GetText(), "10 coins");
    EXPECT_EQ(card.GetChangeRow(1).GetText(), "*was: 25 coins");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "send");
    EXPECT_EQ(card.GetTitle().GetText(), "[Invitation card from: Otto ]");
}

// With coins the only common way and no stake affordable, "send" would send a training game nobody
// offered: it is disabled and the card says why.
TEST_F(LobbyRoom, NoAffordableStakeDisablesSendAndSaysWhy) {
    // With 4 coins, no stake is affordable, so the cost switch is empty. Reopening with 5 coins
    // re-enables Send and clears the explanation line, so each OpenCard rebuilds this state.
    ASSERT_TRUE(card.OpenCard(Player("Mirela", Id(1), 0, 7, 4, 4), Player("Otto", Id(2), 0, 7, 4), GameSettings()));
    EXPECT_EQ(card.GetSetting(1).ChoiceCount(), 0);
    EXPECT_TRUE(Disabled(card, DlgInvite::Send));
    EXPECT_FALSE(card.GetReceivedLine().GetText().empty());
    ASSERT_TRUE(card.OpenCard(Player("Mirela", Id(1), 0, 7, 4, 5), Player("Otto", Id(2), 0, 7, 4), GameSettings()));
    EXPECT_FALSE(Disabled(card, DlgInvite::Send)) << "a 5-coin stake can be offered";
    EXPECT_EQ(card.GetReceivedLine().GetText(), "");
}

TEST_F(LobbyRoom, RatingsRelabelTheRatingChoiceOnly) {
    GameSettings settings;
    settings.Type = 2;
    settings.Points = 1;
    ASSERT_TRUE(card.OpenCard(Player("Mirela", Id(1)), Player("Otto", Id(2)), settings));
    ASSERT_EQ(card.GetSetting(0).GetText(), "snooker");
    // The label pairs the opponent's side (0) with the own side, which is the settings' Points
    // value of 1.
    ASSERT_EQ(card.GetSetting(1).GetText(), "Rating (0/1)") << "the settings' points, the opponent's side first";
    // A rating is applied only when both the player id and the game type match the card. Here
    // Id(3) and game 4 are ignored.
    card.ShowRatings(Id(3), 2, 50, 50);
    card.ShowRatings(Id(2), 4, 50, 50);
    EXPECT_EQ(card.GetSetting(1).GetText(), "Rating (0/1)") << "another player or another game";
    card.ShowRatings(Id(2), 2, 12, -8);
    EXPECT_EQ(card.GetSetting(1).GetText(), "Rating (12/-8)");
    GameSettings read;
    // Relabelling does not change the value read back, so Points stays 1 with no coins, and the
    // type is unchanged.
    card.ReadSettings(read);
    EXPECT_EQ(read.Points, 1);
    EXPECT_EQ(read.Coins, 0);
    EXPECT_EQ(read.Type, 2);

    online.ratingQueries.clear();
    // Issuing the PlayTo command resets the label to plain "Rating" and sends exactly one rating
    // query, for the opponent Id(2).
    card.OnCommand(card.FindItem(DlgInvite::PlayTo));
    EXPECT_EQ(card.GetSetting(1).GetText(), "Rating") << "the label waits for the new game's ratings";
    ASSERT_EQ(online.ratingQueries.size(), 1u);
    EXPECT_EQ(online.ratingQueries[0].first, Id(2).GetGuid());
}

TEST_F(LobbyRoom, AChangedSettingOnAReceivedCardIsStarredUntilChangedBack) {
    // A received card left unchanged offers "start game" and "decline".
    ASSERT_TRUE(card.ShowInvitation(Player("Mirela", Id(1)), Player("Otto", Id(2)), GameSettings(), false));
    EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "start game");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Decline), "decline");
    lobby::SignedSwitchControl& room = card.GetSetting(5);
    room.Next();
    card.OnCommand(card.FindItem(DlgInvite::Room));
    EXPECT_EQ(card.GetChangeRow(5).GetText(), "*");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "send");
    // Two more steps bring the room back to the received value. The star clears, and "start game"
    // returns.
    room.Next();
    room.Next();
    card.OnCommand(card.FindItem(DlgInvite::Room));
    EXPECT_EQ(card.GetChangeRow(5).GetText(), "");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "start game");
}

TEST_F(LobbyRoom, ACounterOfferNamesWhatWasOffered) {
    GameSettings offer;
    offer.Type = 1;
    offer.ShotTime = 60;
    ASSERT_TRUE(card.OpenCard(Player("Mirela", Id(1)), Player("Otto", Id(2)), offer));
    GameSettings counter = offer;
    counter.Type = 4;
    counter.Room = 1;
    // Passing true shows the received card against the offer made just before. Changed rows name
    // the earlier value without a star, unchanged rows stay empty, and the card can still be
    // started.
    ASSERT_TRUE(card.ShowInvitation(Player("Mirela", Id(1)), Player("Otto", Id(2)), counter, true));
    EXPECT_EQ(card.GetChangeRow(0).GetText(), "was: 8-Ball");
    EXPECT_EQ(card.GetChangeRow(3).GetText(), "");
    EXPECT_EQ(card.GetChangeRow(5).GetText(), "was: queen");
    EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "start game");
}

// Whatever an earlier card showed, a received card shows exactly what was received, and starting it
// unchanged sends those settings back.
TEST_F(LobbyRoom, AReceivedCardShowsAndSendsBackExactlyWhatWasReceived) {
    struct Case {
        uint8_t type;
        uint16_t shotTime;
        uint16_t coins;
        uint16_t points;
        const char* game;
        const char* time;
    };
    GameSettings earlier;
    earlier.Type = 4;
    earlier.ShotTime = 60;
    earlier.Room = 2;
    for (const Case& c : {Case{8, 300, 0, 0, "straight pool", "5 min"}, Case{4, 600, 10, 0, "9-ball", "10 min"},
                          Case{2, 180, 0, 1, "snooker", "3 min"}, Case{1, 120, 25, 0, "8-Ball", "2 min"}}) {
        // Each round first opens an own card with a different game, shot time and room, so the
        // received card has to replace them all.
        ASSERT_TRUE(card.OpenCard(Player("Mirela", Id(1)), Player("Otto", Id(2)), earlier));
        GameSettings received;
        received.PlayerA = Id(2);
        received.PlayerB = Id(1);
        received.Type = c.type;
        received.ShotTime = c.shotTime;
        received.Coins = c.coins;
        received.Points = received.Points2 = c.points;
        received.Room = 1;
        received.Private = true;
        received.FirstShot = Id(2);
        received.Message = "good luck";
        ASSERT_TRUE(card.ShowInvitation(Player("Mirela", Id(1)), Player("Otto", Id(2)), received, false));
        EXPECT_EQ(card.GetSetting(0).GetText(), c.game);
        EXPECT_EQ(card.GetSetting(3).GetText(), c.time);
        EXPECT_EQ(card.GetReceivedLine().GetText(), "good luck");
        EXPECT_EQ(card.GetButtonText(DlgInvite::Send), "start game") << c.game;
        GameSettings answer;
        // Reading the card swaps the players: the own player (Id(1)) becomes PlayerA and the
        // sender becomes PlayerB. All the other fields come back exactly as received.
        card.ReadSettings(answer);
        EXPECT_EQ(answer.Type, received.Type) << c.game;
        EXPECT_EQ(answer.ShotTime, received.ShotTime) << c.game;
        EXPECT_EQ(answer.Coins, received.Coins) << c.game;
        EXPECT_EQ(answer.Points, received.Points) << c.game;
        EXPECT_EQ(answer.Room, received.Room);
        EXPECT_EQ(answer.Private, received.Private);
        EXPECT_EQ(answer.FirstShot, received.FirstShot.GetGuid());
        EXPECT_EQ(answer.PlayerA, Id(1).GetGuid()) << "the card is read as the own player's answer";
        EXPECT_EQ(answer.PlayerB, Id(2).GetGuid());
        // The next round's earlier card keeps the received fields but switches back to game 4 and
        // 60 seconds, so it again differs from the next received case.
        earlier = received;
        earlier.Type = 4;
        earlier.ShotTime = 60;
    }
}

}  // namespace
