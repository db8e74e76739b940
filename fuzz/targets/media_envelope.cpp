// The media service's envelope (AES-CBC under the access key, Base64 text) as both peers open it: any
// text either opens or fails with a CryptoException, and what is sealed opens to the same bytes.
//
// Input: one byte choosing the key (the local services' key, a 24- or 32-byte one, or a key line of
// any length), then the text: a sealed envelope to open, or (odd first byte) a plain body to seal.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/MediaEnvelope.h"

#include <array>
#include <string>
#include <string_view>

namespace {

using engine::Base64;
using engine::CryptoException;
using engine::MediaEnvelope;

constexpr std::array<std::string_view, 3> kKeys = {"local-dev-key-16", "a 24-byte envelope key..",
                                                   "the thirty-two bytes of the key."};

bool ValidKeyLength(std::size_t n) {
    return n == 16 || n == 24 || n == 32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const std::uint8_t mode = input.Byte();
    const std::size_t choice = (mode >> 1) % (kKeys.size() + 1);
    const std::string_view key = choice < kKeys.size() ? kKeys[choice] : input.Field();
    const std::string_view text = input.Rest();

    if (mode & 1) {
        std::string sealed;
        try {
            sealed = MediaEnvelope::Seal(key, text);
        } catch (const CryptoException&) {
            FUZZ_CHECK(!ValidKeyLength(key.size()), "sealing under a {}-byte key failed", key.size());
            return 0;
        }
        FUZZ_CHECK(ValidKeyLength(key.size()), "sealed under a {}-byte key", key.size());
        std::string opened;
        try {
            opened = MediaEnvelope::Open(key, sealed);
        } catch (const CryptoException& e) {
            FUZZ_CHECK(false, "a sealed body of {} bytes does not open: {}", text.size(), e.what());
        }
        FUZZ_CHECK(opened == text, "a sealed body of {} bytes opens as {} other bytes", text.size(),
                   opened.size());
        return 0;
    }

    try {
        const std::string plain = MediaEnvelope::Open(key, text);
        FUZZ_CHECK(ValidKeyLength(key.size()), "opened under a {}-byte key", key.size());
        const std::string again = MediaEnvelope::Open(key, MediaEnvelope::Seal(key, plain));
        FUZZ_CHECK(again == plain, "an opened body of {} bytes does not survive a seal", plain.size());
    } catch (const CryptoException&) {
    }

    // The Base64 layer alone: what decodes encodes to text that decodes to the same bytes.
    if (auto bytes = Base64::TryDecode(text)) {
        const std::string encoded = Base64::Encode(*bytes);
        FUZZ_CHECK(Base64::TryDecode(encoded) == bytes, "{} decoded bytes do not survive their encoding",
                   bytes->size());
        try {
            FUZZ_CHECK(Base64::Decode(text) == *bytes, "Decode and TryDecode disagree on {} bytes of text",
                       text.size());
        } catch (const CryptoException& e) {
            FUZZ_CHECK(false, "TryDecode took text that Decode refuses: {}", e.what());
        }
    }
    return 0;
}
