// The background music on one looping source: screens choose the track, the home playlist moves on
// when a track ends, the music switch starts and stops it, and the lucky star silences it, speeds it
// up and pauses briefly on return. Kept across scene loads.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class BgmManager : public MonoSingleton<BgmManager>, public IDontDestroyOnLoad {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // The scene whose load starts the home playlist.
    static constexpr const char* kHomeSceneName = "MainScene";
    // The pause between the lucky star's end and the music's return, in real seconds.
    static constexpr double kLuckyStarReturnSeconds = 0.25;

    std::vector<Clip> HomeSceneBgmClips;
    std::vector<Clip> GameSceneBgmClips;
    Clip LoadingSceneBgmClip;
    engine::Ref<engine::AudioSource> bgmSource;
    int currentIndex = 0;
    std::vector<Clip> currentBgmClips;
    bool luckyStarCasting = false;
    bool luckyStarBoosting = false;
    bool luckyStarReturning = false;
    bool bgmPaused = false;

    bool IsLuckyStarCasting() const { return luckyStarCasting; }
    bool IsLuckyStarBoosting() const { return luckyStarBoosting; }

    // Sets the source's clip and starts it when allowed; a different clip cancels a pending return.
    void ChangeBgm(Clip newBgm);
    // Starts the music unless the lucky star is casting or returning, the music switch is off or there
    // is no source; a track already playing is left as it is.
    void StartBgm();
    // Cancels a pending lucky-star return and stops the source.
    void StopBgm();
    void PauseBgm();
    void ResumeBgm();
    void RestartBgm();
    void BeginLuckyStarCast();
    // Pitch = speed clamped to 1..2; the track starts again at that pitch.
    void BeginLuckyStarBoost(float speed);
    void EndLuckyStarMusic(bool resume);

    // Plays clips[index] and moves on to the next clip when it has played its length.
    void PlayBgm(std::vector<Clip> clips, int index);
    void SwitchToNextBgm();

    // Fills the clips from the sound table (content "Audio/AudioBindings") and makes the source when
    // there is none. Answers the clips found.
    int LoadClips(const std::string& resourcePath = "Audio/AudioBindings");

    // The playlist wait and the return wait are running (tests and diagnostics).
    bool IsPlaylistWaiting() const { return bgmPlayLoop_ && !bgmPlayLoop_->IsCancellationRequested(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Cancels the wait after the lucky star that would restart the music.
    void CancelLuckyStarReturn();

  private:
    bool MusicSwitchOn() const;
    void StopPlaylistWait();
    void HandleSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    engine::Task<void> WaitThenNext(float seconds, engine::CancellationToken token);
    engine::Task<void> WaitThenReturn(engine::CancellationToken token);

    // The "bgmPlayLoop" and "luckyStarReturn" waits, stopped by cancelling their sources.
    std::shared_ptr<engine::CancellationTokenSource> bgmPlayLoop_;
    std::shared_ptr<engine::CancellationTokenSource> luckyStarReturn_;
    bool listening_ = false;
};

}  // namespace game
