// Watches the application's life: reports unhandled exceptions (from 2 s after it wakes) as "LogError"
// events, logs a Logout action when the app goes to the background or quits, and closes the analytics
// game session on quit. Lives on a persistent object made at boot.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include <exception>
#include <string>

namespace game {

class AppCycleManager : public MonoSingleton<AppCycleManager>, public IDontDestroyOnLoad {
  public:
    // The persistent instance (made on first use).
    static AppCycleManager* CreateAtBoot();

    void EnableExceptionReporting();
    void OnUnhandledException(std::exception_ptr error);
    // Not wired to the log stream: exceptions arrive through the unhandled-exception notice only.
    void OnLogMessageReceived(const std::string& condition, const std::string& stackTrace, bool isException);
    [[nodiscard]] bool ShouldReportException(const std::string& condition,
                                             const std::string& stackTrace) const;

    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool _canReportRuntimeExceptions = false;
};

}  // namespace game
