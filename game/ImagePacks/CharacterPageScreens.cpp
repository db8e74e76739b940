/*
 * Builds in code the widget trees for the character page, the loading screen's gift strip and two
 * small layers, and hands the parts to view components through their public fields. Children are
 * created from back to front, because later siblings are drawn over earlier ones. Prototypes and
 * parts that wait for data are left inactive, while some widgets are inactive only until their
 * fields are set. BuildRoleShowcaseCell nests the like widget and the rarity skin, so sizes and
 * positions in those functions depend on each other. Positions are offsets from the parent's
 * centre.
 */
#include "game/ImagePacks/CharacterPageScreens.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Gifts/ElementView3.h"
#include "game/Gifts/GiftScreens.h"
#include "game/ImagePacks/CharResMainTabView.h"
#include "game/ImagePacks/HeartbeatLevelView.h"
#include "game/ImagePacks/MiniLoading.h"
#include "game/ImagePacks/MiniResult.h"
#include "game/ImagePacks/RoleOrThemeShowBigImageView.h"
#include "game/ImagePacks/RoleOrThemeShowView.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Roles/LikeView.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/UnlockView.h"
#include "game/Roles/CharacterDetailView.h"
#include "game/Roles/CharacterRarityView.h"
#include "game/UI/Effects/HomeDecorations.h"
#include "game/UI/Effects/LoadEffect.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// A clipped scroll view driven by a recycling list along one axis.
engine::RecyclingList* RecyclingView(engine::Transform* parent, const std::string& name, glm::vec2 size,
                                     glm::vec2 at, bool vertical) {
    engine::ScrollRect* scroll = screen_layout::ScrollView(parent, name, size, at, vertical);
    engine::GameObject* view = scroll->gameObject();
    auto* list = view->AddComponent<engine::RecyclingList>();
    // The list's direction has to match the axis given to the scroll view above, so both come from
    // the same argument.
    list->direction =
        vertical ? engine::RecyclingList::Direction::Vertical : engine::RecyclingList::Direction::Horizontal;
    return list;
}

std::shared_ptr<engine::Sprite> Skin(const std::string& path) {
    // A missing sprite gives null instead of a failed lookup. For the row skins that is harmless,
    // because CharResCellNormalChapter::SetData skips a null sprite.
    return engine::SpriteLibrary::Has(path) ? engine::SpriteLibrary::GetShared(path) : nullptr;
}

}  // namespace

// ---- chapter resources ------------------------------------------------------------------------------------

