/*
 * Runs a web-API session on a worker thread. Callers queue commands as XML elements in
 * m_pendingDocument under m_lock. Once connected and logged in to the site, Run moves them into
 * one "request" document, uploads it as a multipart form, and turns the reply's "response" element
 * into WebResult objects. These wait in m_results until ProcessResults hands them to a WebHandler.
 * When nothing is queued, Run still pings once the idle interval has passed.
 */
#include "online/web/CHTTPClient.h"

#include "online/net/GameType.h"
#include "online/web/WebReply.h"
#include "platform/sys/Clock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sstream>

namespace {

std::string GuidText(const CGuid& guid) {
    std::string text;
    guid.ToString(text);
    return text;
}

// The web API writes straight pool as eight-ball.
int WebGameType(uint8_t type) { return type == GameStraightPool ? static_cast<int>(GameEightBall) : type; }

}  // namespace

WebManager& GetWebManager() {
    static CHTTPClient client;
    return client;
}

CHTTPClient::CHTTPClient() { m_w3.SetStopFlag(&m_stopRequest); }

CHTTPClient::~CHTTPClient() { Stop(); }

void CHTTPClient::Start(const std::string& userName, const std::string& password, const std::string& siteUrl,
                        const std::string& entryPage, const std::string& role) {
    // Stop joins any running worker first, so no thread reads these fields while they change.
    Stop();
    m_userName = userName;
    m_password = password;
    m_siteUrl = siteUrl;
    m_entryPage = entryPage;
    m_role = role;
    m_minInterval = kMinInterval;
    m_idleInterval = kIdleInterval;
    m_lastExchange = 0;
    m_sendNow = false;
    // Clearing the ticket forces a site login on the first round. Old pending commands are
    // dropped, and the outgoing document restarts with an empty request element.
    m_ticket.clear();
    m_pendingDocument.reset();
    ResetOutgoing();
    m_stopRequest = false;
    StartThread();
}

void CHTTPClient::Stop() {
    {
        // The flag is set under m_pauseLock before the notify, so a Pause that is just about to
        // wait cannot miss it and sleep out its whole interval.
        std::lock_guard<std::mutex> pause(m_pauseLock);
        m_stopRequest = true;
    }
    m_pauseSignal.notify_all();
    JoinThread();
    m_w3.Close();
    std::lock_guard<std::mutex> guard(m_lock);
    // Results nobody has processed are dropped, so a handler never sees a reply from the stopped
    // session.
    m_results.clear();
}

void CHTTPClient::ProcessResults(WebHandler& handler) {
    // Each result is taken out under the lock but handled outside it, so a handler can queue new
    // commands, which take m_lock, without deadlock.
    for (;;) {
        std::unique_ptr<WebResult> result;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_results.empty())
                return;
            result = std::move(m_results.front());
            m_results.pop_front();
        }
        switch (result->kind) {
            case WebResult::SessionOpened:
                handler.OnSessionOpened(result->ok, result->text);
                break;
            case WebResult::SiteLogin:
                handler.OnSiteLogin(result->ok, result->text);
                break;
            case WebResult::Login:
                handler.OnLoginReply(result->ok, result->text, &result->requestId, &result->playerId, result->rating,
                                     result->credit, result->role);
                break;
            case WebResult::MemberStatus:
                handler.OnMemberStatus(&result->playerId, result->rating, result->credit, result->role);
                break;
            case WebResult::ServerList:
                handler.OnServerList(result->servers);
                break;
            case WebResult::Command:
                handler.OnCommand(result->command, result->data.data(), static_cast<int>(result->data.size()));
                break;
            default:
                break;
        }
    }
}

pugi::xml_node CHTTPClient::QueueCommand(const char* name, bool sendNow) {
    // Callers hold m_lock. When IsRunning is false a null node comes back, and callers then add
    // nothing.
    if (!IsRunning())
        return {};
    pugi::xml_node command = m_pendingDocument.append_child(name);
    // An urgent command makes Run send at once without waiting for the minimum interval. Other
    // commands wait for the next exchange.
    if (sendNow)
        m_sendNow = true;
    return command;
}

void CHTTPClient::Register(const ServerInfo& server) {
    std::lock_guard<std::mutex> guard(m_lock);
    pugi::xml_node command = QueueCommand("register", true);
    if (!command)
        return;
    const std::size_t colon = server.Address.rfind(':');
    const std::string port = colon == std::string::npos ? server.Address : server.Address.substr(colon + 1);
    command.append_attribute("port") = port.c_str();
    command.append_attribute("sname") = server.ServerName.c_str();
    command.append_attribute("desc") = server.Description.c_str();
    command.append_attribute("maxplayers") = server.MaxPlayers;
    command.append_attribute("reqpassword") = server.ReqPassword ? "true" : "false";
}

void CHTTPClient::Unregister() {
    std::lock_guard<std::mutex> guard(m_lock);
    QueueCommand("unregister", true);
}

