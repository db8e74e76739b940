/*
 * Runs the dock from a tap to a trio or a loss. Three lists share one index, packed from the left:
 * slotValues holds the kinds, Items the gifts and positions the places in the container's local
 * space. A click event enters through HandleObjectClick, AddItemToInventory seats the gift beside
 * its kind, Eliminate clears trios, and a dock that is still full starts DelayedGameOver.
 * Animations are coroutines holding Refs that they resolve again after waiting. LateUpdate raises
 * the danger warning and lays the places out anew when the screen or slots change. While
 * returning_ is above zero, taps and the first two tools are refused.
 */
#include "game/Level/Dock/Inventory.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/Dock/Clock.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/HeapFlip.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GiftScoreCue.h"
#include "game/Level/Dock/HLColors.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Store/AdsRuleManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Below this a span counts as zero, which keeps UpdateItemsWorldContainerScale from dividing by it
// or shrinking the container to nothing.
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

bool Live(const engine::Ref<ElementPrefab>& gift) {
    return gift.get() != nullptr;
}

// A gift that is gone reads as the world origin, so a caller that needs a sensible place must
// check the gift first, as UIcombine does.
glm::vec3 PositionOf(const engine::Ref<ElementPrefab>& gift) {
    ElementPrefab* g = gift.get();
    return g ? g->transform()->position() : glm::vec3(0);
}

// The cue may be null: Eliminate passes an empty one when there is no HUD or no score presenter.
void PlayCue(const std::shared_ptr<GiftScoreCue>& cue, const glm::vec3& where) {
    if (cue) cue->PlayAt(where, engine::Camera::main());
}

}  // namespace

// Every entry starts empty. The length stays kSlotCount except inside AddItemToInventory, where an
// insert adds one entry until Eliminate trims it.
Inventory::Inventory() : slotValues(kSlotCount) {}

void Inventory::Awake() {
    MonoSingleton::Awake();
    // A duplicate must stop here, or it would draw a number from the director's generator and
    // shift the sequence for everyone else using it.
    if (IsDuplicate()) return;
    if (GameManager* director = GameManager::Existing()) random.seed(director->random());
}

// ---- subscriptions -------------------------------------------------------------------------------------

void Inventory::OnEnable() {
    // Unsubscribing first keeps each handler registered once; a handler subscribed twice would
    // process one tap or one tool press twice.
    OnDisable();
    EventManager::OnObjectClicked.Subscribe(engine::Bind<&Inventory::HandleObjectClick>(this));
    EventManager::OnFunction1Clicked.Subscribe(engine::Bind<&Inventory::Function1Clicked>(this));
    EventManager::OnFunction2Clicked.Subscribe(engine::Bind<&Inventory::Function2Clicked>(this));
    EventManager::OnFunction3Clicked.Subscribe(engine::Bind<&Inventory::Function3Clicked>(this));
    EventManager::OnFunction4Clicked.Subscribe(engine::Bind<&Inventory::Function4Clicked>(this));
    EventManager::GameIsInDanger.Subscribe(engine::Bind<&Inventory::WarnLastItemInDock>(this));
    if (engine::GameObject* warn = warnGO.get()) warn->SetActive(false);
}

void Inventory::OnDisable() {
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&Inventory::HandleObjectClick>(this));
    EventManager::OnFunction1Clicked.Unsubscribe(engine::Bind<&Inventory::Function1Clicked>(this));
    EventManager::OnFunction2Clicked.Unsubscribe(engine::Bind<&Inventory::Function2Clicked>(this));
    EventManager::OnFunction3Clicked.Unsubscribe(engine::Bind<&Inventory::Function3Clicked>(this));
    EventManager::OnFunction4Clicked.Unsubscribe(engine::Bind<&Inventory::Function4Clicked>(this));
    EventManager::GameIsInDanger.Unsubscribe(engine::Bind<&Inventory::WarnLastItemInDock>(this));
}

void Inventory::Start() {
    // Must run before the first refresh: it measures the scale and slot span as the scene set
    // them, and RefreshSlotWorldPositions overwrites both.
    CacheInitialSlotLayout();
    engine::Canvas::ForceUpdateCanvases();
    RefreshSlotWorldPositions();
    for (engine::Image* slot : SlotImages()) slot->SetColor(slotDefaultColor);
}

void Inventory::LateUpdate() {
    // After every update of the frame: a placement, an undo or an elimination has settled.
    const bool danger = IsTutorialDanger();
    // previousDanger starts without a value, so the first frame raises the event whatever the
    // state is; after that only a change does.
    if (!previousDanger || *previousDanger != danger) {
        previousDanger = danger;
        EventManager::TriggerGameIsInDanger(danger);
    }
    const glm::vec2 rectSize = SlotRectSize();
    // A resized slot row moves the slots even when the screen size is unchanged. The flag is
    // cleared only by a refresh that succeeds, so a failed projection is tried again next frame.
    if (rectSize != cachedSlotRectSize_) {
        cachedSlotRectSize_ = rectSize;
        slotPositionsDirty = true;
    }
    if (slotPositionsDirty || engine::Screen::width() != cachedScreenWidth ||
        engine::Screen::height() != cachedScreenHeight) {
        engine::Canvas::ForceUpdateCanvases();
        RefreshSlotWorldPositions();
    }
}