CharResMainTabView* BuildCharResSection(engine::Transform* parent, glm::vec2 size, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RecyclingList* list = RecyclingView(parent, "CharResMainTabView", size, at, true);
    // Rows need no extra spacing: each takes 295 of height while its background is 275, which
    // already leaves 20 between two backgrounds.
    list->spacing = 0;
    auto* view = list->gameObject()->AddComponent<CharResMainTabView>();
    view->scroller = list;

    // The row: background by rarity and lock, "D. n", the strip, the lock overlay with its rule.
    const float rowW = size.x - 20;
    // The row prototype is a sibling of the list, not part of its content. For a section 700 wide
    // the row is 680 and its strip 656.
    engine::RectTransform* row =
        Rect(parent, "CharResCellNormalChapter", {rowW, CharResMainTabView::kRowHeight});
    auto* chapter = row->gameObject()->AddComponent<CharResCellNormalChapter>();
    // The unlocked R picture is only the starting sprite; SetData swaps it by rarity and lock.
    chapter->imageBG = Picture(row, "Bg", "Image/CharMainRes/Row/UnlockR", {rowW, 275});
    chapter->imageUnlockBGR = Skin("Image/CharMainRes/Row/UnlockR");
    chapter->imageLockBGR = Skin("Image/CharMainRes/Row/LockR");
    chapter->imageUnlockBGSR = Skin("Image/CharMainRes/Row/UnlockSR");
    chapter->imageLockBGSR = Skin("Image/CharMainRes/Row/LockSR");
    chapter->imageUnlockBGSSR = Skin("Image/CharMainRes/Row/UnlockSSR");
    chapter->imageLockBGSSR = Skin("Image/CharMainRes/Row/LockSSR");
    // The label's centre is 80 in from the row's left edge and its width is 140, so it starts 10
    // from that edge. It spans heights 86 to 130, clear of the strip, whose top is at 78.
    engine::Text* name = Label(row, "ChapterName", {-rowW / 2 + 80, 108}, {140, 44}, 30, pal.textOnDark);
    Outline(name, pal.outline, 0.3f);
    chapter->chapterNameText = name;
    engine::RecyclingList* strip = RecyclingView(row, "DetailScroller", {rowW - 24, 200}, {0, -22}, false);
    strip->spacing = 10;
    chapter->detailScroller = strip;
    // The cell: its medium in a rounded clip, a lock veil; a tap previews.
    engine::Image* cellBack = UIFactory::CreateImage("CharResCellItem", row, "UI/Card", {150, 196});
    auto* cell = cellBack->gameObject()->AddComponent<CharResCellItem>();
    auto* button = cellBack->gameObject()->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::Scale);
    // The click listener is not added here; CharResCellItem::Start adds it, so the button only
    // needs to be assigned before the cell starts.
    cell->button = button;
    engine::Image* clip = Picture(cellBack->transform(), "Clip", "UI/Card", {140, 186});
    clip->gameObject()->AddComponent<engine::RectMask2D>();
    ImageFrame* frame = BuildMediaFrame(clip->transform(), "ImageFrame", {140, 186});
    // A cell's fill can switch autoplay off but never on, so this setting holds for every picture
    // the strip shows.
    frame->SetAutoPlayVideo(false);
    cell->imageFrame = frame;
    // Created after the clip and with the same size, so the veil covers the picture exactly when
    // the lock is shown.
    engine::Image* veil = Picture(cellBack->transform(), "Lock", "Image/Gallery/LockVeil", {140, 186});
    Picture(veil->transform(), "LockIcon", UnlockView::kSmallLockSprite, {48, 48});
    cell->lockObj = veil->gameObject();
    // The prototype must not appear in the row itself, beside the cells the strip makes from it.
    cellBack->gameObject()->SetActive(false);
    chapter->cellTemplate = cellBack->gameObject();
    // The overlay of a locked or coming chapter.
    engine::Image* overlay = Picture(row, "UnlockObj", "Image/Gallery/LockVeil", {rowW - 24, 200}, {0, -22});
    Picture(overlay->transform(), "LockIcon", UnlockView::kSmallLockSprite, {60, 60}, {0, 30});
    engine::Text* desc =
        Label(overlay->transform(), "UnlockDesc", {0, -40}, {rowW - 80, 60}, 26, pal.textOnDark);
    Outline(desc, pal.outline, 0.3f);
    chapter->unlockDescText = desc;
    chapter->unlockObj = overlay->gameObject();
    row->gameObject()->SetActive(false);
    // This must be set before the first LoadData. BindList runs its binding only once, so a
    // prototype assigned later would never be registered and no row could be dequeued.
    view->normalChapterTemplate = chapter;
    return view;
}

// ---- level widget and likes -------------------------------------------------------------------------------

