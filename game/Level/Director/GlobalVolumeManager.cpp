/*
 * Drives a vignette as a danger signal: it pulses while the game is in danger and fades out
 * afterwards. The GameIsInDanger event is the input, listened to only between OnEnable and
 * OnDisable. The pulse and the fade-out both write the same vignette intensity through Fade, so
 * each has its own cancellation source, and starting one cancels the other.
 */
#include "game/Level/Director/GlobalVolumeManager.h"

#include "game/Core/EventManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Volume.h"

#include <algorithm>

namespace game {

namespace {

// Eases in and out with zero slope at both ends; t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 3 * t * t - 2 * t * t * t;
}

}  // namespace

// Copies only the volume reference and the alarm settings; the running pulse and fade stay with
// the source object.
GlobalVolumeManager::GlobalVolumeManager(const GlobalVolumeManager& other)
    : ComponentBase(other),
      volume(other.volume),
      alarmIntensityMin(other.alarmIntensityMin),
      alarmIntensityMax(other.alarmIntensityMax),
      alarmSpeed(other.alarmSpeed),
      alarmColor(other.alarmColor) {}

void GlobalVolumeManager::Awake() {
    volume = GetComponent<engine::Volume>();
    vignette = nullptr;
    if (engine::Volume* v = volume.get())
        if (engine::VolumeProfile* profile = v->profile()) vignette = profile->TryGet<engine::Vignette>();
    if (vignette) vignette->SetIntensity(0);
}

void GlobalVolumeManager::OnEnable() {
    // Unsubscribing first keeps a repeated enable from adding a second subscription.
    EventManager::GameIsInDanger.Unsubscribe(engine::Bind<&GlobalVolumeManager::OnGameIsInDanger>(this));
    EventManager::GameIsInDanger.Subscribe(engine::Bind<&GlobalVolumeManager::OnGameIsInDanger>(this));
}

void GlobalVolumeManager::OnDisable() {
    EventManager::GameIsInDanger.Unsubscribe(engine::Bind<&GlobalVolumeManager::OnGameIsInDanger>(this));
    // The pulse stops; its record stays, as the danger state has not been answered.
    if (alarmCoroutine_) alarmCoroutine_->Cancel();
    if (fade_) fade_->Cancel();
}

float GlobalVolumeManager::Intensity() const {
    return vignette ? vignette->intensity() : 0.0f;
}

void GlobalVolumeManager::OnGameIsInDanger(bool isDangerous) {
    if (isDangerous) {
        // A repeated danger event leaves the current pulse in its rhythm instead of restarting it.
        if (alarmCoroutine_) return;
        if (fade_) fade_->Cancel();
        alarmCoroutine_ = std::make_unique<engine::CancellationTokenSource>();
        ++pulses_;
        AlarmPulse(alarmCoroutine_->Token()).BindTo(this).Forget();
        return;
    }
    if (alarmCoroutine_) {
        alarmCoroutine_->Cancel();
        alarmCoroutine_.reset();
    }
    if (!vignette) return;
    if (fade_) fade_->Cancel();
    fade_ = std::make_unique<engine::CancellationTokenSource>();
    // Starts at the present intensity, so leaving danger mid-pulse causes no jump.
    Fade(vignette->intensity(), 0.0f, 0.5f, fade_->Token()).BindTo(this).Forget();
}

engine::Task<void> GlobalVolumeManager::Fade(float from, float to, float duration,
                                             engine::CancellationToken token) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (token.IsCancellationRequested() || !vignette) co_return;
        vignette->SetIntensity(from + Smooth(elapsed / duration) * (to - from));
        auto frame = engine::NextFrame();
        co_await frame;
        elapsed += engine::Time::deltaTime();
    }
    // The loop ends without writing the end value, so it is set exactly here, unless cancelled.
    if (!token.IsCancellationRequested() && vignette) vignette->SetIntensity(to);
}

engine::Task<void> GlobalVolumeManager::AlarmPulse(engine::CancellationToken token) {
    if (!vignette) co_return;
    vignette->SetColor(alarmColor);
    while (!token.IsCancellationRequested()) {
        // Seconds per half cycle: a speed of 2 gives 0.5 up and 0.5 down.
        const float h = 1.0f / alarmSpeed;
        auto rise = Fade(alarmIntensityMin, alarmIntensityMax, h, token);
        rise.BindTo(this);
        co_await rise;
        // A cancelled Fade returns normally, so the token must be checked before the fall starts.
        if (token.IsCancellationRequested()) co_return;
        auto fall = Fade(alarmIntensityMax, alarmIntensityMin, h, token);
        fall.BindTo(this);
        co_await fall;
    }
}

}  // namespace game
