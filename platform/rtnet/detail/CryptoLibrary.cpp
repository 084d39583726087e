/*
 * Registers the libtommath maths back end and libtomcrypt's AES, SHA-256 and Yarrow descriptors
 * once per process, then hands out their table indices. Each index getter calls Start first, so
 * callers need no set-up order.
 */
#include "platform/rtnet/detail/CryptoLibrary.h"

#include <tomcrypt.h>

#include <mutex>
#include <stdexcept>

namespace rtnet {

namespace {

struct Indices {
    int aes = -1;
    int sha256 = -1;
    int yarrow = -1;
};

Indices& Registered() {
    static Indices indices;
    return indices;
}

void Register() {
    ltc_mp = ltm_desc;
    Indices& indices = Registered();
    register_cipher(&aes_desc);
    register_hash(&sha256_desc);
    register_prng(&yarrow_desc);
    indices.aes = find_cipher("aes");
    indices.sha256 = find_hash("sha256");
    indices.yarrow = find_prng("yarrow");
    // A missing algorithm throws out of std::call_once, which leaves the flag unset, so the next
    // Start tries registration again.
    if (indices.aes < 0 || indices.sha256 < 0 || indices.yarrow < 0)
        throw std::runtime_error("rtnet: libtomcrypt lacks AES, SHA-256 or Yarrow");
}

}  // namespace

void CryptoLibrary::Start() {
    static std::once_flag once;
    std::call_once(once, Register);
}

int CryptoLibrary::AesIndex() {
    Start();
    return Registered().aes;
}

int CryptoLibrary::Sha256Index() {
    Start();
    return Registered().sha256;
}

int CryptoLibrary::YarrowIndex() {
    Start();
    return Registered().yarrow;
}

}  // namespace rtnet
