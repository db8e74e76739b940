/*
 * Drives one audio source on behalf of direct calls, scene loads, a playlist wait and the lucky
 * star's phases. Music starts through StartBgm or ResumeBgm, which both check the lucky star flags
 * and the music switch. The playlist wait and the return wait each have their own cancellation
 * source, and cancelling it keeps an older request from acting after a newer one. The lucky star
 * can pass from casting (silent) to boosting (faster) to returning (a short silence before the
 * music starts again).
 */
#include "game/Audio/BgmManager.h"

#include "game/Core/UserGameDataController.h"

#include "engine/async/Async.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

std::string ClipName(const BgmManager::Clip& clip) {
    return clip ? clip->RawName() : std::string("null");
}

}  // namespace

void BgmManager::Awake() {
    MonoSingleton<BgmManager>::Awake();
    if (IsDuplicate()) return;
    if (!bgmSource) {
        bgmSource = gameObject()->GetComponent<engine::AudioSource>();
        if (!bgmSource) bgmSource = gameObject()->AddComponent<engine::AudioSource>();
        // Looping is set only on a source found or added here; one assigned beforehand keeps its
        // own setting.
        bgmSource->SetLoop(true);
    }
}

void BgmManager::OnEnable() {
    if (IsDuplicate() || listening_) return;
    engine::SceneManager::sceneLoaded.Subscribe(engine::Bind<&BgmManager::HandleSceneLoaded>(this));
    listening_ = true;
}

void BgmManager::OnDisable() {
    if (listening_) {
        engine::SceneManager::sceneLoaded.Unsubscribe(engine::Bind<&BgmManager::HandleSceneLoaded>(this));
        listening_ = false;
    }
    EndLuckyStarMusic(false);
    StopPlaylistWait();
}

void BgmManager::HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    // Clears the lucky star flags before the home playlist starts, since StartBgm refuses while
    // casting or returning is set.
    EndLuckyStarMusic(false);
    StopPlaylistWait();
    if (scene && scene->name() == kHomeSceneName && !HomeSceneBgmClips.empty()) PlayBgm(HomeSceneBgmClips, 0);
}

bool BgmManager::MusicSwitchOn() const {
    auto data = UserGameDataController::GetUserGameData();
    return !data || data->isAudioOn;
}

void BgmManager::ChangeBgm(Clip newBgm) {
    engine::AudioSource* source = bgmSource.get();
    if (!source || !newBgm) {
        engine::Debug::LogError(fmt::format("[BgmManager] bgmSource: {}, newBgm: {}",
                                            source ? source->RawName() : std::string("null"),
                                            ClipName(newBgm)));
        return;
    }
    // Setting the same clip again lets a pending return run its course. For a different clip the
    // return is cancelled, so that it does not hold back StartBgm below.
    if (newBgm != source->clip()) CancelLuckyStarReturn();
    source->SetClip(std::move(newBgm));
    StartBgm();
}

void BgmManager::StartBgm() {
    if (luckyStarCasting || luckyStarReturning) return;
    if (!MusicSwitchOn()) return;
    engine::AudioSource* source = bgmSource.get();
    if (!source) return;
    bgmPaused = false;
    if (source->isPlaying()) {
        engine::Debug::Log("[BgmManager] StartBgm: " + ClipName(source->clip()) + " 已在播放");
        return;
    }
    source->Play();
}

void BgmManager::StopBgm() {
    CancelLuckyStarReturn();
    if (engine::AudioSource* source = bgmSource.get()) source->Stop();
}

void BgmManager::PauseBgm() {
    bgmPaused = true;
    if (engine::AudioSource* source = bgmSource.get()) source->Pause();
}

void BgmManager::ResumeBgm() {
    // Cleared before the checks, so a resume during the return wait lets WaitThenReturn start the
    // music when it ends.
    bgmPaused = false;
    engine::AudioSource* source = bgmSource.get();
    if (!source || luckyStarCasting || luckyStarReturning || !MusicSwitchOn()) return;
    source->UnPause();
    if (!source->isPlaying()) source->Play();
}

void BgmManager::RestartBgm() {
    engine::AudioSource* source = bgmSource.get();
    if (!source) return;
    // StartBgm leaves a playing track alone, so the source is stopped first.
    source->Stop();
    StartBgm();
}

void BgmManager::BeginLuckyStarCast() {
    CancelLuckyStarReturn();
    luckyStarCasting = true;
    luckyStarBoosting = false;
    if (engine::AudioSource* source = bgmSource.get()) {
        source->SetPitch(1.0f);
        source->Stop();
    }
}

void BgmManager::BeginLuckyStarBoost(float speed) {
    CancelLuckyStarReturn();
    // Casting has to be cleared before RestartBgm, or StartBgm would refuse and the source would
    // stay stopped.
    luckyStarCasting = false;
    luckyStarBoosting = true;
    float pitch = std::clamp(speed, 1.0f, 2.0f);
    if (engine::AudioSource* source = bgmSource.get()) source->SetPitch(pitch);
    RestartBgm();
}

