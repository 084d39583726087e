// The lobby client's end of the link to the 3D module: starts the module for one game with its
// start-up record, relays the module's messages and delivers the opponent's, and notices a lost module.
#pragma once

#include "common/Singleton.h"
#include "gamelink/GameFinish.h"
#include "gamelink/InitialData.h"
#include "online/module/ModuleMessagePacket.h"
#include "online/module/NetDirectorHandler.h"
#include "platform/sys/Process.h"
#include "platform/sys/SharedMemory.h"
#include "platform/win/MessageWindow.h"

#include <cstdint>
#include <string>

class NetDirector : public Singleton<NetDirector> {
public:
    static constexpr const char* ModuleProgram = "Kestrine.bin";
    static constexpr uint32_t IdleWaitMs = 10000;
    static constexpr uint32_t SilenceMs = 5000;
    static constexpr int WindowWaits = 100;
    static constexpr uint32_t WindowWaitMs = 100;

    void SetHandler(NetDirectorHandler* handler) { m_handler = handler; }

    enum class StartState { Waiting, Started, Failed };

    // Starts "Kestrine.bin" of the current folder for one game, ending any link before, and waits
    // until the module takes messages.
    bool Start(const std::string& linkId, const InitialData* record);
    // The same start without the wait: the caller polls PollStart until it is no longer Waiting, so
    // that its own window and network keep going meanwhile. False when the module could not be started.
    bool BeginStart(const std::string& linkId, const InitialData* record);
    // Waits at most waitMs for the started module; the whole start gives it twice IdleWaitMs.
    StartState PollStart(uint32_t waitMs);
    bool IsStarting() const { return m_starting; }
    bool IsRunning() const { return m_running; }
    // Called on every idle step of the lobby client.
    void KeepAlive();

    void SendChat(const std::string& name, const std::string& text);
    void SendGameOver(const GameFinish& finish);
    void SendGameData(const ModuleMessagePacket& packet);

    intptr_t OnLinkMessage(uint32_t message, uint64_t wParam, const win::CopyData* data);

protected:
    NetDirector() = default;
    ~NetDirector() override;

private:
    bool CreateLinkWindow();
    bool StartModule(const std::string& linkId);
    bool IsModuleStillActive();
    bool FindModuleWindow();
    bool WaitForModuleWindow();
    bool IsModuleAlive(bool force);
    bool TrySend(const win::CopyData& data);
    bool SendToModule(uint32_t code, const void* payload, uint32_t size);
    void OnGameMessage(const win::CopyData& data);
    void OnModuleLost();
    void Teardown();

    NetDirectorHandler* m_handler = nullptr;
    win::MessageWindow m_linkWindow;
    win::MessageWindow::Handle m_moduleWindow;
    sys::SharedMemory m_mapping;
    bool m_running = false;
    bool m_starting = false;
    uint32_t m_startTime = 0;
    std::string m_linkClass;
    std::string m_mappingName;
    uint32_t m_lastContact = 0;
    sys::Process m_module;
    // Counts teardowns, so a send can tell that the link ended while it waited for an answer.
    uint64_t m_generation = 0;
};
