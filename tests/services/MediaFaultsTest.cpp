// The media files as the services stream them (ranges, validators, HEAD) and the fault mode that makes
// the media and file endpoints misbehave on purpose: the table and every fault as a client sees it.
#include "services/src/MediaFaults.h"
#include "services/src/ServicesServer.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace services {
namespace {

// The whole exchange of one request on its own connection, read until the server closes.
std::string Exchange(int port, const std::string& target, const std::string& fields = "",
                     const std::string& method = "GET") {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port and the address go into the structure in network byte order.
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connection gives an empty text, which Answer turns into status 0 with no fields and
    // no body.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {};
    }
    // If the server never closes, recv gives up after five seconds without data and the test fails
    // on what it has instead of hanging.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // The fields must be whole header lines, each with its own CRLF, because they are pasted in as
    // they are. "Connection: close" is what makes reading until the close end with this one
    // answer.
    const std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "Connection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string all;
    char buffer[16384];
    // The loop ends on 0, when the server has closed, and on -1, an error or the timeout. Either
    // way the bytes received so far are kept, so a body cut short can still be examined.
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return all;
}

// The raw reply split at the first blank line, with nothing checked against Content-Length. That
// is the point: a body shorter or longer than the head promises stays visible to the tests.
struct Answer {
    int status = 0;
    std::string head;
    std::string body;

    explicit Answer(const std::string& raw) {
        // Without a blank line everything counts as head, since substr(0, npos) takes the whole
        // text, and the body is empty.
        const std::size_t end = raw.find("\r\n\r\n");
        head = raw.substr(0, end);
        body = end == std::string::npos ? std::string() : raw.substr(end + 4);
        // "HTTP/1.1 " is nine characters long, so the three digits of the status start at index 9.
        // The size check keeps substr and stoi off a reply too short to hold them, and status then
        // stays 0.
        if (raw.size() > 12) status = std::stoi(raw.substr(9, 3));
    }
    // Looks the name up exactly as spelled, upper and lower case included. The CRLF in front ties
    // the match to the start of a line, so a name inside some value is not found. A missing field
    // gives an empty text.
    std::string Field(const std::string& name) const {
        const std::size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return {};
        // The 4 covers the CRLF before the name and the colon and space after it.
        const std::size_t from = at + name.size() + 4;
        // The last field has no CRLF behind it, as head stops before the blank line. find then
        // returns npos, and substr cuts the oversized length down to the end of the text.
        return head.substr(from, head.find("\r\n", from) - from);
    }
};

// A server over a content folder with the media folder inside it. Get opens a new connection for
// each request, so anything remembered between two requests, such as how often a fault has been
// used, is held by the server.
class MediaDownloadFaultsServiceTest : public ::testing::Test {
  protected:
    void Start(const std::string& faults = "") {
        // 3000 letters, byte i being 'a' + i % 26. Neighbouring bytes differ, so a range that
        // starts one byte off has the wrong content and not only the wrong length: bytes 10-19 are
        // "klmnopqrst".
        for (int i = 0; i < 3000; ++i) file_ += static_cast<char>('a' + i % 26);
        content_.WriteFile("media/clip.mp4", file_);
        content_.WriteFile("media/photo.jpg", "\xFF\xD8\xFF photo bytes \xFF\xD9");
        content_.WriteFile("Json/GameLevel/0.json", R"({"levels":[]})");
        ServicesOptions options{{}, content_.path(), content_.path() / "media"};
        // With no table the option stays unset and the server answers normally. A table that does
        // not parse fails the test here and prints the parser's own message.
        if (!faults.empty()) {
            std::string error;
            options.mediaFaults = MediaFaults::Parse(faults, &error);
            ASSERT_TRUE(options.mediaFaults) << error;
        }
        server_ = std::make_unique<ServicesServer>(std::move(options));
        ASSERT_TRUE(server_->Start(0));
    }
    Answer Get(const std::string& target, const std::string& fields = "", const std::string& method = "GET") {
        return Answer(Exchange(server_->port(), target, fields, method));
    }

    testing_support::TempDir content_{"media-faults"};
    std::string file_;
    std::unique_ptr<ServicesServer> server_;
};

