/*
 * Turns the bytes of one HTTP/1.x request, fed in pieces of any size, into a complete request with
 * a plain body. Feed moves through phases: the head is checked as it arrives and parsed once, then
 * the body is read by length or by chunks, and Finish undoes its compression. TakeRequest then
 * hands the request out with a Content-Length that fits the decoded body. Refuse ends the reading
 * at any point and keeps the HTTP status to answer with. Feed reports how many bytes it used, so
 * what follows a completed request stays with the caller, and Reset must come before the next one.
 */
#include "services/src/RequestReader.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>

namespace services {

namespace {

// A chunk-size line with its extensions; real clients send a few bytes.
constexpr std::size_t kMaxChunkLine = 4096;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The result is a view into the same text, so it lives no longer than that text does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Compares whole list elements, with token given in lower case: "Keep-Alive, Upgrade" has
// "keep-alive", while "closed" does not match "close".
bool HasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        if (Lower(Trim(list.substr(0, comma))) == token) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// Finish answers TooLarge with 413 and Broken with 400.
enum class Decoded { Ok, TooLarge, Broken };

// gzip, or zlib-wrapped deflate (what "deflate" means on the wire), never more than `cap` bytes out.
Decoded Inflate(const std::string& in, std::size_t cap, std::string& out) {
    z_stream z{};
    // 15 is the largest window; adding 32 makes zlib tell gzip and zlib headers apart by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return Decoded::Broken;
    // Frees zlib's state on every return below.
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::array<char, 16384> buffer;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = buffer.size();
        int rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) return Decoded::Broken;
        std::size_t n = buffer.size() - z.avail_out;
        // Tested before the append, so a small body that expands enormously costs no more than the
        // cap plus one buffer. With a cap of 20000, one full buffer of 16384 fits and a second is
        // refused.
        if (out.size() + n > cap) return Decoded::TooLarge;
        out.append(buffer.data(), n);
        if (rc == Z_STREAM_END) return Decoded::Ok;
        // All input is used and the buffer still had room, so no more output can come. A full
        // buffer may hide pending output, so then the loop goes round again.
        if (z.avail_in == 0 && z.avail_out != 0) return Decoded::Broken;  // truncated
    }
}

// Keeps the same promise as Inflate: out does not grow past cap.
Decoded BrotliDecode(const std::string& in, std::size_t cap, std::string& out) {
    std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!state) return Decoded::Broken;
    const auto* next = reinterpret_cast<const uint8_t*>(in.data());
    std::size_t left = in.size();
    std::array<uint8_t, 16384> buffer;
    for (;;) {
        uint8_t* to = buffer.data();
        std::size_t room = buffer.size();
        BrotliDecoderResult rc =
            BrotliDecoderDecompressStream(state.get(), &left, &next, &room, &to, nullptr);
        std::size_t n = buffer.size() - room;
        if (out.size() + n > cap) return Decoded::TooLarge;
        out.append(reinterpret_cast<const char*>(buffer.data()), n);
        if (rc == BROTLI_DECODER_RESULT_SUCCESS) return Decoded::Ok;
        // The whole body was handed over at the start, so a decoder that asks for more input has
        // met a truncated stream; that counts as broken, like a decoding error.
        if (rc != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return Decoded::Broken;
    }
}

}  // namespace

RequestReader::RequestReader(RequestLimits limits) : limits_(limits) {}

void RequestReader::Reset() {
    *this = RequestReader(limits_);
}

// Callers must stop at once after this call: views into line_ are no longer valid, and the changed
// state ends the loops in Feed and FeedChunked.
void RequestReader::Refuse(int status) {
    status_ = status;
    state_ = State::Refused;
    wantsContinue_ = false;
    // Nothing of a refused request is passed on: let its memory go now.
    std::string().swap(body_);
    std::string().swap(line_);
}

