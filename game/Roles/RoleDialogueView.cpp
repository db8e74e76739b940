/*
 * Plays one dialogue scene and builds the screen it runs on. OpenRoleDialogue stores the record
 * and the scene, and enabling the object then fills in the speaker, asks for the music and types
 * the first sentence group. Each press of the next button goes through ShowNextDialogue, which
 * shows another group or ends the scene. Pictures and music load in the background, and each load
 * checks on arrival that its request is still the newest, by key for pictures and by number for
 * music.
 */
#include "game/Roles/RoleDialogueView.h"

#include "game/Audio/BgmManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/Roles/TypeCharByChar.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {

const std::string kTag = "[RoleDialogueView] ";

// Loads a picture into an image while the view still shows that key there.
engine::Task<void> LoadShownPicture(RoleDialogueView* view, engine::Ref<engine::Image> image, std::string key,
                                    std::string slot, std::function<bool()> stillShown) {
    // The key and the slot come by value because this coroutine outlives the call that started it;
    // the reference made here lives in its frame across the await.
    const engine::AssetReference reference(key);
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, view, slot);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    // Asked before the image is touched: the picture may have been replaced by another key, or the
    // view may be gone, while the load ran.
    if (!stillShown()) co_return;
    engine::Image* target = image.get();
    if (!target) co_return;
    if (!sprite) {
        engine::Debug::LogWarning(kTag + "无法加载图片：" + key);
        co_return;
    }
    target->SetSprite(std::move(sprite));
    target->gameObject()->SetActive(true);
}

// The screen's own layer: it fades in over whatever screen asked for the scene.
class DialogueLayer : public engine::ComponentBase<DialogueLayer, BaseLayer> {
  public:
    DialogueLayer() { showTransition = ShowTransition::FadeIn; }
    LAYERS GetLayerType() const override { return LAYERS::DialoguePanel; }
};

}  // namespace

void RoleDialogueView::OpenRoleDialogue(std::shared_ptr<DialogueSO> dialogueSO,
                                        std::shared_ptr<SceneDialogueItem> dialogue, LAYERS lay) {
    isTalking = false;
    _lay = lay;
    // Starting at 0 makes the next enable begin with the first group, even when the scene before
    // was left half way.
    index = 0;
    currentDialogueSO = std::move(dialogueSO);
    currentSceneDialogue = std::move(dialogue);
}

void RoleDialogueView::OnEnable() {
    if (engine::Button* next = nextBtn.get(); next && !nextBound_) {
        // Bound once, for the view's lifetime.
        next->onClick().AddListener(engine::Bind<&RoleDialogueView::ShowNextDialogue>(this));
        // Set only once a button was found, so an enable that comes before nextBtn is assigned
        // leaves the binding to a later one.
        nextBound_ = true;
    }
    // The button is bound even without a scene, but nothing is shown until OpenRoleDialogue has
    // supplied both the record and the scene.
    if (!currentDialogueSO || !currentSceneDialogue) return;
    ShowInfo();
    PlayBGM();
    ShowDialogue();
}

void RoleDialogueView::OnDisable() {
    // The hub calls these subscribers unguarded: a throwing one must not stop the screen's close.
    try {
        EventManager::CloseRoleDialogue();
    } catch (...) {
        engine::Debug::LogError(kTag +
                                "CloseRoleDialogue: " + engine::DescribeException(std::current_exception()));
    }
    // Raised even when a CloseRoleDialogue subscriber threw, since the catch above swallows the
    // exception.
    EventManager::ActivityPageSwitchBackgroundEvent();
}

void RoleDialogueView::ShowInfo() {
    if (!currentDialogueSO) return;
    if (engine::Image* avatar = CharacterAvatar.get(); avatar && !currentDialogueSO->Avatar.empty())
        ShowPicture(avatar, avatarKey_, currentDialogueSO->Avatar, "RoleDialogueView.Avatar");
    if (engine::Text* name = CharacterNameText.get()) name->SetText(currentDialogueSO->Name);
}

