// The home's real layout for a benchmark, headless with the null renderer: a fresh runtime on a phone-sized
// screen, the locale, the common configuration and the caller's image-pack catalogue, the home shell, its
// layers and screen cards, and ten settled frames. Frame() times one step and render in microseconds.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Home/HomeShell.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <chrono>
#include <optional>
#include <string>

class HomeBench {
  public:
    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    engine::NullRenderer renderer;
    game::HomeShellParts parts;
    game::Pages* pages = nullptr;

    HomeBench(const std::string& dataDir, const std::string& imagePackCatalogue) {
        engine::RuntimeOptions options;
        options.dataDir = dataDir;
        options.headless = true;
        engine::Runtime::Initialize(options);
        engine::Screen::SetSize(kWidth, kHeight);
        game::LocaleManager::Initialize();
        game::LocaleManager::Setup();
        Load(game::AppConfig::Data().GameCommonConfig,
             R"({"unlockConfig":[{"Id":0,"Type":0},{"Id":201,"Type":"Manual"}]})");
        Load(game::AppConfig::Data().ImagePackGameConfig, imagePackCatalogue);
        game::InstallHomeServices();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        parts = game::BuildHomeShell(canvas->transform());
        pages = game::BuildPagesRoot(canvas->transform());
        game::BuildScreenCards(pages);
        for (int i = 0; i < 10; ++i) Frame();
    }
    ~HomeBench() { engine::Runtime::Shutdown(); }
    HomeBench(const HomeBench&) = delete;
    HomeBench& operator=(const HomeBench&) = delete;

    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        engine::Runtime::Step(kDt);
        engine::RenderPipeline::RenderFrame(renderer, kWidth, kHeight);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }

    // Stores a configuration's text where its loader reads it and waits for the load.
    template <class Loader>
    static void Load(Loader& loader, const std::string& json) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 10.0);
    }
};
