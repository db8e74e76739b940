// The single-reward showcase's holds on game time, the photo reveal (loads, its event before its end,
// a second open) and the reward box (light pictures, ready and open effects, the gift's event), over
// the built-in skeletons.
#include "game/Core/AddressableAssetHelper.h"
#include "game/Economy/BoxAnimationManager.h"
#include "game/Economy/PhotoAnimationManager.h"
#include "game/Economy/RewardScreens.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Roles/RolePhotoShowView.h"
#include "tests/game/Economy/RewardScreensFixture.h"

#include "engine/anim2d/SkeletonJson.h"
#include "engine/async/Async.h"
#include "engine/content/ContentSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/TempDir.h"

#include <map>
#include <memory>
#include <string>

namespace game {
namespace {

// Four pixels of four bytes each, all zero. The tests tell sprites apart by name, so the content
// does not matter.
std::shared_ptr<engine::Texture2D> Tiny() {
    const std::uint8_t pixels[4 * 4] = {};
    return engine::Texture2D::FromPixels(2, 2, pixels);
}

TEST(RewardSkeletons, ThePhotoPackAndTheGiftBoxCarryWhatTheirAnimationsExpect) {
    std::shared_ptr<const engine::SkeletonData> pack = engine::SkeletonJson::Load("Anim2D/PhotoPack");
    ASSERT_TRUE(pack);
    // These include the names PhotoAnimationManager::SkinOf returns, so a skin missing from the
    // skeleton would leave a rarity without its look.
    for (const char* skin : {"bai", "lan", "zi", "jin", "cai", "default"})
        EXPECT_TRUE(pack->FindSkin(skin)) << skin;
    const engine::Animation* open = pack->FindAnimation("kaibaodonghua");
    // Asserted, not expected, because the next lines dereference the animation.
    ASSERT_TRUE(open && pack->FindAnimation("daijidonghua"));
    ASSERT_EQ(open->events.size(), 1u);
    EXPECT_EQ(open->events[0].name(), "kapiantanchu");
    // The event has to come before the end: the photo screen opens at the event while the showcase
    // is still up, and the end then hides the showcase.
    EXPECT_LT(open->events[0].time, open->duration);
    const int kuang = pack->FindSlotIndex("kuang");
    ASSERT_GE(kuang, 0);
    // Looks the picture up by the slot's own attachment name in the default skin. This is the slot
    // whose picture the reveal tests read back through FramePicture.
    auto frame = pack->defaultSkin()->GetAttachment(kuang, *pack->slots[kuang].attachmentName);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->type(), engine::Attachment::Type::Mesh);

