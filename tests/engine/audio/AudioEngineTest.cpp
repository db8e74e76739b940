/*
 * Exercises the static AudioEngine: which output it opens, how it turns a key into a clip, and how
 * a source behaves on a real device. Device and clip loader are shared by the whole process, so
 * TearDown resets both after each test. Initialize answers whether a real output is open, and a
 * false still leaves a working silent device. One test also loads the sounds named in the binding
 * table.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using engine::AudioEngine;

engine::AudioSettings Silent() {
    engine::AudioSettings settings;
    settings.mode = engine::AudioOutputMode::Silent;
    return settings;
}

engine::AudioSettings Named(std::string device) {
    engine::AudioSettings settings;
    settings.mode = engine::AudioOutputMode::Device;
    settings.deviceName = std::move(device);
    return settings;
}

class AudioEngineTest : public testing_support::RuntimeTest {
  protected:
    // Runs also when a test stops early at an ASSERT. The loader goes first because it may refer
    // to local variables of the test that set it.
    void TearDown() override {
        AudioEngine::SetClipLoader({});
        AudioEngine::Shutdown();
        RuntimeTest::TearDown();
    }
};

TEST_F(AudioEngineTest, SilentWhenHeadlessWhenAskedOrWhenTheOutputCannotBeOpened) {
    ASSERT_TRUE(engine::Application::isHeadless());
    EXPECT_FALSE(AudioEngine::Initialize());
    EXPECT_TRUE(AudioEngine::isSilent());
    EXPECT_FALSE(AudioEngine::Initialize(Silent()));
    EXPECT_TRUE(AudioEngine::isSilent());
    // Both calls so far, the headless default and the explicit wish for silence, log the same
    // line.
    EXPECT_EQ(log_->Count("[AudioEngine] Silent audio (headless or asked for)"), 2);

    // Asking for a device by name is tried even in a headless run, so the failure gets a line of
    // its own and the engine falls back to silence.
    EXPECT_FALSE(AudioEngine::Initialize(Named("no such output")));
    EXPECT_TRUE(AudioEngine::isSilent());
    EXPECT_EQ(log_->Count("[AudioEngine] No audio output; sounds play silently"), 1);

    // Without Initialize there is a device all the same.
    AudioEngine::Shutdown();
    // The existingDevice call just looks and answers null after Shutdown, while device makes a
    // silent one on demand. The order matters: asking device first would leave something for
    // existingDevice to find.
    EXPECT_EQ(AudioEngine::existingDevice(), nullptr);
    EXPECT_TRUE(AudioEngine::device().isSilent());
}

TEST_F(AudioEngineTest, BuiltinClipsLoadByKeyAndAreSharedWhileHeld) {
    auto click = AudioEngine::LoadClip("Audio/Sfx/normalClickAudio");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "normalClickAudio");
    // The same object comes back, not an equal copy, while click still holds it.
    EXPECT_EQ(AudioEngine::LoadClip("Audio/Sfx/normalClickAudio"), click);

    EXPECT_EQ(AudioEngine::LoadClip("Audio/Sfx/noSuchSound"), nullptr);
    EXPECT_EQ(log_->Count("[AudioEngine] No clip for key Audio/Sfx/noSuchSound", engine::LogLevel::Warning),
              1);
}

TEST_F(AudioEngineTest, ALoaderTakesOverTheLookupUntilReset) {
    auto made = engine::AudioClip::Create("made", 1, 1000, std::vector<std::int16_t>(100));
    std::vector<std::string> asked;
    // The loader captures made and asked by reference, so it has to be reset before they go out of
    // scope.
    AudioEngine::SetClipLoader([&](const std::string& key) {
        asked.push_back(key);
        return key == "made" ? made : nullptr;
    });
    EXPECT_EQ(AudioEngine::LoadClip("made"), made);
    // A null from the loader is final: the builtin clip of this key exists, as the last check
    // shows, but is not looked up while a loader is set.
    EXPECT_EQ(AudioEngine::LoadClip("Audio/Sfx/normalClickAudio"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"made", "Audio/Sfx/normalClickAudio"}));

    AudioEngine::SetClipLoader({});
    EXPECT_NE(AudioEngine::LoadClip("Audio/Sfx/normalClickAudio"), nullptr);
}

// The sound content: every binding's clips and the music loops decode, effects are short and the
// loops a few seconds long.
TEST_F(AudioEngineTest, EverySoundOfTheBindingTableDecodes) {
    auto text = engine::Resources::LoadText("Audio/AudioBindings");
    ASSERT_TRUE(text.has_value());
    auto table = nlohmann::json::parse(*text);

    int bindings = 0;
    for (const auto& [name, entry] : table.items()) {
        // Entries that are objects are bindings. The music entries are arrays or a plain string,
        // so they are passed over here and checked below.
        if (!entry.is_object()) continue;
        ++bindings;
        ASSERT_FALSE(entry["clips"].empty()) << name;
        for (const auto& key : entry["clips"]) {
            auto clip = AudioEngine::LoadClip(key.get<std::string>());
            ASSERT_NE(clip, nullptr) << key;
            EXPECT_LT(clip->length(), 2.0f) << key;
        }
    }
    // An exact count, so adding or removing a binding in the table means changing this number too.
    // It also keeps the loop from passing on an empty table.
    EXPECT_EQ(bindings, 30);

    // Two of the music entries are lists and the loading scene has a single key; all are gathered
    // to go through the same checks.
    std::vector<std::string> music = table["HomeSceneBgmClips"].get<std::vector<std::string>>();
    for (const auto& key : table["GameSceneBgmClips"]) music.push_back(key.get<std::string>());
    music.push_back(table["LoadingSceneBgmClip"].get<std::string>());
    for (const auto& key : music) {
        auto clip = AudioEngine::LoadClip(key);
        ASSERT_NE(clip, nullptr) << key;
        EXPECT_GT(clip->length(), 4.0f) << key;
        EXPECT_LT(clip->length(), 20.0f) << key;
    }
}

// On the real output, when this machine has one (ALSOFT_DRIVERS=null gives OpenAL Soft's own
// soundless output on a machine without a sound card).
TEST_F(AudioEngineTest, TheRealOutputHoldsStatePitchAndOneShots) {
    // False means no real output could be opened. The test is then skipped, since the silent
    // device would not exercise the mixer.
    if (!AudioEngine::Initialize(Named(""))) GTEST_SKIP() << "no audio output on this machine";
    EXPECT_FALSE(AudioEngine::isSilent());

    auto music = AudioEngine::LoadClip("Audio/Bgm/HomeSceneBgmClips_0");
    auto click = AudioEngine::LoadClip("Audio/Sfx/normalClickAudio");
    ASSERT_TRUE(music && click);
    auto* source = engine::GameObject::Create("Bgm")->AddComponent<engine::AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    for (float pitch : {2.0f, 1.0f, 1.5f}) {
        source->SetPitch(pitch);
        EXPECT_EQ(source->pitch(), pitch);
    }
    source->SetTime(4.0f);
    // The pitch is still 1.5, so the position moves on by 1.5 s each real second; the tolerance
    // allows about 0.17 s between the two calls.
    EXPECT_NEAR(source->time(), 4.0f, 0.25f);  // the mixer runs on in real time
    source->Pause();
    EXPECT_EQ(source->state(), engine::AudioSourceState::Paused);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());

    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(source->oneShotCount(), 1);
    // The music and the one-shot hold a voice each, and Stop gives both back.
    EXPECT_EQ(AudioEngine::device().voiceCount(), 2);
    source->Stop();
    EXPECT_EQ(source->state(), engine::AudioSourceState::Stopped);
    EXPECT_EQ(AudioEngine::device().voiceCount(), 0);

    // A changed clip plays at once on the pooled voice.
    source->SetClip(click);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
