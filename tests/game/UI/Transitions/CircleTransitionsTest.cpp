/*
 * Checks the circle transitions in two ways: by stepping components and reading their fields,
 * logs, materials and shader globals, and by drawing with OpenGL and reading pixels back. A mask
 * controller writes its growing radius into a static value of the renderer feature, and the
 * feature's pass copies the static values to the material and the shader globals. Those statics
 * outlive a test, so they are set before a test relies on them. The wipe, tap and slide tests
 * depend on the screen size and the clock instead.
 */
#include "game/UI/Transitions/AnywhereClick.h"
#include "game/UI/Transitions/CircleMaskController.h"
#include "game/UI/Transitions/CircleMaskRendererFeature.h"
#include "game/UI/Transitions/CircleWipeController.h"
#include "game/UI/Transitions/TransitionSlide.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdlib>
#include <vector>

namespace {

using game::CircleMaskController;
using game::CircleMaskRendererFeature;

// Gives the tests a portrait 900 x 1600 screen, on which their pixel positions are based unless
// they set another size, and puts the mask's static values back to a centred circle of zero
// radius.
class CircleTransitionsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Screen::SetSize(900, 1600);
        CircleMaskRendererFeature::GlobalCircleRadius = 0;
        CircleMaskRendererFeature::GlobalCircleCenter = {0.5f, 0.5f};
        CircleMaskRendererFeature::GlobalEdgeSoftness = 0.1f;
    }
};

TEST_F(CircleTransitionsTest, ALoopingMaskRestartsEveryThreeSecondsAndAPlainOneStopsAtItsEnd) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        auto* mask = engine::GameObject::Create("Mask")->AddComponent<CircleMaskController>();
        mask->autoStart = true;
        mask->loopAnimation = loop;
        StepFrames(1);  // start
        std::vector<double> restarts;
        float previous = mask->circleRadius;
        const double begin = engine::Time::time();
        // Seven seconds at 60 frames a second: room for restarts near 3 and 6 s, but not for one
        // at 9 s. The radius grows 0.5 a second up to 1.5, which makes a cycle of 3 s.
        for (int frame = 0; frame < 60 * 7; ++frame) {
            StepFrames(1);
            // What the pass reads in a frame is the radius from before that frame's growth.
            EXPECT_FLOAT_EQ(CircleMaskRendererFeature::GlobalCircleRadius, previous);
            if (mask->circleRadius < previous) restarts.push_back(engine::Time::time() - begin);
            previous = mask->circleRadius;
        }
        if (loop) {
            ASSERT_EQ(restarts.size(), 2u);
            EXPECT_NEAR(restarts[0], 3.0, 0.02);
            // A restart can come up to a frame (1/60 s, about 0.017 s) late, and the second adds
            // the first one's lateness to its own, so it gets twice the tolerance.
            EXPECT_NEAR(restarts[1], 6.0, 0.04);
            EXPECT_TRUE(mask->isExpanding);
        } else {
            EXPECT_TRUE(restarts.empty());
            EXPECT_FALSE(mask->isExpanding);
            EXPECT_GE(mask->circleRadius, 1.5f);
            // The mask stops on the first frame at or past 1.5, so it overshoots by less than one
            // frame's growth, 0.5 / 60 or about 0.0083.
            EXPECT_LT(mask->circleRadius, 1.5f + 0.5f / 60 + 1e-4f);
        }
        mask->SetCircleCenter({450, 400});
        // Pixels become fractions of the 900 x 1600 screen: 450 / 900 = 0.5 and 400 / 1600 = 0.25.
        EXPECT_FLOAT_EQ(mask->circleCenterX, 0.5f);
        EXPECT_FLOAT_EQ(mask->circleCenterY, 0.25f);
        // Gone at once, so that this mask can't write the shared radius while the next one is
        // measured.
        engine::Object::DestroyImmediate(mask->gameObject());
    }
}

