// Analytics of play: one game session per run, with a heartbeat every 30 s of game time and a closing
// report on quit, and one progress record for each step of play inside an image pack's chapter.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Store/QvbGameProgressEventData.h"
#include "game/Store/QvbGameSessionEventData.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

class QvbBaseData;

class GamePlayActionBIManager : public MonoSingleton<GamePlayActionBIManager>, public IDontDestroyOnLoad {
  public:
    static constexpr float ReportInterval = 30.0f;

    // A new session (a random GUID), published as the opening report; the heartbeat starts. A second
    // call replaces the open session without closing it.
    void StartGameSession();
    // Closes the session: the heartbeat stops and, with a session open, the closing report (play
    // time, end time, reason, date breakdown) is published.
    void ExitGame(const std::string& reason);
    // A level starts: chapterId is the sub-level - 1, sectionId the unlocked resource (0 for none),
    // totalLevels the chapter's resource count. Entering the same chapter again counts an attempt.
    void EnterChapter(const std::string& packageId, int chapterId, int sectionId, int totalLevels);
    // The star bar moved on to the next section (the unlocked resource + 1).
    void NextLevelSection(int sectionId);
    // A section's star was reached.
    void CompleteLevelSection(int score, int starsEarned);
    // The player revived; `type` names the way.
    void ResurrectionLevelSection(const std::string& type);
    // The level was lost (the game-over event).
    void FailedLevel(int score, int starsEarned);
    // The chapter was won (the win screen) or given up for good (the final game-over panel).
    void CompleteChapter(int score, int starsEarned);
    // Publishes any record.
    void LogEvent(const QvbBaseData& eventData);

    [[nodiscard]] const QvbGameSessionEventData* CurrentSession() const { return currentSession.get(); }
    [[nodiscard]] bool HeartbeatRunning() const { return cts != nullptr; }
    [[nodiscard]] int CurrentChapterAttempted() const { return currentChapterAttempted; }

  protected:
    void OnDestroy() override;

  private:
    void StopHeartbeat();
    engine::Task<void> HeartbeatLoop(engine::CancellationToken token);
    void PublishSectionEnd(GamePlayAction action, bool success, int score, int starsEarned);

    std::shared_ptr<QvbGameSessionEventData> currentSession;  // shared by a clone
    std::optional<std::string> currentPackageId;
    int currentChapterId = 0;
    int currentSectionId = 0;
    int currentChapterAttempted = 0;
    int currentSectionAttempted = 0;
    double currentSectionStartTime = 0.0;  // real time since start, seconds
    double currentChapterStartTime = 0.0;
    std::shared_ptr<engine::CancellationTokenSource> cts;
};

}  // namespace game
