// The XML the lobby reads: a reply of the web service as the exchange takes it (the "response" element
// wherever it stands, then every result in it) and the installation's "Version.xml".
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "online/update/CHTTPOnlineUpdater.h"
#include "online/web/WebReply.h"

#include <pugixml.hpp>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// "Version.xml" is read from the current folder, as the lobby runs in its installation folder.
void EnterWorkFolder() {
    // The static initializer runs once per process. The folder name carries the process id, so
    // parallel fuzzing processes never share one Version.xml.
    static const bool entered = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pv-fuzz-xml-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        return true;
    }();
    (void)entered;
}

// A view state found in the page must form-encode without any reserved URL character. If no
// response can be cut out, the whole page is parsed instead.
void ReadAsReply(const std::string& page) {
    std::string viewState, xml;
    if (WebReply::FindViewState(page, viewState))
        FUZZ_CHECK(WebReply::FormEncode(viewState).find_first_of(" /=&?#") == std::string::npos);
    if (!WebReply::CutResponse(page, xml))
        xml = page;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size()))
        return;
    // The response element is searched for at any depth. When none exists, find_node yields an
    // empty node, and ReadResults still runs on it.
    const pugi::xml_node response =
        document.find_node([](const pugi::xml_node& node) { return std::strcmp(node.name(), "response") == 0; });
    for (const auto& result : WebReply::ReadResults(response))
        FUZZ_CHECK(result != nullptr);
}

void ReadAsVersion(const uint8_t* data, size_t size) {
    {
        // The inner scope closes the stream, so the file is complete on disk before LocalVersion
        // reads it.
        std::ofstream out("Version.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string version = CHTTPOnlineUpdater::LocalVersion();
    // The version is taken from the file's text, so it cannot be longer than the file.
    FUZZ_CHECK(version.size() <= size);
    std::filesystem::remove("Version.xml");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterWorkFolder();
    ReadAsReply(std::string(reinterpret_cast<const char*>(data), size));
    ReadAsVersion(data, size);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    auto add = [&seeds](const std::string& name, const std::string& text) {
        seeds.emplace_back(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    // The seeds cover a declaration with an encoding, a Version element nested one level down, and
    // an HTML page that carries a view state and a response with several result kinds.
    add("version",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<Version Version=\"1.8.2\" Description=\"PellowVuva Online Billiards\" />\n");
    add("nested_version", "<Install><Version Version='2.0'/></Install>");
    add("reply",
        "<html><input type=\"hidden\" name=\"__VIEWSTATE\" value=\"dDw5+/=\"/><body><response>"
        "<auth res='10' role='server' ticket='T1' desc='ok'/>"
        "<onlineserverslist><server Address='IP:127.0.0.1:28000' Name='Local' PlayersCount='3' MaxPlayers='250'/>"
        "</onlineserverslist><startgame res='0' "
        "guid='00000001-0002-0003-0405-060708090a0b'/></response></body></html>");
}
