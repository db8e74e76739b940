// RequestReader: each body form reaches the routes whole and framed by Content-Length, and the body
// limit holds for every form, whether the bytes come at once or one at a time.
#include "services/src/RequestReader.h"

#include "tests/services/BodyCoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

// The limit for a body as the routes would read it, so after chunks are joined and compression is
// undone.
constexpr std::size_t kMax = 1000;
// The second number is the limit for the head, 512 bytes.
const RequestLimits kLimits{kMax, 512};

using body_coding::Brotli;
using body_coding::Chunked;
using body_coding::Gzip;

// What one input led to, in plain values, so that a case fed whole and fed in single bytes can be
// held against the same expectations.
struct Outcome {
    RequestReader::State state = RequestReader::State::Incomplete;
    int status = 0;
    std::string request;   // what the routes read, when complete
    std::size_t used = 0;  // bytes taken from the input
};

// Feeds the input in one call or byte by byte to a new reader, so nothing carries over from one
// case to the next.
Outcome Read(const std::string& bytes, bool oneByteAtATime) {
    RequestReader reader(kLimits);
    Outcome o;
    if (oneByteAtATime) {
        // Stops as soon as the reader has decided. Bytes after that point do not belong to this
        // request.
        for (std::size_t i = 0; i < bytes.size() && reader.state() == RequestReader::State::Incomplete; ++i)
            o.used += reader.Feed(std::string_view(bytes).substr(i, 1));
    } else {
        o.used = reader.Feed(bytes);
    }
    o.state = reader.state();
    o.status = reader.refusedStatus();
    // The request is only taken once it is complete; otherwise the text stays empty.
    if (o.state == RequestReader::State::Complete) o.request = reader.TakeRequest();
    return o;
}

