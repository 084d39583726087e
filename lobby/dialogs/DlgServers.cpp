/*
 * Shows the server browser: a paged four-column list fed from m_rows, where each entry pairs a
 * ServerInfo with an expiry deadline. SetServers replaces the whole set, UpdateServer adds or
 * rewrites one server matched by address, and DropExpired removes rows whose deadline has passed;
 * each of these redraws through Refill or WriteRow. m_firstRow is the absolute index of the first
 * row shown and stays a multiple of kRowsPerPage. "connect" is disabled whenever no rows exist.
 */
#include "lobby/dialogs/DlgServers.h"

#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiManager.h"

#include <algorithm>
#include <cstdio>

namespace lobby {

namespace {
constexpr const char* kWaiting = "Waiting for list of servers...";
constexpr const char* kNoServers = "There are no active servers.";
constexpr size_t kCellText = 255;
}  // namespace

DlgServers::DlgServers() : m_list(kRowsPerPage, 24, 28, true, true, true), m_menu(0x11, 130, 45) {
    image = 21;
    SetDefaultItem(Connect);
    SetUpTitle(m_title, "[Available servers]");
    m_title.SetOffset(0, 40, false);
    m_status.SetSize(0, 400, 30);
    m_status.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    m_status.fontSet = 4;
    m_status.fontSize = 0;
    m_status.colourSet = 10;
    m_status.SetVisible(false);
    PlaceAt(m_status, 0, 300);
    m_list.AddTextColumn(115, "server name", false, false, true);
    m_list.AddTextColumn(185, "description", false, true, true);
    m_list.AddTextColumn(40, "ping", false, true, false);
    m_list.AddTextColumn(60, "now/max", false, true, false);
    PlaceAt(m_list, 0, 110);
    m_menu.AddItem("back", Back, true);
    m_menu.AddItem("connect", Connect, false);
    PlaceAt(m_menu, 0, 640);
    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_list, &m_status, &m_menu})
        AddChild(item, false);
}

void DlgServers::OnShow() { m_list.ClampSelection(false); }

void DlgServers::OnListPrevPage(FrameItem*) {
    // Clamped at 0, so on the first page this only redraws.
    m_firstRow = std::max(m_firstRow - kRowsPerPage, 0);
    Refill();
}

void DlgServers::OnListNextPage(FrameItem*) {
    // On the last page the position stays put; for example, with 30 rows and first row 24, 48 is
    // not below 30.
    if (m_firstRow + kRowsPerPage < RowCount())
        m_firstRow += kRowsPerPage;
    Refill();
}

const ServerInfo* DlgServers::GetSelected() const {
    const int row = m_list.GetSelectedRow();
    // The selection is relative to the page, so m_firstRow is added; no selection (-1) or a row
    // past the last server gives null.
    if (row < 0 || m_firstRow + row >= RowCount())
        return nullptr;
    return &m_rows[static_cast<size_t>(m_firstRow + row)].first;
}

void DlgServers::ShowPager(bool redraw) {
    m_list.SetPagerText(GList::PageText(static_cast<uint64_t>(m_firstRow), m_rows.size(), kRowsPerPage), redraw);
    m_list.SetPrevPageDisabled(m_firstRow == 0, redraw);
    m_list.SetNextPageDisabled(m_firstRow + kRowsPerPage >= RowCount(), redraw);
}

void DlgServers::ShowStatus(const char* text) {
    m_status.SetText(text ? text : "");
    m_status.SetVisible(text != nullptr);
}

void DlgServers::Clear(bool redraw) {
    m_rows.clear();
    m_firstRow = 0;
    m_list.ClearRows(redraw);
    ShowPager(redraw);
    ShowStatus(kWaiting);
    SetItemDisabled(Connect, true, redraw);
    if (redraw)
        GuiManager::Instance().InvalidateItem(&m_status);
}

// Rows off the shown page are not written.
void DlgServers::WriteRow(int row) {
    // row is absolute; for example, with m_firstRow 24, rows 24 to 47 map to list rows 0 to 23.
    if (row < m_firstRow || row >= m_firstRow + kRowsPerPage)
        return;
    const ServerInfo& server = m_rows[static_cast<size_t>(row)].first;
    char ping[kCellText] = "----";
    // A ping of -1 keeps the "----" placeholder.
    if (server.Ping != -1)
        std::snprintf(ping, sizeof ping, "%d", server.Ping);
    char players[kCellText];
    std::snprintf(players, sizeof players, "%d/%d", server.PlayersCount, server.MaxPlayers);
    m_list.SetRow(row - m_firstRow, {server.ServerName, server.Description, ping, players});
}

void DlgServers::SetServers(const std::vector<ServerInfo>& servers, uint32_t deadline) {
    m_rows.clear();
    m_firstRow = 0;
    for (const ServerInfo& server : servers)
        m_rows.emplace_back(server, deadline);
    Refill();
}

void DlgServers::UpdateServer(const ServerInfo& server, uint32_t deadline) {
    auto found = std::find_if(m_rows.begin(), m_rows.end(),
                              [&server](const auto& row) { return row.first.Address == server.Address; });
    if (found == m_rows.end())
        found = m_rows.insert(m_rows.end(), {server, deadline});
    else
        *found = {server, deadline};
    const int row = static_cast<int>(found - m_rows.begin());
    WriteRow(row);
    // If nothing is selected yet, the first shown row becomes selected.
    if (m_list.GetSelectedRow() == -1)
        m_list.SelectRow(0, true);
    ShowStatus(nullptr);
    GuiManager::Instance().InvalidateItem(&m_status);
    if (row >= m_firstRow)
        m_list.RepaintRow(row - m_firstRow);
    ShowPager(true);
    SetItemDisabled(Connect, false, true);
}

void DlgServers::DropExpired(uint32_t now) {
    const size_t before = m_rows.size();
    // Deadlines run on the wrapping millisecond clock; the web list's never expire.
    std::erase_if(m_rows, [now](const auto& row) {
        // The signed difference survives wraparound; for example, a deadline of 5 with now at
        // 0xFFFFFFF0 gives 21, so the row stays.
        return row.second != kNoDeadline && static_cast<int32_t>(row.second - now) <= 0;
    });
    if (m_rows.size() != before)
        Refill();
}

void DlgServers::Refill() {
    m_list.ClearRows(false);
    if (m_firstRow >= RowCount())
        m_firstRow = std::max(RowCount() - 1, 0) / kRowsPerPage * kRowsPerPage;
    for (int row = 0; row < RowCount(); ++row)
        WriteRow(row);
    ShowPager(false);
    // Every refill resets the selection to the top row of the page.
    if (RowCount() > 0)
        m_list.SelectRow(0, false);
    SetItemDisabled(Connect, m_rows.empty(), true);
    ShowStatus(m_rows.empty() ? kNoServers : nullptr);
    GuiManager::Instance().InvalidateItem(this);
}

}  // namespace lobby
