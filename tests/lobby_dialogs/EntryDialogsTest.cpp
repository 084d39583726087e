/*
 * Exercises the entry dialogs (server list, login, nickname and settings), which are built and
 * registered once through a function-local static. Every test therefore shares the same dialog
 * objects and first resets the state it checks. The server tests feed rows through SetServers and
 * UpdateServer, read the cells back column by column, and expire timed rows through DropExpired.
 * The login and nickname tests type through the GUI manager's key handler, so the text reaches
 * whichever field holds the focus.
 */
#include "DialogsTestEnvironment.h"
#include "lobby/dialogs/DlgLogin.h"
#include "lobby/dialogs/DlgName.h"
#include "lobby/dialogs/DlgServers.h"
#include "lobby/dialogs/DlgSettings.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lobby::DlgServers;
using lobby::GuiManager;

// The description is derived from the name and MaxPlayers is fixed at 64, so a row reads e.g.
// "Oak", "Tables for Oak", with players shown as "0/64".
ServerInfo Server(const std::string& address, const std::string& name, int ping, int players) {
    ServerInfo info;
    info.Address = address;
    info.ServerName = name;
    info.Description = "Tables for " + name;
    info.Ping = ping;
    info.PlayersCount = players;
    info.MaxPlayers = 64;
    return info;
}

// The entry dialogs, registered once as the controller registers them.
struct EntryDialogs {
    // All four dialogs are added under their ids and titles before the single layout pass.
    EntryDialogs() {
        GuiManager& gui = GuiManager::Instance();
        gui.AddDialog(&login, lobby::DlgLogin::kId, "Login");
        gui.AddDialog(&name, lobby::DlgName::kId, "Nick name");
        gui.AddDialog(&servers, DlgServers::kId, "Available Servers");
        gui.AddDialog(&settings, lobby::DlgSettings::kId, "Settings");
        gui.LayoutDialogs();
    }
    lobby::DlgLogin login;
    lobby::DlgName name;
    DlgServers servers;
    lobby::DlgSettings settings;
};

// Built on first use and kept until exit, so whatever one test leaves in a dialog is still there
// for the next.
EntryDialogs& Dialogs() {
    static EntryDialogs dialogs;
    return dialogs;
}

// Reads one row's cell texts in column order; a row past the data reads as empty strings, as the
// pager test relies on.
std::vector<std::string> Row(DlgServers& dialog, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < dialog.GetList().ColumnCount(); ++column)
        texts.push_back(dialog.GetList().GetColumn(column)->GetCell(row)->GetText());
    return texts;
}

const lobby::FrameItem* Item(lobby::Dialog& dialog, int id) { return dialog.FindItem(id); }

// Each character goes to the GUI manager as a key press; the cast keeps bytes above 127 from
// turning into negative key codes.
void Type(const char* text) {
    for (; *text; ++text)
        GuiManager::Instance().OnKey(static_cast<unsigned char>(*text), true);
}

TEST(EntryDialogs, ServerRowsFollowTheListAndTheAnswers) {
    DlgServers& servers = Dialogs().servers;
    servers.Clear(false);
    EXPECT_TRUE(servers.GetStatusLine().IsVisible());
    EXPECT_EQ(servers.GetStatusLine().GetText(), "Waiting for list of servers...");
    EXPECT_TRUE(Item(servers, DlgServers::Connect)->IsDisabled());

    servers.SetServers({}, DlgServers::kNoDeadline);
    EXPECT_EQ(servers.GetStatusLine().GetText(), "There are no active servers.");
    EXPECT_TRUE(Item(servers, DlgServers::Connect)->IsDisabled()) << "an empty list cannot be joined";
    EXPECT_EQ(servers.GetSelected(), nullptr);

    // A ping of -1 is shown as "----", as row 1 below checks.
    servers.SetServers({Server("IP:127.0.0.1:29000", "Bramble", -1, 0), Server("IP:127.0.0.1:29001", "Oak", -1, 0)},
                       DlgServers::kNoDeadline);
    EXPECT_FALSE(servers.GetStatusLine().IsVisible());
    EXPECT_FALSE(Item(servers, DlgServers::Connect)->IsDisabled());
    ASSERT_NE(servers.GetSelected(), nullptr);
    EXPECT_EQ(servers.GetSelected()->ServerName, "Bramble") << "the first row is selected";
    EXPECT_EQ(Row(servers, 1), (std::vector<std::string>{"Oak", "Tables for Oak", "----", "0/64"}));

    // Both answers come from Oak's address, so the second overwrites that row's ping and players
    // instead of adding a row, leaving "9" and "4/64".
    servers.UpdateServer(Server("IP:127.0.0.1:29001", "Oak", 12, 3), 5000);
    servers.UpdateServer(Server("IP:127.0.0.1:29001", "Oak", 9, 4), 6000);
    EXPECT_EQ(servers.RowCount(), 2) << "answers from one address update one row";
    EXPECT_EQ(Row(servers, 1), (std::vector<std::string>{"Oak", "Tables for Oak", "9", "4/64"}));
}

