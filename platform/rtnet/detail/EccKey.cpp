/*
 * Wraps a libtomcrypt ECC key on the 32-byte curve. Generate draws a fresh private key from a
 * Yarrow generator seeded from Random. ImportPublic accepts only a 65-byte uncompressed point that
 * OnCurve has checked against the curve equation. SharedSecret runs ECDH and passes the raw result
 * through an HMAC. m_valid records whether m_key holds a key, so Clear frees it once and export or
 * agreement refuse an empty key.
 */
#include "platform/rtnet/detail/EccKey.h"

#include "platform/rtnet/detail/CryptoLibrary.h"
#include "platform/rtnet/Random.h"

#include <tommath.h>

#include <cstring>

namespace rtnet {

namespace {

// A public point is 1 + 2 × 32 = 65 bytes, matching kPublicSize.
constexpr int kCurveBytes = 32;

// ltc_ecc_sets ends with a size-0 entry. With no 32-byte set this returns nullptr, and OnCurve
// then rejects every point.
const ltc_ecc_set_type* Curve() {
    for (const ltc_ecc_set_type* set = ltc_ecc_sets; set->size != 0; ++set)
        if (set->size == kCurveBytes)
            return set;
    return nullptr;
}

// y^2 = x^3 - 3x + b (mod p), with x and y below p.
bool OnCurve(const uint8_t* point) {
    const ltc_ecc_set_type* curve = Curve();
    if (!curve)
        return false;
    mp_int p, b, x, y, lhs, rhs, t;
    if (mp_init_multi(&p, &b, &x, &y, &lhs, &rhs, &t, nullptr) != MP_OKAY)
        return false;
    // point + 1 skips the 0x04 prefix, so x is bytes 1..32 and y is bytes 33..64.
    bool ok = mp_read_radix(&p, curve->prime, 16) == MP_OKAY && mp_read_radix(&b, curve->B, 16) == MP_OKAY &&
              mp_from_ubin(&x, point + 1, kCurveBytes) == MP_OKAY &&
              mp_from_ubin(&y, point + 1 + kCurveBytes, kCurveBytes) == MP_OKAY;
    // Coordinates at or above p are rejected before the equation is tested.
    ok = ok && mp_cmp(&x, &p) == MP_LT && mp_cmp(&y, &p) == MP_LT;
    // lhs = y² mod p. rhs is built as x², then x³, then minus 3x, then plus b, each step mod p.
    ok = ok && mp_sqrmod(&y, &p, &lhs) == MP_OKAY && mp_sqrmod(&x, &p, &rhs) == MP_OKAY &&
         mp_mulmod(&rhs, &x, &p, &rhs) == MP_OKAY && mp_mul_d(&x, 3, &t) == MP_OKAY &&
         mp_submod(&rhs, &t, &p, &rhs) == MP_OKAY && mp_addmod(&rhs, &b, &p, &rhs) == MP_OKAY;
    ok = ok && mp_cmp(&lhs, &rhs) == MP_EQ;
    mp_clear_multi(&p, &b, &x, &y, &lhs, &rhs, &t, nullptr);
    return ok;
}

}  // namespace

EccKey::~EccKey() { Clear(); }

void EccKey::Clear() {
    if (m_valid)
        ecc_free(&m_key);
    m_valid = false;
}

bool EccKey::Generate() {
    Clear();
    const int yarrow = CryptoLibrary::YarrowIndex();
    prng_state prng;
    // This seed is the generator's only entropy. The generator serves this one key and is finished
    // before returning.
    uint8_t seed[32];
    Random::GetBytes(seed, sizeof(seed));
    if (yarrow_start(&prng) != CRYPT_OK)
        return false;
    yarrow_add_entropy(seed, sizeof(seed), &prng);
    yarrow_ready(&prng);
    m_valid = ecc_make_key(&prng, yarrow, kCurveBytes, &m_key) == CRYPT_OK;
    yarrow_done(&prng);
    return m_valid;
}

bool EccKey::ImportPublic(const uint8_t* data, size_t size) {
    Clear();
    // The size test comes first, so data[0] is never read from a shorter buffer.
    if (size != kPublicSize || data[0] != 0x04 || !OnCurve(data))
        return false;
    m_valid = ecc_ansi_x963_import(data, static_cast<unsigned long>(size), &m_key) == CRYPT_OK;
    return m_valid;
}

std::vector<uint8_t> EccKey::ExportPublic() const {
    std::vector<uint8_t> out(kPublicSize);
    // size starts as the buffer capacity and is updated to the bytes written. Any failure gives an
    // empty vector.
    unsigned long size = out.size();
    if (!m_valid || ecc_ansi_x963_export(const_cast<ecc_key*>(&m_key), out.data(), &size) != CRYPT_OK)
        return {};
    out.resize(size);
    return out;
}

bool EccKey::SharedSecret(const EccKey& other, Digest32& secret) const {
    // Only a private key can compute the secret; the other key may be public only.
    if (!m_valid || !other.m_valid || m_key.type != PK_PRIVATE)
        return false;
    uint8_t raw[128];
    unsigned long size = sizeof(raw);
    if (ecc_shared_secret(const_cast<ecc_key*>(&m_key), const_cast<ecc_key*>(&other.m_key), raw, &size) != CRYPT_OK)
        return false;
    // The HMAC is keyed with the label over the raw secret, so both ends get the same 32 bytes.
    secret = Digest::Hmac(Label("rtnet ecdh"), {std::span<const uint8_t>(raw, size)});
    return true;
}

}  // namespace rtnet