HeartbeatLevelView* BuildHeartbeatLevelView(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* rect = Rect(parent, "HeartbeatLevelView", {420, 70}, at);
    rect->gameObject()->SetActive(false);  // wakes with its parts set
    auto* bar = rect->gameObject()->AddComponent<HeartbeatLevelView>();
    Picture(rect, "Pill", "UI/CounterPill", {400, 60}, {10, 0});
    // The badge overlaps the pill's left end: the pill starts at -190 and the badge reaches from
    // -220 to -136.
    engine::Image* badge = Picture(rect, "Heart", "Image/Loading/DayHeart", {84, 84}, {-178, 2});
    engine::Text* level = Label(badge->transform(), "Level", {0, -2}, {64, 40}, 26, Color::white());
    Outline(level, pal.outline, 0.3f);
    bar->currentLevelText = level;
    engine::Image* track = Picture(rect, "Track", "UI/Track", {250, 26}, {20, 0});
    // The three fills have the track's size and lie on top of each other, so equal fill amounts
    // end at the same point. Creation order sets the layers: the pale one at the bottom, then the
    // main fill, then the glow.
    engine::Image* ahead = Picture(track->transform(), "FillAhead", "UI/TrackFill", {250, 26});
    ahead->SetColor(Color(1, 1, 1, 0.45f));
    engine::Image* fill = Picture(track->transform(), "Fill", "UI/TrackFill", {250, 26});
    engine::Image* glow = Picture(track->transform(), "FillGlow", "UI/TrackFill", {250, 26});
    glow->SetColor(Color(1, 0.75f, 0.9f, 0.35f));
    // The fill amount only has an effect on an image of type Filled. All three start empty, so no
    // full bar shows before the first value arrives.
    for (engine::Image* f : {ahead, fill, glow}) {
        f->SetType(engine::Image::Type::Filled);
        f->SetFillMethod(engine::Image::FillMethod::Horizontal);
        f->SetFillAmount(0);
    }
    std::shared_ptr<engine::Sprite> detail = Skin("Image/CharMainRes/HeartDetail");
    // The glow is left out, so only the two lower fills carry the detail pattern. The effect
    // starts disabled and is there for the view to switch on.
    for (engine::Image* f : {ahead, fill}) {
        auto* effect = f->gameObject()->AddComponent<engine::UIEffect>();
        effect->SetDetailSprite(detail);
        effect->SetDetailTextureScale({4, 1});
        effect->SetDetailFactor(0.5f);
        effect->SetEnabled(false);
    }
    // The field names do not follow the drawing order: fillImage is the glow on top, fillImage2
    // the main fill and fillImage2BG the pale one beneath.
    bar->fillImage = glow;
    bar->fillImage2 = fill;
    bar->fillImage2BG = ahead;
    engine::Text* count = Label(track->transform(), "FillText", {0, 0}, {240, 24}, 18, Color::white());
    Outline(count, pal.outline, 0.25f);
    bar->fillText = count;
    bar->nextLevelText = Label(rect, "Next", {176, 0}, {70, 36}, 22, pal.textOnDark);
    Outline(bar->nextLevelText.get(), pal.outline, 0.25f);
    // This line hangs below the widget's own rectangle, which ends at -35, while the text reaches
    // down to -58. Whatever is placed underneath has to leave that room.
    bar->needExpText = Label(rect, "NeedExp", {20, -44}, {360, 28}, 18, pal.textOnDark, "", false);
    Outline(bar->needExpText.get(), pal.outline, 0.2f);
    rect->gameObject()->SetActive(true);
    return bar;
}

LikeView* BuildLikeView(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* rect = Rect(parent, "LikeView", {150, 64}, at);
    // Kept inactive until the end, so that LikeView wakes with its button, count and pop template
    // already assigned.
    rect->gameObject()->SetActive(false);
    engine::Image* pill = Picture(rect, "Pill", "UI/CounterPill", {150, 60});
    (void)pill;
    engine::Button* heart =
        UIFactory::CreateButton("BtnLike", rect, "Image/Loading/DayHeart", "", {56, 56}, {-44, 2});
    heart->SetTransition(engine::Selectable::Transition::None);  // the view plays its own press
    engine::Text* count = Label(rect, "Count", {22, 0}, {90, 44}, 24, pal.textOnDark, "0");
    Outline(count, pal.outline, 0.25f);
    // The root for the pops sits 18 above the heart's centre and is created last, so a rising pop
    // is drawn over both pill and count.
    engine::RectTransform* pops = Rect(rect, "Pops", {10, 10}, {-44, 20});
    engine::Text* pop = Label(pops, "Pop", {0, 0}, {80, 40}, 30, Color::FromBytes(0xFF, 0x6C, 0x9C), "+1");
    Outline(pop, Color::white(), 0.3f);
    // The label is a template and stays hidden; its text and outline are what a copy starts with.
    pop->gameObject()->SetActive(false);
    auto* like = rect->gameObject()->AddComponent<LikeView>();
    like->btnLike = heart;
    like->txtLikeCount = count;
    like->popTextRoot = pops;
    like->popTextTemplate = pop;
    rect->gameObject()->SetActive(true);
    return like;
}

