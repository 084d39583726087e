// Progress of an update as the controller reads it; copied as a whole.
#pragma once

#include <cstdint>
#include <string>

struct UpdateStatus {
    enum Failures { None = 0, FileFailed = 1, StoppedByRequest = -1 };

    int32_t checked = 0;
    int32_t running = 0;
    int32_t downloadNeeded = 0;
    int32_t installNeeded = 0;
    int32_t failures = None;
    int32_t filesToDownload = 0;
    int32_t filesDone = 0;
    int32_t bytesToDownload = 0;
    int32_t bytesDone = 0;
    uint32_t startTime = 0;  // when the download began
    std::string updateFolder;  // "Updates/" + version + "/", relative to the installation folder
};