// The pager counts pages of 15 servers (one page at least) and its buttons page through them.
TEST(EntryDialogs, ServerPagesOfFifteen) {
    DlgServers& servers = Dialogs().servers;
    lobby::GList& list = servers.GetList();
    const auto pager = [&list] { return list.GetPagerItem(lobby::GList::kPageTextId)->GetText(); };
    servers.Clear(false);
    EXPECT_EQ(pager(), "page 1 from 1");
    std::vector<ServerInfo> many;
    for (int i = 0; i < 16; ++i)
        many.push_back(Server("IP:127.0.0.1:" + std::to_string(29200 + i), "Table " + std::to_string(i), 5, 1));
    // Exactly 15 servers still fit on one page, so the pager reads one page and next-page stays
    // disabled.
    servers.SetServers({many.begin(), many.begin() + 15}, DlgServers::kNoDeadline);
    EXPECT_EQ(pager(), "page 1 from 1") << "a full page is one page";
    EXPECT_TRUE(list.GetPagerItem(lobby::GList::kNextPageId)->IsDisabled());
    // The sixteenth server arrives as an answer, not in the list, and still adds a row: 16 rows
    // make two pages.
    servers.UpdateServer(many[15], 9000);
    EXPECT_EQ(pager(), "page 1 from 2");
    EXPECT_FALSE(list.GetPagerItem(lobby::GList::kNextPageId)->IsDisabled());
    // Page 2 holds only Table 15, so its row 1 is empty and the selection moves to that page's
    // first row.
    servers.OnListNextPage(&list);
    EXPECT_EQ(pager(), "page 2 from 2");
    EXPECT_EQ(Row(servers, 0)[0], "Table 15");
    EXPECT_EQ(Row(servers, 1)[0], "");
    EXPECT_EQ(servers.GetSelected()->ServerName, "Table 15");
    EXPECT_FALSE(list.GetPagerItem(lobby::GList::kPrevPageId)->IsDisabled());
    // Back on page 1, its last row (index 14) is Table 14 again.
    servers.OnListPrevPage(&list);
    EXPECT_EQ(Row(servers, 14)[0], "Table 14");
}

TEST(EntryDialogs, LocalServersThatStopAnsweringDisappear) {
    DlgServers& servers = Dialogs().servers;
    servers.Clear(false);
    // Deadlines of 7000 and 12000; Cellar, added first, starts as the selection.
    servers.UpdateServer(Server("IP:127.0.0.1:29100", "Cellar", 3, 1), 7000);
    servers.UpdateServer(Server("IP:127.0.0.1:29101", "Attic", 4, 2), 12000);
    EXPECT_EQ(servers.GetSelected()->ServerName, "Cellar");
    servers.DropExpired(6999);
    EXPECT_EQ(servers.RowCount(), 2);
    // At 6999 Cellar's deadline of 7000 is still ahead. At 7000 it has passed, so Cellar is
    // dropped and Attic moves up to row 0 and becomes the selection.
    servers.DropExpired(7000);
    ASSERT_EQ(servers.RowCount(), 1) << "a deadline that is not later than now has passed";
    EXPECT_EQ(servers.GetSelected()->ServerName, "Attic");
    EXPECT_EQ(Row(servers, 1)[0], "") << "the list is written again";
    // In 32-bit unsigned arithmetic the sum wraps to 19984, later than Attic's 12000, so a clock
    // that has wrapped still counts the deadline as passed.
    servers.DropExpired(0xFFFFFFF0u + 20000u);
    EXPECT_EQ(servers.RowCount(), 0) << "deadlines are compared across the clock's wrap";
    EXPECT_EQ(servers.GetStatusLine().GetText(), "There are no active servers.");
}

TEST(EntryDialogs, LoginNeedsNameAndPasswordNicknameOnlyAName) {
    GuiManager& gui = GuiManager::Instance();
    lobby::DlgLogin& login = Dialogs().login;
    // Both fields are emptied first because the shared dialog may still hold text from an earlier
    // test or repetition.
    login.SetName("");
    login.SetPassword("");
    gui.ShowDialog(lobby::DlgLogin::kId, false);
    EXPECT_TRUE(Item(login, lobby::DlgLogin::Login)->IsDisabled());
    Type("mirela");
    EXPECT_EQ(login.GetName(), "mirela") << "the name field has the focus";
    EXPECT_TRUE(Item(login, lobby::DlgLogin::Login)->IsDisabled()) << "a name without a password";
    // Tab moves the focus to the password field, so the next typed text becomes the password; only
    // with both fields filled is Login enabled.
    gui.OnKey(win::VK_TAB, false);
    Type("s3cret");
    EXPECT_EQ(login.GetPassword(), "s3cret");
    EXPECT_FALSE(Item(login, lobby::DlgLogin::Login)->IsDisabled());

    lobby::DlgName& name = Dialogs().name;
    // The nickname dialog needs only a name: typing one enables Connect.
    name.SetName("");
    gui.ShowDialog(lobby::DlgName::kId, false);
    EXPECT_TRUE(Item(name, lobby::DlgName::Connect)->IsDisabled());
    Type("otto");
    EXPECT_FALSE(Item(name, lobby::DlgName::Connect)->IsDisabled());
}

TEST(EntryDialogs, SettingsStartOnTheInternetWithTheDefaultPort) {
    lobby::DlgSettings& settings = Dialogs().settings;
    // Nothing in these tests changes the settings dialog, so these values are the state it starts
    // in.
    EXPECT_FALSE(settings.IsLanMode());
    EXPECT_EQ(settings.GetPort(), "23577");
    EXPECT_TRUE(Item(settings, 58)->IsDisabled());
}

}  // namespace
