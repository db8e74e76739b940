/*
 * Derives the stepped UTC time from a stored base instant plus the real time elapsed since it was
 * set; base and anchor are written and read under one mutex, so a reader can't pair a new base
 * with an old anchor.
 */
#include "engine/core/DeviceClock.h"

#include "engine/core/Time.h"

#include <mutex>

namespace engine {

namespace {

// The UTC instant that real time `anchor` stands for.
struct Anchor {
    std::mutex mutex;
    DateTime base;
    double anchor = 0;
};

Anchor& A() {
    static Anchor a;
    return a;
}

void Reanchor(DateTime base) {
    std::lock_guard lock(A().mutex);
    A().base = base.Kind() == DateTimeKind::Local ? base.ToUniversalTime()
                                                  : DateTime::SpecifyKind(base, DateTimeKind::Utc);
    A().anchor = Time::realtimeSinceStartup();
}

}  // namespace

void DeviceClock::Start(bool stepped) {
    if (!stepped) {
        DateTime::SetUtcSource(nullptr);
        return;
    }
    Reanchor(DateTime::SystemUtcNow());
    DateTime::SetUtcSource(&DeviceClock::SteppedUtcNow);
}

void DeviceClock::SetUtcNow(DateTime utc) {
    Reanchor(utc);
    DateTime::SetUtcSource(&DeviceClock::SteppedUtcNow);
}

DateTime DeviceClock::SteppedUtcNow() {
    std::lock_guard lock(A().mutex);
    double since = Time::realtimeSinceStartup() - A().anchor;
    // With an anchor of 10 and a real time of 4, since is -6 and becomes 0, so the clock reads its
    // base.
    if (since < 0) since = 0;
    return A().base.AddSeconds(since);
}

}  // namespace engine
