// An elliptic-curve key on P-256 for the client-to-server key exchange: made fresh, or a peer's public
// point imported (and checked to lie on the curve, so a forged point learns nothing of our key).
#pragma once

#include "platform/rtnet/Digest.h"

#include <tomcrypt.h>

#include <cstdint>
#include <vector>

namespace rtnet {

class EccKey {
public:
    static constexpr size_t kPublicSize = 65;

    EccKey() = default;
    ~EccKey();
    EccKey(const EccKey&) = delete;
    EccKey& operator=(const EccKey&) = delete;

    bool Generate();
    bool ImportPublic(const uint8_t* data, size_t size);
    std::vector<uint8_t> ExportPublic() const;
    // This private key with the other's public point; false when either is missing.
    bool SharedSecret(const EccKey& other, Digest32& secret) const;

private:
    void Clear();

    ecc_key m_key{};
    bool m_valid = false;
};

}  // namespace rtnet
