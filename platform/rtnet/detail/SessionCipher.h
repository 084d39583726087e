// One direction of a connection's traffic: AES-256 in counter mode, each message tagged with
// HMAC-SHA-256 over its number and ciphertext. Messages must be opened in the order they were sealed,
// which the transport's reliable ordered channel guarantees.
#pragma once

#include "platform/rtnet/Digest.h"

#include <tomcrypt.h>

#include <cstdint>
#include <vector>

namespace rtnet {

class SessionCipher {
public:
    static constexpr size_t kTagSize = 16;

    explicit SessionCipher(const Digest32& keyMaterial);
    ~SessionCipher();
    SessionCipher(const SessionCipher&) = delete;
    SessionCipher& operator=(const SessionCipher&) = delete;

    std::vector<uint8_t> Seal(const uint8_t* data, size_t size);
    // False (and nothing consumed) when the tag does not match.
    bool Open(const uint8_t* data, size_t size, std::vector<uint8_t>& plain);

private:
    Digest32 Tag(const uint8_t* cipherText, size_t size) const;

    symmetric_CTR m_ctr{};
    Digest32 m_macKey{};
    uint64_t m_sequence = 0;
};

}  // namespace rtnet
