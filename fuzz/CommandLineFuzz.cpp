// The command lines of the three programs. Input: the arguments, each ended by a zero byte (the first
// is the program's name). The lobby client splits its line at "/" and blanks; the 3D module takes
// its link's name from the first argument; the update installer takes "src:", "dst:", "run:" and
// "pid:" tokens.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game3d/link/NetPlay.h"
#include "gamelink/LinkMessage.h"
#include "installer/InstallerSettings.h"
#include "lobby/app/Application.h"
#include "platform/sys/SharedMemory.h"
#include "platform/win/MessageWindow.h"

#include <unistd.h>

#include <filesystem>

namespace {

class RecordingApplication : public lobby::Application {
public:
    void OnArgument(const std::string& token) override { tokens.push_back(token); }
    std::vector<std::string> tokens;
};

std::vector<std::string> SplitArguments(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    return arguments;
}

void ParseAsLobby(const std::vector<std::string>& arguments) {
    static RecordingApplication application;
    std::string line;
    for (const std::string& argument : arguments)
        line += argument + " ";
    application.tokens.clear();
    application.ParseCommandLine(line);
    for (const std::string& token : application.tokens)
        FUZZ_CHECK(!token.empty() && token.find_first_of("/ ") == std::string::npos);
}

// The module looks for the lobby's window and opens its start-up record by names made from the link's
// name; a window found is always an endpoint inside the windows' own folder.
void ParseAsModule(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || arguments[1].size() > NetPlay::MaxLinkIdBytes)
        return;
    const win::MessageWindow::Handle window = win::MessageWindow::Find(LinkWindowClass(arguments[1]), {});
    FUZZ_CHECK(window.IsNull() || window.endpoint.find("/../") == std::string::npos);
    sys::SharedMemory block;
    block.OpenReadOnly(LinkSharedMemoryName(arguments[1]));
}

// The installer's folders stay below its current folder unless a token climbs out with "..", which
// only the lobby client that starts it may write; such tokens are left out here so that a campaign
// never makes folders outside its own.
void ParseAsInstaller(std::vector<std::string> arguments) {
    static const std::string current = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pv-fuzz-install-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return folder.string();
    }();
    for (std::string& argument : arguments)
        if (argument.find("..") != std::string::npos)
            argument.clear();
    InstallerSettings settings;
    settings.Tokenise(arguments);
    for (const std::string& token : settings.Tokens())
        FUZZ_CHECK(!token.empty() && token[0] != '-');
    settings.Resolve(current);
    FUZZ_CHECK(settings.Target().compare(0, current.size(), current) == 0);
    FUZZ_CHECK(settings.Source().compare(0, current.size(), current) == 0);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(current, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> arguments = SplitArguments(data, size);
    ParseAsLobby(arguments);
    ParseAsModule(arguments);
    ParseAsInstaller(arguments);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    auto add = [&seeds](const std::string& name, const std::string& text) {
        seeds.emplace_back(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    add("lobby_window", std::string("Druvel.exe\0window", 17));
    add("module_link", std::string("Kestrine.bin\0"
                                   "4711-2",
                                   19));
    add("installer", std::string("Zevevavudu.bin\0-src:Updates\0--dst:.\0run:Druvel.exe\0pid:1234", 59));
}
