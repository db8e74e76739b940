// Stand-ins for the tutorial's guide overlay and the art record it is built from: a recording overlay
// that keeps every call the lesson runner makes, and helpers that install it and give the tutorial's
// saved progress the state a test needs. Header only: the tests that use it link the game.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/UserGameDataController.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingContent.h"
#include "game/Onboarding/OnboardingOverlay.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class RecordingOverlay : public engine::ComponentBase<RecordingOverlay>, public game::OnboardingOverlay {
  public:
    // One line per call: "show strong <text> confirm=<0|1> <confirm key>", "hide", "exit", "success <text>",
    // "text <text>", "suspend 0|1", "track", "track-world", "track-centred", "recommend".
    std::vector<std::string> calls;
    bool visible = false;
    bool entranceComplete = true;
    bool canSkip = true;
    // Exits finish at once unless held; a held exit waits for FinishExit.
    bool holdExits = false;
    // Hide calls are ignored: a screen under test sees the guide until the test hides it.
    bool stayVisible = false;
    std::function<void()> pendingExit;
    std::function<void()> confirm;
    std::string text;
    engine::RectTransform* tracked = nullptr;

    void Show(bool isStrong, const std::string& t, bool showConfirm, game::FingerMoveType,
              std::function<void()> callback, const std::string& confirmationKey) override {
        visible = true;
        text = t;
        confirm = std::move(callback);
        calls.push_back(std::string("show ") + (isStrong ? "strong " : "weak ") + t +
                        " confirm=" + (showConfirm ? "1 " : "0 ") + confirmationKey);
    }
    void Hide() override {
        if (stayVisible) return;
        visible = false;
        pendingExit = nullptr;
        calls.push_back("hide");
    }
    void Exit(bool, std::function<void()> completed) override {
        calls.push_back("exit");
        if (holdExits) {
            pendingExit = std::move(completed);
            return;
        }
        visible = false;
        if (completed) completed();
    }
    void FinishExit() {
        visible = false;
        if (auto done = std::exchange(pendingExit, nullptr)) done();
    }
    void Success(const std::string& t) override {
        text = t;
        calls.push_back("success " + t);
    }
    void SetText(const std::string& t) override {
        text = t;
        calls.push_back("text " + t);
    }
    void SetSuspended(bool value) override { calls.push_back(value ? "suspend 1" : "suspend 0"); }
    // The camera the last world tracking looked through.
    engine::Camera* worldCamera = nullptr;
    void Track(engine::RectTransform* target) override {
        tracked = target;
        calls.push_back("track");
    }
    void TrackWorld(const engine::Bounds&, engine::Camera* camera) override {
        worldCamera = camera;
        calls.push_back("track-world");
    }
    void TrackCentered() override { calls.push_back("track-centred"); }
    void Recommend(engine::RectTransform*) override { calls.push_back("recommend"); }
    [[nodiscard]] bool IsVisible() const override { return visible && gameObject()->activeInHierarchy(); }
    [[nodiscard]] bool EntranceComplete() const override { return entranceComplete; }
    [[nodiscard]] bool CanSkip() const override { return canSkip; }
    [[nodiscard]] engine::Transform* Root() const override {
        return const_cast<RecordingOverlay*>(this)->transform();
    }
    [[nodiscard]] int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls)
            if (c.starts_with(prefix)) ++n;
        return n;
    }
};

// Installs the recording overlay and an art record in `overrideDir` (a test's own folder), so that the
// runner builds its overlay; answers nothing: the overlay is RecordingOverlay::Last() once built.
inline RecordingOverlay*& LastOverlay() {
    static RecordingOverlay* last = nullptr;
    return last;
}

