// The game's sound effects: thirty bindings of clip and vibration played on one effects source under
// the effect and vibration switches; the sounds of a reward wait for its presentation to play.
#pragma once

#include "game/Audio/AudioVibrationBinding.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/async/Task.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"

#include <random>
#include <string>
#include <string_view>

namespace game {

class Audio : public MonoSingleton<Audio>, public IDontDestroyOnLoad {
  public:
    engine::Ref<engine::AudioSource> audioSource;

    AudioVibrationBinding openLayerAudio;
    AudioVibrationBinding closeLayerAudio;
    AudioVibrationBinding normalClickAudio;
    AudioVibrationBinding confirmClickAudio;
    AudioVibrationBinding backClickAudio;
    AudioVibrationBinding selectedAudio;
    AudioVibrationBinding putAudio;
    AudioVibrationBinding cantClickAudio;
    AudioVibrationBinding revokeAudio;
    AudioVibrationBinding removeAudio;
    AudioVibrationBinding disturbAudio;
    AudioVibrationBinding gameOverAudio;
    AudioVibrationBinding gameWinAudio;
    AudioVibrationBinding gameStartAudio;
    AudioVibrationBinding gameRestartAudio;
    AudioVibrationBinding gameContinueAudio;
    AudioVibrationBinding coinPopAudio;
    AudioVibrationBinding coinAddAudio;
    AudioVibrationBinding coinSubAudio;
    AudioVibrationBinding coinAddLongTimeAudio;
    AudioVibrationBinding heartAddAudio;
    AudioVibrationBinding gemsAddAudio;
    AudioVibrationBinding claimRewardAudio;
    AudioVibrationBinding GiftPackOpen;
    AudioVibrationBinding newLevelSucceed;
    AudioVibrationBinding newPlayerStart;
    AudioVibrationBinding starCollecttedAudio;
    AudioVibrationBinding moveobjectAudio;
    AudioVibrationBinding eliminateAudio;
    AudioVibrationBinding clickAudio;

    // The effect and vibration switches (preferences "AudioOn" and "VibrateOn", read at start).
    bool IsAudioOn = true;
    bool IsVibrateOn = true;

    // The common call is Play(binding): at once, full volume, to its end.
    void Play(const AudioVibrationBinding& binding, float delaySec = -1.0f, float volumeScale = 1.0f,
              float maxDuration = -1.0f);
    void SetVibrateOn(bool isOn);
    // The effects' switch: stored under "AudioOn" (the settings' music switch sets both).
    void SetAudioOn(bool isOn);

    // The binding of a name ("normalClickAudio"); null for an unknown name.
    AudioVibrationBinding* Binding(std::string_view name);
    // Fills the bindings from a table of clip keys and vibration kinds (content "Audio/AudioBindings");
    // a missing table or clip is logged and leaves the binding silent. Answers the bindings filled.
    int LoadBindings(const std::string& resourcePath = "Audio/AudioBindings");

    // The random source of the clip choice (tests seed it).
    std::mt19937& random() { return random_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool IsRewardFeedback(const AudioVibrationBinding& binding) const;
    void PlayBinding(const AudioVibrationBinding& binding, float volumeScale, float maxDuration);
    engine::Task<void> PlayLater(AudioVibrationBinding binding, float delaySec, float volumeScale,
                                 float maxDuration);
    engine::Task<void> StopLater(float seconds);

    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