TEST_F(CircleTransitionsTest, TheMaskPassHandsItsValuesOnOrWarnsWithoutAMaterial) {
    CircleMaskRendererFeature::RegisterShader();
    engine::NullRenderer renderer;
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    CircleMaskRendererFeature feature;
    feature.Create();
    EXPECT_FALSE(feature.AddRenderPasses(renderer, *camera));
    EXPECT_EQ(log_->Count("CircleMaskRendererFeature: 未设置遮罩材质！", engine::LogLevel::Warning), 1);

    CircleMaskRendererFeature::GlobalCircleRadius = 0.7f;
    CircleMaskRendererFeature::GlobalCircleCenter = {0.2f, 0.9f};
    CircleMaskRendererFeature::GlobalEdgeSoftness = 0.05f;
    // The global _InvertMask follows the material only if its shader has that property; otherwise
    // the pass must set it to 0. The outline case expects 0, and its invert value is never written
    // to the material.
    struct Case {
        const char* shader;
        float invert;    // the material's own value, where it has one
        float expected;  // the global one
    };
    for (Case c : {Case{"Unlit/CircleMask", 1, 1}, Case{"Hidden/OutlineFill", 1, 0}}) {
        SCOPED_TRACE(c.shader);
        // 7 is a value neither case expects, so a pass that left an old global in place would be
        // noticed.
        engine::Shader::SetGlobalFloat("_InvertMask", 7);
        auto material = engine::Material::Create(c.shader);
        if (std::string(c.shader) == "Unlit/CircleMask") material->SetFloat("_InvertMask", c.invert);
        feature.settings.maskMaterial = material;
        EXPECT_TRUE(feature.AddRenderPasses(renderer, *camera));
        EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_InvertMask"), c.expected);
        const std::pair<const char*, float> values[] = {{"_CircleRadius", 0.7f},
                                                        {"_CircleCenterX", 0.2f},
                                                        {"_CircleCenterY", 0.9f},
                                                        {"_EdgeSoftness", 0.05f}};
        for (auto [name, v] : values) {
            EXPECT_FLOAT_EQ(material->GetFloat(name), v) << name;
            EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(name), v) << name;
        }
    }
}

TEST_F(CircleTransitionsTest, TheWipeFitsItsMaskTextureToTheScreen) {
    struct Case {
        int screenW, screenH, texW, texH;
        glm::vec2 scale;
    };
    // The scale compares the screen's aspect with the texture's: 900 / 1600 = 0.5625 over 1600 /
    // 900 = 1.778 gives 0.316 on x. A wide screen with a tall texture shrinks y by the same factor
    // instead, so neither scale goes above 1.
    const float r = (9.0f / 16) / (16.0f / 9);  // 0.316...
    const Case cases[] = {
        {900, 1600, 1600, 900, {r, 1}}, {1600, 900, 900, 1600, {1, r}}, {800, 800, 256, 256, {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW * 10000 + c.texW);
        engine::Screen::SetSize(c.screenW, c.screenH);
        auto* wipe = engine::GameObject::Create("Camera")->AddComponent<game::CircleWipeController>();
        // The built-in mask is the default.
        ASSERT_TRUE(wipe->fadeTexture);
        EXPECT_FLOAT_EQ(wipe->horizontal, static_cast<float>(c.screenW));
        wipe->fadeTexture = std::make_shared<engine::Texture2D>(c.texW, c.texH);
        wipe->radius = 0.25f;
        wipe->UpdateShader();
        const glm::vec2 scale = wipe->material()->GetTextureScale("_FadeTex");
        EXPECT_NEAR(scale.x, c.scale.x, 1e-4f);
        EXPECT_NEAR(scale.y, c.scale.y, 1e-4f);
        EXPECT_FLOAT_EQ(wipe->material()->GetFloat("_RadiusSpeed"),
                        static_cast<float>(std::max(c.screenW, c.screenH)));
        engine::Object::DestroyImmediate(wipe->gameObject());
    }
    auto* wipe = engine::GameObject::Create("Camera")->AddComponent<game::CircleWipeController>();
    wipe->fadeTexture.reset();
    wipe->radius = 0.4f;
    wipe->UpdateShader();
    EXPECT_EQ(log_->Count("Texture is null"), 1);
    EXPECT_FLOAT_EQ(wipe->material()->GetFloat("_Radius"), 0.4f);  // the rest still set
}

TEST_F(CircleTransitionsTest, TapsMoveTheWipeCentreThenRestForTwoWipes) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    auto* wipe = go->AddComponent<game::CircleWipeController>();
    go->AddComponent<game::AnywhereClick>();
    StepFrames(1);
    // Press and release each get a frame of their own, so the button is seen down in one and up in
    // the next; the position is set before the press.
    auto tap = [&](glm::vec2 at) {
        engine::Input::SetMousePosition(at);
        engine::Input::SetMouseButton(0, true);
        StepFrames(1);
        engine::Input::SetMouseButton(0, false);
        StepFrames(1);
    };
    tap({450, 800});
    // The offset is the tap as a fraction of the screen minus 0.5: the middle (450, 800) gives 0,
    // and the corner (900, 1600) tapped next would give 0.5 on both axes if it counted.
    EXPECT_EQ(wipe->offset, glm::vec2(0, 0));
    tap({900, 1600});  // resting: ignored
    EXPECT_EQ(wipe->offset, glm::vec2(0, 0));
    StepSeconds(2.0);
    tap({900, 1600});
    EXPECT_EQ(wipe->offset, glm::vec2(0.5f, 0.5f));

    engine::GameObject::Create("Lonely")->AddComponent<game::AnywhereClick>();
    StepFrames(1);
    EXPECT_EQ(log_->Count("AnywhereClick requires a CircleWipeController to be set", engine::LogLevel::Error),
              1);
}

