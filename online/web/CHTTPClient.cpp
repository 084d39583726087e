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

std::string GuidText(const CGuid& guid)
{
    std::string text;
    guid.ToString(text);
    return text;
}

// The web API writes straight pool as eight-ball.
int WebGameType(uint8_t type)
{
    return type == GameStraightPool ? static_cast<int>(GameEightBall) : type;
}

}  // namespace

WebManager& GetWebManager()
{
    static CHTTPClient client;
    return client;
}

CHTTPClient::CHTTPClient()
{
    w3_.SetStopFlag(&stopRequest_);
}

CHTTPClient::~CHTTPClient()
{
    Stop();
}

void CHTTPClient::Start(const std::string& userName, const std::string& password, const std::string& siteUrl,
                        const std::string& entryPage, const std::string& role)
{
    Stop();
    userName_ = userName;
    password_ = password;
    siteUrl_ = siteUrl;
    entryPage_ = entryPage;
    role_ = role;
    minInterval_ = kMinInterval;
    idleInterval_ = kIdleInterval;
    lastExchange_ = 0;
    sendNow_ = false;
    ticket_.clear();
    pendingDocument_.reset();
    ResetOutgoing();
    stopRequest_ = false;
    StartThread();
}

void CHTTPClient::Stop()
{
    {
        std::lock_guard<std::mutex> pause(pauseLock_);
        stopRequest_ = true;
    }
    pauseSignal_.notify_all();
    JoinThread();
    w3_.Close();
    std::lock_guard<std::mutex> guard(lock_);
    results_.clear();
}

void CHTTPClient::ProcessResults(WebHandler& handler)
{
    for (;;) {
        std::unique_ptr<WebResult> result;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (results_.empty())
                return;
            result = std::move(results_.front());
            results_.pop_front();
        }
        switch (result->kind) {
        case WebResult::SessionOpened: handler.OnSessionOpened(result->ok, result->text); break;
        case WebResult::SiteLogin: handler.OnSiteLogin(result->ok, result->text); break;
        case WebResult::Login:
            handler.OnLoginReply(result->ok, result->text, &result->requestId, &result->playerId, result->rating,
                                 result->credit, result->role);
            break;
        case WebResult::MemberStatus:
            handler.OnMemberStatus(&result->playerId, result->rating, result->credit, result->role);
            break;
        case WebResult::ServerList: handler.OnServerList(result->servers); break;
        case WebResult::Command:
            handler.OnCommand(result->command, result->data.data(), static_cast<int>(result->data.size()));
            break;
        default: break;
        }
    }
}

pugi::xml_node CHTTPClient::QueueCommand(const char* name, bool sendNow)
{
    if (!IsRunning())
        return {};
    pugi::xml_node command = pendingDocument_.append_child(name);
    if (sendNow)
        sendNow_ = true;
    return command;
}

void CHTTPClient::Register(const ServerInfo& server)
{
    std::lock_guard<std::mutex> guard(lock_);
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

void CHTTPClient::Unregister()
{
    std::lock_guard<std::mutex> guard(lock_);
    QueueCommand("unregister", true);
}

void CHTTPClient::Login(const CGuid& requestId, const char* userName, const char* password)
{
    std::lock_guard<std::mutex> guard(lock_);
    pugi::xml_node command = QueueCommand("login", true);
    if (!command)
        return;
    command.append_attribute("reqid") = GuidText(requestId).c_str();
    command.append_attribute("username") = userName ? userName : "";
    command.append_attribute("password") = password ? password : "";
}

void CHTTPClient::Logout(const CGuid& playerId)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (pugi::xml_node command = QueueCommand("logout", true))
        command.append_attribute("guid") = GuidText(playerId).c_str();
}

void CHTTPClient::MemberStatus(const CGuid& playerId)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (pugi::xml_node command = QueueCommand("memberstatus", true))
        command.append_attribute("guid") = GuidText(playerId).c_str();
}

