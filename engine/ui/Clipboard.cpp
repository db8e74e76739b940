/*
 * Writes text to a process-local copy and, while SDL video is initialised, to the desktop
 * clipboard, which reads then prefer.
 */
#include "engine/ui/Clipboard.h"

#include "engine/log/Debug.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
std::string& Local() {
    static std::string text;
    return text;
}
bool HasWindowSystem() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
    Local() = text;
    if (HasWindowSystem() && SDL_SetClipboardText(text.c_str()) != 0)
        Debug::LogWarning(std::string("[Clipboard] The desktop clipboard refused the text: ") +
                          SDL_GetError());
}

std::string Clipboard::GetText() {
    if (HasWindowSystem() && SDL_HasClipboardText()) {
        char* raw = SDL_GetClipboardText();
        std::string text = raw ? raw : "";
        // SDL allocated this string, so SDL_free must release it once copied.
        SDL_free(raw);
        return text;
    }
    // Also reached with a window running when the desktop clipboard holds no text.
    return Local();
}

}  // namespace engine
