/*
 * Shows one card per role and spots roles that were unlocked between two showings. Start copies
 * the role list, records each role's unlock state and builds the cards one per frame; each enable
 * compares fresh states with unlockStateCache and marks the cards that went from locked to
 * unlocked. The two flows meet in rolesData, the cache and the cards' object names, which are the
 * role ids. Both run as tasks nobody awaits, so their failures are logged where they start.
 */
#include "game/Roles/RolesView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Roles/RoleView.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

// Copies the models, so the list can be kept across frames independently of the controller's own
// list; null entries are dropped.
std::vector<RoleOrThemeModel> AllRoles() {
    std::vector<RoleOrThemeModel> roles;
    for (const RoleOrThemeModel* role : ImagePackGameController::GetAllRoleOrTheme(PkgType::Role))
        if (role) roles.push_back(*role);
    return roles;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: std::tolower is undefined for negative values, which a plain
               // char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Tests a child, then everything below it, before the next sibling. The start node itself is not
// tested and must not be null.
engine::Transform* FindDepthFirst(engine::Transform* node, const std::string& name) {
    for (int i = 0; i < node->childCount(); ++i) {
        engine::Transform* child = node->GetChild(i);
        if (SameNameIgnoringCase(child->gameObject()->name(), name)) return child;
        if (engine::Transform* hit = FindDepthFirst(child, name)) return hit;
    }
    return nullptr;
}

// Call it only from inside a catch block: std::current_exception() is empty elsewhere.
void LogFailure(const char* what) {
    engine::Debug::LogError(std::string("[RolesView] ") + what +
                            " failed: " + engine::DescribeException(std::current_exception()));
}

}  // namespace

bool RolesView::GetIsUnlocked(const std::string& roleId) {
    std::shared_ptr<UnlockDetail> detail = ImagePackGameController::RoleOrThemeUnlockDetail(roleId);
    // A role without an unlock detail counts as locked.
    return detail && detail->IsUnlock;
}

// Sets the baseline for CheckDataUpdate: a role stored here as false and found true later counts
// as newly unlocked. Roles without an id are left out, as they could not be looked up again.
void RolesView::CacheUnlockState(const std::vector<RoleOrThemeModel>& list) {
    unlockStateCache.clear();
    for (const RoleOrThemeModel& role : list)
        if (role.Id && !role.Id->empty()) unlockStateCache[*role.Id] = GetIsUnlocked(*role.Id);
}

