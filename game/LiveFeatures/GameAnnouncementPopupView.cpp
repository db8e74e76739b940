/*
 * Shows a list of announcements page by page and opens the reward box of the current one. OnEnable
 * takes the list, and ShowPage then does all the drawing, whether called for the first page, an
 * arrow click or a received reward. The popup listens for rewards only while it is enabled with
 * something to show. An empty list makes it close itself one frame later.
 */
#include "game/LiveFeatures/GameAnnouncementPopupView.h"

#include "game/Core/EventManager.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/RewardController.h"
#include "game/LiveFeatures/GameAnnouncementController.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"
#include "engine/ui/SpriteLibrary.h"

#include <fmt/format.h>

#include <charconv>

namespace game {

namespace {

constexpr const char* kBoxOpen = "Image/Box/open";
constexpr const char* kBoxClosed = "Image/Box/close";

// A key without a translation is shown as it is, so the text is never blank just because an entry
// is missing.
std::string Localised(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}

}  // namespace

void GameAnnouncementPopupView::Start() {
    Wire();
}

// Called from both Start and OnEnable, whichever comes first. The flag lets only one call add the
// listeners; with two sets, one arrow click would turn two pages.
void GameAnnouncementPopupView::Wire() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = leftBtn.get())
        b->onClick().AddListener(engine::Bind<&GameAnnouncementPopupView::OnLeftClick>(this));
    if (engine::Button* b = rightBtn.get())
        b->onClick().AddListener(engine::Bind<&GameAnnouncementPopupView::OnRightClick>(this));
    if (engine::Button* b = boxBtn.get())
        b->onClick().AddListener(engine::Bind<&GameAnnouncementPopupView::OnBoxClick>(this));
}

void GameAnnouncementPopupView::OnEnable() {
    BaseLayer::OnEnable();
    Wire();
    // The list is a snapshot for this opening. Pages become seen as they are shown, but stay in
    // list_, so the player can still go back to them in unseen-only mode.
    list_ = isShowLatestAnnouncement ? GameAnnouncementController::GetUnviewedAnnouncementConfigs()
                                     : GameAnnouncementController::GetAllAnnouncementConfigs();
    if (list_.empty()) {
        // Nothing to show: the popup closes itself as soon as its opening is over.
        HideSoon().BindTo(this).Forget();
        return;
    }
    ShowPage(index_);
    if (!listening_) {
        EventManager::OnAnnouncementRewardReceived.Subscribe(
            engine::Bind<&GameAnnouncementPopupView::OnAnnouncementRewardReceived>(this));
        listening_ = true;
    }
}

void GameAnnouncementPopupView::OnDisable() {
    // An opening with an empty list never subscribed, so the flag decides whether there is
    // anything to undo.
    if (listening_) {
        EventManager::OnAnnouncementRewardReceived.Unsubscribe(
            engine::Bind<&GameAnnouncementPopupView::OnAnnouncementRewardReceived>(this));
        listening_ = false;
    }
    // The next opening starts again at the first page.
    index_ = 0;
    BaseLayer::OnDisable();
}

// Waits a frame, then checks that the popup is still active, since it may have been closed
// meanwhile. It closes through Pages when Pages counts the layer as active, and otherwise just
// switches the object off.
engine::Task<void> GameAnnouncementPopupView::HideSoon() {
    co_await engine::NextFrame();
    if (!gameObject()->activeSelf()) co_return;
    if (Pages* pages = Pages::Instance(); pages && pages->IsLayerActive(GetLayerType()))
        pages->Hide(GetLayerType(), true);
    else
        gameObject()->SetActive(false);
}

std::optional<int> GameAnnouncementPopupView::BoxIdOf(const GameAnnouncementModel& announcement) {
    const std::string& text = announcement.RewardBoxId;
    int id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "12" gives 12, but "12a" parses 12, stops at the "a" and is refused. Empty text and numbers
    // too large for an int are refused as well.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return id;
    engine::Debug::LogError("[GameAnnouncementPopupView] Announcement " + announcement.AnnouncementId +
                            " has a box id that is no whole number: \"" + text + "\"");
    return std::nullopt;
}

void GameAnnouncementPopupView::ShowPage(int index) {
    if (list_.empty()) return;
    const int count = static_cast<int>(list_.size());
    // Wraps in both directions. C++ keeps the sign of a negative remainder, hence the added count:
    // with 5 pages, index -1 gives -1, then 4, and index 5 gives 0.
    index_ = ((index % count) + count) % count;
    const std::shared_ptr<GameAnnouncementModel>& a = list_[static_cast<std::size_t>(index_)];
    if (engine::Text* t = countText.get()) t->SetText(fmt::format("{0}/{1}", index_ + 1, count));
    if (engine::Text* t = titleText.get()) t->SetText(Localised(a->AnnouncementTitle));
    if (engine::Text* t = contentText.get()) t->SetText(Localised(a->AnnouncementContent));

    // A box id that is not a number shows the page without its box.
    std::optional<int> boxId;
    if (a->IsHasReward) boxId = BoxIdOf(*a);
    const bool hasBox = a->IsHasReward && boxId.has_value();
    if (engine::GameObject* light = boxLight.get()) light->SetActive(hasBox);
    if (engine::Button* box = boxBtn.get()) {
        box->gameObject()->SetActive(hasBox);
        if (hasBox) {
            // The opened state is looked up on each drawing by announcement id and box id, so
            // redrawing the page is enough to show a box that was opened in the meantime.
            const bool opened =
                RewardController::GetUserOpenBoxDetail(GetBoxWay::ANNOUNCEMENT, a->AnnouncementId, *boxId)
                    .has_value();
            if (engine::Image* image = boxImage.get()) {
                const char* sprite = opened ? kBoxOpen : kBoxClosed;
                // If the library lacks the sprite, the image keeps its previous picture.
                if (engine::SpriteLibrary::Has(sprite))
                    image->SetSprite(engine::SpriteLibrary::GetShared(sprite));
            }
            box->SetInteractable(!opened);
        }
    }
    // Runs on redraws too, so a page redrawn after its reward adds to its seen count again.
    GameAnnouncementController::UpdateAnnouncementViewed(a->AnnouncementId);
}

void GameAnnouncementPopupView::OnLeftClick() {
    ShowPage(index_ - 1);
}

void GameAnnouncementPopupView::OnRightClick() {
    ShowPage(index_ + 1);
}

void GameAnnouncementPopupView::OnBoxClick() {
    if (list_.empty()) return;
    std::shared_ptr<GameAnnouncementModel> a = list_[static_cast<std::size_t>(index_)];
    if (!a || !a->IsHasReward || !BoxIdOf(*a)) return;
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The lambda holds its own shared pointer, so the announcement stays alive and unchanged in
    // identity even if the player turns the page or list_ is replaced before it runs.
    pages->Open(LAYERS::OpenBoxView, true, false, {}, [a](engine::Transform* layer) {
        if (auto* view = layer->gameObject()->GetComponent<OpenBoxView>())
            view->SetDataFromAnnouncement(LotteryType::Announcement, a);
    });
}

void GameAnnouncementPopupView::OnAnnouncementRewardReceived(
    std::shared_ptr<GameAnnouncementModel> announcement, bool isSuccess) {
    if (!isSuccess || !announcement || list_.empty()) return;
    // Only the page on screen needs redrawing; any other page reads its box state when it is next
    // shown.
    if (list_[static_cast<std::size_t>(index_)]->AnnouncementId == announcement->AnnouncementId)
        ShowPage(index_);
}

}  // namespace game