// ---- placing --------------------------------------------------------------------------------------------

void Inventory::HandleObjectClick(game::Object* clickedObject) {
    // Seats one tapped gift. isProcessingItem refuses a second click raised while the first is
    // still being handled, and the catch block resets it so that an exception can't lock the dock
    // for good.
    const auto scope = PickupInventoryMarker.Auto();
    // While gifts leave the dock its slots are being emptied by their indices: nothing may move in.
    if (isProcessingItem || IsReturning() || !clickedObject) return;
    ElementPrefab* gift = clickedObject->ElementParent();
    if (!gift) return;
    isProcessingItem = true;
    try {
        if (AddItemToInventory(gift)) {
            // ApplyFunction2 compares this counter before and after a click to learn whether the
            // dock took the gift.
            ++placedCount_;
            // targetPosition is in the container's local space, so the gift has to become its
            // child before it is moved there. The parent link also tells PlanFunction2 which gifts
            // are already in the dock.
            gift->transform()->SetParent(ItemsWorldContainer.get(), true);
            clickedObject->HandleObjectClickedGameScene();
        }
    } catch (...) {
        isProcessingItem = false;
        throw;
    }
    isProcessingItem = false;
}

// Seats a gift in the first empty slot, or directly after the last one of its kind, which keeps
// equal kinds adjacent as Eliminate requires. Returns false for a null gift or a full dock.
bool Inventory::AddItemToInventory(ElementPrefab* item) {
    if (!item || IsDeckFull()) return false;
    const int free = FindFirstNullIndex();
    const int last = FindLastIndexSameWith(item->id);
    const int slotsShown = static_cast<int>(positions.size());
    if (free != -1) {
        if (free < slotsShown) {
            if (last == -1) {
                slotValues[static_cast<size_t>(free)] = item->id;
                UIAddItem(item, free);
            } else if (last < slotsShown && last + 1 < static_cast<int>(slotValues.size())) {
                // Briefly nine entries: the elimination (or its trim) brings the list back to eight.
                slotValues.insert(slotValues.begin() + last + 1, item->id);
                // The order matters: UISameAddItem finds the new gift's index in slotValues, and
                // Eliminate then reads both lists by the same index.
                UISameAddItem(item);
                Eliminate(item);
            }
            OnboardingRunner::Notify("gift-picked", -1);
        }
    }
    // Checked after Eliminate, so a gift that completes a trio does not lose the level: with seven
    // slots, a seventh gift that closes a trio leaves four occupied.
    if (IsDeckFull()) {
        if (ObjectHighlight* picker = ObjectHighlight::Instance()) picker->isPause = true;
        Cache::Game_cache::game_status = GameZTName(GameZT::FAIL);
        EventManager::timeout = false;
        // The status is already FAIL here, but the game over itself waits, which leaves time for
        // an undo to empty slots; DelayedGameOver then takes the status back.
        engine::Task<void> over = DelayedGameOver();
        over.BindTo(this);
    }
    return true;
}

int Inventory::OccupiedCount() const {
    return static_cast<int>(std::count_if(slotValues.begin(), slotValues.end(),
                                          [](const std::optional<int>& v) { return v.has_value(); }));
}

int Inventory::TutorialCapacity() const {
    return UserAssetsController::HasPrivilege(kExtraSlotPrivilege) ? 8 : 7;
}

// An exact comparison is enough because gifts enter one at a time and a full dock refuses the next
// one.
bool Inventory::IsDeckFull() const {
    return OccupiedCount() == TutorialCapacity();
}

bool Inventory::IsTutorialDanger() const {
    // True from one gift short of full: six of seven, or seven of eight with the extra slot
    // privilege. It stays true when the dock is full.
    return OccupiedCount() >= TutorialCapacity() - 1;
}

// As the slots are packed from the left, this index is also the number of occupied slots; -1 means
// that no entry is empty.
int Inventory::FindFirstNullIndex() const {
    for (size_t i = 0; i < slotValues.size(); ++i)
        if (!slotValues[i]) return static_cast<int>(i);
    return -1;
}

// Searches from the right, so the result is the end of that kind's run. An empty slot never equals
// an id.
int Inventory::FindLastIndexSameWith(int itemId) const {
    for (int i = static_cast<int>(slotValues.size()) - 1; i >= 0; --i)
        if (slotValues[static_cast<size_t>(i)] == itemId) return i;
    return -1;
}

