/*
 * Forwards the module link's online reports to the online manager, turning each packet into its
 * byte vector.
 */
#include "online/module/OnlineNetDirectorHandler.h"

#include "online/net/CGuid.h"

namespace {

// Game messages go to the opponent and to the spectators.
constexpr uint32_t kOpponentAndSpectators = 3;

}  // namespace

// The null CGuid makes the manager broadcast the line to the spectators, the opponent and the
// watched host.
void OnlineNetDirectorHandler::SendChat(const std::string& text) { m_manager.SendChat(CGuid(), text.c_str()); }

void OnlineNetDirectorHandler::FinishGame(const GameFinish& finish) { m_manager.FinishGame(finish); }

void OnlineNetDirectorHandler::KeepTurnResult(const ModuleMessagePacket& packet) {
    m_manager.KeepTurnResult(packet.Bytes());
}

void OnlineNetDirectorHandler::SendGameData(const ModuleMessagePacket& packet) {
    m_manager.SendGameData(packet.Bytes(), 0, kOpponentAndSpectators);
}
