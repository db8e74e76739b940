#include "game/LiveFeatures/BizEventEnterView.h"

#include "game/Audio/Audio.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/UI/CloseBtn.h"
#include "game/UI/Pages.h"
#include "game/UI/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* kBackgroundSlot = "BizEventEnterView.Background";
constexpr const char* kIllustrationSlot = "BizEventEnterRoleView.Illustration";

engine::Task<void> LoadReference(engine::Component* owner, engine::Ref<engine::Image> image,
                                 engine::AssetReference reference, std::string slot, std::string logContext) {
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, owner, slot);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    engine::Image* target = image.get();
    if (!target) co_return;
    if (!sprite) {
        engine::Debug::LogError("[" + logContext + "] 图片加载失败：" + reference.RuntimeKey());
        co_return;
    }
    target->SetSprite(std::move(sprite));
    target->gameObject()->SetActive(true);
}

// A picture of a content reference into an image, shown once it has loaded (cleared and hidden
// without a valid key); the newest request of the slot wins.
void ShowReference(engine::Component* owner, engine::Image* image, const engine::AssetReference& reference,
                   const char* slot, const char* logContext) {
    if (!image) return;
    if (!reference.RuntimeKeyIsValid()) {
        AddressableAssetHelper::Release(owner, slot);
        image->SetSprite(nullptr);
        image->gameObject()->SetActive(false);
        return;
    }
    LoadReference(owner, engine::Ref<engine::Image>(image), reference, slot, logContext)
        .BindTo(owner)
        .Forget();
}

}  // namespace

// ---- the role card ----------------------------------------------------------------------------------

void BizEventEnterRoleView::OnEnable() {
    if (engine::Button* b = button.get(); b && !bound_) {
        b->onClick().AddListener(engine::Bind<&BizEventEnterRoleView::SwitchShowArea>(this));
        bound_ = true;
    }
}

void BizEventEnterRoleView::SetData(const BizEventEnterRolesConfig& data, int index) {
    data_ = data;
    hasData_ = true;
    index_ = index;
    gameObject()->SetName(data.id);
    ShowReference(this, RoleIllustrationImage.get(), data.RoleIllustration, kIllustrationSlot,
                  "BizEventEnterRoleView");
    if (engine::Text* name = RoleNameLabel.get()) name->SetText(LocaleManager::Text(data.RoleName));
    if (engine::Text* tag = RoleTagLabel.get()) tag->SetText(LocaleManager::Text(data.RoleTag));
}

void BizEventEnterRoleView::SetSelected(bool selected, bool notify) {
    if (notify) {
        if (Audio* audio = Audio::Existing()) audio->Play(audio->normalClickAudio);
    }
    isSelected_ = selected;
    if (engine::GameObject* frame = SelectedObj.get()) frame->SetActive(selected);
    engine::Tweens::Kill(transform());
    engine::DOScale(transform(), selected ? 1.08f : 0.94f, selected ? 0.35f : 0.12f)
        .SetEase(selected ? engine::Ease::OutBack : engine::Ease::OutSine)
        .SetUpdate(true);
    if (selected) transform()->SetAsLastSibling();  // drawn over its neighbours
    if (notify) OnSelectionChanged.Invoke(selected, index_);
}

// ---- the entry page ---------------------------------------------------------------------------------

void BizEventEnterView::SetData(std::shared_ptr<BizEventEnterSO> data,
                                std::shared_ptr<UserBizEventEnterModel> userData) {
    AddressableAssetHelper::Release(this, kBackgroundSlot);
    _data = std::move(data);
    _userData = std::move(userData);
    if (gameObject()->activeInHierarchy()) UpdateView();
}

void BizEventEnterView::OnEnable() {
    if (engine::Button* enter = EnterButton.get(); enter && !enterBound_) {
        enter->onClick().AddListener(engine::Bind<&BizEventEnterView::Enter>(this));
        enterBound_ = true;
    }
    if (_userData) UpdateView();
}

void BizEventEnterView::OnDisable() {
    engine::Tweens::Kill(transform());
}

void BizEventEnterView::UpdateView() {
    _bizEvents.clear();
    if (!_data || !_userData) return;
    const std::size_t count = std::min(BizEventEnterRoleViews.size(), _data->roles.size());
    for (std::size_t i = 0; i < count; ++i) {
        BizEventEnterRoleView* card = BizEventEnterRoleViews[i].get();
        if (!card) continue;
        const BizEventEnterRolesConfig& role = _data->roles[i];
        card->SetData(role, static_cast<int>(i));
        _bizEvents.push_back(BizEventController::GetBizEventConfigByID(role.BizEventId));
    }
    if (!bound_) {
        bound_ = true;
        for (const auto& ref : BizEventEnterRoleViews)
            if (BizEventEnterRoleView* card = ref.get())
                card->OnSelectionChanged.AddListener(engine::Bind<&BizEventEnterView::HandleSelection>(this));
    }
    for (const auto& ref : BizEventEnterRoleViews)
        if (BizEventEnterRoleView* card = ref.get()) card->SetSelected(card->IsSelected());
    ShowTexts();
    ShowReference(this, BackgroundImage.get(), _data->eventBgUrl, kBackgroundSlot, "BizEventEnterView");
}