TEST_F(MediaDownloadFaultsServiceTest, MediaFilesStreamWithRangesAndValidators) {
    Start();
    Answer whole = Get("/media/clip.mp4");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, file_);
    EXPECT_EQ(whole.Field("Content-Type"), "video/mp4");
    EXPECT_EQ(whole.Field("Accept-Ranges"), "bytes");
    const std::string etag = whole.Field("ETag");
    // The If-Range case below sends this tag back, so going on without one would test nothing.
    ASSERT_FALSE(etag.empty());

    struct Case {
        const char* name;
        std::string fields;
        int status;
        std::string body;
        std::string contentRange;
    };
    const Case cases[] = {
        {"the rest", "Range: bytes=1000-\r\n", 206, file_.substr(1000), "bytes 1000-2999/3000"},
        {"a middle part", "Range: bytes=10-19\r\n", 206, file_.substr(10, 10), "bytes 10-19/3000"},
        {"the last bytes", "Range: bytes=-5\r\n", 206, file_.substr(2995), "bytes 2995-2999/3000"},
        {"the same file", "Range: bytes=2990-\r\nIf-Range: " + etag + "\r\n", 206, file_.substr(2990),
         "bytes 2990-2999/3000"},
        {"another file now: all of it", "Range: bytes=2990-\r\nIf-Range: \"old\"\r\n", 200, file_, ""},
        {"past the end", "Range: bytes=3000-\r\n", 416, "", "bytes */3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = Get("/media/clip.mp4", c.fields);
        EXPECT_EQ(a.status, c.status);
        // EXPECT_TRUE on the comparison keeps a failure from printing thousands of letters; the
        // size is enough to see what went wrong.
        EXPECT_TRUE(a.body == c.body) << a.body.size() << " bytes";
        // Field gives an empty text for a missing header, which is what the 200 case expects: a
        // whole file carries no Content-Range.
        EXPECT_EQ(a.Field("Content-Range"), c.contentRange);
    }
    // HEAD has to announce the same length as GET and send no body. The raw read would show any
    // bytes that followed the head.
    Answer head = Get("/media/clip.mp4", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Field("Content-Length"), "3000");
    EXPECT_TRUE(head.body.empty());
    EXPECT_EQ(Get("/media/none.mp4").status, 404);
    // Decoded, this is /media/../media/clip.mp4, which leads back to a file that exists. The 404
    // therefore comes from refusing the path, not from a missing file.
    EXPECT_EQ(Get("/media/..%2Fmedia%2Fclip.mp4").status, 404);
}

TEST_F(MediaDownloadFaultsServiceTest, EveryFaultAsTheClientMeetsIt) {
    // The faults are looked up by request path, and html.mp4, away.mp4 and v-as-photo.mp4 have no
    // file on disk at all. The files for the cut and the drip are written after the start, so the
    // server has to read the folder at request time.
    Start(R"({"Faults": [
        {"Path": "/media/html.mp4", "Fault": "html"},
        {"Path": "/media/cut.mp4", "Fault": "cut", "Bytes": 100},
        {"Path": "/media/drip.mp4", "Fault": "drip", "BytesPerSecond": 20000},
        {"Path": "/media/away.mp4", "Fault": "redirect", "Location": "http://elsewhere.example/clip.mp4"},
        {"Path": "/media/*-as-photo.mp4", "Fault": "picture", "File": "photo.jpg"},
        {"Path": "/media/padded.jpg", "Fault": "picture", "File": "photo.jpg"},
        {"Path": "/media/photo.jpg", "Fault": "padding", "Bytes": 64},
        {"Path": "/Json/GameLevel/*", "Fault": "status", "Status": 503, "Times": 1},
        {"Path": "/media/clip.mp4", "Fault": "cut", "Bytes": 1000, "Times": 1}
    ]})");
    // A page in place of the file, with status 200.
    Answer html = Get("/media/html.mp4");
    EXPECT_EQ(html.status, 200);
    EXPECT_EQ(html.Field("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(html.body.starts_with("<!DOCTYPE html>"));
    // The head promises the file; the body stops short and the connection closes, for every range.
    content_.WriteFile("media/cut.mp4", file_);
    Answer cut = Get("/media/cut.mp4");
    EXPECT_EQ(cut.Field("Content-Length"), "3000");
    EXPECT_EQ(cut.body, file_.substr(0, 100));
    Answer cutRest = Get("/media/cut.mp4", "Range: bytes=100-\r\n");
    EXPECT_EQ(cutRest.status, 206);
    // The limit of 100 bytes counts from the start of the range asked for, not from the start of
    // the file: bytes 100 to 199 arrive although the range runs to 2999. A client that resumes
    // thus gains 100 bytes with each try.
    EXPECT_EQ(cutRest.body, file_.substr(100, 100));
    // A drip arrives whole, at its pace: 3000 bytes at 20000 a second take 0.15 s at least.
    content_.WriteFile("media/drip.mp4", file_);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Get("/media/drip.mp4").body, file_);
    // The bound sits a little under the 150 ms worked out above, which leaves room for rounding in
    // the timing.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(140));
    Answer away = Get("/media/away.mp4");
    // Exchange sends a single request and follows nothing, so the redirect itself is what gets
    // checked.
    EXPECT_EQ(away.status, 302);
    EXPECT_EQ(away.Field("Location"), "http://elsewhere.example/clip.mp4");
    // Another file under the path asked for: a picture for a video URL.
    Answer substitute = Get("/media/v-as-photo.mp4");
    EXPECT_EQ(substitute.status, 200);
    // The type follows the file that is sent, not the .mp4 ending of the URL.
    EXPECT_EQ(substitute.Field("Content-Type"), "image/jpeg");
    // No zeros at the end: the padding set for /media/photo.jpg belongs to that path and does not
    // apply when the file is borrowed for another one.
    EXPECT_EQ(substitute.body, "\xFF\xD8\xFF photo bytes \xFF\xD9");
    Answer padded = Get("/media/photo.jpg");
    EXPECT_EQ(padded.body, "\xFF\xD8\xFF photo bytes \xFF\xD9" + std::string(64, '\0'));
    // The range is taken from the padded body, so its last four bytes are zeros and not the end of
    // the picture.
    EXPECT_EQ(Get("/media/photo.jpg", "Range: bytes=-4\r\n").body, std::string(4, '\0'));
    // Times: the fault for the first requests only; other routes take faults as well.
    EXPECT_EQ(Get("/Json/GameLevel/0.json").status, 503);
    // Times was 1 and the request before used it up, so the same path now gives the real file.
    EXPECT_EQ(Get("/Json/GameLevel/0.json").body, R"({"levels":[]})");
    // This entry has a count of its own, untouched by the requests to the other paths: the first
    // request gets 1000 bytes, the second all 3000.
    EXPECT_EQ(Get("/media/clip.mp4").body.size(), 1000u);
    EXPECT_EQ(Get("/media/clip.mp4").body, file_);
}

