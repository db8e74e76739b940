/*
 * Runs the boot as one coroutine: an opening ramp, the data stage, the content update, a closing
 * ramp and then the next scene. During the two long stages the work reports through a sink into a
 * target and a message, and Smooth moves the bar toward that target; awaiting the stage afterwards
 * yields its result or raises its failure. Exceptions end in ShowFailure, and Retry reloads the
 * scene to begin again. The bar's fill is the progress itself: stages start from where it stands
 * and lift it to 0.75, 0.9 and 1. The file-level settings outlive the scene, so they hold across a
 * retry.
 */
#include "game/Boot/StartLoading.h"

#include "game/Boot/AssetsUpdater.h"
#include "game/Boot/SBootLoader.h"
#include "game/Config/ConfigLoadException.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/DevToolsGate.h"
#include "game/Core/EventManager.h"
#include "game/Level/Director/LevelEntry.h"
#include "game/LiveFeatures/UpdateOnlineTime.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Network/HttpRequestException.h"
#include "platform/errorreport/ErrorReporter.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace game {

namespace {

// An empty function here or in updateStep selects the real stage.
StartLoading::BootStep bootStep;
StartLoading::UpdateStep updateStep;
// Kept outside the component so it can still be read after the boot scene has been unloaded.
std::optional<std::string> lastFailure;
bool quitOnFailure = false;
std::optional<std::string> levelAfterBoot;
bool challengeAfterBoot = false;

const std::optional<std::string>& LevelAfterBoot() {
    return levelAfterBoot;
}

// "<color=#A20000>Network unavailable.\nPlease ...</color>" -> "Network unavailable. Please ..."
std::string PlainText(const char* text) {
    std::string plain;
    bool inTag = false;
    for (const char* c = text; *c != '\0'; ++c) {
        // The opening bracket raises the flag before the append and the closing one lowers it
        // after, so both brackets are dropped along with the tag.
        if (*c == '<') inTag = true;
        if (!inTag) plain += *c == '\n' ? ' ' : *c;
        if (*c == '>') inTag = false;
    }
    return plain;
}

// About one frame at 60 frames per second.
constexpr double PassSeconds = 0.016;

// The bar moves by a step per pass of a fixed length. A pass waits at least one frame, so below 60
// frames per second it lasts longer: it then counts for as many passes as its time holds, and the bar
// keeps its pace whatever the frame rate (at 30 frames per second the boot took twice as long).
class PassPace {
  public:
    explicit PassPace(double passSeconds) : passSeconds_(passSeconds), last_(engine::Time::time()) {}
    // Returns how many passes the time since the last call holds. At 30 frames per second 0.033 s
    // have gone by, about 2.1 passes, so a step of 0.01 becomes 0.021.
    float Next() {
        const double now = engine::Time::time();
        const double passes = (now - last_) / passSeconds_;
        last_ = now;
        // At least one pass, so the bar still moves when the clock shows less than a full pass.
        return static_cast<float>(std::max(1.0, passes));
    }

  private:
    double passSeconds_;
    double last_;
};

// The upper end is 0.1, where the data stage's range begins, so the ramp doesn't run past that
// stage's first report.
float RandomStop() {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.08f, 0.1f)(rng);
}

const char* ConfigErrorText(ConfigLoadException::ErrorType type) {
    using T = ConfigLoadException::ErrorType;
    switch (type) {
        case T::Network:
            return StartLoading::LH_NetworkErrorHint;
        case T::ParamInvalid:
            return StartLoading::ParamInvalidHint;
        case T::Timeout:
            return StartLoading::LH_TimeoutHint;
        case T::ServerError:
            return StartLoading::LH_ServerErrorHint;
        case T::ParseError:
            return StartLoading::LH_ParseErrorHint;
        case T::DataError:
            return StartLoading::LH_DataErrorHint;
    }
    // Reached for a value outside the named kinds. With no default in the switch, compilers can
    // warn when a new kind lacks its text.
    return StartLoading::LH_ErrorHint;
}

