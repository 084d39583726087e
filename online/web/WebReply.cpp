#include "online/web/WebReply.h"

#include "platform/rtnet/IPAddress.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

bool SameName(const pugi::xml_node& node, const char* name) { return strcasecmp(node.name(), name) == 0; }

// Numbers in C notation: decimal, 0x hexadecimal or leading-0 octal; missing or garbage gives 0.
int CNumber(const pugi::xml_node& node, const char* name) {
    return static_cast<int>(std::strtol(node.attribute(name).as_string(), nullptr, 0));
}

int Decimal(const pugi::xml_node& node, const char* name) {
    return static_cast<int>(std::strtol(node.attribute(name).as_string(), nullptr, 10));
}

// A decimal number that must fit an int; false for one that does not (missing or garbage is 0).
bool FittingDecimal(const pugi::xml_node& node, const char* name, int& value) {
    errno = 0;
    const long read = std::strtol(node.attribute(name).as_string(), nullptr, 10);
    if (errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

bool Flag(const pugi::xml_node& node, const char* name) {
    const char first = node.attribute(name).as_string()[0];
    return first != '\0' && std::strchr("1TtYy", first) != nullptr;
}

bool ReadGuid(const pugi::xml_node& node, const char* name, CGuid& guid) {
    GUID raw;
    if (!ParseGuid(node.attribute(name).as_string(), raw))
        return false;
    guid = CGuid(raw);
    return true;
}

// The address as the real-time layer writes it back after parsing it.
std::string NormalisedAddress(const char* text) {
    rtnet::IPAddress address;
    rtnet::IPAddress::FromString(text, address);
    return address.ToString();
}

std::unique_ptr<WebResult> ReadLogin(const pugi::xml_node& node) {
    auto result = std::make_unique<WebResult>();
    result->kind = WebResult::Login;
    result->ok = Decimal(node, "res") % 10 == 0;
    result->text = node.attribute("desc").as_string();
    result->rating = CNumber(node, "raiting");
    result->credit = CNumber(node, "credit");
    result->role = CNumber(node, "role");
    if (result->ok && !ReadGuid(node, "guid", result->playerId))
        return nullptr;
    if (!ReadGuid(node, "reqid", result->requestId))
        return nullptr;
    return result;
}

std::unique_ptr<WebResult> ReadMemberStatus(const pugi::xml_node& node) {
    auto result = std::make_unique<WebResult>();
    result->kind = WebResult::MemberStatus;
    result->rating = CNumber(node, "raiting");
    result->credit = CNumber(node, "credit");
    result->role = CNumber(node, "role");
    if (!ReadGuid(node, "guid", result->playerId))
        return nullptr;
    return result;
}

std::unique_ptr<WebResult> ReadServerList(const pugi::xml_node& node) {
    auto result = std::make_unique<WebResult>();
    result->kind = WebResult::ServerList;
    for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        ServerInfo server;
        server.Address = NormalisedAddress(item.attribute("Address").as_string());
        server.UserName = item.attribute("UserName").as_string();
        server.Password = item.attribute("Password").as_string();
        server.ServerName = item.attribute("ServerName").as_string();
        server.Description = item.attribute("Description").as_string();
        if (!FittingDecimal(item, "PlayersCount", server.PlayersCount) ||
            !FittingDecimal(item, "MaxPlayers", server.MaxPlayers)) {
            std::fprintf(stderr, "server list: entry \"%s\" dropped, its player numbers do not fit\n",
                         server.ServerName.c_str());
            continue;
        }
        server.ReqPassword = Flag(item, "ReqPassword");
        result->servers.push_back(server);
    }
    return result;
}

std::unique_ptr<WebResult> ReadCommand(const pugi::xml_node& node) {
    auto result = std::make_unique<WebResult>();
    result->kind = WebResult::Command;
    result->command = CNumber(node, "cmd");
    return result;
}

}  // namespace

bool WebReply::FindViewState(const std::string& page, std::string& viewState) {
    const std::size_t marker = page.find("__VIEWSTATE");
    if (marker == std::string::npos)
        return false;
    const std::size_t value = page.find("value=", marker);
    if (value == std::string::npos)
        return false;
    const std::size_t start = value + 7;
    if (start > page.size())
        return false;
    const std::size_t end = page.find('"', start);
    if (end == std::string::npos)
        return false;
    viewState = page.substr(start, end - start);
    return true;
}

std::string WebReply::FormEncode(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || (c != '\0' && std::strchr("!'()*-._", c)))
            encoded += static_cast<char>(c);
        else if (c == ' ')
            encoded += '+';
        else
            encoded += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return encoded;
}

bool WebReply::CutResponse(const std::string& page, std::string& xml) {
    static const std::string kOpen = "<response>";
    static const std::string kClose = "</response>";
    const std::size_t start = page.find(kOpen);
    const std::size_t end = page.rfind(kClose);
    if (start == std::string::npos || end == std::string::npos || end < start)
        return false;
    xml = page.substr(start, end + kClose.size() - start);
    return true;
}

std::vector<std::unique_ptr<WebResult>> WebReply::ReadResults(const pugi::xml_node& response) {
    std::vector<std::unique_ptr<WebResult>> results;
    for (pugi::xml_node child = response.first_child(); child; child = child.next_sibling()) {
        std::unique_ptr<WebResult> result;
        if (SameName(child, "login"))
            result = ReadLogin(child);
        else if (SameName(child, "memberstatus"))
            result = ReadMemberStatus(child);
        else if (SameName(child, "onlineserverslist"))
            result = ReadServerList(child);
        else if (SameName(child, "command"))
            result = ReadCommand(child);
        if (result)
            results.push_back(std::move(result));
    }
    return results;
}
