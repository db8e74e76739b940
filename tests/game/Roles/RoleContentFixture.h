// Role content of a test's own: role records (and anything else) in a catalogue of an override folder,
// pictures that load when the test opens their gate, over the small image-pack catalogue whose player
// owns the free role M1.
#pragma once

#include "game/Boot/HotUpdateManager.h"
#include "game/Core/ContentLoaders.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RoleContent.h"

#include "engine/async/Task.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace game::testing_roles {

class RoleContentTest : public testing_image_packs::ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        HotUpdateManager::Reset();
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(override_.path());
    }
    void TearDown() override {
        ImagePackTest::TearDown();  // the scene objects go first, giving their content back
        HotUpdateManager::Reset();
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
    }

    // Record key -> JSON text, in catalogue order; every sprite key named in `sprites` loads through a
    // gate.
    void WriteContent(const std::vector<std::pair<std::string, std::string>>& records,
                      const std::vector<std::string>& sprites = {}) {
        std::string list;
        auto add = [&list](const std::string& entry) { list += (list.empty() ? "" : ",\n") + entry; };
        for (const auto& [key, text] : records) {
            override_.WriteFile(key + ".json", text);
            add(fmt::format(R"({{"key": "{0}", "kind": "record", "labels": ["Role"], "location": "{0}"}})",
                            key));
        }
        for (const std::string& key : sprites) {
            override_.WriteFile(key + ".txt", key);
            add(fmt::format(R"({{"key": "{0}", "kind": "sprite", "location": "{0}.txt"}})", key));
        }
        override_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [)" + list + "]}");
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("content-cache");
        engine::ContentSystem::Initialize(settings);
        RoleContent::Install();
        engine::ContentSystem::RegisterAsyncLoader<engine::Sprite>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<engine::Sprite>> {
                ++spriteLoads_[data.key];
                engine::Task<void> gate = gates_[data.key].Task();
                co_await gate;
                if (failing_.count(data.key)) co_return nullptr;
                const uint8_t pixel[4] = {255, 255, 255, 255};
                auto sprite = engine::Sprite::Create(engine::Texture2D::FromPixels(1, 1, pixel));
                made_[data.key] = sprite;
                co_return sprite;
            });
    }

    // The catalogue made as the boot makes it, then the content update succeeding; waits for the load.
    RoleAddressableManager* LoadCatalogue() {
        RoleAddressableManager* manager = RoleAddressableManager::Instance();
        HotUpdateManager::MarkSucceeded();
        engine::Runtime::PumpUntil([manager] { return manager->IsLoaded(); }, 2.0);
        StepFrames(2);
        return manager;
    }

    void Open(const std::string& key) {
        gates_[key].TrySetResult();
        StepFrames(3);
    }

    testing_support::TempDir override_{"role-content"};
    std::map<std::string, engine::CompletionSource<void>> gates_;
    std::map<std::string, int> spriteLoads_;
    std::set<std::string> failing_;
    std::map<std::string, std::shared_ptr<engine::Sprite>> made_;  // the last sprite made per key
};

// One role record as JSON: illustrations as (id, rule, background key), photo sets as (id, rule).
struct Illus {
    std::string id;
    int rule = 0;
    std::string background{};
};
struct Set {
    std::string id;
    int rule = 0;
};
inline std::string RoleJson(const std::string& roleId, const std::vector<Illus>& illustrations,
                            const std::vector<Set>& photos) {
    std::string ills, sets;
    for (const Illus& i : illustrations)
        ills += fmt::format(
            R"({}{{"RoleIllustrationId":"{}","UnlockId":{},"Background":"{}","RoleIllustrationRarity":1}})",
            ills.empty() ? "" : ",", i.id, i.rule, i.background);
    for (const Set& s : photos)
        sets += fmt::format(
            R"({}{{"CharacterPhotoId":"{}","UnlockId":{},"CharacterPhotoRarity":2,"Discount":8}})",
            sets.empty() ? "" : ",", s.id, s.rule);
    return fmt::format(R"({{"RoleId":"{}","CharacterIllustrations":[{}],"CharacterPhotos":[{}]}})", roleId,
                       ills, sets);
}

}  // namespace game::testing_roles
