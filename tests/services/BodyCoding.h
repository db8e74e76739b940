// Request bodies in the forms clients send them: gzip, br and chunked framing.
#pragma once

#include <brotli/encode.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace services::body_coding {

inline std::string Gzip(const std::string& text) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflate is called once, with Z_FINISH, so the buffer must hold the whole result from the
    // start.
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string Brotli(const std::string& text) {
    std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
    // Goes in as the room available and comes back as the length written, to which the text is
    // then cut.
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                          reinterpret_cast<const uint8_t*>(text.data()), &size,
                          reinterpret_cast<uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// The chunks, then the last chunk and the trailers.
inline std::string Chunked(const std::vector<std::string>& chunks, const std::string& trailers = "") {
    std::string out;
    char size[32];
    for (const std::string& c : chunks) {
        // The length is in hex: 26 bytes give "1a". An empty chunk would write 0, which already
        // marks the end of the body.
        std::snprintf(size, sizeof size, "%zx\r\n", c.size());
        out += size + c + "\r\n";
    }
    // Each trailer must bring its own line ending, as the last one added here is the blank line
    // that closes the body.
    return out + "0\r\n" + trailers + "\r\n";
}

}  // namespace services::body_coding