void CHTTPClient::Login(const CGuid& requestId, const char* userName, const char* password) {
    std::lock_guard<std::mutex> guard(m_lock);
    pugi::xml_node command = QueueCommand("login", true);
    if (!command)
        return;
    command.append_attribute("reqid") = GuidText(requestId).c_str();
    command.append_attribute("username") = userName ? userName : "";
    command.append_attribute("password") = password ? password : "";
}

void CHTTPClient::Logout(const CGuid& playerId) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (pugi::xml_node command = QueueCommand("logout", true))
        command.append_attribute("guid") = GuidText(playerId).c_str();
}

void CHTTPClient::MemberStatus(const CGuid& playerId) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (pugi::xml_node command = QueueCommand("memberstatus", true))
        command.append_attribute("guid") = GuidText(playerId).c_str();
}

void CHTTPClient::StartGame(const GameSettings& settings) {
    std::lock_guard<std::mutex> guard(m_lock);
    pugi::xml_node command = QueueCommand("startgame", false);
    if (!command)
        return;
    command.append_attribute("game") = GuidText(settings.Game).c_str();
    command.append_attribute("playera") = GuidText(settings.PlayerA).c_str();
    command.append_attribute("playerb") = GuidText(settings.PlayerB).c_str();
    command.append_attribute("type") = WebGameType(settings.Type);
    command.append_attribute("coins") = settings.Coins;
    command.append_attribute("points") = settings.Points;
    command.append_attribute("points2") = settings.Points2;
}

void CHTTPClient::FinishGame(const CGuid& game, const CGuid& winner, int reason) {
    std::lock_guard<std::mutex> guard(m_lock);
    pugi::xml_node command = QueueCommand("finishgame", false);
    if (!command)
        return;
    command.append_attribute("game") = GuidText(game).c_str();
    command.append_attribute("winner") = GuidText(winner).c_str();
    command.append_attribute("reason") = reason;
}

void CHTTPClient::QueryServerList() {
    std::lock_guard<std::mutex> guard(m_lock);
    QueueCommand("onlineserverslist", true);
}

void CHTTPClient::Report(const CGuid& userId, int type, const char* message) {
    std::lock_guard<std::mutex> guard(m_lock);
    pugi::xml_node command = QueueCommand("report", false);
    if (!command)
        return;
    command.append_attribute("useruid") = GuidText(userId).c_str();
    command.append_attribute("type") = type;
    command.append_attribute("message") = message ? message : "";
}

void CHTTPClient::Ping() {
    std::lock_guard<std::mutex> guard(m_lock);
    QueueCommand("ping", false);
}

void CHTTPClient::ResetOutgoing() {
    m_outgoingDocument.reset();
    m_outgoingDocument.append_child("request");
}

// Callers hold m_lock. Commands queued after this call go to the next exchange, because pending is
// emptied and m_sendNow is cleared together.
void CHTTPClient::MovePendingToOutgoing() {
    pugi::xml_node request = m_outgoingDocument.child("request");
    for (pugi::xml_node command : m_pendingDocument.children())
        request.append_copy(command);
    m_pendingDocument.reset();
    m_sendNow = false;
}

void CHTTPClient::QueueResult(std::unique_ptr<WebResult> result) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_results.push_back(std::move(result));
}

void CHTTPClient::QueueResult(int kind, bool ok, const std::string& text) {
    auto result = std::make_unique<WebResult>();
    result->kind = kind;
    result->ok = ok;
    result->text = text;
    QueueResult(std::move(result));
}

void CHTTPClient::Pause(uint32_t milliseconds) {
    std::unique_lock<std::mutex> pause(m_pauseLock);
    // Waits up to the given time but wakes as soon as Stop sets the flag. The predicate also
    // absorbs spurious wakeups.
    m_pauseSignal.wait_for(pause, std::chrono::milliseconds(milliseconds), [this] { return m_stopRequest.load(); });
}

void CHTTPClient::Run() {
    while (!m_stopRequest) {
        bool sendNow = false;
        bool pending = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            sendNow = m_sendNow;
            pending = static_cast<bool>(m_pendingDocument.first_child());
        }
        // A failed connection or site login retries after kFailurePause, and the queued commands
        // are kept.
        if (!OpenConnection() || !SiteLogin()) {
            Pause(kFailurePause);
            continue;
        }
        if (!sendNow) {
            // Unsigned subtraction gives the right gap even when the clock value wraps past zero.
            // Example: with a minimum interval of 1000 and an idle interval of 30000, queued
            // commands wait 1000 after the last exchange, and an empty queue pings after 30000.
            const uint32_t quiet = sys::TimeGetTime() - m_lastExchange;
            if (quiet < m_minInterval || (!pending && quiet < m_idleInterval)) {
                Pause(kIdlePause);
                continue;
            }
            if (!pending)
                Ping();
        }
        // Checked again, so a Stop that arrives during connect or login sends nothing.
        if (m_stopRequest)
            return;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            MovePendingToOutgoing();
        }
        // Only a successful exchange empties the outgoing document. After a failure the document
        // keeps its commands, and the next round appends newer ones to the same request, so
        // nothing is lost before it is sent again.
        if (Exchange()) {
            m_lastExchange = sys::TimeGetTime();
            ResetOutgoing();
            continue;
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // A failed urgent send stays urgent, so the retry skips the interval checks.
            if (sendNow)
                m_sendNow = true;
        }
        Pause(kFailurePause);
    }
}

