/*
 * Exercises the background music manager: the music switch, the boosted pitch, the delayed return
 * after the lucky star and the home playlist. The fixture gives it short synthetic clips whose
 * lengths set the timing, and the tests step the runtime and read the name of the clip that is
 * playing. User data holds the music switch, and scene loads start or stop the playlist. One
 * separate test starts the runtime with a real OpenAL output to see that the pitch arrives there.
 */
#include "game/Audio/BgmManager.h"

#include "game/Core/UserGameDataController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using game::BgmManager;

// The length matters to the playlist test: 1.0f gives 8000 samples, which is one second of
// playback at this rate.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds) {
    return engine::AudioClip::Create(
        name, 1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(8000 * seconds), 100));
}

class BgmManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Music starts out allowed, so a test that expects silence has to create the reason for it
        // itself.
        game::UserGameDataController::GetUserGameData()->isAudioOn = true;
        // The scenes are empty; loading them only gives the manager a scene change with the right
        // name.
        engine::SceneManager::RegisterScene("MainScene", [](engine::Scene&) {});
        engine::SceneManager::RegisterScene("GameScene", [](engine::Scene&) {});
        {
            // The clip lists are filled inside the scope, so they are in place before the stepped
            // frame starts the component.
            engine::ConstructionScope scope;
            bgm_ = engine::GameObject::Create("BgmManager")->AddComponent<BgmManager>();
            bgm_->HomeSceneBgmClips = {Tone("home0", 1.0f), Tone("home1", 2.0f)};
            bgm_->GameSceneBgmClips = {Tone("level", 3.0f)};
        }
        StepFrames(1);
        source_ = bgm_->bgmSource.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use source_
        // without checking it.
        ASSERT_NE(source_, nullptr);
    }
    void TearDown() override {
        // One test stops game time altogether; the scale goes back to 1 before the runtime is
        // taken down.
        engine::Time::SetTimeScale(1.0f);
        RuntimeTest::TearDown();
    }
    // Gives "-" both when the source is not playing and when it has no clip, so a chosen but
    // silent track looks the same as no track.
    std::string Playing() const {
        return source_->isPlaying() && source_->clip() ? source_->clip()->RawName() : "-";
    }

    // Both pointers are borrowed: the component belongs to its game object, and the source is
    // reached through the manager.
    BgmManager* bgm_ = nullptr;
    engine::AudioSource* source_ = nullptr;
};

TEST_F(BgmManagerTest, TheMusicSwitchDecidesWhetherAChosenTrackStarts) {
    // This writes the field directly, so nothing is announced. SetAudioOn further down also makes
    // the manager start or stop the track that was already chosen.
    game::UserGameDataController::GetUserGameData()->isAudioOn = false;
    bgm_->ChangeBgm(bgm_->GameSceneBgmClips[0]);
    EXPECT_EQ(source_->clip(), bgm_->GameSceneBgmClips[0]);
    EXPECT_EQ(Playing(), "-");
    game::UserGameDataController::SetAudioOn(true);
    EXPECT_EQ(Playing(), "level");
    game::UserGameDataController::SetAudioOn(false);
    EXPECT_EQ(Playing(), "-");

    // A null track is accepted and logged as "null" rather than dereferenced.
    bgm_->ChangeBgm(nullptr);
    EXPECT_EQ(log_->Count("[BgmManager] bgmSource: "), 1);
    EXPECT_EQ(log_->Count(", newBgm: null"), 1);
}

TEST_F(BgmManagerTest, TheBoostPitchIsClampedToOneAndTwoOnThePlayingSource) {
    bgm_->ChangeBgm(bgm_->GameSceneBgmClips[0]);
    struct Case {
        float speed;
        float pitch;
    };
    // 3.0 is lowered to 2.0, 0.5 is raised to 1.0 and 1.5 passes unchanged. Each round begins a
    // new boost on top of the last one, so the pitch is set from the speed given and is not
    // multiplied up.
    for (Case c : {Case{3.0f, 2.0f}, Case{0.5f, 1.0f}, Case{1.5f, 1.5f}}) {
        bgm_->BeginLuckyStarBoost(c.speed);
        EXPECT_TRUE(bgm_->IsLuckyStarBoosting());
        EXPECT_EQ(Playing(), "level") << c.speed;
        EXPECT_FLOAT_EQ(source_->pitch(), c.pitch) << c.speed;
        // The device can only be asked about a voice that exists, so this is checked before the
        // handle is passed on.
        ASSERT_NE(source_->mainVoice(), engine::kNoVoice);
        auto held = engine::AudioEngine::device().Pitch(source_->mainVoice());
        ASSERT_TRUE(held.has_value());
        EXPECT_FLOAT_EQ(*held, c.pitch) << "the device plays at the clamped pitch";
    }
    // Ending without the delayed return still puts the pitch back to normal.
    bgm_->EndLuckyStarMusic(false);
    EXPECT_FLOAT_EQ(source_->pitch(), 1.0f);
}

