#include "lobby/app/TestDriver.h"

#include "lobby/app/Application.h"
#include "lobby/app/Druvel.h"
#include "lobby/browser/HTMLWindow.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/SignedSwitchControl.h"
#include "online/module/NetDirector.h"
#include "online/net/ClientOnlineManager.h"
#include "platform/browser/Browser.h"
#include "platform/sys/Browser.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MessageBox.h"
#include "platform/win/Win.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lobby {

TestDriver::TestDriver() { m_active = sys::IsTestMode() && m_script.Load(std::getenv("PV_LOBBY_SCRIPT")); }

void TestDriver::Step() {
    std::string line, timedOut;
    if (!m_active || !m_script.Next(line, timedOut))
        return;
    if (!timedOut.empty())
        std::fprintf(stderr, "test script: %s not seen in time\n", timedOut.c_str());
    Run(line);
}

void TestDriver::Run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    win::HWND window = GetMainWindow();
    if (command == "wait") {
        uint32_t ms = 0;
        words >> ms;
        m_script.Pause(ms);
    } else if (command == "key" || command == "char") {
        int code = 0;
        words >> code;
        win::PostMessage(window, command == "key" ? win::WM_KEYDOWN : win::WM_CHAR, static_cast<win::WPARAM>(code), 0);
    } else if (command == "mouse") {
        std::string kind;
        int x = 0, y = 0;
        words >> kind >> x >> y;
        const win::UINT message = kind == "down" ? win::WM_LBUTTONDOWN
                                  : kind == "up" ? win::WM_LBUTTONUP
                                                 : win::WM_MOUSEMOVE;
        // A person's button stays held between the press and the release (the slider's auto-repeat asks).
        if (kind == "down" || kind == "up")
            win::SetAsyncKeyState(win::VK_LBUTTON, kind == "down");
        win::PostMessage(window, message, kind == "down" ? win::MK_LBUTTON : 0, win::MakeLParam(x, y));
    } else if (command == "click") {
        int id = 0;
        words >> id;
        Click(id);
    } else if (command == "await") {
        // await <dialog id> <ms>: the script holds until the dialog is shown.
        int id = 0;
        uint32_t ms = 0;
        words >> id >> ms;
        Await(
            [id] {
                const Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
                return dialog && dialog->GetId() == id;
            },
            "dialog " + std::to_string(id), ms);
    } else if (command == "awaitping" || command == "awaitempty") {
        // Until a listed server has answered, or until the list is empty.
        uint32_t ms = 0;
        words >> ms;
        const bool empty = command == "awaitempty";
        Await(
            [empty] {
                const DlgServers& servers = GetDruvel().GetServerList();
                if (empty)
                    return servers.RowCount() == 0;
                for (const auto& [server, deadline] : servers.GetRows())
                    if (server.Ping >= 0)
                        return true;
                return false;
            },
            empty ? "an empty server list" : "a server's ping", ms);
    } else if (command == "awaitnews") {
        // Until the daily news page and its style sheets are in.
        uint32_t ms = 0;
        words >> ms;
        Await(
            [] {
                HTMLWindow* host = GetDruvel().GetDailyNews().GetHost();
                return host && host->GetBrowser() && host->GetBrowser()->HasDocument();
            },
            "the daily news page", ms);
    } else if (command == "awaitplayer" || command == "awaitchat") {
        // awaitplayer <ms> <name>[|<cell>...]: until the lobby's page shows the player's row beginning
        // with those cells;
        // awaitchat <ms> <text>: until a chat board line holds the text.
        uint32_t ms = 0;
        std::string text;
        words >> ms;
        std::getline(words >> std::ws, text);
        if (command == "awaitplayer")
            Await([text] { return LobbyRowShows(text); }, "player " + text, ms);
        else
            Await(
                [text] {
                    for (const auto& [name, message] : ChatLines())
                        if (message.find(text) != std::string::npos)
                            return true;
                    return false;
                },
                "chat line " + text, ms);
    } else if (command == "awaittext") {
        // awaittext <ms> <text>: until the current dialog's text holds the text.
        uint32_t ms = 0;
        std::string text;
        words >> ms;
        std::getline(words >> std::ws, text);
        Await(
            [text] {
                const Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
                return dialog && dialog->GetText().find(text) != std::string::npos;
            },
            "dialog text " + text, ms);
    } else if (command == "awaitrest") {
        // awaitrest <ms>: until the current dialog is painted and no fade or transition runs.
        uint32_t ms = 0;
        words >> ms;
        Await([] { return GuiManager::Instance().IsAtRest(); }, "a screen at rest", ms);
    } else if (command == "awaititem") {
        // awaititem <id> <ms> <text>: until the current dialog's item shows the text.
        int id = 0;
        uint32_t ms = 0;
        std::string text;
        words >> id >> ms;
        std::getline(words >> std::ws, text);
        Await(
            [id, text] {
                Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
                const FrameItem* item = dialog ? dialog->FindItem(id) : nullptr;
                return item && item->GetText() == text;
            },
            "item " + std::to_string(id) + " " + text, ms);
    } else if (command == "awaitstate") {
        // awaitstate <state> <ms>: until the own player's state is that value.
        int state = 0;
        uint32_t ms = 0;
        words >> state >> ms;
        Await(
            [state] {
                const ClientOnlineManager* online = GetClientOnlineManager();
                return online && online->GetOwnPlayer().State.State == state;
            },
            "own state " + std::to_string(state), ms);
    } else if (command == "state") {
        // The own state and the game settings last agreed.
        const ClientOnlineManager* online = GetClientOnlineManager();
        if (online) {
            const GameSettings& game = online->GetGameSettings();
            std::fprintf(stderr, "state %d game %d coins %d time %d room %d\n", online->GetOwnPlayer().State.State,
                         game.Type, game.Coins, game.ShotTime, game.Room);
        }
    } else if (command == "pick") {
        std::string name;
        std::getline(words >> std::ws, name);
        PickPlayer(name);
    } else if (command == "players") {
        ReportPlayers();
    } else if (command == "chat") {
        for (const auto& [name, message] : ChatLines())
            std::fprintf(stderr, "chat %s|%s\n", name.c_str(), message.c_str());
    } else if (command == "card") {
        ReportCard();
    } else if (command == "type") {
        std::string text;
        std::getline(words >> std::ws, text);
        for (unsigned char c : text)
            win::PostMessage(window, win::WM_CHAR, c, 0);
    } else if (command == "row") {
        int row = 0;
        words >> row;
        ClickServerRow(row);
    } else if (command == "servers") {
        ReportServers();
    } else if (command == "text") {
        const Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
        std::fprintf(stderr, "text %s\n", dialog ? dialog->GetText().c_str() : "");
    } else if (command == "awaitwindow") {
        // awaitwindow <outer|client> <width> <height> <ms>: the window has that size and shows the
        // surface fitted to it.
        std::string part;
        int width = 0, height = 0;
        uint32_t ms = 0;
        words >> part >> width >> height >> ms;
        Await([window, part, width, height] { return WindowShows(window, part == "outer", width, height); },
              part + " size " + std::to_string(width) + " x " + std::to_string(height), ms);
    } else if (command == "window") {
        win::RECT outer;
        win::GetWindowRect(window, &outer);
        std::fprintf(stderr, "window %d %d %d %d\n", outer.left, outer.top, outer.right - outer.left,
                     outer.bottom - outer.top);
    } else if (command == "title") {
        std::fprintf(stderr, "title %s\n", win::GetWindowText(window).c_str());
    } else if (command == "close") {
        win::PostMessage(window, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    } else if (command == "dialog") {
        const Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
        std::fprintf(stderr, "dialog %d\n", dialog ? dialog->GetId() : 0);
    } else if (command == "shot") {
        std::string path;
        words >> path;
        Snapshot(path);
    } else if (command == "quit") {
        QuitApplication();
    } else if (!RunGameLine(command, words)) {
        std::fprintf(stderr, "test script: unknown line '%s'\n", line.c_str());
    }
}

