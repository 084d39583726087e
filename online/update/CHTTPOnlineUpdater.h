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
    const std::string& Refusal() const { return m_refusal; }
    // The installed version: the "Version" attribute of the first Version element of "Version.xml" in
    // the current folder; empty when there is none.
    static std::string LocalVersion();

private:
    bool LoadScript(const std::string& scriptUrl);
    bool CheckFiles();
    bool Matches(const std::string& path, uint32_t size, uint32_t crc) const;
    // Fetches the URL into a temporary file beside the target and renames it into place once
    // the check accepts it.
    bool Fetch(const std::string& url, const std::string& target, uint32_t size, uint32_t crc, bool checked);
    bool Download(const std::string& url, const std::string& path);
    bool FetchFile(const UpdateFile& file);
    static std::string TemporaryName(const std::string& target);

    UpdateStatus m_statusCopy;
    UpdateStatus m_live;
    std::atomic<bool> m_stopRequest{false};
    std::vector<UpdateFile> m_files;
    std::string m_version;
    std::string m_description;
    std::string m_updateFolder;
    std::string m_downloadBase;
    Crc32 m_crc;
    std::mutex m_lock;
    std::string m_refusal;
};
