/*
 * Drives a whole run, from set-up through the frame loop to teardown, in one of two modes. Both
 * step the Runtime, render through the pipeline and check LimitReached between frames; headless
 * feeds a fixed delta, the window a measured one. In the window, scripted taps are pushed into
 * SDL's queue ahead of the polling loop, so they reach Input by the same path as real mouse
 * events. Log sinks registered for the run note the lines that trigger a screenshot or the end,
 * and are removed before the quit notification.
 */
#include "engine/app/Runner.h"

#include "engine/app/FramePacer.h"
#include "engine/app/LogWatch.h"
#include "engine/app/TapScript.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Drawable pixels rather than window units, so on a high-DPI display they can exceed the requested
// size. Both stay 0 until a run sets them.
int g_width = 0;
int g_height = 0;

// Notes the first log line that holds a text (the trigger of a screenshot of a moment of play).
class TriggerSink : public LogSink {
  public:
    explicit TriggerSink(std::string text) : text_(std::move(text)) {}
    void Write(const LogRecord& record) override {
        // The first match fixes the time, so a repeated line does not push the screenshot back.
        if (!seen_ && record.message.find(text_) != std::string::npos) {
            seenAt_ = std::chrono::steady_clock::now();
            seen_ = true;
        }
    }
    // With a match at 3.0 s and a delay of 0.5, this turns true at 3.5 s and stays true; the
    // caller has to remember that it has already taken its shot.
    [[nodiscard]] bool Due(double delay) const {
        return seen_ &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - seenAt_).count() >= delay;
    }

  private:
    std::string text_;
    bool seen_ = false;
    std::chrono::steady_clock::time_point seenAt_;
};

// A negative limit is off, but 0 is a real limit: with frames at 0 the run ends before its first
// frame.
bool LimitReached(const RunOptions& o, long long frames, std::chrono::steady_clock::time_point start) {
    if (Application::quitRequested()) return true;
    if (o.frames >= 0 && frames >= o.frames) return true;
    if (o.seconds >= 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds) {
        return true;
    }
    return false;
}

int RunHeadless(const RunOptions& o) {
    // Layout, input and drawing logic still run; the null renderer only counts what it is asked to draw.
    auto renderer = CreateNullRenderer();
    Renderer::SetCurrent(renderer.get());
    Screen::SetSize(o.width, o.height);
    auto start = std::chrono::steady_clock::now();
    auto next = start;
    long long frames = 0;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(o.headlessDelta));
    // No taps without a window: the quit line counts from the start.
    std::shared_ptr<LogWatch> quitWatch;
    if (!o.quitOnLog.empty()) {
        quitWatch = std::make_shared<LogWatch>();
        quitWatch->Arm(o.quitOnLog);
        Debug::AddSink(quitWatch);
    }
    // The watch is read between frames, so the frame that logs the quit line still finishes.
    while (!LimitReached(o, frames, start) && !(quitWatch && quitWatch->Seen())) {
        Runtime::Step(o.headlessDelta);
        RenderPipeline::RenderFrame(*renderer, o.width, o.height);
        ++frames;
        if (!o.fast) {
            // Keep game time in step with real time so that network answers and waits relate as in
            // the window.
            next += step;
            auto now = std::chrono::steady_clock::now();
            // With a 1/60 s step, a frame that takes 30 ms leaves `next` about 13 ms behind, and
            // the following frames run without sleeping until the gap is closed. A gap above 250
            // ms is dropped instead, so a long stall is not followed by a burst of frames.
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(250))
                next = now;
        }
    }
    if (quitWatch) Debug::RemoveSink(quitWatch);
    Application::NotifyQuitting();
    // The current renderer is held as a raw pointer, so it is cleared before the local owner
    // destroys the object on return.
    Renderer::SetCurrent(nullptr);
    return 0;
}

// SDL reports a rate of 0 when it does not know it; that case and a failed query both give Screen
// its default value.
void ReadRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetRefreshRate({static_cast<unsigned>(mode.refresh_rate), 1});
    else
        Screen::SetRefreshRate({});
}

