/*
 * Builds small scenes in code for the developer tools that look at gifts: a preview browser, a
 * collision review, a check of the extra dock area, a screen size logger and the developer scene
 * lookup. Objects are created and wired inside a construction scope, and a stepped frame then lets
 * the components start with their references filled in. After that the tests call the tools
 * directly, or move the mouse and the clock, and read object state and the captured log. Screen
 * size and input are static, so the fixture sets them around each test.
 */
#include "game/DevTools/DebugManager.h"
#include "game/DevTools/DevScenes.h"
#include "game/DevTools/ExtraInventoryDebug.h"
#include "game/DevTools/GIftPreviewUI.h"
#include "game/DevTools/GiftCollisionReviewController.h"
#include "game/DevTools/ScreenDebugTest.h"
#include "game/Gifts/GiftModels.h"
#include "game/Level/Gifts/GiftTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace game {
namespace {

using engine::GameObject;

// Gives the tests a fixed portrait screen and clean input, plus helpers for a camera and a button.
class GiftDiagnosticsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The numbers below depend on this size: the panel limits are measured from a height of
        // 720, and the screen logger is expected to report 405 and 720.
        engine::Screen::SetSize(405, 720);
        engine::Input::Reset();
    }
    void TearDown() override {
        // An ASSERT can end a test while the mouse button is down; the reset keeps that press out
        // of the next test.
        engine::Input::Reset();
        RuntimeTest::TearDown();
    }
    engine::Camera* MainCamera(glm::vec3 at) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition(at);
        auto* camera = go->AddComponent<engine::Camera>();
        // Marked as the main camera because it is looked up through Camera::main().
        camera->SetIsMainCamera(true);
        return camera;
    }
    // The button gets its image as target graphic, as a button in a real layout would have.
    engine::Button* MakeButton(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        return button;
    }
};

// ---- the gift preview --------------------------------------------------------------------------------

TEST_F(GiftDiagnosticsTest, GiftPreviewBrowsesThreeGiftsAndTheNumberField) {
    // Five units in front of the first gift, which stands at the origin. The preview keeps this
    // distance for the other gifts.
    MainCamera({0, 0, -5});
    GIftPreviewUI* preview = nullptr;
    engine::InputField* field = nullptr;
    {
        // All references are assigned before the scope ends, so the preview does not start with a
        // half-filled set.
        engine::ConstructionScope scope;
        GameObject* root = GameObject::Create("Gifts");
        for (int i = 0; i < 3; ++i) {
            GameObject* gift = GiftTemplates::Build(1001 + i);
            gift->transform()->SetParent(root->transform(), false);
            // The gifts stand at x = 0, 4 and 8, far enough apart that the camera checks can tell
            // which one is in view.
            gift->transform()->SetLocalPosition({i * 4.0f, 0, 0});
        }
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<engine::RectTransform>();
        preview = ui->AddComponent<GIftPreviewUI>();
        preview->root = root;
        preview->prevBtn = MakeButton("prev");
        preview->nextBtn = MakeButton("next");
        preview->rotateBtn = MakeButton("rotate");
        GameObject* input = GameObject::Create("goto");
        input->AddComponent<engine::RectTransform>();
        field = input->AddComponent<engine::InputField>();
        preview->gotoText = field;
    }
    StepFrames(1);
    ASSERT_EQ(preview->Count(), 3);
    // The text is a common prefix of G_1001, G_1002 and G_1003, so one count covers all three.
    EXPECT_EQ(log_->Count("[GIftPreviewUI] Found element: G_100"), 3);
    // Kinematic bodies do not fall, so the gifts stay where the camera expects them.
    for (auto* body : GameObject::Find("Gifts")->GetComponentsInChildren<engine::Rigidbody>(true))
        EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(preview->CurrentTargetIndex(), 0);
    // The field shows the index plus one. Browsing does not wrap here: at the first gift the
    // previous button is off, at the last the next one.
    EXPECT_EQ(field->text(), "1");
    EXPECT_FALSE(preview->prevBtn->interactable());
    EXPECT_TRUE(preview->nextBtn->interactable());
    // The camera keeps its direction and distance to the selected gift.
    const engine::Transform* camera = engine::Camera::main()->transform();
    EXPECT_NEAR(glm::distance(camera->position(), glm::vec3(0, 0, 0)), 5.0f, 1e-3f);

    // 7 would be index 6, which is limited to the last one, 2. The field is rewritten to the
    // number really shown, 3.
    preview->OnGotoEdited("7");
    EXPECT_EQ(preview->CurrentTargetIndex(), 2);
    EXPECT_EQ(field->text(), "3");
    EXPECT_FALSE(preview->nextBtn->interactable());
    // The third gift is at x = 8, so the camera has moved sideways with it and is again 5 away.
    EXPECT_NEAR(glm::distance(camera->position(), glm::vec3(8, 0, 0)), 5.0f, 1e-3f);
    // Puts the bad text in the field without firing its event, so the handler runs just once, by
    // the call below.
    field->SetTextWithoutNotify("x");
    preview->OnGotoEdited("x");
    EXPECT_EQ(preview->CurrentTargetIndex(), 2);
    EXPECT_EQ(field->text(), "3") << "an unreadable entry restores the shown number";
    preview->prevBtn->onClick().Invoke();
    EXPECT_EQ(preview->CurrentTargetIndex(), 1);
    preview->rotateBtn->onClick().Invoke();
    EXPECT_FALSE(preview->IsRotating());
}

