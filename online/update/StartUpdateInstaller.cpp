/*
 * Builds the two arguments, checks the command-line length, and starts the installer from the
 * current working folder, which also becomes its working folder.
 */
#include "online/update/StartUpdateInstaller.h"

#include "platform/sys/Process.h"

#include <filesystem>

bool StartUpdateInstaller(int processId, const std::string& updateFolder) {
    const std::string pid = "-pid:" + std::to_string(processId);
    const std::string source = "-src:" + updateFolder;
    const std::string program = "Zevevavudu.bin";
    // The 2 counts the two spaces that separate the three parts.
    if (program.size() + pid.size() + source.size() + 2 > 1023)
        return false;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return false;
    sys::Process installer;
    return installer.Start((folder / program).string(), {pid, source}, folder.string());
}
