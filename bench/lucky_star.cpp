// Frame cost of the lucky star's boost over a full box: 150 tracked gifts (each a small sphere mesh and
// its pooled sparkle), the boost HUD with ribbons and countdown, the glow of the glowing kind drawn every
// frame and the sparkle pass at most 30 times a second. Runtime::Step plus RenderFrame with the null
// renderer. Baseline in the same run: the same scene and gifts with the star only watching (no boost).
#include "game/Core/Cache.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarScene.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

constexpr int kGifts = 150;

struct Scene {
    game::AngelStarManager* star = nullptr;
};

Scene Build(bool boost) {
    engine::RuntimeOptions options;
    options.dataDir = "/tmp/zephrin-bench-luckystar";
    std::filesystem::remove_all(options.dataDir);
    options.headless = true;
    engine::Runtime::Initialize(options);
    engine::Screen::SetSize(720, 1280);
    game::GameplayPause::Reset();
    game::Cache::Game_cache::game_status = game::GameZTName(game::GameZT::PLAY);
    game::Cache::Game_cache::SubLevelExp = 100000;
    game::Cache::Game_cache::TotalResCount = 1;
    game::Cache::Game_cache::AccumulateEliminationExp = 0;
    game::Cache::Game_cache::mode = game::Gamemode::Classicmode;
    auto& kinds = game::GameModels::Instance().gameElementModels;
    kinds.clear();
    for (int id = 1; id <= 10; ++id) {
        auto kind = std::make_shared<game::GameElementModel>();
        kind->UserElementData.Id = id;
        kind->SingleExp = 1000;
        kinds.push_back(kind);
    }

    engine::GameObject* cameraGo = engine::GameObject::Create("LevelCamera");
    cameraGo->transform()->SetPosition({0, 0, -30});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->SetIsMainCamera(true);
    engine::MeshBuilder builder;
    builder.AddSphere({0, 0, 0}, 0.5f, 16, 10);
    auto mesh = builder.Build("Gift");
    auto material = engine::Material::Create(std::string("Unlit/Color"));
    for (int i = 0; i < kGifts; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Gift");
        go->transform()->SetPosition({static_cast<float>(i % 15) - 7, static_cast<float>(i / 15) - 5, 0});
        engine::GameObject* model = engine::GameObject::Create("Model", go->transform());
        model->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        go->AddComponent<game::ElementPrefab>()->id = 1 + i % 10;
    }

    engine::UIFactory::EnsureEventSystem();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("GameCanvas");
    auto* hud = canvas->gameObject()->AddComponent<game::GamePanel>();
    hud->FunctionPanel =
        engine::UIFactory::CreateStretched("FunctionPanel", canvas->transform())->gameObject();
    hud->isload = true;
    Scene s;
    s.star = game::BuildAngelStar(canvas->transform());
    hud->AngelStar = s.star;
    s.star->Settings->Parameters->BoostSeconds = 1e6f;  // the boost outlasts the run
    s.star->Settings->Parameters->DailyFreeUses = 1000000;
    std::vector<int> pool;
    for (int i = 0; i < kGifts; ++i) pool.push_back(1 + i % 10);
    game::UserLevelDataModel level;
    level.PackageId = "Bench";
    level.CurrentSubLevel = 2;
    s.star->BeginLevel(level, kGifts, pool);
    if (boost) {
        game::Cache::Game_cache::AccumulateEliminationExp = 20000;
        s.star->OnEliminationScored(9, 1);
        for (int i = 0; i < 90 && s.star->State != game::OfferState::Visiting; ++i)
            engine::Runtime::Step(1.0f / 60);
        s.star->OpenOffer();
        s.star->Purchase();
        for (int i = 0; i < 90 && s.star->State != game::OfferState::Boosting; ++i)
            engine::Runtime::Step(1.0f / 60);
    }
    // Past the ribbons' entrance and into steady play.
    for (int i = 0; i < 60; ++i) engine::Runtime::Step(1.0f / 60);
    return s;
}

void Frames(benchmark::State& state, bool boost) {
    Scene s = Build(boost);
    engine::NullRenderer r;
    engine::RenderPipeline::RenderFrame(r, 720, 1280);
    for (auto _ : state) {
        engine::Runtime::Step(1.0f / 60.0f);
        engine::RenderPipeline::RenderFrame(r, 720, 1280);
    }
    state.counters["boosting"] = s.star->IsBoosting() ? 1 : 0;
    state.counters["tracked"] = s.star->View->TrackedCount();
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    game::GameModels::Instance().gameElementModels.clear();
    engine::Runtime::Shutdown();
}

// The baseline: the same box and HUD, the star watching, the glow cycling at its slower normal pace.
void BM_LuckyStarFrame150GiftsNoBoost(benchmark::State& state) {
    Frames(state, false);
}
BENCHMARK(BM_LuckyStarFrame150GiftsNoBoost)->Unit(benchmark::kMillisecond);

void BM_LuckyStarBoostFrame150Gifts(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(BM_LuckyStarBoostFrame150Gifts)->Unit(benchmark::kMillisecond);

// The two passes on their own, every call (the frame runs the sparkles at most 30 times a second).
void BM_LuckyStarSparklePass150(benchmark::State& state) {
    Scene s = Build(true);
    for (auto _ : state) s.star->View->UpdateSparkles();
    state.counters["tracked"] = s.star->View->TrackedCount();
    game::GameModels::Instance().gameElementModels.clear();
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_LuckyStarSparklePass150)->Unit(benchmark::kMicrosecond);

void BM_LuckyStarGlowDraws150(benchmark::State& state) {
    Scene s = Build(true);
    for (auto _ : state) s.star->View->UpdateGiftGlow(true, 1.0f / 60);
    game::GameModels::Instance().gameElementModels.clear();
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_LuckyStarGlowDraws150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