// Clears each run of three of the gift's kind, closes the gap, starts the animation and reports
// the score. It relies on equal kinds being adjacent; three scattered ones would not be found.
void Inventory::Eliminate(ElementPrefab* item) {
    const int id = item->id;
    for (size_t i = 0; i + 2 < slotValues.size(); ++i) {
        if (slotValues[i] != id || slotValues[i + 1] != id || slotValues[i + 2] != id) continue;
        slotValues[i] = slotValues[i + 1] = slotValues[i + 2] = std::nullopt;
        // References to destroyed gifts go first, because one left in front of the trio would
        // shift Items against slotValues and the wrong three gifts would be animated.
        std::erase_if(Items, [](const engine::Ref<ElementPrefab>& g) { return !Live(g); });
        // Everything to the right moves three places left and the tail is emptied: A A A B C
        // becomes B C followed by empty slots.
        for (size_t j = i; j < slotValues.size(); ++j)
            slotValues[j] = j + 3 < slotValues.size() ? slotValues[j + 3] : std::nullopt;

        std::shared_ptr<GiftScoreCue> cue;
        if (GamePanel* hud = GamePanel::Instance())
            if (GiftScorePresenter* presenter = hud->ScoreFeedback.get()) cue = presenter->Prepare();

        // The cue has to play on either path: UIcombine plays it with the animation, and without
        // three gifts to animate it plays at once where the tapped gift is.
        if (i + 2 < Items.size()) {
            engine::Task<void> combine =
                UIcombine(Items[i], Items[i + 1], Items[i + 2], static_cast<int>(i), cue);
            combine.BindTo(this);
        } else {
            PlayCue(cue, item->transform()->position());
        }

        if (Cache::Game_cache::mode == Gamemode::BlackHolemode) {
            EventManager::Eliminate(id);
        } else {
            EventManager::UnlimitedEliminate(id, 3, cue);
            for (const auto& kind : Cache::Game_cache::gameElementModels)
                if (kind && kind->UserElementData.Id == id) {
                    // Takes the three gifts off that kind's count; only the first entry with this
                    // id is changed.
                    kind->Count -= 3;
                    break;
                }
        }
    }
    while (slotValues.size() > static_cast<size_t>(kSlotCount)) slotValues.pop_back();
}

// ---- the gifts in the dock ------------------------------------------------------------------------------

void Inventory::UIAddItem(ElementPrefab* item, int slot) {
    // An index outside the shown slots leaves Items untouched, so no gift is listed without a
    // place.
    if (slot < 0 || slot >= static_cast<int>(positions.size())) return;
    Items.emplace_back(item);
    item->targetPosition = positions[static_cast<size_t>(slot)];
}

// Makes the room in Items that the insert made in slotValues. Must run after that insert, since k
// is the slot the new gift has just taken.
void Inventory::UISameAddItem(ElementPrefab* item) {
    const int k = FindLastIndexSameWith(item->id);
    if (k < 0 || positions.empty()) return;
    const size_t lastPosition = positions.size() - 1;
    const size_t ku = static_cast<size_t>(k);
    // An occupied slot to the right means the gift lands in the middle and its neighbours must
    // shift; otherwise it belongs at the end of the list.
    if (ku + 1 >= slotValues.size() || slotValues[ku + 1]) {
        Items.emplace_back(item);
        // Runs from the back so that no entry is overwritten before it is copied. With A A B and k
        // = 2, B moves to index 3 and the new A takes index 2.
        for (size_t j = Items.size() - 1; j > ku; --j) {
            Items[j] = Items[j - 1];
            if (ElementPrefab* moved = Items[j].get()) {
                // The index is clamped because the list may briefly be longer than the row of
                // places; the surplus gift then shares the last one.
                moved->targetPosition = positions[std::min(j, lastPosition)];
                engine::DOLocalMove(moved->transform(), moved->targetPosition, 0.7f)
                    .SetEase(engine::Ease::InOutQuad);
            }
        }
        if (ku < Items.size()) Items[ku] = item;
    } else {
        Items.emplace_back(item);
    }
    // The neighbours are tweened above, while the new gift only receives its target here.
    item->targetPosition = positions[std::min(ku, lastPosition)];
}

