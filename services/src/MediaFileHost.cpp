/*
 * Answers requests for files of the media folder, with byte ranges and validators, and bends those
 * answers as a MediaFault asks. ParseHead draws from the raw request the few fields that Answer
 * and Synthesize need. The kinds of fault are split three ways: Answer itself handles a swapped
 * picture and padding, Synthesize makes answers that need no file, and Shape changes how a
 * finished answer is sent. File bodies are not loaded here: an answer carries its head as text and
 * names the part of the file, and the padding, that the front is to send. Nothing is kept between
 * calls.
 */
#include "services/src/MediaFileHost.h"

#include "engine/log/Debug.h"
#include "engine/net/HttpDate.h"
#include "services/src/FileHost.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace services {

namespace {

// Codes outside the list get the placeholder "Status", since a status fault may carry any number
// from 200 to 599.
const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// `length` is the body length to announce, which the caller must work out itself; for a file, a
// HEAD request or a faulty answer it is not the number of bytes that follow in memory.
std::string HeadText(int status, const std::vector<std::pair<std::string, std::string>>& fields,
                     std::uint64_t length, bool close) {
    std::string head = fmt::format("HTTP/1.1 {} {}\r\n", status, Reason(status));
    for (const auto& [name, value] : fields) head += name + ": " + value + "\r\n";
    head += fmt::format("Content-Length: {}\r\nDate: {}\r\n", length, engine::HttpDate::Now());
    if (close) head += "Connection: close\r\n";
    return head + "\r\n";
}

FrontAnswer Whole(int status, const std::vector<std::pair<std::string, std::string>>& fields,
                  std::string body, bool close) {
    return FrontAnswer(HeadText(status, fields, body.size(), close) + body);
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for the negative values that a plain
    // char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// "%2F" and the like; a malformed escape stays as it is.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a "%2" at the very end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            int value = 0;
            auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            // The end is checked as well as the error, because "%4G" parses as 4 after one digit;
            // it must stay unchanged, not lose a character.
            if (ec == std::errc() && end == text.data() + i + 3) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The whole text has to be decimal digits: an empty text, a sign, trailing characters or a value
// beyond 64 bits gives none.
std::optional<std::uint64_t> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct Span {
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive
};

// Answer turns these into status 200, 206 and 416. Whole leaves the caller's span untouched, and
// Answer relies on that, having set it to the full body beforehand.
enum class RangeVerdict { Whole, Part, Unsatisfiable };

// One range of "bytes=..." over `size` bytes; several ranges, or one that does not parse, mean the
// whole body (as a server may answer).
RangeVerdict ParseRange(const std::string& range, std::uint64_t size, Span& span) {
    std::string_view r = range;
    if (!r.starts_with("bytes=") || r.find(',') != std::string_view::npos) return RangeVerdict::Whole;
    r.remove_prefix(6);
    const std::size_t dash = r.find('-');
    if (dash == std::string_view::npos) return RangeVerdict::Whole;
    std::optional<std::uint64_t> first = Number(r.substr(0, dash));
    std::optional<std::uint64_t> last = Number(r.substr(dash + 1));
    if (!first && !last) return RangeVerdict::Whole;
    if (!first) {  // the last N bytes
        if (*last == 0) return RangeVerdict::Unsatisfiable;
        // For a size of 2000, "bytes=-500" gives 1500 to 1999, and "bytes=-5000" is held to the
        // start and gives 0 to 1999.
        span.first = *last >= size ? 0 : size - *last;
        span.last = size - 1;
        // For an empty body the subtraction above has wrapped, so the span must not be used; this
        // verdict keeps Answer from reading it.
        return size == 0 ? RangeVerdict::Unsatisfiable : RangeVerdict::Part;
    }
    // This also catches every start in an empty body, so `size - 1` below cannot wrap.
    if (*first >= size) return RangeVerdict::Unsatisfiable;
    if (last && *last < *first) return RangeVerdict::Whole;
    span.first = *first;
    // An end beyond the body is pulled back to the last byte: with a size of 2000,
    // "bytes=1900-5000" gives 1900 to 1999, as does "bytes=1900-".
    span.last = last ? std::min(*last, size - 1) : size - 1;
    return RangeVerdict::Part;
}

}  // namespace

// A first line without a space gives an empty Head, whose method Answer does not accept. If a
// field is repeated, the later value replaces the earlier one.
MediaFileHost::Head MediaFileHost::ParseHead(const std::string& request) {
    Head head;
    std::size_t lineEnd = request.find("\r\n");
    std::string_view line(request.data(), lineEnd == std::string::npos ? request.size() : lineEnd);
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == std::string_view::npos) return head;
    head.method = std::string(line.substr(0, sp1));
    std::string_view target =
        line.substr(sp1 + 1, sp2 == std::string_view::npos ? std::string_view::npos : sp2 - sp1 - 1);
    // The query is cut off before decoding, so an escaped "%3F" stays part of the path instead of
    // starting a query.
    target = target.substr(0, target.find_first_of("?#"));
    head.path = PercentDecoded(target);
    const std::size_t headEnd = request.find("\r\n\r\n");
    std::size_t at = lineEnd == std::string::npos ? request.size() : lineEnd + 2;
    // The last field's line break ends at headEnd + 2, so the loop stops before the blank line and
    // never reads body bytes as fields. In "GET / HTTP/1.1\r\nA: b\r\n\r\n" the field starts at
    // 16, headEnd is 20, and the next start, 22, ends the loop.
    while (at < request.size() && at < headEnd + 2) {
        std::size_t end = request.find("\r\n", at);
        if (end == std::string::npos || end == at) break;
        std::string_view field(request.data() + at, end - at);
        if (const std::size_t colon = field.find(':'); colon != std::string_view::npos) {
            const std::string name = Lower(Trimmed(field.substr(0, colon)));
            if (name == "range") head.range = Trimmed(field.substr(colon + 1));
            if (name == "if-range") head.ifRange = Trimmed(field.substr(colon + 1));
        }
        at = end + 2;
    }
    return head;
}

