// The home carousel: a recycling list of one full page per main pack of every role and theme, and its
// data source. It decides the page order and the page shown first, follows the page the list settles
// on (the selected pack) and runs the jumps other screens ask for. Every new selection, load and disable
// raises a version, so a jump or wait begun earlier can tell it is stale.
#pragma once

#include "game/ImagePacks/ImagePackGameMasterItemData.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/RecyclingList.h"

#include <string>
#include <vector>

namespace game {

class ImagePackGamesTabView : public engine::ComponentBase<ImagePackGamesTabView> {
  public:
    static constexpr float kLookAhead = 100.0f;
    static constexpr float kJumpSeconds = 0.5f;
    static constexpr const char* kPageTemplate = "page";

    engine::Ref<engine::RecyclingList> scroller;
    engine::Ref<engine::GameObject> cellTemplate;

    [[nodiscard]] const std::string& SettledPackageId() const { return settledPackageId_; }
    [[nodiscard]] const std::vector<ImagePackGameMasterItemData>& Pages() const { return _data; }
    [[nodiscard]] int SelectionVersion() const { return _selectionVersion; }

    // Loads the pages (and, as RefreshData, rebuilds the cached role list first).
    void UpdateData();
    void RefreshData();
    void GoSnapWhenClick(int index);
    void GoSnapToPackage(std::string packageId);
    void OnScrollerSnapped(engine::RecyclingList& list, int cellIndex, int dataIndex,
                           engine::GameObject* cell);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetSelectedIndex(int index);
    void PublishSettled(int index);
    void AutoJumpToAfterLoad();
    engine::Task<void> JumpAfterFrame(int index, int version);
    void StopJump();
    void Subscribe(bool on);

    std::vector<ImagePackGameMasterItemData> _data;
    int _selectionVersion = 0;
    std::string settledPackageId_;
    bool loaded_ = false;
    bool subscribed_ = false;
};

}  // namespace game
