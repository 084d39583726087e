// The stand-in master server's accounts on disk: one SQLite table, read whole at start-up, each new
// account inserted at once, and every settled game's numbers written in one transaction.
#pragma once

#include "online/net/CGuid.h"
#include "platform/rtnet/Digest.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

class AccountStore {
public:
    using Salt = std::array<uint8_t, 16>;

    struct Record {
        std::string Name;
        CGuid Guid;
        Salt PasswordSalt{};
        rtnet::Digest32 PasswordHash{};
        uint16_t Coins = 0;
        uint16_t Rating = 0;
        uint16_t Wins = 0;
        uint16_t Games = 0;
    };

    AccountStore() = default;
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;
    ~AccountStore();

    // A path, or ":memory:" for a database that lives as long as the server. False with a reason when the
    // file cannot be opened or is not an account database.
    bool Open(const std::string& path, std::string& error);
    bool LoadAll(std::vector<Record>& out);
    bool Insert(const Record& record);
    // The numbers of every record, all or none.
    bool SaveResults(const std::vector<const Record*>& records);

    // Salted, iterated HMAC-SHA-256 of the password.
    static rtnet::Digest32 HashPassword(const std::string& password, const Salt& salt);

private:
    bool Execute(const char* statement);

    sqlite3* m_db = nullptr;
};
