/*
 * Runs the module program for one link. It shares the start record through a named mapping, starts
 * the process and waits until it takes input. It then exchanges copy-data messages with the
 * module's window through its own link window. BeginStart and PollStart let the caller drive the
 * start step by step, while Start does both and blocks. Every failure, lost module or closing
 * message ends in Teardown, which bumps a generation counter that a send in progress checks after
 * each wait.
 */
#include "online/module/NetDirector.h"

#include "gamelink/LinkMessage.h"
#include "platform/sys/Clock.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

NetDirector::~NetDirector() { Teardown(); }

bool NetDirector::Start(const std::string& linkId, const InitialData* record) {
    if (!BeginStart(linkId, record))
        return false;
    StartState state = StartState::Waiting;
    while (state == StartState::Waiting)
        state = PollStart(IdleWaitMs);
    return state == StartState::Started;
}

// A null record fails before any existing link is touched; otherwise the current link is always
// torn down first.
bool NetDirector::BeginStart(const std::string& linkId, const InitialData* record) {
    if (record == nullptr)
        return false;
    Teardown();
    m_linkClass = LinkWindowClass(linkId);
    m_mappingName = LinkSharedMemoryName(linkId);
    // The mapping holds exactly one InitialData, copied in before the module is started.
    if (!m_mapping.Create(m_mappingName, sizeof(InitialData))) {
        Teardown();
        return false;
    }
    std::memcpy(m_mapping.WritableData(), record, sizeof(InitialData));
    if (!CreateLinkWindow() || !StartModule(linkId)) {
        Teardown();
        return false;
    }
    m_starting = true;
    m_startTime = sys::TimeGetTime();
    return true;
}

// The module is given IdleWaitMs to take messages, must still run then, and is given IdleWaitMs more.
NetDirector::StartState NetDirector::PollStart(uint32_t waitMs) {
    if (!m_starting)
        return m_running ? StartState::Started : StartState::Failed;
    const uint32_t elapsed = sys::TimeGetTime() - m_startTime;
    // With IdleWaitMs 1000: at 300 ms elapsed the phase ends at 1000, so the wait is at most 700
    // ms; at 1200 ms it ends at 2000; past 2000 the wait is 0.
    const uint32_t phaseEnd = elapsed < IdleWaitMs ? IdleWaitMs : 2 * IdleWaitMs;
    const uint32_t wait = std::min(waitMs, phaseEnd > elapsed ? phaseEnd - elapsed : 0u);
    const auto result = m_module.WaitForInputIdle(wait);
    const uint32_t now = sys::TimeGetTime() - m_startTime;
    // A timeout fails the start only once the whole second phase has passed.
    bool failed = result == sys::Process::WaitResult::Failed ||
                  (result == sys::Process::WaitResult::Timeout && now >= 2 * IdleWaitMs);
    // Once the module is idle, or the first phase is over, the process must still be running.
    if (!failed && (result == sys::Process::WaitResult::Idle || now >= IdleWaitMs))
        failed = !IsModuleStillActive();
    if (failed) {
        Teardown();
        return StartState::Failed;
    }
    // A timeout inside the allowed time keeps the start waiting for the next poll.
    if (result != sys::Process::WaitResult::Idle)
        return StartState::Waiting;
    m_starting = false;
    m_running = true;
    return StartState::Started;
}

bool NetDirector::CreateLinkWindow() {
    return m_linkWindow.Create(m_linkClass, [](uint32_t message, uint64_t wParam, const win::CopyData* data) {
        // The link window's procedure reaches the director through the singleton instance.
        return Instance().OnLinkMessage(message, wParam, data);
    });
}

// The module runs in its own folder and gets its full path and the link identifier as arguments.
bool NetDirector::StartModule(const std::string& linkId) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(ModuleProgram, error);
    if (error || !sys::Process::IsExecutable(path.string()))
        return false;
    return m_module.Start(path.string(), {linkId}, path.parent_path().string());
}

bool NetDirector::IsModuleStillActive() {
    int exitCode = 0;
    return m_module.GetExitCode(&exitCode) && exitCode == sys::Process::StillActive;
}

bool NetDirector::FindModuleWindow() {
    if (m_moduleWindow.IsNull()) {
        // The lobby's own link window has the same class, so when it is found first the search
        // continues past it.
        m_moduleWindow = win::MessageWindow::Find(m_linkClass, {});
        if (m_moduleWindow == m_linkWindow.GetHandle())
            m_moduleWindow = win::MessageWindow::Find(m_linkClass, m_moduleWindow);
    }
    // A cached handle is still checked, since the window may have closed.
    return !m_moduleWindow.IsNull() && win::MessageWindow::IsWindow(m_moduleWindow);
}

// Gives a starting module time to make its window; a module whose process has ended makes none.
bool NetDirector::WaitForModuleWindow() {
    // With WindowWaits 3, this searches four times with three sleeps in between; a dead process
    // ends the wait early.
    for (int waits = 0; !FindModuleWindow(); ++waits) {
        if (waits == WindowWaits || !m_module.IsAlive())
            return false;
        sys::SleepMs(WindowWaitMs);
    }
    return true;
}

bool NetDirector::IsModuleAlive(bool force) {
    if (!m_running || !FindModuleWindow())
        return false;
    // Without force, any contact within SilenceMs counts as a sign of life.
    if (!force && sys::TimeGetTime() - m_lastContact < SilenceMs)
        return true;
    intptr_t result = 0;
    const win::MessageWindow::Handle target = m_moduleWindow;
    // A WM_NULL ping carrying LinkAck; only a reply of LinkAck counts.
    if (!win::MessageWindow::SendTimeout(target, win::WM_NULL, LinkAck, nullptr, LinkSendTimeoutMs, &result) ||
        result != static_cast<intptr_t>(LinkAck))
        return false;
    m_lastContact = sys::TimeGetTime();
    return true;
}

