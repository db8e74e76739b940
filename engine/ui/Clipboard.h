// The text clipboard: the desktop's while a window runs, a process-local one headless (tests, the
// headless runner), so copying always has somewhere to go.
#pragma once

#include <string>

namespace engine {

class Clipboard {
  public:
    Clipboard() = delete;
    static void SetText(const std::string& text);
    [[nodiscard]] static std::string GetText();
};

}  // namespace engine
