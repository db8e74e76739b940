/*
 * Forwards to the engine's media envelope and MD5 code, and turns exceptions from encrypting,
 * decrypting and digesting into a log entry and an empty string. Callers cannot tell a failure
 * from empty input by the result alone. GenerateIv has no such guard, so an exception from IvFor
 * reaches its caller.
 */
#include "game/Network/AesTool.h"

#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <exception>

namespace game {

std::string AesTool::AESEncodeStr(std::string_view key, std::string_view src) {
    if (src.empty()) return {};
    try {
        return engine::MediaEnvelope::Seal(key, src);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("AES encryption error: {0}", e.what()));
        return {};
    }
}

std::string AesTool::AESDecodeStr(std::string_view key, std::string_view crypt) {
    // Answered before Open is called, so an empty text leaves no error in the log.
    if (crypt.empty()) return {};
    try {
        return engine::MediaEnvelope::Open(key, crypt);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("AES decryption error: {0}", e.what()));
        return {};
    }
}

engine::MediaEnvelope::Iv AesTool::GenerateIv(std::string_view key) {
    return engine::MediaEnvelope::IvFor(key);
}

std::string AesTool::GenerateMd5Key(std::string_view key) {
    if (key.empty()) {
        engine::Debug::LogWarning("[TagSignatureUtils] Key is null or empty");
        return {};
    }
    try {
        return engine::Md5::HexDigest(key);
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            fmt::format("[TagSignatureUtils] Error generating signature for key '{}': {}", key, e.what()));
        return {};
    }
}

}  // namespace game
