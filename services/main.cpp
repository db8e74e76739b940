// zephrin-services: the game's remote services on 127.0.0.1 for development and tests.
//   zephrin-services [--port N] [--content DIR] [--media DIR] [--settings FILE] [--analytics DIR]
//                    [--media-faults FILE]
#include "engine/log/Debug.h"
#include "services/src/AnalyticsCollector.h"
#include "services/src/ServicesServer.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The environment variable goes before the source tree's folder; an empty one counts as unset.
fs::path DefaultContentDir() {
    if (const char* env = std::getenv("ZEPHRIN_CONTENT_DIR"); env && *env) return env;
    return fs::path(ZEPHRIN_SOURCE_DIR) / "content";
}

// Prefers a settings.json in the folder of the running executable and falls back to the one in the
// source tree.
fs::path DefaultSettingsFile() {
    std::error_code ec;
    // The link names the running binary, so the working directory does not matter. If it cannot be
    // read, the path shrinks to a bare "settings.json", which is why ec is tested before the file.
    fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "settings.json";
    if (!ec && fs::is_regular_file(beside, ec)) return beside;
    return fs::path(ZEPHRIN_SOURCE_DIR) / "services" / "settings.json";
}

// Help that was asked for (code 0) goes to stdout, help after a mistake to stderr. The code is
// handed back so that main can return the call directly.
int Usage(int code) {
    std::fprintf(
        code ? stderr : stdout,
        "usage: zephrin-services [--port N] [--content DIR] [--media DIR] [--settings FILE] [--analytics "
        "DIR] [--media-faults FILE]\n"
        "  --port N         port on 127.0.0.1 (0 picks a free one; default 8640, the game's default)\n"
        "  --content DIR    content folder to serve (default: the project's content/)\n"
        "  --media DIR      generated sample media served under /media/ (default: the build's media folder)\n"
        "  --settings FILE  settings file (default: services/settings.json)\n"
        "  --analytics DIR  where the analytics collector keeps events (default: the XDG data home's\n"
        "                   zephrin-services/analytics)\n"
        "  --media-faults FILE  make the media and file endpoints misbehave as the file's table says\n"
        "                   (HTML pages, cut bodies, drips, stalls, redirects, substitutes, padding)\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // ./dev reads the address from our output while we run.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Added before the settings and the fault table are loaded, so that what is logged while
    // loading them reaches the console.
    engine::Debug::AddSink(std::make_shared<engine::ConsoleSink>());

    int port = services::ServicesServer::kDefaultPort;
    fs::path content = DefaultContentDir();
    fs::path settingsFile = DefaultSettingsFile();
    fs::path media = ZEPHRIN_MEDIA_DIR;
    fs::path analytics = services::AnalyticsCollector::DefaultFolder();
    fs::path faultsFile;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves i on to the value, so that the loop does not take it for the next option. When the
        // option is the last argument, i stays and the result is null.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") return Usage(0);
        // The value is taken for known options alone, so an unknown one does not swallow the
        // argument after it. Both mistakes then meet in the null check, where argv[i] still names
        // the option.
        const char* v = (arg == "--port" || arg == "--content" || arg == "--media" || arg == "--settings" ||
                         arg == "--analytics" || arg == "--media-faults")
                            ? value()
                            : nullptr;
        if (!v) {
            std::fprintf(stderr, "zephrin-services: unknown or incomplete option '%s'\n", argv[i]);
            return Usage(2);
        }
        if (arg == "--port") {
            char* end = nullptr;
            long p = std::strtol(v, &end, 10);
            // "80x" leaves end at the "x" and "70000" is over the range, so both are refused; 0
            // passes and asks for a free port.
            if (!end || *end || p < 0 || p > 65535) {
                std::fprintf(stderr, "zephrin-services: bad port '%s'\n", v);
                return 2;
            }
            port = static_cast<int>(p);
        } else if (arg == "--content") {
            content = v;
        } else if (arg == "--media") {
            media = v;
        } else if (arg == "--analytics") {
            analytics = v;
        } else if (arg == "--media-faults") {
            faultsFile = v;
        } else {
            // What remains here is --settings. A new option needs a place in the list above and a
            // branch of its own, or its value would land in this one.
            settingsFile = v;
        }
    }

    // Signals are taken by sigwait below, not by whichever server thread they would hit.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A thread inherits the signal mask of the one that creates it, so this must come before the
    // server starts its threads. A thread without the mask could take the signal, and the default
    // action would end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::error_code ec;
    // A missing folder brings a warning, not an exit.
    if (!fs::is_directory(content, ec))
        engine::Debug::LogWarning(
            fmt::format("[zephrin-services] Content folder {} does not exist", content.string()));
    services::ServicesOptions options{services::ServicesSettings::Load(settingsFile), content, media,
                                      analytics};
    if (!faultsFile.empty()) {
        // Asked for by name: a table that cannot be read is a mistake to fix, not one to serve around.
        std::string error;
        options.mediaFaults = services::MediaFaults::Load(faultsFile, &error);
        if (!options.mediaFaults) {
            std::fprintf(stderr, "zephrin-services: --media-faults: %s\n", error.c_str());
            return 2;
        }
        engine::Debug::LogWarning(fmt::format("[zephrin-services] Fault mode: {} faults from {}",
                                              options.mediaFaults->size(), faultsFile.string()));
    }
    services::ServicesServer server(std::move(options));
    // Exit codes: 1 when the server does not start, 2 for a bad option or fault table, 0 after
    // help or a stop by signal.
    if (!server.Start(port)) return 1;
    engine::Debug::Log(fmt::format(
        "[zephrin-services] listening on {} (content {}, media {}, settings {}, analytics {})",
        server.BaseUrl(), content.string(), media.string(), settingsFile.string(), analytics.string()));

    int signal = 0;
    // Holds the main thread until SIGINT or SIGTERM arrives. Stop then runs as ordinary code, free
    // of the limits on what a signal handler may call.
    sigwait(&stopSignals, &signal);
    engine::Debug::Log("[zephrin-services] stopping");
    server.Stop();
    return 0;
}