// Plays a trio's merge. The gifts come in as Refs by value because the coroutine outlives the call
// and they may be destroyed during any of its waits.
engine::Task<void> Inventory::UIcombine(engine::Ref<ElementPrefab> obj1, engine::Ref<ElementPrefab> obj2,
                                        engine::Ref<ElementPrefab> obj3, int i,
                                        std::shared_ptr<GiftScoreCue> cue) {
    if (!Live(obj1) || !Live(obj2) || !Live(obj3)) {
        // With a gift missing there is no merge to show, but the cue still plays: at the middle
        // gift, or at the container when that one is gone too.
        glm::vec3 where = PositionOf(obj2);
        if (!Live(obj2))
            if (engine::Transform* container = ItemsWorldContainer.get()) where = container->position();
        PlayCue(cue, where);
        co_return;
    }
    // The trio leaves Items before the first wait, so that later placements and layout refreshes
    // see only the gifts that stay and match the already closed slotValues.
    if (i >= 0 && static_cast<size_t>(i) + 2 < Items.size())
        Items.erase(Items.begin() + i, Items.begin() + i + 3);
    // Leaves the tapped gift time to arrive. From here the side gifts close in for 0.2 s, are
    // hidden, and 0.25 s later the row moves up, about 1.06 s after the start.
    co_await engine::Delay(0.61, engine::Clock::Game);

    // The middle place, i + 1, may lie beyond the shown slots; then there is nowhere to merge and
    // only the cue plays.
    const bool closingOnly = static_cast<size_t>(i) + 1 >= positions.size();
    if (closingOnly) {
        PlayCue(cue, PositionOf(obj2));
    } else {
        const glm::vec3 middle = positions[static_cast<size_t>(i) + 1];
        for (const auto* side : {&obj1, &obj3})
            if (ElementPrefab* g = side->get())
                engine::DOLocalMove(g->transform(), middle, 0.2f).SetEase(engine::Ease::InBack);
        if (ElementPrefab* centre = obj2.get()) {
            centre->AnimateSelectionReady(1.5f);
            centre->HighlightOutline(true, 3, HLColors::Yellow, false, true);
            // The delayed call captures a Ref rather than the raw pointer, since the gift can be
            // destroyed before the 0.4 s are over.
            engine::Ref<ElementPrefab> popping = obj2;
            engine::Tweens::DelayedCall(0.4f, [popping, cue] {
                ElementPrefab* g = popping.get();
                if (!g || !g->gameObject()->activeInHierarchy()) return;
                g->AnimatePop([popping, cue] { PlayCue(cue, PositionOf(popping)); });
            }).SetTarget(centre->transform());
        }
        co_await engine::Delay(0.2, engine::Clock::Game);
        for (const auto* side : {&obj1, &obj3})
            if (ElementPrefab* g = side->get()) g->gameObject()->SetActive(false);
        co_await engine::Delay(0.25, engine::Clock::Game);
        UIMoveForward(i);
        // The side gifts are only hidden so far and the middle one may still be popping, so
        // destruction waits another 3 s.
        engine::Task<void> destroy = Destoryobj({obj1, obj2, obj3}, 3.0);
        destroy.BindTo(this);
    }
    for (const auto* gift : {&obj1, &obj2, &obj3})
        if (ElementPrefab* g = gift->get()) g->elementChainType = ElementChainType::IsElementInClick;
    Cache::Game_cache::clear_card_number += 3;
    // The countdown advert may be due by eliminations: asked now rather than at the HUD's next second.
    if (AdsRuleManager::CanShowAd(InterstitialOpenType::Passive)) AdsRuleManager::IfCountDownAdShow(0);
}

// Sends the gifts from index i on to the places their indices now name. It reads Items as it is
// after the wait, so gifts placed meanwhile are included.
void Inventory::UIMoveForward(int i) {
    const size_t end = std::min(Items.size(), positions.size());
    for (size_t j = static_cast<size_t>(std::max(i, 0)); j < end; ++j) {
        ElementPrefab* gift = Items[j].get();
        if (!gift) continue;
        gift->targetPosition = positions[j];
        engine::DOLocalMove(gift->transform(), positions[j], 0.4f).SetEase(engine::Ease::InOutQuad);
    }
}

engine::Task<void> Inventory::Destoryobj(std::vector<engine::Ref<ElementPrefab>> objects, double delay) {
    co_await engine::Delay(delay, engine::Clock::Game);
    for (const auto& gift : objects)
        if (ElementPrefab* g = gift.get()) engine::Object::Destroy(g->gameObject());
}

// Decides the loss 0.3 s after the dock filled, and only if it is still full once no gifts are on
// their way out.
engine::Task<void> Inventory::DelayedGameOver() {
    co_await engine::Delay(0.3, engine::Clock::Game);
    // An undo pressed in the meantime decides only once its gifts have left the dock.
    engine::Ref<Inventory> self(this);
    auto returned = engine::WaitUntil([self] {
        const Inventory* dock = self.get();
        return !dock || !dock->IsReturning();
    });
    co_await returned;
    if (!self.get()) co_return;
    if (!IsDeckFull()) {
        // Only a FAIL is taken back; a status that something else has set in the meantime stays.
        if (Cache::Game_cache::game_status == GameZTName(GameZT::FAIL))
            Cache::Game_cache::game_status = GameZTName(GameZT::PLAY);
        engine::Debug::Log("[Inventory] The dock is no longer full; the attempt goes on");
        co_return;
    }
    engine::Debug::Log("物品栏已满，游戏结束");
    EventManager::GameOver(false);
    // LateUpdate raises this event only on a change, and a dock that stays full doesn't change, so
    // the warning has to be ended here.
    EventManager::TriggerGameIsInDanger(false);
}

