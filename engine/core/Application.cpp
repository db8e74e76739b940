/*
 * Keeps the process-wide application state in one function-local object that the static getters
 * read and the notice methods change. Configure fills it: it works out the folders and language,
 * records the calling thread as the main one and installs the reporter for unhandled exceptions.
 * Focus and pause notices update the state first and then raise their event, while exceptions
 * reported from another thread are posted to the main thread before subscribers see them. Call
 * Configure on the main thread before relying on paths, language or that thread routing.
 */
#include "engine/core/Application.h"

#include "engine/async/Scheduler.h"
#include "engine/async/UnhandledException.h"
#include "engine/log/Debug.h"

#include <atomic>
#include <cstdlib>
#include <thread>
#include <filesystem>

namespace engine {

Event<bool> Application::focusChanged;
Event<bool> Application::pauseChanged;
Event<> Application::quitting;
Event<std::exception_ptr> Application::unhandledException;

namespace {
struct AppState {
    std::string persistent;
    std::string cache;
    std::string root;
    std::string version = "0.1.0";
    std::string language = "en";
    int targetFrameRate = -1;
    bool focused = true;
    bool paused = false;
    bool headless = true;
    bool quit = false;
    std::function<bool(const std::string&)> urlOpener;
};
// Built on first call, so it is usable even from another file's static initialisers. The string
// getters return references into it, so a held reference shows the new text after Configure runs
// again.
AppState& App() {
    static AppState app;
    return app;
}

// An unset variable and an empty one count the same. With the XDG variable unset and
// HOME=/home/me, the fallback ".local/share" gives /home/me/.local/share; without HOME it lands
// under /tmp.
std::string HomeFolder(const char* xdgVariable, const char* fallback) {
    if (const char* v = std::getenv(xdgVariable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/" + fallback;
}

// The first variable that yields a language wins; "C", "POSIX" and "C.UTF-8" are passed over.
std::string LanguageFromEnvironment() {
    const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* var : vars) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        // Cuts at the first ':' or '.', so the list "de:en" gives "de" and "zh_TW.UTF-8" gives
        // "zh_TW", which splits into zh and TW and answers "zh-Hant". Other languages lose their
        // region: "pt_BR" becomes "pt".
        s = s.substr(0, s.find_first_of(":."));
        std::string lang = s.substr(0, s.find('_'));
        std::string region = s.find('_') != std::string::npos ? s.substr(s.find('_') + 1) : "";
        if (lang == "zh") return (region == "TW" || region == "HK" || region == "MO") ? "zh-Hant" : "zh-Hans";
        if (!lang.empty()) return lang;
    }
    return "en";
}
}  // namespace

const std::string& Application::persistentDataPath() {
    return App().persistent;
}
const std::string& Application::temporaryCachePath() {
    return App().cache;
}
const std::string& Application::dataRoot() {
    return App().root;
}
const std::string& Application::version() {
    return App().version;
}
const std::string& Application::systemLanguage() {
    return App().language;
}
bool Application::isFocused() {
    return App().focused;
}
bool Application::isPaused() {
    return App().paused;
}
bool Application::isHeadless() {
    return App().headless;
}
bool Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Debug::LogWarning("[Application] OpenURL has no link to open");
        return false;
    }
    // Only links a browser or mail program handles; a "file:" or custom scheme could start anything.
    const bool web = url.rfind("https:", 0) == 0;
    const bool mail = url.rfind("mailto:", 0) == 0;
    if (!web && !mail) {
        Debug::LogWarning("[Application] OpenURL refused (only https: and mailto: links): " + url);
        return false;
    }
    // Without an opener the link is only logged, yet counts as handed on.
    if (!App().urlOpener) {
        Debug::Log("[Application] OpenURL: " + url);
        return true;
    }
    return App().urlOpener(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    App().urlOpener = std::move(opener);
}

// Only sets a flag for quitRequested; the quitting event is raised separately by NotifyQuitting.
void Application::Quit() {
    App().quit = true;
}
bool Application::quitRequested() {
    return App().quit;
}

void Application::NotifyFocus(bool focused) {
    // Repeated notices are dropped, so subscribers hear changes only, and isFocused already
    // answers the new value when they run.
    if (App().focused == focused) return;
    App().focused = focused;
    focusChanged.Raise(focused);
}
void Application::NotifyPause(bool paused) {
    if (App().paused == paused) return;
    App().paused = paused;
    pauseChanged.Raise(paused);
}
void Application::NotifyQuitting() {
    quitting.Raise();
}

namespace {
// Atomic because worker threads read it when they report an exception. The default id means
// Configure has not run yet.
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

void Application::NotifyUnhandledException(std::exception_ptr error) {
    const std::thread::id main = g_mainThread.load();
    // Before Configure no main thread is known, so the event is raised on the calling thread.
    if (main != std::thread::id{} && main != std::this_thread::get_id()) {
        // Subscribers are game code of the main thread.
        MainThread::Post([error] { NotifyUnhandledException(error); });
        return;
    }
    try {
        unhandledException.Raise(error);
    } catch (...) {
        // Logged rather than reported again, which would call the same failing subscriber in a
        // loop.
        Debug::LogError("[Application] An unhandled-exception subscriber failed: " +
                        DescribeException(std::current_exception()));
    }
}

void Application::Configure(const std::string& dataRoot, const std::string& version,
                            const std::string& language, bool headless) {
    namespace fs = std::filesystem;
    auto& app = App();
    // Stored before the reporter is installed, so a report arriving through it can already be
    // routed.
    g_mainThread.store(std::this_thread::get_id());
    SetUnhandledExceptionReporter([](std::exception_ptr error) { NotifyUnhandledException(error); });
    if (!dataRoot.empty()) {
        // Made absolute so that a later change of working directory does not move the folders.
        app.root = fs::absolute(dataRoot).lexically_normal().string();
        app.persistent = (fs::path(app.root) / "persistent").string();
        app.cache = (fs::path(app.root) / "cache").string();
    } else {
        app.root = HomeFolder("XDG_DATA_HOME", ".local/share") + "/zephrin";
        app.persistent = app.root + "/persistent";
        app.cache = HomeFolder("XDG_CACHE_HOME", ".cache") + "/zephrin";
    }
    // The error-code overloads don't throw: a folder that cannot be created is logged and start-up
    // goes on.
    std::error_code ec;
    fs::create_directories(app.persistent, ec);
    if (ec) Debug::LogError("[Application] Cannot create " + app.persistent + ": " + ec.message());
    fs::create_directories(app.cache, ec);
    if (ec) Debug::LogError("[Application] Cannot create " + app.cache + ": " + ec.message());
    app.version = version;
    app.language = language.empty() ? LanguageFromEnvironment() : language;
    app.headless = headless;
    // Set directly, so no focus or pause event is raised; subscribers and the URL opener are kept.
    app.focused = true;
    app.paused = false;
    app.quit = false;
    app.targetFrameRate = -1;
}

int Application::targetFrameRate() {
    return App().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    App().targetFrameRate = framesPerSecond;
}

}  // namespace engine
