// The window of the drawing tools: an OpenGL 3.3 window with the engine running over it and the sprite
// library loaded, closed in the right order when it goes. A tool opens one, builds its scene, and steps
// and draws frames, taking a screenshot of the one it wants.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/SpriteLibrary.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tools {

class ToolWindow {
  public:
    // None, with an error line naming the tool, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<ToolWindow> Open(const std::string& tool, const char* title, int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            engine::Debug::LogError(fmt::format("[{}] SDL: {}", tool, SDL_GetError()));
            return nullptr;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        std::unique_ptr<ToolWindow> w(new ToolWindow(width, height));
        w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL);
        w->gl_ = w->window_ ? SDL_GL_CreateContext(w->window_) : nullptr;
        w->renderer_ = w->gl_ ? engine::CreateGLRenderer(w->window_) : nullptr;
        if (!w->renderer_) {
            engine::Debug::LogError(fmt::format("[{}] No OpenGL 3.3 window", tool));
            return nullptr;
        }
        engine::Renderer::SetCurrent(w->renderer_.get());
        engine::RuntimeOptions options;
        options.headless = false;
        engine::Runtime::Initialize(options);
        w->running_ = true;
        engine::Screen::SetSize(width, height);
        engine::SpriteLibrary::EnsureLoaded();
        return w;
    }

    ~ToolWindow() {
        if (running_) engine::Runtime::Shutdown();
        renderer_.reset();
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    engine::Renderer& renderer() { return *renderer_; }
    SDL_Window* window() { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // One frame: the window's events, a step of 1/60 s, the drawing, then the screenshot if one is asked
    // for (false when it cannot be written) and the swap.
    bool Frame(const std::filesystem::path& screenshot = {}) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) engine::Input::ProcessEvent(e);
        engine::Runtime::Step(1.0f / 60.0f);
        Draw();
        const bool written = screenshot.empty() || engine::Screenshot::Capture(screenshot.string(), renderer_.get());
        SDL_GL_SwapWindow(window_);
        return written;
    }
    void Draw() { engine::RenderPipeline::RenderFrame(*renderer_, width_, height_); }

  private:
    ToolWindow(int width, int height) : width_(width), height_(height) {}

    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    bool running_ = false;
};

}  // namespace tools