// ---- the warning ----------------------------------------------------------------------------------------

std::vector<engine::Image*> Inventory::SlotImages() const {
    // Children without an Image are skipped, so an index in this list need not be a slot index.
    std::vector<engine::Image*> images;
    engine::Transform* slots = slotContainer.get();
    if (!slots) return images;
    for (int c = 0; c < slots->childCount(); ++c)
        if (auto* image = slots->GetChild(c)->GetComponent<engine::Image>()) images.push_back(image);
    return images;
}

engine::Transform* Inventory::AlertPart(const char* name) const {
    engine::GameObject* warn = warnGO.get();
    return warn ? warn->transform()->Find(name) : nullptr;
}

void Inventory::WarnLastItemInDock(bool v) {
    if (v) {
        engine::Task<void> warning = StarWarning();
        warning.Forget();  // detached: it holds only handles and checks them after its wait
    } else {
        StopWarning();
    }
}

// Shows the alert in two stages: a one-time flash and growth, then endless loops. The loops start
// only if warningVersion_ is unchanged after the wait, so a warning stopped or restarted meanwhile
// doesn't leave them running.
engine::Task<void> Inventory::StarWarning() {
    const int version = ++warningVersion_;
    engine::Ref<Inventory> self(this);
    std::vector<engine::Ref<engine::Image>> slots;
    for (engine::Image* slot : SlotImages()) {
        // Ends loops left from an earlier warning, which would otherwise fight the new tween over
        // the same colour.
        engine::Tweens::Kill(slot);
        engine::DOColor(slot, slotWarningColor, 0.2f).SetEase(engine::Ease::OutBack);
        slots.emplace_back(slot);
    }
    engine::Ref<engine::GameObject> warn = warnGO;
    if (engine::GameObject* w = warn.get()) w->SetActive(true);
    engine::Ref<engine::Transform> text(AlertPart("AlertText"));
    engine::Ref<engine::Transform> mark(AlertPart("AlertMark"));
    if (engine::Transform* t = text.get()) {
        engine::Tweens::Kill(t);
        t->SetLocalScale(glm::vec3(0));
        engine::DOScale(t, glm::vec3(0.015f), 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (engine::Transform* m = mark.get()) {
        engine::Tweens::Kill(m);
        m->SetLocalScale(glm::vec3(0.1f));
        engine::Tween grow = engine::DOScale(m, glm::vec3(2.0f), 0.5f).SetEase(engine::Ease::OutBack);
        // The wait ends when the growth tween is killed, by finishing or by StopWarning. Without
        // an AlertMark there is no wait and the loops begin at once.
        engine::Task<void> grown = grow.AsyncWaitForKill();
        co_await grown;
    }
    Inventory* dock = self.get();
    if (!dock || dock->warningVersion_ != version) co_return;  // gone, or stopped meanwhile
    for (const auto& ref : slots)
        if (engine::Image* slot = ref.get())
            engine::DOColor(slot, dock->slotDefaultColor, 0.8f)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::Transform* m = mark.get())
        engine::DOScale(m, glm::vec3(1.0f), 0.3f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::Transform* t = text.get())
        engine::DOPunchRotation(t, {0, 0, 10}, 1.0f, 10, 1.0f).SetLoops(-1, engine::LoopType::Restart);
}

void Inventory::StopWarning() {
    // Raised before the tweens are killed: killing the mark's tween wakes a waiting StarWarning,
    // which must then find its version outdated.
    ++warningVersion_;
    if (engine::Transform* mark = AlertPart("AlertMark")) {
        engine::Tweens::Kill(mark);
        engine::DOScale(mark, glm::vec3(0), 0.3f);
    }
    if (engine::Transform* text = AlertPart("AlertText")) engine::Tweens::Kill(text);
    if (engine::GameObject* warn = warnGO.get()) warn->SetActive(false);
    for (engine::Image* slot : SlotImages()) {
        engine::Tweens::Kill(slot);
        // Killing a colour loop leaves the slot at whatever shade it had reached, so the default
        // is set outright.
        slot->SetColor(slotDefaultColor);
    }
}

// ---- the slot layout ------------------------------------------------------------------------------------

float Inventory::DockItemScaleMultiplier() const {
    return ScreenDockItemScaleMultiplier(tabletAspectRatio);
}

float Inventory::ScreenDockItemScaleMultiplier(float tabletAspectRatio) {
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(engine::Screen::height(), 1));
    return DockItemScaleMultiplierFor(aspect, tabletAspectRatio);
}