// Loops because one piece may hold the head, the body and the start of the next request. Once the
// request is complete or refused, further calls use nothing and return 0.
std::size_t RequestReader::Feed(std::string_view bytes) {
    std::size_t used = 0;
    while (state_ == State::Incomplete && used < bytes.size()) {
        std::string_view rest = bytes.substr(used);
        switch (phase_) {
            case Phase::Head:
                used += FeedHead(rest);
                break;
            case Phase::Body: {
                // Takes no more than the announced length: with 7 of 10 bytes present and 5
                // arriving, 3 are used and 2 are left to the caller.
                std::size_t n = std::min(rest.size(), bodyLength_ - body_.size());
                body_.append(rest.substr(0, n));
                used += n;
                if (body_.size() == bodyLength_) Finish();
                break;
            }
            case Phase::Done:
                return used;
            default:
                used += FeedChunked(rest);
                break;
        }
    }
    return used;
}

// Appends everything to head_ first and cuts it back once the end is known, so a head split
// anywhere between calls is handled the same way.
std::size_t RequestReader::FeedHead(std::string_view bytes) {
    std::size_t used = 0;
    // Blank lines before a request (left after a body by some clients) are not part of it.
    if (head_.empty()) {
        while (used < bytes.size() && (bytes[used] == '\r' || bytes[used] == '\n')) ++used;
        if (used == bytes.size()) return used;
    }
    started_ = true;
    const std::size_t before = head_.size();
    head_.append(bytes.substr(used));
    // The search starts three bytes back because the blank line may be split between calls, with
    // "\r\n\r" already held and "\n" just arriving.
    std::size_t end = head_.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
    // What no server could read is refused as soon as it arrives, not when a deadline runs out.
    const std::size_t checkable =
        std::min(end == std::string::npos ? head_.size() : end + 4, limits_.maxHeadBytes);
    // Checking stops at the end of the head, so body bytes that came in the same piece are not
    // judged by the rules for header text.
    if (!CheckHead(checkable)) return bytes.size();
    if (end == std::string::npos || end + 4 > limits_.maxHeadBytes) {
        // A head of the limit's size without its blank line cannot end within the limit any more.
        if (head_.size() >= limits_.maxHeadBytes) {
            // The method and target are picked out of the first line before the head's memory is
            // let go, so they remain known for a refused request.
            if (std::size_t line = head_.find("\r\n"); line != std::string::npos) {
                std::size_t sp = head_.find(' ');
                if (sp < line) {
                    method_ = head_.substr(0, sp);
                    target_ = head_.substr(sp + 1, head_.find(' ', sp + 1) - sp - 1);
                }
            }
            std::string().swap(head_);
            Refuse(431);
        }
        return bytes.size();
    }
    end += 4;
    // The end is a position in head_, which includes bytes of earlier calls. With 30 bytes held
    // before and the head ending at 50, this call used 20, plus any blank lines skipped above.
    used += end - before;
    // Drops the body bytes appended along with the head; they are not counted as used, so Feed
    // passes them on to the next phase.
    head_.resize(end);
    // A request without a body must finish here, as there may be no further byte to bring Feed
    // round again.
    if (ParseHead(end) && phase_ == Phase::Done) Finish();
    return used;
}

