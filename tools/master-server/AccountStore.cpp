/*
 * Keeps player accounts in one SQLite table whose columns follow the Record fields in order. Open
 * must succeed before any other call, since every method uses the handle it leaves. LoadAll reads
 * all rows at start-up, Insert adds one account, and SaveResults rewrites several accounts' game
 * numbers in a single transaction. Statement ties a prepared query to a scope so it is finalised
 * on every return path.
 */
#include "tools/master-server/AccountStore.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// Each HashPassword call runs this many HMAC rounds, so one login check costs 4096 HMACs.
constexpr int kHashRounds = 4096;

// Name is the primary key, so a second account with the same name fails to insert; IF NOT EXISTS
// lets Open run again on an existing file.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS accounts ("
    "name TEXT PRIMARY KEY, guid BLOB NOT NULL, salt BLOB NOT NULL, hash BLOB NOT NULL, "
    "coins INTEGER NOT NULL, rating INTEGER NOT NULL, wins INTEGER NOT NULL, games INTEGER NOT NULL)";

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* text) {
        // A failed prepare leaves the object false, which every caller tests before stepping.
        if (sqlite3_prepare_v2(db, text, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

template <size_t N>
bool ReadBlob(sqlite3_stmt* statement, int column, std::array<uint8_t, N>& out) {
    // A blob of the wrong length, including a NULL column that reads as zero bytes, makes the row
    // unreadable rather than being padded or cut.
    if (sqlite3_column_bytes(statement, column) != static_cast<int>(N))
        return false;
    std::memcpy(out.data(), sqlite3_column_blob(statement, column), N);
    return true;
}

uint16_t ReadNumber(sqlite3_stmt* statement, int column) {
    const int64_t value = sqlite3_column_int64(statement, column);
    // Clamps to 0..65535: a stored -5 reads as 0 and 70000 as 65535.
    return static_cast<uint16_t>(value < 0 ? 0 : (value > 0xFFFF ? 0xFFFF : value));
}

}  // namespace

AccountStore::~AccountStore() { sqlite3_close(m_db); }

bool AccountStore::Open(const std::string& path, std::string& error) {
    sqlite3_close(m_db);
    m_db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK || !Execute(kSchema)) {
        // Without a handle the SQLite result code is turned into text; with one, the handle's last
        // message is used.
        error = "cannot open the account database \"" + path +
                "\": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(opened));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

bool AccountStore::Execute(const char* statement) {
    return sqlite3_exec(m_db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AccountStore::LoadAll(std::vector<Record>& out) {
    Statement select(m_db, "SELECT name, guid, salt, hash, coins, rating, wins, games FROM accounts ORDER BY name");
    if (!select)
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.Get())) == SQLITE_ROW) {
        Record record;
        const unsigned char* name = sqlite3_column_text(select.Get(), 0);
        record.Name = name ? reinterpret_cast<const char*>(name) : "";
        std::array<uint8_t, sizeof(GUID)> guid{};
        // The first malformed row or empty name stops loading with false, and rows already read
        // stay in out; only SQLITE_DONE after the last row counts as success.
        if (!ReadBlob(select.Get(), 1, guid) || !ReadBlob(select.Get(), 2, record.PasswordSalt) ||
            !ReadBlob(select.Get(), 3, record.PasswordHash) || record.Name.empty())
            return false;
        GUID raw{};
        std::memcpy(&raw, guid.data(), sizeof raw);
        record.Guid = CGuid(raw);
        record.Coins = ReadNumber(select.Get(), 4);
        record.Rating = ReadNumber(select.Get(), 5);
        record.Wins = ReadNumber(select.Get(), 6);
        record.Games = ReadNumber(select.Get(), 7);
        out.push_back(record);
    }
    return step == SQLITE_DONE;
}

bool AccountStore::Insert(const Record& record) {
    Statement insert(m_db, "INSERT INTO accounts VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert)
        return false;
    sqlite3_stmt* s = insert.Get();
    // SQLITE_TRANSIENT makes SQLite copy each value, so the record need not outlive the call.
    sqlite3_bind_text(s, 1, record.Name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, &record.Guid.GetGuid(), sizeof(GUID), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 3, record.PasswordSalt.data(), record.PasswordSalt.size(), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 4, record.PasswordHash.data(), record.PasswordHash.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 5, record.Coins);
    sqlite3_bind_int(s, 6, record.Rating);
    sqlite3_bind_int(s, 7, record.Wins);
    sqlite3_bind_int(s, 8, record.Games);
    return sqlite3_step(s) == SQLITE_DONE;
}

bool AccountStore::SaveResults(const std::vector<const Record*>& records) {
    // BEGIN IMMEDIATE takes the write lock up front, so all updates below land in one transaction.
    if (!Execute("BEGIN IMMEDIATE"))
        return false;
    bool saved = true;
    {
        Statement update(m_db, "UPDATE accounts SET coins = ?, rating = ?, wins = ?, games = ? WHERE name = ?");
        saved = static_cast<bool>(update);
        for (const Record* record : records) {
            if (!saved)
                break;
            sqlite3_stmt* s = update.Get();
            sqlite3_reset(s);
            sqlite3_bind_int(s, 1, record->Coins);
            sqlite3_bind_int(s, 2, record->Rating);
            sqlite3_bind_int(s, 3, record->Wins);
            sqlite3_bind_int(s, 4, record->Games);
            sqlite3_bind_text(s, 5, record->Name.c_str(), -1, SQLITE_TRANSIENT);
            // An UPDATE whose name matches no row still finishes with SQLITE_DONE, so it counts as
            // saved.
            saved = sqlite3_step(s) == SQLITE_DONE;
        }
    }
    // One failed record rolls back them all; an empty list commits nothing and returns true.
    return Execute(saved ? "COMMIT" : "ROLLBACK") && saved;
}

// The salt keys the HMAC (an empty password would make an empty key); every round hashes the password again.
rtnet::Digest32 AccountStore::HashPassword(const std::string& password, const Salt& salt) {
    const std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(password.data()), password.size());
    const uint8_t blockIndex[4] = {0, 0, 0, 1};
    // The first round covers the password followed by a four-byte big-endian block number of 1;
    // each later round covers the password followed by the previous round's output, and all rounds
    // are XORed into the result.
    rtnet::Digest32 round = rtnet::Digest::Hmac(salt, {text, blockIndex});
    rtnet::Digest32 result = round;
    for (int i = 1; i < kHashRounds; ++i) {
        round = rtnet::Digest::Hmac(salt, {text, round});
        for (size_t b = 0; b < result.size(); ++b)
            result[b] ^= round[b];
    }
    return result;
}