    std::shared_ptr<const engine::SkeletonData> box = engine::SkeletonJson::Load("Anim2D/GiftBox");
    ASSERT_TRUE(box && box->FindAnimation("animation2"));
    const engine::Animation* opening = box->FindAnimation("animation1");
    ASSERT_TRUE(opening);
    ASSERT_EQ(opening->events.size(), 1u);
    // The box tests wait for this event's name in the log, so a skeleton without it would never
    // let them go on.
    EXPECT_EQ(opening->events[0].name(), "liwutanchu");
}

class ShowRewardViewTest : public reward_testing::RewardScreensTest {
  protected:
    ShowRewardView* View() { return ScreenView<ShowRewardView>(LAYERS::ShowRewardView); }
    bool Shown() { return pages_->IsLayerActive(LAYERS::ShowRewardView); }
    // SetData runs in the callback that receives the opened layer, so the view exists by then.
    // Reward and layer are captured by value and do not depend on the caller's variables.
    void Open(const Reward& reward, LAYERS from = LAYERS::None) {
        pages_->Open(LAYERS::ShowRewardView, true, false, {}, [reward, from](engine::Transform* layer) {
            layer->gameObject()->GetComponent<ShowRewardView>()->SetData(reward, from);
        });
    }
    // An ELEMENT prize is shown on the special panel, which the tests of the three-second hold
    // rely on.
    static Reward Gift() {
        Reward r;
        r.Type = PrizeType::ELEMENT;
        r.Key = "1001";
        r.Value = "1";
        return r;
    }
};

TEST_F(ShowRewardViewTest, AGiftCardHoldsThreeSecondsOfGameTimeThenClosesItself) {
    Open(Gift());
    // Exactly one of the three panels may show for a kind; the other two must be switched off, not
    // merely left alone.
    EXPECT_TRUE(View()->SpecialRewardPanel->activeSelf());
    EXPECT_FALSE(View()->RoleRewardPanel->activeSelf());
    EXPECT_FALSE(View()->RolePhotoRewardView->gameObject()->activeSelf());
    // The two steps stand on either side of the three seconds: 2.9 is still inside, 2.9 + 0.4 =
    // 3.3 is past it.
    StepSeconds(2.9);
    EXPECT_TRUE(Shown());
    StepSeconds(0.4);
    EXPECT_FALSE(Shown());
}

TEST_F(ShowRewardViewTest, TheHoldStretchesWithTheTimeScaleAndStopsAtZero) {
    engine::Time::SetTimeScale(0.5f);
    Open(Gift());
    // At half speed 5.5 seconds count as 2.75 seconds of game time, 0.25 short of the hold. A hold
    // on real time would have closed long before.
    StepSeconds(5.5);
    EXPECT_TRUE(Shown()) << "3 s of game time take 6 s at half speed";
    engine::Time::SetTimeScale(0);
    // With the scale at 0 no game time passes, so ten more seconds use up nothing of the remaining
    // 0.25.
    StepSeconds(10);
    EXPECT_TRUE(Shown());
    engine::Time::SetTimeScale(1);
    // One second at full speed brings the game time to 3.75, and the hold ends.
    StepSeconds(1);
    EXPECT_FALSE(Shown());
}

TEST_F(ShowRewardViewTest, AClosedHoldRaisesRewardViewCompleteOnceAndHidesNothingLater) {
    std::vector<LAYERS> completed;
    EventManager::OnRewardViewComplete.Subscribe([&](LAYERS from) { completed.push_back(from); });
    Open(Gift(), LAYERS::BizEventEnterPanel);
    // Kept from before the close, because the view is used again once its layer is no longer
    // active.
    ShowRewardView* view = View();
    StepSeconds(1);
    // Pressed one second into the three-second hold, so the close comes from the button and not
    // from the timer.
    view->CloseBtn->Press();
    StepSeconds(1);
    EXPECT_FALSE(Shown());
    // Comparing the whole list checks two things: the event came once, and it carried the layer
    // given to SetData.
    EXPECT_EQ(completed, std::vector<LAYERS>{LAYERS::BizEventEnterPanel});
    Reward coins;
    coins.Type = PrizeType::CURRENCY;
    view->SetData(coins, LAYERS::None);  // another kind: nothing shown or hidden
    // The special panel was on when the view closed. SetData with a currency leaves it that way,
    // so callers must not expect it to clear the last reward.
    EXPECT_TRUE(view->SpecialRewardPanel->activeSelf());
}

TEST_F(ShowRewardViewTest, ARoleClosesAfterFiveAndAHalfSeconds) {
    Reward role;
    role.Type = PrizeType::ROLE;
    role.Key = "R1";
    Open(role);
    EXPECT_TRUE(View()->RoleRewardPanel->activeSelf());
    // 5.3 seconds lie inside the 5.5 of a role, and 5.3 + 0.6 = 5.9 lie past them. A role
    // therefore stays longer than a gift card.
    StepSeconds(5.3);
    EXPECT_TRUE(Shown());
    StepSeconds(0.6);
    EXPECT_FALSE(Shown());
    // Shows that the role animation ran to its end, not just that the layer went away.
    EXPECT_TRUE(log_->Contains("[ShowRewardView] RoleRewardAnim finished for R1"));
}

// Photo pictures come from content whose loads finish when the test opens their gate.
class PhotoRevealTest : public reward_testing::RewardScreensTest {
  protected:
    // The base comes first because the pack is built under its MainCanvas. Content is then shut
    // down so that it can start again on this test's catalog.
    void SetUp() override {
        RewardScreensTest::SetUp();
        engine::ContentSystem::Shutdown();
        override_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [
            {"key": "p1", "kind": "sprite", "location": "p1.txt"},
            {"key": "p2", "kind": "sprite", "location": "p2.txt"}]})");
        override_.WriteFile("p1.txt", "1");
        override_.WriteFile("p2.txt", "2");
        // Has to be set before Initialize, so that the catalog written above is there to be read
        // at the start.
        engine::Resources::SetOverrideDir(override_.path());
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("cache");
        engine::ContentSystem::Initialize(settings);
        engine::ContentSystem::RegisterAsyncLoader<engine::Sprite>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<engine::Sprite>> {
                // Indexing the map creates the gate on first use, so a test may open it before or
                // after the load asks for it. Map entries keep their address when other keys are
                // added, so a waiting load is not disturbed.
                co_await gates_[data.key].Task();
                auto sprite = engine::Sprite::Create(Tiny());
                // The key becomes the sprite's name, which is how FramePicture tells which load
                // reached the frame.
                sprite->SetName(data.key);
                co_return sprite;
            });
        engine::ConstructionScope scope;
        pack_ = BuildPhotoPack(engine::GameObject::Find("MainCanvas")->transform());
    }
    void TearDown() override {
        // Content goes down while its override folder is still set, and the base is torn down
        // last, the reverse of SetUp.
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
        RewardScreensTest::TearDown();
    }
    // The same string serves as photo id and content key, so one name follows the photo from its
    // load to the show screen.
    static CharacterPhoto Photo(const std::string& picture, Rarity rarity) {
        CharacterPhoto photo;
        photo.RoleId = "R1";
        photo.photoData = std::make_shared<CharacterPhotoItem>();
        photo.photoData->CharacterPhotoId = picture;
        photo.photoData->CharacterPhoto = picture;
        photo.photoData->CharacterPhotoRarity = rarity;
        return photo;
    }
    // Returns an empty string when the slot has no attachment or the attachment has no sprite, so
    // a comparison fails cleanly instead of crashing.
    std::string FramePicture() {
        engine::Skeleton* skeleton = pack_->skeletonAnimation->skeleton();
        auto attachment = skeleton->GetAttachment(skeleton->data()->FindSlotIndex("kuang"), "kuang");
        return attachment && attachment->sprite() ? attachment->sprite()->name() : std::string();
    }
    // Finishing the gate only lets the load continue; the extra frames give the picture time to
    // reach the skeleton.
    void OpenGate(const std::string& key) {
        gates_[key].TrySetResult();
        StepFrames(3);
    }
    testing_support::TempDir override_{"photo-content"};
    std::map<std::string, engine::CompletionSource<void>> gates_;
    // Points into the scene under MainCanvas; the fixture does not own it.
    PhotoAnimationManager* pack_ = nullptr;
};

