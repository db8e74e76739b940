// Gift content of a test's own: a catalogue of GiftSO records, templates and pictures in an override
// folder, pictures that load when the test opens their gate, and a gift catalogue manager that has
// loaded the records.
#pragma once

#include "game/Boot/HotUpdateManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LocalRes/LocalResManager.h"
#include "game/Core/ContentLoaders.h"
#include "game/Level/Gifts/GiftAddressableManager.h"
#include "game/Level/Director/LevelContent.h"
#include "game/Level/Gifts/GiftSO.h"

#include "engine/async/Task.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game::testing {

struct TestGift {
    std::string giftId;
    std::string model;        // the template key
    int sprites = 4;          // pictures "pic/<giftId>_<stage>"
    std::string recordKey{};  // "so/<giftId>" when empty
};

class GiftContentTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        HotUpdateManager::Reset();
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(override_.path());
    }
    void TearDown() override {
        ForgetGiftConfig();
        RuntimeTest::TearDown();  // the scene objects go first, giving their content back
        HotUpdateManager::Reset();
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
    }

    // Writes the catalogue of the gifts (records in this order) and the templates `templates`
    // (key -> registered template path), then starts the content system with gated pictures.
    void WriteContent(const std::vector<TestGift>& gifts,
                      const std::map<std::string, std::string>& templates = {}) {
        std::vector<std::string> entries;
        for (const TestGift& g : gifts) {
            const std::string key = g.recordKey.empty() ? "so/" + g.giftId : g.recordKey;
            std::string sprites;
            for (int s = 0; s < g.sprites; ++s) {
                const std::string pic = fmt::format("pic/{}_{}", g.giftId, s);
                sprites += (s ? ", \"" : "\"") + pic + "\"";
                entries.push_back(
                    fmt::format(R"({{"key": "{0}", "kind": "sprite", "location": "{0}.txt"}})", pic));
                override_.WriteFile(pic + ".txt", pic);
            }
            override_.WriteFile(
                key + ".json",
                fmt::format(R"({{"GiftId": "{}", "GiftModelRef": "{}", "GiftModelSprites": [{}]}})", g.giftId,
                            g.model, sprites));
            entries.push_back(fmt::format(
                R"({{"key": "{0}", "kind": "record", "labels": ["GiftSO"], "location": "{0}"}})", key));
        }
        for (const auto& [key, path] : templates)
            entries.push_back(
                fmt::format(R"({{"key": "{}", "kind": "template", "location": "{}"}})", key, path));
        std::string list;
        for (const auto& e : entries) list += (list.empty() ? "" : ",\n") + e;
        override_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [)" + list + "]}");
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("content-cache");
        engine::ContentSystem::Initialize(settings);
        ContentLoaders::RegisterRecord<GiftSO>();
        engine::ContentSystem::RegisterAsyncLoader<engine::Sprite>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<engine::Sprite>> {
                ++spriteLoads_[data.key];
                engine::Task<void> gate = gates_[data.key].Task();
                co_await gate;
                const uint8_t pixel[4] = {255, 255, 255, 255};
                co_return engine::Sprite::Create(engine::Texture2D::FromPixels(1, 1, pixel));
            });
    }

    // The catalogue manager, made before the content update succeeds (as the boot makes it), with
    // its records loaded.
    GiftAddressableManager* LoadCatalogue() {
        GiftAddressableManager* manager = GiftAddressableManager::Instance();
        HotUpdateManager::MarkSucceeded();
        EXPECT_TRUE(engine::Runtime::PumpUntil([manager] { return manager->IsLoaded(); }, 2.0));
        return manager;
    }

    // The gift configuration files as cached copies, loaded as the boot loads them; an empty text
    // loads the built-in file.
    void LoadGiftConfig(const std::string& common, const std::string& cards) {
        ForgetGiftConfig();
        LoadFile(AppConfig::Data().GameCommonConfig, common);
        LoadFile(AppConfig::Data().ElementConfig, cards);
    }
    template <class Loader>
    void LoadFile(Loader& loader, const std::string& text) {
        if (!text.empty()) engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    static void ForgetGiftConfig() {
        GameCommonController::ResetForTests();
        ElementController::ResetForTests();
        LocalResManager::Instance().AllCaches.clear();
    }

    void Open(const std::string& key) {
        gates_[key].TrySetResult();
        StepFrames(3);
    }

    testing_support::TempDir override_{"gift-content"};
    std::map<std::string, engine::CompletionSource<void>> gates_;
    std::map<std::string, int> spriteLoads_;
};

// The game's own gift content: the built-in catalogue, the gift records, templates and pictures, the
// gift configuration files, and the catalogue manager with its records loaded.
class BuiltinGiftContentTest : public GiftContentTest {
  protected:
    void SetUp() override {
        GiftContentTest::SetUp();
        engine::Resources::SetOverrideDir(std::nullopt);
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("content-cache");
        engine::ContentSystem::Initialize(settings);
        ContentLoaders::RegisterDefaults();
        LevelContent::Install();
    }
    // `cards` empty: the built-in gift catalogue.
    GiftAddressableManager* LoadAll(const std::string& cards = "") {
        LoadGiftConfig("", cards);
        return LoadCatalogue();
    }
};

}  // namespace game::testing
