// Touch picking in the level scene with physics running and touches at screen points: the highlight
// follows the finger and a lift over the highlighted gift taps it; lifting elsewhere, a refusing
// tutorial, a paused picker or an unclickable gift tap nothing; the highlight restores the renderer's
// own overrides.
#include "tests/support/level/LevelHarness.h"
#include "tests/support/OnboardingFakes.h"

#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace game {
namespace {

// Drives touches through a running level and checks what the picker lights and what lands in the
// dock. SetUp starts the level, lets the gifts come to rest and keeps the picker and the dock;
// Visible then supplies gifts with screen points where a ray really meets them, and Down and Up
// press and lift at such points, stepping the scene so that it reacts before the checks.
// HudPressOverGift reuses these helpers on a fuller box and also counts gift clicks. Points are
// only good while the gifts lie still, so tests look them up after the level has settled.
class PickingTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 24;
        // The counts have to add up to totalModels: 4 kinds of 6 gifts make 24.
        options.gifts = {{1001, 6}, {1002, 6}, {1003, 6}, {1004, 6}};
        options.physics = true;
        StartLevel(options);
        // A fatal failure in SetUp skips the test body, so tests can use the pointers below
        // without checking them; TearDown still runs.
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(120);  // the heap settles
        picker_ = ObjectHighlight::Instance();
        dock_ = Inventory::Existing();
        ASSERT_NE(picker_, nullptr);
        ASSERT_NE(dock_, nullptr);
        ASSERT_FALSE(picker_->isPause);
    }
    void TearDown() override {
        OnboardingRunner::Reset();
        LevelTest::TearDown();
    }
    // Gifts a ray from the level camera through their own centre meets first, with that point.
    std::vector<std::pair<ElementPrefab*, glm::vec2>> Visible() const {
        std::vector<std::pair<ElementPrefab*, glm::vec2>> found;
        const engine::Camera* camera = engine::Camera::main();
        // Only these two layers stop the ray. The front wall test below casts without a mask
        // because there the wall itself has to count.
        const int mask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
        for (ElementPrefab* gift : Gifts()) {
            // The ray goes through the projected centre, so a gift that shows only at its edge is
            // left out of the list.
            const glm::vec3 s = camera->WorldToScreenPoint(gift->transform()->position());
            const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({s.x, s.y}),
                                                      std::numeric_limits<float>::infinity(), mask);
            // The collider may sit on a child, so its gift is looked up through the parents.
            // Comparing with this gift drops one whose centre is covered by another.
            if (hit && hit->collider && hit->collider->GetComponentInParent<ElementPrefab>(true) == gift)
                found.emplace_back(gift, glm::vec2(s.x, s.y));
        }
        return found;
    }
    void Down(glm::vec2 at) {
        // The touch stays down after this call, so a test can move it or step further before it
        // lifts.
        engine::Input::SetTouch(0, at, true);
        Step();
    }
    void Up(glm::vec2 at) {
        // The same finger 0 that Down pressed. The point may differ from the pressed one, which is
        // how tests lift away from a gift.
        engine::Input::SetTouch(0, at, false);
        Step();
    }
    int Occupied() const { return dock_->OccupiedCount(); }

    ObjectHighlight* picker_ = nullptr;
    Inventory* dock_ = nullptr;
};

TEST_F(PickingTest, ATouchOnAGiftSendsItToTheDock) {
    auto visible = Visible();
    // Stops here on an empty list, since visible[0] below would read past its end.
    ASSERT_FALSE(visible.empty());
    ElementPrefab* gift = visible[0].first;
    Down(visible[0].second);
    // The picker holds the gift's active model, not the object that carries the ElementPrefab.
    EXPECT_EQ(picker_->highlightedObject.get(), gift->activeModel.get());
    Up(visible[0].second);
    EXPECT_EQ(Occupied(), 1);
    EXPECT_EQ(dock_->slotValues[0], gift->id);
    EXPECT_EQ(picker_->highlightedObject.get(), nullptr);
    EXPECT_TRUE(gift->transform()->IsChildOf(dock_->ItemsWorldContainer.get()));
}