TEST(RequestReaderTest, EveryBodyFormReachesTheRoutesWholeAndUnderTheLimit) {
    using State = RequestReader::State;
    // Ends after a header line and without the blank line, so that each case can add its own
    // fields before closing the head.
    const std::string post = "POST /x HTTP/1.1\r\nHost: a\r\n";
    // Exactly at the limit. exact + "b" is one byte too many, and compressed it is announced with
    // its small packed length, so only unpacking shows the excess.
    const std::string exact(kMax, 'b');
    struct Case {
        const char* name;
        std::string bytes;
        State state;
        int status;           // when refused
        std::string request;  // when complete: exactly what the routes read
    };
    // The expected requests show the rewriting: chunks are joined (5 + 6 bytes become
    // Content-Length: 11), and the transfer coding, gzip and br fields, Expect and trailers are
    // dropped. A coding the reader does not undo, zstd, passes through unchanged. Among the
    // refusals, 3e9 is hexadecimal for 1001, one past the limit. The 507 bytes of trailers would
    // fit into 512 alone, so their 431 needs the head's 57 bytes to count as well. The texts with
    // a NUL are given a length, or they would end at it.
    const std::vector<Case> cases = {
        {"no body", "GET /a HTTP/1.1\r\nHost: a\r\n\r\n", State::Complete, 0,
         "GET /a HTTP/1.1\r\nHost: a\r\n\r\n"},
        {"length", post + "Content-Length: 5\r\n\r\nhello", State::Complete, 0,
         post + "Content-Length: 5\r\n\r\nhello"},
        {"length at the limit", post + "Content-Length: 1000\r\n\r\n" + exact, State::Complete, 0,
         post + "Content-Length: 1000\r\n\r\n" + exact},
        {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked({"hello", " world"}),
         State::Complete, 0, post + "Content-Length: 11\r\n\r\nhello world"},
        {"chunked with extensions and trailers",
         post + "transfer-encoding: Chunked\r\n\r\n5;name=v\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n",
         State::Complete, 0, post + "Content-Length: 5\r\n\r\nhello"},
        {"chunked at the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked({exact.substr(1), "b"}), State::Complete, 0,
         post + "Content-Length: 1000\r\n\r\n" + exact},
        {"gzip",
         post + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(Gzip(exact).size()) +
             "\r\n\r\n" + Gzip(exact),
         State::Complete, 0, post + "Content-Length: 1000\r\n\r\n" + exact},
        {"br, chunked",
         post + "Transfer-Encoding: chunked\r\nContent-Encoding: br\r\n\r\n" + Chunked({Brotli("hi")}),
         State::Complete, 0, post + "Content-Length: 2\r\n\r\nhi"},
        {"a coding the routes refuse themselves",
         post + "Content-Encoding: zstd\r\nContent-Length: 2\r\n\r\nzz", State::Complete, 0,
         post + "Content-Encoding: zstd\r\nContent-Length: 2\r\n\r\nzz"},
        {"expect is answered here", post + "Expect: 100-continue\r\nContent-Length: 2\r\n\r\nok",
         State::Complete, 0, post + "Content-Length: 2\r\n\r\nok"},

        {"length over the limit", post + "Content-Length: 1001\r\n\r\n", State::Refused, 413, ""},
        {"length past 64 bits", post + "Content-Length: 99999999999999999999999\r\n\r\n", State::Refused, 413,
         ""},
        {"chunks adding up past the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked({exact, "b"}).substr(0, 1020), State::Refused,
         413, ""},
        {"one chunk past the limit", post + "Transfer-Encoding: chunked\r\n\r\n3e9\r\n", State::Refused, 413,
         ""},
        {"a chunk size no integer holds",
         post + "Transfer-Encoding: chunked\r\n\r\n" + std::string(40, 'f') + "\r\n", State::Refused, 413,
         ""},
        {"gzip that inflates past the limit",
         post + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(Gzip(exact + "b").size()) +
             "\r\n\r\n" + Gzip(exact + "b"),
         State::Refused, 413, ""},
        {"br that inflates past the limit",
         post + "Content-Encoding: br\r\nContent-Length: " + std::to_string(Brotli(exact + "b").size()) +
             "\r\n\r\n" + Brotli(exact + "b"),
         State::Refused, 413, ""},
        {"broken gzip", post + "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd", State::Refused, 400,
         ""},
        {"head over its limit", "GET /" + std::string(600, 'a') + " HTTP/1.1\r\n\r\n", State::Refused, 431,
         ""},
        {"trailers over the head limit",
         post + "Transfer-Encoding: chunked\r\n\r\n0\r\n" + std::string(500, 'x') + ": y\r\n\r\n",
         State::Refused, 431, ""},
        {"length and chunked at once", post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
         State::Refused, 400, ""},
        {"two lengths", post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", State::Refused, 400, ""},
        {"a signed length", post + "Content-Length: -1\r\n\r\n", State::Refused, 400, ""},
        {"an unknown transfer coding", post + "Transfer-Encoding: gzip, chunked\r\n\r\n", State::Refused, 501,
         ""},
        {"a chunk size that is not hex", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", State::Refused,
         400, ""},
        {"chunk data longer than its size", post + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
         State::Refused, 400, ""},
        {"no request line", "hello\r\n\r\n", State::Refused, 400, ""},
        // What no server can read is refused from its first telling byte, never waited on.
        {"lines ending in a bare LF", "GET /meta.json HTTP/1.1\nHost: x\n\n", State::Refused, 400, ""},
        {"lines ending in a bare CR", "GET /meta.json HTTP/1.1\rHost: x\r\r", State::Refused, 400, ""},
        {"binary junk", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), State::Refused, 400,
         ""},
        {"a method that is no token", "G@T / HTTP/1.1\r\n\r\n", State::Refused, 400, ""},
        {"a method the routes do not know", "FETCH / HTTP/1.1\r\n\r\n", State::Refused, 400, ""},
        {"a header line without a colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", State::Refused, 400, ""},
        {"a space before the colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", State::Refused, 400, ""},
        {"a folded header line", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", State::Refused, 400, ""},
        {"a NUL in a header", std::string("GET / HTTP/1.1\r\nA: b\0c\r\n\r\n", 24), State::Refused, 400, ""},
        {"a version this reader does not speak", "GET / HTTP/2.0\r\n\r\n", State::Refused, 400, ""},
        {"a head of the limit's size that has not ended", "GET /" + std::string(507, 'a'), State::Refused,
         431, ""},
    };
    for (const Case& c : cases) {
        // Both ways must end the same, which shows that the result does not depend on how the
        // network happens to split the bytes.
        for (bool oneByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (oneByte ? ", one byte at a time" : ", at once"));
            Outcome o = Read(c.bytes, oneByte);
            EXPECT_EQ(o.state, c.state);
            // For a refusal only the status counts; the bytes taken by then are not compared, as
            // they may differ between the two ways of feeding.
            if (c.state == State::Refused) {
                EXPECT_EQ(o.status, c.status);
            } else {
                EXPECT_EQ(o.request, c.request);
                // A complete request has used up its whole input, including the end of the chunks
                // and any trailers, so nothing is left over to be read as the start of the next
                // request.
                EXPECT_EQ(o.used, c.bytes.size());
            }
        }
    }
}