bool TestDriver::WindowShows(win::HWND window, bool outer, int width, int height) {
    win::RECT rect, client;
    if (!win::GetWindowRect(window, &rect) || !win::GetClientRect(window, &client))
        return false;
    if (!outer)
        rect = client;
    if (rect.right - rect.left != width || rect.bottom - rect.top != height)
        return false;
    std::vector<uint32_t> pixels;
    int shownWidth = 0, shownHeight = 0;
    return GuiManager::Instance().ReadPresentedPixels(pixels, shownWidth, shownHeight) && shownWidth == client.right &&
           shownHeight == client.bottom;
}

void TestDriver::Await(std::function<bool()> done, const std::string& what, uint32_t ms) {
    m_script.Await(std::move(done), what, ms);
}

namespace {

// A player's identifier as a script names it: "bot <level>", or a file holding the identifier's text
// (another process wrote it there).
CGuid ScriptPlayer(std::istringstream& words) {
    std::string first;
    words >> first;
    GUID guid{};
    if (first == "bot") {
        int level = 0;
        words >> level;
        guid.Data4[0] = static_cast<uint8_t>(level);
        return CGuid(guid);
    }
    std::ifstream in(first);
    std::string text;
    in >> text;
    ParseGuid(text.c_str(), guid);
    return CGuid(guid);
}

std::string GuidText(const CGuid& guid) {
    std::string text;
    guid.ToString(text);
    return text;
}

}  // namespace

