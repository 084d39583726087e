/*
 * Updates in two phases. CheckForUpdate runs on the caller's thread: it fetches and parses the
 * script, checks each listed file by size and CRC-32 in the installation folder and the update
 * folder, and fills the live status. StartDownload then starts the worker, whose Run fetches each
 * file that is not yet ready. Every download goes to a hidden temporary file and is renamed into
 * place only on success, so a partial file never has the target name. m_live is shared with the
 * worker and is always accessed under m_lock, and GetStatus hands out a copy.
 */
#include "online/update/CHTTPOnlineUpdater.h"

#include "online/update/UpdateScript.h"
#include "online/web/W3Client.h"
#include "platform/inet/HttpRequest.h"
#include "platform/sys/Clock.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUpdatesFolder = "Updates/";

bool MakeFolder(const std::string& path) {
    std::error_code error;
    fs::create_directory(path, error);
    // A failed creation still counts as success when the path is already a folder.
    return !error || fs::is_directory(path, error);
}

void DeleteFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

COnlineUpdater& GetOnlineUpdater() {
    static CHTTPOnlineUpdater updater;
    return updater;
}

CHTTPOnlineUpdater::CHTTPOnlineUpdater() = default;

CHTTPOnlineUpdater::~CHTTPOnlineUpdater() { Stop(); }

UpdateStatus CHTTPOnlineUpdater::GetStatus() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_statusCopy = m_live;
    // running is not kept in m_live. It is read from the thread state on each call, so it is
    // correct even after Run has returned.
    m_statusCopy.running = ThreadRunning() ? 1 : 0;
    return m_statusCopy;
}

bool CHTTPOnlineUpdater::StartDownload() {
    if (ThreadRunning())
        return false;
    return StartThread();
}

void CHTTPOnlineUpdater::Stop() {
    // The flag is watched by Run and by Download's chunk loop, and it is also handed to the HTTP
    // request. It is cleared after the join so that a later download can start.
    m_stopRequest = true;
    JoinThread();
    m_stopRequest = false;
}

std::string CHTTPOnlineUpdater::LocalVersion() {
    pugi::xml_document document;
    if (!document.load_file("Version.xml"))
        return "";
    const pugi::xml_node version = document.find_node([](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), "Version") == 0;
    });
    return version.attribute("Version").as_string();
}

std::string CHTTPOnlineUpdater::TemporaryName(const std::string& target) {
    const fs::path path(target);
    // Example: "Updates/1.2/game.dat" becomes "Updates/1.2/.game.dat.download". It stays in the
    // same folder, so the later rename does not cross file systems.
    return (path.parent_path() / ("." + path.filename().string() + ".download")).string();
}

