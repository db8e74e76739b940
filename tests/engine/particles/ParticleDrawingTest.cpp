#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleDrawingTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Screen::SetSize(360, 640);
    }
    ParticleSystem* Burst(GameObject* go, int count) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
        ps->main.startLifetime = 5;
        ps->emission.rateOverTime = 0;
        ps->emission.bursts.push_back(engine::Burst{0, static_cast<float>(count), 1, 0.01f, 1});
        ps->shape.shapeType = ParticleShape::Point;
        ps->Play();
        return ps;
    }
    NullRenderer renderer_;
};

TEST_F(ParticleDrawingTest, UiParticlesDrawInTheirCanvasAndFadeWithItsGroup) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    GameObject* flight = GameObject::Create("Flight", canvasGo->transform());
    flight->AddComponent<RectTransform>();
    auto* ui = flight->AddComponent<UIParticle>();
    EXPECT_FALSE(ui->raycastTarget());
    auto* group = flight->AddComponent<CanvasGroup>();
    Burst(flight, 10);
    Burst(GameObject::Create("Sparkles", flight->transform()), 5);
    ASSERT_EQ(ui->particleSystems().size(), 2u);
    StepFrames(2);
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    EXPECT_EQ(renderer_.lastFrameStats().vertices, 15 * 4);
    group->SetAlpha(0);
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    EXPECT_EQ(renderer_.lastFrameStats().vertices, 0);
}

TEST_F(ParticleDrawingTest, WorldParticlesDrawInEveryCameraButNotTwiceForCanvases) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetIsMainCamera(true);
    camGo->transform()->SetPosition({0, 0, -10});
    Burst(GameObject::Create("Sparks"), 7);
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    GameObject* flight = GameObject::Create("Flight", canvasGo->transform());
    flight->AddComponent<RectTransform>();
    flight->AddComponent<UIParticle>();
    Burst(flight, 3);
    StepFrames(2);
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    EXPECT_EQ(renderer_.lastFrameStats().vertices, (7 + 3) * 4);
}

}  // namespace