void RoleDialogueView::PlayBGM() {
    bgm_.reset();
    // The number goes up even when the scene has no music, so a clip still loading for an earlier
    // scene is dropped. If request 1 is waiting and a second call makes it 2, the first load finds
    // 2 instead of 1 and stops.
    const int request = ++bgmRequest_;
    if (!currentSceneDialogue || currentSceneDialogue->BGM.empty()) return;
    const std::string key = currentSceneDialogue->BGM;
    engine::Ref<RoleDialogueView> self(this);
    // Everything reaches the coroutine as parameters, which are copied into its frame; captures
    // would live in the lambda object, a temporary that is gone after this statement.
    [](engine::Ref<RoleDialogueView> self, std::string key, int request) -> engine::Task<void> {
        const engine::AssetReference reference(key);
        auto load = AddressableAssetHelper::LoadAssetReference<engine::AudioClip>(&reference, self.get(),
                                                                                  "RoleDialogueView.BGM");
        std::shared_ptr<engine::AudioClip> clip = co_await load;
        RoleDialogueView* view = self.get();
        if (!view || view->bgmRequest_ != request) co_return;
        if (!clip) {
            engine::Debug::LogWarning(kTag + "无法加载音乐：" + key);
            co_return;
        }
        view->bgm_ = clip;
        // While the scene still plays; at its end the clip is handed over by the end itself.
        if (!view->isTalking) co_return;
        BgmManager* music = BgmManager::Instance();
        music->ChangeBgm(clip);
        music->StartBgm();
    }(self, key, request)
                                                                                .BindTo(this)
                                                                                .Forget();
}

void RoleDialogueView::ShowPicture(engine::Image* image, std::string& shownKey, const std::string& key,
                                   const char* slot) {
    if (!image) return;
    // The key is noted before the load starts, so the newest request wins: if A is loading when B
    // is asked for, A arrives, finds B here and is dropped. Until B arrives the image keeps what
    // it showed.
    shownKey = key;
    if (key.empty()) {
        // An empty key means no picture: the slot is released, and the image stays hidden until a
        // later load turns it on.
        AddressableAssetHelper::Release(this, slot);
        image->SetSprite(nullptr);
        image->gameObject()->SetActive(false);
        return;
    }
    // Points into this view, so the check tests self first and follows the pointer only while the
    // view is alive.
    std::string* watched = &shownKey;
    engine::Ref<RoleDialogueView> self(this);
    LoadShownPicture(this, engine::Ref<engine::Image>(image), key, slot,
                     [self, watched, key] { return self.get() && *watched == key; })
        .BindTo(this)
        .Forget();
}

void RoleDialogueView::ShowDialogue() {
    isTalking = true;
    if (!currentSceneDialogue) return;
    const auto& groups = currentSceneDialogue->sentenceGroups;
    // A scene without groups types nothing here; the first press of the next button then finds
    // index 0 not below 0 and ends it.
    if (index < 0 || index >= static_cast<int>(groups.size())) return;
    const RoleSentences& group = groups[static_cast<std::size_t>(index)];
    // A group's own picture, else on the first group the scene's, else the one already shown.
    if (!group.RoleIllustration.empty())
        ShowPicture(CharacterIllustrationImage.get(), illustrationKey_, group.RoleIllustration,
                    "RoleDialogueView.Illustration");
    else if (index == 0)
        ShowPicture(CharacterIllustrationImage.get(), illustrationKey_,
                    currentSceneDialogue->RoleIllustration, "RoleDialogueView.Illustration");
    if (!group.Background.empty())
        ShowPicture(BackGroundImage.get(), backgroundKey_, group.Background, "RoleDialogueView.Background");
    else if (index == 0)
        ShowPicture(BackGroundImage.get(), backgroundKey_, currentSceneDialogue->Background,
                    "RoleDialogueView.Background");
    // Counts groups shown, so it already names the next one. With three groups it is 1 after the
    // screen opens, two presses bring it to 3, and the third press ends the scene.
    ++index;
    if (TypeCharByChar* typewriter = textShowLineByLine.get()) {
        typewriter->fullText = LocaleManager::Text(group.sentences);
        typewriter->StartTypeText();
    }
}

void RoleDialogueView::ShowNextDialogue() {
    if (currentSceneDialogue && index < static_cast<int>(currentSceneDialogue->sentenceGroups.size())) {
        ShowDialogue();
        return;
    }
    // The end, in this order: the screen goes at once, the caller hears, the scene counts as played and
    // its music is handed over again.
    gameObject()->SetActive(false);
    if (onDialogueComplete) onDialogueComplete(_lay);
    isTalking = false;
    if (currentSceneDialogue) {
        DialogueAddressableManager::OnDialogueEnd(currentDialogueSO.get(), currentSceneDialogue->sceneType,
                                                  currentSceneDialogue->Order);
        // bgm_ is null when the scene names no music or its clip has not arrived, and then the
        // running music is left alone.
        if (bgm_) BgmManager::Instance()->ChangeBgm(bgm_);
    }
}

// ---- layout -----------------------------------------------------------------------------------------

