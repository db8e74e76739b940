// Analytics of play: a session id per game start, and a progress record for each step of play inside
// an image pack's chapter.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Store/QvbGameProgressEventData.h"

#include <optional>
#include <string>

namespace game {

class GamePlayActionBIManager : public MonoSingleton<GamePlayActionBIManager>, public IDontDestroyOnLoad {
  public:
    // A new session id, published and kept as the current session.
    void StartGameSession();
    // The level was lost: publishes the section's time and attempts; score and stars go to the
    // session totals. The game-over event calls it.
    void FailedLevel(int score, int starsEarned);
    // The chapter was won (the win screen) or given up for good (the final game-over panel).
    void CompleteChapter(int score, int starsEarned);
    [[nodiscard]] int ChaptersCompleted() const { return chaptersCompleted_; }
    // A level starts: chapterId is the sub-level - 1, sectionId the unlocked resource (0 for none),
    // totalLevels the chapter's resource count. Entering the same chapter again counts an attempt.
    void EnterChapter(const std::string& packageId, int chapterId, int sectionId, int totalLevels);
    // The star bar moved on to the next section (the unlocked resource + 1).
    void NextLevelSection(int sectionId);
    // A section's star was reached.
    void CompleteLevelSection(int score, int starsEarned);
    // The player revived; `type` names the way.
    void ResurrectionLevelSection(const std::string& type);

    [[nodiscard]] const std::string& CurrentSessionId() const { return sessionId_; }
    [[nodiscard]] int TotalScore() const { return totalScore_; }
    [[nodiscard]] int TotalStarsEarned() const { return totalStarsEarned_; }
    [[nodiscard]] int ChaptersAttempted() const { return chaptersAttempted_; }
    [[nodiscard]] int CurrentChapterAttempted() const { return currentChapterAttempted_; }

  private:
    void PublishSectionEnd(GamePlayAction action, bool success, int score, int starsEarned);
    std::string sessionId_;
    std::optional<std::string> currentPackageId_;
    int currentChapterId_ = 0;
    int currentSectionId_ = 0;
    int currentSectionAttempted_ = 0;
    int currentChapterAttempted_ = 0;
    double currentChapterStartTime_ = 0.0;  // real time since start, seconds
    int chaptersAttempted_ = 0;
    double currentSectionStartTime_ = 0.0;  // real time since start, seconds
    int totalScore_ = 0;
    int chaptersCompleted_ = 0;
    int totalStarsEarned_ = 0;
};

}  // namespace game
