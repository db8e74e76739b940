// The 2D skeleton runtime: reading the format, sampling timelines at key times, events and completions
// as time passes (big steps, loops, replaced plays, time scales), skins with the default fallback and a
// composed skin, and the canvas graphic under the null renderer.
#include "engine/anim2d/AnimationState.h"
#include "engine/anim2d/Skeleton.h"
#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/anim2d/SkeletonJson.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The arm turns a quarter in a second (linear), jumps 10 to the right at its end (stepped) and grows
// along InQuad; the hand appears at 0.5 and fades out; "pop" fires at 0.6. "spin" loops every 0.5 s
// with "tick" at 0.25.
constexpr const char* kSkeleton = R"({
  "skeleton": {"name": "Test", "width": 100, "height": 100},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 0}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "hand", "bone": "arm"},
            {"name": "frame", "bone": "root", "attachment": "frame", "color": "#FFFFFF80"}],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"sprite": "a", "width": 20, "height": 10}},
      "hand": {"hand": {"sprite": "a", "x": 5, "width": 2, "height": 2}},
      "frame": {"frame": {"type": "mesh", "sprite": "b", "vertices": [-1, -1, -1, 1, 1, 1, 1, -1],
                          "uvs": [0, 0, 0, 1, 1, 1, 1, 0], "triangles": [0, 1, 2, 2, 3, 0]}}}},
    {"name": "red", "attachments": {
      "body": {"body": {"sprite": "b", "width": 40, "height": 10, "color": "#FF0000"}}}}],
  "events": {"pop": {"int": 7}, "tick": {}},
  "animations": {
    "move": {
      "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 10, "y": 0}],
        "scale": [{"time": 0, "x": 1, "y": 1, "curve": "InQuad"}, {"time": 1, "x": 3, "y": 3}]}},
      "slots": {"hand": {"attachment": [{"time": 0.5, "name": "hand"}],
                         "color": [{"time": 0.5, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]}},
      "events": [{"time": 0.6, "name": "pop"}]},
    "spin": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 360}]}},
             "events": [{"time": 0.25, "name": "tick"}]}
  }
})";

class Anim2DTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        textures_["a"] = std::make_shared<Texture2D>(4, 4);
        textures_["b"] = std::make_shared<Texture2D>(8, 8);
        SkeletonJson::SetSpriteResolver([this](const std::string& path) -> std::shared_ptr<Sprite> {
            auto it = textures_.find(path);
            return it == textures_.end() ? nullptr : Sprite::Create(it->second);
        });
        data_ = SkeletonJson::ReadText(kSkeleton, "test");
        ASSERT_TRUE(data_);
        skeleton_ = std::make_unique<Skeleton>(data_);
        state_ = std::make_unique<AnimationState>(data_);
        state_->Event.Add([this](TrackEntry& e, const AnimationEvent& ev) {
            trace_ += e.animation().name + ":" + ev.name() + ";";
        });
        state_->Complete.Add([this](TrackEntry& e) { trace_ += e.animation().name + ":complete;"; });
    }
    void TearDown() override {
        SkeletonJson::SetSpriteResolver({});
        RuntimeTest::TearDown();
    }
    void Step(float dt) {
        state_->Update(dt);
        state_->Apply(*skeleton_);
        skeleton_->UpdateWorldTransform();
    }

    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::shared_ptr<SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::string trace_;
};

