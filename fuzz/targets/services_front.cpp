// zephrin-services as a client meets it: the real server (front, routes and modules over the shipped
// content, an empty media folder and a temporary analytics folder) on a loopback port of this process,
// one connection per input. Whatever arrives, every answer is a whole HTTP answer, a request that cannot
// be read gets 400 and is the last answer before the connection closes, and the server never stops
// answering.
//
// Input: one byte seeding how the bytes are split into writes, then the bytes the client sends, after
// which it closes its side.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "services/src/ServicesServer.h"
#include "services/src/ServicesSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

std::unique_ptr<services::ServicesServer>& Server() {
    static std::unique_ptr<services::ServicesServer> server;
    return server;
}

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Closed with a reset: hundreds of thousands of runs would otherwise use up the loopback's ports in
    // TIME_WAIT.
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    return fd;
}

// Everything the server sends until it closes; false when it neither sends nor closes for 10 s.
bool ReadToEnd(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;  // closed (a reset after a refusal counts as closed too)
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string_view HeaderOf(std::string_view head, std::string_view name) {
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string_view::npos) {
        at += 2;
        const std::string_view line = head.substr(at, head.find("\r\n", at) - at);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return line.substr(name.size() + 1);
    }
    return {};
}

// Walks the answers: whole heads, bodies of their announced length, a 400 last and closing.
void CheckAnswers(std::string_view out, std::string_view sent) {
    // A HEAD answer announces a body it does not send: past one, the answers cannot be told apart.
    const bool head = sent.find("HEAD ") != std::string_view::npos;
    while (!out.empty()) {
        FUZZ_CHECK(out.starts_with("HTTP/1.1 "), "an answer starts with '{}' (sent: '{}')",
                   std::string(out.substr(0, 40)), std::string(sent.substr(0, 80)));
        const std::size_t headEnd = out.find("\r\n\r\n");
        FUZZ_CHECK(headEnd != std::string_view::npos, "an answer without the end of its head: '{}'",
                   std::string(out.substr(0, 200)));
        const std::string_view answerHead = out.substr(0, headEnd + 2);
        const int status = std::atoi(std::string(out.substr(9, 3)).c_str());
        out.remove_prefix(headEnd + 4);
        if (status == 100) continue;  // the go-ahead for a body
        const std::string_view length = HeaderOf(answerHead, "Content-Length");
        FUZZ_CHECK(!length.empty(), "an answer {} without Content-Length: '{}'", status,
                   std::string(answerHead));
        const std::size_t bodyBytes = std::strtoull(std::string(length).c_str(), nullptr, 10);
        if (status == 400)
            FUZZ_CHECK(HeaderOf(answerHead, "Connection").find("close") != std::string_view::npos,
                       "a 400 that keeps the connection: '{}'", std::string(answerHead));
        if (head) return;
        FUZZ_CHECK(out.size() >= bodyBytes, "an answer {} announces {} bytes and sends {}", status, bodyBytes,
                   out.size());
        out.remove_prefix(bodyBytes);
        if (status == 400) FUZZ_CHECK(out.empty(), "{} bytes follow a 400 answer", out.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::FuzzRuntime::Start("services_front");
    const fs::path root = fuzzing::FuzzRuntime::DataDir();
    fs::create_directories(root / "media");
    fs::create_directories(root / "analytics");
    services::ServicesOptions options{
        services::ServicesSettings::Load(fs::path(ZEPHRIN_SOURCE_DIR) / "services" / "settings.json"),
        fs::path(ZEPHRIN_SOURCE_DIR) / "content", root / "media", root / "analytics"};
    services::FrontLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(3000);
    limits.keepAliveTimeout = std::chrono::milliseconds(3000);
    limits.dispatchThreads = 2;
    Server() = std::make_unique<services::ServicesServer>(std::move(options), limits);
    if (!Server()->Start(0)) {
        std::fprintf(stderr, "[services_front] cannot start the services\n");
        std::exit(1);
    }
    std::atexit([] { Server().reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    std::uint32_t split = input.Byte();
    const std::string_view bytes = input.Rest();

    const int fd = Connect(Server()->port());
    FUZZ_CHECK(fd >= 0, "the services take no connection: {}", std::strerror(errno));
    for (std::size_t at = 0; at < bytes.size();) {
        split = split * 1103515245u + 12345u;
        const std::size_t n =
            std::min<std::size_t>(bytes.size() - at, split % 3 == 0 ? 1 + (split >> 16) % 64 : bytes.size());
        const ssize_t sent = ::send(fd, bytes.data() + at, n, MSG_NOSIGNAL);
        if (sent <= 0) break;  // refused and closed already
        at += static_cast<std::size_t>(sent);
    }
    ::shutdown(fd, SHUT_WR);
    std::string out;
    const bool ended = ReadToEnd(fd, out);
    ::close(fd);
    FUZZ_CHECK(ended, "the services neither answered nor closed within 10 s ({} bytes sent, {} received)",
               bytes.size(), out.size());
    CheckAnswers(out, bytes);
    return 0;
}