namespace {

// The token characters of RFC 9110 (methods and header names).
bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    return c != 0 && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsControl(unsigned char c) {
    // Tabs pass, and so do bytes from 0x80 up, so a header value may hold UTF-8 text.
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

// The methods the routes know; any other is answered 400 before its request is read.
constexpr std::string_view kMethods[] = {"GET",     "HEAD",    "POST",  "PUT",  "DELETE",
                                         "OPTIONS", "CONNECT", "TRACE", "PATCH"};

// "P" could still become POST, PUT or PATCH and passes; "PX" cannot become any method.
bool IsMethodPrefix(std::string_view text) {
    for (std::string_view method : kMethods)
        if (method.starts_with(text)) return true;
    return false;
}

// Exact and case-sensitive, so "get" is not a method.
bool IsMethod(std::string_view text) {
    for (std::string_view method : kMethods)
        if (method == text) return true;
    return false;
}

}  // namespace

// Goes on from checked_, so bytes that passed in an earlier call are not scanned again. Returns
// false after refusing; true means that nothing wrong has been seen so far, not that the head is
// complete.
bool RequestReader::CheckHead(std::size_t upTo) {
    while (checked_ < upTo) {
        const auto c = static_cast<unsigned char>(head_[checked_]);
        if (c == '\r') {
            // Its LF may come with the next bytes; past the limit it is the limit that refuses.
            if (checked_ + 1 >= upTo) return true;
            if (head_[checked_ + 1] != '\n') {
                Refuse(400);  // a bare CR
                return false;
            }
            // lineStart_ must still point at this line's start during the call, because CheckLine
            // knows the request line by its being 0. It moves on afterwards.
            if (!CheckLine(std::string_view(head_).substr(lineStart_, checked_ - lineStart_))) return false;
            checked_ += 2;
            lineStart_ = checked_;
            continue;
        }
        if (c == '\n' || IsControl(c)) {
            Refuse(400);  // a bare LF, a NUL or another control character
            return false;
        }
        // The request line's method, byte by byte: junk or an unknown method is refused at its first byte
        // that no method has.
        if (lineStart_ == 0 && !methodChecked_) {
            if (c == ' ') {
                methodChecked_ = true;
                // The prefix test lets "GE" through, so the finished word is compared once more
                // when its space arrives.
                if (!IsMethod(std::string_view(head_).substr(0, checked_))) {
                    Refuse(400);
                    return false;
                }
            } else if (!IsTokenChar(c) || !IsMethodPrefix(std::string_view(head_).substr(0, checked_ + 1))) {
                Refuse(400);
                return false;
            }
        }
        ++checked_;
    }
    return true;
}

bool RequestReader::CheckLine(std::string_view line) {
    if (lineStart_ == 0) {
        // METHOD SP target SP HTTP/1.x: one space apart, a target, a version this reader speaks.
        const std::size_t sp1 = line.find(' ');
        // In "GET /a HTTP/1.1" the spaces are at 3 and 6, which leaves "/a" as the target and
        // "HTTP/1.1" as the version.
        const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        const std::string_view version = sp2 == std::string_view::npos ? "" : line.substr(sp2 + 1);
        // Adjacent spaces would give an empty target and are refused. A third space ends up in the
        // version text, which then matches neither version.
        if (sp2 == std::string_view::npos || sp2 == sp1 + 1 || !IsMethod(line.substr(0, sp1)) ||
            (version != "HTTP/1.1" && version != "HTTP/1.0")) {
            Refuse(400);
            return false;
        }
        // Stored already here, so a request refused at a later header still has its method and
        // target.
        method_ = line.substr(0, sp1);
        target_ = line.substr(sp1 + 1, sp2 - sp1 - 1);
        return true;
    }
    if (line.empty()) return true;  // the blank line that ends the head
    // A header is a token, a colon and its value: no folded continuation line, no space before the colon.
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
        Refuse(400);
        return false;
    }
    // A folded line starts with a space or tab, which is no token character, so it fails here if
    // it has a colon at all.
    for (char c : line.substr(0, colon)) {
        if (!IsTokenChar(static_cast<unsigned char>(c))) {
            Refuse(400);
            return false;
        }
    }
    return true;
}

