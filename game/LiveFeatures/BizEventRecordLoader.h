// What the two business-event content managers share: every record of one content label loaded once
// the content update has succeeded, indexed by id in load order (the first record of an id wins), one
// load at a time, and a failed load started again by the next call. `Traits` names the label and
// the log texts; `OnRecordsChanged` hands the index to the facade that serves the look-ups.
#pragma once

#include "game/Boot/HotUpdateManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/content/ContentSystem.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace game {

template <class Manager, class Record>
class BizEventRecordLoader : public MonoSingleton<Manager>, public IDontDestroyOnLoad {
  public:
    using Records = std::vector<std::shared_ptr<Record>>;

    BizEventRecordLoader() = default;
    // A copy starts empty: the index and the load are never shared.
    BizEventRecordLoader(const BizEventRecordLoader& other) : MonoSingleton<Manager>(other) {}

    // True after a successful load of every record of the label (the live manager's state).
    [[nodiscard]] static bool IsLoaded() { return loaded_; }

    // Starts loading every record of the label: only logs when loaded; nothing while a load runs; a
    // finished (failed) load is given back and its records dropped first.
    void LoadAllRoleActivitySO() {
        if (loaded_) {
            engine::Debug::Log(Tag() + "礼物SO已加载，无需重复加载");
            return;
        }
        if (handle_.IsValid() && !handle_.IsDone()) return;
        if (handle_.IsValid()) {
            handle_.Release();
            SetRecords({});
        }
        handle_ = engine::ContentSystem::LoadAssetsAsync<Record>(
            {Manager::Label}, [this](const std::shared_ptr<Record>& record) { OnSingleLoaded(record); },
            engine::MergeMode::Union);
        AwaitAllLoaded(handle_).BindTo(this).Forget();
    }

    // A new list of the indexed records, in load order.
    [[nodiscard]] Records Loaded() const { return records_; }

  protected:
    void Awake() override {
        MonoSingleton<Manager>::Awake();
        if (this->IsDuplicate()) return;
        live_ = true;
        HotUpdateManager::SubscribeSucceeded(Subscription());
    }
    void OnDisable() override {
        // The records stay; what the manager leased for its pictures goes.
        AddressableAssetHelper::ReleaseAll(this);
    }
    void OnDestroy() override {
        if (!live_) return;  // a duplicate that removed itself
        live_ = false;
        AddressableAssetHelper::ReleaseAll(this);
        if (handle_.IsValid()) handle_.Release();
        handle_ = {};
        HotUpdateManager::UnsubscribeSucceeded(Subscription());
        loaded_ = false;
        SetRecords({});
    }

  private:
    using Handle = engine::AsyncOperationHandle<Records>;

    static std::string Tag() { return std::string("[") + Manager::kName + "] "; }
    HotUpdateManager::Callback Subscription() {
        return engine::Bind<&BizEventRecordLoader::LoadAllRoleActivitySO>(this);
    }

    void OnSingleLoaded(const std::shared_ptr<Record>& record) {
        // An unreadable record arrives as none after its own error line.
        if (!record || record->id.empty()) return;
        for (const auto& known : records_) {
            if (known->id == record->id) {
                engine::Debug::LogWarning(Tag() + "活动ID重复：" + record->id + "，请检查SO配置");
                return;
            }
        }
        Records next = records_;
        next.push_back(record);
        SetRecords(std::move(next));
    }

    engine::Task<void> AwaitAllLoaded(Handle handle) {
        engine::Task<void> done = handle.Task();
        co_await done;
        if (!handle.IsValid()) co_return;  // given back by a newer load or the manager's end
        if (handle.Status() == engine::AsyncOperationStatus::Succeeded) {
            loaded_ = true;
            engine::Debug::Log(Tag() + fmt::format(fmt::runtime(Manager::kSuccessLog), records_.size()));
            co_return;
        }
        loaded_ = false;
        engine::Debug::LogError(Tag() + Manager::kFailureLog +
                                engine::DescribeException(handle.OperationException()));
    }

    void SetRecords(Records records) {
        records_ = std::move(records);
        Manager::OnRecordsChanged(records_);
    }

    static inline bool loaded_ = false;
    Records records_;
    Handle handle_;
    bool live_ = false;
};

}  // namespace game
