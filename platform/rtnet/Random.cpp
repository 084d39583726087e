/*
 * Keeps one process-wide Yarrow generator, created on first use after CryptoLibrary::Start and
 * seeded with 32 bytes from rng_get_bytes. Every read and every entropy addition takes the
 * generator's mutex.
 */
#include "platform/rtnet/Random.h"

#include "platform/rtnet/detail/CryptoLibrary.h"

#include <tomcrypt.h>

#include <mutex>
#include <stdexcept>

namespace rtnet {

namespace {

struct Generator {
    std::mutex lock;
    prng_state state{};

    Generator() {
        unsigned char seed[32];
        // Getting fewer than all 32 seed bytes is treated as failure.
        if (rng_get_bytes(seed, sizeof(seed), nullptr) != sizeof(seed))
            throw std::runtime_error("rtnet: the system gave no random seed");
        if (yarrow_start(&state) != CRYPT_OK || yarrow_add_entropy(seed, sizeof(seed), &state) != CRYPT_OK ||
            yarrow_ready(&state) != CRYPT_OK)
            throw std::runtime_error("rtnet: the Yarrow generator did not start");
    }
};

Generator& Instance() {
    CryptoLibrary::Start();
    // The function-local static is initialized once, even when several threads make the first call
    // together. If the constructor throws, the next call tries again.
    static Generator generator;
    return generator;
}

}  // namespace

void Random::GetBytes(void* data, size_t size) {
    Generator& generator = Instance();
    std::lock_guard guard(generator.lock);
    yarrow_read(static_cast<unsigned char*>(data), static_cast<unsigned long>(size), &generator.state);
}

uint32_t Random::GetUInt32() {
    uint32_t value = 0;
    // The four bytes fill the integer in the machine's byte order.
    GetBytes(&value, sizeof(value));
    return value;
}

void Random::AddEntropy(const void* data, size_t size) {
    Generator& generator = Instance();
    std::lock_guard guard(generator.lock);
    yarrow_add_entropy(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), &generator.state);
    // After new entropy is added, yarrow_ready is called so that later reads use it.
    yarrow_ready(&generator.state);
}

}  // namespace rtnet
