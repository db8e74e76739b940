// The gift catalogue file "Json/GameCard/0", the upgrade curves its gifts name, and the player's
// record of one owned gift.
#pragma once

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

enum class ModelType : int { Element = 0 };
ENGINE_JSON_ENUM(ModelType, Element)

struct ElementModel {
    enum class ModelStatus : int { Default = 1, Disabled = 2 };

    int Id = 0;
    std::optional<std::string> ModelId;
    int Sort = 0;
    game::ModelType ModelType = game::ModelType::Element;
    int Status = 1;  // ModelStatus
    float TriggerProbability = 0.0f;
    int ElementUpgradeId = 0;
    int UnlockId = 0;
};
ENGINE_JSON_RECORD(ElementModel, Id, ModelId, Sort, ModelType, Status, TriggerProbability, ElementUpgradeId,
                   UnlockId)

struct ElementConfigModels {
    // A gift that cannot be read costs only itself.
    std::optional<engine::json::LenientList<ElementModel>> elementConfigModels;
};
ENGINE_JSON_RECORD(ElementConfigModels, elementConfigModels)

// A gift's rarity: its upgrade curve's Rarity minus one.
enum class ElementRarity : int { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
ENGINE_JSON_ENUM(ElementRarity, Common, Rare, Epic, Legendary)

// One upgrade curve of the common configuration's "upgradeConfig".
struct UpgradeModel {
    int Id = 0;
    int Rarity = 0;  // rarity + 1: 1 Common .. 4 Legendary
    int MaxLevel = 0;
    int InitialExp = 0;
    int InitialCost = 0;
    float CostIncrementStepValue = 0.0f;
    float ExpIncrementStepValue = 0.0f;
    int MaxLevelLimitThanUserLevel = 0;
};
ENGINE_JSON_RECORD(UpgradeModel, Id, Rarity, MaxLevel, InitialExp, InitialCost, CostIncrementStepValue,
                   ExpIncrementStepValue, MaxLevelLimitThanUserLevel)

// The highest level of every gift, whatever its curve's MaxLevel says.
inline constexpr int kMaxElementLevel = 30;

// One owned gift; the player's gifts are saved together under "LocalUserElementData".
struct UserElementModel {
    int Id = 0;
    int Level = 1;                // 1 to kMaxElementLevel
    engine::DateTime UnlockTime;  // UTC; the minimum date until granted
};
ENGINE_JSON_RECORD(UserElementModel, Id, Level, UnlockTime)

}  // namespace game