// Blends linearly from 1 at the reference aspect to the tablet multiplier at tabletAspectRatio,
// clamped at both ends. Halfway between them, a multiplier of 1.4 would give 1.2. Equal aspects
// give 1 rather than a division by zero.
float Inventory::DockItemScaleMultiplierFor(float aspect, float tabletAspectRatio) {
    const float span = tabletAspectRatio - ReferenceDockAspectRatio;
    const float t = span == 0 ? 0.0f : std::clamp((aspect - ReferenceDockAspectRatio) / span, 0.0f, 1.0f);
    return 1.0f + t * (tabletDockItemScaleMultiplier - 1.0f);
}

glm::vec2 Inventory::SlotRectSize() const {
    const engine::Transform* slots = slotContainer.get();
    const auto* rect = slots ? slots->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? glm::vec2(rect->rect().width, rect->rect().height) : glm::vec2(0);
}

void Inventory::CacheInitialSlotLayout() {
    engine::Transform* container = ItemsWorldContainer.get();
    if (!container) return;
    initialItemsWorldContainerScale = container->localScale();
    if (positions.size() >= 2)
        initialSlotWorldSpan = glm::distance(container->TransformPoint(positions.front()),
                                             container->TransformPoint(positions.back()));
}

// Finds, for each slot on the canvas, the world point where a ray through it meets the container's
// item plane. False means no usable layout, and worldPoints may then be partly filled.
bool Inventory::TryProjectSlotWorldPositions(std::vector<glm::vec3>& worldPoints) const {
    engine::Transform* container = ItemsWorldContainer.get();
    engine::Transform* slots = slotContainer.get();
    if (!container || !slots || slots->childCount() == 0) return false;
    engine::Canvas* canvas = slots->gameObject()->GetComponentInParent<engine::Canvas>();
    if (!canvas) return false;
    const engine::Camera* canvasCamera =
        canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
    // An overlay canvas has no camera of its own: its slots convert to screen points with a null
    // camera, but the ray still needs a real one.
    const engine::Camera* camera = canvasCamera ? canvasCamera : engine::Camera::main();
    if (!camera) return false;

    const glm::vec3 p0 = container->TransformPoint({0, itemHeightOffset, 0});
    glm::vec3 n = container->up();
    n = glm::length(n) <= 1e-5f ? glm::vec3(0) : glm::normalize(n);
    // The offset is in canvas units, so it is scaled to pixels: 10 units at a scale factor of 2
    // lift the point by 20 pixels.
    const float lift = itemScreenOffsetY * canvas->scaleFactor();
    worldPoints.clear();
    for (int c = 0; c < slots->childCount(); ++c) {
        const glm::vec2 screen =
            engine::RectTransformUtility::WorldToScreenPoint(canvasCamera, slots->GetChild(c)->position());
        const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y + lift});
        const float facing = glm::dot(ray.direction, n);
        // The ray runs parallel to the plane, or the normal is zero, and the division below would
        // have no meaning.
        if (std::abs(facing) < 1e-6f) return false;
        const float t = (glm::dot(p0, n) - glm::dot(ray.origin, n)) / facing;
        // Rejects a plane behind the camera; written as a negation so that NaN fails too.
        if (!(t > 0)) return false;
        worldPoints.push_back(ray.origin + ray.direction * t);
    }
    return true;
}

void Inventory::UpdateItemsWorldContainerScale(const std::vector<glm::vec3>& worldPoints) {
    engine::Transform* container = ItemsWorldContainer.get();
    if (!container || worldPoints.size() < 2 || initialSlotWorldSpan <= kEpsilon) return;
    const float span = glm::distance(worldPoints.front(), worldPoints.back());
    // Scales from the initial value, never from the current one, so repeated refreshes don't
    // compound. An initial span of 4 that now measures 5 gives 1.25 times the initial scale.
    if (span > kEpsilon)
        container->SetLocalScale(initialItemsWorldContainerScale * (span / initialSlotWorldSpan));
}

// Either projection may fail; the old positions then stay and slotPositionsDirty is not cleared.
void Inventory::RefreshSlotWorldPositions() {
    std::vector<glm::vec3> points;
    if (!TryProjectSlotWorldPositions(points)) return;
    UpdateItemsWorldContainerScale(points);
    // The plane moved with the scale: project again.
    if (!TryProjectSlotWorldPositions(points)) return;
    engine::Transform* container = ItemsWorldContainer.get();
    positions.clear();
    // The conversion to local space depends on the container's scale, so it has to come after the
    // scale update.
    for (const glm::vec3& p : points) positions.push_back(container->InverseTransformPoint(p));
    RepositionInventoryItems();
    cachedScreenWidth = engine::Screen::width();
    cachedScreenHeight = engine::Screen::height();
    slotPositionsDirty = false;
    ++layoutRefreshes_;
}

