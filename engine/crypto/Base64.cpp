#include "engine/crypto/Base64.h"

#include <fmt/format.h>
#include <openssl/evp.h>

namespace engine {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return text;
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                  static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Bytes Base64::Decode(std::string_view text) {
    // Validate first: OpenSSL's block decoder is lenient about padding and says nothing of where it failed.
    std::string compact;
    compact.reserve(text.size());
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsSpace(c)) continue;
        if (c == '=') {
            ++padding;
        } else if (!IsAlphabet(c)) {
            throw CryptoException(fmt::format("invalid Base64: character 0x{:02x} at position {}",
                                              static_cast<unsigned char>(c), i));
        } else if (padding > 0) {
            throw CryptoException(fmt::format("invalid Base64: data after padding at position {}", i));
        }
        compact += c;
    }
    if (compact.size() % 4 != 0) {
        throw CryptoException(
            fmt::format("invalid Base64: length {} is not a multiple of 4", compact.size()));
    }
    if (padding > 2) throw CryptoException("invalid Base64: more than two padding characters");
    if (compact.empty()) return {};
    Bytes bytes(compact.size() / 4 * 3);
    int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                  static_cast<int>(compact.size()));
    if (written < 0) throw CryptoException("invalid Base64");
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

std::string Base64::DecodeToString(std::string_view text) {
    Bytes bytes = Decode(text);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<Bytes> Base64::TryDecode(std::string_view text) {
    try {
        return Decode(text);
    } catch (const CryptoException&) {
        return std::nullopt;
    }
}

}  // namespace engine