bool TestDriver::RunGameLine(const std::string& command, std::istringstream& words) {
    ClientOnlineManager& online = *GetClientOnlineManager();
    if (command == "ownfile") {
        // ownfile <path>: the own identifier for another process's script.
        std::string path;
        words >> path;
        std::ofstream(path + ".part") << GuidText(online.GetOwnPlayer().Guid) << "\n";
        std::rename((path + ".part").c_str(), path.c_str());
    } else if (command == "awaitfile") {
        std::string path;
        uint32_t ms = 0;
        words >> path >> ms;
        Await([path] { return std::ifstream(path).good(); }, "file " + path, ms);
    } else if (command == "awaitboard") {
        // awaitboard <ms> <sender>|<text>: a chat board line from that sender whose message starts so.
        uint32_t ms = 0;
        std::string wanted;
        words >> ms;
        std::getline(words >> std::ws, wanted);
        const size_t bar = wanted.find('|');
        const std::string sender = wanted.substr(0, bar);
        const std::string text = bar == std::string::npos ? "" : wanted.substr(bar + 1);
        Await(
            [sender, text] {
                for (const auto& [name, message] : ChatLines())
                    if (name == sender && message.rfind(text, 0) == 0)
                        return true;
                return false;
            },
            "chat board line " + wanted, ms);
    } else if (command == "awaitgone") {
        // awaitgone <ms> <name>: until the lobby's page no longer shows the player (who has left).
        uint32_t ms = 0;
        std::string name;
        words >> ms;
        std::getline(words >> std::ws, name);
        Await([name] { return LobbyRow(name) == -1; }, "player " + name + " gone", ms);
    } else if (command == "invite") {
        // invite <player> <game type> <room> <shot time>: a game offered as the card would offer it.
        GameSettings settings;
        settings.PlayerA = online.GetOwnPlayer().Guid;
        settings.PlayerB = ScriptPlayer(words);
        int type = 0, room = 0, shotTime = 0;
        words >> type >> room >> shotTime;
        settings.Type = static_cast<uint8_t>(type);
        settings.Room = static_cast<uint8_t>(room);
        settings.ShotTime = static_cast<uint16_t>(shotTime);
        online.StartNegotiation(settings.PlayerB);
        online.SendInvitation(settings);
    } else if (command == "watch") {
        GetDruvel().GetGameLauncher().Watch(ScriptPlayer(words));
    } else if (command == "modulechat") {
        // A command for the module-side test program, which obeys lines from "test".
        std::string text;
        std::getline(words >> std::ws, text);
        Singleton<NetDirector>::Instance().SendChat("test", text);
    } else if (command == "say") {
        // A chat line to the opponent or the watched host, as the lobby's chat field sends it in a game.
        std::string text;
        std::getline(words >> std::ws, text);
        online.SendChat(CGuid(), text.c_str());
    } else if (command == "awaitmodule" || command == "awaitnomodule") {
        uint32_t ms = 0;
        words >> ms;
        const bool running = command == "awaitmodule";
        Await([running] { return Singleton<NetDirector>::Instance().IsRunning() == running; },
              running ? "a running module" : "the module's end", ms);
    } else if (command == "awaitstarting") {
        // While the lobby waits for a started module to take messages.
        uint32_t ms = 0;
        words >> ms;
        Await([] { return Singleton<NetDirector>::Instance().IsStarting(); }, "a module starting", ms);
    } else if (command == "clickswitch") {
        // clickswitch <n>: a click on the current dialog's n-th labelled switch, which shows its next choice.
        int wanted = 0;
        words >> wanted;
        Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
        for (int i = 0, found = 0; dialog && i < dialog->ChildCount(); ++i) {
            auto* control = dynamic_cast<SignedSwitchControl*>(dialog->GetChild(i));
            if (control && found++ == wanted) {
                ClickRect(control->GetSwitch()->GetRect());
                return true;
            }
        }
        std::fprintf(stderr, "test script: no switch %d on the current dialog\n", wanted);
    } else if (command == "visible") {
        std::fprintf(stderr, "visible %d\n", win::IsWindowVisible(GetMainWindow()) ? 1 : 0);
    } else if (command == "balance") {
        const Peer& own = online.GetOwnPlayer();
        std::fprintf(stderr, "balance %d %d\n", own.State.Rating, own.State.Coins);
    } else {
        return false;
    }
    return true;
}

