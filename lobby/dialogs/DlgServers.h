// Dialog 4: the game servers with their ping and players, from the web list or from local-network
// answers; each row keeps the time by which its server must have answered again.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/GList.h"
#include "lobby/gui/SelectMenu.h"
#include "online/net/ServerInfo.h"

#include <cstdint>
#include <vector>

namespace lobby {

class DlgServers : public Dialog {
public:
    static constexpr int kId = 4;
    enum Command { Connect = 43, Back = 44 };
    // The deadline of rows from the web list: they never expire.
    static constexpr uint32_t kNoDeadline = 0xFFFFFFFF;
    static constexpr int kRowsPerPage = 15;

    DlgServers();

    // The list keeps its selection within its rows.
    void OnShow() override;
    // Pages of 15 servers.
    void OnListPrevPage(FrameItem* list) override;
    void OnListNextPage(FrameItem* list) override;

    // The selected row's server, or null.
    const ServerInfo* GetSelected() const;
    // "Waiting for list of servers...", no rows, "connect" disabled.
    void Clear(bool redraw);
    void SetServers(const std::vector<ServerInfo>& servers, uint32_t deadline);
    // Replaces the row of the same address (exact text) or appends one.
    void UpdateServer(const ServerInfo& server, uint32_t deadline);
    // Removes the rows whose deadline is not later than now.
    void DropExpired(uint32_t now);
    void Refill();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<std::pair<ServerInfo, uint32_t>>& GetRows() const { return m_rows; }
    const FrameItem& GetStatusLine() const { return m_status; }
    GList& GetList() { return m_list; }

private:
    void WriteRow(int row);
    void ShowStatus(const char* text);
    void ShowPager(bool redraw);

    FrameItem m_title;
    FrameItem m_status;
    GList m_list;
    SelectMenu m_menu;
    std::vector<std::pair<ServerInfo, uint32_t>> m_rows;
    // The index of the first server shown.
    int m_firstRow = 0;
};

}  // namespace lobby
