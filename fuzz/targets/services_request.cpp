// The services' request reader over whatever a client sends: the outcome does not depend on how the
// bytes are split into reads; a request it completes is answered by the routes (httplib), and its
// normal form reads back unchanged; a refusal has a status of its own; bytes that no request can
// continue are refused at once rather than waited on; the memory held stays within the limits.
//
// Input: one byte seeding how the bytes are split into reads, then the bytes of the connection.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "services/src/RequestReader.h"

#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using services::RequestLimits;
using services::RequestReader;
using State = RequestReader::State;

// Small limits, so that short inputs reach them.
constexpr RequestLimits kLimits{1000, 512};

struct Outcome {
    State state = State::Incomplete;
    int status = 0;
    std::size_t used = 0;
    std::string request;
};

// Feeds the bytes in reads whose sizes come from `seed` (0: all at once), stopping where the reader does.
Outcome Read(std::string_view bytes, std::uint8_t seed) {
    RequestReader reader(kLimits);
    Outcome o;
    std::size_t at = 0;
    std::uint32_t state = seed;
    while (at < bytes.size() && reader.state() == State::Incomplete) {
        std::size_t n = bytes.size() - at;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            n = std::min<std::size_t>(n, 1 + (state >> 16) % 7);
        }
        const std::size_t taken = reader.Feed(bytes.substr(at, n));
        FUZZ_CHECK(taken <= n, "a read of {} bytes took {}", n, taken);
        FUZZ_CHECK(reader.bufferedBytes() <= kLimits.maxHeadBytes + kLimits.maxBodyBytes + 4096,
                   "the reader holds {} bytes", reader.bufferedBytes());
        o.used += taken;
        if (taken < n) break;
        at += n;
    }
    o.state = reader.state();
    o.status = reader.refusedStatus();
    if (o.state == State::Complete) o.request = reader.TakeRequest();
    return o;
}

// The routes' reader: a server without sockets answering every method it routes with 200.
class Routes : public httplib::Server {
  public:
    Routes() {
        auto ok = [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        };
        Get(".*", ok);
        Post(".*", ok);
        Put(".*", ok);
        Patch(".*", ok);
        Delete(".*", ok);
        Options(".*", ok);
    }
    // The status the routes answer with; -1 for no answer.
    int Status(const std::string& request) {
        Stream stream(request);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        const std::string& out = stream.out;
        if (!out.starts_with("HTTP/1.1 ") || out.size() < 12) return -1;
        return std::atoi(out.substr(9, 3).c_str());
    }

  private:
    class Stream final : public httplib::Stream {
      public:
        explicit Stream(const std::string& in) : in_(in) {}
        bool is_readable() const override { return true; }
        bool is_writable() const override { return true; }
        ssize_t read(char* ptr, size_t size) override {
            const size_t n = std::min(size, in_.size() - at_);
            std::memcpy(ptr, in_.data() + at_, n);
            at_ += n;
            return static_cast<ssize_t>(n);
        }
        ssize_t write(const char* ptr, size_t size) override {
            out.append(ptr, size);
            return static_cast<ssize_t>(size);
        }
        void get_remote_ip_and_port(std::string& ip, int& port) const override {
            ip = "127.0.0.1";
            port = 1;
        }
        void get_local_ip_and_port(std::string& ip, int& port) const override {
            ip = "127.0.0.1";
            port = 2;
        }
        socket_t socket() const override { return INVALID_SOCKET; }
        std::string out;

      private:
        const std::string& in_;
        size_t at_ = 0;
    };
};

Routes& TheRoutes() {
    static Routes routes;
    return routes;
}

// Whether the bytes (all of the head that arrived) could still become a request: no bare CR or LF, no
// control character, a method that some known method begins with, no more than the head's limit.
bool CouldStillBeARequest(std::string_view head) {
    if (head.size() >= kLimits.maxHeadBytes) return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        if (c == '\r' && i + 1 < head.size() && head[i + 1] != '\n') return false;
        if (c == '\n' && (i == 0 || head[i - 1] != '\r')) return false;
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f) return false;
    }
    const std::string_view method = head.substr(0, head.find_first_of(" \r"));
    for (std::string_view known :
         {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "CONNECT", "TRACE", "PATCH"})
        if (known.starts_with(method)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::FuzzRuntime::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const std::uint8_t seed = input.Byte();
    const std::string_view bytes = input.Rest();

    const Outcome whole = Read(bytes, 0);
    const Outcome split = Read(bytes, seed | 1);
    // After a refusal the connection closes: what it took of the bytes does not matter then.
    FUZZ_CHECK(whole.state == split.state && whole.status == split.status &&
                   (whole.state == State::Refused || whole.used == split.used) &&
                   whole.request == split.request,
               "read at once: state {} status {} used {}; read in pieces: state {} status {} used {}",
               static_cast<int>(whole.state), whole.status, whole.used, static_cast<int>(split.state),
               split.status, split.used);

    switch (whole.state) {
        case State::Refused:
            FUZZ_CHECK(
                whole.status == 400 || whole.status == 413 || whole.status == 431 || whole.status == 501,
                "refused with status {}", whole.status);
            break;
        case State::Complete: {
            const Outcome again = Read(whole.request, 0);
            FUZZ_CHECK(again.state == State::Complete && again.request == whole.request &&
                           again.used == whole.request.size(),
                       "the request as the routes get it does not read back as itself:\n{}",
                       whole.request.substr(0, 300));
            // The routes read some requests more strictly (a target with two "?"); the server closes the
            // connection after their 400. They must answer something, whatever the reader passes on.
            const int status = TheRoutes().Status(whole.request);
            FUZZ_CHECK(status > 0, "the routes give no answer to a request the reader passed on:\n{}",
                       whole.request.substr(0, 300));
            break;
        }
        case State::Incomplete: {
            // Still waiting: only while the bytes could become a request.
            std::string_view rest = bytes;
            while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
            if (rest.find("\r\n\r\n") == std::string_view::npos)
                FUZZ_CHECK(rest.empty() || CouldStillBeARequest(rest),
                           "{} bytes that no request can continue are waited on: {}", rest.size(),
                           std::string(rest.substr(0, 80)));
            break;
        }
    }
    return 0;
}
