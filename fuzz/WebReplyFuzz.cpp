// Reply pages of the web API: the view state, the "response" part and every result in it.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "online/web/WebReply.h"
#include "tools/web-service/EntryPage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace {

// strtoll sets ERANGE only on overflow and never clears it, so errno is reset first. Example:
// "3000000000" is within long long but above INT_MAX, so the value is false.
bool FitsInt(const pugi::xml_node& node, const char* name) {
    errno = 0;
    const long long value = std::strtoll(node.attribute(name).as_string(), nullptr, 10);
    return errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

// Every server entry that the list keeps carries the numbers of its element; one whose numbers do not
// fit is dropped, not wrapped.
void CheckServerList(const pugi::xml_node& list, const std::vector<ServerInfo>& servers) {
    size_t kept = 0;
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        // Text or comment children are not entries, so they do not advance kept.
        if (item.type() != pugi::node_element)
            continue;
        // An entry whose counts overflow int is expected to be missing from servers, so it does
        // not advance kept either.
        if (!FitsInt(item, "PlayersCount") || !FitsInt(item, "MaxPlayers"))
            continue;
        // Checked before indexing, so a list shorter than expected fails here instead of reading
        // past its end.
        FUZZ_CHECK(kept < servers.size());
        const ServerInfo& server = servers[kept++];
        FUZZ_CHECK(server.PlayersCount == std::strtoll(item.attribute("PlayersCount").as_string(), nullptr, 10));
        FUZZ_CHECK(server.MaxPlayers == std::strtoll(item.attribute("MaxPlayers").as_string(), nullptr, 10));
    }
    // The parsed list must not hold more entries than the element has either.
    FUZZ_CHECK(kept == servers.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    std::string viewState, xml;
    // The result is ignored; this only runs the view-state search over every input page.
    WebReply::FindViewState(page, viewState);
    if (!WebReply::CutResponse(page, xml))
        return 0;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return 0;
    const pugi::xml_node response = document.child("response");
    const auto results = WebReply::ReadResults(response);
    size_t lists = 0;
    for (pugi::xml_node child = response.first_child(); child; child = child.next_sibling()) {
        // The name is compared case-insensitively, so a differently cased element is checked too.
        if (strcasecmp(child.name(), "onlineserverslist") != 0)
            continue;
        // Results are in document order, so each server-list element pairs with the next
        // ServerList result, skipping results of other kinds.
        while (lists < results.size() && results[lists]->kind != WebResult::ServerList)
            ++lists;
        FUZZ_CHECK(lists < results.size());
        CheckServerList(child, results[lists++]->servers);
    }
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    auto add = [&seeds](const std::string& name, const std::string& page) {
        seeds.emplace_back(name, std::vector<uint8_t>(page.begin(), page.end()));
    };
    // Builds real reply pages that list two entries, so the seeds reach the server-list checks.
    EntryPage entry({{"IP:127.0.0.1:28000", "Local"}, {"IP:127.0.0.1:28001", "Second"}}, false);
    add("server_list", entry.Reply("<request><onlineserverslist/></request>"));
    add("empty", entry.Reply("<request><ping/></request>"));
    add("results",
        "<input name=\"__VIEWSTATE\" value=\"dDw5\"/><response>"
        "<login res='0' desc='ok' raiting='1500' credit='0x20' role='1'"
        " guid='00000001-0002-0003-0405-060708090a0b' reqid='00000009-0002-0003-0405-060708090a0b'/>"
        "<MemberStatus raiting='5' guid='00000001-0002-0003-0405-060708090a0b'/>"
        "<command cmd='0x20'/></response>");
}