// Runs once, on the complete head. It copies the head into keptHead_ without the headers that
// describe how the body was sent, because the body is passed on unchunked and decoded, and works
// out which phase comes next.
bool RequestReader::ParseHead(std::size_t headEnd) {
    std::string_view head(head_.data(), headEnd - 2);  // each line keeps its CRLF
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' ');
    std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || sp1 == 0 || sp2 == sp1 + 1) {
        Refuse(400);
        return false;
    }
    method_ = requestLine.substr(0, sp1);
    target_ = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = requestLine.substr(sp2 + 1);
    if (!version.starts_with("HTTP/1.")) {
        Refuse(400);
        return false;
    }

    keptHead_.assign(requestLine);
    keptHead_ += "\r\n";
    bool chunked = false, hasLength = false, expectContinue = false, keepAlive = false;
    std::string transferEncoding;
    std::uint64_t length = 0;
    std::string_view lines = head.substr(lineEnd + 2);
    while (!lines.empty()) {
        std::size_t next = lines.find("\r\n");
        std::string_view line = lines.substr(0, next);
        lines.remove_prefix(std::min(lines.size(), next + 2));
        std::size_t colon = line.find(':');
        std::string name = colon == std::string_view::npos ? std::string() : Lower(line.substr(0, colon));
        std::string_view value = colon == std::string_view::npos ? "" : Trim(line.substr(colon + 1));
        if (name == "content-length") {
            std::uint64_t n = 0;
            // Only digits are accepted: a sign, an inner space or a list such as "5, 5" leaves
            // characters unread and is refused. Repeated headers pass if they agree on the number.
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole value must have been read as digits to count as too long; an overlong
            // number followed by a letter is malformed and gets 400 below.
            if (ec == std::errc::result_out_of_range && ptr == value.data() + value.size()) {
                Refuse(413);  // a length no integer holds is over any limit
                return false;
            }
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() ||
                (hasLength && n != length)) {
                Refuse(400);
                return false;
            }
            hasLength = true;
            length = n;
            continue;
        }
        if (name == "transfer-encoding") {
            // Repeated headers are joined as one list, so "gzip" and then "chunked" becomes
            // "gzip,chunked", which is refused below with 501.
            if (!transferEncoding.empty()) transferEncoding += ',';
            transferEncoding += value;
            continue;
        }
        // Left out of the kept head, since this reader signals the wait itself through
        // wantsContinue_.
        if (name == "expect" && Lower(value) == "100-continue") {
            expectContinue = true;
            continue;
        }
        // The line is read here and still copied to the kept head. Several such headers add up,
        // and one "close" among them is enough.
        if (name == "connection") {
            closeRequested_ = closeRequested_ || HasToken(value, "close");
            keepAlive = keepAlive || HasToken(value, "keep-alive");
        }
        if (name == "content-encoding") {
            std::string coding = Lower(value);
            // Any other value, a list such as "gzip, br" included, stays in the kept head and its
            // body is passed on undecoded.
            if (coding == "gzip" || coding == "deflate" || coding == "br") {
                contentCoding_ = coding;
                continue;  // the body goes on decoded
            }
        }
        keptHead_.append(line);
        keptHead_ += "\r\n";
    }
    // HTTP/1.0 closes after the answer unless the client asks to keep the connection.
    if (version == "HTTP/1.0" && !keepAlive) closeRequested_ = true;

    if (!transferEncoding.empty()) {
        // Both framings at once is how requests get smuggled past a reader; only plain chunked is known.
        if (hasLength) {
            Refuse(400);
            return false;
        }
        if (Lower(Trim(transferEncoding)) != "chunked") {
            Refuse(501);
            return false;
        }
        chunked = true;
    }
    // An announced length over the limit is refused before any of the body is stored; a chunked
    // body is held to the same limit chunk by chunk.
    if (hasLength && length > limits_.maxBodyBytes) {
        Refuse(413);
        return false;
    }
    // Remembers that a body was announced even when it is empty, so that TakeRequest still writes
    // "Content-Length: 0".
    framed_ = chunked || hasLength;
    bodyLength_ = static_cast<std::size_t>(length);
    phase_ = chunked ? Phase::ChunkSize : (bodyLength_ > 0 ? Phase::Body : Phase::Done);
    // With no body to come, the client is not waiting for a go-ahead, and HTTP/1.0 has no 100
    // Continue.
    wantsContinue_ = expectContinue && phase_ != Phase::Done && version != "HTTP/1.0";
    return true;
}