void CHTTPClient::StartGame(const GameSettings& settings)
{
    std::lock_guard<std::mutex> guard(lock_);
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

void CHTTPClient::FinishGame(const CGuid& game, const CGuid& winner, int reason)
{
    std::lock_guard<std::mutex> guard(lock_);
    pugi::xml_node command = QueueCommand("finishgame", false);
    if (!command)
        return;
    command.append_attribute("game") = GuidText(game).c_str();
    command.append_attribute("winner") = GuidText(winner).c_str();
    command.append_attribute("reason") = reason;
}

void CHTTPClient::QueryServerList()
{
    std::lock_guard<std::mutex> guard(lock_);
    QueueCommand("onlineserverslist", true);
}

void CHTTPClient::Report(const CGuid& userId, int type, const char* message)
{
    std::lock_guard<std::mutex> guard(lock_);
    pugi::xml_node command = QueueCommand("report", false);
    if (!command)
        return;
    command.append_attribute("useruid") = GuidText(userId).c_str();
    command.append_attribute("type") = type;
    command.append_attribute("message") = message ? message : "";
}

void CHTTPClient::Ping()
{
    std::lock_guard<std::mutex> guard(lock_);
    QueueCommand("ping", false);
}

void CHTTPClient::ResetOutgoing()
{
    outgoingDocument_.reset();
    outgoingDocument_.append_child("request");
}

void CHTTPClient::MovePendingToOutgoing()
{
    pugi::xml_node request = outgoingDocument_.child("request");
    for (pugi::xml_node command : pendingDocument_.children())
        request.append_copy(command);
    pendingDocument_.reset();
    sendNow_ = false;
}

void CHTTPClient::QueueResult(std::unique_ptr<WebResult> result)
{
    std::lock_guard<std::mutex> guard(lock_);
    results_.push_back(std::move(result));
}

void CHTTPClient::QueueResult(int kind, bool ok, const std::string& text)
{
    auto result = std::make_unique<WebResult>();
    result->kind = kind;
    result->ok = ok;
    result->text = text;
    QueueResult(std::move(result));
}

void CHTTPClient::Pause(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> pause(pauseLock_);
    pauseSignal_.wait_for(pause, std::chrono::milliseconds(milliseconds), [this] { return stopRequest_.load(); });
}

void CHTTPClient::Run()
{
    while (!stopRequest_) {
        bool sendNow = false;
        bool pending = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            sendNow = sendNow_;
            pending = static_cast<bool>(pendingDocument_.first_child());
        }
        if (!OpenConnection() || !SiteLogin()) {
            Pause(kFailurePause);
            continue;
        }
        if (!sendNow) {
            const uint32_t quiet = sys::TimeGetTime() - lastExchange_;
            if (quiet < minInterval_ || (!pending && quiet < idleInterval_)) {
                Pause(kIdlePause);
                continue;
            }
            if (!pending)
                Ping();
        }
        if (stopRequest_)
            return;
        {
            std::lock_guard<std::mutex> guard(lock_);
            MovePendingToOutgoing();
        }
        if (Exchange()) {
            lastExchange_ = sys::TimeGetTime();
            ResetOutgoing();
            continue;
        }
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (sendNow)
                sendNow_ = true;
        }
        Pause(kFailurePause);
    }
}

bool CHTTPClient::OpenConnection()
{
    if (w3_.IsConnected())
        return true;
    ticket_.clear();
    const bool ok = w3_.ConnectUrl(siteUrl_, "", "", kAgent);
    QueueResult(WebResult::SessionOpened, ok, "");
    return ok;
}

bool CHTTPClient::SiteLogin()
{
    if (role_ == "guest" || !ticket_.empty())
        return true;
    std::string page;
    if (!w3_.Request(entryPage_, W3Client::MethodGet) || !ReadReply(page, true))
        return false;
    w3_.ClearFormFields();
    w3_.AddFormField("__VIEWSTATE", viewState_);
    if (!userName_.empty())
        w3_.AddFormField("UserName", userName_);
    if (!password_.empty())
        w3_.AddFormField("Password", password_);
    return w3_.Request(entryPage_, W3Client::MethodPostForm) && ReadReply(page, false) && ParseReply(page);
}

bool CHTTPClient::Exchange()
{
    std::ostringstream document;
    outgoingDocument_.save(document, "\t", pugi::format_indent | pugi::format_no_declaration);
    w3_.ClearFormFields();
    w3_.AddFormField("__VIEWSTATE", viewState_);
    w3_.AddFormField("ticket", ticket_);
    w3_.AddFormField("cmd", "process_cmd_file");
    w3_.AddFormFile("XmlFileUpload", "ServerData.xml", document.str());
    std::string page;
    if (!w3_.Request(entryPage_, W3Client::MethodPostMultipart) || !ReadReply(page, false) || !ParseReply(page))
        return false;
    const pugi::xml_node response = replyDocument_.find_node(
        [](const pugi::xml_node& node) { return std::strcmp(node.name(), "response") == 0; });
    if (!response)
        return false;
    for (std::unique_ptr<WebResult>& result : WebReply::ReadResults(response))
        QueueResult(std::move(result));
    return true;
}

bool CHTTPClient::ReadReply(std::string& page, bool formEncodeViewState)
{
    page.clear();
    char buffer[999];
    while (const std::size_t count = w3_.Read(buffer, sizeof buffer))
        page.append(buffer, count);
    std::string viewState;
    if (page.empty() || !WebReply::FindViewState(page, viewState)) {
        w3_.Close();
        return false;
    }
    viewState_ = formEncodeViewState ? WebReply::FormEncode(viewState) : viewState;
    return true;
}

bool CHTTPClient::ParseReply(const std::string& page)
{
    if (!WebReply::CutResponse(page, replyText_))
        return false;
    if (!replyDocument_.load_buffer(replyText_.data(), replyText_.size()))
        return false;
    if (role_ == "guest") {
        QueueResult(WebResult::SiteLogin, true, "");
        return true;
    }
    return ReadAuth();
}

bool CHTTPClient::ReadAuth()
{
    const pugi::xml_node auth = replyDocument_.find_node(
        [](const pugi::xml_node& node) { return std::strcmp(node.name(), "auth") == 0; });
    if (!auth)
        return !ticket_.empty();
    const long res = std::strtol(auth.attribute("res").as_string(), nullptr, 10);
    const bool ok = res != 0 && res % 10 == 0 && strcasecmp(auth.attribute("role").as_string(), role_.c_str()) == 0 &&
                    auth.attribute("ticket");
    ticket_ = ok ? auth.attribute("ticket").as_string() : "";
    QueueResult(WebResult::SiteLogin, ok, auth.attribute("desc").as_string());
    return ok;
}
