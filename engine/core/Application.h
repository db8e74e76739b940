// The application as the game sees it: its folders, version and language, and the focus, pause and
// quit notices of the window (or of the headless runner).
#pragma once

#include "engine/events/Event.h"

#include <exception>
#include <functional>
#include <string>

namespace engine {

class Application {
  public:
    // Save files and the game's own files.
    static const std::string& persistentDataPath();
    // Caches that may be thrown away.
    static const std::string& temporaryCachePath();
    // The folder that holds the persistent folder; the preferences database and the log sit here,
    // beside (not inside) the persistent folder.
    static const std::string& dataRoot();
    static const std::string& version();
    // The device language as a code: "en", "zh-Hans", "zh-Hant", "ja", "ko", "de", ...
    static const std::string& systemLanguage();
    static const char* platform() { return "Linux"; }

    // Frames per second the window runner paces to while vertical sync is off; 0 or less: as fast as
    // the swap allows. Headless runs keep their own steps and are never paced by it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static bool isFocused();
    static bool isPaused();
    static bool isHeadless();

    // Opens a web or mail link in the system's handler ("https:" and "mailto:" only, never through a
    // shell); answers whether it was handed on. Headless (or before a window exists) it only logs.
    static bool OpenURL(const std::string& url);
    // The window runner's opener; none logs instead.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static void Quit();
    static bool quitRequested();

    static Event<bool> focusChanged;
    static Event<bool> pauseChanged;
    static Event<> quitting;
    // An exception nobody handled: one that escaped a component hook or scheduled work, a failed task
    // nobody awaited, a worker thread's job. Raised on the main thread (one from another thread is
    // posted there), after the failure was logged; the pointer is empty when none was carried.
    static Event<std::exception_ptr> unhandledException;

    // Runner internals: report window events.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static void NotifyQuitting();
    static void NotifyUnhandledException(std::exception_ptr error);

    // Set up by Runtime::Initialize: dataRoot empty = the XDG data and cache homes.
    static void Configure(const std::string& dataRoot, const std::string& version,
                          const std::string& language, bool headless);
};

}  // namespace engine