// Leaves one gift by the wall, proves that an unmasked ray meets the wall first, and only then
// taps at that same point.
TEST_F(PickingTest, AGiftLyingAgainstTheFrontWallShowsThroughItAndCanBeTapped) {
    // The camera looks down over the front wall (the camera's side): it stands between the camera and
    // a gift on the floor beside it. Left alone there, such a gift was out of sight and out of reach,
    // and a level whose last gifts lay there could neither go on nor end.
    std::vector<ElementPrefab*> gifts = Gifts();
    ASSERT_GE(gifts.size(), 2u);
    ElementPrefab* gift = gifts.front();
    // With the others gone, nothing but the wall can cover this gift, and an occupied slot can
    // only be its own.
    for (ElementPrefab* other : gifts)
        if (other != gift) engine::Object::DestroyImmediate(other->gameObject());
    engine::Transform* upper = Director()->Upperbox->transform();
    engine::GameObject* front = Director()->Upperbox->wall1.get();
    ASSERT_NE(front, nullptr);
    const float innerFace = -GameScene::kInnerHalfWidth;
    // The point is local to the upper box: 0.45 inwards from the wall's inner face and 0.4 up, so
    // the gift drops to the floor close to the wall. TransformPoint carries it into the world.
    const glm::vec3 beside = upper->TransformPoint({0.3f, 0.4f, innerFace + 0.45f});
    auto* body = gift->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Body and transform get the same place so that they agree, and the speed left from the heap
    // is cleared so that the gift does not drift off.
    body->SetPosition(beside);
    body->SetVelocity(glm::vec3(0));
    gift->transform()->SetPosition(beside);
    Step(90);  // it settles on the floor by the wall

    const engine::Camera* camera = engine::Camera::main();
    // Projected only after the gift has settled, because it no longer lies at the point where it
    // was put.
    const glm::vec3 s = camera->WorldToScreenPoint(gift->transform()->position());
    const auto first = engine::Physics::Raycast(camera->ScreenPointToRay({s.x, s.y}));
    ASSERT_TRUE(first && first->collider);
    // Without the wall in front, the tap below would prove nothing about reaching through it.
    ASSERT_EQ(first->collider->gameObject(), front) << "the front wall stands in front of the gift";

    const auto* pane = front->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(pane->sharedMaterial()->shader()->blend(), engine::BlendMode::Opaque) << "seen through";
    Down({s.x, s.y});
    Up({s.x, s.y});
    ASSERT_EQ(Occupied(), 1) << "the tap reaches it";
    EXPECT_EQ(dock_->slotValues[0], gift->id);
}

TEST_F(PickingTest, TheHighlightFollowsTheFingerAndTheLiftTapsTheGiftUnderIt) {
    auto visible = Visible();
    ASSERT_GE(visible.size(), 2u);
    auto [a, pa] = visible[0];
    auto [b, pb] = visible[1];
    Down(pa);
    // A second pressed touch at another point moves the finger without a lift, so the press that
    // began on A goes on over B.
    engine::Input::SetTouch(0, pb, true);  // slides to B
    Step();
    EXPECT_EQ(picker_->highlightedObject.get(), b->activeModel.get());
    Up(pb);
    ASSERT_EQ(Occupied(), 1);
    EXPECT_TRUE(b->transform()->IsChildOf(dock_->ItemsWorldContainer.get()));
    // The place of the lift decides, not the place of the press: A stays where it was.
    EXPECT_FALSE(a->transform()->IsChildOf(dock_->ItemsWorldContainer.get()));
}

// The three cases share one gift and one point. That works because each leaves the dock empty and
// the gift in its place.
TEST_F(PickingTest, NothingIsTappedWhenTheLiftMissesTheTutorialRefusesOrTheGiftCannotBeClicked) {
    auto visible = Visible();
    ASSERT_FALSE(visible.empty());
    auto [gift, at] = visible[0];

    Down(at);
    Up({1, 1});  // off every gift
    EXPECT_EQ(Occupied(), 0);
    EXPECT_EQ(picker_->highlightedObject.get(), nullptr) << "the highlight goes";

    {
        // The dialog lives only to the end of this block, so it has no part in the case after it.
        testing_support::ScopedChoiceDialog dialog;
        Down(at);
        Up(at);
        EXPECT_EQ(Occupied(), 0);
        EXPECT_EQ(picker_->highlightedObject.get(), nullptr);
    }

    // This flag is not set back, so this case comes last.
    gift->activeModel->GetComponent<Object>()->canClick = false;
    Down(at);
    EXPECT_EQ(picker_->highlightedObject.get(), gift->activeModel.get()) << "it highlights";
    Up(at);
    EXPECT_EQ(Occupied(), 0) << "but cannot be tapped";
}

