/*
 * Moves each listed update file from the source folder into the target, putting any file it
 * replaces aside in a hidden backup beside it. Each move is retried with pauses through the
 * injected sleeper; the record of completed moves lets one failure undo all earlier moves in
 * reverse order, while full success deletes the backups. MoveAll clears that record at its start,
 * so it handles one whole batch per call.
 */
#include "installer/UpdateMover.h"

#include "installer/InstallerSettings.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A rename, or a copy and delete when the two folders lie on different file systems.
bool MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    // Only a cross-device error falls back to copy and delete; any other rename error fails the
    // move.
    fs::rename(from, to, error);
    if (!error)
        return true;
    if (error != std::errc::cross_device_link)
        return false;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, error))
        return false;
    // If the source cannot be removed after copying, the copy stays but the move reports failure.
    fs::remove(from, error);
    return !error;
}

}  // namespace

UpdateMover::UpdateMover(Sleeper sleep) : m_sleep(std::move(sleep)) {}

bool UpdateMover::MoveAll(const std::string& source, const std::string& target, const std::vector<std::string>& files) {
    m_moved.clear();
    for (const std::string& name : files) {
        // Example: name "app" in target "/t" gives the backup "/t/.app.update-backup".
        const std::string backup = InstallerSettings::Join(target, "." + name + ".update-backup");
        if (!MoveWithRetries(InstallerSettings::Join(source, name), InstallerSettings::Join(target, name), backup)) {
            RollBack();
            return false;
        }
    }
    DropBackups();
    return true;
}

bool UpdateMover::MoveWithRetries(const std::string& from, const std::string& to, const std::string& backup) {
    // Up to kAttempts tries, pausing kRetryMs before each try but the first.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            m_sleep(kRetryMs);
        Moved moved;
        // Only successful moves are recorded, so a rollback never touches a file that did not
        // move.
        if (MoveOnce(from, to, backup, moved)) {
            m_moved.push_back(moved);
            return true;
        }
    }
    return false;
}

bool UpdateMover::MoveOnce(const std::string& from, const std::string& to, const std::string& backup, Moved& moved) {
    std::error_code error;
    const fs::file_status old = fs::status(to, error);
    // A directory in the way is never replaced; a missing target gives not_found, which passes.
    if (fs::is_directory(old))
        return false;
    moved = {from, to, ""};
    // symlink_status also sees a link whose target is gone, so that link is backed up as well.
    if (fs::exists(fs::symlink_status(to, error))) {
        if (!MoveFile(to, backup))
            return false;
        moved.backup = backup;
    }
    if (!MoveFile(from, to)) {
        // After a failed move the old file is moved back, so the next attempt finds the target as
        // before.
        if (!moved.backup.empty())
            MoveFile(backup, to);
        return false;
    }
    // A replaced program stays a program: the new file takes the old one's permissions.
    if (!moved.backup.empty())
        fs::permissions(to, old.permissions(), error);
    return true;
}

void UpdateMover::RollBack() {
    // Last move first: each new file goes back to the source, then its backup returns to the
    // target name.
    for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it) {
        MoveFile(it->to, it->from);
        if (!it->backup.empty())
            MoveFile(it->backup, it->to);
    }
    m_moved.clear();
}

// Called only after every file moved; clearing the record leaves nothing for a later RollBack.
void UpdateMover::DropBackups() {
    std::error_code ignored;
    for (const Moved& moved : m_moved) {
        if (!moved.backup.empty())
            fs::remove(moved.backup, ignored);
    }
    m_moved.clear();
}