// A preview without a root logs the reason and counts no gifts. The other references stay unset
// too, apart from the next button, so starting must not depend on them.
TEST_F(GiftDiagnosticsTest, GiftPreviewWithoutARootShowsNothing) {
    GIftPreviewUI* preview = nullptr;
    {
        engine::ConstructionScope scope;
        preview = GameObject::Create("UI")->AddComponent<GIftPreviewUI>();
        preview->nextBtn = MakeButton("next");
    }
    StepFrames(1);
    EXPECT_TRUE(log_->Contains("[GIftPreviewUI] Root is not assigned."));
    EXPECT_EQ(preview->Count(), 0);
    // With nothing to browse there is no next gift, so the button is switched off.
    EXPECT_FALSE(preview->nextBtn->interactable());
}

// ---- the collision review ----------------------------------------------------------------------------

class GiftCollisionReviewTest : public GiftDiagnosticsTest {
  protected:
    // Three stations of one gift body each, resting on a floor.
    GiftCollisionReviewController* Make(int initialGift = 39) {
        // The camera looks at the first station from ten units away, which puts that station's
        // body near the middle of the screen.
        engine::Camera* camera = MainCamera({0, 0, -10});
        GiftCollisionReviewController* review = nullptr;
        {
            engine::ConstructionScope scope;
            review = GameObject::Create("Review")->AddComponent<GiftCollisionReviewController>();
            review->viewCamera = camera;
            // Kept on the controller so that the mesh mode test can recognise its draws by this
            // material.
            review->collisionMaterial = engine::Material::Create("Lit/GlossyClear");
            review->initialGift = initialGift;
            for (int i = 0; i < 3; ++i) {
                GameObject* station = GameObject::Create("Station" + std::to_string(i));
                // The stations are 50 apart and each floor is 10 wide, so bodies of different
                // stations cannot touch.
                station->transform()->SetPosition({i * 50.0f, 0, 0});
                GameObject* floor = GameObject::Create("Floor", station->transform());
                // The floor is 0.5 thick around y = -1, so its top lies at -0.75. The body starts
                // at y = 2 and has room for a visible fall.
                floor->transform()->SetLocalPosition({0, -1, 0});
                floor->AddComponent<engine::BoxCollider>()->SetSize({10, 0.5f, 10});
                GameObject* body = GameObject::Create("Body", station->transform());
                body->transform()->SetLocalPosition({0, 2, 0});
                // The model hangs below the body through this holder, so the rigidbody added to
                // the body moves the whole gift.
                GameObject* holder = GameObject::Create("[ROOT]", body->transform());
                GiftModels::CreateStageModel(1001 + i, 0, holder->transform());
                body->AddComponent<engine::Rigidbody>();
                review->stations.emplace_back(station);
            }
        }
        // The controller picks its initial station in this frame; before it there is no selection
        // to ask for.
        StepFrames(1);
        return review;
    }
    // Takes the first body of the selected station, which needs at least one; Make gives each
    // station exactly one. The result belongs to the current selection, so ask again after
    // changing it.
    engine::Rigidbody* Body(GiftCollisionReviewController* review) {
        return review->Bodies(review->Selected()).front().body.get();
    }
    // Gives the screen point in the same pixels that the mouse position uses and drops the depth.
    glm::vec2 PointerAt(GiftCollisionReviewController* review, const glm::vec3& world) {
        return glm::vec2(review->viewCamera->WorldToScreenPoint(world));
    }
};

