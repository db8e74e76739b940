/*
 * Seals text by encrypting it and then encoding the cipher text, and opens it by undoing the two
 * steps in reverse order. Both directions get the IV from IvFor, so the envelope carries no IV and
 * the receiver needs only the same key.
 */
#include "engine/crypto/MediaEnvelope.h"

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"

#include <algorithm>
#include <span>

namespace engine {

namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

MediaEnvelope::Iv MediaEnvelope::IvFor(std::string_view key) {
    Iv iv{};
    // The smaller size bounds the copy on both sides: a 24-byte key gives its first 16 bytes.
    std::copy_n(key.begin(), std::min(key.size(), iv.size()), iv.begin());
    return iv;
}

std::string MediaEnvelope::Seal(std::string_view key, std::string_view plain) {
    Iv iv = IvFor(key);
    Bytes cipher = Aes::EncryptCbc(BytesOf(key), iv, BytesOf(plain));
    return Base64::Encode(cipher);
}

std::string MediaEnvelope::Open(std::string_view key, std::string_view sealed) {
    Bytes cipher = Base64::Decode(sealed);
    Iv iv = IvFor(key);
    Bytes plain = Aes::DecryptCbc(BytesOf(key), iv, cipher);
    return std::string(plain.begin(), plain.end());
}

}  // namespace engine
