// Festival activities of a test's own: records written into a content catalogue of an override folder
// and loaded the way the game loads them (the manager made, the content update succeeding), with an
// optional gate that holds or fails a record's load.
#pragma once

#include "game/Boot/HotUpdateManager.h"
#include "game/LiveFeatures/ActivitySO.h"
#include "game/LiveFeatures/ActivitysAddressableManager.h"
#include "game/LiveFeatures/UserActivityManager.h"

#include "engine/content/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonRecord.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game::testing_activity {

// A date-time field's JSON text; "" leaves it unset.
inline std::string At(const std::string& iso) {
    return iso.empty() ? std::string("\"0001-01-01T00:00:00\"") : "\"" + iso + "\"";
}

struct Activity {
    std::string id;
    int type = 5;  // AccumulateLoginDays
    std::string version = "default";
    std::string showStart{}, start{}, end{}, showEnd{};
    int target = 3;
    int prizeType = 1;  // CURRENCY
    std::string prizeKey = "COIN";
    std::vector<int> levels{};  // accumulated values of the level rewards
    std::string parent{};
    bool group = false;
    bool useGroupWindow = false;
    std::vector<std::string> members{};
    std::string title{};  // "Title." + id when empty
};

inline std::string ActivityJson(const Activity& a) {
    std::string levels;
    for (int v : a.levels)
        levels += fmt::format(
            R"({}{{"rewardId":{},"reward":{{"Type":1,"Value":"{}","Key":"GEM"}},"accumulateValue":{}}})",
            levels.empty() ? "" : ",", v, v * 10, v);
    std::string members;
    for (const std::string& m : a.members) members += (members.empty() ? "\"" : ",\"") + m + "\"";
    return fmt::format(
        R"({{"id":"{}","activityVersion":"{}","eventType":{},"eventDetail":{{"showStartTime":{},"startTime":{},"endTime":{},"showEndTime":{},"eventTitle":"{}"}},"levelRewards":[{}],"isHasGrandFinalReward":true,"GrandFinalReward":{{"reward":{{"Type":{},"Value":"1","Key":"{}"}},"isGrandFinal":true,"accumulateValue":{}}},"parentEventGroupId":{},"isEventGroup":{},"isUseGroupDateTime":{},"subFestivalEventIds":[{}]}})",
        a.id, a.version, a.type, At(a.showStart), At(a.start), At(a.end), At(a.showEnd),
        a.title.empty() ? "Title." + a.id : a.title, levels, a.prizeType, a.prizeKey, a.target,
        a.parent.empty() ? std::string("null") : "\"" + a.parent + "\"", a.group ? "true" : "false",
        a.useGroupWindow ? "true" : "false", members);
}

class ActivityContent {
  public:
    explicit ActivityContent(testing_support::TempDir& cache) : cache_(cache) {}
    ~ActivityContent() {
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
    }

    // Writes the catalogue; records load at once unless `gated` names them (held until Open) or
    // `failing` does (they fail while failing holds them).
    void Write(const std::vector<Activity>& activities) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const Activity& a : activities) texts.emplace_back(a.id, ActivityJson(a));
        WriteRaw(texts);
    }
    void WriteRaw(const std::vector<std::pair<std::string, std::string>>& records) {
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(folder_.path());
        std::string list;
        int n = 0;
        for (const auto& [name, text] : records) {
            const std::string key = fmt::format("act/{}_{}", n++, name);
            folder_.WriteFile(key + ".json", text);
            list += fmt::format(
                R"({}{{"key": "{}", "kind": "record", "labels": ["ActivitySO"], "location": "{}.json"}})",
                list.empty() ? "" : ",\n", key, key);
        }
        folder_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [)" + list + "]}");
        engine::ContentSettings settings;
        settings.cacheFolder = cache_.Subdir("content-cache");
        engine::ContentSystem::Initialize(settings);
        ActivitysAddressableManager::InstallContent();
        engine::ContentSystem::RegisterAsyncLoader<ActivitySO>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<ActivitySO>> {
                ++loads;
                if (failing.count(data.key)) co_return nullptr;
                auto record =
                    engine::json::Parse<ActivitySO>(std::string(data.bytes.begin(), data.bytes.end()));
                co_return std::make_shared<ActivitySO>(std::move(*record));
            });
    }

    // The manager as the boot makes it, then the content update succeeding; true once loaded. With
    // `until`, pumping also stops when it holds (a load expected to fail).
    template <class Until>
    bool Load(Until until) {
        ActivitysAddressableManager* manager = ActivitysAddressableManager::Instance();
        HotUpdateManager::MarkSucceeded();
        engine::Runtime::PumpUntil([&] { return manager->IsLoaded() || until(); }, 2.0);
        return manager->IsLoaded();
    }
    bool Load() {
        return Load([] { return false; });
    }

    std::set<std::string> failing;
    int loads = 0;

  private:
    testing_support::TempDir& cache_;
    testing_support::TempDir folder_{"activity-content"};
};

}  // namespace game::testing_activity