// Lands exactly on the target once it is within one step, in place of swinging around it: from
// 0.498 toward 0.5 with a step of 0.005 gives 0.5.
float MoveTowards(float current, float target, float step) {
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

}  // namespace

void StartLoading::SetStagesForTesting(BootStep boot, UpdateStep update) {
    bootStep = std::move(boot);
    updateStep = std::move(update);
}

const std::optional<std::string>& StartLoading::LastFailure() {
    return lastFailure;
}

void StartLoading::SetQuitOnFailure(bool quit) {
    quitOnFailure = quit;
}

void StartLoading::SetLevelAfterBoot(std::optional<std::string> packId) {
    levelAfterBoot = std::move(packId);
}

void StartLoading::SetChallengeAfterBoot(bool challenge) {
    challengeAfterBoot = challenge;
}

// Without a bar image the progress reads as 0.
float StartLoading::Bar() const {
    engine::Image* bar = progressBar.get();
    return bar ? bar->fillAmount() : 0.0f;
}

void StartLoading::SetBar(float value) {
    if (engine::Image* bar = progressBar.get()) bar->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void StartLoading::SetLoadingText(const std::string& text) {
    if (engine::Text* label = loadingText.get()) label->SetText(text);
}

void StartLoading::UpdateProgressText() {
    // The cast cuts the fraction off, so 0.756 shows as 75%.
    if (engine::Text* label = loadingProcessText.get())
        label->SetText(fmt::format("{}%", static_cast<int>(Bar() * 100.0f)));
}

void StartLoading::Start() {
    if (engine::Text* version = appVersionText.get()) version->SetText("v" + engine::Application::version());
    SetLoadingText("Initializing…");
    if (engine::GameObject* retry = retryButton.get()) retry->SetActive(false);
    engine::Task<void> run = DoStartLoading();
    // Ties the coroutine to this component, as the local task object goes out of scope here.
    run.BindTo(this);
}

void StartLoading::OnRetryButtonClicked() {
    engine::Debug::Log("[Loading] Retry button clicked");
    // Nothing is reset by hand: the reloaded scene brings a new component whose Start runs the
    // boot from the beginning.
    engine::SceneManager::LoadScene("Loading", engine::LoadSceneMode::Single);
}

void StartLoading::ShowFailure(const char* text) {
    SetLoadingText(text);
    if (engine::GameObject* retry = retryButton.get()) retry->SetActive(true);
    running_ = false;
    lastFailure = PlainText(text);
    // Comes last, so the failure text is already stored for whoever reads it after the quit.
    if (quitOnFailure) engine::Application::Quit();
}

engine::Task<void> StartLoading::DoStartLoading() {
    // Only ShowFailure sets this back to false; a boot that succeeds leaves the scene with it
    // still true.
    running_ = true;
    lastFailure.reset();
    try {
        // The opening ramp is the bar's own pace, apart from the data work on either side of it.
        engine::Debug::Log("[Loading] Opening ramp started");
        SetBar(0);
        float stop = RandomStop();
        PassPace openingPace(PassSeconds);
        while (Bar() < stop) {
            // The cap at the stop keeps a slow frame, which counts for several passes, from
            // overshooting it.
            SetBar(std::min(stop, Bar() + 0.01f * openingPace.Next()));
            UpdateProgressText();
            co_await engine::Delay(PassSeconds);
        }
        engine::Debug::Log("[Loading] Opening ramp done");

        SetLoadingText("Preparing…");
        // When the gate exists, the data work waits here until its panel is finished.
        if (DevToolsGate* debug = DevToolsGate::Current()) {
            engine::Task<void> finished = debug->AwaitDebugPanelFinished();
            co_await finished;
        }

        // The target starts at the bar's present place, so only reports above it count.
        targetProgress_ = Bar();
        latestMessage_.clear();
        SetLoadingText("Loading game data…");
        // The sinks hold the scene weakly: work left running by a retried boot may call them after
        // this scene is gone, and then they do nothing.
        engine::Ref<StartLoading> self(this);
        IBootLoadable::ProgressSink bootSink = [self](float r, const std::string& message) {
            StartLoading* scene = self.get();
            if (!scene) return;
            // Maps the loader's 0 to 1 onto 0.1 to 0.75: a report of 0.5 gives 0.425.
            float mapped = 0.1f + 0.65f * r;
            // Only a rise is taken, and its message with it, so a late or repeated lower report
            // can neither pull the target back nor change the text.
            if (mapped > scene->targetProgress_) {
                scene->targetProgress_ = mapped;
                scene->latestMessage_ = message;
            }
        };
        // Must outlive the smoothing task below, which watches it by reference.
        engine::Task<bool> boot =
            bootStep ? bootStep(bootSink) : SBootLoader::BootLoadGameDataAsync(bootSink);
        engine::Task<void> smoothing = SmoothProgressWhileWaiting(
            boot, [this] { return targetProgress_; }, [this] { return latestMessage_; }, 0.75f, 0.005f, 3.0f);
        co_await smoothing;
        // Smoothing never raises the stage's failure; this await does, and it also yields the
        // result.
        bool booted = co_await boot;
        // A plain false is turned into an exception so that it takes the same path as other
        // failures, with the network text.
        if (!booted)
            throw ConfigLoadException(ConfigLoadException::ErrorType::Network,
                                      "Configuration initialization returned failure");
        // The stage may finish without having reported its full range; the next one counts from
        // 0.75, so the bar is lifted there.
        if (Bar() < 0.75f) {
            SetBar(0.75f);
            if (engine::Text* label = loadingProcessText.get()) label->SetText("75%");
        }

        // Read only now, because the configuration is loaded by the boot stage.
        std::string pkgUrl = ConfigurationManager::Instance()->MetaConfig().pkgUrl.value_or("");
        engine::Debug::Log("[Loading] pkgUrl from config: " + pkgUrl);
        SetLoadingText("Checking for updates…");
        updateTargetProgress_ = Bar();
        updateLatestMessage_.clear();
        HotUpdateManager::ProgressCallback updateSink = [self](float r, const std::string& message) {
            StartLoading* scene = self.get();
            if (!scene) return;
            // The update's 0 to 1 fills 0.75 to 0.9: a report of 0.5 gives 0.825.
            float mapped = 0.75f + 0.15f * r;
            if (mapped > scene->updateTargetProgress_) {
                scene->updateTargetProgress_ = mapped;
                scene->updateLatestMessage_ = message;
            }
        };
        engine::Task<void> update = updateStep ? updateStep(pkgUrl, updateSink)
                                               : AssetsUpdater::StartAssetsUpdate(pkgUrl, updateSink);
        engine::Task<void> smoothingUpdate = SmoothProgressWhileWaiting(
            update, [this] { return updateTargetProgress_; }, [this] { return updateLatestMessage_; }, 0.9f,
            0.005f, 3.0f);
        co_await smoothingUpdate;
        co_await update;
        if (Bar() < 0.9f) {
            SetBar(0.9f);
            if (engine::Text* label = loadingProcessText.get()) label->SetText("90%");
        }

        SetLoadingText("Almost ready…");
        // Slower passes than in the opening ramp: 0.9 to 1 takes about ten of 0.05 s, half a
        // second.
        PassPace closingPace(0.05);
        while (Bar() < 1.0f) {
            SetBar(std::min(1.0f, Bar() + 0.01f * closingPace.Next()));
            UpdateProgressText();
            co_await engine::Delay(0.05);
        }
        if (engine::Text* label = loadingProcessText.get()) label->SetText("100%");
        SetLoadingText("Ready!");
        // Holds back the scene change until the debug panel has been closed.
        if (DevToolsGate* debug = DevToolsGate::Current()) {
            engine::Task<void> closed = debug->AwaitDebugPanelClosed();
            co_await closed;
        }
        engine::Task<void> done = LoadingDone();
        co_await done;
        co_return;
    } catch (const ConfigLoadException& e) {
        std::string text = engine::DescribeException(std::current_exception());
        engine::Debug::LogError(
            fmt::format("[Loading] Config load error ({}): {}", ErrorTypeName(e.Type()), text));
        platform::ErrorReporter::CaptureException(std::current_exception());
        ShowFailure(ConfigErrorText(e.Type()));
    } catch (const engine::OperationCanceledException&) {
        // A cancelled operation is shown to the player as a timeout.
        engine::Debug::LogError("[Loading] Timeout: " + engine::DescribeException(std::current_exception()));
        ShowFailure(LH_TimeoutHint);
    } catch (const HttpRequestException&) {
        engine::Debug::LogError("[Loading] Network error: " +
                                engine::DescribeException(std::current_exception()));
        ShowFailure(LH_NetworkErrorHint);
    } catch (...) {
        engine::Debug::LogError("[Loading] Unexpected error: " +
                                engine::DescribeException(std::current_exception()));
        engine::Debug::LogException(std::current_exception());
        ShowFailure(LH_ErrorHint);
    }
}

// Knows the task only through two questions, so a single body serves tasks of different result
// types. It runs in two phases: following the target while the task is pending, then catching up
// with the last target.
engine::Task<void> StartLoading::Smooth(std::function<bool()> pending, std::function<bool()> succeeded,
                                        std::function<float()> getTargetProgress,
                                        std::function<std::string()> getLatestMessage, float maxFillOnStall,
                                        float moveStep, float stallThreshold) {
    float lastTarget = getTargetProgress();
    float stallTimer = 0;
    bool stalling = false;
    PassPace pace(PassSeconds);
    while (pending()) {
        const float passes = pace.Next();
        float target = getTargetProgress();
        std::string message = getLatestMessage();
        // An exact comparison works because the target is a stored value that changes only when a
        // higher report comes in.
        if (target != lastTarget) {
            lastTarget = target;
            stallTimer = 0;
            stalling = false;
        } else {
            // Passes are turned back into seconds, so a threshold of 3 means about 3 seconds at
            // different frame rates.
            stallTimer += 0.016f * passes;
            if (stallTimer > stallThreshold && !stalling) {
                stalling = true;
                SetLoadingText(StallMessage);
            }
        }
        if (target > Bar()) {
            SetBar(MoveTowards(Bar(), target, moveStep * passes));
            UpdateProgressText();
            // While stalling, the last message is held back, or it would replace the stall text on
            // the next pass.
            if (!message.empty() && !stalling) SetLoadingText(message);
        } else if (stalling && Bar() < maxFillOnStall) {
            // With no news the bar creeps on by 0.001 per pass, about 0.06 a second, up to the
            // stage's end. It may thus run ahead of the target and then waits until the target
            // passes it.
            SetBar(std::min(maxFillOnStall, Bar() + 0.001f * passes));
            UpdateProgressText();
        }
        co_await engine::Delay(PassSeconds);
    }
    // After a failure the bar stays where it is; the caller's await of the task raises the error.
    if (!succeeded()) co_return;
    float target = getTargetProgress();
    // The margin of 0.001 ends the loop even if the image's fill doesn't match the target to the
    // last digit.
    while (Bar() < target - 0.001f) {
        SetBar(MoveTowards(Bar(), target, moveStep * pace.Next()));
        UpdateProgressText();
        co_await engine::Delay(PassSeconds);
    }
}

engine::Task<void> StartLoading::LoadingDone() {
    // The challenge wins over a plain level; it gets the pack as an optional, which may be empty.
    if (challengeAfterBoot) {
        engine::Task<void> challenge = LevelEntry::StartChallengeAsync(LevelAfterBoot());
        co_await challenge;
    } else if (LevelAfterBoot()) {
        engine::Task<void> level = LevelEntry::StartAsync(*LevelAfterBoot());
        co_await level;
    } else {
        engine::Task<void> loading =
            engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
        co_await loading;
    }
    // The boot scene is gone now: nothing here may touch this component.
    EventManager::UserActionsEvent(UserActionsType::Login, engine::Decimal(1), "", "", true);
    engine::Debug::Log("[Loading] User action Login recorded");
    // Reached only after the next scene has been opened, as a failed load throws past this line.
    UpdateOnlineTime::Instance()->StartLoop();
}

}  // namespace game
