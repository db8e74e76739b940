// The two popup screens telling the player the gifts are too weak for a level: a warning panel first,
// then (1.2 s later) the options block (view the gifts, open the box store) with the level's start
// control. The home warns before a Hard sub-level (52); the level's fail page (51) follows a dead end
// and holds the level timers still while shown.
#pragma once

#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace game {

class ElementLevelWarning : public BaseLayer {
  public:
    static constexpr double kOptionsDelaySeconds = 1.2;
    static constexpr double kSettleSeconds = 0.5;

    engine::Ref<engine::GameObject> warningPanel;
    engine::Ref<engine::GameObject> optionsPanel;
    engine::Ref<ImagePackGameStartGameBtnView> startGameBtn;

    // Binds the page to a pack; every opener calls it before the page shows. Starting from the page
    // never opens the difficulty warning again.
    virtual void InitUI(const std::string& imgPackId);
    // The pack the page was bound to last.
    [[nodiscard]] const std::string& PackId() const { return packId_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // What the page tells the tutorial when it is bound to a pack.
    virtual void ReportOpened(const std::string& imgPackId) = 0;

  private:
    engine::Task<void> PageAnimation(engine::CancellationToken token);

    std::string packId_;
    std::shared_ptr<engine::CancellationTokenSource> animation_;
};

// The home's warning before a Hard sub-level.
class ElementLevelLowWarning : public engine::ComponentBase<ElementLevelLowWarning, ElementLevelWarning> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ElementLevelMaybeLowWarning; }

  protected:
    void ReportOpened(const std::string& imgPackId) override;
};

// The level scene's fail page when the box can no longer give three of a kind after every gift was
// created. While shown it holds the level timers still.
class ElementLevelNotEnoughFail
    : public engine::ComponentBase<ElementLevelNotEnoughFail, ElementLevelWarning> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ElementLevelNotEnoughFail; }

    // Opens the page bound to the pack (bound before it shows); false without a layer manager.
    static bool OpenFor(const std::string& imgPackId);

  protected:
    void OnEnable() override;
    void ReportOpened(const std::string& imgPackId) override;
};

}  // namespace game
