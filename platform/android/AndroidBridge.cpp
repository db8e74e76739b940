/*
 * Stands in for static calls into the Android layer by recording each method name and argument in
 * a mutex-guarded list and logging it. Nothing is invoked and no result comes back; Calls returns
 * a copy, and the list grows until Reset.
 */
#include "platform/android/AndroidBridge.h"

#include "engine/log/Debug.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
std::vector<std::pair<std::string, int>> g_calls;

}  // namespace

void AndroidBridge::CallMainActivityStatic(const std::string& method, int argument) {
    {
        // The lock covers only the list, so it is already released when the line is logged.
        std::lock_guard guard(g_lock);
        g_calls.emplace_back(method, argument);
    }
    engine::Debug::Log("[Android] Static call " + std::string(kMainActivityClass) + "." + method + "(" +
                       std::to_string(argument) + ") (no Android layer on this platform)");
}

std::vector<std::pair<std::string, int>> AndroidBridge::Calls() {
    std::lock_guard guard(g_lock);
    return g_calls;
}

void AndroidBridge::Reset() {
    std::lock_guard guard(g_lock);
    g_calls.clear();
}

}  // namespace platform
