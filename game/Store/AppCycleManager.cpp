/*
 * Subscribes one persistent object to the application's exception, pause and quit notices and
 * turns them into error events and Logout actions. Awake subscribes and starts a timer that opens
 * exception reporting two seconds later; OnDestroy removes the same three subscriptions. Pause and
 * quit catch their own failures and publish them directly, so these are reported even while the
 * reporting flag is still off.
 */
#include "game/Store/AppCycleManager.h"

#include "game/Config/AppConfig.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbLogErrorData.h"
#include "game/Store/QvbPublisher.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/object/Ref.h"

namespace game {

namespace {

using ExceptionHandler = engine::Delegate<void(std::exception_ptr)>;
using PauseHandler = engine::Delegate<void(bool)>;
using QuitHandler = engine::Delegate<void()>;

void PublishError(const std::string& code, const std::string& text) {
    QvbPublisher::PublishEvent(QvbLogErrorData(code, text));
}

}  // namespace

AppCycleManager* AppCycleManager::CreateAtBoot() {
    return Instance();
}

void AppCycleManager::Awake() {
    MonoSingleton::Awake();
    // A duplicate must stop before subscribing, or each notice would be handled twice and one
    // pause would log two Logout actions.
    if (IsDuplicate()) return;
    _canReportRuntimeExceptions = false;
    engine::Application::unhandledException.Subscribe(
        ExceptionHandler::Bind<&AppCycleManager::OnUnhandledException>(this));
    engine::Application::pauseChanged.Subscribe(
        PauseHandler::Bind<&AppCycleManager::OnApplicationPause>(this));
    engine::Application::quitting.Subscribe(QuitHandler::Bind<&AppCycleManager::OnApplicationQuit>(this));
    // The timer can outlive this object, so it holds a Ref and checks it when it fires instead of
    // capturing this.
    engine::Ref<AppCycleManager> self = this;
    engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Game, 2.0, [self] {
        if (AppCycleManager* live = self.get()) live->EnableExceptionReporting();
    });
}

// Each delegate is built from the same method and object as in Awake, which is how the
// subscription is matched. A handler added there needs its counterpart here, or the notice would
// keep calling a destroyed object.
void AppCycleManager::OnDestroy() {
    engine::Application::unhandledException.Unsubscribe(
        ExceptionHandler::Bind<&AppCycleManager::OnUnhandledException>(this));
    engine::Application::pauseChanged.Unsubscribe(
        PauseHandler::Bind<&AppCycleManager::OnApplicationPause>(this));
    engine::Application::quitting.Unsubscribe(QuitHandler::Bind<&AppCycleManager::OnApplicationQuit>(this));
}

void AppCycleManager::EnableExceptionReporting() {
    _canReportRuntimeExceptions = true;
}

void AppCycleManager::OnUnhandledException(std::exception_ptr error) {
    // An exception that arrives in the first two seconds is dropped here without even a log line.
    if (!_canReportRuntimeExceptions) return;
    // A null exception_ptr cannot be rethrown to read its text, so it is reported as the word
    // null.
    const std::string text = error ? engine::DescribeException(error) : "null";
    engine::Debug::LogError("UnhandledException: " + text);
    PublishError("UnhandledException", text);
}

void AppCycleManager::OnLogMessageReceived(const std::string&, const std::string& stackTrace,
                                           bool isException) {
    // Only the stack trace is published; the condition text is not used.
    if (isException && _canReportRuntimeExceptions) PublishError("logMessageReceivedException", stackTrace);
}

bool AppCycleManager::ShouldReportException(const std::string&, const std::string&) const {
    return _canReportRuntimeExceptions;
}

void AppCycleManager::OnApplicationPause(bool paused) {
    try {
        if (!paused) {
            engine::Debug::LogWarning("Application resumed from background.");
            return;
        }
        // A pause can come while the app is still starting. It is then ignored and not made up for
        // later, so no Logout is recorded for it.
        if (!AppConfig::IsReady()) {
            engine::Debug::Log("[AppCycleManager] Ignoring pause before configuration is ready.");
            return;
        }
        UserActionsController::AddUserActionsConfig(UserActionsType::Logout, engine::Decimal(1), "Pause", "",
                                                    false);
    } catch (...) {
        PublishError("OnApplicationPause", engine::DescribeException(std::current_exception()));
    }
}

// The Logout action is recorded before the analytics session is closed. Both steps share one try,
// so an exception from the first skips ExitGame and is published under OnApplicationQuit. An app
// that is paused and then quits records two Logout actions, told apart by "Pause" and "Quit".
void AppCycleManager::OnApplicationQuit() {
    try {
        engine::Debug::Log("Application quitting...");
        UserActionsController::AddUserActionsConfig(UserActionsType::Logout, engine::Decimal(1), "Quit", "",
                                                    false);
        GamePlayActionBIManager::Instance()->ExitGame("OnApplicationQuit");
    } catch (...) {
        PublishError("OnApplicationQuit", engine::DescribeException(std::current_exception()));
    }
}

}  // namespace game
