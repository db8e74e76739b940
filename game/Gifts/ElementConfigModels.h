// The gift catalogue file "Json/GameCard/0" and the upgrade curves its gifts name.
#pragma once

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

}  // namespace game