TEST_F(PhotoRevealTest, RaritiesPickTheirSkins) {
    EXPECT_STREQ(PhotoAnimationManager::SkinOf(Rarity::UR), "cai");
    EXPECT_STREQ(PhotoAnimationManager::SkinOf(Rarity::N), "bai");
    // 7 is outside the declared rarities and must fall back to a skin that exists.
    EXPECT_STREQ(PhotoAnimationManager::SkinOf(static_cast<Rarity>(7)), "default");
    pack_->InitRarity(Rarity::SSR).Forget();
    // Checked without stepping a frame, so InitRarity has to set the skin before its first wait.
    EXPECT_EQ(pack_->skeletonAnimation->skeleton()->skin()->name(), "jin");
}

TEST_F(PhotoRevealTest, ASecondPhotoCancelsTheFirstLoadAndOnlyItsPictureReachesTheFrame) {
    pack_->InitRarity(Rarity::SR).Forget();
    pack_->SetDataAsync(Photo("p1", Rarity::SR)).Forget();
    // Starts while p1 still waits at its gate; this is the call that makes the first load stale.
    pack_->SetDataAsync(Photo("p2", Rarity::SR)).Forget();
    StepFrames(2);
    // The stale load is let through first, the order in which a missing cancel would put p1 on the
    // frame. The built-in picture must still be there.
    OpenGate("p1");
    EXPECT_EQ(FramePicture(), "Anim2D/PhotoPack/Photo") << "the first answer is dropped";
    OpenGate("p2");
    EXPECT_EQ(FramePicture(), "p2");
    // Putting a photo on the frame replaces the rarity skin by a composed one. It has to take over
    // the other attachments, or the pack would lose its rarity look.
    EXPECT_EQ(pack_->skeletonAnimation->skeleton()->skin()->name(), "custom-skin");
    EXPECT_TRUE(pack_->skeletonAnimation->skeleton()->skin()->GetAttachment(
        pack_->skeletonAnimation->skeleton()->data()->FindSlotIndex("frame"), "frame"))
        << "the rarity skin's frame stays in the composed skin";
}

