/*
 * Shows a row of role cards, lets the player choose at most one, and turns the choice into a saved
 * entry with the event page and opening dialogue behind it. A tap changes the card first, which
 * then raises OnSelectionChanged; the page answers by updating CurrentIndex, quietly deselecting
 * the other cards and redrawing texts and reward preview. CurrentIndex, -1 for no choice, is the
 * state that the texts, preview, text heights and Enter read. The page is filled once it has its
 * data and is active, whichever comes second, so SetData and OnEnable both lead to UpdateView.
 * Pictures arrive through coroutines bound to their component, while the layout function at the
 * end builds the objects and hands them to the components.
 */
#include "game/LiveFeatures/BizEventEnterView.h"

#include "game/Audio/Audio.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Store/QvbPublisher.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/LiveFeatureLayout.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"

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
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFactory.h"
#include "engine/tween/UiTweens.h"

#include <algorithm>

namespace game {

namespace {

// A slot name must be the same in the load and in the matching Release. The cards can share one
// name because each passes itself as the owner.
constexpr const char* kBackgroundSlot = "BizEventEnterView.Background";
constexpr const char* kIllustrationSlot = "BizEventEnterRoleView.Illustration";

// The reference and strings are taken by value because the coroutine outlives the caller's
// statement: they live in its frame across the await, and the load is given the address of that
// copy.
engine::Task<void> LoadReference(engine::Component* owner, engine::Ref<engine::Image> image,
                                 engine::AssetReference reference, std::string slot, std::string logContext) {
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, owner, slot);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    // The image may have been destroyed during the load, so it is fetched from the Ref only after
    // the await.
    engine::Image* target = image.get();
    if (!target) co_return;
    if (!sprite) {
        engine::Debug::LogError("[" + logContext + "] 图片加载失败：" + reference.RuntimeKey());
        co_return;
    }
    // The sprite is set before the object is activated, so an image that was hidden does not
    // appear with an empty or earlier picture.
    target->SetSprite(std::move(sprite));
    target->gameObject()->SetActive(true);
}

// A picture of a content reference into an image, shown once it has loaded (cleared and hidden
// without a valid key); the newest request of the slot wins.
void ShowReference(engine::Component* owner, engine::Image* image, const engine::AssetReference& reference,
                   const char* slot, const char* logContext) {
    if (!image) return;
    // Without a valid key the slot is released as well as the image cleared, so the owner does not
    // keep the earlier picture's slot for an image that no longer shows it.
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
    // The flag is set only when the button exists, so an enable that runs before the layout has
    // assigned it leaves the binding to a later enable. Without the flag each re-enable would add
    // another listener, and two listeners would select and deselect on one tap.
    if (engine::Button* b = button.get(); b && !bound_) {
        b->onClick().AddListener(engine::Bind<&BizEventEnterRoleView::SwitchShowArea>(this));
        bound_ = true;
    }
    StartBreathing();
}

// The card's data stays, so the next OnEnable can start the movement again without a new SetData.
void BizEventEnterRoleView::OnDisable() {
    StopBreathing();
}

void BizEventEnterRoleView::OnDestroy() {
    StopBreathing();
    OnSelectionChanged.RemoveAllListeners();
    AddressableAssetHelper::Release(this, kIllustrationSlot);
}

// Fills the card and restarts its breathing, since index_ sets the tempo and delay. On an inactive
// card StartBreathing does nothing, and OnEnable starts it later.
void BizEventEnterRoleView::SetData(const BizEventEnterRolesConfig& data, int index) {
    StopBreathing();
    data_ = data;
    hasData_ = true;
    index_ = index;
    gameObject()->SetName(data.id);
    ShowReference(this, RoleIllustrationImage.get(), data.RoleIllustration, kIllustrationSlot,
                  "BizEventEnterRoleView");
    // The overlay loads the same picture under a slot of its own. In a shared slot the second
    // request would displace the first, and only one of the two images would be filled.
    ShowReference(this, RoleIllustrationImageMask.get(), data.RoleIllustration, "BizEventEnterRoleView.Mask",
                  "BizEventEnterRoleView");
    if (engine::Text* name = RoleNameLabel.get()) name->SetText(LocaleManager::Text(data.RoleName));
    if (engine::Text* tag = RoleTagLabel.get()) tag->SetText(LocaleManager::Text(data.RoleTag));
    StartBreathing();
}

// With notify false this only changes the look, which lets the page deselect other cards from
// inside the event handler without raising the event again. With notify true the state and look
// are already updated when the listeners run.
void BizEventEnterRoleView::SetSelected(bool selected, bool notify) {
    if (notify) {
        if (Audio* audio = Audio::Existing()) audio->Play(audio->normalClickAudio);
    }
    isSelected_ = selected;
    HandleSelection(selected);
    if (notify) OnSelectionChanged.Invoke(selected, index_);
}

void BizEventEnterRoleView::HandleSelection(bool selected) {
    engine::Transform* card = transform();
    // Tweens still running on the card are stopped first; otherwise a quick second tap would leave
    // two of them pulling scale and rotation to different targets.
    engine::Tweens::Kill(card);
    if (selected) {
        engine::DOScale(card, 0.8f, 0.8f).SetEase(engine::Ease::OutBack).SetUpdate(true);
        engine::DOLocalRotate(card, {-9, 0, 0}, 0.8f).SetEase(engine::Ease::OutBack).SetUpdate(true);
        card->SetAsLastSibling();  // drawn over its neighbours
    } else {
        // The way back takes 0.1 s against 0.8 s for the selection, so the previous card has
        // settled long before the new one finishes growing.
        engine::DOScale(card, 0.7f, 0.1f).SetEase(engine::Ease::OutSine).SetUpdate(true);
        engine::DOLocalRotate(card, {7, 0, 0}, 0.1f).SetEase(engine::Ease::OutSine).SetUpdate(true);
    }
    if (engine::GameObject* frame = SelectedObj.get()) frame->SetActive(selected);
    // This also shows the overlay on a card the player has just deselected, because the card does
    // not know whether another one is chosen. The page calls Init afterwards when none is. An
    // overlay without a sprite stays hidden.
    if (engine::Image* mask = RoleIllustrationImageMask.get())
        mask->gameObject()->SetActive(!selected && mask->sprite());
    if (engine::Transform* info = card->Find("[Info]")) {
        if (auto* group = info->gameObject()->GetComponent<engine::CanvasGroup>())
            engine::DOFade(group, selected ? 1.0f : 0.5f, 0.3f).SetUpdate(true);
        if (auto* image = info->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
        engine::Tweens::Kill(info);
        engine::DOScale(info, selected ? 1.5f : 1.0f, 0.8f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

void BizEventEnterRoleView::Init() {
    if (engine::Image* mask = RoleIllustrationImageMask.get()) mask->gameObject()->SetActive(false);
}

// Needs a RectTransform on the text object and does nothing without one. The page passes the same
// value to its cards, so their names rise and fall together.
void BizEventEnterRoleView::SetTextPosY(bool anySelected) {
    engine::Transform* text = TextObj.get();
    auto* rect = text ? text->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    engine::Tweens::Kill(rect);
    engine::DOAnchorPosY(rect, anySelected ? textPosSelectedY : textPosIdleY, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true);
}

// Starts the endless slow swelling of the picture and its overlay. Needs data, an active object
// and both images, and it can be called again at will because it first stops the running movement
// and restores the rest pose.
void BizEventEnterRoleView::StartBreathing() {
    StopBreathing();
    engine::Image* images[2] = {RoleIllustrationImage.get(), RoleIllustrationImageMask.get()};
    if (!hasData_ || !gameObject()->activeInHierarchy() || !images[0] || !images[1]) return;
    for (int i = 0; i < 2; ++i) {
        // The rest pose is taken once and kept. Measuring it again from a picture in mid-movement
        // would add a little size at each restart.
        if (base_[i]) continue;
        auto* rect = images[i]->GetComponent<engine::RectTransform>();
        base_[i] = Pose{images[i]->transform()->localScale(), rect ? rect->anchoredPosition() : glm::vec2{0}};
    }
    // The tween's setter holds a Ref and checks it, so a step that runs after the card is gone
    // does nothing. The shared float carries the current value between getter and setter.
    engine::Ref<BizEventEnterRoleView> self(this);
    auto value = std::make_shared<float>(0.0f);
    // Each half of the movement lasts 2.2 s plus 0.15 s per index, after a delay of 0.7 s per
    // index, so the cards drift apart instead of moving in step. Card 0 starts at once with 2.2 s;
    // card 3 waits 2.1 s and takes 2.65 s.
    breathing_ =
        engine::Tweens::To<float>(
            this, [value] { return *value; },
            [self, value](const float& a) {
                *value = a;
                BizEventEnterRoleView* card = self.get();
                if (!card) return;
                engine::Image* targets[2] = {card->RoleIllustrationImage.get(),
                                             card->RoleIllustrationImageMask.get()};
                for (int i = 0; i < 2; ++i) {
                    if (!targets[i] || !card->base_[i]) continue;
                    const Pose& pose = *card->base_[i];
                    // Grows from its bottom edge.
                    const glm::vec3 scale{pose.scale.x * (1 + 0.003f * a), pose.scale.y * (1 + 0.008f * a),
                                          pose.scale.z};
                    targets[i]->transform()->SetLocalScale(scale);
                    // Scaling works around the pivot, so the picture is raised by the amount its
                    // lower part grew. With height 428, pivot 0.5 and rest scale 1, the peak scale
                    // is 1.008 and the lift 428 * 0.5 * 0.008 = 1.712, which leaves the bottom
                    // edge in place.
                    if (auto* rect = targets[i]->GetComponent<engine::RectTransform>())
                        rect->SetAnchoredPosition(
                            {pose.position.x, pose.position.y + rect->rect().height * rect->pivot().y *
                                                                    (scale.y - pose.scale.y)});
                }
            },
            1.0f, 2.2f + 0.15f * index_)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetDelay(0.7f * index_)
            .SetUpdate(true);
}

// Returns both images to their rest pose after killing the tween; killing alone would leave them
// at whatever size the last step gave. Does nothing when no movement is running.
void BizEventEnterRoleView::StopBreathing() {
    if (!breathing_) return;
    breathing_->Kill();
    breathing_.reset();
    engine::Image* images[2] = {RoleIllustrationImage.get(), RoleIllustrationImageMask.get()};
    for (int i = 0; i < 2; ++i) {
        if (!images[i] || !base_[i]) continue;
        images[i]->transform()->SetLocalScale(base_[i]->scale);
        if (auto* rect = images[i]->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(base_[i]->position);
    }
}

// ---- the entry page ---------------------------------------------------------------------------------

void BizEventEnterView::SetData(std::shared_ptr<BizEventEnterSO> data,
                                std::shared_ptr<UserBizEventEnterModel> userData) {
    AddressableAssetHelper::Release(this, kBackgroundSlot);
    _data = std::move(data);
    _userData = std::move(userData);
    // An inactive page only stores the data here; its OnEnable fills it.
    if (gameObject()->activeInHierarchy()) UpdateView();
}

void BizEventEnterView::OnEnable() {
    if (engine::Button* enter = EnterButton.get(); enter && !enterBound_) {
        enter->onClick().AddListener(engine::Bind<&BizEventEnterView::Enter>(this));
        enterBound_ = true;
    }
    // Without a player record there is nothing to show yet, as when the component has just been
    // added by the layout.
    if (_userData) UpdateView();
}

void BizEventEnterView::OnDisable() {
    engine::Tweens::Kill(transform());
}

// Rebuilds the page from the stored entry and can run many times, once per enable or SetData. The
// two lists are emptied first because they are filled again by push_back and read by CurrentIndex.
void BizEventEnterView::UpdateView() {
    _bizEvents.clear();
    _rewards.clear();
    if (!_data || !_userData) return;
    // The shorter list sets the limit: four cards and six roles fill four cards, four cards and
    // two roles fill the first two. A card that was never filled returns null from GetRoleId, and
    // Enter refuses it.
    const std::size_t count = std::min(BizEventEnterRoleViews.size(), _data->roles.size());
    for (std::size_t i = 0; i < count; ++i) {
        BizEventEnterRoleView* card = BizEventEnterRoleViews[i].get();
        if (!card) continue;
        const BizEventEnterRolesConfig& role = _data->roles[i];
        card->SetData(role, static_cast<int>(i));
        std::shared_ptr<BizEventSO> event = BizEventController::GetBizEventConfigByID(role.BizEventId);
        std::vector<std::string> pictures;
        if (event)
            for (const BizEventRewardsImageConfig& image : event->rewardsImageConfigs)
                pictures.push_back(image.rewardIcon);
        // An event that was not found is stored as null with an empty picture list, so the
        // following roles keep their positions. ShowTexts then falls back to the entry's own
        // texts.
        _bizEvents.push_back(std::move(event));
        _rewards.push_back(std::move(pictures));
    }
    // The cards are subscribed once, on the first fill, since a second subscription would handle
    // each tap twice. The card list must therefore be complete before the page gets its data.
    if (!bound_) {
        bound_ = true;
        for (const auto& ref : BizEventEnterRoleViews)
            if (BizEventEnterRoleView* card = ref.get())
                card->OnSelectionChanged.AddListener(engine::Bind<&BizEventEnterView::HandleSelection>(this));
    }
    for (const auto& ref : BizEventEnterRoleViews) {
        BizEventEnterRoleView* card = ref.get();
        if (!card) continue;
        // CurrentIndex outlives a disable, so a page shown again restores the look of each card
        // here, without sound or event. With no choice the cards are left as they stand.
        if (CurrentIndex != -1) card->SetSelected(card->IsSelected());
        card->SetTextPosY(CurrentIndex != -1);
    }
    // The entry period ends at the exact time it started plus its days.
    if (CountdownView* countdown = Countdown.get())
        countdown->SetData(_userData->startDate.AddDays(_data->durationDays));
    ShowPreview();
    ShowReference(this, BackgroundImage.get(), _data->eventBgUrl, kBackgroundSlot, "BizEventEnterView");
}

// Slides the reward strip in or out according to CurrentIndex and fills its pictures when a role
// is chosen, then updates the texts, so callers need not call ShowTexts themselves.
void BizEventEnterView::ShowPreview() {
    engine::Transform* area = BottomRewardShow.get();
    auto* rect = area ? area->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (CurrentIndex == -1) {
        if (engine::GameObject* hint = BottomText.get()) hint->SetActive(true);
        if (rect) {
            engine::Tweens::Kill(rect);
            engine::DOAnchorPosY(rect, previewHiddenY, 0.3f).SetEase(engine::Ease::OutQuad).SetUpdate(true);
        }
    } else {
        if (engine::GameObject* hint = BottomText.get()) hint->SetActive(false);
        if (rect) {
            engine::Tweens::Kill(rect);
            engine::DOAnchorPosY(rect, previewShownY, 0.8f).SetEase(engine::Ease::OutQuint).SetUpdate(true);
        }
        // An empty list with static lifetime lets the reference below bind without a copy when
        // CurrentIndex lies beyond the filled roles; all picture places are then hidden.
        static const std::vector<std::string> none;
        const std::vector<std::string>& pictures =
            CurrentIndex < static_cast<int>(_rewards.size()) ? _rewards[CurrentIndex] : none;
        if (engine::Transform* parent = RewardParent.get()) {
            for (int j = 0; j < parent->childCount(); ++j) {
                engine::GameObject* child = parent->GetChild(j)->gameObject();
                auto* image = child->GetComponent<engine::Image>();
                if (!image) continue;
                // The children of the strip are fixed places: with two pictures the third and
                // fourth are hidden, and with five the last finds no place among four. Places are
                // activated again below because an earlier role may have hidden them.
                if (j >= static_cast<int>(pictures.size())) {
                    child->SetActive(false);
                    continue;
                }
                child->SetActive(true);
                const std::string& key = pictures[j];
                // A sprite the library already has is set at once; any other key is loaded as
                // content, in a slot numbered by place so that the pictures of one strip do not
                // displace each other.
                if (engine::SpriteLibrary::Has(key)) {
                    image->SetSprite(engine::SpriteLibrary::GetShared(key));
                } else {
                    LoadReference(this, engine::Ref<engine::Image>(image), engine::AssetReference(key),
                                  "BizEventEnterView.Preview" + std::to_string(j), "BizEventEnterView")
                        .BindTo(this)
                        .Forget();
                }
            }
        }
    }
    ShowTexts();
}

// Runs after the tapped card has changed itself. With card 0 chosen, a tap on card 1 arrives as
// (true, 1): CurrentIndex becomes 1 and the others are deselected without an event. A second tap
// arrives as (false, 1) and sets it back to -1.
void BizEventEnterView::HandleSelection(bool isSelected, int index) {
    if (isSelected)
        CurrentIndex = index;
    else if (index == CurrentIndex)
        CurrentIndex = -1;
    for (std::size_t i = 0; i < BizEventEnterRoleViews.size(); ++i) {
        BizEventEnterRoleView* card = BizEventEnterRoleViews[i].get();
        if (!card) continue;
        if (isSelected && static_cast<int>(i) != index) card->SetSelected(false);
        // Must come after the cards' own deselection, which shows the overlay: with no card
        // chosen, no picture should be dimmed.
        if (CurrentIndex == -1) card->Init();
        card->SetTextPosY(CurrentIndex != -1);
    }
    ShowPreview();
}

void BizEventEnterView::ShowTexts() {
    if (!_data) return;
    std::string title = _data->eventTitle;
    std::string desc = _data->eventDesc;
    // The chosen role's event replaces the entry's title and description only if it was found;
    // both sets of texts are localisation keys, resolved below.
    if (CurrentIndex >= 0 && CurrentIndex < static_cast<int>(_bizEvents.size()) && _bizEvents[CurrentIndex]) {
        title = _bizEvents[CurrentIndex]->eventTitle;
        desc = _bizEvents[CurrentIndex]->eventDesc;
    }
    if (engine::Text* label = TitleLabel.get()) label->SetText(LocaleManager::Text(title));
    if (engine::Text* label = DescriptionLabel.get()) label->SetText(LocaleManager::Text(desc));
}

// Stores the chosen role and continues in the callback. Without a chosen, filled card and an entry
// it logs a warning and leaves the page as it is.
void BizEventEnterView::Enter() {
    BizEventEnterRoleView* card =
        CurrentIndex >= 0 && CurrentIndex < static_cast<int>(BizEventEnterRoleViews.size())
            ? BizEventEnterRoleViews[CurrentIndex].get()
            : nullptr;
    if (!card || !card->GetRoleId() || !_data) {
        engine::Debug::LogWarning("[BizEventEnterView]进入活动失败：未选择角色");
        return;
    }
    // Copies are taken because the getters return pointers into the card's data, which a new
    // SetData or the card's destruction would change. The callback likewise holds the page through
    // a Ref and the role id by value.
    const std::string roleId = *card->GetRoleId();
    const std::string bizEventId = *card->GetBizEventId();
    engine::Ref<BizEventEnterView> self(this);
    BizEventController::AddUserBizEventEnterSelectedId(
        _data->id, roleId, bizEventId,
        [self, roleId](bool isNew, std::shared_ptr<BizEventSO> bizEvent,
                       std::shared_ptr<UserBizEventModel> record) {
            if (isNew && bizEvent) {
                // The choice was saved with its role: the join is reported once.
                try {
                    // The report is built and sent inside the try so that a standard exception is
                    // logged and the event page still opens. Without a player or player id,
                    // user_id is sent as an empty string.
                    engine::json::Json properties;
                    std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
                    properties["user_id"] = player ? player->Id.value_or("") : std::string();
                    properties["activity_id"] = bizEvent->id;
                    properties["activity_version"] = bizEvent->version;
                    properties["role_id"] = roleId;
                    QvbPublisher::PublishEvent(QvbIds::ActivityJoin, properties);
                } catch (const std::exception& error) {
                    engine::Debug::LogError(std::string("[BizEventEnterView]活动加入事件发送失败：") +
                                            error.what());
                }
            }
            if (bizEvent && record) {
                EventManager::SelectGroup(bizEvent->id);
                BizEventController::CalculateTargetReward();
                // The record is fetched again after CalculateTargetReward, so the event page
                // receives what the controller holds after that step rather than the one passed to
                // the callback.
                record = BizEventController::GetUserBizEventData(bizEvent->id);
                if (Pages* pages = Pages::Instance()) {
                    // The entry page is left only from the callback of Open, when the event page's
                    // screen exists to take its data. The Ref is checked again there because the
                    // entry page may be gone by then.
                    pages->Open(LAYERS::BizEventPanel, true, false, {},
                                [self, bizEvent, record](engine::Transform* screen) {
                                    if (BizEventEnterView* view = self.get())
                                        view->gameObject()->SetActive(false);
                                    if (auto* page = screen->gameObject()->GetComponent<BizEventView>())
                                        page->SetData(bizEvent, record);
                                    if (Pages* live = Pages::Instance())
                                        live->Hide(LAYERS::BizEventEnterPanel, true);
                                });
                }
                EventManager::OpenRoleDialogue(bizEvent->dialogueId, RoleDialogueScene::BizEventStart, -1);
                // Hides the page here too, which covers the case where Pages has no instance and
                // the callback above is not used.
                if (BizEventEnterView* view = self.get()) view->gameObject()->SetActive(false);
            }
            // A choice that led nowhere keeps the page, so the player can choose again or close it.
        });
}

// ---- layouts ----------------------------------------------------------------------------------------

namespace {

namespace sl = screen_layout;
using engine::Color;
using engine::UIFactory;

}  // namespace

// Builds the objects under the screen and fills the fields of the page and its cards. Objects
// created later under the same parent are drawn over earlier ones, so the order of the calls is
// part of the layout.
void BuildBizEventEnterPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->AddComponent<BizEventEnterView>();
    engine::Transform* content = live_feature_layout::BuildEventPage(screen, *view);
    engine::Image* background = sl::Stretched(content, "Background", Color::white());
    background->gameObject()->SetActive(false);  // until its picture arrives
    view->BackgroundImage = background;

    view->TitleLabel = live_feature_layout::EventTitle(content, 500, 40);
    engine::Image* descCard = sl::Picture(content, "DescCard", "UI/Card", {600, 90}, {0, 335});
    descCard->SetColor(Color::white().WithAlpha(0.9f));
    engine::Text* desc =
        sl::Label(descCard->transform(), "Description", {0, 0}, {560, 80}, 26, pal.text, "", false);
    desc->SetEnableWordWrapping(true);
    view->DescriptionLabel = desc;

    // The entry's countdown under the title.
    view->Countdown = live_feature_layout::EventCountdown(content, 420);

    // Four role cards in two rows, resting at 0.7 of their size, 0.8 when chosen.
    for (int i = 0; i < 4; ++i) {
        // Even indices go left and odd ones right, with the first two in the upper row: card 0 at
        // (-160, 95), card 3 at (160, -210). The rows are 305 apart and a chosen card is 376 high,
        // so it overlaps the other row, which is why selection moves it to the front.
        const glm::vec2 at{(i % 2 == 0 ? -160.0f : 160.0f), (i < 2 ? 95.0f : -210.0f)};
        engine::Button* cardButton =
            UIFactory::CreateButton("Role" + std::to_string(i), content, "", "", {420, 470}, at);
        cardButton->SetTransition(engine::Selectable::Transition::None);
        // The button's own graphic is made transparent; the frame, face and pictures added below
        // it draw the card.
        cardButton->targetGraphic()->SetColor(Color::clear());
        // The same scale as the deselected target in HandleSelection; the two must agree, or a
        // card would change its resting size after its first selection.
        cardButton->transform()->SetLocalScale({0.7f, 0.7f, 1});
        // The gold edge of the selected card shows round its face.
        engine::Image* frame = sl::Picture(cardButton->transform(), "SelectedObj", "UI/Card", {420, 470});
        frame->SetColor(pal.accent);
        frame->gameObject()->SetActive(false);
        // The face is 22 smaller than the frame in both directions, which leaves an edge of 11 on
        // each side when the frame behind it is shown.
        sl::Picture(cardButton->transform(), "Face", "UI/Card", {398, 448});
        engine::Image* picture =
            sl::Picture(cardButton->transform(), "RoleIllustration", "", {252, 428}, {0, 10});
        picture->gameObject()->SetActive(false);
        // The overlay has the picture's size and position, so the dark, half-transparent tint
        // falls exactly on it; breathing then moves both alike.
        engine::Image* mask =
            sl::Picture(cardButton->transform(), "RoleIllustrationMask", "", {252, 428}, {0, 10});
        mask->SetColor(Color{0.12f, 0.08f, 0.22f, 0.55f});
        mask->gameObject()->SetActive(false);
        engine::RectTransform* textObj = sl::Rect(cardButton->transform(), "TextObj", {320, 130}, {0, -150});
        engine::Image* plate = sl::Picture(textObj, "NamePlate", "UI/ButtonPrimary", {320, 78}, {0, -10});
        engine::Text* name = sl::Label(plate->transform(), "RoleName", {0, 2}, {290, 66}, 38, pal.textOnDark);
        sl::Outline(name, pal.primaryDark, 0.3f);
        engine::Text* tag = sl::Label(textObj, "RoleTag", {0, 48}, {340, 40}, 26, pal.textOnDark);
        sl::Outline(tag, pal.outline, 0.35f);
        auto* card = cardButton->gameObject()->AddComponent<BizEventEnterRoleView>();
        card->button = cardButton;
        card->RoleIllustrationImage = picture;
        card->RoleIllustrationImageMask = mask;
        card->TextObj = textObj;
        // These replace the component's defaults and belong to this layout: the text is created at
        // -150, the idle height, and rises by 25 while a card is chosen.
        card->textPosSelectedY = -125;
        card->textPosIdleY = -150;
        card->RoleNameLabel = name;
        card->RoleTagLabel = tag;
        card->SelectedObj = frame->gameObject();
        view->BizEventEnterRoleViews.push_back(card);
    }

    // The chosen role's reward preview slides up from below the page.
    engine::Image* preview = UIFactory::CreateImage("BottomRewardShow", content, "UI/Card", {600, 100});
    preview->SetColor(pal.surface.WithAlpha(0.92f));
    auto* previewRect = preview->GetComponent<engine::RectTransform>();
    // Anchored to the middle of the bottom edge, so its heights count from there. It starts at
    // -100, equal to previewHiddenY, and the first ShowPreview without a choice therefore causes
    // no visible slide.
    previewRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    previewRect->SetAnchoredPosition({0, -100});
    engine::RectTransform* pictures = sl::Rect(preview->transform(), "RewardParent", {560, 100});
    // The number of places made here is the most pictures ShowPreview can show. They stand 130
    // apart around the centre, at -195, -65, 65 and 195.
    for (int j = 0; j < 4; ++j)
        sl::Picture(pictures, "Reward" + std::to_string(j), "", {80, 80}, {-195 + 130.0f * j, 0})
            ->SetPreserveAspect(true);
    view->BottomRewardShow = preview->transform();
    view->RewardParent = pictures;
    view->previewShownY = 190;
    view->previewHiddenY = -100;

    engine::Text* hint = sl::Label(content, "BottomText", {0, -455}, {600, 44}, 26, pal.textOnDark,
                                   LocaleManager::Text("BizEvent.ChooseRole"));
    sl::Outline(hint, pal.outline, 0.3f);
    view->BottomText = hint->gameObject();
    view->EnterButton =
        sl::Button(content, "EnterButton", "UI/ButtonGreen", LocaleManager::Text("BizEvent.Enter"),
                   {320, 100}, {0, -555}, live_feature_layout::kGreenOutline);
    live_feature_layout::EventCloseButton(content);
}

}  // namespace game
