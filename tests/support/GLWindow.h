// A hidden window with an OpenGL 3.3 core context and the engine's GL renderer over it, for tests that
// draw and read the pixels back. Needs a display (Xvfb will do). ./dev test sets ZEPHRIN_REQUIRE_GL:
// there a missing display or context is a failure; elsewhere the test is skipped.
//
//   void SetUp() override { ...; ZEPHRIN_OPEN_GL_OR_SKIP(gl_, 200, 200, {.stencil = 8}); }
//   gl_.renderer()  // the renderer; the window goes with the fixture
#pragma once

#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testing_support {

// The depth and stencil bits the window asks for (0: the driver's default).
struct GLBuffers {
    int depth = 0;
    int stencil = 0;
};

class GLWindow {
  public:
    enum class Opened { Ready, NoDisplay, NoContext };

    GLWindow() = default;
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;
    ~GLWindow() { Close(); }

    [[nodiscard]] static bool Required() { return std::getenv("ZEPHRIN_REQUIRE_GL") != nullptr; }

    Opened Open(int width, int height, GLBuffers buffers = {}) {
        if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) return Opened::NoDisplay;
        sdl_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        if (buffers.depth) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, buffers.depth);
        if (buffers.stencil) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, buffers.stencil);
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) renderer_ = engine::CreateGLRenderer(window_);
        return renderer_ ? Opened::Ready : Opened::NoContext;
    }
    void Close() {
        renderer_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
        context_ = nullptr;
        window_ = nullptr;
        sdl_ = false;
    }
    [[nodiscard]] engine::Renderer* renderer() const { return renderer_.get(); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    bool sdl_ = false;
};

}  // namespace testing_support

// In a fixture's SetUp: opens `gl`, or fails (GL required) or skips the test.
#define ZEPHRIN_OPEN_GL_OR_SKIP(gl, width, height, ...)                              \
    switch ((gl).Open((width), (height), ##__VA_ARGS__)) {                           \
        case ::testing_support::GLWindow::Opened::Ready:                             \
            break;                                                                   \
        case ::testing_support::GLWindow::Opened::NoDisplay:                         \
            if (::testing_support::GLWindow::Required())                             \
                FAIL() << "no display, though ZEPHRIN_REQUIRE_GL is set";            \
            GTEST_SKIP() << "no display";                                            \
        case ::testing_support::GLWindow::Opened::NoContext:                         \
            if (::testing_support::GLWindow::Required())                             \
                FAIL() << "no OpenGL 3.3 context, though ZEPHRIN_REQUIRE_GL is set"; \
            GTEST_SKIP() << "no OpenGL 3.3";                                         \
    }