TEST_F(Anim2DTest, TimelinesSampleTheirKeysAlongTheirCurves) {
    struct Case {
        float time;
        float rotation, x, scale;
        bool handShown;
        float handAlpha;
    };
    // Linear rotation, a stepped move that waits for its next key, InQuad growth (1 + 2 t²), the
    // attachment from its key on, the colour from its first key until then.
    const Case cases[] = {
        {0.0f, 0, 10, 1.0f, false, 1}, {0.25f, 22.5f, 10, 1.125f, false, 1},
        {0.5f, 45, 10, 1.5f, true, 1}, {0.75f, 67.5f, 10, 2.125f, true, 0.5f},
        {1.0f, 90, 20, 3.0f, true, 0}, {2.0f, 90, 20, 3.0f, true, 0},  // a single play holds its end
    };
    state_->SetAnimation(0, "move", false);
    float now = 0;
    for (const Case& c : cases) {
        Step(c.time - now);
        now = c.time;
        SCOPED_TRACE(c.time);
        Bone* arm = skeleton_->FindBone("arm");
        EXPECT_NEAR(arm->rotation, c.rotation, 1e-3);
        EXPECT_NEAR(arm->x, c.x, 1e-4);
        EXPECT_NEAR(arm->scaleX, c.scale, 1e-4);
        Slot* hand = skeleton_->FindSlot("hand");
        EXPECT_EQ(hand->attachment() != nullptr, c.handShown);
        EXPECT_NEAR(hand->color.a, c.handAlpha, 1e-4);
    }
    // The world transform follows: at 90° the arm's x axis points up.
    Bone* arm = skeleton_->FindBone("arm");
    glm::vec2 tip = arm->LocalToWorld({1, 0});
    EXPECT_NEAR(tip.x, 20, 1e-4);
    EXPECT_NEAR(tip.y, 3, 1e-4);
}

TEST_F(Anim2DTest, AnEventAndTheCompletionFireOnceWhenOneStepJumpsPastBoth) {
    auto entry = state_->SetAnimation(0, "move", false);
    int own = 0;
    entry->Complete.Add([&](TrackEntry&) { ++own; });
    Step(0.3f);
    EXPECT_EQ(trace_, "");
    Step(5.0f);  // past "pop" at 0.6 and the end at 1.0
    EXPECT_EQ(trace_, "move:pop;move:complete;");
    Step(1.0f);
    Step(0);
    EXPECT_EQ(trace_, "move:pop;move:complete;") << "a single play completes once";
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(entry->IsComplete());
}

TEST_F(Anim2DTest, ALoopCompletesAtTheEndOfEveryLoopWithItsEventsInEach) {
    state_->SetAnimation(0, "spin", true);
    Step(0.3f);
    EXPECT_EQ(trace_, "spin:tick;");
    trace_.clear();
    Step(1.0f);  // 0.3 -> 1.3: two loop ends and two ticks (0.75, 1.25)
    EXPECT_EQ(trace_, "spin:complete;spin:tick;spin:complete;spin:tick;");
    EXPECT_EQ(state_->GetCurrent(0)->completedCount(), 2);
    EXPECT_NEAR(skeleton_->FindBone("arm")->rotation, 0.3f / 0.5f * 360.0f, 1e-2);
}

TEST_F(Anim2DTest, AReplacedPlayReportsNothingMoreAndItsSlotsReturnToSetup) {
    auto first = state_->SetAnimation(0, "move", false);
    int firstDone = 0;
    first->Complete.Add([&](TrackEntry&) { ++firstDone; });
    Step(0.55f);
    ASSERT_TRUE(skeleton_->FindSlot("hand")->attachment());
    state_->SetAnimation(0, "spin", false);
    Step(2.0f);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(trace_, "spin:tick;spin:complete;");
    EXPECT_FALSE(skeleton_->FindSlot("hand")->attachment()) << "the slot the old play keyed is reset";

    // A play started from a completion listener replaces the one completing: nothing of the old one
    // is reported after it.
    trace_.clear();
    auto chained = state_->SetAnimation(0, "move", false);
    chained->Event.Add([&](TrackEntry&, const AnimationEvent&) { state_->SetAnimation(0, "spin", true); });
    Step(1.5f);
    EXPECT_EQ(trace_, "move:pop;") << "the event started a new play; move's completion never came";
    EXPECT_EQ(&state_->GetCurrent(0)->animation(), data_->FindAnimation("spin"));
}

TEST_F(Anim2DTest, TimeScalesMultiplyAndZeroStopsThePlay) {
    state_->SetAnimation(0, "move", false)->timeScale = 2;
    state_->timeScale = 0.25f;
    Step(1.0f);  // half a second of the animation
    EXPECT_NEAR(skeleton_->FindBone("arm")->rotation, 45, 1e-3);
    state_->timeScale = 0;
    Step(10);
    EXPECT_NEAR(skeleton_->FindBone("arm")->rotation, 45, 1e-3);
    EXPECT_EQ(trace_, "");
    EXPECT_FALSE(state_->SetAnimation(0, "nothing", false)) << "an unknown animation plays nothing";
    EXPECT_FALSE(state_->SetAnimation(1, "move", false)) << "one track";
}