void NetDirector::KeepAlive() {
    if (m_running && !IsModuleAlive(false))
        OnModuleLost();
}

bool NetDirector::TrySend(const win::CopyData& data) {
    intptr_t result = 0;
    const win::MessageWindow::Handle target = m_moduleWindow;
    return win::MessageWindow::SendTimeout(target, win::WM_COPYDATA, 0, &data, LinkSendTimeoutMs, &result) &&
           result == static_cast<intptr_t>(LinkAck);
}

// While a send waits, the module's own messages are served, and one of them may end the link: after
// every wait the link is checked again, and a link that ended meanwhile is left alone.
bool NetDirector::SendToModule(uint32_t code, const void* payload, uint32_t size) {
    // Teardown increments the generation, so a changed value means the link ended while this send
    // waited.
    const uint64_t link = m_generation;
    if (!WaitForModuleWindow()) {
        OnModuleLost();
        return false;
    }
    const win::CopyData data{code, size, payload};
    bool accepted = TrySend(data);
    // One retry follows a forced ping, and only while the same link is alive both before and after
    // that ping.
    if (!accepted && link == m_generation && IsModuleAlive(true) && link == m_generation)
        accepted = TrySend(data);
    // A link that ended meanwhile was already torn down, so the module is not reported lost a
    // second time.
    if (link != m_generation)
        return false;
    if (!accepted) {
        OnModuleLost();
        return false;
    }
    m_lastContact = sys::TimeGetTime();
    return true;
}

void NetDirector::SendChat(const std::string& name, const std::string& text) {
    if (!m_running)
        return;
    // Name and text each end with a NUL: "Ann" and "hi" make 7 bytes.
    std::vector<char> payload(name.begin(), name.end());
    payload.push_back('\0');
    payload.insert(payload.end(), text.begin(), text.end());
    payload.push_back('\0');
    SendToModule(LinkChat, payload.data(), static_cast<uint32_t>(payload.size()));
}

void NetDirector::SendGameOver(const GameFinish& finish) {
    if (!m_running)
        return;
    uint8_t payload[GameFinish::LinkSize];
    finish.WriteLink(payload);
    SendToModule(LinkGameOver, payload, sizeof payload);
}

void NetDirector::SendGameData(const ModuleMessagePacket& packet) {
    if (!m_running)
        return;
    // The handler sees every turn result before it is sent to the module.
    if (packet.Code() == LinkTurnResult && m_handler)
        m_handler->KeepTurnResult(packet);
    SendToModule(packet.Code(), packet.Payload(), packet.PayloadSize());
}

intptr_t NetDirector::OnLinkMessage(uint32_t message, uint64_t wParam, const win::CopyData* data) {
    if (message != win::WM_COPYDATA)
        return win::MessageWindow::DefaultProcedure(message, wParam, data);
    // Every copy-data message is acknowledged, one without data too; it carries nothing to hand on.
    if (data == nullptr) {
        m_lastContact = sys::TimeGetTime();
        return LinkAck;
    }
    // The reply goes out before Teardown destroys the window that received it; the handler is then
    // told true.
    if (data->dwData == LinkClosing) {
        win::MessageWindow::Reply(LinkAck);
        Teardown();
        if (m_handler)
            m_handler->On3DModuleClosed(true);
        return LinkAck;
    }
    m_lastContact = sys::TimeGetTime();
    OnGameMessage(*data);
    return LinkAck;
}

void NetDirector::OnGameMessage(const win::CopyData& data) {
    const auto* bytes = static_cast<const char*>(data.lpData);
    const size_t size = bytes ? data.cbData : 0;
    // Codes of 128 and below are dropped, as is every message when no handler is set.
    if (m_handler == nullptr || data.dwData <= 128)
        return;
    if (data.dwData == LinkChat) {
        if (bytes == nullptr || std::memchr(bytes, '\0', size) == nullptr)
            return;
        // The chat text is the bytes up to the first NUL, which the memchr check guarantees lies
        // within size.
        const std::string text(bytes);
        m_handler->SendChat(text);
        m_handler->On3DModuleChat(text);
        return;
    }
    if (data.dwData == LinkGameOver) {
        GameFinish finish;
        if (GameFinish::ReadLink(bytes, size, &finish))
            m_handler->FinishGame(finish);
        return;
    }
    // A code wider than 32 bits cannot fit the packet's code field and is dropped.
    if (data.dwData > UINT32_MAX)
        return;
    const ModuleMessagePacket packet(static_cast<uint32_t>(data.dwData), bytes, static_cast<uint32_t>(size));
    if (packet.Code() == LinkTurnResult)
        m_handler->KeepTurnResult(packet);
    m_handler->SendGameData(packet);
}

void NetDirector::OnModuleLost() {
    const bool wasRunning = m_running;
    Teardown();
    if (!wasRunning || m_handler == nullptr)
        return;
    // Only a link that was running tells the handler: first a terminated finish, then a close with
    // false.
    m_handler->FinishGame(GameFinish{false, EndTerminated, 0, 0});
    m_handler->On3DModuleClosed(false);
}

void NetDirector::Teardown() {
    m_running = false;
    m_starting = false;
    m_linkWindow.Destroy();
    m_mapping.Close();
    m_moduleWindow = {};
    // Bumping the generation tells any send still waiting that its link has ended.
    ++m_generation;
}