// ---- the profile plate's rarity skin ----------------------------------------------------------------------

namespace {

std::shared_ptr<engine::Sprite> DetailSprite(const std::string& kind, const char* rarity) {
    // The path is joined from both parts: kind \"Big\" with rarity \"SR\" gives
    // Image/CharMainRes/detail/BigSR. Unlike Skin, this asks the library without checking first
    // that the sprite exists.
    return engine::SpriteLibrary::GetShared("Image/CharMainRes/detail/" + kind + rarity);
}

// A sparkle of the rarity's colour for the plate's particles.
std::shared_ptr<engine::Material> SparkleOf(const char* colour) {
    auto material = engine::Material::Create(std::string("UI/Default"));
    // The shape description is JSON glued from three pieces. The first ends inside the open fill
    // string, so the last has to close both the quote and the brace: #7FD0FF ends up as
    // \"fill\":\"#7FD0FF\"}.
    material->SetMainTexture(engine::SpriteLibrary::Rasterize(
        std::string(R"({"size":[16,16],"shape":"star","points":4,"innerRatio":0.35,"fill":")") + colour +
        "\"}"));
    return material;
}

}  // namespace

CharacterDetailView* BuildCharacterDetailSkin(engine::Image* plate) {
    engine::Transform* p = plate->transform();
    auto* skin = plate->gameObject()->AddComponent<CharacterDetailView>();
    skin->BigBackgroundImage = plate;
    // These pictures become children of the plate right away, so this function has to run before
    // the plate's labels are created; otherwise the skin would cover them.
    skin->EffectImage = Picture(p, "EffectImage", "", {180, 180}, {-236, 96});
    skin->NameBackgroundImage = Picture(p, "NameBackground", "", {320, 56}, {-150, 92});
    skin->AgeBackgroundImage = Picture(p, "AgeBackground", "", {300, 38}, {-165, 46});
    skin->JobBackgroundImage = Picture(p, "JobBackground", "", {300, 46}, {-165, 6});
    // This frame and the gift frame below are fitted to groups made in BuildRoleShowcaseCell. The
    // heartbeat group is 250 by 70 at the same centre, leaving a margin of 6 at the sides and 4
    // above and below; the gift row of 600 by 110 gets the same margins.
    skin->HeartBackgroundImage = Picture(p, "HeartBackground", "", {262, 78}, {170, 40});
    skin->GiftBackgroundImage = Picture(p, "GiftBackground", "", {612, 118}, {0, -64});
    skin->EffectImage1 = Picture(p, "EffectImage1", "", {48, 48}, {300, 106});
    for (engine::Image* image : {skin->EffectImage.get(), skin->EffectImage1.get()})
        image->SetRaycastTarget(false);
    // The sprites of all three rarities are fetched up front and kept in the skin, so changing
    // rarity later needs no further lookup by path.
    skin->BigBackgroundImageR = DetailSprite("Big", "R");
    skin->BigBackgroundImageSR = DetailSprite("Big", "SR");
    skin->BigBackgroundImageSSR = DetailSprite("Big", "SSR");
    skin->EffectImageR = DetailSprite("Effect", "R");
    skin->EffectImageSR = DetailSprite("Effect", "SR");
    skin->EffectImageSSR = DetailSprite("Effect", "SSR");
    skin->EffectImage1R = DetailSprite("Effect1", "R");
    skin->EffectImage1SR = DetailSprite("Effect1", "SR");
    skin->EffectImage1SSR = DetailSprite("Effect1", "SSR");
    skin->NameBackgroundImageR = DetailSprite("Name", "R");
    skin->NameBackgroundImageSR = DetailSprite("Name", "SR");
    skin->NameBackgroundImageSSR = DetailSprite("Name", "SSR");
    // There is one AgeJob set, although the age and job strips are two images of different height,
    // 38 and 46.
    skin->AgeJobBackgroundImageR = DetailSprite("AgeJob", "R");
    skin->AgeJobBackgroundImageSR = DetailSprite("AgeJob", "SR");
    skin->AgeJobBackgroundImageSSR = DetailSprite("AgeJob", "SSR");
    skin->GiftBackgroundImageR = DetailSprite("Gift", "R");
    skin->GiftBackgroundImageSR = DetailSprite("Gift", "SR");
    skin->GiftBackgroundImageSSR = DetailSprite("Gift", "SSR");
    skin->HeartBackgroundImageR = DetailSprite("Heart", "R");
    skin->HeartBackgroundImageSR = DetailSprite("Heart", "SR");
    skin->HeartBackgroundImageSSR = DetailSprite("Heart", "SSR");

    // A few sparkles rising over the plate, in the rarity's colour.
    engine::RectTransform* sparkles = Rect(p, "PanelRarityParticle", {600, 10}, {0, -110});
    auto* emitter = sparkles->gameObject()->AddComponent<engine::UIParticle>();
    emitter->SetRaycastTarget(false);
    auto* ps = sparkles->gameObject()->AddComponent<engine::ParticleSystem>();
    ps->main.loop = true;
    ps->main.duration = 2.0f;
    // Lifetime and speed together set how far a sparkle travels: from 1.4 x 30 = 42 to 2.4 x 70 =
    // 168 in the system's units. Raising either range carries the sparkles further over the plate.
    ps->main.startLifetime = engine::MinMaxCurve::Between(1.4f, 2.4f);
    ps->main.startSpeed = engine::MinMaxCurve::Between(30, 70);
    ps->main.startSize = engine::MinMaxCurve::Between(10, 18);
    ps->main.maxParticles = 24;
    ps->main.scaleWithHierarchy = true;
    // At 5 a second and a life of at most 2.4 seconds, about 12 sparkles exist at once, well below
    // the cap of 24. The cap only matters if the rate or the lifetime is roughly doubled.
    ps->emission.rateOverTime = 5;
    ps->shape.shapeType = engine::ParticleShape::Edge;
    // The radius is half the edge's length, so sparkles start along 600, the full width of the
    // rectangle.
    ps->shape.radius = 300;
    skin->panelRarityParticle = emitter;
    skin->panelRarityRMaterial = SparkleOf("#7FD0FF");
    skin->panelRaritySRMaterial = SparkleOf("#D9A6FF");
    skin->panelRaritySSRMaterial = SparkleOf("#FFE07A");
    // The SSR material is only the initial one; the skin holds all three for the view to choose
    // from.
    ps->renderer.material = skin->panelRaritySSRMaterial;
    return skin;
}