// Waiting for the end of the head would leave a connection open on input that can no longer become
// a request. This test fixes the exact byte at which the reader gives up.
TEST(RequestReaderTest, BytesNoRequestCanContinueAreRefusedAsTheyArrive) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t refusedAfter;  // bytes fed one at a time when the refusal comes
    };
    // "GET" alone could still be a method and "GETS" begins none, hence 4. "GET / HTTP/1.1" has 14
    // characters, so a bare LF is caught as byte 15. A CR in that place is still allowed, and only
    // the X after it, byte 16, tells.
    const std::vector<Case> cases = {
        {"junk", "\xff\xfe", 1},
        {"a lower-case method", "get / HTTP/1.1\r\n", 1},
        {"a method longer than any the routes know", "GETS / HTTP/1.1\r\n", 4},
        {"a bare LF after the request line", "GET / HTTP/1.1\nHost: a", 15},
        {"a CR not followed by LF", "GET / HTTP/1.1\rX", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestReader reader(kLimits);
        std::size_t fed = 0;
        // fed goes up with each byte handed over, so at the end it includes the byte that brought
        // the refusal.
        while (fed < c.bytes.size() && reader.state() == RequestReader::State::Incomplete)
            reader.Feed(std::string_view(c.bytes).substr(fed++, 1));
        EXPECT_EQ(reader.state(), RequestReader::State::Refused);
        EXPECT_EQ(reader.refusedStatus(), 400);
        // An exact match: a later refusal would mean waiting too long, an earlier one would turn
        // away input that could still become valid.
        EXPECT_EQ(fed, c.refusedAfter);
    }
    // A CR at the end of what arrived waits for its LF.
    RequestReader reader(kLimits);
    reader.Feed("GET / HTTP/1.1\r");
    EXPECT_EQ(reader.state(), RequestReader::State::Incomplete);
    // The LF ends the request line and the next CRLF is the blank line, so the request is complete
    // without a single header.
    reader.Feed("\n\r\n");
    EXPECT_EQ(reader.state(), RequestReader::State::Complete);
}

TEST(RequestReaderTest, ARefusalComesAsSoonAsItShowsAndPipelinedRequestsStayApart) {
    // An announced length over the limit is refused from the head alone, body unsent.
    RequestReader reader(kLimits);
    reader.Feed("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5000\r\n\r\n");
    EXPECT_EQ(reader.state(), RequestReader::State::Refused);
    // The client did ask for a go-ahead, but after a refusal it must not get one, or it would send
    // the 5000 bytes for nothing.
    EXPECT_FALSE(reader.WantsContinue());

    // A chunked flood is cut at the limit: the reader holds no more than the limit, whatever follows.
    reader.Reset();
    // The same reader is used again after Reset, which also checks that the refusal before leaves
    // nothing behind.
    std::string flood = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    reader.Feed(flood);
    std::size_t peak = 0;
    for (int i = 0; i < 100 && reader.state() == RequestReader::State::Incomplete; ++i) {
        // Cutting at 70 bytes (4 + 64 + 2) drops the closing zero chunk, so the body never ends.
        // Fifteen chunks make 960 bytes; the sixteenth brings 1024, over the limit of 1000, and
        // ends the loop long before its 100 rounds.
        reader.Feed(Chunked({std::string(64, 'x')}).substr(0, 70));  // "40\r\n" + data + "\r\n"
        peak = std::max(peak, reader.bufferedBytes());
    }
    EXPECT_EQ(reader.refusedStatus(), 413);
    // At most 1000 + 512 bytes are ever held, a full body and a full head.
    EXPECT_LE(peak, kMax + kLimits.maxHeadBytes);

    // Two requests in one read: the first is taken, the rest waits for the next Feed.
    reader.Reset();
    const std::string first = "GET /1 HTTP/1.1\r\n\r\n";
    // Feed stops at the end of the first request and returns how much it took. The caller has to
    // keep the rest and hand it in again after Reset.
    std::size_t used = reader.Feed(first + "GET /2 HTTP/1.0\r\n\r\n");
    EXPECT_EQ(used, first.size());
    EXPECT_EQ(reader.target(), "/1");
    // HTTP/1.1 keeps the connection open unless a header says otherwise.
    EXPECT_FALSE(reader.closeRequested());
    reader.Reset();
    reader.Feed("\r\nGET /2 HTTP/1.0\r\n\r\n");  // a stray blank line before it is no request
    EXPECT_EQ(reader.state(), RequestReader::State::Complete);
    EXPECT_TRUE(reader.closeRequested()) << "HTTP/1.0 without keep-alive";

    // Expect: 100-continue: the client waits for a go-ahead once the head is in.
    reader.Reset();
    // The values are matched without regard to case, and "close" counts even when "keep-alive"
    // stands beside it in the same list.
    reader.Feed(
        "PUT /u HTTP/1.1\r\nExpect: 100-Continue\r\nConnection: keep-alive, close\r\nContent-Length: "
        "3\r\n\r\n");
    // The head is in but the three body bytes are not: this is the moment when the client waits
    // and the go-ahead has to be sent.
    EXPECT_TRUE(reader.WantsContinue());
    EXPECT_TRUE(reader.closeRequested());
}

}  // namespace
}  // namespace services
