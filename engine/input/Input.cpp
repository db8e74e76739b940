/*
 * Collects raw input as it is fed and turns it into a view that holds still for a whole frame.
 * ProcessEvent translates SDL events into the Set and Add calls, which write the raw half of one
 * shared State. The first query in a frame that goes through Latch moves this into the latched
 * half, and later queries in that frame read the same result. Feed a frame's events before its
 * first query, since what arrives afterwards waits for the next latch. The mouse position and a
 * measured or fixed acceleration skip the latch and are read live.
 */
#include "engine/input/Input.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_video.h>

#include <algorithm>
#include <map>
#include <set>

namespace engine {

namespace {

struct TouchState {
    glm::vec2 position{0};
    bool down = false;
    // Remembers that the finger went down even if it has lifted again by the next latch.
    bool pressedSinceLatch = false;
};

struct State {
    // Raw state as fed.
    glm::vec2 mouse{0};
    bool buttons[3] = {false, false, false};
    // Edges since the last latch. The level in buttons alone would lose a click that starts and
    // ends between two frames.
    bool pressedSince[3] = {false, false, false};
    bool releasedSince[3] = {false, false, false};
    glm::vec2 scroll{0};
    std::string text;
    // Frame count when the pending text, keys and scroll arrived: what nobody read in its own frame is
    // dropped rather than delivered frames later.
    int64_t pendingFrame = -1;
    std::set<int> keys, keysPressedSince;
    std::map<int, TouchState> touches;