TEST_F(Anim2DTest, SkinsFallBackToTheDefaultSkinAndAComposedSkinReplacesOneAttachment) {
    Slot* body = skeleton_->FindSlot("body");
    Slot* frame = skeleton_->FindSlot("frame");
    EXPECT_EQ(body->attachment()->sprite()->texture(), textures_["a"].get());
    ASSERT_TRUE(skeleton_->SetSkin("red"));
    EXPECT_EQ(body->attachment()->sprite()->texture(), textures_["b"].get());
    EXPECT_EQ(body->attachment()->color, (Color{1, 0, 0, 1}));
    ASSERT_TRUE(frame->attachment()) << "red has no frame: the default skin's";
    EXPECT_FALSE(skeleton_->SetSkin("blue"));
    EXPECT_EQ(skeleton_->skin()->name(), "red");

    // The frame shows another picture through a copy of its attachment in a skin made of the default
    // skin, the current one and the copy.
    const int index = data_->FindSlotIndex("frame");
    std::shared_ptr<Attachment> original = data_->defaultSkin()->GetAttachment(index, "frame");
    std::shared_ptr<Attachment> copy = original->Copy();
    auto photo = std::make_shared<Texture2D>(16, 16);
    copy->SetRegion(Sprite::Create(photo));
    ASSERT_EQ(copy->type(), Attachment::Type::Mesh);
    auto custom = std::make_shared<Skin>("custom-skin");
    custom->AddSkin(*data_->defaultSkin());
    custom->AddSkin(*skeleton_->skin());
    custom->SetAttachment(index, "frame", copy);
    skeleton_->SetSkin(custom);
    skeleton_->SetSlotsToSetupPose();
    EXPECT_EQ(frame->attachment()->sprite()->texture(), photo.get());
    EXPECT_EQ(body->attachment()->sprite()->texture(), textures_["b"].get()) << "red's body stays";
    EXPECT_EQ(original->sprite()->texture(), textures_["b"].get()) << "the data is not touched";
}

TEST_F(Anim2DTest, BrokenFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "names the parent b"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh",
               "vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 5]}}}}]})",
         "triangle index"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 1, "name": "nope"}]}}})",
         "unknown event nope"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"curve": "Wobbly"}]}}}}})",
         "unknown curve Wobbly"},
        {"{not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        log_->Clear();
        EXPECT_FALSE(SkeletonJson::ReadText(c.json, "broken")) << c.reason;
        EXPECT_TRUE(log_->Contains(c.reason)) << c.reason;
    }
}

TEST_F(Anim2DTest, TheGraphicDrawsItsSlotsInItsCanvasOneMeshPerTextureRun) {
    Screen::SetSize(360, 640);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Skeleton", canvas->transform());
    go->AddComponent<RectTransform>();
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->skeletonData = data_;
    graphic->startingAnimation = "move";
    graphic->Initialize(true);
    ASSERT_TRUE(graphic->IsValid());
    graphic->Rebuild();
    // The body (texture a) and the frame (texture b); the hand is not shown yet.
    ASSERT_EQ(graphic->meshes().size(), 2u);
    EXPECT_EQ(graphic->meshes()[0].vertices.size(), 4u);
    EXPECT_NEAR(graphic->meshes()[1].vertices[0].color.a, 128.0f / 255.0f, 1e-3) << "the slot's colour";

    StepSeconds(0.7);  // on game time: the hand shows, on texture a like the body before it
    graphic->Rebuild();
    EXPECT_EQ(graphic->meshes().size(), 2u);
    NullRenderer renderer;
    RenderPipeline::RenderFrame(renderer, 360, 640);
    EXPECT_EQ(renderer.lastFrameStats().vertices, 12);

    // The pose of a new skin shows once the graphic is refreshed.
    graphic->skeleton()->SetSkin("red");
    graphic->RefreshPose();
    graphic->Rebuild();
    ASSERT_EQ(graphic->meshes().size(), 3u) << "body b, hand a, frame b";
    EXPECT_EQ(graphic->meshes()[0].texture, textures_["b"].get());
}

}  // namespace