TEST_F(CircleTransitionsTest, ASlideDisabledHalfwayStaysAndStartsOverFromTheEdge) {
    engine::Time::SetTimeScale(0);  // it runs on real time
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    auto* slide = panel->AddComponent<game::TransitionSlide>();
    slide->moveDirection = game::TransitionSlide::MoveDirection::Down;
    panel->SetActive(false);
    // Switching off and on starts the slide afresh with the direction just set; Down begins one
    // screen height below, at y = -1600.
    panel->SetActive(true);
    EXPECT_EQ(panel->transform()->localPosition(), glm::vec3(0, -1600, 0));
    StepSeconds(0.25);
    const glm::vec3 halfway = panel->transform()->localPosition();
    EXPECT_GT(halfway.y, -1600);
    EXPECT_LT(halfway.y, 0);
    panel->SetActive(false);
    // A slide still running would have reached its end in this second, so an unchanged position
    // shows that disabling stopped it.
    StepSeconds(1);
    EXPECT_EQ(panel->transform()->localPosition(), halfway);
    panel->SetActive(true);
    EXPECT_EQ(panel->transform()->localPosition(), glm::vec3(0, -1600, 0));
    StepSeconds(0.6);
    EXPECT_NEAR(glm::length(panel->transform()->localPosition()), 0, 1e-3f);
    slide->PlayOutAndDisable();
    StepSeconds(0.6);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->transform()->localPosition(), glm::vec3(0, -1600, 0));
    // The time scale is shared by the whole program, so it is put back for later tests. The EXPECT
    // checks above don't end the test, so this line is reached even if one fails.
    engine::Time::SetTimeScale(1);
}