TEST_F(MediaDownloadFaultsServiceTest, ATableThatCannotBeReadSaysWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The position in the message counts from 0, so a fault in the second entry is reported as
    // Faults[1]. Keys are case-sensitive: "faults" does not count as the list. Each fault insists
    // on its own fields, for example a cut on Bytes, and a rate of 0 is refused because a drip at
    // that pace would never end.
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"faults": []})", "no \"Faults\" list"},
        {R"({"Faults": [{"Fault": "html"}]})", "Faults[0]: \"Path\" must be a non-empty text"},
        {R"({"Faults": [{"Path": "/a", "Fault": "html"}, {"Path": "/b", "Fault": "explode"}]})",
         "Faults[1]: unknown \"Fault\" \"explode\""},
        {R"({"Faults": [{"Path": "/a", "Fault": "cut"}]})", "Faults[0]: \"Bytes\" must be a number of bytes"},
        {R"({"Faults": [{"Path": "/a", "Fault": "drip", "BytesPerSecond": 0}]})",
         "Faults[0]: \"BytesPerSecond\" must be a positive number"},
        {R"({"Faults": [{"Path": "/a", "Fault": "picture", "File": "../x.jpg"}]})",
         "Faults[0]: \"File\" must name a file of the media folder"},
        {R"({"Faults": [{"Path": "/a", "Fault": "status", "Status": 99}]})",
         "Faults[0]: \"Status\" must be an HTTP status"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused table gives an empty result and fills in the error; both are checked, as Start
        // relies on the two together.
        EXPECT_FALSE(MediaFaults::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
    } globs[] = {{"/media/*.mp4", "/media/a.mp4", true}, {"/media/*.mp4", "/media/a.mp4x", false},
                 {"/media/?.jpg", "/media/a.jpg", true}, {"/media/?.jpg", "/media/ab.jpg", false},
                 {"*", "/anything/at/all", true},        {"/media/a*b*c", "/media/aXbYbZc", true},
                 {"/media/a", "/media/a/b", false}};
    // A pattern has to cover the whole path, so "/media/a" does not match "/media/a/b". "?" stands
    // for exactly one character, while "*" takes any number and crosses slashes. In "/media/a*b*c"
    // against "/media/aXbYbZc" the second star can take "YbZ".
    for (const auto& g : globs) EXPECT_EQ(MediaFaults::Matches(g.pattern, g.path), g.matches) << g.pattern;
}

}  // namespace
}  // namespace services
