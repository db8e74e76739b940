/*
 * Checks how sound effects and vibrations follow reward presentations, game time, saved switches
 * and the loaded sound table. The fixture builds a manager with two synthetic clips, steps one
 * frame so that it starts, and the tests then count one-shots on its source and plays recorded by
 * the haptics layer. Presentation and haptics state is static, so it is reset on both sides of a
 * test. The last test drives the vibration effect directly, without the fixture, and cleans up
 * after itself.
 */
#include "game/Audio/Audio.h"
#include "game/Audio/VibrationEffect.h"

#include "game/Economy/RewardPresentation.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/storage/Storage.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

using game::Audio;
using game::AudioVibrationBinding;
using game::IOSHapticType;
using game::RewardPresentation;

// The sample count is 8000 times the seconds, so 2.0f gives 16000 samples at a rate of 8000. The
// clips outlast the short waits in these tests, so a sound that stops early was cut and did not
// simply run out.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds) {
    return engine::AudioClip::Create(
        name, 1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(8000 * seconds), 100));
}

class AudioTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Both resets touch static state, so what an earlier test left behind cannot change the
        // counts here.
        RewardPresentation::Reset();
        platform::Haptics::Reset();
    }
    void TearDown() override {
        RewardPresentation::Reset();
        platform::Haptics::Reset();
        RuntimeTest::TearDown();
    }
    // The manager as a scene sets it up: fields first, then its creation step and Start.
    Audio* Make() {
        Audio* audio = nullptr;
        {
            engine::ConstructionScope scope;
            audio = engine::GameObject::Create("Audio")->AddComponent<Audio>();
            audio->coinAddAudio = {false, Tone("coin", 2.0f), {}, IOSHapticType::LightImpact};
            audio->normalClickAudio = {false, Tone("click", 2.0f), {}, IOSHapticType::Selection};
        }
        // The tests use audioSource straight after Make, so the frame that runs Start has to pass
        // before the pointer is returned.
        StepFrames(1);
        return audio;
    }
    // Counts one-shots only, so overlapping plays of the same clip add up instead of replacing
    // each other.
    static int Sounding(Audio* audio) { return audio->audioSource->oneShotCount(); }
};

TEST_F(AudioTest, RewardSoundsWaitForTheOpenPresentationAndAreDroppedWhenItFinishesSilently) {
    Audio* audio = Make();
    struct Case {
        bool play;  // completes with feedback, else silently
        int sounding;
        int vibrations;
    };
    for (Case c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
        // No frames pass between the two cases, so the first case's two-second clips would still
        // be counted without this Stop.
        audio->audioSource->Stop();
        platform::Haptics::Reset();
        std::shared_ptr<RewardPresentation> batch;
        {
            auto scope = RewardPresentation::Begin();
            // The batch is copied out of the scope because it is completed after the scope has
            // closed; Hold keeps it open until then.
            batch = scope->owner();
            batch->Hold();
            audio->Play(audio->coinAddAudio);
            audio->Play(audio->normalClickAudio);  // not a reward sound: at once
        }
        // Only the click has sounded and vibrated so far; the coin is still waiting in the batch.
        EXPECT_EQ(Sounding(audio), 1);
        EXPECT_EQ(platform::Haptics::playedCount(), 1);
        c.play ? batch->Play() : batch->FinishSilently();
        // With Play the coin joins the click, 1 + 1 = 2; with FinishSilently it is dropped and the
        // count stays at 1 + 0 = 1.
        EXPECT_EQ(Sounding(audio), 1 + c.sounding) << c.play;
        EXPECT_EQ(platform::Haptics::playedCount(), 1 + c.vibrations);
    }
    audio->audioSource->Stop();
    audio->Play(audio->coinAddAudio);  // no presentation: at once
    EXPECT_EQ(Sounding(audio), 1);
}

TEST_F(AudioTest, DelaysCountGameTimeAndMaxDurationCutsTheSource) {
    Audio* audio = Make();
    // The delay is 0.5 s: nothing sounds after 0.4 s, and one sound does after 0.6 s. The -1 in
    // last place sets no limit on the duration.
    audio->Play(audio->normalClickAudio, 0.5f, 0.3f, -1.0f);
    StepSeconds(0.4);
    EXPECT_EQ(Sounding(audio), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Sounding(audio), 1);

    audio->audioSource->Stop();
    // A negative delay starts the sound at once. The limit of 0.5 s falls between the two checks
    // at 0.4 s and 0.6 s, long before the two-second clip would end.
    audio->Play(audio->normalClickAudio, -1.0f, 1.0f, 0.5f);
    StepSeconds(0.4);
    EXPECT_EQ(Sounding(audio), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Sounding(audio), 0);
}

