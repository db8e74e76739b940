// The on-screen side of the lucky star: the visitor that flies in and waits, the offer card with its
// worked example, the activation burst, the boost badge with its ribbons and countdown, and the glow
// and sparkles on the gifts in the box. It has no state machine of its own: the manager calls it and it
// reads the manager's state and tuning. Every gift object joins it while enabled and leaves when disabled.
#pragma once

#include "game/Level/LuckyStar/AngelStarConfig.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Rect.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class FontAsset;
class GameObject;
class Image;
class Material;
class RawImage;
class RectTransform;
class Sprite;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

class AngelStarManager;
class ElementPrefab;
class LuckyStarButtonFeedback;
class LuckyStarGiftGlow;
class LuckyStarHudFeedback;
class LuckyStarJetGraphic;
class LuckyStarRibbonGraphic;

class AngelStarView : public engine::ComponentBase<AngelStarView> {
  public:
    static constexpr float GiftGlowDuration = 0.8f;
    static constexpr float GiftGlowInterval = 1.0f;
    static constexpr float NormalGiftGlowDurationScale = 3.0f;
    static constexpr float ActivationSparkAngles[8] = {16, 66, 139, 203, 245, 304, 111, 338};
    static constexpr float HandoffProgress = 0.72f;
    static constexpr float DemoCycleSeconds = 2.8f;
    static constexpr float PortraitTimeoutSeconds = 15.0f;

    struct GiftSparkle {
        engine::Ref<engine::RectTransform> Rect;
        engine::Ref<engine::Image> Image;
        glm::vec2 Offset{0};
        float Size = 24;
        float Angle = 0;
        float StartTime = 0;
        float Duration = 0.5f;
        float Interval = 1.5f;
        std::unique_ptr<LuckyStarGiftGlow> Glow;
    };

    AngelStarView();
    // A copy keeps the scene references, none of the running presentation.
    AngelStarView(const AngelStarView& other);
    ~AngelStarView() override;

    // ---- scene references ----
    // Offer panel
    engine::Ref<engine::GameObject> OfferRoot;
    engine::Ref<engine::RectTransform> OfferCard, OfferSafeArea, RewardPanel, OfferAngel;
    engine::Ref<engine::CanvasGroup> OfferFade;
    engine::Ref<engine::RawImage> RolePortrait;
    engine::Ref<engine::Text> Title, Subtitle, Description, RewardCaption, DemoCaption, DemoLabel,
        PurchaseLabel, LaterLabel, ErrorLabel, BalanceLabel, SupportLabel, StoreHintLabel;
    engine::Ref<engine::RectTransform> ButtonSheen;
    engine::Ref<engine::GameObject> StoreHintRoot;
    engine::Ref<engine::Button> PurchaseButton, CloseButton, DismissButton;
    std::vector<engine::Ref<engine::RectTransform>> FloatingStars;
    engine::FontAsset* ChineseFont = nullptr;
    engine::FontAsset* DisplayFont = nullptr;
    // Visitor
    engine::Ref<engine::RectTransform> VisitorRoot;
    engine::Ref<engine::Button> VisitorButton;
    engine::Ref<engine::Text> VisitorLabel;
    engine::Ref<engine::GameObject> VisitorBubble;
    engine::Ref<engine::CanvasGroup> VisitorFade;
    // Activation
    engine::Ref<engine::GameObject> ActivationRoot;
    engine::Ref<engine::RectTransform> ActivationStar, ActivationGlow;
    std::vector<engine::Ref<engine::RectTransform>> ActivationSparks;
    engine::Ref<LuckyStarJetGraphic> ActivationJet;
    engine::Ref<engine::Image> ActivationVeil;
    engine::Ref<engine::RectTransform> ActivationContent;
    engine::Ref<engine::Text> ActivationLabel, ActivationSupport;
    engine::Ref<engine::RawImage> ActivationPortrait;
    // Boost
    engine::Ref<engine::GameObject> BoostRoot;
    engine::Ref<engine::RectTransform> BoostBadge;
    engine::Ref<LuckyStarHudFeedback> HudFeedback;
    std::vector<engine::Ref<LuckyStarRibbonGraphic>> Ribbons;
    engine::Ref<engine::Image> DurationFill;
    engine::Ref<engine::Text> BoostLabel;
    engine::Ref<engine::GameObject> CountdownRoot;
    engine::Ref<engine::Text> CountdownLabel;
    std::vector<engine::Ref<engine::GameObject>> ScorePopups;
    // Gifts
    engine::Ref<engine::RectTransform> SparkleRoot;
    std::shared_ptr<engine::Sprite> SparkleSprite;