// Numbers given by people count from 1 and are limited to the stations, while Selected counts from
// 0. Previous and Next wrap around at the ends; Go does not.
TEST_F(GiftCollisionReviewTest, SelectionWrapsAndGoKeepsToTheStations) {
    GiftCollisionReviewController* review = Make();
    EXPECT_EQ(review->Selected(), 2) << "initialGift 39 is clamped to the last station";
    EXPECT_EQ(review->Title()->text(), "Gift 3 / 3 - four levels");
    review->SelectGift(0);
    review->Previous();
    EXPECT_EQ(review->Selected(), 2) << "previous on the first: the last";
    review->Next();
    EXPECT_EQ(review->Selected(), 0) << "next on the last: the first";
    EXPECT_EQ(review->GiftNumber(), "1");
    review->Go("2");
    EXPECT_EQ(review->Selected(), 1);
    for (const char* typed : {"0", "-4"}) {
        // Moves away first, so that ending on index 0 is the work of the typed entry and not a
        // leftover.
        review->Go("3");
        review->Go(typed);
        EXPECT_EQ(review->Selected(), 0) << typed;
    }
    review->Go("99");
    EXPECT_EQ(review->Selected(), 2);
    // An entry that is no number changes nothing. The selection stays on the last station and does
    // not fall back to the first.
    review->Go("x");
    EXPECT_EQ(review->Selected(), 2);
    // Only the selected station is active.
    EXPECT_TRUE(review->stations[2]->activeSelf());
    EXPECT_FALSE(review->stations[0]->activeSelf());
    EXPECT_FALSE(review->stations[1]->activeSelf());
}

// Pausing makes the body kinematic, dragging switches its gravity off, and each state is undone by
// its own counterpart: the release restores gravity, and dropping again ends the pause.
TEST_F(GiftCollisionReviewTest, PauseDragWhilePausedAndDropAgain) {
    GiftCollisionReviewController* review = Make(1);
    engine::Rigidbody* body = Body(review);
    // The controller remembers where each body began. The value is copied here before the fall and
    // is compared again after DropAgain.
    const glm::vec3 start = review->Bodies(0).front().position;
    StepSeconds(1.0);  // it falls onto the floor
    // Half a unit is well below the possible fall, so the check does not depend on the height of
    // the model.
    EXPECT_LT(body->transform()->position().y, start.y - 0.5f);

    review->TogglePause();
    EXPECT_TRUE(review->Paused());
    EXPECT_TRUE(body->isKinematic());

    // Press on the body, outside the panel, move, release.
    const glm::vec3 at = body->transform()->position();
    const glm::vec2 pointer = PointerAt(review, at);
    // A press inside the panel starts no drag, so the test stops here if the body happens to lie
    // under it.
    ASSERT_FALSE(GiftCollisionReviewController::InsidePanel(pointer, 720));
    engine::Input::SetMousePosition(pointer);
    engine::Input::SetMouseButton(0, true);
    // The frame has to run with the button down and the pointer already on the body; that is when
    // the drag begins.
    StepFrames(1);
    ASSERT_EQ(review->DraggedBody(), body);
    EXPECT_FALSE(body->useGravity());
    // The pointer moves 40 pixels right and 60 up. The check asks only for a clear movement, not
    // for an exact place.
    engine::Input::SetMousePosition(pointer + glm::vec2(40, 60));
    StepFrames(1);
    EXPECT_GT(glm::distance(body->transform()->position(), at), 0.3f) << "it follows the pointer";
    engine::Input::SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_EQ(review->DraggedBody(), nullptr);
    EXPECT_TRUE(body->isKinematic()) << "still paused after the release";
    EXPECT_TRUE(body->useGravity());

    review->DropAgain();
    EXPECT_FALSE(review->Paused());
    EXPECT_FALSE(body->isKinematic());
    // No frame has run since DropAgain, so the body has not started to fall and must be exactly at
    // its start.
    EXPECT_NEAR(glm::distance(body->transform()->position(), start), 0.0f, 1e-4f);
}