// Puts the gifts in place directly, without a tween, so they stay on their slots when the layout
// changes.
void Inventory::RepositionInventoryItems() {
    const size_t end = std::min(Items.size(), positions.size());
    const float scale = ElementPrefab::scaleInDock * DockItemScaleMultiplier();
    for (size_t i = 0; i < end; ++i) {
        ElementPrefab* gift = Items[i].get();
        if (!gift) continue;
        gift->targetPosition = positions[i];
        gift->transform()->SetLocalPosition(positions[i]);
        gift->transform()->SetLocalScale(glm::vec3(scale));
    }
}

// ---- tools and revives ----------------------------------------------------------------------------------

namespace {

void Tip(const char* text, int slot) {
    if (GamePanel* hud = GamePanel::Instance()) hud->Opentip(text, slot);
}

}  // namespace

bool Inventory::CanUseFunction1() const {
    return !IsReturning() && OccupiedCount() > 0;
}

// The result tells whether the undo started, not whether it has finished; the gifts leave over the
// following second or so.
bool Inventory::Function1Clicked() {
    if (IsReturning()) return false;
    if (OccupiedCount() == 0) {
        Tip("Dock is empty", 1);
        return false;
    }
    engine::Task<void> revert = RevertLastThreeItems(false);
    revert.BindTo(this);
    EventManager::AfterFunction1Clicked();
    return true;
}

// Sends up to three gifts back to the box, starting from the right end of the row. These need not
// be the last three tapped, since a gift is seated beside its kind. With waitForReturn the task,
// and with it the hold on the dock, lasts until the flights are over.
engine::Task<void> Inventory::RevertLastThreeItems(bool waitForReturn) {
    std::vector<engine::Sequence> returns;
    // Held until the last slot is emptied; released however the task ends.
    ++returning_;
    engine::Ref<Inventory> holder(this);
    // The destructor also runs when the coroutine is destroyed during a wait, so returning_ can't
    // stay raised and block the dock.
    struct Release {
        engine::Ref<Inventory> dock;
        ~Release() {
            if (Inventory* d = dock.get()) --d->returning_;
        }
    } release{holder};
    // The first empty index equals the number of gifts: with five in the dock, k is 5 and slots 4,
    // 3 and 2 are emptied.
    int k = FindFirstNullIndex();
    if (k == -1) k = static_cast<int>(slotValues.size());
    for (int n = 1; n <= 3 && k - n >= 0; ++n) {
        if (static_cast<size_t>(k - n) >= Items.size()) continue;
        if (ElementPrefab* gift = Items[static_cast<size_t>(k - n)].get()) {
            gift->AnimateSelectionReady(1.2f);
            gift->HighlightOutline(true, 3, outlineColor, false, false);
        }
    }
    co_await engine::Delay(0.6, engine::Clock::Game);
    // Goes from right to left because DoRevertItem erases the gift from Items; erasing the highest
    // index first leaves the lower ones valid.
    for (int n = 1; n <= 3 && k - n >= 0; ++n) {
        const size_t slot = static_cast<size_t>(k - n);
        if (slot < Items.size())
            if (ElementPrefab* gift = Items[slot].get()) {
                engine::Sequence flight = DoRevertItem(gift);
                if (waitForReturn) returns.push_back(flight);
            }
        if (slot < slotValues.size()) slotValues[slot] = std::nullopt;
        co_await engine::Delay(0.12, engine::Clock::Game);
    }
    if (!waitForReturn) co_return;
    engine::Ref<Inventory> self(this);
    auto settled = [self, returns] {
        if (!self.get()) return true;
        // A flight that was killed counts as finished, otherwise the wait would never end.
        return std::all_of(returns.begin(), returns.end(),
                           [](const engine::Sequence& s) { return !s.IsActive() || s.IsComplete(); });
    };
    auto wait = engine::WaitUntil(settled);
    co_await wait;
}

// Hands the gift to the director's pool, when there is a director, and starts its flight. The gift
// leaves Items here; emptying its entry in slotValues is left to the caller.
engine::Sequence Inventory::DoRevertItem(ElementPrefab* item) {
    GameManager* director = GameManager::Existing();
    if (director) director->AddToPool(item->gameObject());
    engine::Sequence flight = item->AnimateMoveToPool(director ? director->spawnScale : 0.5f);
    std::erase_if(Items, [item](const engine::Ref<ElementPrefab>& g) { return g.get() == item; });
    engine::Ref<ElementPrefab> gift(item);
    engine::Tweens::DelayedCall(0.6f, [gift] {
        if (ElementPrefab* g = gift.get()) g->HighlightOutline(false, 2, std::nullopt, false, false);
    }).SetTarget(item->transform());
    return flight;
}