// No result means the request is not for this host, by method or by prefix; a name under the
// prefix that leads to no file is answered here with 404.
std::optional<FrontAnswer> MediaFileHost::Answer(const fs::path& mediaDir, const Head& head,
                                                 const std::optional<MediaFault>& fault, bool close) {
    if ((head.method != "GET" && head.method != "HEAD") || !head.path.starts_with(kPrefix))
        return std::nullopt;
    std::string name = head.path.substr(std::string_view(kPrefix).size());
    if (fault && fault->kind == MediaFault::Kind::Picture) name = fault->file;
    std::optional<fs::path> file;
    // The path is already decoded here, so "/media/..%2Fa" arrives as "../a" and is refused for
    // its slash. The name that a picture fault put in passes through the same test.
    if (!name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..")
        file = FileHost::FileInside(mediaDir, mediaDir / name);
    if (!file) return Whole(404, {{"Content-Type", "text/plain"}}, "Not Found", close);

    struct stat st {};
    if (::stat(file->c_str(), &st) != 0)
        return Whole(500, {{"Content-Type", "text/plain"}}, ErrorText(500), close);
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t padding = fault && fault->kind == MediaFault::Kind::Padding ? fault->bytes : 0;
    // Padding counts as part of the file from here on: ranges, Content-Range, Content-Length and
    // the entity tag all go by the padded size.
    const std::uint64_t size = fileSize + padding;
    const std::string lastModified =
        engine::HttpDate::Format(std::chrono::sys_seconds(std::chrono::seconds(st.st_mtim.tv_sec)));
    // Size and modification time down to the nanosecond: a file written anew gets another tag.
    const std::string etag = fmt::format("\"{:x}-{:x}{:08x}\"", size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    std::vector<std::pair<std::string, std::string>> fields = {
        {"Content-Type", FileHost::ContentTypeOf(*file)},
        {"Accept-Ranges", "bytes"},
        {"ETag", etag},
        {"Last-Modified", lastModified}};
    Span span{0, size == 0 ? 0 : size - 1};
    RangeVerdict verdict = RangeVerdict::Whole;
    // A validator that no longer matches asks for the whole new file, not a piece of it.
    const bool sameFile = head.ifRange.empty() || head.ifRange == etag || head.ifRange == lastModified;
    if (!head.range.empty() && sameFile) verdict = ParseRange(head.range, size, span);
    if (verdict == RangeVerdict::Unsatisfiable) {
        fields.emplace_back("Content-Range", fmt::format("bytes */{}", size));
        return Whole(416, fields, "", close);
    }
    // The span is inclusive at both ends, hence the + 1 in the length; an empty body has no last
    // byte and is handled apart.
    const int status = verdict == RangeVerdict::Part ? 206 : 200;
    if (status == 206)
        fields.emplace_back("Content-Range", fmt::format("bytes {}-{}/{}", span.first, span.last, size));
    const std::uint64_t length = size == 0 ? 0 : span.last - span.first + 1;
    FrontAnswer answer(HeadText(status, fields, length, close));
    // A HEAD answer announces the length a GET would have but carries no body. The empty body must
    // leave here too: its span is 0 to 0, which the padding sum below would count as one byte.
    if (head.method == "HEAD" || length == 0) return answer;
    // The body is the file's bytes then the padding: the part of each that the span covers.
    if (span.first < fileSize) {
        answer.filePath = file->string();
        answer.fileOffset = span.first;
        // With a file of 100 bytes, 50 of padding and a span of 80 to 119, the file gives min(120,
        // 100) - 80 = 20 bytes and the padding 120 - max(80, 100) = 20, together the 40 announced.
        answer.fileLength = std::min(span.last + 1, fileSize) - span.first;
    }
    if (span.last >= fileSize) answer.paddingBytes = span.last + 1 - std::max(span.first, fileSize);
    return answer;
}

// No result means the fault does not replace the answer, and the ordinary one is still needed:
// cut, drip and stall are for Shape, picture and padding for Answer.
std::optional<FrontAnswer> MediaFileHost::Synthesize(const MediaFault& fault, const Head& head, bool close) {
    using Kind = MediaFault::Kind;
    switch (fault.kind) {
        case Kind::Html:
            return Whole(
                200, {{"Content-Type", "text/html; charset=utf-8"}},
                fmt::format("<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><p>The page "
                            "you asked for ({}) needs you to sign in to this network first.</p></body>"
                            "</html>\n",
                            head.path),
                close);
        case Kind::Redirect:
            return Whole(302, {{"Location", fault.location}, {"Content-Type", "text/plain"}}, "", close);
        case Kind::Status:
            return Whole(fault.status, {{"Content-Type", "text/plain"}}, ErrorText(fault.status), close);
        default:
            return std::nullopt;
    }
}

// The head is left as it was written, so a cut body falls short of the Content-Length the client
// has been told, and a stalled one leaves it waiting for bytes that do not come.
void MediaFileHost::Shape(FrontAnswer& answer, const MediaFault& fault) {
    switch (fault.kind) {
        case MediaFault::Kind::Cut:
            answer.cutAfter = fault.bytes;
            break;
        case MediaFault::Kind::Drip:
            answer.bytesPerSecond = fault.bytesPerSecond;
            break;
        case MediaFault::Kind::Stall:
            answer.bytesPerSecond = -1;
            break;
        default:
            break;
    }
}

// "HTTP/1.1 " is nine characters long, so the three digits of the status sit at 9 to 11; a shorter
// answer gives status 0. The length is the body as planned, in memory, from the file and as
// padding, and takes no account of cutAfter.
std::pair<int, std::uint64_t> MediaFileHost::Summary(const FrontAnswer& answer) {
    int status = 0;
    if (answer.bytes.size() > 12)
        (void)std::from_chars(answer.bytes.data() + 9, answer.bytes.data() + 12, status);
    const std::uint64_t length = answer.bytes.size() - std::min(answer.headBytes, answer.bytes.size()) +
                                 answer.fileLength + answer.paddingBytes;
    return {status, length};
}

}  // namespace services
