// The home's role pop-over: a button reading the number of playable packs and "Ready" unfolds a list
// of role entries over a dimmed background; an entry snaps the carousel to its role's pack; the
// background or the button folds it away. The tutorial's role-choice lessons drive it through its
// targets and read whether it is folded or settled. Entry refreshes are versioned: a newer refresh or
// disabling stops an older one at its next frame wait.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class ImagePackGamesSmallView : public engine::ComponentBase<ImagePackGamesSmallView> {
  public:
    static constexpr float kFoldSeconds = 0.3f;
    static constexpr float kAutoUnfoldSeconds = 0.521f;
    static constexpr float kMiddlePanelSeconds = 0.6f;
    static constexpr int kEntriesPerFrame = 5;

    engine::Ref<engine::GameObject> entryTemplate;
    engine::Ref<engine::ScrollRect> scrollRect2;
    engine::Ref<engine::GameObject> popOverObj;
    engine::Ref<engine::Button> showMoreButton;
    engine::Ref<engine::Button> hideMoreButton;
    engine::Ref<engine::Text> showMoreText;
    engine::Ref<engine::Text> hideMoreText;
    engine::Ref<engine::GameObject> bgOverlay;
    bool isShowMore = false;
    bool isShow = false;
    bool isAllRole = true;
    engine::Ref<engine::RectTransform> dismissFocus;

    [[nodiscard]] bool IsOpen() const { return isShowMore; }
    [[nodiscard]] bool IsCollapsed() const;
    [[nodiscard]] bool IsSettled() const;
    [[nodiscard]] bool IsRefreshing() const { return _isRefreshingElements; }
    [[nodiscard]] const std::string& ActivePackageId() const { return _activePackageId; }
    // Frames the refresh in flight has yielded so far (tests read where it waits).
    [[nodiscard]] int RefreshYields() const { return yields_; }

    void FocusLesson(const std::string& package);
    void RefreshDismissTarget();
    void OnShowMoreButtonClick();
    void OnClickBGOverlay();
    void UpdateUI();
    void InitText();
    void InitElementsView() { RefreshElementsView(); }
    void RefreshElementsView();
    void ScrollToActive();
    void OnSnap(int index);

    // The normalised vertical position that brings an entry into view: 1 (top) when the content fits
    // the viewport, else 1 - d / s clamped to 0..1, d being how far the entry's top lies below the
    // content's top (after the top padding), s the scrollable height.
    [[nodiscard]] static float ScrollPositionFor(float contentHeight, float viewportHeight,
                                                 float entryTopBelow);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> Refresh(int version);
    engine::Task<void> UnfoldLater(int version);
    engine::Transform* Content() const;
    void SetScrolling(bool on);
    void Fold(bool animate);

    bool _isRefreshingElements = false;
    int _refreshVersion = 0;
    int enableVersion_ = 0;
    int yields_ = 0;
    std::string _activePackageId;
};

}  // namespace game
