/*
 * Builds the object trees of the reward popup, the single-reward showcase and the photo viewer,
 * together with the reward cell, photo pack and box they are composed from. A screen builder takes
 * the view component from the screen object or adds it, lays the dimming mask, creates the
 * children under the content node and stores pointers to them in the view's fields. The views work
 * through those fields, so a part that is created but not stored is fixed decoration. Parts that
 * depend on the reward are built inactive and wait for their view to show them. Creation order
 * matters, because later siblings lie over earlier ones.
 */
#include "game/Economy/RewardScreens.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Economy/BoxAnimationManager.h"
#include "game/Economy/NormalRewardUnit.h"
#include "game/Economy/PhotoAnimationManager.h"
#include "game/Economy/RewardUnit.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Gifts/ElementView3.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/UI/Effects/LightBg.h"
#include "game/UI/Widgets/RarityText.h"
#include "game/UI/Effects/SkeletalGraphicSweep.h"
#include "game/UI/Effects/StarEffect.h"
#include "game/UI/Buttons/TapToNextButton.h"
#include "game/Roles/RolePhotoShowView.h"
#include "game/Roles/RoleRewardView.h"
#include "game/Roles/RoleView.h"
#include "game/UI/Buttons/CloseBtn.h"

#include "game/UI/Layers/ScreenLayout.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/anim2d/SkeletonJson.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Gradient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// Stretches a mask over the whole screen object: the anchors sit at opposite corners and the size
// delta is zero, so the mask follows the parent's size. The cast is unchecked and relies on UI
// images carrying a RectTransform.
engine::Image* DimBackground(engine::Transform* screen) {
    engine::Image* mask = UIFactory::CreateImage("Mask", screen, "UI/White");
    auto* rect = static_cast<engine::RectTransform*>(mask->transform());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // At 0.78 opacity, 22 percent of what lies behind still shows through.
    mask->SetColor(Color{0.06f, 0.02f, 0.14f, 0.78f});
    // Moved to the front of the sibling list, so that it stays behind whatever the screen already
    // holds.
    mask->transform()->SetSiblingIndex(0);
    return mask;
}

// Pink-and-blue confetti: one burst, or a wide stream that keeps coming until stopped; built hidden.
engine::UIParticle* Confetti(engine::Transform* parent, const std::string& name, glm::vec2 at,
                             bool stream = false) {
    // The namespace has to be spelled out: inside this function the plain name finds the function
    // itself, which takes a bool in the last place and not these settings.
    engine::UIParticle* emitter =
        screen_layout::Confetti(parent, name, at,
                                {Color::FromBytes(0xFF, 0x6C, 0x9C), Color::FromBytes(0x4C, 0xD7, 0xFF), 70,
                                 stream ? 160.0f : 30.0f, stream});
    // Emitters start inactive, so nothing is emitted until the owner of the pointer activates the
    // object.
    emitter->gameObject()->SetActive(false);
    return emitter;
}

}  // namespace

// ---- the rewards popup -----------------------------------------------------------------------------