// ---- role showcase cell -----------------------------------------------------------------------------------

engine::GameObject* BuildRoleShowcaseCell(engine::Transform* parent, glm::vec2 size) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* cell = Rect(parent, "CharacterMainPageItem", size);
    auto* view = cell->gameObject()->AddComponent<RoleOrThemeShowBigImageView>();
    const glm::vec2 picture{380, 600};
    // Puts the picture's top edge 90 below the cell's top. For a cell 1200 high the centre is at
    // 600 - 300 - 90 = 210 and the lower edge at -90; the like widget and the profile plate are
    // placed from these values.
    const glm::vec2 pictureAt{0, size.y / 2 - picture.y / 2 - 90};

    // Owned: the illustration video in a rounded frame.
    engine::RectTransform* tachie = Rect(cell, "ImageFrameTachieParent", picture, pictureAt);
    // Made before the clip and 16 larger each way, so 8 of it shows as a border around the
    // picture.
    Picture(tachie, "Frame", "UI/Card", picture + glm::vec2(16, 16));
    engine::Image* clip = Picture(tachie, "Clip", "UI/Card", picture);
    clip->gameObject()->AddComponent<engine::RectMask2D>();
    ImageFrame* frame = BuildMediaFrame(clip->transform(), "ImageFrameTachie", picture);
    // Unlike the small cells of the chapter strip, this frame plays its video by itself.
    frame->SetAutoPlayVideo(true);
    view->imageFrameTachie = frame;
    view->imageFrameTachieParent = tachie;
    tachie->gameObject()->SetActive(false);

    // Locked: the standing picture as a dim silhouette over its shadow, a lock and the rule.
    engine::RectTransform* lock = Rect(cell, "LockObj", picture, pictureAt);
    engine::Image* shadow = Picture(lock, "TachieMask", "", picture, {10, -10});
    // The alpha of 0 keeps the shadow invisible until the view raises it; the picture below starts
    // the same way, so no empty image shows while its sprite is still missing.
    shadow->SetColor(Color(0.1f, 0.04f, 0.2f, 0));
    // Set on shadow and picture alike: if only one kept its proportions, their outlines would no
    // longer match.
    shadow->SetPreserveAspect(true);
    view->imageFrameTachieMaskImage = shadow;
    engine::Image* stand = Picture(lock, "TachieImage", "", picture);
    stand->SetColor(Color(0.45f, 0.38f, 0.6f, 0));
    stand->SetPreserveAspect(true);
    view->imageFrameTachieImage = stand;
    engine::Image* badge = Picture(lock, "LockBadge", "UI/Circle", {110, 110}, {0, 40});
    badge->SetColor(Color(0.1f, 0.05f, 0.2f, 0.7f));
    Picture(badge->transform(), "LockIcon", UnlockView::kSmallLockSprite, {64, 64});
    engine::Text* locked = Label(lock, "LockText", {0, -40}, {380, 50}, 34, pal.textOnDark, "Locked");
    Outline(locked, pal.outline, 0.3f);
    view->lockText = locked;
    engine::Text* rule = Label(lock, "LockDesc", {0, -90}, {380, 44}, 24, pal.textOnDark);
    Outline(rule, pal.outline, 0.25f);
    view->lockDescText = rule;
    lock->gameObject()->SetActive(false);
    view->lockObj = lock->gameObject();

    // The wait lights until the picture or video is in place.
    view->loadingObj = BuildLoadLights(cell, pictureAt)->gameObject();
    // Lands inside the picture's lower right corner. With the picture centred at 210 the widget is
    // at (110, -50); its right edge at 185 and lower edge at -82 stay within the picture's 190 and
    // -90.
    view->likeView =
        BuildLikeView(cell, {pictureAt.x + picture.x / 2 - 80, pictureAt.y - picture.y / 2 + 40});

    // The profile of an owned role: name, rarity, age or level, description, heartbeat, favourite gifts.
    engine::Image* plate =
        Picture(cell, "RoleOrThemeShowView", "UI/Panel", {640, 250}, {0, pictureAt.y - picture.y / 2 - 130});
    plate->gameObject()->SetActive(false);
    auto* profile = plate->gameObject()->AddComponent<RoleOrThemeShowView>();
    engine::Transform* p = plate->transform();
    // The plate's rarity skin, drawn under the fields it frames.
    profile->characterDetailView = BuildCharacterDetailSkin(plate);
    engine::Text* name = Label(p, "Name", {-150, 92}, {300, 50}, 34, pal.text);
    name->SetAlignment(engine::TextAlignment::Left);
    profile->nameText = name;
    engine::Text* rarity = Label(p, "Rarity", {0, 92}, {90, 44}, 30, pal.accent);
    Outline(rarity, pal.outline, 0.3f);
    profile->raityText = rarity;
    profile->ageKeyText = Label(p, "AgeKey", {-250, 46}, {110, 32}, 20, pal.textMuted, "", false);
    profile->ageText = Label(p, "Age", {-110, 46}, {170, 32}, 22, pal.text, "", false);
    profile->descKeyText = Label(p, "DescKey", {-250, 10}, {110, 32}, 20, pal.textMuted, "", false);
    engine::Text* desc = Label(p, "Desc", {-60, 4}, {270, 44}, 20, pal.text, "", false);
    // Without wrapping a long description would run past the 270 wide box; at size 20 the height
    // of 44 holds about two lines.
    desc->SetEnableWordWrapping(true);
    profile->detailDescText = desc;
    // The heartbeat and the shard pool, on the right.
    engine::RectTransform* heart = Rect(p, "RoleOrThemeHeartBeatLevelShowView", {250, 70}, {170, 40});
    auto* heartView = heart->gameObject()->AddComponent<RoleOrThemeHeartBeatLevelShowView>();
    Picture(heart, "Heart", "Image/Loading/DayHeart", {52, 52}, {-100, 6});
    heartView->levelText = Label(heart, "Level", {-100, 4}, {40, 30}, 20, Color::white());
    engine::Image* track = Picture(heart, "Track", "UI/Track", {170, 20}, {30, 14});
    engine::Image* fill = Picture(track->transform(), "Fill", "UI/TrackFill", {170, 20});
    // Type and method come before the amount, and the bar starts at 0 so that it looks empty until
    // a level is set.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    heartView->fillImage = fill;
    heartView->intimacyLevelText = Label(heart, "Intimacy", {30, -16}, {170, 28}, 18, pal.primaryDark);
    profile->heartBeatLevelShowView = heartView;
    engine::RectTransform* shards = Rect(p, "RoleOrThemeShardsShowView", {160, 40}, {220, 92});
    auto* shardView = shards->gameObject()->AddComponent<RoleOrThemeShardsShowView>();
    // The icon is chosen once, at build time; only the count label is given to the view for later
    // changes.
    Picture(shards, "Icon", "", {36, 36}, {-50, 0})
        ->SetSprite(LocalResController::GetRewardSprite(PrizeType::ROLESHARDS, "", 0));
    shardView->countText = Label(shards, "Count", {10, 0}, {90, 34}, 22, pal.text);
    // Four prepared gift cards.
    engine::RectTransform* gifts = Rect(p, "RoleOrThemeElementsShowView", {600, 110}, {0, -64});
    auto* giftsView = gifts->gameObject()->AddComponent<RoleOrThemeElementsShowView>();
    auto* row = gifts->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(14);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With expanding and size control off, the cards keep their own 84 by 108 and stay together in
    // the middle. Four take 4 x 84 + 3 x 14 = 378 of the 600 available.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    // The cards are not passed on one by one; the view gets the container and finds them as its
    // children. Inactive cards take no place in the layout, so two visible ones are still centred.
    for (int i = 0; i < 4; ++i) BuildGiftCard(gifts, {84, 108})->gameObject()->SetActive(false);
    giftsView->roleElementViewContainer = gifts;
    profile->roleOrThemeElementsShowView = giftsView;
    view->roleOrThemeSimpleShowView = profile;

    // The finished cell is returned inactive, so the caller has to activate it or its copies.
    cell->gameObject()->SetActive(false);
    return cell->gameObject();
}

