// The energy store (screen HEART): energy for coins, for gems or for a rewarded advert, the time until
// the next point regenerates, and the level timers paused while it shows. While the tutorial protects
// it, its coin button is the tutorial's free top-up and the other two offers do nothing.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class NormalRewardModel;

class HeartStoreLayer : public engine::ComponentBase<HeartStoreLayer, BaseLayer> {
  public:
    static constexpr const char* LastRestoreEnergyTimeKey = "LastRestoreEnergyTime";
    static constexpr const char* kAdvertGrantKind = "heart-store-energy";
    static constexpr int kCoinPrice = 100;
    static constexpr int kGemPrice = 100;
    static constexpr int kCoinEnergy = 5;
    static constexpr int kGemEnergy = 100;
    static constexpr int kAdvertEnergy = 5;

    engine::Ref<engine::Button> btnCoin;
    engine::Ref<engine::Button> btnAd;
    engine::Ref<engine::Button> btnBuy1000;
    engine::Ref<engine::Text> Hint;
    engine::Ref<engine::Text> curHeartEnergy;
    engine::Ref<engine::Text> onboardingFreeLabel;
    engine::Ref<engine::GameObject> onboardingHeartRoot;
    engine::Ref<engine::GameObject> onboardingPriceRoot;
    bool tutorialAppearance = false;
    bool normalHeartVisible = false;
    bool normalPriceVisible = false;
    std::shared_ptr<NormalRewardModel> normalRewardModel;
    double openedAt = 0;
    double lastUpdateTime = 0;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::HEART; }

    [[nodiscard]] bool IsTopWindow() const;
    [[nodiscard]] bool IsTutorialWindowReady() const;
    [[nodiscard]] bool IsTutorialReady() const;
    void UseUnscaledWindowAnimation();
    void RefreshTutorialAppearance();
    void RestorePurchaseAppearance();

    void OnClickCoin();
    void OnClickBuy1000();
    void OnClickAd();
    void UpdateHint();

    // The hint's text for a regeneration stamp (seconds since 1970 UTC, 0: none) at `nowSeconds`.
    [[nodiscard]] static std::string HintText(std::int64_t stamp, std::int64_t nowSeconds,
                                              int intervalMinutes);
    // The advert offer's grant (registered at start-up too, for a grant a stopped run left).
    static void RegisterAdvertGrant();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    // Spends `price` of `currency` and adds the energy in one claim; shows the line and the toast.
    void BuyEnergy(int currency, int price, int energy, int way, int lineWay, const std::string& toast);
    void ShowEnergyLine(int energy, int lineWay, const std::string& toast);
    bool wired_ = false;
};

}  // namespace game