void BuildShowRewardsView(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // A view already on the object is kept, so pointers to it stay valid. The children are not
    // looked up in the same way: a second call on one screen would build them again and append to
    // the view's lists, so build a screen once.
    auto* view = screen->gameObject()->GetComponent<ShowRewardsView>();
    if (!view) view = screen->gameObject()->AddComponent<ShowRewardsView>();
    view->showTransition = ShowTransition::FadeIn;
    DimBackground(screen);
    engine::Transform* content = Content(screen);

    engine::Image* halo = Picture(content, "Halo", "UI/Glow", {900, 900}, {0, 120});
    halo->SetColor(Color{1.0f, 0.86f, 0.45f, 0.55f});
    // The view gets the transform and not the image, which is enough to scale the halo; the rays
    // are its child and follow it.
    view->celebrationHalo = static_cast<engine::RectTransform*>(halo->transform());
    // Rays turning inside the breathing halo.
    engine::Image* rays = Picture(halo->transform(), "Rays", "UI/LightRays", {760, 760});
    rays->SetColor(Color{1, 0.95f, 0.75f, 0.9f});
    rays->gameObject()->AddComponent<LightBg>();

    // The three stars share a holder, so the view can move or scale them as one. The middle star
    // reaches 55 to each side and the outer ones start at 120 - 39 = 81, which leaves a gap of 26.
    engine::RectTransform* stars = Rect(content, "Stars", {420, 120}, {0, 560});
    Picture(stars, "Star1", "UI/Star", {78, 78}, {-120, -14});
    Picture(stars, "Star2", "UI/Star", {110, 110}, {0, 6});
    Picture(stars, "Star3", "UI/Star", {78, 78}, {120, -14});
    view->celebrationStars = stars;
    // The loop below counts to a fixed 6, so a change to this list needs the same change there.
    // The glints enter the view's list in this order.
    const glm::vec2 glints[] = {{-290, 430}, {300, 380}, {-250, -360}, {270, -420}, {-330, 120}, {330, 60}};
    for (int i = 0; i < 6; ++i) {
        engine::Image* glint = Picture(content, "Glint" + std::to_string(i), "UI/Star", {34, 34}, glints[i]);
        glint->SetColor(Color{1, 1, 1, 0.85f});
        view->celebrationGlints.push_back(static_cast<engine::RectTransform*>(glint->transform()));
        auto* shine = glint->gameObject()->AddComponent<StarShine>();
        // Periods of 1.4, 1.7, 2.0, 2.3, 2.6 and 2.9 keep the glints from flickering in step.
        shine->flickerPeriod = 1.4f + 0.3f * static_cast<float>(i);
    }
    // Small stars round the title, three of them re-scaled each second.
    engine::RectTransform* sparkles = Rect(content, "Sparkles", {640, 200}, {0, 470});
    // Relative to the holder at y 470: the first sparkle, at (-300, 40), ends up at (-300, 510) in
    // the content. The fixed count of 6 applies here too.
    const glm::vec2 sparkleAt[] = {{-300, 40}, {-220, -70}, {-150, 80}, {150, 80}, {220, -70}, {300, 40}};
    for (int i = 0; i < 6; ++i)
        Picture(sparkles, "Sparkle" + std::to_string(i), "UI/Star", {26, 26}, sparkleAt[i])
            ->SetColor(Color{1, 0.97f, 0.8f, 0.9f});
    sparkles->gameObject()->AddComponent<StarEffect>();

    engine::Text* title = Label(content, "Title", {0, 465}, {680, 120}, 94, pal.accent);
    Outline(title, Color::FromBytes(0x8A, 0x3A, 0x0A), 0.32f);
    // A default heading, in place before the view sets any text of its own.
    title->SetText("Congratulations!");
    view->celebrationTitle = title;
    engine::Text* subtitle = Label(content, "Subtitle", {0, 385}, {640, 56}, 38, pal.textOnDark);
    Outline(subtitle, pal.outline, 0.25f);
    view->celebrationSubtitle = subtitle;
    engine::Text* hint = Label(content, "Hint", {0, -455}, {640, 44}, 28, Color{1, 1, 1, 0.8f}, "", false);
    view->celebrationHint = hint;
    // The tap handling sits on the hint's own object, so it is active only while the hint is.
    hint->gameObject()->AddComponent<TapToNextButton>();

    // VIP: crowns beside the title and a welcome banner under it.
    for (float x : {-300.0f, 300.0f}) {
        // One loop builds both crowns; the sign of x chooses the name, and the positions mirror
        // each other about the centre.
        engine::Image* crown =
            Picture(content, x < 0 ? "VipCrownLeft" : "VipCrownRight", "Icon/VIP", {96, 96}, {x, 540});
        crown->gameObject()->SetActive(false);
        view->vipDecorations.push_back(crown->gameObject());
    }
    engine::Image* banner = Picture(content, "VipBanner", "UI/PanelHeader", {560, 64}, {0, 325});
    banner->gameObject()->SetActive(false);
    // The view switches the list as a group: two crowns and this banner. The welcome text is a
    // child of the banner and needs no entry of its own.
    view->vipDecorations.push_back(banner->gameObject());
    engine::Text* welcome = Label(banner->transform(), "VipWelcome", {0, 2}, {520, 52}, 30, pal.textOnDark);
    Outline(welcome, pal.outline, 0.25f);
    view->vipWelcomeText = welcome;
    // Kept apart from the decorations, because these are emitters to be played and not plain
    // objects to be shown.
    view->vipConfetti.push_back(Confetti(content, "ConfettiLeft", {-220, 520}));
    view->vipConfetti.push_back(Confetti(content, "ConfettiRight", {220, 520}));

    // The grid and its template cell.
    engine::RectTransform* grid = Rect(content, "ShowRewardsListContainer", {720, 730}, {0, -20});
    view->ShowRewardsListContainer = grid;
    {
        // Two cells of 340 take 680, so a 720 by 730 grid has room for two columns and two rows
        // with 40 and 50 to spare. No layout component is added to the grid here.
        engine::Image* bg = UIFactory::CreateImage("RewardCell", grid, "UI/Card", {340, 340});
        // Lets taps pass through the card to whatever lies behind it.
        bg->SetRaycastTarget(false);
        auto* cell = bg->gameObject()->AddComponent<NormalRewardUnit>();
        engine::Image* icon = Picture(bg->transform(), "Icon", "", {207, 207}, {0, 37});
        icon->SetPreserveAspect(true);
        cell->icon = icon;
        // The transform is stored beside the image, so that the icon can be moved or scaled
        // without touching the card.
        cell->iconTransform = icon->transform();
        engine::Text* number = Label(bg->transform(), "Number", {0, -99}, {316, 109}, 64, pal.text);
        cell->number = number;
        // The template itself stays hidden; a copy of it has to be activated before it shows.
        bg->gameObject()->SetActive(false);
    }

    // The big single cell.
    engine::Image* big = UIFactory::CreateImage("RewardUnit", content, "UI/Card", {440, 440}, {0, -10});
    big->SetRaycastTarget(false);
    // The same component as in the grid cell, with the same three fields filled, so one reward
    // fills either cell in the same way. This one hangs under the content, outside the grid.
    auto* unit = big->gameObject()->AddComponent<NormalRewardUnit>();
    engine::Image* bigIcon = Picture(big->transform(), "Icon", "", {290, 290}, {0, 50});
    bigIcon->SetPreserveAspect(true);
    unit->icon = bigIcon;
    unit->iconTransform = bigIcon->transform();
    unit->number = Label(big->transform(), "Number", {0, -150}, {400, 96}, 64, pal.text);
    big->gameObject()->SetActive(false);
    view->rewardUnit = unit;

    engine::Button* claim = Button(content, "ClaimBtn", "UI/ButtonPrimary", "Claim", {320, 116}, {0, -545},
                                   Color::FromBytes(0xA8, 0x40, 0x0E));
    view->ClaimBtn = claim;
    // Shares the place of the claim button. It is hidden below, so that the two do not cover each
    // other when the screen opens.
    engine::Button* next = Button(content, "NextBtn", "UI/ButtonSecondary", "Continue", {360, 116}, {0, -545},
                                  Color::FromBytes(0x1B, 0x5F, 0xA8));
    view->NextBtn = next;
    // The caption is made inside Button, so it is fetched from the children; true also accepts
    // inactive ones.
    view->NextText = next->gameObject()->GetComponentInChildren<engine::Text>(true);
    next->gameObject()->SetActive(false);
}

