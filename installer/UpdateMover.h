// Moves the update's files into the target folder. Every replaced file is first set aside; when any
// move fails, everything moved so far goes back and every set-aside file is restored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UpdateMover {
public:
    static constexpr int kAttempts = 11;
    static constexpr uint32_t kRetryMs = 200;

    using Sleeper = std::function<void(uint32_t)>;

    explicit UpdateMover(Sleeper sleep);

    // True when every file was moved; false leaves source and target as they were.
    bool MoveAll(const std::string& source, const std::string& target, const std::vector<std::string>& files);

private:
    struct Moved {
        std::string from;
        std::string to;
        std::string backup;  // empty when nothing was replaced
    };

    bool MoveWithRetries(const std::string& from, const std::string& to, const std::string& backup);
    bool MoveOnce(const std::string& from, const std::string& to, const std::string& backup, Moved& moved);
    void RollBack();
    void DropBackups();

    Sleeper m_sleep;
    std::vector<Moved> m_moved;
};