// For "4\r\nabcd\r\n0\r\n\r\n" the phases are ChunkSize (4), ChunkData (abcd), ChunkDataEnd,
// ChunkSize (0), Trailers and, at the blank line, Finish. A line cut off between calls waits in
// line_.
std::size_t RequestReader::FeedChunked(std::string_view bytes) {
    std::size_t used = 0;
    while (state_ == State::Incomplete && used < bytes.size()) {
        if (phase_ == Phase::ChunkData) {
            std::size_t n = std::min(chunkLeft_, bytes.size() - used);
            body_.append(bytes.substr(used, n));
            used += n;
            chunkLeft_ -= n;
            if (chunkLeft_ == 0) phase_ = Phase::ChunkDataEnd;
            continue;
        }
        // The other phases read lines: a chunk size, the CRLF after a chunk's data, or a trailer.
        std::size_t nl = bytes.find('\n', used);
        std::size_t take = (nl == std::string_view::npos ? bytes.size() : nl + 1) - used;
        line_.append(bytes.substr(used, take));
        used += take;
        // Nothing but a CRLF may follow a chunk's data, so two bytes are enough to tell.
        const std::size_t lineLimit = phase_ == Phase::ChunkDataEnd ? 2 : kMaxChunkLine;
        // Trailers share the head's limit. The unfinished line counts too, so a trailer without
        // end is refused without waiting for its line break.
        if (phase_ == Phase::Trailers && head_.size() + trailerBytes_ + line_.size() > limits_.maxHeadBytes) {
            Refuse(431);
            break;
        }
        if (line_.size() > lineLimit) {
            Refuse(400);
            break;
        }
        // The line is not complete yet; leaving before the clear below keeps its start for the
        // next call.
        if (nl == std::string_view::npos) break;
        if (line_.size() < 2 || line_[line_.size() - 2] != '\r') {
            Refuse(400);
            break;
        }
        std::string_view line(line_.data(), line_.size() - 2);
        if (phase_ == Phase::ChunkDataEnd) {
            if (!line.empty()) {
                Refuse(400);
                break;
            }
            phase_ = Phase::ChunkSize;
        } else if (phase_ == Phase::ChunkSize) {
            std::size_t digits = 0;
            while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits]))) ++digits;
            std::string_view after = line.substr(digits);
            // "1a;x=1" gives the size 26 and its extension is ignored; "1ag" and an empty line are
            // refused.
            if (digits == 0 ||
                (!after.empty() && after.front() != ';' && after.front() != ' ' && after.front() != '\t')) {
                Refuse(400);
                break;
            }
            // Sixteen hex digits cannot overflow; anything longer is over the limit anyway.
            std::uint64_t size = 0;
            if (digits > 15) {
                Refuse(413);
                break;
            }
            std::from_chars(line.data(), line.data() + digits, size, 16);
            // Written as a subtraction so that a huge size cannot overflow a sum. With a limit of
            // 100 and 60 bytes held, 40 pass and 41 are refused.
            if (size > limits_.maxBodyBytes - body_.size()) {
                Refuse(413);
                break;
            }
            chunkLeft_ = static_cast<std::size_t>(size);
            // A chunk of size 0 is the last one; trailers, possibly none, follow up to a blank
            // line.
            phase_ = size == 0 ? Phase::Trailers : Phase::ChunkData;
        } else {  // Trailers: kept for their size only; the routes never read them.
            trailerBytes_ += line_.size();
            if (line.empty()) {
                line_.clear();
                Finish();
                break;
            }
        }
        line_.clear();
    }
    return used;
}

// Runs once the whole body is there. The state becomes Complete only after decoding succeeds, so a
// broken body is not handed on as a finished request.
void RequestReader::Finish() {
    phase_ = Phase::Done;
    if (!contentCoding_.empty() && !body_.empty()) {
        std::string decoded;
        // The body limit applies again to the decoded size, so a body may pass while it is read
        // and still be refused here.
        Decoded rc = contentCoding_ == "br" ? BrotliDecode(body_, limits_.maxBodyBytes, decoded)
                                            : Inflate(body_, limits_.maxBodyBytes, decoded);
        if (rc != Decoded::Ok) {
            Refuse(rc == Decoded::TooLarge ? 413 : 400);
            return;
        }
        body_ = std::move(decoded);
    } else if (!contentCoding_.empty()) {
        // An empty body is no valid compressed stream and would count as broken, so it is left
        // alone and its header, dropped while parsing, is put back.
        keptHead_ += "Content-Encoding: " + contentCoding_ + "\r\n";
    }
    state_ = State::Complete;
}

// Meant for a request whose state is Complete. It empties the reader's buffers, so it gives the
// request once; a chunked gzip request comes out with the decoded body and its length.
std::string RequestReader::TakeRequest() {
    std::string request = std::move(keptHead_);
    // A request that announced no body, such as a plain GET, gets no Content-Length.
    if (framed_ || !body_.empty()) request += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    request += "\r\n";
    request += body_;
    std::string().swap(body_);
    std::string().swap(head_);
    keptHead_.clear();
    return request;
}

}  // namespace services
