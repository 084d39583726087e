// The lobby client's test mode: with PV_TEST_MODE set and PV_LOBBY_SCRIPT naming a file, the message
// loop plays that script: input posted as window messages (a click on an item by its id or on a row of
// the server list, typed text, the window's close command), pauses, waits for a dialog or a window size,
// what a player sees on stderr (the current dialog's id and text, the server list's rows, the lobby's
// players and chat lines, the invitation card, the window's place), pictures of the virtual surface and
// of the window, and the end. Message boxes shown, tones sounded and web pages opened by the process are
// listed on stderr at its end. Without those settings nothing of this runs.
#pragma once

#include "common/Singleton.h"
#include "platform/win/Types.h"
#include "platform/sys/TestScript.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lobby {

struct ItemRect;

class TestDriver : public Singleton<TestDriver> {
public:
    bool IsActive() const { return m_active; }
    // Runs the next due script line; called by the message loop when no message waits.
    void Step();
    static void ReportShownMessageBoxes();

protected:
    TestDriver();

private:
    void Run(const std::string& line);
    void Click(int itemId) const;
    void ClickRect(const ItemRect& rect) const;
    void ClickServerRow(int row) const;
    void ReportServers() const;
    // The game lines: invitations, watching, the module and the balance.
    bool RunGameLine(const std::string& command, std::istringstream& words);
    void Await(std::function<bool()> done, const std::string& what, uint32_t ms);
    // The window's outer or client size is this, and the window shows the surface at its client size.
    static bool WindowShows(win::HWND window, bool outer, int width, int height);
    static int LobbyRow(const std::string& name);
    // "name|rating|...": a row is shown whose first cells are these.
    static bool LobbyRowShows(const std::string& cells);
    void PickPlayer(const std::string& name) const;
    void ReportPlayers() const;
    static std::vector<std::pair<std::string, std::string>> ChatLines();
    void ReportCard() const;
    void Snapshot(const std::string& path) const;

    bool m_active = false;
    sys::TestScript m_script;
};

}  // namespace lobby
