// The pointer and keyboard state of the current frame: the mouse (position, buttons, wheel), touches,
// typed text and keys. The runner feeds SDL events; tests set the state directly and step a frame.
// Positions are screen pixels with the origin at the lower-left corner. Presses and releases between two
// frames are seen in the next frame even when both happened before it.
#pragma once

#include <glm/vec2.hpp>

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

    // Feeding (runner): converts window coordinates (y down) with the screen's height.
    static void ProcessEvent(const SDL_Event& event);
    // Feeding (tests and tools).
    static void SetMousePosition(glm::vec2 position);
    static void SetMouseButton(int button, bool down);
    static void AddMouseScroll(glm::vec2 delta);
    static void SetTouch(int fingerId, glm::vec2 position, bool down);
    static void AddInputString(const std::string& text);
    static void SetKey(int keyCode, bool down);
    // Forgets every pointer and key.
    static void Reset();
};

}  // namespace engine