// The panel covers the upper left corner, and a press there belongs to the panel even while
// dragging is otherwise possible.
TEST_F(GiftCollisionReviewTest, APressInsideThePanelNeverDrags) {
    GiftCollisionReviewController* review = Make(1);
    review->TogglePause();
    // The panel's corner of the screen: x < 360 and less than 265 from the top.
    EXPECT_TRUE(GiftCollisionReviewController::InsidePanel({359, 720 - 264}, 720));
    // Both limits are exclusive. This point is high enough but sits on x = 360, and the next is
    // far enough left but exactly 265 from the top, so both are outside.
    EXPECT_FALSE(GiftCollisionReviewController::InsidePanel({360, 720 - 100}, 720));
    EXPECT_FALSE(GiftCollisionReviewController::InsidePanel({100, 720 - 265}, 720));
    // Move the camera so that the body sits under the panel, then press on it.
    engine::Rigidbody* body = Body(review);
    const glm::vec2 pointer = PointerAt(review, body->transform()->position());
    // x is at most 200 and the point is 100 pixels below the top, so it lies within both limits of
    // the panel.
    engine::Input::SetMousePosition({std::min(pointer.x, 200.0f), 720 - 100});
    engine::Input::SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_EQ(review->DraggedBody(), nullptr);
    engine::Input::SetMouseButton(0, false);
    StepFrames(1);
}