// ---- loading screen gifts ---------------------------------------------------------------------------------

RoleOrThemeShowViewLoadingScene* BuildLoadingSceneFavourites(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* root = Rect(parent, "RoleOrThemeShowViewLoadingScene", {640, 190}, at);
    // Held inactive until the gift strip, its container and the card template are all linked, then
    // switched on at the end.
    root->gameObject()->SetActive(false);
    auto* show = root->gameObject()->AddComponent<RoleOrThemeShowViewLoadingScene>();
    engine::RectTransform* strip = Rect(root, "RoleOrThemeElementsShowViewLoadingScene", {640, 190});
    auto* gifts = strip->gameObject()->AddComponent<RoleOrThemeElementsShowViewLoadingScene>();
    engine::Image* plate = Picture(strip, "Plate", "UI/CounterPill", {620, 150}, {0, -16});
    plate->SetColor(Color::white().WithAlpha(0.85f));
    engine::Text* title =
        Label(strip, "Title", {0, 74}, {400, 40}, 28, Color::white(), "Her favourite gifts");
    Outline(title, pal.outline, 0.3f);
    // The row shares the plate's centre, and its height of 130 leaves 10 above and below inside
    // the plate's 150. Cards are 124 high and fit.
    engine::RectTransform* row = Rect(strip, "Elements", {600, 130}, {0, -16});
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // Sets how many cards fit: five take 5 x 96 + 4 x 16 = 544 of the 600, while six would need
    // 656 and stick out on both sides.
    layout->SetSpacing(16);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    gifts->elementItemsContainer = row;
    // The template is a child of the root rather than of the row, so it never counts as one of the
    // gifts.
    ElementView3* card = BuildGiftCard(root, {96, 124});
    card->gameObject()->SetActive(false);
    gifts->elementTemplate = card->gameObject();
    show->roleOrThemeElementsShowViewLoadingScene = gifts;
    root->gameObject()->SetActive(true);
    return show;
}

