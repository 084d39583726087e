// The web API client: commands queue as XML elements; a worker thread posts them in batches to the
// site's entry page as an uploaded file and queues a WebResult per reply element.
#pragma once

#include "online/web/IWORKERTHREAD.h"
#include "online/web/W3Client.h"
#include "online/web/WebManager.h"
#include "online/web/WebResult.h"

#include <pugixml.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class CHTTPClient : public WebManager, public IWORKERTHREAD {
public:
    static constexpr uint32_t kMinInterval = 5000;
    static constexpr uint32_t kIdleInterval = 30000;
    static constexpr uint32_t kFailurePause = 10000;
    static constexpr uint32_t kIdlePause = 100;
    static constexpr const char* kAgent = "Mozilla/4.0 (compatible; )";

    CHTTPClient();
    ~CHTTPClient() override;

    void ProcessResults(WebHandler& handler) override;
    bool IsRunning() const override { return ThreadRunning(); }
    void Start(const std::string& userName, const std::string& password, const std::string& siteUrl,
               const std::string& entryPage, const std::string& role) override;
    void Stop() override;
    void Register(const ServerInfo& server) override;
    void Unregister() override;
    void Login(const CGuid& requestId, const char* userName, const char* password) override;
    void Logout(const CGuid& playerId) override;
    void MemberStatus(const CGuid& playerId) override;
    void StartGame(const GameSettings& settings) override;
    void FinishGame(const CGuid& game, const CGuid& winner, int reason) override;
    void QueryServerList() override;
    void Report(const CGuid& userId, int type, const char* message) override;
    void Ping() override;

    void Run() override;

private:
    // Appends a command element under the lock when the client runs; null otherwise.
    pugi::xml_node QueueCommand(const char* name, bool sendNow);
    void ResetOutgoing();
    void MovePendingToOutgoing();
    void QueueResult(std::unique_ptr<WebResult> result);
    void QueueResult(int kind, bool ok, const std::string& text);
    void Pause(uint32_t milliseconds);
    bool OpenConnection();
    bool SiteLogin();
    bool Exchange();
    bool ReadReply(std::string& page, bool formEncodeViewState);
    bool ParseReply(const std::string& page);
    bool ReadAuth();

    W3Client m_w3;
    std::string m_role;
    std::string m_userName;
    std::string m_password;
    std::string m_siteUrl;
    std::string m_entryPage;
    uint32_t m_minInterval = kMinInterval;
    uint32_t m_idleInterval = kIdleInterval;
    uint32_t m_lastExchange = 0;
    bool m_sendNow = false;
    std::string m_ticket;
    std::string m_viewState;
    std::string m_replyText;
    pugi::xml_document m_replyDocument;
    pugi::xml_document m_pendingDocument;
    pugi::xml_document m_outgoingDocument;
    std::deque<std::unique_ptr<WebResult>> m_results;
    std::mutex m_lock;

    std::atomic<bool> m_stopRequest{false};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseSignal;
};