inline void InstallRecordingOverlay(const std::filesystem::path& overrideDir) {
    std::filesystem::create_directories(overrideDir);
    std::ofstream(overrideDir / "OnboardingContent.json")
        << R"({"Angel":"Anim2D/Angel","SkeletonMaterial":"Angel","Hand":"UI/Hand","Font":"Latin"})";
    engine::Resources::SetOverrideDir(overrideDir);
    LastOverlay() = nullptr;
    game::OnboardingRunner::SetOverlayFactory([](engine::GameObject* parent, const game::OnboardingContent&) {
        engine::GameObject* go = engine::GameObject::Create("AngelGuideCanvas", parent->transform());
        auto* overlay = go->AddComponent<RecordingOverlay>();
        LastOverlay() = overlay;
        return static_cast<game::OnboardingOverlay*>(overlay);
    });
}

inline void UninstallRecordingOverlay() {
    game::OnboardingRunner::SetOverlayFactory({});
    game::OnboardingRunner::SetEvaluationForTests({});
    engine::Resources::SetOverrideDir(std::nullopt);
    LastOverlay() = nullptr;
}

// The recording overlay for one scope.
struct ScopedRecordingOverlay {
    explicit ScopedRecordingOverlay(const std::filesystem::path& overrideDir) {
        InstallRecordingOverlay(overrideDir);
    }
    ~ScopedRecordingOverlay() { UninstallRecordingOverlay(); }
    ScopedRecordingOverlay(const ScopedRecordingOverlay&) = delete;
    ScopedRecordingOverlay& operator=(const ScopedRecordingOverlay&) = delete;
};

// A real choice dialog open for one scope (no owner): the tutorial's gates refuse every gift and every
// element outside it while it is open.
struct ScopedChoiceDialog {
    ScopedChoiceDialog()
        : dialog(game::OnboardingChoiceDialog::Open(nullptr, "SkipTitle", "SkipExplanation", {},
                                                    {{"KeepTeaching", {}}})) {}
    ~ScopedChoiceDialog() {
        if (game::OnboardingChoiceDialog::Active() == dialog) dialog->Close();
    }
    ScopedChoiceDialog(const ScopedChoiceDialog&) = delete;
    ScopedChoiceDialog& operator=(const ScopedChoiceDialog&) = delete;
    game::OnboardingChoiceDialog* dialog;
};

// The recording overlay built by the runner and shown with a weak hint (it blocks nothing), for
// screens that give way to a visible guide. It stays shown whatever the runner does until the test
// clears stayVisible and hides it.
inline RecordingOverlay* ShowRecordingOverlay(const std::filesystem::path& overrideDir) {
    InstallRecordingOverlay(overrideDir);
    game::OnboardingRunner* runner = game::OnboardingRunner::Ensure();
    const std::optional<game::OnboardingRule> hint = game::OnboardingRunner::Rule("opening-hint");
    if (runner && hint) runner->Present(&*hint, "DateWaiting", "dock", nullptr, nullptr, false);
    if (RecordingOverlay* overlay = LastOverlay()) overlay->stayVisible = true;
    return LastOverlay();
}

// The tutorial's saved progress (the player's game data must be loaded).
inline game::OnboardingProgress& Progress() {
    return game::UserGameDataController::GetUserGameData()->onboarding;
}

// The growth lesson is done (the configuration ready, so the lessons follow it): the gift-level fail
// page becomes the failure-growth lesson's window when it opens.
inline void CompleteGrowthLesson() {
    game::AppConfig::Manager().MarkReadyForTesting();
    game::OnboardingProgress& p = Progress();
    if (std::find(p.CompletedGuides.begin(), p.CompletedGuides.end(), "growth") == p.CompletedGuides.end())
        p.CompletedGuides.push_back("growth");
}

// The failure-growth lesson has granted its free draw of the box.
inline void GrantFailureGrowthDraw(int boxId) {
    game::AppConfig::Manager().MarkReadyForTesting();  // the lessons follow the configuration once ready
    game::OnboardingProgress& p = Progress();
    p.FailureGrowthDrawGranted = true;
    p.FailureGrowthDrawBoxId = boxId;
}

}  // namespace testing_support