// ---- mini layers ------------------------------------------------------------------------------------------

void BuildMiniLoadingScreen(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    DimBackground(screen, 0.7f, false);
    engine::Transform* content = Content(screen);
    engine::RectTransform* window = Window(content, "New pictures", {640, 760});
    // The layer component sits on the screen's own object, not on the window, and gets its parts
    // through fields.
    auto* layer = screen->gameObject()->AddComponent<MiniLoading>();
    layer->showTransition = ShowTransition::FadeIn;
    constexpr glm::vec2 kCard{120, 160};
    for (int i = 0; i < MiniLoading::kMaxCards; ++i) {
        const int col = i % 4, line = i / 4;
        engine::Image* card =
            Picture(window, "Card" + std::to_string(i), "Image/MiniLoading/Card", kCard,
                    {-195.0f + 130.0f * static_cast<float>(col), 200.0f - 180.0f * static_cast<float>(line)});
        // The gold frame is a child of its card, so it moves and hides with it, and reaches 7
        // beyond it on each side.
        engine::Image* gold =
            Picture(card->transform(), "Gold", "Image/MiniLoading/Gold", kCard + glm::vec2(14, 14));
        gold->gameObject()->SetActive(false);
        card->gameObject()->SetActive(false);
        // Cards are stored in reading order, left to right and then down, so the index in the list
        // gives the place on screen.
        layer->cards.push_back(engine::Ref<engine::GameObject>(card->gameObject()));
    }
    engine::Image* track = Picture(window, "Track", "UI/Track", {520, 34}, {0, -320});
    engine::Image* fill = Picture(track->transform(), "Progress", "UI/TrackFill", {520, 34});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    layer->progressImage = fill;
    Label(window, "Hint", {0, -276}, {520, 36}, 24, pal.textMuted, "Unpacking your pictures...", false);
}

