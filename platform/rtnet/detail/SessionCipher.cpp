/*
 * Turns one shared key material into a counter-mode cipher stream and a MAC key by HMAC over
 * separate labels. Each message is sealed as ciphertext followed by a 16-byte truncated HMAC over
 * its 8-byte little-endian sequence number and the ciphertext. Seal and Open both advance the
 * stream and the sequence, so the two ends stay in step only if every sealed message is opened
 * once, in order.
 */
#include "platform/rtnet/detail/SessionCipher.h"

#include "common/ByteOrder.h"
#include "platform/rtnet/detail/CryptoLibrary.h"

namespace rtnet {

SessionCipher::SessionCipher(const Digest32& keyMaterial) {
    const Digest32 key = Digest::Hmac(keyMaterial, {Label("enc")});
    const Digest32 iv = Digest::Hmac(keyMaterial, {Label("iv")});
    m_macKey = Digest::Hmac(keyMaterial, {Label("mac")});
    ctr_start(CryptoLibrary::AesIndex(), iv.data(), key.data(), static_cast<int>(key.size()), 0, CTR_COUNTER_BIG_ENDIAN,
              &m_ctr);
}

SessionCipher::~SessionCipher() { ctr_done(&m_ctr); }

Digest32 SessionCipher::Tag(const uint8_t* cipherText, size_t size) const {
    uint8_t sequence[8];
    PutLittle(sequence, m_sequence, 8);
    return Digest::Hmac(m_macKey, {std::span<const uint8_t>(sequence, 8), std::span<const uint8_t>(cipherText, size)});
}

std::vector<uint8_t> SessionCipher::Seal(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(size + kTagSize);
    // Empty messages skip the cipher but still get a tag and take a sequence number.
    if (size > 0)
        ctr_encrypt(data, out.data(), static_cast<unsigned long>(size), &m_ctr);
    const Digest32 tag = Tag(out.data(), size);
    std::copy(tag.begin(), tag.begin() + kTagSize, out.begin() + static_cast<ptrdiff_t>(size));
    ++m_sequence;
    return out;
}

bool SessionCipher::Open(const uint8_t* data, size_t size, std::vector<uint8_t>& plain) {
    if (size < kTagSize)
        return false;
    const size_t bodySize = size - kTagSize;
    const Digest32 tag = Tag(data, bodySize);
    // Checking before decrypting leaves the stream and the sequence untouched on a bad tag, so a
    // rejected message does not throw later ones out of step.
    if (!Digest::Equal(tag.data(), data + bodySize, kTagSize))
        return false;
    plain.resize(bodySize);
    if (bodySize > 0)
        ctr_decrypt(data, plain.data(), static_cast<unsigned long>(bodySize), &m_ctr);
    ++m_sequence;
    return true;
}

}  // namespace rtnet