// Drawn by the OpenGL back end and read back; needs a display (Xvfb will do).
class CircleMaskGLTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ZEPHRIN_OPEN_GL_OR_SKIP(gl_, kSize, kSize, {.depth = 24});
        engine::Screen::SetSize(kSize, kSize);
        engine::GameObject* camGo = engine::GameObject::Create("Camera");
        camera_ = camGo->AddComponent<engine::Camera>();
        camera_->SetBackgroundColor(engine::Color::black());
        camGo->transform()->SetPosition({0, 0, -4});
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skip in SetUp, so Close can also be called when no
        // window was opened.
        gl_.Close();
        RuntimeTest::TearDown();
    }
    void Quad(glm::vec3 pos, engine::Color color, int layer) {
        engine::MeshBuilder mb;
        mb.AddBox({0, 0, 0}, glm::vec3(1.2f, 1.2f, 0.2f));
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mb.Build("Box"));
        auto m = engine::Material::Create(OpaqueColour());
        m->SetColor("_Color", color);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
    }
    // A flat opaque colour (the built-in unlit one blends, so it is drawn after the mask pass).
    static std::shared_ptr<engine::Shader> OpaqueColour() {
        static std::shared_ptr<engine::Shader> shader = engine::Shader::Create(
            "Test/OpaqueColour",
            "#version 330 core\nlayout(location = 0) in vec3 a_Position;\nuniform mat4 u_ViewProj;\n"
            "uniform mat4 u_Model;\nvoid main() { gl_Position = u_ViewProj * u_Model * vec4(a_Position, "
            "1.0); }\n",
            "#version 330 core\nuniform vec4 _Color;\nout vec4 o_Color;\nvoid main() { o_Color = _Color; }\n",
            {engine::ShaderProperty{"_Color", engine::ShaderPropertyType::Vector, glm::vec4(1)}},
            engine::BlendMode::Opaque);
        return shader;
    }
    engine::Color Pixel(int x, int y) {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl_.renderer()->ReadPixels(nullptr, w, h, px));
        // The rows in px run against y, so row h - 1 - y is read, four bytes a pixel: Pixel(34,
        // 64) in a 128 x 128 window starts at (63 * 128 + 34) * 4 = 32392.
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return engine::Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    static constexpr int kSize = 128;
    testing_support::GLWindow gl_;
    engine::Camera* camera_ = nullptr;
};

TEST_F(CircleMaskGLTest, OnlyTheChosenLayerIsDrawnAgainWithTheMask) {
    constexpr int kMasked = 8, kOther = 9;
    // Left box on the masked layer, right box on another; both green.
    Quad({-1.3f, 0, 0}, engine::Color::green(), kMasked);
    Quad({1.3f, 0, 0}, engine::Color::green(), kOther);
    CircleMaskRendererFeature::RegisterShader();
    CircleMaskRendererFeature feature;
    // One bit per layer: 1 << 8 = 256 selects the left box's layer and leaves layer 9 out.
    feature.settings.layerMask = 1 << kMasked;
    feature.settings.renderQueueType = CircleMaskRendererFeature::RenderQueueType::Opaque;
    auto mask = engine::Material::Create("Unlit/CircleMask");
    // The boxes are green and the mask is red, so a red pixel means that the box was drawn a
    // second time.
    mask->SetColor("_Color", engine::Color::red());
    feature.settings.maskMaterial = mask;
    // The circle covers the whole screen.
    CircleMaskRendererFeature::GlobalCircleRadius = 2;
    // RenderFrame gets no feature as an argument, so Install is what makes the frames below run
    // the pass.
    feature.Install();
    engine::RenderPipeline::RenderFrame(*gl_.renderer(), kSize, kSize);
    const engine::Color left = Pixel(kSize / 2 - 30, kSize / 2);
    const engine::Color right = Pixel(kSize / 2 + 30, kSize / 2);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_LT(right.r, 0.1f);
    EXPECT_GT(right.g, 0.9f);
    EXPECT_EQ(feature.lastDrawCount(), 1);
    // A zero radius reveals nothing: the left box keeps its own colour.
    CircleMaskRendererFeature::GlobalCircleRadius = 0;
    engine::RenderPipeline::RenderFrame(*gl_.renderer(), kSize, kSize);
    EXPECT_GT(Pixel(kSize / 2 - 30, kSize / 2).g, 0.9f);
    // Inverted, the outside shows: the whole box turns red again.
    mask->SetFloat("_InvertMask", 1);
    engine::RenderPipeline::RenderFrame(*gl_.renderer(), kSize, kSize);
    EXPECT_GT(Pixel(kSize / 2 - 30, kSize / 2).r, 0.9f);
    // The feature is a local, so it must leave the pipeline before it goes out of scope.
    feature.Uninstall();
}

}  // namespace
