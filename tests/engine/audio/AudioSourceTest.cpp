/*
 * Drives an AudioSource on the silent device, where playback moves on with the stepped frames, so
 * positions can be checked exactly. The fixture opens the device, then creates one source and two
 * clips of known length. The tests follow the source's state, its position and the number of
 * voices it holds on the device through play, pause, stop, looping, one-shots and cloning. A
 * source that has stopped must hold no voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioSource;
using engine::AudioSourceState;

engine::AudioSettings Silent() {
    engine::AudioSettings settings;
    settings.mode = engine::AudioOutputMode::Silent;
    return settings;
}

// Mono at 1000 Hz, so the sample count is the length in milliseconds: 0.1 s gives 100 samples. The
// samples are all zero, as just length and position matter here.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, 1, 1000,
                                     std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

// Sources on the silent device (what headless runs use), with time moved by Runtime::Step.
class AudioSourceTest : public testing_support::RuntimeTest {
  protected:
    // The engine must be on the silent device before the source is made and used. TearDown goes
    // the other way round, with the runtime first and the device last.
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::AudioEngine::Initialize(Silent());
        source_ = engine::GameObject::Create("Bgm")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::AudioEngine::Shutdown();
    }
    // Counts voices on the whole device, main clip and one-shots together.
    int Voices() { return engine::AudioEngine::device().voiceCount(); }

    AudioSource* source_ = nullptr;
    std::shared_ptr<engine::AudioClip> music_ = Clip("music", 2.0f);
    std::shared_ptr<engine::AudioClip> click_ = Clip("click", 0.1f);
};

TEST_F(AudioSourceTest, MusicPlaysPausesResumesAndLoops) {
    source_->SetClip(music_);
    source_->SetLoop(true);
    EXPECT_EQ(source_->state(), AudioSourceState::Stopped);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());

    StepFrames(10, 0.05f);
    // Ten frames of 0.05 s. The same ten frames during the pause below leave the position where it
    // is.
    EXPECT_NEAR(source_->time(), 0.5f, 1e-3f);
    source_->Pause();
    EXPECT_EQ(source_->state(), AudioSourceState::Paused);
    EXPECT_FALSE(source_->isPlaying());
    StepFrames(10, 0.05f);
    EXPECT_NEAR(source_->time(), 0.5f, 1e-3f);

    source_->UnPause();
    StepFrames(40, 0.05f);  // 0.5 + 2.0: once round the loop
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.5f, 1e-3f);

    // Play starts again from the beginning, also from a pause.
    source_->Pause();
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.0f, 1e-3f);
    // The paused voice is reused or given back, so starting over does not leave a second one
    // behind.
    EXPECT_EQ(Voices(), 1);
}

TEST_F(AudioSourceTest, AClipWithoutLoopEndsAndGivesItsVoiceBack) {
    source_->SetClip(music_);
    source_->Play();
    // 2.1 s runs past the end of the 2.0 s clip. The voice is given back and the position returns
    // to 0 without a call to Stop.
    StepSeconds(2.1, 0.05f);
    EXPECT_EQ(source_->state(), AudioSourceState::Stopped);
    EXPECT_EQ(source_->time(), 0.0f);
    EXPECT_EQ(Voices(), 0);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMusicAndTheSameClipKeepsIt) {
    source_->SetClip(music_);
    source_->Play();
    StepFrames(5, 0.05f);
    // Setting the clip that is already playing changes nothing: the position stays at 5 × 0.05 =
    // 0.25 s. A different clip stops playback and waits for Play.
    source_->SetClip(music_);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_NEAR(source_->time(), 0.25f, 1e-3f);

    auto other = Clip("other", 3.0f);
    source_->SetClip(other);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(Voices(), 0);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(source_->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchIsWhatTheDeviceHoldsAndSpeedsPlaybackUp) {
    source_->SetClip(music_);
    source_->SetLoop(true);
    source_->Play();
    // Each row is the pitch asked for and the pitch held afterwards. Zero, negative and NaN are
    // refused, so 1.25 stays through three rows, with one warning for each. The rows build on each
    // other, so their order matters.
    const struct {
        float set;
        float held;
    } cases[] = {{2.0f, 2.0f}, {1.25f, 1.25f}, {0.0f, 1.25f}, {-1.0f, 1.25f}, {NAN, 1.25f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        source_->SetPitch(c.set);
        EXPECT_EQ(source_->pitch(), c.held) << c.set;
        EXPECT_EQ(engine::AudioEngine::device().Pitch(source_->mainVoice()), c.held) << c.set;
    }
    EXPECT_EQ(log_->Count("[AudioSource] Pitch", engine::LogLevel::Warning), 3);

    source_->SetPitch(2.0f);
    source_->Stop();
    source_->Play();  // a new voice keeps the pitch
    EXPECT_EQ(engine::AudioEngine::device().Pitch(source_->mainVoice()), 2.0f);
    StepFrames(5, 0.05f);
    // Five frames of 0.05 s at pitch 2 move the clip on by 0.5 s.
    EXPECT_NEAR(source_->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirVolumeAndStopCutsThemAll) {
    // The cast is valid because SetUp asked for the silent device; Volume is needed from that
    // type.
    auto& device = static_cast<engine::SilentAudioDevice&>(engine::AudioEngine::device());
    source_->SetVolume(0.5f);
    source_->PlayOneShot(click_, 0.5f);
    source_->PlayOneShot(click_);
    source_->PlayOneShot(nullptr);
    // The null clip is ignored and takes no voice.
    EXPECT_EQ(source_->oneShotCount(), 2);
    EXPECT_FALSE(source_->isPlaying());  // one-shots are not the main clip
    std::vector<float> volumes;
    // The source does not hand out the ids of its one-shots, so low ids are tried in turn; an id
    // without a voice answers nothing. Ids rise in the order of play, which fixes the order of the
    // volumes.
    for (engine::VoiceId id = 1; id < 1000; ++id) {
        if (auto v = device.Volume(id)) volumes.push_back(*v);
    }
    // Each volume is the source's times the one-shot's: 0.5 × 0.5 = 0.25, and 0.5 × 1 = 0.5 for
    // the default.
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.5f}));

    source_->Stop();
    EXPECT_EQ(source_->oneShotCount(), 0);
    EXPECT_EQ(Voices(), 0);

    // Ended one-shots give their voices back on the next frame.
    source_->PlayOneShot(click_);
    source_->PlayOneShot(click_);
    StepSeconds(0.2, 0.05f);
    EXPECT_EQ(Voices(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
    source_->SetClip(music_);
    source_->Play();
    source_->PlayOneShot(click_);
    // Deactivating the object stops the voices within the call, with no frame stepped.
    source_->gameObject()->SetActive(false);
    EXPECT_EQ(source_->state(), AudioSourceState::Stopped);
    EXPECT_EQ(Voices(), 0);

    source_->gameObject()->SetActive(true);
    source_->Play();
    source_->PlayOneShot(click_);
    EXPECT_EQ(Voices(), 2);
    engine::Object::Destroy(source_->gameObject());
    // Destroy is carried out in the course of the frame, so the voices are checked after one step.
    StepFrames(1);
    EXPECT_EQ(Voices(), 0);
}

TEST_F(AudioSourceTest, AClonedSourceTakesTheSettingsButNotThePlayback) {
    source_->SetClip(music_);
    source_->SetVolume(0.3f);
    source_->SetPitch(1.5f);
    source_->SetLoop(true);
    source_->Play();

    auto* copy = engine::Instantiate(source_);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip(), music_);
    EXPECT_EQ(copy->volume(), 0.3f);
    EXPECT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    EXPECT_FALSE(copy->isPlaying());
    // Stopping the copy must not reach the original's voice, which shows that the two share the
    // clip but no playback.
    copy->Stop();
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWhereTheNextPlayStarts) {
    source_->SetClip(music_);
    source_->SetTime(1.5f);
    EXPECT_EQ(source_->time(), 1.5f);
    source_->Play();
    StepFrames(2, 0.05f);
    // 1.5 s plus two frames of 0.05 s.
    EXPECT_NEAR(source_->time(), 1.6f, 1e-3f);
    source_->SetTime(0.25f);
    EXPECT_NEAR(source_->time(), 0.25f, 1e-3f);
    source_->SetTime(99.0f);  // clamped into the clip
    EXPECT_LE(source_->time(), music_->length());
}

TEST_F(AudioSourceTest, ReplacingTheDeviceStopsWhatPlayedOnTheOldOne) {
    source_->SetClip(music_);
    source_->Play();
    // A second Initialize replaces the device under a playing source. The source has to report
    // Stopped, as its voice belonged to the old device, and the next Play takes a voice on the new
    // one.
    engine::AudioEngine::Initialize(Silent());
    EXPECT_EQ(source_->state(), AudioSourceState::Stopped);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
}

}  // namespace