TEST_F(PhotoRevealTest, TheShowScreenOpensAtTheEventBeforeTheEndThatHidesTheShowcase) {
    // The showcase is opened only so that the end of the animation has something to hide.
    pages_->Open(LAYERS::ShowRewardView, true, true);
    pack_->InitRarity(Rarity::R).Forget();
    pack_->SetDataAsync(Photo("p1", Rarity::R)).Forget();
    OpenGate("p1");
    std::vector<std::pair<bool, int>> reports;
    pack_->SetOpened(true, [&](bool changed, int index) { reports.emplace_back(changed, index); }).Forget();
    // The state changes as soon as the opening starts, well before the callback reports, so a
    // second caller already sees it open.
    EXPECT_EQ(pack_->State(), DoorState::Open);
    bool sawShowBeforeEnd = false;
    // Stops at the report or after 240 frames, so a report that never comes fails the test and
    // does not hang it.
    for (int i = 0; i < 240 && reports.empty(); ++i) {
        // Both layers active after the same frame is the proof of order: had the screen opened
        // only at the end, no frame before the report would show them together.
        StepFrames(1);
        if (pages_->IsLayerActive(LAYERS::RolePhotoShowPanel) &&
            pages_->IsLayerActive(LAYERS::ShowRewardView))
            sawShowBeforeEnd = true;
    }
    EXPECT_TRUE(sawShowBeforeEnd);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first);
    StepSeconds(0.5);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::ShowRewardView));
    auto* show = engine::GameObject::Find("RolePhotoShowPanel")->GetComponent<RolePhotoShowView>();
    ASSERT_TRUE(show && show->data());
    EXPECT_EQ(show->data()->CharacterPhotoId, "p1");
    pack_->SetOpened(true, [&](bool changed, int index) { reports.emplace_back(changed, index); }).Forget();
    // No frame is stepped in between, so the second report comes at once and no animation is
    // played again.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].first) << "a second open is reported as already open";
}

TEST_F(PhotoRevealTest, APackWithoutItsReferenceHearsItsOwnGraphicOnceAfterADisable) {
    // The pack falls back to the graphic on its object; leaving it on disable must drop the listener,
    // or each enable adds one more (and a gone pack would be called back).
    pack_->skeletonAnimation = nullptr;
    // Switching off and on runs the disable and enable steps with the reference already gone, so
    // the pack has to find the graphic on its own object.
    pack_->gameObject()->SetActive(false);
    pack_->gameObject()->SetActive(true);
    bool opened = false;
    pack_->SetOpened(true, [&](bool, int) { opened = true; }).Forget();
    for (int i = 0; i < 240 && !opened; ++i) StepFrames(1);
    ASSERT_TRUE(opened);
    // One log line per listener: a listener left over from before the disable would make it 2.
    EXPECT_EQ(log_->Count("[PhotoAnimationManager][PhotoPack] 事件 kapiantanchu"), 1);
}

TEST_F(PhotoRevealTest, AMissingPictureIsLoggedAndLeavesTheRaritySkin) {
    pack_->InitRarity(Rarity::UR).Forget();
    // No sprite means nothing to replace; the call logs and returns with the skin as it was.
    pack_->ReplaceMeshBySprite(nullptr);
    EXPECT_TRUE(log_->Contains("[PhotoAnimationManager][PhotoPack] Sprite 为空"));
    pack_->slotName = "nope";
    // A real sprite this time, so the call gets past the null check and fails on the slot name.
    pack_->ReplaceMeshBySprite(engine::Sprite::Create(Tiny()));
    EXPECT_TRUE(log_->Contains("[PhotoAnimationManager][PhotoPack] 找不到插槽 nope"));
    // Still the UR skin and not "custom-skin", so neither failure left a half-composed skin
    // behind.
    EXPECT_EQ(pack_->skeletonAnimation->skeleton()->skin()->name(), "cai");
}

class RewardBoxTest : public reward_testing::RewardScreensTest {
  protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        engine::ConstructionScope scope;
        box_ = BuildRewardBox(engine::GameObject::Find("MainCanvas")->transform());
    }
    BoxAnimationManager* box_ = nullptr;
};