int RunWindowed(const RunOptions& o, const WindowHooks& hooks) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("[Runner] Cannot start the video system: ") + SDL_GetError());
        return 1;
    }
    // Controllers are optional (their accelerometer shakes the box): no controller support, no shaking.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Debug::LogWarning(std::string("[Runner] No game controller support: ") + SDL_GetError());
    // These must be set before the window is created, because SDL chooses the window's pixel
    // format and the context version from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Debug::LogError(std::string("[Runner] Cannot open the window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Each failure path undoes just what exists by then, in reverse order of creation, before
    // returning 1.
    if (!context) {
        Debug::LogError(std::string("[Runner] Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Remembers the interval last handed to SDL, so the loop can notice when the quality setting
    // changes.
    int swapInterval = QualitySettings::vSyncCount();
    SDL_GL_SetSwapInterval(swapInterval);
    SDL_GL_GetDrawableSize(window, &g_width, &g_height);
    ReadRefreshRate(window);
    // glGetString needs a current context; SDL_GL_CreateContext has just made this one current.
    Debug::Log(std::string("[Runner] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
               ", " + std::to_string(g_width) + "x" + std::to_string(g_height));
    auto renderer = CreateGLRenderer(window);
    if (!renderer) {
        Debug::LogError("[Runner] The OpenGL renderer could not start.");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Renderer::SetCurrent(renderer.get());
    Screen::SetSize(g_width, g_height);
    // SDL hands the link to the desktop's handler (xdg-open and the like) without a shell.
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) {
            Debug::Log("[Application] OpenURL: " + url);
            return true;
        }
        Debug::LogWarning("[Application] OpenURL failed: " + std::string(SDL_GetError()));
        return false;
    });
    // Called with the context current and the renderer and screen size already set, so the hook
    // can create GL resources here.
    if (hooks.onContextReady) hooks.onContextReady(g_width, g_height);

    auto start = std::chrono::steady_clock::now();
    // The first frame's delta counts from here, which keeps window creation and the context hook
    // out of game time.
    auto last = start;
    long long frames = 0;
    bool running = true;
    // The limit is read once per frame, so the frame that ends the run is the one captured.
    bool lastFrame = LimitReached(o, frames, start);
    std::shared_ptr<TriggerSink> trigger;
    if (!o.screenshotOnLog.empty()) {
        trigger = std::make_shared<TriggerSink>(o.screenshotOnLog);
        Debug::AddSink(trigger);
    }
    bool shot = false;
    FramePacer pacer;
    // Taps still to come: each is pressed in one frame and released in the next.
    TapScript taps(o, start);
    std::shared_ptr<LogWatch> quitWatch;
    if (!o.quitOnLog.empty()) {
        quitWatch = std::make_shared<LogWatch>();
        // Registered now but armed only when the taps are done, so a matching line written before
        // that does not end the run.
        Debug::AddSink(quitWatch);
    }
    bool quitArmed = false;
    if (quitWatch && taps.Done()) {
        quitWatch->Arm(o.quitOnLog);
        quitArmed = true;
    }
    ScriptedTap pressed;
    bool pressing = false;
    int dragStep = 0;
    // Only queues the event; the polling loop of the same frame delivers it.
    auto pushButton = [&](int x, int y, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.windowID = SDL_GetWindowID(window);
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
    };
    auto pushMotion = [&](int x, int y) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = SDL_GetWindowID(window);
        // Reports the left button as held, so the motion reads as a drag rather than a hover.
        ev.motion.state = SDL_BUTTON_LMASK;
        ev.motion.x = x;
        ev.motion.y = y;
        SDL_PushEvent(&ev);
    };
    while (running && !lastFrame) {
        // One step of a tap per frame, so two taps never overlap. A plain tap pressed in frame n
        // is released in n+1; a drag pressed in n moves in n+1 to n+24 and is released in n+25.
        if (pressing && pressed.drag && dragStep < ScriptedTap::kDragFrames) {
            ++dragStep;
            // t runs from 1/24 to 1, so the last move lands on the target: from x 100 to 340, step
            // 12 gives 220 and step 24 gives 340.
            const float t = static_cast<float>(dragStep) / ScriptedTap::kDragFrames;
            pushMotion(pressed.x + static_cast<int>(t * static_cast<float>(pressed.toX - pressed.x)),
                       pressed.y + static_cast<int>(t * static_cast<float>(pressed.toY - pressed.y)));
        } else if (pressing) {
            if (pressed.drag)
                pushButton(pressed.toX, pressed.toY, false);
            else
                pushButton(pressed.x, pressed.y, false);
            pressing = false;
        } else if (const std::optional<ScriptedTap> tap = taps.Next()) {
            Debug::Log("[Runner] Scripted tap at " + std::to_string(tap->x) + "," + std::to_string(tap->y));
            // The press alone, with no motion before it: it carries its point, as the first tap of a
            // touch screen or a window opened under a still pointer does.
            pushButton(tap->x, tap->y, true);
            pressed = *tap;
            pressing = true;
            dragStep = 0;
        }
        // Waits for the last release to be queued too. Arming comes before the queue is polled, so
        // a line logged in answer to that release already counts.
        if (quitWatch && !quitArmed && taps.Done() && !pressing) {
            quitWatch->Arm(o.quitOnLog);
            quitArmed = true;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // Only flagged here, so the rest of the queue is still drained; the check
                    // after the polling loop then skips stepping and drawing.
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        Application::NotifyFocus(true);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        Application::NotifyFocus(false);
                    else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        Application::NotifyPause(true);
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                        Application::NotifyPause(false);
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // Asked for again rather than taken from the event, whose size is in
                        // window units and not in pixels.
                        SDL_GL_GetDrawableSize(window, &g_width, &g_height);
                        Screen::SetSize(g_width, g_height);
                    } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                        ReadRefreshRate(window);  // it may now be on another display
                    }
                    break;
                default:
                    break;
            }
            Input::ProcessEvent(e);  // the mouse acts as one touch
        }
        if (!running) break;
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        // Moved on before the delta is capped, so time lost in a stall is not made up later: after
        // 3 s the game advances by 0.1 s and goes on from there.
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // a stall (debugger, window drag) is not a leap in game time
        Runtime::Step(dt);
        // Gets the same capped delta as the game, so delays counted in game time stay in step with
        // it.
        taps.Advance(dt);
        ++frames;
        RenderPipeline::RenderFrame(*renderer, g_width, g_height);
        if (hooks.onDraw) hooks.onDraw(g_width, g_height);
        lastFrame = !running || LimitReached(o, frames, start) || (quitWatch && quitWatch->Seen());
        // With a log trigger the picture is taken once, when due, and a run that ends earlier
        // writes none; without one it is the last frame. Either way it comes before the swap,
        // after which the back buffer's contents are undefined.
        const bool shootNow = trigger ? (!shot && trigger->Due(o.screenshotOnLogDelay)) : lastFrame;
        if (shootNow && !o.screenshotPath.empty()) {
            // Set before the capture, so a failed write is reported once and not retried every
            // frame.
            shot = true;
            if (Screenshot::Capture(o.screenshotPath, renderer.get())) {
                Debug::Log("[Runner] Screenshot written to " + o.screenshotPath);
            } else {
                Debug::LogError("[Runner] Cannot write the screenshot " + o.screenshotPath);
            }
        }
        if (QualitySettings::vSyncCount() != swapInterval) {
            swapInterval = QualitySettings::vSyncCount();
            SDL_GL_SetSwapInterval(swapInterval);
        }
        SDL_GL_SwapWindow(window);
        const auto done = std::chrono::steady_clock::now();
        // Measured after the swap, so time spent blocked on vertical sync belongs to the finished
        // frame. With a positive swap interval the pacer answers `done` itself and nothing sleeps
        // here.
        const auto next = pacer.NextFrameAt(done, Application::targetFrameRate(), swapInterval);
        if (next > done) std::this_thread::sleep_until(next);
    }
    if (trigger) Debug::RemoveSink(trigger);
    if (quitWatch) Debug::RemoveSink(quitWatch);
    Application::NotifyQuitting();
    // Runs while the context and the renderer still exist, so the hook can release its GL objects.
    if (hooks.onContextLost) hooks.onContextLost();
    Application::SetUrlOpener(nullptr);
    // Cleared before the reset below, so the current renderer never points at a destroyed object.
    Renderer::SetCurrent(nullptr);
    renderer.reset();  // GL objects go while the context still exists
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int Runner::Run(const RunOptions& options, const WindowHooks& hooks) {
    if (options.headless) {
        // There is no window to measure, so the requested size stands in for the drawable size
        // that WindowSize reports.
        g_width = options.width;
        g_height = options.height;
        return RunHeadless(options);
    }
    return RunWindowed(options, hooks);
}

void Runner::WindowSize(int& width, int& height) {
    width = g_width;
    height = g_height;
}

}  // namespace engine