void BizEventEnterView::HandleSelection(bool isSelected, int index) {
    if (isSelected)
        CurrentIndex = index;
    else if (index == CurrentIndex)
        CurrentIndex = -1;
    for (std::size_t i = 0; i < BizEventEnterRoleViews.size(); ++i) {
        BizEventEnterRoleView* card = BizEventEnterRoleViews[i].get();
        if (!card) continue;
        if (isSelected && static_cast<int>(i) != index && card->IsSelected()) card->SetSelected(false);
    }
    ShowTexts();
}

void BizEventEnterView::ShowTexts() {
    if (!_data) return;
    std::string title = _data->eventTitle;
    std::string desc = _data->eventDesc;
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(_bizEvents.size()) && _bizEvents[CurrentIndex]) {
        title = _bizEvents[CurrentIndex]->eventTitle;
        desc = _bizEvents[CurrentIndex]->eventDesc;
    }
    if (engine::Text* label = TitleLabel.get()) label->SetText(LocaleManager::Text(title));
    if (engine::Text* label = DescriptionLabel.get()) label->SetText(LocaleManager::Text(desc));
    if (engine::GameObject* hint = BottomText.get()) hint->SetActive(CurrentIndex == -1);
}

void BizEventEnterView::Enter() {
    BizEventEnterRoleView* card =
        CurrentIndex >= 0 && CurrentIndex < static_cast<int>(BizEventEnterRoleViews.size())
            ? BizEventEnterRoleViews[CurrentIndex].get()
            : nullptr;
    if (!card || !card->GetRoleId() || !_data) {
        engine::Debug::LogWarning("[BizEventEnterView]进入活动失败：未选择角色");
        return;
    }
    const std::string roleId = *card->GetRoleId();
    const std::string bizEventId = *card->GetBizEventId();
    // A role whose event is not loaded stores nothing (the look-up logs its error).
    if (!BizEventController::GetBizEventConfigByID(bizEventId)) return;
    engine::Ref<BizEventEnterView> self(this);
    BizEventController::AddUserBizEventEnterSelectedId(
        _data->id, roleId, bizEventId, [self](bool, std::shared_ptr<BizEventSO> bizEvent) {
            if (!bizEvent) return;
            EventManager::SelectGroup(bizEvent->id);
            if (Pages* pages = Pages::Instance()) {
                pages->Open(LAYERS::BizEventPanel, true, false, {}, [bizEvent](engine::Transform* screen) {
                    if (auto* page = screen->gameObject()->GetComponent<BizEventView>())
                        page->SetData(bizEvent);
                    if (Pages* live = Pages::Instance()) live->Hide(LAYERS::BizEventEnterPanel, true);
                });
            }
            if (BizEventEnterView* view = self.get()) view->gameObject()->SetActive(false);
            EventManager::OpenRoleDialogue(bizEvent->dialogueId, RoleDialogueScene::BizEventStart, -1);
        });
}

// ---- the event page ---------------------------------------------------------------------------------

void BizEventView::SetData(std::shared_ptr<BizEventSO> bizEvent) {
    _data = std::move(bizEvent);
    if (engine::Text* title = TitleLabel.get())
        title->SetText(_data ? LocaleManager::Text(_data->eventTitle) : std::string());
}

// ---- layouts ----------------------------------------------------------------------------------------

namespace {

namespace sl = screen_layout;
using engine::Color;
using engine::UIFactory;

engine::Image* Stretched(engine::Transform* parent, const std::string& name, const Color& color) {
    engine::Image* image = UIFactory::CreateImage(name, parent, "");
    image->SetColor(color);
    image->SetRaycastTarget(false);
    auto* rect = image->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return image;
}

engine::Button* CloseButton(engine::Transform* parent) {
    engine::Button* close = UIFactory::CreateButton("CloseButton", parent, "UI/Close", "", {80, 80});
    auto* rect = close->GetComponent<engine::RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetAnchoredPosition({-70, -150});
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    return close;
}

}  // namespace

void BuildBizEventEnterPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->AddComponent<BizEventEnterView>();
    view->showTransition = ShowTransition::FadeIn;
    engine::Transform* content = sl::Content(screen);
    // The page fades in as a whole.
    if (!content->gameObject()->GetComponent<engine::CanvasGroup>())
        content->gameObject()->AddComponent<engine::CanvasGroup>();
    Stretched(content, "Backdrop", pal.background)->SetRaycastTarget(true);
    engine::Image* background = Stretched(content, "Background", Color::white());
    background->gameObject()->SetActive(false);  // until its picture arrives
    view->BackgroundImage = background;

    engine::Image* ribbon = sl::Picture(content, "TitleRibbon", "UI/Ribbon", {620, 120}, {0, 470});
    engine::Text* title = sl::Label(ribbon->transform(), "Title", {0, 8}, {520, 80}, 42, pal.textOnDark);
    sl::Outline(title, pal.outline, 0.3f);
    view->TitleLabel = title;
    engine::Image* descCard = sl::Picture(content, "DescCard", "UI/Card", {600, 110}, {0, 355});
    descCard->SetColor(Color::white().WithAlpha(0.9f));
    engine::Text* desc =
        sl::Label(descCard->transform(), "Description", {0, 0}, {560, 96}, 26, pal.text, "", false);
    desc->SetEnableWordWrapping(true);
    view->DescriptionLabel = desc;

    // Four role cards in two rows.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at{(i % 2 == 0 ? -160.0f : 160.0f), (i < 2 ? 95.0f : -250.0f)};
        engine::Button* cardButton =
            UIFactory::CreateButton("Role" + std::to_string(i), content, "", "", {300, 340}, at);
        cardButton->SetTransition(engine::Selectable::Transition::None);
        cardButton->targetGraphic()->SetColor(Color::clear());
        // The gold edge of the selected card shows round its face.
        engine::Image* frame = sl::Picture(cardButton->transform(), "SelectedObj", "UI/Card", {300, 340});
        frame->SetColor(pal.accent);
        frame->gameObject()->SetActive(false);
        sl::Picture(cardButton->transform(), "Face", "UI/Card", {284, 324});
        engine::Image* picture =
            sl::Picture(cardButton->transform(), "RoleIllustration", "", {180, 306}, {0, 8});
        picture->gameObject()->SetActive(false);
        engine::Image* plate =
            sl::Picture(cardButton->transform(), "NamePlate", "UI/ButtonPrimary", {230, 56}, {0, -130});
        engine::Text* name = sl::Label(plate->transform(), "RoleName", {0, 2}, {210, 48}, 28, pal.textOnDark);
        sl::Outline(name, pal.primaryDark, 0.3f);
        engine::Text* tag =
            sl::Label(cardButton->transform(), "RoleTag", {0, 143}, {250, 30}, 18, pal.textOnDark);
        sl::Outline(tag, pal.outline, 0.35f);
        auto* card = cardButton->gameObject()->AddComponent<BizEventEnterRoleView>();
        card->button = cardButton;
        card->RoleIllustrationImage = picture;
        card->RoleNameLabel = name;
        card->RoleTagLabel = tag;
        card->SelectedObj = frame->gameObject();
        view->BizEventEnterRoleViews.push_back(card);
    }

    engine::Text* hint = sl::Label(content, "BottomText", {0, -455}, {600, 44}, 26, pal.textOnDark,
                                   LocaleManager::Text("BizEvent.ChooseRole"));
    sl::Outline(hint, pal.outline, 0.3f);
    view->BottomText = hint->gameObject();
    view->EnterButton =
        sl::Button(content, "EnterButton", "UI/ButtonGreen", LocaleManager::Text("BizEvent.Enter"),
                   {320, 100}, {0, -540}, Color::FromBytes(0x1D, 0x6E, 0x55));
    CloseButton(content);
}

void BuildBizEventPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->AddComponent<BizEventView>();
    view->showTransition = ShowTransition::FadeIn;
    engine::Transform* content = sl::Content(screen);
    // The page fades in as a whole.
    if (!content->gameObject()->GetComponent<engine::CanvasGroup>())
        content->gameObject()->AddComponent<engine::CanvasGroup>();
    Stretched(content, "Backdrop", pal.background)->SetRaycastTarget(true);
    engine::Image* ribbon = sl::Picture(content, "TitleRibbon", "UI/Ribbon", {620, 120}, {0, 470});
    engine::Text* title = sl::Label(ribbon->transform(), "Title", {0, 8}, {520, 80}, 42, pal.textOnDark);
    sl::Outline(title, pal.outline, 0.3f);
    view->TitleLabel = title;
    engine::Text* body = sl::Label(content, "Days", {0, 0}, {560, 200}, 28, pal.textOnDark,
                                   LocaleManager::Text("BizEvent.DaysSoon"), false);
    body->SetEnableWordWrapping(true);
    CloseButton(content);
}

}  // namespace game