bool CHTTPClient::OpenConnection() {
    if (m_w3.IsConnected())
        return true;
    // A new connection makes the old ticket useless, and clearing it makes SiteLogin log in again.
    // Every connect attempt reports SessionOpened, including failed ones.
    m_ticket.clear();
    const bool ok = m_w3.ConnectUrl(m_siteUrl, "", "", kAgent);
    QueueResult(WebResult::SessionOpened, ok, "");
    return ok;
}

bool CHTTPClient::SiteLogin() {
    // Guest sessions skip the login form, and a held ticket means the login is already done.
    if (m_role == "guest" || !m_ticket.empty())
        return true;
    std::string page;
    // Login takes two requests. The GET of the entry page supplies the view state, which is stored
    // form-encoded. The POST then sends it with the name and password, leaving out either one when
    // it is empty.
    if (!m_w3.Request(m_entryPage, W3Client::MethodGet) || !ReadReply(page, true))
        return false;
    m_w3.ClearFormFields();
    m_w3.AddFormField("__VIEWSTATE", m_viewState);
    if (!m_userName.empty())
        m_w3.AddFormField("UserName", m_userName);
    if (!m_password.empty())
        m_w3.AddFormField("Password", m_password);
    return m_w3.Request(m_entryPage, W3Client::MethodPostForm) && ReadReply(page, false) && ParseReply(page);
}

bool CHTTPClient::Exchange() {
    std::ostringstream document;
    // The commands travel as an uploaded file named "ServerData.xml", which holds the indented
    // request document without an XML declaration.
    m_outgoingDocument.save(document, "\t", pugi::format_indent | pugi::format_no_declaration);
    m_w3.ClearFormFields();
    m_w3.AddFormField("__VIEWSTATE", m_viewState);
    m_w3.AddFormField("ticket", m_ticket);
    m_w3.AddFormField("cmd", "process_cmd_file");
    m_w3.AddFormFile("XmlFileUpload", "ServerData.xml", document.str());
    std::string page;
    if (!m_w3.Request(m_entryPage, W3Client::MethodPostMultipart) || !ReadReply(page, false) || !ParseReply(page))
        return false;
    const pugi::xml_node response =
        m_replyDocument.find_node([](const pugi::xml_node& node) { return std::strcmp(node.name(), "response") == 0; });
    // A reply without a response element counts as a failed exchange, so its commands are sent
    // again later.
    if (!response)
        return false;
    for (std::unique_ptr<WebResult>& result : WebReply::ReadResults(response))
        QueueResult(std::move(result));
    return true;
}

bool CHTTPClient::ReadReply(std::string& page, bool formEncodeViewState) {
    page.clear();
    char buffer[999];
    while (const std::size_t count = m_w3.Read(buffer, sizeof buffer))
        page.append(buffer, count);
    std::string viewState;
    // An empty reply, or one without a view state, closes the connection and fails the step.
    if (page.empty() || !WebReply::FindViewState(page, viewState)) {
        m_w3.Close();
        return false;
    }
    m_viewState = formEncodeViewState ? WebReply::FormEncode(viewState) : viewState;
    return true;
}

bool CHTTPClient::ParseReply(const std::string& page) {
    if (!WebReply::CutResponse(page, m_replyText))
        return false;
    if (!m_replyDocument.load_buffer(m_replyText.data(), m_replyText.size()))
        return false;
    // For guests every parsed reply reports a successful SiteLogin; other roles are judged by
    // ReadAuth.
    if (m_role == "guest") {
        QueueResult(WebResult::SiteLogin, true, "");
        return true;
    }
    return ReadAuth();
}

bool CHTTPClient::ReadAuth() {
    const pugi::xml_node auth =
        m_replyDocument.find_node([](const pugi::xml_node& node) { return std::strcmp(node.name(), "auth") == 0; });
    // A reply without an auth element is accepted only while a ticket from an earlier login is
    // held.
    if (!auth)
        return !m_ticket.empty();
    const long res = std::strtol(auth.attribute("res").as_string(), nullptr, 10);
    // Example: res 10 or 20, with the expected role (compared case-insensitively) and a ticket
    // attribute, is a success. res 15, res 0 or a missing res (read as 0) is a failure, and any
    // failure clears the ticket.
    const bool ok = res != 0 && res % 10 == 0 && strcasecmp(auth.attribute("role").as_string(), m_role.c_str()) == 0 &&
                    auth.attribute("ticket");
    m_ticket = ok ? auth.attribute("ticket").as_string() : "";
    QueueResult(WebResult::SiteLogin, ok, auth.attribute("desc").as_string());
    return ok;
}