TEST_F(PickingTest, APausedPickerShowsNoHighlightAndTapsNothing) {
    auto visible = Visible();
    ASSERT_FALSE(visible.empty());
    picker_->isPause = true;
    // The HUD writes the flag every frame from whether gameplay is live: hold it off by a screen.
    GamePanel* hud = GamePanel::Instance();
    engine::GameObject* screen = engine::GameObject::Create("SetPanel", hud->transform());
    // An active object in one of the HUD's screen fields counts as an open screen, which keeps
    // gameplay from being live.
    hud->SetPanel = screen;
    Down(visible[0].second);
    EXPECT_EQ(picker_->highlightedObject.get(), nullptr);
    Up(visible[0].second);
    EXPECT_EQ(Occupied(), 0);
    // Shows that the flag held through the steps in Down and Up; had it been cleared, the checks
    // above would not be about a paused picker.
    EXPECT_TRUE(picker_->isPause);
}

// Takes two gifts: one whose renderer already carries an override, and one without a block, which
// has to end without one again.
TEST_F(PickingTest, TheHighlightPulsesThroughTheRenderersBlockAndGivesItsOwnBack) {
    auto visible = Visible();
    ASSERT_GE(visible.size(), 2u);
    auto* own = visible[0].first->activeModel->GetComponent<engine::MeshRenderer>();
    engine::MaterialPropertyBlock block;
    // An override of another property than the tint, so the test can tell adding to the block from
    // replacing it.
    block.SetFloat("_Smoothness", 0.25f);
    own->SetPropertyBlock(block);
    const auto* shared = own->sharedMaterial();
    const engine::Color sharedTint = shared->GetColor("_BaseColorTint");

    Down(visible[0].second);
    Step(12);  // the pulse moves towards white
    engine::MaterialPropertyBlock pulsing;
    own->GetPropertyBlock(pulsing);
    EXPECT_TRUE(pulsing.HasColor(engine::Shader::PropertyToID("_BaseColorTint")));
    // The pulse adds its tint beside the value already there: 0.25 is still in the block.
    EXPECT_FLOAT_EQ(pulsing.GetFloat(engine::Shader::PropertyToID("_Smoothness")), 0.25f);
    Up({1, 1});
    engine::MaterialPropertyBlock after;
    own->GetPropertyBlock(after);
    // Compares whole blocks, so a tint left behind would fail even if it had its old colour.
    EXPECT_EQ(after, block) << "exactly its own overrides";
    EXPECT_EQ(shared->GetColor("_BaseColorTint"), sharedTint) << "the shared material is never touched";

    auto* bare = visible[1].first->activeModel->GetComponent<engine::MeshRenderer>();
    ASSERT_FALSE(bare->HasPropertyBlock());
    Down(visible[1].second);
    Step(6);
    EXPECT_TRUE(bare->HasPropertyBlock());
    Up({1, 1});
    // The block has to be gone, not merely emptied.
    EXPECT_FALSE(bare->HasPropertyBlock());
}

// A full box with the lucky star's visitor over it: a press on a HUD button that lies over gifts goes to
// the button alone, never also to the gift under it.
class HudPressOverGift : public PickingTest {
  protected:
    // Calls the LevelTest setup directly, because PickingTest's own would start the level of 24
    // gifts. The picker and the dock therefore have to be fetched again here.
    void SetUp() override {
        testing_support::LevelTest::SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 150;
        // Six kinds of 25 gifts make the 150 of totalModels.
        for (int id = 1001; id <= 1006; ++id) options.gifts.emplace_back(id, 25);
        options.physics = true;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(240);
        picker_ = ObjectHighlight::Instance();
        dock_ = Inventory::Existing();
        ASSERT_NE(picker_, nullptr);
        ASSERT_NE(dock_, nullptr);
        star_ = GamePanel::Instance()->AngelStar.get();
        ASSERT_NE(star_, nullptr);
        ASSERT_TRUE(star_->RequestTutorialOffer());
        Step(120);  // the visitor flies in over the box
        ASSERT_EQ(star_->State, OfferState::Visiting);
        // Subscribed last, once the level and the visitor are in place, so the count covers the
        // test's own taps.
        EventManager::OnObjectClicked.Subscribe(onClicked_);
    }
    void TearDown() override {
        // The delegate captures this fixture, so it has to be off the event before the fixture
        // goes.
        EventManager::OnObjectClicked.Unsubscribe(onClicked_);
        PickingTest::TearDown();
    }
    // A point of the button where it is the topmost press target and a gift lies under it.
    static std::optional<glm::vec2> OverAGift(engine::Button* button) {
        const engine::Camera* camera = engine::Camera::main();
        const engine::EventSystem* events = engine::EventSystem::current();
        const int mask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
        auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
        const engine::Canvas* canvas = button->GetComponentInParent<engine::Canvas>();
        if (!rect || !camera || !events) return std::nullopt;
        const auto corners = rect->GetWorldCorners();
        // Samples start at 0.1 and end before 1, which keeps them off the button's edges.
        for (float u = 0.1f; u < 1; u += 0.1f)
            for (float v = 0.1f; v < 1; v += 0.1f) {
                // Corner 0 is the origin, corner 1 gives the v direction and corner 3 the u
                // direction. With corners at (0,0), (0,100) and (200,0), u = 0.2 and v = 0.1 give
                // (40,10).
                const glm::vec3 world =
                    corners[0] + (corners[1] - corners[0]) * v + (corners[3] - corners[0]) * u;
                const glm::vec2 at = engine::RectTransformUtility::WorldToScreenPoint(
                    canvas ? canvas->worldCamera() : nullptr, world);
                // Another press target may cover part of the button; such points would test the
                // wrong one.
                if (events->PressTargetAt(at) != button->gameObject()) continue;
                const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(at),
                                                          std::numeric_limits<float>::infinity(), mask);
                // Any gift will do here, while Visible asks for one particular gift.
                if (hit && hit->collider && hit->collider->GetComponentInParent<ElementPrefab>(true))
                    return at;
            }
        return std::nullopt;
    }

    AngelStarManager* star_ = nullptr;
    int clicked_ = 0;
    // Kept as a member so that TearDown can unsubscribe the same delegate that SetUp subscribed.
    engine::Delegate<void(game::Object*)> onClicked_{[this](game::Object*) { ++clicked_; }};
};

