// Facade of the gifts: the enabled catalogue, the player's gifts, granting and upgrading with their
// result codes, upgrade costs, the panel record of gift screens, and the gift set of a level with the
// pre-level panel's upgrade checks. A gift outside the enabled catalogue counts as no gift here, even
// when the player owns it.
#pragma once

#include "game/Gifts/ElementConfigModels.h"
#include "game/Gifts/ElementModelInPanel.h"
#include "game/Gifts/GameElementModel.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace game {

class ElementManager;
class UserElementManager;

class ElementController {
  public:
    ElementController() = delete;

    using Callback = std::function<void(bool)>;
    // (success, result code): see UpgradeResult.
    using UpgradeCallback = std::function<void(bool, int)>;
    using GameElements = std::vector<std::shared_ptr<GameElementModel>>;

    // The result codes of an upgrade.
    struct UpgradeResult {
        static constexpr int NotEnoughCoins = 0;
        static constexpr int Upgraded = 1;
        static constexpr int NotRaisedAfterSpend = 2;
        static constexpr int SpendRefused = 3;
        static constexpr int AtTopLevel = 4;
        static constexpr int NotOwned = 5;
    };

    // ---- the catalogue ------------------------------------------------------------------------------

    [[nodiscard]] static const ElementModel* GetBaseElementConfig(int id);
    [[nodiscard]] static std::vector<ElementModel> GetAllBaseElementConfigs();
    // Enabled gifts the player does not own, in catalogue order.
    [[nodiscard]] static std::vector<ElementModel> GetAllLockElementConfigs();
    // The collection screen's order: owned first, then by rarity, highest first, then catalogue order.
    [[nodiscard]] static std::vector<ElementModel> GetSortedBaseElements(const std::set<int>& ownedIds);
    [[nodiscard]] static std::vector<int> GetAllElementIds();
    // "unlocked" and "locked", each in the collection screen's order.
    [[nodiscard]] static std::map<std::string, std::vector<int>> GetAllElementIdsByGroup();
    [[nodiscard]] static float GetTriggerProbability(int id);

    // ---- the player's gifts -------------------------------------------------------------------------

    [[nodiscard]] static std::optional<UserElementModel> GetUserElementConfig(int id);
    // Every owned gift, disabled ones too: highest level first, equal levels in stored order.
    [[nodiscard]] static std::vector<UserElementModel> GetAllUserElementConfigs();
    [[nodiscard]] static int GetElementLevel(int id);
    // Experience of one eliminated piece at the owned level; 0 outside the catalogue.
    [[nodiscard]] static int GetElementExp(int id, float comboMultiplier);
    // Sum of the levels of every owned gift.
    [[nodiscard]] static int GetTotalElementLevel();

    // ---- granting and upgrading ---------------------------------------------------------------------

    // Grants the gift at level 1, testing its unlock rule unless isUnlockNow. A grant raises the
    // ElementUnlock action and the gift's and the Gifts tab's badges before the callback.
    static void AddNewElement(const ElementModel* model, bool isUnlockNow, const Callback& callback = {});
    // A gift prize: grants the enabled gift without its rule; false outside the catalogue.
    static void UnlockElement(int id, const Callback& callback = {});
    // One level up for coins. Always answers, with one of the UpgradeResult codes.
    static void UpgradeElement(int id, const UpgradeCallback& callback = {});
    // Level by level up to targetLevel (at most the top level); stops at the first failure with its
    // code. Each step completes, coin change included, before the next starts.
    static void UpgradeElementToLevel(int id, int currentLevel, int targetLevel,
                                      const UpgradeCallback& callback = {});
    static void UpgradeOneLevel(int id, int currentLevel, int targetLevel,
                                const UpgradeCallback& callback = {});
    // (coins, level) to raise the gift to `level`; (0, 0) when it is there already or not in the catalogue.
    [[nodiscard]] static std::pair<int, int> GetUpgradeCost(int id, int level);
    // (coins, level) to make one piece of the gift give `exp`; (0, 0) when it does already, when no
    // level gets there or outside the catalogue.
    [[nodiscard]] static std::pair<int, int> GetUpgradeExpCost(int id, int exp);
    // The gift at its owned level (level 1 when not owned), or the level above; none, with an error
    // line, when the gift, its rule, its curve or its picture is missing or its numbers are not positive.
    [[nodiscard]] static std::optional<ElementModelInPanel> GetElementDetail(int id,
                                                                             bool isShowNextLevelDetail);

    // ---- a level's gift set -------------------------------------------------------------------------

    // The owned gifts of the catalogue: the favourites, then the fixed gifts, then the rest by level
    // (equal levels in stored order); each gift once.
    [[nodiscard]] static std::vector<UserElementModel> GetAllUserElementConfigsWithFavoriteFirst(
        const std::vector<int>& favoriteCardGroupIds, const std::vector<int>& otherElementIds);
    // typeNum kinds (fewer when the player owns fewer) sharing totalNum / 3 triples among the kinds
    // dealt, the first kinds taking the remainder; ordered favourites, fixed, others, then by
    // experience per piece.
    [[nodiscard]] static GameElements GetTotalExperienceAndModelNumList(
        int typeNum, int totalNum, const std::vector<int>& favoriteCardGroupIds,
        const std::vector<int>& otherElementIds);
    // The entry at the gift's current level, its favourite bonus kept. Answers the same entry.
    static std::shared_ptr<GameElementModel> UpdateGameElementModel(
        const std::shared_ptr<GameElementModel>& entry);
    // Each check refreshes the entries in place first. (gifts below the level, coins, recommendLevel)
    static std::tuple<GameElements, int, int> CheckGiftsWithRecommendLevel(const GameElements& list,
                                                                           int recommendLevel);
    // (gifts whose piece gives less than the threshold, favourite bonus included, coins, target level of
    // the last one, else recommendLevel)
    static std::tuple<GameElements, int, int> CheckGiftsWithThreshold(const GameElements& list,
                                                                      int elementExpThreshold,
                                                                      int recommendLevel);
    // (coins, level) to make one piece of the level's entry earn `elementExpThreshold`, its favourite
    // factor counted; (0, 0) as GetUpgradeExpCost answers.
    [[nodiscard]] static std::pair<int, int> GetUpgradeThresholdCost(const GameElementModel& entry,
                                                                     int elementExpThreshold);
    // (gifts below the top level, coins of one level each)
    static std::pair<GameElements, int> CheckGiftsWithAll(const GameElements& list);

    // Forgets the kept catalogue and the player's list (tests).
    static void ResetForTests();

  private:
    static ElementManager& Base();
    static UserElementManager& User();
    static inline ElementManager* _baseManager = nullptr;
    static inline UserElementManager* _userManager = nullptr;
};

}  // namespace game