void BgmManager::EndLuckyStarMusic(bool resume) {
    if (!luckyStarCasting && !luckyStarBoosting) {
        // With no phase to end, resume = true leaves a return already waiting untouched, while
        // false cancels it.
        if (!resume) CancelLuckyStarReturn();
        return;
    }
    CancelLuckyStarReturn();
    luckyStarCasting = false;
    luckyStarBoosting = false;
    engine::AudioSource* source = bgmSource.get();
    if (source) source->SetPitch(1.0f);
    if (resume && source && isActiveAndEnabled()) {
        source->Stop();
        luckyStarReturning = true;
        luckyStarReturn_ = std::make_shared<engine::CancellationTokenSource>();
        WaitThenReturn(luckyStarReturn_->Token()).BindTo(this).Forget();
    }
}

engine::Task<void> BgmManager::WaitThenReturn(engine::CancellationToken token) {
    try {
        co_await engine::Delay(kLuckyStarReturnSeconds, engine::Clock::Realtime, token);
    } catch (const engine::OperationCanceledException&) {
        // CancelLuckyStarReturn has already reset the flag, and a newer wait may have set it
        // again, so nothing is changed here.
        co_return;
    }
    // Has to be cleared before StartBgm, which refuses while it is set. A pause made during the
    // wait keeps the music silent through bgmPaused.
    luckyStarReturning = false;
    luckyStarReturn_.reset();
    if (!bgmPaused) StartBgm();
}

void BgmManager::CancelLuckyStarReturn() {
    if (luckyStarReturn_) {
        luckyStarReturn_->Cancel();
        luckyStarReturn_.reset();
    }
    luckyStarReturning = false;
}

void BgmManager::PlayBgm(std::vector<Clip> clips, int index) {
    if (clips.empty()) return;
    int count = static_cast<int>(clips.size());
    // Wraps negative indexes too: with 3 clips, -1 becomes -1 + 3 = 2, and 4 becomes 1.
    index = ((index % count) + count) % count;
    currentBgmClips = std::move(clips);
    currentIndex = index;
    Clip clip = currentBgmClips[static_cast<std::size_t>(index)];
    ChangeBgm(clip);
    StartBgm();
    StopPlaylistWait();
    if (!clip) return;
    bgmPlayLoop_ = std::make_shared<engine::CancellationTokenSource>();
    // This wait, not the source, moves the playlist on. It lasts the clip's length in game time
    // and starts even if the music switch kept the clip silent.
    WaitThenNext(clip->length(), bgmPlayLoop_->Token()).BindTo(this).Forget();
}

engine::Task<void> BgmManager::WaitThenNext(float seconds, engine::CancellationToken token) {
    try {
        co_await engine::Delay(seconds, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    SwitchToNextBgm();
}

void BgmManager::SwitchToNextBgm() {
    if (currentBgmClips.empty()) return;
    // The list is passed by value, so PlayBgm moves a copy back into currentBgmClips. After the
    // last of 3 clips, (2 + 1) % 3 returns to 0.
    PlayBgm(currentBgmClips, (currentIndex + 1) % static_cast<int>(currentBgmClips.size()));
}

void BgmManager::StopPlaylistWait() {
    if (bgmPlayLoop_) {
        bgmPlayLoop_->Cancel();
        bgmPlayLoop_.reset();
    }
}

int BgmManager::LoadClips(const std::string& resourcePath) {
    auto text = engine::Resources::LoadText(resourcePath);
    nlohmann::json table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!table.is_object()) {
        engine::Debug::LogError(
            fmt::format("[BgmManager] The sound table {} is missing or broken", resourcePath));
        return 0;
    }
    int found = 0;
    auto load = [&](const nlohmann::json& key) -> Clip {
        if (!key.is_string()) return nullptr;
        Clip clip = engine::AudioEngine::LoadClip(key.get<std::string>());
        if (clip) ++found;
        return clip;
    };
    auto loadList = [&](const char* name, std::vector<Clip>& into) {
        // A reload replaces the list, even with nothing when the table lacks it. Keys whose clip
        // does not load are left out, so these lists hold no nulls.
        into.clear();
        if (auto it = table.find(name); it != table.end() && it->is_array())
            for (const auto& key : *it)
                if (Clip clip = load(key)) into.push_back(clip);
    };
    loadList("HomeSceneBgmClips", HomeSceneBgmClips);
    loadList("GameSceneBgmClips", GameSceneBgmClips);
    // Unlike the lists, an absent entry keeps the previous clip; one that does not load sets it to
    // null.
    if (auto it = table.find("LoadingSceneBgmClip"); it != table.end()) LoadingSceneBgmClip = load(*it);
    return found;
}

}  // namespace game
