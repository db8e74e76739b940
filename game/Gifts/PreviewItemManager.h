// The pool of preview rigs by text key: one rig per gift and stage made at start when preloadAll is
// set, rigs made on request, lent to screens and taken back (a rig stays pooled until the manager
// goes). Rigs stand far apart, so two lent rigs never see each other's object.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Gifts/ElementConfigModels.h"
#include "game/Gifts/UnitPreview.h"

#include "engine/async/Task.h"
#include "engine/content/ContentTemplate.h"
#include "engine/object/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class PreviewItemManager : public MonoSingleton<PreviewItemManager>, public IDontDestroyOnLoad {
  public:
    // Stages preloaded per gift (0, 1 and 2).
    static constexpr int MAX_LEVEL_STAGE = 3;
    // Distance between two rigs, beyond a rig camera's far plane.
    static constexpr float kRigSpacing = 20.0f;

    PreviewItemManager() = default;
    // A copy pools no rigs.
    PreviewItemManager(const PreviewItemManager& other)
        : MonoSingleton(other), UnitPreviewPrefab(other.UnitPreviewPrefab), preloadAll(other.preloadAll) {}

    std::vector<ElementModel> elementModels;
    std::string UnitPreviewPrefab = UnitPreview::kTemplatePath;
    engine::Ref<engine::Transform> container;
    std::map<std::string, engine::Ref<UnitPreview>> unitPreviews;
    // Off in the game: no screen borrows a rig, and a preload asking for a gift while a level loads it
    // would supersede the level's lease of that gift's template.
    bool preloadAll = false;

    // The pooled rig of key (switched on), or a new one holding an instance of the template.
    UnitPreview* CreateItemPreview(const std::string& key, const engine::ContentTemplate* asset = nullptr);
    [[nodiscard]] UnitPreview* GetItemPreviewByKey(const std::string& key);
    void ReturnItemPreview(const std::string& key);

    // The start-up: the gift list, then the preload when asked (completes once it is done).
    [[nodiscard]] const engine::Task<void>& initialization() const { return _initialization; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Task<void> InitializeAsync();
    UnitPreview* NewRig();

    engine::Task<void> _initialization;
    int _rigsMade = 0;
};

}  // namespace game