// Mode 1 swaps the visible models for their collision meshes, and mode 0 brings the models back.
TEST_F(GiftCollisionReviewTest, TheCollisionMeshModeHidesTheModelsAndDrawsTheMeshes) {
    GiftCollisionReviewController* review = Make(1);
    review->SetDisplayMode(1);
    for (auto* renderer : review->stations[0]->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_FALSE(renderer->enabled());
    // The meshes are submitted while a frame runs, and the list below holds the current frame, so
    // it is read before another step.
    StepFrames(1);
    int drawn = 0;
    // Counts a draw only with the review's material, in the review's camera and with triangles in
    // the first submesh.
    for (const auto& draw : engine::Graphics::DrawsForCurrentFrame())
        if (draw.material == review->collisionMaterial && draw.camera == review->viewCamera.get() &&
            !draw.mesh->GetTriangles(0).empty())
            ++drawn;  // the hull's surface, not its points
    // At least one, because the number of collision meshes depends on the gift model.
    EXPECT_GE(drawn, 1);
    review->SetDisplayMode(0);
    for (auto* renderer : review->stations[0]->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_TRUE(renderer->enabled());
}

// ---- the extra dock area check and the screen size ---------------------------------------------------

TEST_F(GiftDiagnosticsTest, ExtraInventoryDebugFindsNothingOnceThenHides) {
    MainCamera({0, 0, -10});
    // A layer has a number, but the check wants a mask: the bit at that number is set further
    // down.
    const int dynamic = engine::LayerMask::NameToLayer("Dynamic");
    GameObject* gift = GameObject::Create("Gift");
    gift->transform()->SetPosition({5, 0, 0});  // outside the box
    gift->AddComponent<engine::BoxCollider>();
    gift->SetLayer(dynamic);
    ExtraInventoryDebug* check = nullptr;
    GameObject* area = nullptr;
    {
        engine::ConstructionScope scope;
        area = GameObject::Create("ExtraArea");
        // Two units wide around the origin, so it reaches from -1 to 1. The gift at x = 5 is
        // outside, and at 0.5 it is inside.
        area->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        check = area->AddComponent<ExtraInventoryDebug>();
        check->targetLayer = 1 << dynamic;
        // Named separately so that an empty result can explain itself: the log gives this object's
        // position and whether its layer matches.
        check->testObject = gift;
    }
    StepFrames(1);
    EXPECT_TRUE(log_->Contains("[ExtraArea] 已启用，准备开始检测"));
    EXPECT_TRUE(log_->Contains("[ExtraArea] 将在 1 秒后开始检测..."));
    EXPECT_TRUE(log_->Contains("已自动设置为触发器"));
    // Covers the announced delay of one second and leaves some frames in which the detection runs.
    StepSeconds(1.2);
    EXPECT_TRUE(log_->Contains("[ExtraArea] 开始检测目标层级: Dynamic"));
    // Several frames pass after the delay, yet the message appears once, because the area hides
    // itself after the first empty result.
    EXPECT_EQ(
        log_->Count("[ExtraArea] 未检测到物体！检测范围：中心=(0.00, 0.00, 0.00)，大小=(2.00, 2.00, 2.00)"),
        1);
    EXPECT_EQ(
        log_->Count(
            "测试物体检查：Gift\n  位置：(5.00, 0.00, 0.00)（超出范围）\n  层级：Dynamic（匹配目标层级）"),
        1);
    EXPECT_FALSE(area->activeSelf());
    EXPECT_EQ(log_->Count("[ExtraArea] 已隐藏（未检测到物体）"), 1);
    // Hiding also resets the detection, so enabling the area again begins with a fresh delay.
    EXPECT_FALSE(check->IsDetectionStarted());

    // Enabled again with the gift inside: it reports it every frame.
    gift->transform()->SetPosition({0.5f, 0, 0});
    area->SetActive(true);
    // The full delay has to pass a second time before the gift can be reported.
    StepSeconds(1.2);
    // A hit does not hide the area, so the report repeats and its number depends on the frames
    // run; hence at least one.
    EXPECT_GE(log_->Count("[ExtraArea] 检测到 1 个物体："), 1);
    EXPECT_TRUE(log_->Contains(" - Gift（层级：Dynamic，位置：(0.50, 0.00, 0.00)）"));
    EXPECT_TRUE(area->activeSelf());
}

// The logger compares the width with the last one it saw. A new height is reported too, but only
// together with a changed width.
TEST_F(GiftDiagnosticsTest, ScreenDebugTestLogsTheSizeAndWidthChangesOnly) {
    {
        engine::ConstructionScope scope;
        GameObject::Create("Screen")->AddComponent<ScreenDebugTest>();
    }
    StepFrames(1);
    EXPECT_TRUE(log_->Contains("[ScreenDebugTest] Awake Screen.width = 405"));
    EXPECT_TRUE(log_->Contains("[ScreenDebugTest] Start Screen.height = 720"));
    engine::Screen::SetSize(405, 800);
    // Two frames, so that a late reaction would be seen as well.
    StepFrames(2);
    EXPECT_FALSE(log_->Contains("Changed")) << "a change of height alone is not logged";
    engine::Screen::SetSize(500, 800);
    StepFrames(2);
    // Once over two frames: the new width is remembered after it is logged. The height line shows
    // 800, set during the earlier silent change.
    EXPECT_EQ(log_->Count("[ScreenDebugTest] Changed Screen.width = 500"), 1);
    EXPECT_EQ(log_->Count("[ScreenDebugTest] Changed Screen.height = 800"), 1);
}

TEST_F(GiftDiagnosticsTest, DevScenesOpenOnlyInBuildsWithTheTools) {
    // An unknown name gives no scene in either kind of build, and the log says which name was
    // asked for.
    EXPECT_EQ(DevScenes::FirstSceneFor("Nope"), std::nullopt);
    EXPECT_TRUE(log_->Contains("[DevScenes] No developer scene \"Nope\""));
    const std::optional<std::string> review = DevScenes::FirstSceneFor("GiftCollisionReview");
    // The same test runs in both kinds of build. With the tools a known name returns the scene to
    // open; without them it returns nothing, just like an unknown one.
    if (DebugManager::DebugToolsEnabled)
        EXPECT_EQ(review, "GiftCollisionReview");
    else
        EXPECT_EQ(review, std::nullopt);
}

}  // namespace
}  // namespace game