    // Latched for the current frame.
    int64_t frame = -1;
    bool now[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    // The release is owed to the next frame, because this one already shows the press.
    bool pendingRelease[3] = {false, false, false};
    glm::vec2 frameScroll{0};
    std::string frameText;
    std::set<int> frameKeys, frameKeysDown;
    std::vector<Touch> frameTouches;
    std::map<int, glm::vec2> lastTouchPos;
    // Fingers already reported as Began; their later reports are Moved, Stationary or Ended.
    std::set<int> liveTouches;
    glm::vec2 lastMouseTouch{0};

    // Acceleration: a fixed value (tests), else the controller's accelerometer, else at rest.
    bool accelerationFixed = false;
    glm::vec3 fixedAcceleration{0, -1, 0};
    bool hasAccelerometer = false;
    glm::vec3 accelerometer{0, -1, 0};
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialisation.
State& S() {
    static State s;
    return s;
}

// Builds the frame's view at most once per frame count. Queries call it themselves, so nothing has
// to run at the start of a frame; mouse edges and touch changes from frames without a query wait
// for the next one.
void Latch() {
    State& s = S();
    int64_t f = Time::frameCount();
    if (s.frame == f) return;
    s.frame = f;
    for (int b = 0; b < 3; ++b) {
        s.down[b] = s.up[b] = false;
        // A click pressed and released before frame 10 gives now and down in frame 10 with
        // pendingRelease set, then up in frame 11 with now false again. Down and up therefore
        // never show in the same frame.
        if (!s.now[b]) {
            if (s.pressedSince[b]) {
                s.now[b] = s.down[b] = true;
                // Pressed and released again before this frame: the release shows in the next one.
                s.pendingRelease[b] = !s.buttons[b];
            }
        } else if (s.pendingRelease[b] || s.releasedSince[b]) {
            s.up[b] = true;
            s.now[b] = false;
            s.pendingRelease[b] = false;
        }
        s.pressedSince[b] = false;
        s.releasedSince[b] = false;
    }
    // Input fed in frame 9 still counts in frame 10 (9 < 9 is false) but is dropped in frame 11 (9
    // < 10). Keys still held stay in keys and are not affected.
    if (s.pendingFrame < f - 1) {
        s.text.clear();
        s.scroll = {0, 0};
        s.keysPressedSince.clear();
    }
    s.frameScroll = s.scroll;
    s.scroll = {0, 0};
    s.frameText = s.text;
    s.text.clear();
    s.frameKeysDown.clear();
    // frameKeys still holds the previous latch here, so this must run before it is overwritten.
    // SDL repeats key-down events while a key is held, and this test keeps the repeats from
    // counting as new presses.
    for (int k : s.keysPressedSince)
        if (!s.frameKeys.count(k)) s.frameKeysDown.insert(k);
    s.frameKeys = s.keys;
    // A key tapped and released between frames is no longer in keys; adding it here makes it read
    // as held for this one frame.
    for (int k : s.keysPressedSince) s.frameKeys.insert(k);
    s.keysPressedSince.clear();

    s.frameTouches.clear();
    std::vector<int> finished;
    for (auto& [id, t] : s.touches) {
        Touch touch;
        touch.fingerId = id;
        touch.position = t.position;
        bool live = s.liveTouches.count(id) > 0;
        glm::vec2 last = s.lastTouchPos.count(id) ? s.lastTouchPos[id] : t.position;
        touch.deltaPosition = live ? t.position - last : glm::vec2(0);
        // A new finger is reported as Began even when it has already lifted. A tap that falls
        // wholly before frame 10 is Began in frame 10 and, being live but not down, Ended in frame
        // 11.
        if (!live && (t.down || t.pressedSinceLatch)) {
            touch.phase = TouchPhase::Began;
            s.liveTouches.insert(id);
        } else if (!t.down) {
            touch.phase = TouchPhase::Ended;
            finished.push_back(id);
        } else {
            touch.phase = touch.deltaPosition == glm::vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        t.pressedSinceLatch = false;
        s.lastTouchPos[id] = t.position;
        s.frameTouches.push_back(touch);
    }
    // Erased only after the loop, since removing the current entry of a map during a range-for
    // would invalidate its iterator.
    for (int id : finished) {
        s.touches.erase(id);
        s.liveTouches.erase(id);
        s.lastTouchPos.erase(id);
    }
    // Without a finger the left button is the first touch, so touch-driven code works with a mouse.
    if (s.frameTouches.empty() && (s.down[0] || s.up[0] || s.now[0])) {
        Touch touch;
        touch.fingerId = -1;
        touch.fromMouse = true;
        touch.position = s.mouse;
        if (s.down[0]) {
            touch.phase = TouchPhase::Began;
        } else {
            touch.deltaPosition = s.mouse - s.lastMouseTouch;
            touch.phase = s.up[0]                               ? TouchPhase::Ended
                          : touch.deltaPosition == glm::vec2(0) ? TouchPhase::Stationary
                                                                : TouchPhase::Moved;
        }
        // Also stored in the Began frame, so the next frame's delta is measured from where the
        // press was seen.
        s.lastMouseTouch = s.mouse;
        s.frameTouches.push_back(touch);
    }
}

}  // namespace

glm::vec2 Input::mousePosition() {
    return S().mouse;
}
// Buttons are 0 left, 1 right and 2 middle; another index answers false, as in the two queries
// below.
bool Input::GetMouseButton(int b) {
    Latch();
    return b >= 0 && b < 3 && S().now[b];
}
bool Input::GetMouseButtonDown(int b) {
    Latch();
    return b >= 0 && b < 3 && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    Latch();
    return b >= 0 && b < 3 && S().up[b];
}
glm::vec2 Input::mouseScrollDelta() {
    Latch();
    return S().frameScroll;
}
int Input::touchCount() {
    Latch();
    return static_cast<int>(S().frameTouches.size());
}
// An index out of range gives a default Touch, whose phase reads Began, so bound the index with
// touchCount().
Touch Input::GetTouch(int index) {
    Latch();
    auto& t = S().frameTouches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
std::string Input::inputString() {
    Latch();
    return S().frameText;
}
bool Input::GetKey(int keyCode) {
    Latch();
    return S().frameKeys.count(keyCode) > 0;
}
bool Input::GetKeyDown(int keyCode) {
    Latch();
    return S().frameKeysDown.count(keyCode) > 0;
}
// Mouse button presses count as keys here.
bool Input::anyKeyDown() {
    Latch();
    return !S().frameKeysDown.empty() || S().down[0] || S().down[1] || S().down[2];
}

glm::vec3 Input::acceleration() {
    const State& s = S();
    if (s.accelerationFixed) return s.fixedAcceleration;
    if (s.hasAccelerometer) return s.accelerometer;
    // A key press is a jolt of 2 g to the side for the frame it happens in.
    if (GetKeyDown(shakeKey())) return {2, -1, 0};
    return {0, -1, 0};
}

int Input::shakeKey() {
    return SDLK_s;
}

void Input::SetAcceleration(glm::vec3 g) {
    S().accelerationFixed = true;
    S().fixedAcceleration = g;
}

void Input::ClearAcceleration() {
    S().accelerationFixed = false;
}

void Input::SetMousePosition(glm::vec2 p) {
    S().mouse = p;
}
// Records an edge only when the level changes, so feeding down twice gives one press. The range
// check also absorbs the -1 that ProcessEvent passes for buttons it does not map.
void Input::SetMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    State& s = S();
    if (down && !s.buttons[b]) s.pressedSince[b] = true;
    if (!down && s.buttons[b]) s.releasedSince[b] = true;
    s.buttons[b] = down;
}
void Input::AddMouseScroll(glm::vec2 d) {
    S().scroll += d;
    S().pendingFrame = Time::frameCount();
}
// An unknown id gets a new entry. Lifting only clears down; the entry stays until Latch has
// reported the finger as Ended and erases it.
void Input::SetTouch(int id, glm::vec2 p, bool down) {
    auto& t = S().touches[id];
    if (down && !t.down) t.pressedSinceLatch = true;
    t.position = p;
    t.down = down;
}
void Input::AddInputString(const std::string& text) {
    State& s = S();
    // Text still waiting from a frame nobody read is stale.
    if (s.pendingFrame < Time::frameCount()) s.text.clear();
    s.text += text;
    s.pendingFrame = Time::frameCount();
}
// A release leaves keysPressedSince alone, so Latch can still report a short tap.
void Input::SetKey(int keyCode, bool down) {
    if (down) {
        S().keys.insert(keyCode);
        S().keysPressedSince.insert(keyCode);
        S().pendingFrame = Time::frameCount();
    } else {
        S().keys.erase(keyCode);
    }
}
// The latched frame number goes back to -1 too, so the next query latches again even within the
// same frame. A fixed acceleration is dropped as well.
void Input::Reset() {
    S() = State{};
}

namespace {
// Window points to drawable pixels (they differ on high-density displays), y flipped to point up.
glm::vec2 ToScreen(uint32_t windowId, int x, int y) {
    float sx = 1, sy = 1;
    // An unknown window, or one with an empty size, keeps the scale at 1.
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            sx = static_cast<float>(dw) / ww;
            sy = static_cast<float>(dh) / wh;
        }
    }
    // With an 800x600 window drawn at 1600x1200 and a screen height of 1200, the point (100, 50)
    // becomes (200, 1100).
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}
}  // namespace

void Input::ProcessEvent(const SDL_Event& e) {
    const float h = static_cast<float>(Screen::height());
    const float w = static_cast<float>(Screen::width());
    auto button = [](uint8_t b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    switch (e.type) {
        // Touches also drive the mouse (SDL synthesises it), so code that reads the primary button sees taps.
        case SDL_MOUSEMOTION:
            SetMousePosition(ToScreen(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            SetMousePosition(ToScreen(e.button.windowID, e.button.x, e.button.y));
            SetMouseButton(button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            AddMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // SDL gives finger positions as fractions of the window with y down, so they scale by
            // the screen size directly: y = 0.25 on a height of 1000 becomes 750.
            SetTouch(static_cast<int>(e.tfinger.fingerId), {e.tfinger.x * w, h - e.tfinger.y * h},
                     e.type != SDL_FINGERUP);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // SDL delivers sensor updates only from an opened controller whose sensor has been
                // enabled.
                if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
                    SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            S().hasAccelerometer = false;
            S().accelerometer = {0, -1, 0};
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // SDL gives the force holding the device up (+y at rest) in m/s^2; the game reads the
                // pull of gravity in g.
                const float g = SDL_STANDARD_GRAVITY;
                S().hasAccelerometer = true;
                // A device at rest reads about (0, 9.8, 0) and becomes (0, -1, 0), the same value
                // as the default without a sensor.
                S().accelerometer = {-e.csensor.data[0] / g, -e.csensor.data[1] / g, -e.csensor.data[2] / g};
            }
            break;
        case SDL_TEXTINPUT:
            AddInputString(e.text.text);
            break;
        case SDL_KEYDOWN:
            SetKey(e.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            SetKey(e.key.keysym.sym, false);
            break;
        default:
            break;
    }
}

}  // namespace engine