// Frees a full dock and reports whether there is room afterwards. False also when fewer than three
// gifts are listed, the dock isn't full, or the onboarding attempt changed during the wait.
engine::Task<bool> Inventory::ReviveForOnboarding() {
    if (Items.size() < 3) co_return false;
    if (OccupiedCount() < TutorialCapacity()) co_return false;
    const int version = OnboardingAttempt::Version;
    engine::Ref<Inventory> self(this);
    engine::Task<void> revert = RevertLastThreeItems(true);
    co_await revert;
    Inventory* dock = self.get();
    if (!dock || OnboardingAttempt::Version != version) co_return false;
    co_return dock->OccupiedCount() < dock->TutorialCapacity();
}

// count must be at least 1, as the distribution is undefined for an empty range; PlanFunction2
// ensures it by refusing f below 1.
int Inventory::RandomSlot(int count) {
    std::uniform_int_distribution<int> pick(0, count - 1);
    return pick(random);
}

// Chooses the kind to complete and the box gifts that would complete it, without moving anything.
// Every refusal except the one during a return shows a tip.
std::optional<Inventory::AutoMatch> Inventory::PlanFunction2() {
    if (IsReturning()) return std::nullopt;
    if (OccupiedCount() == 0) {
        Tip("Dock is empty", 1);
        return std::nullopt;
    }
    const int f = FindFirstNullIndex();
    // Covers both results that leave no slots to draw from: 0 for an empty first slot and -1 for
    // no empty slot at all.
    if (f < 1) {
        Tip("Not enough items in dock", 1);
        return std::nullopt;
    }
    const int fallback = *slotValues[static_cast<size_t>(RandomSlot(f))];
    // One below the capacity: 7 of 8 with the privilege, 6 of 7 without. A kind held once needs
    // two more gifts, and from that count on the first of them would already fill the dock.
    const int threshold = static_cast<int>(slotValues.size()) -
                          (UserAssetsController::HasPrivilege(kExtraSlotPrivilege) ? 1 : 2);
    std::optional<int> target;
    {
        std::vector<int> seen;
        for (const auto& v : slotValues) {
            if (!v) continue;
            // The first kind seen twice from the left wins, because a pair needs just one more
            // gift.
            if (std::find(seen.begin(), seen.end(), *v) != seen.end()) {
                target = *v;
                break;
            }
            seen.push_back(*v);
        }
    }
    if (!target) {
        if (static_cast<int>(Items.size()) >= threshold) {
            Tip("There are not enough inventory", 2);
            return std::nullopt;
        }
        target = fallback;
    }
    const int held =
        static_cast<int>(std::count(slotValues.begin(), slotValues.end(), std::optional<int>(*target)));
    AutoMatch plan;
    plan.target = *target;
    // A pair needs one gift and a single needs two.
    const int needed = std::max(0, 3 - held);
    // The gifts a tap would move in now: in the box, tappable, and let through by the tutorial's gate.
    engine::Transform* container = ItemsWorldContainer.get();
    for (game::Object* it : engine::GameObject::FindObjectsOfType<game::Object>()) {
        if (static_cast<int>(plan.gifts.size()) >= needed) break;
        if (!it || !it->canClick || it->id != *target) continue;
        if (container && it->transform()->IsChildOf(container)) continue;
        if (!OnboardingRunner::AllowsGift(it)) continue;
        plan.gifts.emplace_back(it);
    }
    if (static_cast<int>(plan.gifts.size()) < needed) {
        Tip("No matching items found", 1);
        return std::nullopt;
    }
    return plan;
}

// Sends each planned gift through the click event, so it passes the same checks as a tap. Stops at
// the first refusal; gifts placed before it stay in the dock.
bool Inventory::ApplyFunction2(const AutoMatch& plan) {
    for (const auto& ref : plan.gifts) {
        game::Object* it = ref.get();
        if (!it) continue;
        const int placedBefore = placedCount_;
        EventManager::ObjectClicked(it);
        // Only a gift the dock placed counts: a tap the tutorial gate or a full dock refused is no help.
        if (placedCount_ == placedBefore) {
            Tip("No matching items found", 1);
            return false;
        }
    }
    return true;
}

bool Inventory::Function2Clicked() {
    const std::optional<AutoMatch> plan = PlanFunction2();
    return plan && ApplyFunction2(*plan);
}

void Inventory::Function3Clicked() {
    // A turn still running ends at its end pose first, so every turn starts from a heap lying in the box.
    heapFlip_.Kill(true);
    // The flag, read before it is toggled, picks the end pose: 180 degrees about x when set, 360
    // when not. Successive presses therefore alternate.
    if (GameManager* director = GameManager::Existing())
        heapFlip_ = HeapFlip::Start(*director, isAt180 ? glm::vec3(180, 0, 0) : glm::vec3(360, 0, 0));
    isAt180 = !isAt180;
}

void Inventory::Function4Clicked() {
    // Adds the time but doesn't restart a stopped clock; the label shows it with the clock's next
    // counted frame.
    if (Clock* c = clock.get()) c->remainingTime += Clock::kExtraSeconds;
}

}  // namespace game