    // ---- the manager's calls ----
    void Bind(AngelStarManager* owner);
    void HideAll();
    void ShowVisitor(bool entering);
    void SetVisitorPresentation(float entrance, float elapsed, float remaining);
    void SetDeparture(float progress);
    void ShowOffer(const AngelStarConfig& settings);
    void CloseOffer(std::function<void()> onComplete);
    void SetPurchasing(bool value);
    void HideOfferForStore();
    void ShowInsufficientGems();
    void ShowActivation();
    void SetActivation(float progress);
    void ShowBoost(float duration);
    void SetBoostTime(float seconds, float duration, bool finalSeconds);
    void PulseCountdown();
    void SetVisitorVisible(bool visible);
    // Every text anew in the current language.
    void RefreshTexts();

    // ---- the gifts ----
    // Only while the manager is active, the gift is active, in the view's scene and not yet tracked.
    void TrackGift(ElementPrefab* gift);
    void UntrackGift(ElementPrefab* gift);
    [[nodiscard]] bool IsTracking(const ElementPrefab* gift) const;
    [[nodiscard]] int TrackedCount() const;
    [[nodiscard]] const GiftSparkle* SparkleOf(const ElementPrefab* gift) const;

    // ---- read by tests ----
    [[nodiscard]] AngelStarManager* Manager() const;
    [[nodiscard]] float CardScale() const { return cardScale; }
    [[nodiscard]] int DemoPhase() const { return demoPhase; }
    [[nodiscard]] bool HasGlowGiftType() const { return hasGlowGiftType; }
    [[nodiscard]] int GlowGiftType() const { return glowGiftType; }
    [[nodiscard]] float GiftGlowElapsed() const { return giftGlowElapsed; }
    [[nodiscard]] float GiftGlowIntervalSeconds() const { return giftGlowInterval; }
    [[nodiscard]] float PresentationTime() const { return presentationTime; }
    [[nodiscard]] bool ActivationHandoff() const { return activationHandoff; }
    [[nodiscard]] bool BoostEntering() const { return boostEntering; }
    [[nodiscard]] float BoostEntranceTime() const { return boostEntranceTime; }
    [[nodiscard]] float LastBoostSeconds() const { return lastBoostSeconds; }
    [[nodiscard]] const std::string& LoadedRole() const { return loadedRole; }
    [[nodiscard]] bool HasPortrait() const;
    // The seconds the ribbons take to enter: (n - 1) x 0.09 + 0.55.
    [[nodiscard]] float RibbonEntranceDuration() const;
    // Places the ribbons at entrance time t.
    void SetRibbonEntrance(float t);
    // A sparkle pass now (the per-frame step runs it at most 30 times a second).
    void UpdateSparkles();
    // The gift-glow step with the visibility and the game frame time.
    void UpdateGiftGlow(bool visible, float step);
    // The random source of the glow pauses and the sparkles (tests seed it).
    std::mt19937& random() { return sparkleRandom; }
    // Decodes a downloaded portrait and shows it for the role when it is still the one shown; false (and
    // nothing shown) for another role or bytes that are not an image.
    bool AcceptPortrait(const std::string& roleId, const std::string& bytes);
    // The portrait's download address: an address as it stands, a content key on the game's services.
    [[nodiscard]] static std::string PortraitUrl(const std::string& address);
    // The centred square of a width x height picture, as a uv rect.
    [[nodiscard]] static engine::Rect CenteredSquareUv(int width, int height);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    // Offer
    void ResetOfferMotion();
    void FitCard();
    void RefreshPurchase();
    void RefreshBalance();
    void RefreshRole();
    void UpdateDemo(float realStep);
    void SetDemoStep(int step);
    void UpdateSheen();
    void UpdateFloatingStars();
    engine::Task<void> PlayOfferEntrance(int run);
    engine::Task<void> PlayOfferClose(int run, std::function<void()> onComplete);
    engine::Task<void> LoadPortrait(std::string roleId, std::string address);
    void ClearPortrait();
    // Activation and boost
    void ResetActivationEffects();
    void StopBoostExit();
    engine::Task<void> PlayBoostExit(int run);
    void SetRibbonPhase(float phase);
    void FindWorldCamera();
    void TrackSceneGifts();
    int NextGlowGiftType() const;
    void ReleaseSparkle(GiftSparkle& sparkle);
    void RandomizeSparkle(GiftSparkle& sparkle, float time);
    [[nodiscard]] bool GameplayActive() const;
    void OnLocaleChanged() { RefreshTexts(); }
    void SetTitleFonts();

