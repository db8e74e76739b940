/*
 * Turns each feedback request into a log line and a count while a switch is on. The static methods
 * share the switch and the count as plain globals without a lock, so they belong on one thread.
 */
#include "platform/haptics/Haptics.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace platform {
namespace {

// Main thread only, like every caller of the facility.
bool g_enabled = true;
int g_played = 0;

}  // namespace

std::string_view HapticFeedbackName(HapticFeedback kind) {
    return engine::EnumName(kind);
}

void Haptics::SetEnabled(bool enabled) {
    g_enabled = enabled;
}

bool Haptics::enabled() {
    return g_enabled;
}

void Haptics::Play(HapticFeedback kind) {
    if (!g_enabled) return;
    std::string_view name = HapticFeedbackName(kind);
    // Stops a value without a name before the count, so that it is not reported as played.
    if (name.empty()) {
        engine::Debug::LogWarning(fmt::format("[Haptics] Unknown feedback kind: {}", static_cast<int>(kind)));
        return;
    }
    ++g_played;
    engine::Debug::Log(fmt::format("[Haptics] Play: {}", name));
}

int Haptics::playedCount() {
    return g_played;
}

void Haptics::Reset() {
    g_enabled = true;
    g_played = 0;
}

}  // namespace platform