// ---- reward cell, photo pack, box ------------------------------------------------------------------

RewardUnit* BuildRewardUnit(engine::Transform* parent, float side) {
    // Lengths are multiples of side, so the cell keeps its proportions at any size. With side 90
    // the glow is 135 wide, the icon 63, and the photo card 117 by 153.
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* root = Rect(parent, "RewardUnit", {side, side});
    auto* unit = root->gameObject()->AddComponent<RewardUnit>();
    // Created first, so it lies behind the frame, and half as large again, so a quarter of side
    // shows past each edge: 22.5 for a side of 90.
    engine::Image* light = Picture(root, "LightEffect", "UI/Glow", {side * 1.5f, side * 1.5f});
    light->SetColor(Color{1.0f, 0.9f, 0.5f, 0.8f});
    light->gameObject()->SetActive(false);
    unit->lightEffectObj = light->gameObject();
    engine::Image* frame = Picture(root, "LevelFrame", "UI/Card", {side, side});
    unit->rewardLevelBgIcon = frame;
    engine::Image* icon = Picture(root, "Icon", "", {side * 0.7f, side * 0.7f}, {0, side * 0.06f});
    icon->SetPreserveAspect(true);
    unit->icon = icon;

    // The role, gift and photo cards are alternatives to the plain icon. They occupy the same spot
    // and start hidden, so whoever shows one has to hide the others and the icon.
    engine::RectTransform* roleRect = Rect(root, "RoleCard", {side * 0.8f, side * 0.8f});
    auto* role = roleRect->gameObject()->AddComponent<RoleView>();
    role->imageFrameAvatar = BuildAvatarFrame(roleRect, "Avatar", {side * 0.7f, side * 0.7f});
    // The label stays inside the frame: for a side of 90 its centre is 32.4 below the middle and
    // it is 14.4 high, so it ends at 39.6, short of the edge at 45.
    role->NameLangKey =
        Label(roleRect, "Name", {0, -side * 0.36f}, {side, side * 0.16f}, side * 0.12f, pal.text);
    roleRect->gameObject()->SetActive(false);
    unit->roleIcon = role;

    engine::RectTransform* giftRect = Rect(root, "GiftCard", {side * 0.8f, side * 0.8f});
    auto* gift = giftRect->gameObject()->AddComponent<ElementView3>();
    engine::Image* giftIcon = Picture(giftRect, "Gift", "", {side * 0.7f, side * 0.7f}, {0, side * 0.05f});
    giftIcon->SetPreserveAspect(true);
    gift->elementImage = giftIcon;
    // The same object as the image above: switching the model off hides the picture but leaves the
    // level label, which is its sibling.
    gift->elementModel = giftIcon->gameObject();
    gift->levelText =
        Label(giftRect, "Level", {0, -side * 0.36f}, {side, side * 0.16f}, side * 0.12f, pal.text);
    giftRect->gameObject()->SetActive(false);
    unit->elementIcon = gift;

    engine::RectTransform* photoRect = Rect(root, "PhotoCard", {side * 1.3f, side * 1.7f});
    // The frame comes before the photo and is larger, which leaves a border of 0.075 of side left
    // and right and 0.1 above and below: 6.75 and 9 for a side of 90.
    Picture(photoRect, "Frame", "UI/Panel", {side * 1.3f, side * 1.7f});
    auto* photo = photoRect->gameObject()->AddComponent<CharacterPhotoStoreView>();
    photo->photoImage = Picture(photoRect, "Photo", "UI/Card", {side * 1.15f, side * 1.5f});
    photoRect->gameObject()->SetActive(false);
    unit->characterPhotoStoreView = photo;

    // Created after the cards, so that the amount stays readable on top of whichever card is
    // shown.
    engine::Text* number =
        Label(root, "Number", {0, -side * 0.38f}, {side, side * 0.2f}, side * 0.16f, pal.text);
    Outline(number, Color::white(), 0.2f);
    unit->number = number;
    // Takes the same place as the number and starts hidden, as a replacement for it. The box is
    // wider and the type smaller (9 against 14.4 for a side of 90), which leaves room for words.
    engine::Text* desc =
        Label(root, "NumberDesc", {0, -side * 0.38f}, {side * 1.2f, side * 0.2f}, side * 0.1f, pal.text);
    desc->gameObject()->SetActive(false);
    unit->numberDesc = desc;
    return unit;
}

