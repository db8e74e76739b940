/*
 * Loads the role dialogue records in the background, indexes them by id and opens the requested
 * scene on the dialogue page. The content update's success event or a scene request starts a load,
 * which fetches the dialogue content, then the activity records and their pictures, and only then
 * builds and checks the index. Requests arrive through the event hub or by direct call, and both
 * end in one routine that turns them away until the load has finished. The cancellation source
 * made in Awake bounds the background work, and its absence marks a duplicate instance, which
 * neither loads nor listens.
 */
#include "game/Roles/DialogueAddressableManager.h"

#include "game/Boot/HotUpdateManager.h"
#include "game/Core/EventManager.h"
#include "game/LiveFeatures/BizEventControllerAddressableManager.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Roles/RoleDialogueView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"

#include <fmt/format.h>

#include <set>
#include <stdexcept>

namespace game {

namespace {

const std::string kTag = "[DialogueAddressableManager] ";

// Waits for a task that takes no token of its own, abandoning the wait when the token is cancelled.
template <class T>
engine::Task<T> AwaitWithToken(engine::Task<T> task, engine::CancellationToken token) {
    // The lambda holds its own copy of the task, so the poll doesn't depend on this frame's
    // parameter. Cancelling ends only this wait; the token is never passed to the task itself.
    auto done = engine::WaitUntil([task] { return task.IsCompleted(); }, token);
    co_await done;
    // The wait above reports completion alone, so the finished task is awaited once more to hand
    // over its result. The void case needs its own branch because it has no value to return.
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        co_return co_await task;
    }
}

// An attempt's failure with the failure that caused it, as its full text shows it.
class DialogueLoadException : public std::runtime_error {
  public:
    // With a null inner exception the text is just `what`; otherwise "A" caused by "B" reads "A
    // ---> B".
    DialogueLoadException(const std::string& what, std::exception_ptr inner)
        : std::runtime_error(inner ? what + " ---> " + engine::DescribeException(inner) : what) {}
};

}  // namespace

// Id "r1", kind BizEventDayComplete and order 2 give "RoleDialogue_r1_BizEventDayComplete_2". The
// key is the name under which plays are counted, so changing its format or renaming a scene kind
// detaches the counts already made.
std::string DialogueAddressableManager::OnceKey(std::string_view dialogueId, RoleDialogueScene scene,
                                                int order) {
    return fmt::format("RoleDialogue_{0}_{1}_{2}", dialogueId, engine::EnumName(scene), order);
}

// ---- life cycle ------------------------------------------------------------------------------------

void DialogueAddressableManager::Awake() {
    MonoSingleton::Awake();
    if (IsDuplicate()) return;
    lifetime_ = std::make_unique<engine::CancellationTokenSource>();
    HotUpdateManager::SubscribeSucceeded(
        engine::Bind<&DialogueAddressableManager::LoadAllRoleDialogueSO>(this));
}

void DialogueAddressableManager::OnEnable() {
    // Without a lifetime this is a duplicate and must not answer requests, or a scene would be
    // handled twice. `listening_` keeps subscribing and unsubscribing paired.
    if (!lifetime_ || listening_) return;
    listening_ = true;
    EventManager::OnOpenRoleDialogue.Subscribe(
        engine::Bind<&DialogueAddressableManager::HandleOpenRoleDialogue>(this));
}

void DialogueAddressableManager::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    EventManager::OnOpenRoleDialogue.Unsubscribe(
        engine::Bind<&DialogueAddressableManager::HandleOpenRoleDialogue>(this));
}

void DialogueAddressableManager::OnDestroy() {
    // Harmless if the component was already disabled: `listening_` is then false and the call
    // returns at once.
    OnDisable();
    if (!lifetime_) return;  // a duplicate that removed itself
    HotUpdateManager::UnsubscribeSucceeded(
        engine::Bind<&DialogueAddressableManager::LoadAllRoleDialogueSO>(this));
    // Cancel comes before the source is dropped and the index released, so a load still waiting is
    // told to stop rather than carry on and fill an index that has just been emptied.
    lifetime_->Cancel();
    lifetime_.reset();
    ReleaseIndex();
}

// Returns to the unloaded state, both after a failed attempt and at the manager's end. `loaded_`
// is static and outlives the instance, so it has to be cleared here by hand.
void DialogueAddressableManager::ReleaseIndex() {
    if (handle_.IsValid()) handle_.Release();
    handle_ = {};
    index_.clear();
    loaded_ = false;
}

// ---- loading ---------------------------------------------------------------------------------------

void DialogueAddressableManager::LoadAllRoleDialogueSO() {
    // `isLoading_` covers the whole series of attempts including the pauses between them, so a
    // request made during a pause doesn't start a second series.
    if (loaded_ || isLoading_ || !HotUpdateManager::IsReady() || !lifetime_) return;
    lastError_ = nullptr;
    isLoading_ = true;
    RunBackgroundLoad(lifetime_->Token()).Forget();
}

