// The media service's envelope as the client calls it (texts in, texts out, failures logged and
// answered with empty text) and the lower-case MD5 digest of tag signatures and media ids.
#pragma once

#include "engine/crypto/MediaEnvelope.h"

#include <string>
#include <string_view>

namespace game {

class AesTool {
  public:
    AesTool() = delete;

    // Base64 cipher text of src; empty for an empty src and after a failure ("AES encryption error: ...").
    [[nodiscard]] static std::string AESEncodeStr(std::string_view key, std::string_view src);
    // Plain text of a Base64 cipher text; empty for an empty crypt and after a failure
    // ("AES decryption error: ...").
    [[nodiscard]] static std::string AESDecodeStr(std::string_view key, std::string_view crypt);
    [[nodiscard]] static engine::MediaEnvelope::Iv GenerateIv(std::string_view key);
    // 32 lower-case hexadecimal digits; empty (with a warning) for an empty key.
    [[nodiscard]] static std::string GenerateMd5Key(std::string_view key);
};

}  // namespace game