void BuildDialoguePanel(engine::Transform* screen) {
    namespace sl = screen_layout;
    using engine::Color;
    using engine::UIFactory;
    const engine::Palette& pal = engine::Theme::palette();
    engine::GameObject* root = screen->gameObject();
    if (!root->GetComponent<BaseLayer>()) root->AddComponent<DialogueLayer>();
    engine::Transform* content = sl::Content(screen);
    // The page fades in as a whole.
    if (!content->gameObject()->GetComponent<engine::CanvasGroup>())
        content->gameObject()->AddComponent<engine::CanvasGroup>();

    // The scene: the background over the whole screen, the role standing in front of it.
    engine::Image* backdrop = UIFactory::CreateImage("Backdrop", content, "");
    // Siblings draw in the order they are created, so the plain backdrop lies under the background
    // picture and shows while that one is hidden.
    backdrop->SetColor(pal.background);
    backdrop->SetRaycastTarget(false);
    backdrop->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    backdrop->GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
    engine::Image* background = UIFactory::CreateImage("BackGround", content, "");
    background->SetRaycastTarget(false);
    background->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    background->GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
    engine::Image* illustration =
        UIFactory::CreateImage("CharacterIllustration", content, "", {560, 952}, {0, 90});
    illustration->SetRaycastTarget(false);
    // Both show once their pictures arrive.
    background->gameObject()->SetActive(false);
    illustration->gameObject()->SetActive(false);

    // Taps anywhere move the scene on.
    engine::Image* tapArea = UIFactory::CreateImage("NextButton", content, "");
    // Transparent but still a raycast target, so it takes taps without being seen. It is created
    // after the pictures and before the speech box and the skip button, which therefore lie above
    // it.
    tapArea->SetColor(Color::clear());
    tapArea->SetRaycastTarget(true);
    tapArea->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    tapArea->GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
    auto* next = tapArea->gameObject()->AddComponent<engine::Button>();
    next->SetTargetGraphic(tapArea);
    next->SetTransition(engine::Selectable::Transition::None);  // the area stays unseen

    // The speech box at the foot of the screen: the avatar and the name above the typed line.
    engine::RectTransform* foot =
        UIFactory::CreateRect("DialogueBox", content, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {680, 300});
    engine::Image* box = UIFactory::CreateImage("Panel", foot, "UI/Panel", {680, 300});
    // The panel lies over the tap area, so it must let taps through or a press on it would not
    // move the scene on.
    box->SetRaycastTarget(false);
    engine::Image* ring = sl::Picture(foot, "AvatarRing", "UI/Circle", {132, 132}, {-262, 150});
    ring->SetColor(pal.outline);
    engine::Image* avatar = sl::Picture(foot, "Avatar", "", {118, 118}, {-262, 150});
    avatar->gameObject()->SetActive(false);
    engine::Image* plate = sl::Picture(foot, "NamePlate", "UI/ButtonPrimary", {250, 64}, {-90, 150});
    engine::Text* name = sl::Label(plate->transform(), "Name", {0, 2}, {230, 54}, 32, pal.textOnDark);
    sl::Outline(name, pal.primaryDark, 0.3f);
    engine::RectTransform* lineBox = sl::Rect(foot, "Line", {600, 180}, {0, -10});
    engine::Text* line = UIFactory::CreateLabel(lineBox, "", 30, pal.text, engine::TextAlignment::TopLeft);
    line->SetRichText(true);
    line->SetEnableWordWrapping(true);
    engine::Image* more = sl::Picture(foot, "TypingImage", "UI/ArrowDown", {40, 40}, {290, -112});
    more->SetColor(pal.primary);

    // Shows the whole line at once.
    engine::Button* skip =
        sl::Button(content, "SkipButton", "UI/Pill", "Skip", {150, 64}, {0, 0}, pal.outline);
    auto* skipRect = skip->GetComponent<engine::RectTransform>();
    // The anchors move to the top right corner first; the offset on the next line is measured from
    // them, to the left and down.
    skipRect->SetAnchors({1, 1}, {1, 1});
    skipRect->SetAnchoredPosition({-100, -150});

    auto* typewriter = lineBox->gameObject()->AddComponent<TypeCharByChar>();
    typewriter->tmpText = line;
    typewriter->charInterval = 0.04f;
    typewriter->playOnStart = false;  // the view starts each line itself
    typewriter->typingImage = more->gameObject();
    typewriter->skipButton = skip;

    // Added after all the parts exist; the fields below are what the view's methods work on, and
    // the methods skip a part that is not set.
    auto* view = root->AddComponent<RoleDialogueView>();
    view->BackGroundImage = background;
    view->CharacterIllustrationImage = illustration;
    view->CharacterAvatar = avatar;
    view->CharacterNameText = name;
    view->textShowLineByLine = typewriter;
    view->nextBtn = next;
}

}  // namespace game
