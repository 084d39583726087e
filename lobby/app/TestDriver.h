// The lobby client's test mode: with PV_TEST_MODE set and PV_LOBBY_SCRIPT naming a file, the message
// loop plays that script: input posted as window messages (a click on an item by its id, the window's
// close command), pauses, the current dialog's id on stderr, pictures of the virtual surface and of
// the window, and the end. Message boxes shown by the process are listed on stderr at its end.
// Without those settings nothing of this runs.
#pragma once

#include "common/Singleton.h"

#include <cstdint>
#include <deque>
#include <string>

namespace lobby {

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
    void Snapshot(const std::string& path) const;

    bool m_active = false;
    std::deque<std::string> m_lines;
    uint32_t m_resumeAt = 0;
};

}  // namespace lobby