TEST_F(AudioTest, SwitchesComeFromPreferencesAndGateSoundAndVibration) {
    auto& prefs = engine::Storage::Prefs();
    // The preferences have to be written before Make, since the manager picks them up while it
    // starts and passes the vibration switch on to the haptics layer.
    prefs.SetInt("AudioOn", 0);
    prefs.SetInt("VibrateOn", 0);
    Audio* audio = Make();
    EXPECT_FALSE(audio->IsAudioOn);
    EXPECT_FALSE(audio->IsVibrateOn);
    EXPECT_FALSE(platform::Haptics::enabled());
    audio->Play(audio->normalClickAudio);
    EXPECT_EQ(Sounding(audio), 0);
    EXPECT_EQ(log_->Count("[AudioEffects] Playing vibration"), 0);

    audio->SetVibrateOn(true);  // one strong vibration though no sound plays
    EXPECT_EQ(platform::Haptics::playedCount(), 1);
    EXPECT_EQ(log_->Count("[Haptics] Play: HeavyImpact"), 1);
    EXPECT_EQ(prefs.GetInt("VibrateOn", -1), 1);
    // Sound is still off here, so this shows that the two switches work separately. It is the
    // second vibration; switching off afterwards adds none, hence the final count of 2.
    audio->Play(audio->normalClickAudio);
    EXPECT_EQ(log_->Count("[AudioEffects] Playing vibration: Selection"), 1);
    audio->SetVibrateOn(false);
    EXPECT_EQ(prefs.GetInt("VibrateOn", -1), 0);
    EXPECT_EQ(platform::Haptics::playedCount(), 2);
}

TEST_F(AudioTest, TheShippedSoundTableFillsAllThirtyBindings) {
    Audio* audio = Make();
    EXPECT_EQ(audio->LoadBindings(), 30);
    for (const char* name : {"normalClickAudio", "GiftPackOpen", "starCollecttedAudio", "clickAudio"}) {
        // A name without a binding gives null, so this must hold before the clip is read through
        // it.
        ASSERT_NE(audio->Binding(name), nullptr) << name;
        EXPECT_NE(audio->Binding(name)->clip, nullptr) << name;
    }
    EXPECT_TRUE(audio->eliminateAudio.useMultipleClips);
    EXPECT_EQ(audio->eliminateAudio.clips.size(), 3u);
    EXPECT_EQ(audio->cantClickAudio.vibrationType, IOSHapticType::Warning);
    // The fixed seed makes the random draws repeatable; the count of five holds whichever of the
    // three clips is drawn.
    audio->random().seed(7);
    for (int i = 0; i < 5; ++i) audio->Play(audio->eliminateAudio);
    EXPECT_EQ(Sounding(audio), 5);
}

TEST(VibrationEffectTest, EveryKindPlaysItsPresetAndOthersWarn) {
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(log);
    platform::Haptics::Reset();
    // The values 1 to 9 are the supported kinds, and each must log its own preset name exactly
    // once.
    for (int v = 1; v <= 9; ++v) {
        auto kind = static_cast<IOSHapticType>(v);
        game::VibrationEffect::Vibrate(kind);
        EXPECT_EQ(log->Count(std::string("[Haptics] Play: ") + std::string(game::IOSHapticTypeName(kind))),
                  1);
    }
    // Neither call reaches the haptics layer, so the count stays at 9; only the unknown value 42
    // leaves a warning.
    game::VibrationEffect::Vibrate(IOSHapticType::None);
    game::VibrationEffect::Vibrate(static_cast<IOSHapticType>(42));
    EXPECT_EQ(platform::Haptics::playedCount(), 9);
    EXPECT_EQ(log->Count("Unsupported vibration type: 42"), 1);
    // Success is a supported kind, so the unchanged count of 9 comes from the switch alone.
    game::VibrationEffect::Init(false);
    game::VibrationEffect::Vibrate(IOSHapticType::Success);
    EXPECT_EQ(platform::Haptics::playedCount(), 9);
    // This test has no fixture to tidy up, so the disabled switch, the count and the extra log
    // sink are removed here.
    platform::Haptics::Reset();
    engine::Debug::RemoveSink(log);
}

}  // namespace