// Puts the skeleton graphic, the sweep and the manager on one object and returns the manager,
// through which the caller drives the pack. The graphic gets its data and starting names here,
// before the manager is given a pointer to it.
PhotoAnimationManager* BuildPhotoPack(engine::Transform* parent) {
    engine::RectTransform* rect = Rect(parent, "PhotoPack", {420, 560});
    auto* graphic = rect->gameObject()->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonData = engine::SkeletonJson::Load("Anim2D/PhotoPack");
    graphic->initialSkinName = "default";
    graphic->startingAnimation = "daijidonghua";
    // Looped, so the pack keeps moving until another animation is set.
    graphic->startingLoop = true;
    rect->gameObject()->AddComponent<SkeletalGraphicSweep>();
    auto* manager = rect->gameObject()->AddComponent<PhotoAnimationManager>();
    manager->skeletonAnimation = graphic;
    return manager;
}

// Builds the box as layers under one root: the light, the skeleton over it, then the two emitters
// and the attractor. The manager sits on the root and receives a pointer to each, so the layers
// can be switched separately.
BoxAnimationManager* BuildRewardBox(engine::Transform* parent) {
    engine::RectTransform* root = Rect(parent, "RewardBox", {360, 360});
    // Larger than the 360 box and created before it, so the light shows round the edges from
    // behind.
    engine::RectTransform* light = Rect(root, "RarityLight", {620, 620}, {0, 40});
    Picture(light, "Light", "Image/Box/Light_1", {620, 620});
    auto* graphic = Rect(root, "Box", {360, 360})->gameObject()->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonData = engine::SkeletonJson::Load("Anim2D/GiftBox");
    graphic->startingAnimation = "animation2";
    auto* manager = root->gameObject()->AddComponent<BoxAnimationManager>();
    manager->skeletonAnimation = graphic;
    manager->raityLightImage = light->gameObject();
    // The last argument makes this one a continuing stream, while the opening burst below fires
    // once. Both come back inactive.
    engine::UIParticle* ready = Confetti(root, "ReadyStream", {0, -40}, true);
    manager->readyParticle = ready;
    engine::UIParticle* burst = Confetti(root, "OpenBurst", {0, 60});
    manager->openParticle = burst;
    // A 10 by 10 object serves as the gathering point, 60 above the place where the stream is
    // created.
    auto* attractor = Rect(root, "ReadyAttractor", {10, 10}, {0, 20})
                          ->gameObject()
                          ->AddComponent<engine::ParticleAttractor>();
    // The emitter is already inactive at this point, so inactive children have to be asked for;
    // without true its particle systems could be missed and the attractor left with none.
    for (auto* ps : ready->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        attractor->AddParticleSystem(ps);
    manager->readyAttractor = attractor;
    return manager;
}

// ---- the single-reward showcase -------------------------------------------------------------------

void BuildShowRewardView(engine::Transform* screen) {
    // Three panels share the middle of the content, for a gift, a role and a photo. All are built
    // hidden, so the view has to open the one that fits the reward.
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<ShowRewardView>();
    if (!view) view = screen->gameObject()->AddComponent<ShowRewardView>();
    DimBackground(screen);
    engine::Transform* content = Content(screen);

    engine::RectTransform* giftPanel = Rect(content, "SpecialRewardPanel", {720, 900});
    Picture(giftPanel, "Glow", "UI/Glow", {820, 820}, {0, 40})->SetColor(Color{1.0f, 0.86f, 0.45f, 0.6f});
    // The card is designed small and shown at four times its size.
    view->SpecialRewardItemUnit = BuildRewardUnit(giftPanel, 90);
    giftPanel->gameObject()->SetActive(false);
    view->SpecialRewardPanel = giftPanel->gameObject();

    engine::RectTransform* rolePanel = Rect(content, "RoleRewardPanel", {720, 1000});
    auto* role = rolePanel->gameObject()->AddComponent<RoleRewardView>();
    // The side panels sit by the edges they are anchored to, the name plate by the bottom. Their edges
    // are those of the screen's design width (1124), wider than this panel, so that at their end
    // positions they stand out at both sides of the 470-wide portrait instead of behind it.
    engine::RectTransform* sides = Rect(rolePanel, "Sides", {1124, 1000});
    role->RoleLeftBg = Picture(sides, "RoleLeftBg", "Image/Box/BoxR1", {200, 420});
    // Worked out with centred pivots: the panel's middle lands at -562 + 280 = -282 and covers
    // -382 to -182, while the portrait begins at -235, so 147 stands out. Measured from the
    // 720-wide panel it would cover -180 to 20 and vanish behind the portrait.
    static_cast<engine::RectTransform*>(role->RoleLeftBg->transform())->SetAnchors({0, 0.5f}, {0, 0.5f});
    static_cast<engine::RectTransform*>(role->RoleLeftBg->transform())->SetAnchoredPosition({280, 170});
    role->RoleRightBg = Picture(sides, "RoleRightBg", "Image/Box/BoxR2", {200, 420});
    static_cast<engine::RectTransform*>(role->RoleRightBg->transform())->SetAnchors({1, 0.5f}, {1, 0.5f});
    // Negative, because the offset runs inwards from the right edge. It sits 90 lower than the
    // left panel, which gives a staggered pair.
    static_cast<engine::RectTransform*>(role->RoleRightBg->transform())->SetAnchoredPosition({-280, 80});
    engine::RectTransform* coverParent = Rect(rolePanel, "CoverParent", {470, 620}, {0, 153});
    role->imageFrameCoverParent = coverParent;
    // 20 larger than its parent in both directions, so it shows as a rim of 10 round the portrait
    // area.
    Picture(coverParent, "Frame", "UI/Panel", {490, 640});
    role->imageFrameCover = BuildMediaFrame(coverParent, "CoverFrame", {450, 600});
    // Same size as the media frame and created after it, so while both are active the still
    // picture covers the frame.
    role->imageCover = Picture(coverParent, "Cover", "UI/Card", {450, 600});
    engine::Image* veil = Picture(coverParent, "CoverMask", "", {450, 600});
    // Fully opaque: while the veil is on, nothing of the cover shows. The lock plate and its texts
    // are created later and therefore stay visible on it.
    veil->SetColor(Color{0.25f, 0.18f, 0.36f, 1.0f});
    role->imageCoverMask = veil;
    // Covers y -77 to 93, enough for the title at 10 to 70 and the text at -65 to 5. Both labels
    // are siblings and not children, so hiding the plate does not hide them.
    engine::Image* lockPlate = Picture(coverParent, "LockPlate", "UI/Panel", {440, 170}, {0, 8});
    lockPlate->SetColor(Color{0.12f, 0.08f, 0.2f, 0.72f});
    role->lockPlate = lockPlate->gameObject();
    role->LockText = Label(coverParent, "LockText", {0, 40}, {440, 60}, 34, pal.textOnDark, "Locked");
    Outline(role->LockText.get(), pal.outline, 0.3f);
    role->UnLockText = Label(coverParent, "UnLockText", {0, -30}, {420, 70}, 26, pal.textOnDark, "", false);
    // The unlock text can be longer than a line; the 70-high box holds two lines at size 26.
    role->UnLockText->SetEnableWordWrapping(true);
    // Outlined as the lock title is: readable on the veil and on the light card when the veil is off.
    Outline(role->UnLockText.get(), pal.outline, 0.3f);
    engine::Image* plate = Picture(rolePanel, "NameBg", "Image/Box/BoxR3", {400, 80});
    // Anchored to the bottom middle, so the 53 below is measured up from the panel's lower edge.
    // The plate then covers 13 to 93 above that edge, clear of the buy button, which starts at
    // 120.
    static_cast<engine::RectTransform*>(plate->transform())->SetAnchors({0.5f, 0}, {0.5f, 0});
    static_cast<engine::RectTransform*>(plate->transform())->SetAnchoredPosition({0, 53});
    role->NameBg = plate;
    role->NameLangKey = Label(plate->transform(), "Name", {0, 2}, {380, 64}, 40, pal.textOnDark);
    Outline(role->NameLangKey.get(), pal.outline, 0.25f);
    // Falls in the portrait's upper left corner: the portrait's top edge is at 153 + 310 = 463 and
    // the label is centred at 440.
    role->RarityLangKey = Label(rolePanel, "Rarity", {-170, 440}, {160, 50}, 36, pal.accent);
    Outline(role->RarityLangKey.get(), pal.outline, 0.3f);
    engine::Button* roleBuy = Button(rolePanel, "BuyBtn", "UI/ButtonGreen", "", {260, 100}, {0, -330},
                                     Color::FromBytes(0x1D, 0x6E, 0x55));
    roleBuy->gameObject()->SetActive(false);
    role->BuyBtn = roleBuy;
    // The price and the icon share the button without overlapping: the icon covers -105 to -51 and
    // the price box starts at 24 - 75 = -51. The photo's buy button below uses the same split.
    role->BuyBtnText = Label(roleBuy->transform(), "Price", {24, 2}, {150, 64}, 40, pal.textOnDark);
    Outline(role->BuyBtnText.get(), Color::FromBytes(0x1D, 0x6E, 0x55), 0.25f);
    role->iconImage = Picture(roleBuy->transform(), "Icon", "UI/Gem", {54, 54}, {-78, 2});
    rolePanel->gameObject()->SetActive(false);
    view->RoleRewardPanel = rolePanel->gameObject();
    // The view needs both: the object to show or hide the panel, the component to fill it.
    view->RoleRewardItemUnit = role;

    engine::RectTransform* photoRect = Rect(content, "RolePhotoRewardView", {720, 1000});
    auto* photo = photoRect->gameObject()->AddComponent<RolePhotoRewardView>();
    // The manager of the shared photo pack goes straight into the photo view, which plays the pack
    // from there.
    photo->photoAnimationManager = BuildPhotoPack(photoRect);
    photo->nameText = Label(photoRect, "Name", {0, 360}, {600, 60}, 40, pal.textOnDark);
    Outline(photo->nameText.get(), pal.outline, 0.25f);
    engine::Image* badge = Picture(photoRect, "NumberBg", "UI/Pill", {120, 50}, {150, -320});
    photo->numberBgIcon = badge;
    // A child of the badge, so the count moves and hides together with its background.
    photo->numberText = Label(badge->transform(), "Number", {0, 0}, {110, 44}, 30, pal.textOnDark);
    photo->rarityText = Label(photoRect, "Rarity", {-150, -320}, {160, 50}, 36, pal.accent);
    Outline(photo->rarityText.get(), pal.outline, 0.3f);
    photo->rarityText->gameObject()->AddComponent<RarityText>();
    engine::Button* open = Button(photoRect, "OpenBtn", "UI/ButtonPrimary", "Open", {260, 100}, {0, -420},
                                  Color::FromBytes(0xA8, 0x40, 0x0E));
    open->gameObject()->SetActive(false);
    photo->openBtn = open;
    // Stands exactly where the open button does. Both start hidden, and the view should show one
    // of them at a time.
    engine::Button* buy = Button(photoRect, "BuyBtn", "UI/ButtonGreen", "", {260, 100}, {0, -420},
                                 Color::FromBytes(0x1D, 0x6E, 0x55));
    buy->gameObject()->SetActive(false);
    photo->BuyBtn = buy;
    photo->priceText = Label(buy->transform(), "Price", {24, 2}, {150, 64}, 40, pal.textOnDark);
    Outline(photo->priceText.get(), Color::FromBytes(0x1D, 0x6E, 0x55), 0.25f);
    photo->iconImage = Picture(buy->transform(), "Icon", "UI/Gem", {54, 54}, {-78, 2});
    engine::Button* shardBuy = Button(photoRect, "ShardBuyBtn", "UI/ButtonSecondary", "", {260, 100},
                                      {180, -420}, Color::FromBytes(0x22, 0x4F, 0x9E));
    shardBuy->gameObject()->SetActive(false);
    photo->ShardBuyBtn = shardBuy;
    photo->shardPriceText = Label(shardBuy->transform(), "Price", {24, 2}, {150, 64}, 40, pal.textOnDark);
    Outline(photo->shardPriceText.get(), Color::FromBytes(0x22, 0x4F, 0x9E), 0.25f);
    photo->shardIconImage = Picture(shardBuy->transform(), "Icon", "", {60, 60}, {-78, 2});
    engine::Image* discount =
        Picture(photoRect, "Discount", "Image/CharMainRes/Discount1", {96, 96}, {190, 300});
    discount->gameObject()->SetActive(false);
    photo->discountObj = discount->gameObject();
    // Hangs under the badge, so switching discountObj covers the text as well. The original price
    // is a separate object and has to be switched on its own.
    photo->discountText = Label(discount->transform(), "Text", {0, 0}, {90, 50}, 28, pal.textOnDark);
    Outline(photo->discountText.get(), pal.outline, 0.3f);
    photo->originalPriceText = Label(photoRect, "OriginalPrice", {-180, -350}, {200, 40}, 26, pal.textMuted);
    photo->originalPriceText->gameObject()->SetActive(false);
    photoRect->gameObject()->SetActive(false);
    view->RolePhotoRewardView = photo;

    // Created after the three panels, so it lies over them and stays within reach whichever one is
    // open.
    engine::Button* close = Button(content, "CloseBtn", "UI/Close", "", {80, 80}, {300, 540}, Color::clear());
    view->CloseBtn = close;
}

// ---- the photo viewer -----------------------------------------------------------------------------

void BuildRolePhotoShowPanel(engine::Transform* screen) {
    // A card with a header, a count, the role's avatar and a grid of photos. The photo cells are
    // not made here: the view gets the grid and a template to fill it from.
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<RolePhotoShowView>();
    if (!view) view = screen->gameObject()->AddComponent<RolePhotoShowView>();
    DimBackground(screen);
    engine::Transform* content = Content(screen);
    engine::Image* card = Picture(content, "Card", "UI/Panel", {660, 1040});
    // The card is 1040 high, so y 520 is its top edge and the header straddles it, half above and
    // half below.
    engine::Image* header = Picture(card->transform(), "Header", "UI/PanelHeader", {520, 84}, {0, 520});
    view->titleText = Label(header->transform(), "Title", {0, 2}, {500, 70}, 34, pal.textOnDark);
    view->countText = Label(card->transform(), "Count", {0, 440}, {560, 44}, 28, pal.text, "", false);
    engine::RectTransform* roleRect = Rect(card->transform(), "Role", {120, 120}, {-240, 440});
    auto* role = roleRect->gameObject()->AddComponent<RoleView>();
    role->imageFrameAvatar = BuildAvatarFrame(roleRect, "Avatar", {100, 100});
    view->roleView = role;
    engine::RectTransform* cellRect = Rect(card->transform(), "PhotoCell", {10, 10}, {240, 440});
    auto* cell = cellRect->gameObject()->AddComponent<CharacterPhotoStoreView>();
    view->characterPhotoView = cell;
    engine::RectTransform* list = Rect(card->transform(), "Photos", {600, 820}, {0, -60});
    auto* layout = list->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // Two columns take 280 + 20 + 280 = 580 of the 600 width, and two rows take 780 of the 820
    // height, so four photos fit in the list's area.
    layout->SetCellSize({280, 380});
    layout->SetSpacing({20, 20});
    view->photoParent = list;
    // Parented to the card and not to the list, so the grid layout does not reserve a cell for the
    // template. Its size matches the grid's cell size.
    engine::Image* item = UIFactory::CreateImage("PhotoItem", card->transform(), "UI/Card", {280, 380});
    // Makes the photo tappable; a copy of the template brings its own button along.
    item->gameObject()->AddComponent<engine::Button>();
    item->gameObject()->SetActive(false);
    view->photoItemTemplate = item->gameObject();
    engine::Button* close = Button(content, "CloseBtn", "UI/Close", "", {80, 80}, {300, 540}, Color::clear());
    // The close button is wired through its own component here, whereas the showcase hands it to
    // its view.
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
}

}  // namespace game