    engine::Ref<AngelStarManager> manager;
    double nextSparkleUpdate = 0;
    struct TrackedGift {
        ElementPrefab* key = nullptr;  // identity only; `gift` tells whether it still lives
        engine::Ref<ElementPrefab> gift;
        GiftSparkle sparkle;
    };
    std::vector<TrackedGift> sparkles;
    std::vector<GiftSparkle> sparklePool;
    std::mt19937 sparkleRandom{std::random_device{}()};
    std::vector<ElementPrefab*> expiredGifts;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> worldCamera;
    std::vector<glm::vec3> starPositions;
    glm::vec3 visitorDock{0};
    glm::vec3 angelScale{1};
    float presentationTime = 0;
    int offerSequence = 0;  // run version of the offer's animations
    std::shared_ptr<engine::Texture2D> roleTexture;
    int roleRoutine = 0;  // run version of the portrait download
    std::string loadedRole, roleName, roleNameKey;
    bool purchasing = false;
    bool storeUnavailable = false;
    int demoPhase = -1;
    float cardScale = 1;
    engine::Rect lastSafeArea{};
    glm::ivec2 lastScreen{0};
    std::vector<engine::Ref<LuckyStarButtonFeedback>> buttonFeedback;
    int boostExit = 0;  // run version of the boost's exit
    bool boostExitRunning = false;
    float demoTime = 0;
    float lastBoostSeconds = std::numeric_limits<float>::infinity();
    engine::Ref<engine::GameObject> purchaseGem;
    int displayedFreeUses = -1;
    engine::Ref<engine::CanvasGroup> activationFade;
    engine::Ref<engine::Image> activationStarImage, activationGlowImage;
    std::vector<engine::Ref<engine::Image>> activationSparkImages;
    engine::Ref<engine::CanvasGroup> boostBadgeFade;
    float ribbonPhase = 0, activationRibbonPhase = 0;
    bool activationHandoff = false;
    std::vector<glm::vec3> ribbonPositions, ribbonScales;
    std::vector<engine::Ref<engine::CanvasGroup>> ribbonFades;
    float boostEntranceTime = 0;
    bool boostEntering = false;
    std::shared_ptr<engine::Material> giftFlashMaterial, giftWhiteImageMaterial;
    std::vector<int> glowGiftTypes;
    int glowGiftType = INT_MIN;
    float giftGlowElapsed = 0;
    float giftGlowInterval = 1;
    bool hasGlowGiftType = false;
    bool giftGlowNeedsScan = true;
    bool localeSubscribed = false;
};

}  // namespace game