// Returns false even for the call that starts the load; the caller's request isn't queued and must
// be made again later.
bool DialogueAddressableManager::EnsureActivityReady(bool showLoadingMessage) {
    if (loaded_) return true;
    LoadAllRoleDialogueSO();
    if (showLoadingMessage) ToastsManager::ShowInfo("正在加载中，请稍后");
    return false;
}

engine::Task<void> DialogueAddressableManager::RunBackgroundLoad(engine::CancellationToken token) {
    // The load ends however it ends: nothing escapes the background task.
    engine::Ref<DialogueAddressableManager> self(this);
    try {
        for (int attempt = 0; attempt < DownloadAttempts; ++attempt) {
            // The flag carries the outcome out of the try block, because C++ doesn't allow
            // `co_await` inside a catch handler and the pause before a retry must therefore come
            // after it.
            bool succeeded = false;
            try {
                auto once = LoadOnce(token);
                co_await once;
                succeeded = true;
            } catch (...) {
                // Checked before any member is touched: cancellation comes from OnDestroy, so the
                // manager may no longer exist when this coroutine resumes.
                if (token.IsCancellationRequested()) throw;
                std::exception_ptr error = std::current_exception();
                lastError_ = error;
                ReleaseIndex();
                if (attempt + 1 >= DownloadAttempts) {
                    engine::Debug::LogError(
                        kTag + fmt::format("7 日活动后台加载失败：{0}", engine::DescribeException(error)));
                    break;
                }
                engine::Debug::LogWarning(kTag + "7 日活动资源加载失败，将重试：" +
                                          engine::ExceptionMessage(error));
            }
            if (succeeded) break;
            // The pause grows with each failure: 5 s after the first attempt, 10 s after the
            // second. The third failure leaves the loop above without a pause.
            auto pause = engine::Delay(5.0 * attempt + 5.0, engine::Clock::Unscaled, token);
            co_await pause;
        }
    } catch (...) {
        // A cancelled token (the manager's end) ends the load quietly; anything else is a fault here.
        if (!token.IsCancellationRequested())
            engine::Debug::LogError(kTag + engine::DescribeException(std::current_exception()));
    }
    // Goes through `self` because the manager may have been destroyed during the load. Clearing
    // the flag after a failure too lets a later request begin a new series of attempts.
    if (DialogueAddressableManager* live = self.get()) live->isLoading_ = false;
}

engine::Task<void> DialogueAddressableManager::LoadOnce(engine::CancellationToken token) {
    auto download = HotUpdateManager::DownloadLabelIfNeededAsync(DialogueLabel, "7 日活动对话", {});
    auto downloaded = AwaitWithToken(std::move(download), token);
    co_await downloaded;

    auto activity = LoadActivityContent(token);
    co_await activity;

    if (handle_.IsValid()) handle_.Release();
    handle_ = engine::ContentSystem::LoadAssetsAsync<DialogueSO>({DialogueLabel}, {});
    // The wait polls a local copy of the handle, so its lambda needs no access to the manager.
    LoadHandle handle = handle_;
    auto loaded = engine::WaitUntil([handle] { return handle.IsDone(); }, token);
    co_await loaded;
    // An empty result counts as a failure like a failed operation, and so leads to a retry.
    if (handle.Status() != engine::AsyncOperationStatus::Succeeded || !handle.Result() ||
        handle.Result()->empty())
        throw DialogueLoadException("未能加载 7 日活动对话配置。", handle.OperationException());

    index_.clear();
    for (const std::shared_ptr<DialogueSO>& record : *handle.Result()) {
        if (!record || record->Id.empty()) throw std::runtime_error("对话配置或对话 ID 为空。");
        // The id is the lookup key, and `emplace` would silently keep the first of two records; a
        // duplicate fails the whole attempt instead. The caller then discards the partly filled
        // index.
        if (index_.count(record->Id)) throw std::runtime_error("角色对话 ID 重复：" + record->Id);
        index_.emplace(record->Id, record);
    }
    for (const std::shared_ptr<BizEventSO>& event :
         BizEventControllerAddressableManager::Instance()->GetRoleActivitySO()) {
        // Every non-null activity must name a dialogue in the index, so a missing one shows up at
        // load time and not when its scene is asked for.
        if (event && !index_.count(event->dialogueId))
            throw std::runtime_error("活动 " + event->id + " 缺少对话 " + event->dialogueId);
    }
    lastError_ = nullptr;
    // Set last, after all checks, since other code takes this flag to mean that the index and the
    // activity content are complete.
    loaded_ = true;
    engine::Debug::Log(kTag + fmt::format("7 日活动资源就绪，共 {0} 个对话配置。", index_.size()));
}