// Presses and releases the left button over the centre of the current dialog's item, as a person would.
void TestDriver::Click(int itemId) const {
    GuiManager& gui = GuiManager::Instance();
    Dialog* dialog = gui.GetCurrentDialog();
    const FrameItem* item = dialog ? dialog->FindItem(itemId) : nullptr;
    if (!item) {
        std::fprintf(stderr, "test script: no item %d on the current dialog\n", itemId);
        return;
    }
    ClickRect(item->GetRect());
}

void TestDriver::ClickRect(const ItemRect& r) const {
    const ItemRect& s = GuiManager::Instance().GetSurfaceRect();
    const int x = s.x + ((r.x + r.width / 2) * s.width + s.width / 2) / GuiManager::kSurfaceWidth;
    const int y = s.y + ((r.y + r.height / 2) * s.height + s.height / 2) / GuiManager::kSurfaceHeight;
    win::HWND window = GetMainWindow();
    win::PostMessage(window, win::WM_MOUSEMOVE, 0, win::MakeLParam(x, y));
    win::PostMessage(window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MakeLParam(x, y));
    win::PostMessage(window, win::WM_LBUTTONUP, 0, win::MakeLParam(x, y));
}

// <path>: the virtual surface; <path>.window.png: the window as its renderer shows it.
void TestDriver::Snapshot(const std::string& path) const {
    GuiManager& gui = GuiManager::Instance();
    gui.GetBackBuffer().SavePng(path);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!gui.ReadPresentedPixels(pixels, width, height))
        return;
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000;
    const draw2d::Image shown = draw2d::Image::FromArgb(pixels.data(), width, height);
    shown.SavePng(path + ".window.png");
}

void TestDriver::ClickServerRow(int row) const {
    DlgServers& servers = GetDruvel().GetServerList();
    GColumn* column = servers.GetList().GetColumn(0);
    const FrameItem* cell = column ? column->GetCell(row) : nullptr;
    if (GuiManager::Instance().GetCurrentDialog() != &servers || !cell) {
        std::fprintf(stderr, "test script: no server row %d shown\n", row);
        return;
    }
    ClickRect(cell->GetRect());
}

// One line per listed server: its name, ping and players as the list shows them.
void TestDriver::ReportServers() const {
    const DlgServers& servers = GetDruvel().GetServerList();
    std::fprintf(stderr, "servers %d\n", servers.RowCount());
    for (const auto& [server, deadline] : servers.GetRows())
        std::fprintf(stderr, "server %s ping %d players %d/%d\n", server.ServerName.c_str(), server.Ping,
                     server.PlayersCount, server.MaxPlayers);
}

