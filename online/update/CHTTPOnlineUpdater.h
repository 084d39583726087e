// The online updater: fetches the update script over HTTPS, works out the missing or changed files
// by size and CRC-32, and downloads them on its own thread into "Updates/<version>/".
#pragma once

#include "online/update/COnlineUpdater.h"
#include "online/update/Crc32.h"
#include "online/update/UpdateFile.h"
#include "online/update/UpdateStatus.h"
#include "online/web/IWORKERTHREAD.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CHTTPOnlineUpdater : public COnlineUpdater, public IWORKERTHREAD {
public:
    static constexpr int kTries = 3;
    static constexpr std::size_t kChunk = 1024;
    static constexpr const char* kAgent = "Mozilla/4.0 (compatible; )";

    CHTTPOnlineUpdater();
    ~CHTTPOnlineUpdater() override;

    bool CheckForUpdate(const std::string& scriptUrl) override;
    bool StartDownload() override;
    void Stop() override;
    UpdateStatus GetStatus() override;

    void Run() override;

    // Why the last check refused the script (empty when it did not).
    const std::string& Refusal() const { return refusal_; }

private:
    bool LoadScript(const std::string& scriptUrl);
    bool CheckFiles();
    bool Matches(const std::string& path, uint32_t size, uint32_t crc) const;
    // Fetches the URL into a temporary file beside the target and renames it into place once
    // the check accepts it.
    bool Fetch(const std::string& url, const std::string& target, uint32_t size, uint32_t crc, bool checked);
    bool Download(const std::string& url, const std::string& path);
    bool FetchFile(const UpdateFile& file);
    static std::string LocalVersion();
    static std::string TemporaryName(const std::string& target);

    UpdateStatus statusCopy_;
    UpdateStatus live_;
    std::atomic<bool> stopRequest_{false};
    std::vector<UpdateFile> files_;
    std::string version_;
    std::string description_;
    std::string updateFolder_;
    std::string downloadBase_;
    Crc32 crc_;
    std::mutex lock_;
    std::string refusal_;
};