engine::Task<void> DialogueAddressableManager::LoadActivityContent(engine::CancellationToken token) {
    BizEventEnterAddressableManager* entries = BizEventEnterAddressableManager::Instance();
    BizEventControllerAddressableManager* events = BizEventControllerAddressableManager::Instance();
    entries->LoadAllRoleActivitySO();
    events->LoadAllRoleActivitySO();
    // One deadline covers both managers together. Real time and the unscaled delay keep the wait
    // running when game time is slowed or paused.
    const double since = engine::Time::realtimeSinceStartup();
    while (!BizEventEnterAddressableManager::IsLoaded() ||
           !BizEventControllerAddressableManager::IsLoaded()) {
        if (engine::Time::realtimeSinceStartup() - since >= kActivityWaitSeconds)
            throw engine::TimeoutException("等待 7 日活动配置超时。");
        auto poll = engine::Delay(kActivityPollSeconds, engine::Clock::Unscaled, token);
        co_await poll;
    }

    std::vector<engine::AssetReference> pictures;
    for (const auto& entry : BizEventEnterAddressableManager::Instance()->GetBizEventEnterSO()) {
        if (!entry) continue;
        pictures.push_back(entry->eventBgUrl);
        pictures.push_back(entry->eventIconUrl);
        for (const BizEventEnterRolesConfig& role : entry->roles) pictures.push_back(role.RoleIllustration);
    }
    for (const auto& event : BizEventControllerAddressableManager::Instance()->GetRoleActivitySO()) {
        if (!event) continue;
        pictures.push_back(event->eventBgUrl);
        pictures.push_back(event->eventIconUrl);
    }
    std::set<std::string> met;
    for (const engine::AssetReference& picture : pictures) {
        // Invalid references are skipped and each key is fetched once: keys A, B, A lead to two
        // downloads, run one after the other.
        if (!picture.RuntimeKeyIsValid() || !met.insert(picture.RuntimeKey()).second) continue;
        // The pointer refers to an element of `pictures`, which lives in this coroutine's frame
        // and isn't changed during the loop, so it stays valid across the await.
        auto download = HotUpdateManager::DownloadAssetReferenceIfNeededAsync(&picture, "7 日活动图片", {});
        auto fetched = AwaitWithToken(std::move(download), token);
        co_await fetched;
    }
}

// ---- scenes ----------------------------------------------------------------------------------------

std::shared_ptr<DialogueSO> DialogueAddressableManager::FindSO(std::string_view roleId) const {
    if (auto found = index_.find(roleId); found != index_.end()) return found->second;
    engine::Debug::LogWarning(kTag + "未找到角色：" + std::string(roleId) + " 的对话配置");
    return nullptr;
}

void DialogueAddressableManager::HandleOpenRoleDialogue(std::string roleId, RoleDialogueScene scene,
                                                        int order) {
    // The hub calls its subscribers unguarded: a broken record or screen must not throw into the
    // page that asked for the scene.
    try {
        OpenDialogue(roleId, scene, order, true);
    } catch (...) {
        engine::Debug::LogError(kTag + "打开对话失败：" + roleId + " " +
                                engine::DescribeException(std::current_exception()));
    }
}

void DialogueAddressableManager::ShowDialogueDirect(const std::string& roleId, RoleDialogueScene scene,
                                                    int order) {
    OpenDialogue(roleId, scene, order, false);
}

void DialogueAddressableManager::OpenDialogue(const std::string& roleId, RoleDialogueScene scene, int order,
                                              bool checkOnce) {
    if (!EnsureActivityReady(true)) return;
    std::shared_ptr<DialogueSO> record = FindSO(roleId);
    if (!record) return;
    std::shared_ptr<SceneDialogueItem> item;
    for (SceneDialogueItem& candidate : record->SceneDialogues) {
        if (candidate.sceneType == scene && candidate.Order == order) {
            // Shares ownership with the record while pointing at the scene inside it, so the scene
            // stays valid for the page even if the index is released meanwhile.
            item = std::shared_ptr<SceneDialogueItem>(record, &candidate);
            break;
        }
    }
    if (!item) return;
    if (checkOnce && item->IsOnce &&
        HongdianManager::Instance().GetHongdianCount(OnceKey(roleId, scene, order)) > 0)
        return;
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Open(LAYERS::DialoguePanel, true, false, {}, [record, item](engine::Transform* screen) {
        if (auto* view = screen ? screen->gameObject()->GetComponent<RoleDialogueView>() : nullptr)
            view->OpenRoleDialogue(record, item, LAYERS::None);
    });
}

void DialogueAddressableManager::OnDialogueEnd(const DialogueSO* dialogueSO, RoleDialogueScene scene,
                                               int order) {
    if (!dialogueSO) return;
    // Counts every finished scene, once-only or not; `IsOnce` matters only on opening. The key
    // matches the one checked there because records are indexed by this same `Id`.
    HongdianManager::Instance().IncreaseHongdian(OnceKey(dialogueSO->Id, scene, order), 1);
}

}  // namespace game