TEST_F(RewardBoxTest, TheLightTakesTheLevelsPictureOnEveryImageInactiveOnesToo) {
    // A child of the light that is switched off right away; a search over active objects alone
    // would miss it and leave it white.
    auto* extra = engine::UIFactory::CreateImage("Extra", box_->raityLightImage->transform(), "UI/White");
    extra->gameObject()->SetActive(false);
    box_->SetData(3, "OpenBox").Forget();
    // The argument true includes inactive children, so the loop checks the extra image as well.
    for (engine::Image* image : box_->raityLightImage->GetComponentsInChildren<engine::Image>(true))
        EXPECT_EQ(image->sprite()->name(), "Image/Box/Light_3");
    // The light starts at scale 0 and is therefore not visible until the opening grows it to 1.
    EXPECT_FLOAT_EQ(box_->raityLightImage->transform()->localScale().x, 0);
    // The name given to SetData becomes the object's name; the log lines of the box tests start
    // with it in brackets.
    EXPECT_EQ(box_->gameObject()->name(), "OpenBox");
}

TEST_F(RewardBoxTest, OpeningKeepsTheReadyStreamUntilTheGiftPopsOutThenTurnsTheLight) {
    box_->SetData(2, "OpenBox").Forget();
    bool done = false;
    box_->SetOpened(false, [&](bool, int) { done = true; }).Forget();
    // Checked before any frame passes, so the ready stream starts with the call itself.
    EXPECT_TRUE(box_->readyParticle->particleSystems()[0]->isEmitting());
    while (!log_->Contains("[OpenBox] Skeleton event: liwutanchu")) StepFrames(1);
    EXPECT_TRUE(box_->readyParticle->particleSystems()[0]->isEmitting()) << "stopped 500 ms later";
    // Just past the 500 ms that the stream outlives the gift's event.
    StepSeconds(0.55);
    EXPECT_FALSE(box_->readyParticle->particleSystems()[0]->isEmitting());
    StepSeconds(2);
    EXPECT_TRUE(done);
    // By now the light has grown from 0 to full size; the tolerance allows for the last step of
    // the tween.
    EXPECT_NEAR(box_->raityLightImage->transform()->localScale().x, 1, 1e-3);
    const float turned = box_->raityLightImage->transform()->localEulerAngles().z;
    StepSeconds(1);
    EXPECT_NE(box_->raityLightImage->transform()->localEulerAngles().z, turned) << "the light keeps turning";
    box_->StopLightAnim();
    // Read right after the stop; a second later the angle must be the same, while before the stop
    // one second was enough to change it.
    const float stopped = box_->raityLightImage->transform()->localEulerAngles().z;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(box_->raityLightImage->transform()->localEulerAngles().z, stopped);
}

TEST_F(RewardBoxTest, ACancelledEffectWarnsAndStopsItsEmitterWhileACompletedOneKeepsIt) {
    engine::CancellationTokenSource cancel;
    // Meant to last 1.5 seconds and cancelled after 0.5, so the cancel meets both effects while
    // they are running.
    box_->PlayReadyEffectAsync(cancel.Token(), 1.5f).Forget();
    box_->PlayOpenEffectAsync(3, cancel.Token()).Forget();
    EXPECT_TRUE(log_->Contains("[OpenBox] Playing grand effect for reward level 3"));
    StepSeconds(0.5);
    cancel.Cancel();
    // The waiting effects notice the cancel when they next run, so the warnings need a frame or
    // two to appear.
    StepFrames(2);
    EXPECT_TRUE(log_->Contains("[OpenBox] Ready effect play was cancelled: "));
    EXPECT_TRUE(log_->Contains("[OpenBox] Effect play was cancelled: "));
    EXPECT_FALSE(box_->readyParticle->particleSystems()[0]->isEmitting());

    // A cancelled source stays cancelled, so the completed case needs a new one.
    engine::CancellationTokenSource keep;
    box_->PlayReadyEffectAsync(keep.Token(), 0.2f).Forget();
    // 0.5 seconds cover the whole 0.2-second effect, so this one ends by itself and its emitter
    // must stay on.
    StepSeconds(0.5);
    EXPECT_TRUE(box_->readyParticle->particleSystems()[0]->isEmitting());
    // 0.0046 is about one sixth cubed, so the expected speed is 0.5 + 9.5 * 0.0046 = 0.544. The
    // cubic curve starts slowly, and the speed has hardly left 0.5 when the short effect ends.
    EXPECT_NEAR(box_->readyAttractor->maxSpeed(), 0.5f + 9.5f * 0.0046f, 0.05f)
        << "InCubic from 0.5 toward 10";
    // Level 1 takes the basic effect where level 3 above took the grand one.
    box_->PlayOpenEffectAsync(1, keep.Token()).Forget();
    EXPECT_TRUE(log_->Contains("[OpenBox] Playing basic effect for reward level 1"));
}

}  // namespace
}  // namespace game
