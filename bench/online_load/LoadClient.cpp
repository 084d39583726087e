/*
 * Passes each player-list page and chat line to the recording handler first, then stamps its
 * arrival on the steady clock, chat lines by their exact text.
 */
#include "bench/online_load/LoadClient.h"

void LoadClient::OnPlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                              const std::vector<Peer>& page) {
    RecordingHandler::OnPlayerList(playersOnline, firstIndex, playersAfter, page);
    m_pageArrivals.push_back(Clock::now());
}

void LoadClient::OnUserText(const char* sender, const char* text) {
    RecordingHandler::OnUserText(sender, text);
    m_lineArrivals[text].push_back(Clock::now());
}
