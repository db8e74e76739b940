// The pointer and keyboard state of the current frame: the mouse (position, buttons, wheel), touches,
// typed text and keys. The runner feeds SDL events; tests set the state directly and step a frame.
// Positions are screen pixels with the origin at the lower-left corner. Presses and releases between two
// frames are seen in the next frame even when both happened before it. While no finger is down, the left
// mouse button is the first touch. The device's acceleration comes from a game controller's
// accelerometer when one is attached; without one the shake key gives a sideways jolt for one frame.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;  // the left mouse button standing in for a finger
};

class Input {
  public:
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    // Text typed in this frame.
    static std::string inputString();
    // SDL key codes (SDLK_*).
    static bool GetKey(int keyCode);
    static bool GetKeyDown(int keyCode);
    static bool anyKeyDown();
    // In multiples of standard gravity, device axes: (0, -1, 0) held upright at rest.
    static glm::vec3 acceleration();
    // The key that shakes the device when no accelerometer is attached (SDLK_s).
    static int shakeKey();

    // Feeding (runner): converts window coordinates (y down) with the screen's height.
    static void ProcessEvent(const SDL_Event& event);
    // Feeding (tests and tools).
    static void SetMousePosition(glm::vec2 position);
    static void SetMouseButton(int button, bool down);
    static void AddMouseScroll(glm::vec2 delta);
    static void SetTouch(int fingerId, glm::vec2 position, bool down);
    static void AddInputString(const std::string& text);
    static void SetKey(int keyCode, bool down);
    // Fixes the acceleration (tests); ClearAcceleration gives it back to the device.
    static void SetAcceleration(glm::vec3 g);
    static void ClearAcceleration();
    // Forgets every pointer and key.
    static void Reset();
};

}  // namespace engine
