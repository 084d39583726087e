// The update script that the online updater downloads: version, description and files.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "online/update/UpdateScript.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// The script reader takes a file, as the updater hands it the downloaded copy.
const std::string& ScriptPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("pv-fuzz-update-" + std::to_string(getpid()) + ".xml")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(ScriptPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UpdateScript script;
    if (script.Load(ScriptPath())) {
        // Nothing outside the update folder can ever be named.
        FUZZ_CHECK(UpdateScript::IsBareName(script.Version()));
        for (const UpdateFile& file : script.Files()) {
            FUZZ_CHECK(UpdateScript::IsBareName(file.name));
            FUZZ_CHECK(file.package.empty() || UpdateScript::IsBareName(file.package));
        }
    }
    std::filesystem::remove(ScriptPath());
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    const std::string scripts[] = {
        "<Update><Version Version='7' Description='news'/>"
        "<File Name='a.txt' Size='12' CRC='3000000000' Run='yes'/>"
        "<Group><File Name='b.bin' Package='b.pak' PackageSize='4' PackageCRC='5'/></Group></Update>",
        "<?xml version=\"1.0\"?>\n<Update>\n  <Version Version=\"1.8.2\" Description=\"PellowVuva build 2 ver 1.8\"/>\n"
        "  <File Name=\"Druvel.exe\" Size=\"1048576\" CRC=\"0x1234ABCD\"/>\n</Update>\n",
    };
    int n = 0;
    for (const std::string& script : scripts)
        seeds.emplace_back("script" + std::to_string(n++), std::vector<uint8_t>(script.begin(), script.end()));
}