bool CHTTPOnlineUpdater::CheckForUpdate(const std::string& scriptUrl) {
    if (ThreadRunning())
        return false;
    m_stopRequest = false;
    m_refusal.clear();
    m_files.clear();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_live.checked = 1;
    }
    if (!MakeFolder(kUpdatesFolder) || !LoadScript(scriptUrl))
        return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A fresh status replaces the old one only after the script has loaded, so a failed fetch
        // leaves the previous counters with checked set.
        m_live = UpdateStatus();
        m_live.updateFolder = m_updateFolder;
        m_live.checked = 1;
    }
    // Matching versions end the check with nothing to download or install. Load never accepts an
    // empty version, so an empty local version never matches.
    if (LocalVersion() == m_version)
        return true;
    if (!CheckFiles())
        return false;
    for (const UpdateFile& file : m_files) {
        // One needed file that comes only as a package refuses the whole update. m_files is
        // cleared, so a later Run has nothing to fetch.
        if (!file.ready && !file.package.empty()) {
            // Unpacking means running a downloaded program, which this platform never does.
            m_refusal = "the update needs the package \"" + file.package + "\", which is not run on this platform";
            m_files.clear();
            return false;
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Example: take one installed file, one file ready but not installed, and one missing 500-byte
    // file. The result is filesToDownload 1, bytesToDownload 500, and both needed flags set. The
    // ready file on its own would set only installNeeded.
    for (const UpdateFile& file : m_files) {
        if (!file.ready) {
            ++m_live.filesToDownload;
            m_live.downloadNeeded = 1;
            m_live.installNeeded = 1;
            m_live.bytesToDownload += static_cast<int32_t>(file.size);
        }
        if (!file.installed)
            m_live.installNeeded = 1;
    }
    return true;
}

bool CHTTPOnlineUpdater::LoadScript(const std::string& scriptUrl) {
    const std::size_t slash = scriptUrl.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string scriptName = scriptUrl.substr(slash + 1);
    if (W3Client::SplitUrl(scriptUrl).scheme != "https" || !UpdateScript::IsBareName(scriptName)) {
        m_refusal = "the update script is fetched over HTTPS only, from a file of a bare name";
        return false;
    }
    const std::string scriptFile = kUpdatesFolder + scriptName;
    if (!Fetch(scriptUrl, scriptFile, 0, 0, false))
        return false;
    UpdateScript script;
    if (!script.Load(scriptFile)) {
        m_refusal = script.Error();
        return false;
    }
    m_version = script.Version();
    m_description = script.Description();
    m_files = script.Files();
    m_updateFolder = kUpdatesFolder + m_version + "/";
    m_downloadBase = scriptUrl.substr(0, slash + 1) + m_version + "/";
    return true;
}

bool CHTTPOnlineUpdater::CheckFiles() {
    if (!MakeFolder(m_updateFolder))
        return false;
    for (UpdateFile& file : m_files) {
        file.installed = Matches(file.name, file.size, file.crc);
        file.ready = file.installed || Matches(m_updateFolder + file.name, file.size, file.crc);
    }
    return true;
}

bool CHTTPOnlineUpdater::Matches(const std::string& path, uint32_t size, uint32_t crc) const {
    std::error_code error;
    const std::uintmax_t length = fs::file_size(path, error);
    // The size is compared first, so the CRC is computed only for files of the expected length. A
    // missing file fails through the error code.
    return !error && length == size && m_crc.OfFile(path) == crc;
}

bool CHTTPOnlineUpdater::Fetch(const std::string& url, const std::string& target, uint32_t size, uint32_t crc,
                               bool checked) {
    const std::string temporary = TemporaryName(target);
    std::error_code error;
    if (Download(url, temporary) && (!checked || Matches(temporary, size, crc))) {
        fs::rename(temporary, target, error);
        if (!error)
            return true;
    }
    DeleteFile(temporary);
    return false;
}

bool CHTTPOnlineUpdater::Download(const std::string& url, const std::string& path) {
    const UrlParts parts = W3Client::SplitUrl(url);
    if (parts.scheme != "https" || parts.port < 0)
        return false;
    inet::RequestSetup setup;
    setup.url = "https://" + parts.host + ":" + std::to_string(parts.port) + parts.path;
    setup.agent = kAgent;
    setup.headers.push_back("Accept: */*");
    setup.stop = &m_stopRequest;
    inet::HttpRequest request;
    if (!request.Send(setup) || !request.ContentLength())
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    char chunk[kChunk];
    while (!m_stopRequest) {
        const std::size_t count = request.Read(chunk, sizeof chunk);
        // A read of 0 ends the body. It counts as success only if the request reports no failure
        // and the flush works. The unique_ptr closes the file on every return.
        if (count == 0)
            return !request.Failed() && std::fflush(file.get()) == 0;
        if (std::fwrite(chunk, 1, count, file.get()) != count)
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        m_live.bytesDone += static_cast<int32_t>(count);
    }
    return false;
}

bool CHTTPOnlineUpdater::FetchFile(const UpdateFile& file) {
    return Fetch(m_downloadBase + file.name, m_updateFolder + file.name, file.size, file.crc, true);
}

void CHTTPOnlineUpdater::Run() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_live.startTime = sys::TimeGetTime();
        m_live.failures = UpdateStatus::None;
    }
    // tries counts failures in a row for the current file and restarts at 0 after each success.
    // The kTries-th failure raises failures from None to FileFailed and ends the run, which leaves
    // later files not ready. A stop seen before an attempt sets StoppedByRequest instead.
    int tries = 0;
    for (UpdateFile& file : m_files) {
        while (!file.ready) {
            if (m_stopRequest) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_live.failures = UpdateStatus::StoppedByRequest;
                return;
            }
            const bool ready = FetchFile(file);
            std::lock_guard<std::mutex> guard(m_lock);
            if (ready) {
                file.ready = true;
                ++m_live.filesDone;
                tries = 0;
            } else if (++tries == kTries) {
                ++m_live.failures;
                return;
            }
        }
    }
}
