/*
 * LogSize writes width and height as two log lines, and Start records the width that Update
 * compares with on every later frame.
 */
#include "game/DevTools/ScreenDebugTest.h"

#include "engine/log/Debug.h"
#include "engine/render/Screen.h"

#include <fmt/format.h>

namespace game {

void ScreenDebugTest::LogSize(const char* moment) {
    engine::Debug::Log(
        fmt::format("[ScreenDebugTest] {} Screen.width = {}", moment, engine::Screen::width()));
    engine::Debug::Log(
        fmt::format("[ScreenDebugTest] {} Screen.height = {}", moment, engine::Screen::height()));
}

void ScreenDebugTest::Awake() {
    LogSize("Awake");
}

void ScreenDebugTest::Start() {
    lastWidth = engine::Screen::width();
    LogSize("Start");
}

void ScreenDebugTest::Update() {
    // Width alone is compared, so a change of height by itself logs nothing.
    if (engine::Screen::width() == lastWidth) return;
    LogSize("Changed");
    lastWidth = engine::Screen::width();
}

}  // namespace game
