// The role dialogues: every dialogue record of the content label "DialogueRole", loaded in the
// background after the content update together with the rest of the business events' content (their
// records and pictures), so that `IsLoaded` means the business events are ready. It decides whether a
// requested scene plays (a once-only scene plays once per player) and opens the dialogue screen.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Roles/DialogueSO.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/AsyncOperationHandle.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DialogueAddressableManager : public MonoSingleton<DialogueAddressableManager>,
                                   public IDontDestroyOnLoad {
  public:
    static constexpr const char* DialogueLabel = "DialogueRole";
    static constexpr int DownloadAttempts = 3;
    // Waits for the business events' records: looked at this often, given up after this long (real time).
    static constexpr double kActivityPollSeconds = 0.1;
    static constexpr double kActivityWaitSeconds = 30.0;

    DialogueAddressableManager() = default;
    // A copy starts empty: the index, the load and the lifetime are never shared.
    DialogueAddressableManager(const DialogueAddressableManager& other) : MonoSingleton(other) {}

    // The dialogues and the business events' content are ready.
    [[nodiscard]] static bool IsLoaded() { return loaded_; }
    [[nodiscard]] bool IsLoading() const { return isLoading_; }
    // The failure of the most recent attempt; none once a load starts and once one succeeds.
    [[nodiscard]] std::exception_ptr LastError() const { return lastError_; }

    // Starts the background load unless loaded or loading, before the content update has succeeded,
    // or on an instance without a lifetime (a duplicate).
    void LoadAllRoleDialogueSO();
    // True when loaded; otherwise starts the load and, when asked, says that loading is under way.
    bool EnsureActivityReady(bool showLoadingMessage);
    // The record with that id, or null with a warning.
    [[nodiscard]] std::shared_ptr<DialogueSO> FindSO(std::string_view roleId) const;
    // Plays the first scene of that kind and order when the rules allow (a once-only scene played to
    // its end is not opened again while `checkOnce`), on the dialogue screen.
    void OpenDialogue(const std::string& roleId, RoleDialogueScene scene, int order, bool checkOnce);
    // The same without the once-only check.
    void ShowDialogueDirect(const std::string& roleId, RoleDialogueScene scene, int order);
    // Counts the scene as played to its end.
    static void OnDialogueEnd(const DialogueSO* dialogueSO, RoleDialogueScene scene, int order);
    // "RoleDialogue_{id}_{kind name}_{order}": the badge key that counts a scene's plays.
    [[nodiscard]] static std::string OnceKey(std::string_view dialogueId, RoleDialogueScene scene, int order);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    using LoadHandle = engine::AsyncOperationHandle<std::vector<std::shared_ptr<DialogueSO>>>;

    void HandleOpenRoleDialogue(std::string roleId, RoleDialogueScene scene, int order);
    engine::Task<void> RunBackgroundLoad(engine::CancellationToken token);
    engine::Task<void> LoadOnce(engine::CancellationToken token);
    engine::Task<void> LoadActivityContent(engine::CancellationToken token);
    void ReleaseIndex();

    static inline bool loaded_ = false;
    std::map<std::string, std::shared_ptr<DialogueSO>, std::less<>> index_;
    LoadHandle handle_;
    std::unique_ptr<engine::CancellationTokenSource> lifetime_;
    bool isLoading_ = false;
    bool listening_ = false;
    std::exception_ptr lastError_;
};

}  // namespace game
