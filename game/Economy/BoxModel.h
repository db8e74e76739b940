// The reward boxes of the common game file ("boxConfig"): a box, its entries and each entry's chance
// and amount rules. Member names are the file's keys.
#pragma once

#include "game/Config/Reward.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <vector>

namespace game {

// How an entry's amount is chosen between its lowest and highest count.
enum class ValueChangeRule : int { Fixed = 0, Increase = 1, Decrease = 2, Random = 3 };
ENGINE_JSON_ENUM(ValueChangeRule, Fixed, Increase, Decrease, Random)

struct RewardProbabilities {
    // Slot mode: the entry's own chance in percent. Absent is not 0: without any own chance the slots
    // use the ranges below.
    std::optional<float> Probability;
    // The range (lower, upper] in percent.
    std::vector<float> BaseProbability;
    game::ValueChangeRule ValueChangeRule = game::ValueChangeRule::Fixed;
    // Increase and Decrease: the weight of the lowest amount, and how much each further amount's weight
    // rises (Increase) or falls (Decrease).
    float BaseValue = 0;
    float ValueChangeStep = 0;
    // Fixed, older form: ascending upper bounds, one per amount.
    std::vector<float> ProbabilityPerReward;
    // Fixed: percentages, one per amount from the lowest to the highest count.
    std::vector<float> QuantityProbabilities;
};
ENGINE_JSON_RECORD(RewardProbabilities, Probability, BaseProbability, ValueChangeRule, BaseValue,
                   ValueChangeStep, ProbabilityPerReward, QuantityProbabilities)

struct BoxRewardModel {
    // Range mode: paid at every opening. Slot mode: never drawn; the guaranteed COIN entry fills the
    // slots that draw nothing.
    bool IsGuaranteed = false;
    int MinRewardCount = 0;
    // Not above MinRewardCount: the prize's own Value is paid.
    int MaxRewardCount = 0;
    int RewardCountStep = 1;
    bool IsShow = false;
    bool IsGrand = false;
    std::optional<game::RewardProbabilities> RewardProbabilities;
    std::optional<game::Reward> Reward;

    // The prize's grade; 0 without a prize. Written with the record, ignored when read.
    [[nodiscard]] int RewardLevel() const { return Reward ? Reward->RewardLevel : 0; }
};

template <class Record_>
    requires(std::is_same_v<Record_, BoxRewardModel>)
engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
    using namespace engine::json;
    using M = Record_;
    return Members<M>("BoxRewardModel", Field("IsGuaranteed", &M::IsGuaranteed),
                      Field("MinRewardCount", &M::MinRewardCount),
                      Field("MaxRewardCount", &M::MaxRewardCount),
                      Field("RewardCountStep", &M::RewardCountStep), Field("IsShow", &M::IsShow),
                      Field("IsGrand", &M::IsGrand), Field("RewardProbabilities", &M::RewardProbabilities),
                      Field("Reward", &M::Reward), ReadOnly("RewardLevel", &M::RewardLevel));
}

struct BoxModel {
    int Id = 0;
    int BoxLevel = 0;
    // Only open boxes are found by id.
    bool IsOpen = false;
    int UnlockId = 0;
    int BoxskinId = 0;
    // 0 or less: one roll pays every entry whose range holds it (range mode); 1 or more: at least this
    // many slots, each drawing one entry (slot mode).
    int MinRewardItems = 0;
    // Slot mode: percentages of drawing 0, 1, 2, ... slots beyond MinRewardItems.
    std::vector<float> RewardItemCountChances;
    // Slot mode, older form used when the list above is empty: ascending upper bounds of that choice.
    std::vector<float> RewardItemCountProbabilities;
    // Read whole: a box whose entries cannot all be read is left out, rather than drawn with a changed
    // set of chances.
    std::optional<std::vector<BoxRewardModel>> BoxRewardModels;
};
ENGINE_JSON_RECORD(BoxModel, Id, BoxLevel, IsOpen, UnlockId, BoxskinId, MinRewardItems,
                   RewardItemCountChances, RewardItemCountProbabilities, BoxRewardModels)

}  // namespace game
