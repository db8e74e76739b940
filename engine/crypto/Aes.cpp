#include "engine/crypto/Aes.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace engine {
namespace {

std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

const EVP_CIPHER* CipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw CryptoException(fmt::format("AES key must be 16, 24 or 32 bytes long, not {}", keySize));
    }
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Bytes Run(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
          std::span<const std::uint8_t> input) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (iv.size() != Aes::kBlockSize) {
        throw CryptoException(fmt::format("AES IV must be 16 bytes long, not {}", iv.size()));
    }
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 2 * Aes::kBlockSize)) {
        throw CryptoException("AES input is too large");
    }
    if (!encrypt && input.size() % Aes::kBlockSize != 0) {
        throw CryptoException(
            fmt::format("AES cipher text length {} is not a multiple of the block size", input.size()));
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoException("AES set-up failed: " + OpenSslError());
    }
    Bytes output(input.size() + Aes::kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) !=
        1) {
        throw CryptoException("AES failed: " + OpenSslError());
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), output.data() + written, &tail) != 1) {
        ERR_clear_error();
        throw CryptoException(encrypt ? "AES padding failed"
                                      : "AES decryption failed: bad padding (wrong key or damaged data)");
    }
    output.resize(static_cast<std::size_t>(written + tail));
    return output;
}

std::string ToText(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Bytes Aes::EncryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                      std::span<const std::uint8_t> plain) {
    return Run(true, key, iv, plain);
}

Bytes Aes::DecryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                      std::span<const std::uint8_t> cipher) {
    return Run(false, key, iv, cipher);
}

std::string Aes::EncryptCbc(std::string_view key, std::string_view iv, std::string_view plain) {
    return ToText(Run(true, AsBytes(key), AsBytes(iv), AsBytes(plain)));
}

std::string Aes::DecryptCbc(std::string_view key, std::string_view iv, std::string_view cipher) {
    return ToText(Run(false, AsBytes(key), AsBytes(iv), AsBytes(cipher)));
}

}  // namespace engine
