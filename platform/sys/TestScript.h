// The script a program's test mode plays: its lines in order, held by a pause ("wait") or by an awaited
// state with a time limit. The lobby's and the module's test drivers read theirs through it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace sys {

class TestScript {
public:
    // Reads the file's lines (blank ones left out); false when no file is named.
    bool Load(const char* path);
    bool IsDone() const { return m_lines.empty(); }

    void Pause(uint32_t ms);
    // Holds the script until done() is true or the time runs out.
    void Await(std::function<bool()> done, std::string what, uint32_t ms);

    // The next line once it is due. An awaited state not seen in time lets the script go on and is
    // named in timedOut (empty otherwise).
    bool Next(std::string& line, std::string& timedOut);

private:
    std::deque<std::string> m_lines;
    uint32_t m_resumeAt = 0;
    std::function<bool()> m_awaited;
    std::string m_awaitedWhat;
    uint32_t m_awaitEnd = 0;
};

}  // namespace sys