void RolesView::Start() {
    engine::Debug::Log("[RolesView] Start");
    rolesData = AllRoles();
    engine::Debug::Log("[RolesView] GetAllRoleOrTheme returned [" + std::to_string(rolesData->size()) +
                       "] items");
    CacheUnlockState(*rolesData);
    // The Ref is a parameter and not a capture, because a coroutine copies its parameters into its
    // frame, while captures live in the lambda object, which is gone once this statement ends.
    // Cancellation is an ordinary end and is not logged.
    [](engine::Ref<RolesView> screen) -> engine::Task<void> {
        try {
            if (RolesView* view = screen.get()) {
                auto build = view->InitRoleViews();
                co_await build;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            LogFailure("InitRoleViews");
        }
    }(engine::Ref<RolesView>(this))
                                             .Forget();
}

engine::Task<void> RolesView::InitRoleViews() {
    engine::Ref<RolesView> self(this);
    auto ready = engine::WaitUntil([self] {
        RolesView* view = self.get();
        return view && view->rolesData.has_value();
    });
    co_await ready;
    RolesView* view = self.get();
    if (!view) co_return;
    engine::Debug::Log("[RolesView] Data Ready [" + std::to_string(view->rolesData->size()) + "]");
    HongdianManager::Instance().ClearHongdian("Roles");
    engine::Transform* container = view->roleItemsContainer.get();
    engine::GameObject* prototype = view->roleViewTemplate.get();
    if (container) {
        // Runs from the last child to the first, so the remaining indexes stay valid even if a
        // destroyed child leaves the container at once.
        for (int i = container->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(container->GetChild(i)->gameObject());
    }
    engine::Debug::Log("[RolesView] Cleared existing role views");
    // The loop walks its own copy, since CheckDataUpdate can replace rolesData during one of the
    // waits.
    const std::vector<RoleOrThemeModel> roles = *view->rolesData;
    for (const RoleOrThemeModel& role : roles) {
        // The view and the container are resolved again for each card, because either can be
        // destroyed while a frame passes.
        view = self.get();
        container = view ? view->roleItemsContainer.get() : nullptr;
        if (!view || !container || !prototype) break;
        engine::GameObject* card = engine::Instantiate(prototype, container);
        // CheckDataUpdate finds the card of a role by this name.
        card->SetName(role.Id.value_or(""));
        card->SetActive(true);
        if (auto* roleView = card->GetComponent<RoleView>()) roleView->SetData(&role, "", true, false);
        auto frame = engine::NextFrame();
        co_await frame;
    }
    view = self.get();
    if (!view) co_return;
    if (engine::Transform* c = view->roleItemsContainer.get())
        if (auto* fitter = c->gameObject()->GetComponent<engine::ContentSizeFitter>()) {
            engine::Ref<engine::ContentSizeFitter> fitterRef(fitter);
            // The fitter is off for one frame and then enabled afresh, after the card loop has
            // ended.
            fitter->SetEnabled(false);
            auto frame = engine::NextFrame();
            co_await frame;
            if (auto* f = fitterRef.get()) f->SetEnabled(true);
        }
    if (RolesView* v = self.get()) v->cardsBuilt_ = true;
    engine::Debug::Log("[RolesView] Finished initializing role views");
}

void RolesView::OnEnable() {
    // Same pattern as in Start: the Ref parameter lives in the coroutine frame, and the handlers
    // are the only place where a failure can surface.
    [](engine::Ref<RolesView> screen) -> engine::Task<void> {
        try {
            if (RolesView* view = screen.get()) {
                auto check = view->CheckDataUpdate();
                co_await check;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            LogFailure("CheckDataUpdate");
        }
    }(engine::Ref<RolesView>(this))
                                             .Forget();
}

// Reacts only to a change from false to true. With a cached as locked, b as unlocked and c not
// cached, and all three unlocked now, only a is marked; b has not changed, and c is merely
// recorded for the next check.
engine::Task<void> RolesView::CheckDataUpdate() {
    engine::Debug::Log("[RolesView] OnEnable");
    std::vector<RoleOrThemeModel> latest = AllRoles();
    // An empty list leaves rolesData and the cache as they were.
    if (latest.empty()) co_return;
    engine::Ref<RolesView> self(this);
    auto ready = engine::WaitUntil([self] {
        RolesView* view = self.get();
        return view && view->roleItemsContainer.get();
    });
    co_await ready;
    RolesView* view = self.get();
    if (!view) co_return;
    std::map<std::string, RoleView*> cards;
    for (RoleView* card : view->roleItemsContainer->gameObject()->GetComponentsInChildren<RoleView>(true))
        cards.emplace(card->gameObject()->name(), card);
    // Leaves before the cache is touched, so a change found while there are no cards is not
    // recorded as seen.
    if (cards.empty()) co_return;
    for (const RoleOrThemeModel& role : latest) {
        if (!role.Id || role.Id->empty()) continue;
        const std::string& id = *role.Id;
        const bool unlocked = GetIsUnlocked(id);
        auto cached = view->unlockStateCache.find(id);
        auto card = cards.find(id);
        if (cached != view->unlockStateCache.end() && !cached->second && unlocked && card != cards.end()) {
            card->second->SetData(&role, "", true, false);
            card->second->gameObject()->SetActive(true);
            view->MarkAsNewUnlock(card->second->transform(), id);
        }
        // Stored for every role with an id, so one unlock is announced once; a role that is locked
        // again and later unlocked is announced again.
        view->unlockStateCache[id] = unlocked;
    }
    // Moved only after the loop, whose references point into latest.
    view->rolesData = std::move(latest);
}

// The badge count goes up even without a card transform. The marker names are tried in array
// order, each over the whole card, and only the first hit is switched on: a card with "New" near
// its root and "RedDot" deeper down shows "RedDot", which comes earlier in the array.
void RolesView::MarkAsNewUnlock(engine::Transform* roleViewTransform, const std::string& roleId) {
    if (std::optional<std::string> key = HongdianKeyController::GetRoleOrThemeKey(roleId))
        HongdianManager::Instance().IncreaseHongdian(*key, 1);
    if (!roleViewTransform) return;
    for (const char* name : NewUnlockMarkerNames)
        if (engine::Transform* marker = FindDepthFirst(roleViewTransform, name)) {
            marker->gameObject()->SetActive(true);
            return;
        }
}

// Uses the avatar of the first role only; without roles or an avatar the frame keeps what it
// shows.
void RolesView::InitImageFrame() {
    ImageFrame* frame = imageFrame.get();
    if (!frame || !rolesData || rolesData->empty()) return;
    const std::string avatar = rolesData->front().Avatar.value_or("");
    if (!avatar.empty()) frame->SetUrlMedia(avatar).Forget();
}

}  // namespace game