void BuildMiniResultScreen(engine::Transform* screen) {
    DimBackground(screen, 0.7f, false);
    engine::Transform* content = Content(screen);
    engine::RectTransform* window = Window(content, "Received", {660, 1000});
    auto* layer = screen->gameObject()->AddComponent<MiniResult>();
    engine::RectTransform* viewport = Rect(window, "ScrollRect", {620, 840}, {0, -40});
    // An invisible image still takes touches, so a drag that begins in the gap between two items
    // scrolls the list as well.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor(Color::clear());
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // The content is stretched across the viewport's width and pinned to its top edge, with the
    // pivot there too, so any height it gains extends downwards and the first line stays at the
    // top.
    scroll->SetContent(UIFactory::CreateRect("Content", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}));
    scroll->SetViewport(viewport);
    auto* grid = scroll->content()->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // Three columns need 3 x 180 + 2 x 16 + 2 x 12 = 596 of the viewport's 620. A wider cell or a
    // fourth column would be clipped at the side.
    grid->SetCellSize({180, 240});
    grid->SetSpacing({16, 60});
    grid->SetPadding({12, 12, 16, 16});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    layer->scrollRect = scroll;
    // The template is a child of the window and not of the grid, so it takes up no place there.
    // Its size matches the grid's cells.
    engine::Image* item = UIFactory::CreateImage("Item", window, "Image/MiniLoading/Card", {180, 240});
    // The frame reaches 7 past the item on each side, so two gold items next to each other still
    // keep 2 of the 16 spacing between them.
    engine::Image* gold = Picture(item->transform(), "GoldFrame", "Image/MiniLoading/Gold", {194, 254});
    gold->gameObject()->SetActive(false);
    item->gameObject()->SetActive(false);
    layer->itemTemplate = item->gameObject();
    // Created after the window, so the button is drawn over its upper right corner.
    CloseButton(content, {300, 480});
}

}  // namespace game
