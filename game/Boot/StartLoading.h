// The boot scene's driver: runs the boot data loader and the content update with a smoothly moving
// progress bar, then opens "MainScene"; a failure shows a red text by its kind and a Retry button.
#pragma once

#include "game/Boot/HotUpdateManager.h"
#include "game/Common/IBootLoadable.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class StartLoading : public engine::ComponentBase<StartLoading> {
  public:
    static constexpr const char* LH_NetworkErrorHint =
        "<color=#A20000>Network unavailable.\nPlease check your Wi-Fi or mobile data,\nthen tap "
        "Retry.</color>";
    static constexpr const char* LH_TimeoutHint =
        "<color=#A20000>Connection timed out.\nPlease move to a better signal area\nand tap Retry.</color>";
    static constexpr const char* LH_ServerErrorHint =
        "<color=#A20000>Server is under maintenance.\nPlease try again in a few minutes.</color>";
    static constexpr const char* LH_ParseErrorHint =
        "<color=#A20000>A data error occurred.\nPlease update to the latest version,\nor tap Retry.</color>";
    static constexpr const char* LH_DataErrorHint =
        "<color=#A20000>Failed to initialize game data.\nPlease restart the app.\nIf the issue "
        "persists,\ntry "
        "clearing app cache in Settings.</color>";
    static constexpr const char* LH_ErrorHint =
        "<color=#A20000>An unexpected error occurred.\nPlease restart the app and try again.</color>";
    static constexpr const char* ParamInvalidHint =
        "<color=#A20000>Invalid request parameters.\nPlease update to the latest version,\nor tap "
        "Retry.</color>";
    static constexpr const char* StallMessage = "Still loading, please wait…";

    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> loadingProcessText;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> appVersionText;
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::Image> LoadingBg;

    void OnRetryButtonClicked();
    void UpdateProgressText();
    // Moves the bar toward the reported target while `task` runs; never raises the task's failure.
    template <class T>
    engine::Task<void> SmoothProgressWhileWaiting(const engine::Task<T>& task,
                                                  std::function<float()> getTargetProgress,
                                                  std::function<std::string()> getLatestMessage,
                                                  float maxFillOnStall, float moveStep, float stallThreshold);
    engine::Task<void> LoadingDone();

    [[nodiscard]] float Bar() const;
    [[nodiscard]] bool IsRunning() const { return running_; }

    // The two long stages (tests replace them; none restores the real ones).
    using BootStep = std::function<engine::Task<bool>(IBootLoadable::ProgressSink)>;
    using UpdateStep = std::function<engine::Task<void>(std::string, HotUpdateManager::ProgressCallback)>;
    static void SetStagesForTesting(BootStep boot, UpdateStep update);

    // The failure text the last boot ended on, without its markup; none while a boot runs or succeeded.
    static const std::optional<std::string>& LastFailure();
    // Quit the application when a boot fails (headless runs, where nobody can tap Retry).
    static void SetQuitOnFailure(bool quit);
    // Enter this image pack's level after the boot, in place of the home (none: the home).
    static void SetLevelAfterBoot(std::optional<std::string> packId);
    // After the boot, enter the black-hole challenge (on the level's pack when one is set).
    static void SetChallengeAfterBoot(bool challenge);

  protected:
    void Start() override;

  private:
    engine::Task<void> DoStartLoading();
    engine::Task<void> Smooth(std::function<bool()> pending, std::function<bool()> succeeded,
                              std::function<float()> getTargetProgress,
                              std::function<std::string()> getLatestMessage, float maxFillOnStall,
                              float moveStep, float stallThreshold);
    void SetBar(float value);
    void SetLoadingText(const std::string& text);
    void ShowFailure(const char* text);

    float targetProgress_ = 0;
    std::string latestMessage_;
    float updateTargetProgress_ = 0;
    std::string updateLatestMessage_;
    bool running_ = false;
};

template <class T>
engine::Task<void> StartLoading::SmoothProgressWhileWaiting(const engine::Task<T>& task,
                                                            std::function<float()> getTargetProgress,
                                                            std::function<std::string()> getLatestMessage,
                                                            float maxFillOnStall, float moveStep,
                                                            float stallThreshold) {
    return Smooth([&task] { return !task.IsCompleted(); },
                  [&task] { return task.IsCompleted() && !task.IsFaulted(); }, std::move(getTargetProgress),
                  std::move(getLatestMessage), maxFillOnStall, moveStep, stallThreshold);
}

}  // namespace game
