/*
 * Plays script lines one at a time. Load queues the non-blank lines, Pause and Await set holds,
 * and Next hands out a line only once both holds have passed.
 */
#include "platform/sys/TestScript.h"

#include "platform/sys/Clock.h"

#include <fstream>
#include <utility>

namespace sys {

namespace {

// The signed difference survives the millisecond clock's wrap.
bool Due(uint32_t at) { return static_cast<int32_t>(TimeGetTime() - at) >= 0; }

}  // namespace

bool TestScript::Load(const char* path) {
    // A named file that cannot be opened still returns true and leaves the script empty.
    if (!path || !*path)
        return false;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            m_lines.push_back(line);
    return true;
}

void TestScript::Pause(uint32_t ms) { m_resumeAt = TimeGetTime() + ms; }

void TestScript::Await(std::function<bool()> done, std::string what, uint32_t ms) {
    m_awaited = std::move(done);
    m_awaitedWhat = std::move(what);
    m_awaitEnd = TimeGetTime() + ms;
}

bool TestScript::Next(std::string& line, std::string& timedOut) {
    timedOut.clear();
    if (m_lines.empty() || !Due(m_resumeAt))
        return false;
    // An awaited state is dropped once it is seen or times out, so each Await holds back only the
    // next line.
    if (m_awaited) {
        const bool done = m_awaited();
        if (!done && !Due(m_awaitEnd))
            return false;
        if (!done)
            timedOut = m_awaitedWhat;
        m_awaited = nullptr;
    }
    line = m_lines.front();
    m_lines.pop_front();
    return true;
}

}  // namespace sys
