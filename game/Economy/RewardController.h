// The one way every payer grants a prize (the dispatch hands each prize kind to the subsystem that owns
// that kind of asset), the one-time rule that swaps a prize the player owns already for its substitute,
// the reward boxes' draws, and the box-opening log as the box screens and badges ask it. Every roll is
// made on the engine's shared random source. Main thread only.
#pragma once

#include "game/Economy/BoxModel.h"
#include "game/Economy/IsHasRewardModel.h"
#include "game/Config/Reward.h"
#include "game/Economy/RewardPoolModel.h"
#include "game/Economy/UserAssetsModels.h"
#include "game/Economy/UserOpenBoxManager.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A prize whose kind, key or amount cannot name what it grants; nothing of it is granted.
class InvalidRewardException : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class RewardController {
  public:
    using PrizeCallback = std::function<void(bool, int)>;
    RewardController() = delete;

    // ---- dispatch ------------------------------------------------------------------------------------

    // Grants one prize; `comeType` reaches the stores that record it (currencies, props, energy). The
    // callback's integer is always 0; kinds the dispatch does not grant (None, REWARDPOOL, PUZZLE,
    // GIFT) and an experience prize that raises no level never call it. A kind that writes several
    // save records (ROLE, SERVICE, IMAGEPACK, PHOTO, ILLUSTRATION) is granted in one claim of the
    // assets' journal (joining one that runs) and answers once it is committed. Throws
    // InvalidRewardException for a kind, key or amount that names nothing, before anything is granted.
    static void Prize(PrizeType prizeType, int prizeNum, const std::string& prizeChildKey,
                      GetRewardWay comeType, const PrizeCallback& callback = {});
    // The same with the record's kind, its Value read as a decimal integer and its Key.
    static void Prize(const Reward& reward, GetRewardWay comeType);
    // Whether Prize(reward, way) would pay the record rather than throw: a known kind, an amount that is
    // a decimal integer, a key that names what the kind needs (an exact enumeration name, a decimal id,
    // a role and an id joined by "-"). `why` says what is wrong.
    [[nodiscard]] static bool CanPrize(const Reward& reward, std::string* why = nullptr);

    // A decimal integer, or InvalidRewardException.
    [[nodiscard]] static int ParseAmount(const std::string& text);

    // The one-time rule: (owned, prize). A role or theme, gift card, VIP level, image pack, photo or
    // illustration the player owns already becomes its configured substitute (flagged owned); anything
    // else, and a kind without a substitute, is a copy of the prize. Never changes `reward`. Throws
    // InvalidRewardException for a key the kind cannot read.
    [[nodiscard]] static std::pair<bool, Reward> ProcessOneTimeReward(const Reward& reward);

    // ---- boxes ---------------------------------------------------------------------------------------

    // The open box of that id; none when no open box has it.
    [[nodiscard]] static const BoxModel* GetBoxDatas(int boxId);
    [[nodiscard]] static const RewardPoolModel* GetRewardPoolById(const std::string& rewardPoolId);

    // Draws one opening: range mode pays the guaranteed entries and those whose range holds the
    // opening roll, slot mode the entries its slots draw. With settle the prizes are also paid and the
    // opening recorded, together in one claim; a prize that cannot be paid or that the rules refuse is
    // left out (one line) and the answer is what was paid; one the store did not save undoes it all. An
    // unknown box or one without entries answers an empty list. Misconfigured chances raise
    // engine::InvalidOperationException naming the box: nothing is paid or recorded then, nor when the claim
    // could not be committed.
    static std::vector<IsHasRewardModel> OpenBoxReward(int boxId, GetBoxWay way, const std::string& key,
                                                       bool settle);
    // Inside a claim: pays drawn prizes in order and answers those paid. A prize that names nothing or
    // that the rules refuse is left out with one line; a prize the store did not save throws, so that
    // the claim is undone.
    static std::vector<IsHasRewardModel> PayDrawnPrizes(int boxId,
                                                        const std::vector<IsHasRewardModel>& lines);
    // The entries drawn for the slots of a slot-mode box, in draw order; the guaranteed COIN entry
    // fills every slot that draws nothing or would repeat another entry.
    [[nodiscard]] static std::vector<BoxRewardModel> DrawRewardSlots(const BoxModel& boxModel);
    // An index drawn by percentages that sum to 100.
    [[nodiscard]] static int GetPercentageIndex(const std::vector<float>& probabilities);
    // An amount among `count` values from startNum by the entry's rule; -1 (logged) when the entry has
    // no amount rules.
    [[nodiscard]] static int GetRewardNum(const RewardProbabilities* rewardProbabilities, int count,
                                          int startNum);
    // The band index of the Fixed rule; -1 (logged) without bounds.
    [[nodiscard]] static int GetFixedRewardNum(const RewardProbabilities& rewardProbabilities);
    // The band index (0 to count - 1) of the Increase and Decrease rules: the i-th amount weighs
    // BaseValue + i x ValueChangeStep (Decrease: minus), never below 0, and one band roll picks among
    // the weights' running totals as the Fixed rule picks among its bounds.
    [[nodiscard]] static int GetIncreaseRewardNum(const RewardProbabilities& rewardProbabilities, int count);
    [[nodiscard]] static int GetDecreaseRewardNum(const RewardProbabilities& rewardProbabilities, int count);
    // The box's entries as prizes with owned flags, for previews (only those shown with IsShow).
    [[nodiscard]] static std::vector<IsHasRewardModel> GetAllPossibleRewards(int boxId, bool IsShow);

    // ---- the box-opening log -------------------------------------------------------------------------

    // The openings of a box (every box for -1) from startTime up to, not including, endTime.
    [[nodiscard]] static std::vector<UserOpenBoxModel> GetUserOpenBoxRecords(int boxId,
                                                                             engine::DateTime startTime,
                                                                             engine::DateTime endTime) {
        return UserOpenBoxManager::Instance().GetUserOpenBoxDatas(boxId, startTime, endTime);
    }
    // Today's openings of a box, by the device's UTC date.
    [[nodiscard]] static std::vector<UserOpenBoxModel> GetTodayUserOpenBoxRecords(int boxId) {
        const UserOpenBoxManager::Span today = UserOpenBoxManager::Today();
        return GetUserOpenBoxRecords(boxId, today.start, today.end);
    }
    // The first opening with this way, key and box.
    [[nodiscard]] static std::optional<UserOpenBoxModel> GetUserOpenBoxDetail(GetBoxWay way,
                                                                              const std::string& key,
                                                                              int boxId) {
        return UserOpenBoxManager::Instance().GetUserOpenBoxById(way, key, boxId);
    }
    // The whole log as a new list.
    [[nodiscard]] static std::vector<UserOpenBoxModel> GetUserOpenBoxDatas() {
        return UserOpenBoxManager::Instance().GetUserOpenBoxDatas(-1, {}, {});
    }
};

}  // namespace game