TEST_F(BgmManagerTest, TheReturnAfterTheLuckyStarWaitsAQuarterSecondOfRealTime) {
    bgm_->ChangeBgm(bgm_->GameSceneBgmClips[0]);
    bgm_->BeginLuckyStarCast();
    EXPECT_EQ(Playing(), "-");
    // Neither a start nor a resume may break the silence of the cast; only ending the lucky star
    // music leads back to the track.
    bgm_->StartBgm();
    bgm_->ResumeBgm();
    EXPECT_EQ(Playing(), "-") << "silent while casting";

    engine::Time::SetTimeScale(0.0f);  // game time stands still; the wait is on the real clock
    bgm_->EndLuckyStarMusic(true);
    EXPECT_TRUE(bgm_->luckyStarReturning);
    // Four steps of 0.05 s make 0.2 s, still short of the quarter second; the next 0.1 s brings
    // the total to 0.3 s and the music is back.
    StepSeconds(0.2, 0.05f);
    EXPECT_EQ(Playing(), "-");
    StepSeconds(0.1, 0.05f);
    EXPECT_EQ(Playing(), "level");
    EXPECT_FALSE(bgm_->luckyStarReturning);
}

TEST_F(BgmManagerTest, APauseDuringTheReturnKeepsTheMusicSilentUntilResumed) {
    bgm_->ChangeBgm(bgm_->GameSceneBgmClips[0]);
    bgm_->BeginLuckyStarBoost(2.0f);
    bgm_->EndLuckyStarMusic(true);
    // The pause arrives while the return is still waiting. The wait runs out during the half
    // second and clears its flag, but the track stays silent until ResumeBgm.
    bgm_->PauseBgm();
    StepSeconds(0.5);
    EXPECT_EQ(Playing(), "-");
    EXPECT_FALSE(bgm_->luckyStarReturning);
    bgm_->ResumeBgm();
    EXPECT_EQ(Playing(), "level");
}

TEST_F(BgmManagerTest, ASceneLoadDuringTheReturnEndsItWithoutMusic) {
    bgm_->ChangeBgm(bgm_->GameSceneBgmClips[0]);
    bgm_->BeginLuckyStarCast();
    bgm_->EndLuckyStarMusic(true);
    // Half a second is twice the length of the wait, so a return that had survived the load would
    // be playing by the time of the check.
    engine::SceneManager::LoadScene("GameScene");
    StepSeconds(0.5);
    EXPECT_FALSE(bgm_->luckyStarReturning);
    EXPECT_EQ(Playing(), "-");
}

TEST_F(BgmManagerTest, TheHomeSceneStartsThePlaylistWhichMovesOnAsEachTrackEnds) {
    engine::SceneManager::LoadScene("MainScene");
    StepFrames(1);
    EXPECT_EQ(Playing(), "home0");
    // home0 lasts 1.0 s, and the extra 0.05 s is one step for the playlist to notice its end.
    // After the 2.0 s of home1 the index wraps round to the first clip.
    StepSeconds(1.05, 0.05f);
    EXPECT_EQ(Playing(), "home1");
    EXPECT_EQ(bgm_->currentIndex, 1);
    StepSeconds(2.05, 0.05f);
    EXPECT_EQ(Playing(), "home0");

    // Leaving the home screen stops the playlist's wait.
    engine::SceneManager::LoadScene("GameScene");
    StepFrames(1);
    EXPECT_FALSE(bgm_->IsPlaylistWaiting());
    bgm_->ChangeBgm(bgm_->GameSceneBgmClips[0]);
    // The level clip lasts 3.0 s, so after 3.5 s it must have begun again, and the playlist has
    // not put a home track in its place.
    StepSeconds(3.5, 0.05f);
    EXPECT_EQ(Playing(), "level");
}

TEST(BgmManagerOpenALTest, TheBoostPitchReachesTheOpenALSource) {
    // The last argument 0 keeps a driver already chosen in the environment; only an unset variable
    // gets the null driver.
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing_support::TempDir data("bgm-openal");
    engine::RuntimeOptions options;
    options.dataDir = data.str();
    engine::Runtime::Initialize(options);
    if (!engine::AudioEngine::Initialize({engine::AudioOutputMode::Device, ""})) {
        // GTEST_SKIP leaves the function at once, so the runtime has to be shut down before it.
        engine::Runtime::Shutdown();
        GTEST_SKIP() << "no OpenAL output, not even the null driver";
    }
    game::UserGameDataController::GetUserGameData()->isAudioOn = true;
    auto* bgm = engine::GameObject::Create("BgmManager")->AddComponent<BgmManager>();
    bgm->ChangeBgm(Tone("level", 3.0f));
    bgm->BeginLuckyStarBoost(5.0f);
    // One frame lets the boost reach the device before the pitch is read back from it; the
    // requested 5.0 arrives as 2.0.
    engine::Runtime::Step(1.0f / 60.0f);
    auto pitch = engine::AudioEngine::device().Pitch(bgm->bgmSource->mainVoice());
    ASSERT_TRUE(pitch.has_value());
    EXPECT_FLOAT_EQ(*pitch, 2.0f);
    // The object goes first, while the audio engine that holds its voice is still running; the
    // engine and then the runtime follow.
    engine::Object::DestroyImmediate(bgm->gameObject());
    engine::AudioEngine::Shutdown();
    engine::Runtime::Shutdown();
}

}  // namespace
