// The gift set of the level being played and the templates of its gifts, loaded at every level start:
// the set from the image pack's progress, each kind's detail record at the player's gift level, and
// the kinds' templates from the gift catalogue, four at a time.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementModelInPanel.h"
#include "game/Gifts/GameElementModel.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/ContentTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GameModels : public Singleton<GameModels> {
  public:
    using Template = std::shared_ptr<engine::ContentTemplate>;
    // Gift templates loaded side by side.
    static constexpr int ModelLoadConcurrency = 4;

    std::vector<Template> elementPrefabAssets;
    ElementController::GameElements gameElementModels;
    std::map<int, Template> elementPrefabAssetDict;

    // Loads the set of the current pack; true when every kind's detail and template loaded. The first
    // failure ends the load (later kinds are never asked for). Cancelled by the token; throws when
    // the pack has no gift set.
    // frameSpent, when given, says the frame's time is used up: reading the kinds' ids (each builds
    // its template once, the first time its models are drawn and shaped) then waits for the next frame.
    engine::Task<bool> InitElements(engine::CancellationToken token = {},
                                    std::function<bool()> frameSpent = {});
    // gift id -> template, keyed by the id on the template's ElementPrefab (a later one wins).
    void InitModelDict();
    // The level's entry of a gift kind, or null (logged).
    [[nodiscard]] std::shared_ptr<GameElementModel> GetElementModelById(int id) const;
    // gift id -> its detail at the player's gift level when the level began.
    [[nodiscard]] const std::map<int, ElementModelInPanel>& InitialElementDetails() const {
        return _initialElementDetails;
    }

    // The id on the ElementPrefab a template builds, or none.
    [[nodiscard]] static std::optional<int> ElementIdOf(const engine::ContentTemplate& asset);

    // Where the gift set comes from (tests give one of their own; none restores the image packs').
    using GiftSetSource = std::function<std::optional<ElementController::GameElements>(const std::string&)>;
    static void SetGiftSetSourceForTests(GiftSetSource source);

  private:
    friend class Singleton<GameModels>;
    GameModels() = default;

    std::map<int, ElementModelInPanel> _initialElementDetails;
};

}  // namespace game