// The row of the lobby's player list whose name cell shows the name, or -1.
int TestDriver::LobbyRow(const std::string& name) {
    GList& list = GetDruvel().GetLobby().GetPlayerList();
    const GColumn* names = list.GetColumn(0);
    for (int row = 0; names && row < list.GetFilledRows(); ++row)
        if (names->GetCell(row)->GetText() == name)
            return row;
    return -1;
}

bool TestDriver::LobbyRowShows(const std::string& cells) {
    const int row = LobbyRow(cells.substr(0, cells.find('|')));
    if (row == -1)
        return false;
    GList& list = GetDruvel().GetLobby().GetPlayerList();
    std::string shown;
    for (int column = 0; column < list.ColumnCount(); ++column)
        shown += list.GetColumn(column)->GetCell(row)->GetText() + "|";
    return shown.rfind(cells + "|", 0) == 0;
}

void TestDriver::PickPlayer(const std::string& name) const {
    const int row = LobbyRow(name);
    if (GuiManager::Instance().GetCurrentDialog() != &GetDruvel().GetLobby() || row == -1) {
        std::fprintf(stderr, "test script: no player %s shown\n", name.c_str());
        return;
    }
    ClickRect(GetDruvel().GetLobby().GetPlayerList().GetColumn(0)->GetCell(row)->GetRect());
}

// The header, the pager and every row of the lobby's page as its cells show them.
void TestDriver::ReportPlayers() const {
    DlgLobby& lobby = GetDruvel().GetLobby();
    GList& list = lobby.GetPlayerList();
    std::fprintf(stderr, "header %s\n", lobby.GetHeader().c_str());
    const FrameItem* pager = list.GetPagerItem(GList::kPageTextId);
    std::fprintf(stderr, "pager %s\n", pager ? pager->GetText().c_str() : "");
    for (int row = 0; row < list.GetFilledRows(); ++row) {
        std::string cells;
        for (int column = 0; column < list.ColumnCount(); ++column)
            cells += (column ? "|" : "") + list.GetColumn(column)->GetCell(row)->GetText();
        std::fprintf(stderr, "player %s\n", cells.c_str());
    }
}

// The chat board's shown lines: sender cell and message cell.
std::vector<std::pair<std::string, std::string>> TestDriver::ChatLines() {
    GListScroll& board = GetDruvel().GetLobby().GetChatBoard();
    std::vector<std::pair<std::string, std::string>> lines;
    for (int row = 0; row < board.GetFilledRows(); ++row)
        lines.emplace_back(board.GetColumn(0)->GetCell(row)->GetText(), board.GetColumn(1)->GetCell(row)->GetText());
    return lines;
}

// The card's title, each setting with its change row, the message line and both buttons.
void TestDriver::ReportCard() const {
    DlgInvite& card = GetDruvel().GetInvite();
    std::fprintf(stderr, "card %s\n", card.GetTitle().GetText().c_str());
    for (int index = 0; index < DlgInvite::kSettingCount; ++index)
        std::fprintf(stderr, "setting %s|%s\n", card.GetSetting(index).GetText().c_str(),
                     card.GetChangeRow(index).GetText().c_str());
    std::fprintf(stderr, "received %s\n", card.GetReceivedLine().GetText().c_str());
    for (int id : {DlgInvite::Decline, DlgInvite::Send}) {
        const FrameItem* button = card.FindItem(id);
        std::fprintf(stderr, "button %d %s%s\n", id, button ? button->GetText().c_str() : "",
                     button && button->IsDisabled() ? " (disabled)" : "");
    }
}

void TestDriver::ReportShownMessageBoxes() {
    if (!sys::IsTestMode())
        return;
    for (const win::BeepRecord& beep : win::TakeBeeps())
        std::fprintf(stderr, "beep %u Hz %u ms\n", beep.frequency, beep.milliseconds);
    for (const sys::ShownMessageBox& box : sys::TakeShownMessageBoxes())
        std::fprintf(stderr, "message box: %s: %s\n", box.caption.c_str(), box.text.c_str());
    for (const std::string& page : sys::TakeOpenedPages())
        std::fprintf(stderr, "opened page: %s\n", page.c_str());
}

}  // namespace lobby