TEST_F(HudPressOverGift, ATapOnEachHudButtonOverTheBoxPressesTheButtonAndTakesNoGift) {
    // Counts the buttons really tapped, so a loop that skipped them all cannot pass.
    int tested = 0;
    for (engine::Button* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->interactable()) continue;
        // Looked up anew for each button, as the gifts and the visitor may have moved since the
        // last tap.
        const std::optional<glm::vec2> at = OverAGift(button);
        if (!at) continue;
        SCOPED_TRACE(button->gameObject()->RawName());
        ++tested;
        int presses = 0;
        button->onClick().AddListener([&presses] { ++presses; });
        Down(*at);
        EXPECT_EQ(picker_->highlightedObject.get(), nullptr) << "the gift under the button is not lit";
        Up(*at);
        EXPECT_EQ(presses, 1) << "the button takes the tap";
        // The count is not reset between buttons, so zero here covers the earlier taps too.
        EXPECT_EQ(clicked_, 0) << "and no gift does";
        EXPECT_EQ(Occupied(), 0);
        // Back to play: the visitor's tap opened its offer.
        if (star_->IsOfferOpen()) star_->CloseOffer();
        Step(60);
    }
    EXPECT_GE(tested, 1) << "the lucky star's visitor lies over the box";

    // A button whose action leaves play running (the visitor's offer pauses it): its tap takes no gift.
    engine::RectTransform* cover =
        engine::UIFactory::CreateStretched("Cover", GamePanel::Instance()->transform());
    // As first sibling it lies beneath the HUD's other children, so the real buttons keep their
    // presses.
    cover->SetAsFirstSibling();
    // A clear image gives the press something to hit without hiding the box.
    cover->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    auto* plain = cover->gameObject()->AddComponent<engine::Button>();
    int plainPresses = 0;
    plain->onClick().AddListener([&plainPresses] { ++plainPresses; });
    Step();
    for (const auto& [gift, at] : Visible()) {
        // Skips gifts that lie under another HUD element; the cover itself has to be the target.
        if (engine::EventSystem::current()->PressTargetAt(at) != cover->gameObject()) continue;
        Down(at);
        Up(at);
        EXPECT_EQ(plainPresses, 1);
        EXPECT_EQ(clicked_, 0);
        EXPECT_EQ(Occupied(), 0);
        break;
    }
    // Stays 0 when no gift qualified above, so the loop cannot pass without a tap.
    ASSERT_EQ(plainPresses, 1) << "no gift lay under the cover alone";
    // The stretched cover would otherwise go on catching presses all over the box.
    engine::Object::DestroyImmediate(cover->gameObject());
    Step();

    // A tap beside the interface still takes its gift.
    for (const auto& [gift, at] : Visible()) {
        if (engine::EventSystem::current()->PressTargetAt(at)) continue;
        Down(at);
        Up(at);
        // Exactly one, because every tap before this one left the count at zero.
        EXPECT_EQ(clicked_, 1);
        EXPECT_EQ(Occupied(), 1);
        EXPECT_EQ(dock_->slotValues[0], gift->id);
        break;
    }
}

}  // namespace
}  // namespace game
