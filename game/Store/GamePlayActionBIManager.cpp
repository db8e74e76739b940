#include "game/Store/GamePlayActionBIManager.h"

#include "game/Store/QvbGameProgressEventData.h"
#include "game/Store/QvbPublisher.h"

#include "engine/core/Time.h"
#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"

namespace game {

// A section's end, won or lost: its score and stars also count towards the session's totals.
void GamePlayActionBIManager::PublishSectionEnd(GamePlayAction action, bool success, int score,
                                                int starsEarned) {
    QvbGameProgressEventData record(currentPackageId_, currentChapterId_, currentSectionId_, action);
    record.IsSuccess = success;
    record.Score = score;
    record.StarsEarned = starsEarned;
    record.TimeSpentSeconds =
        static_cast<int>(engine::Time::realtimeSinceStartup() - currentSectionStartTime_);
    record.AttemptCount = currentSectionAttempted_;
    QvbPublisher::PublishEvent(record);
    if (!sessionId_.empty()) {
        totalScore_ += score;
        totalStarsEarned_ += starsEarned;
    }
}

void GamePlayActionBIManager::StartGameSession() {
    sessionId_ = engine::Guid::NewGuid().ToString();
    QvbPublisher::PublishEvent(QvbLogInfoData("GameSession", sessionId_, 0.0));
    engine::Debug::Log("[GamePlayActionBIManager] Game session " + sessionId_);
}

void GamePlayActionBIManager::FailedLevel(int score, int starsEarned) {
    PublishSectionEnd(GamePlayAction::LevelFailed, false, score, starsEarned);
}

void GamePlayActionBIManager::CompleteChapter(int score, int starsEarned) {
    QvbGameProgressEventData record(currentPackageId_, currentChapterId_, currentSectionId_,
                                    GamePlayAction::ChapterCompleted);
    record.IsSuccess = true;
    record.Score = score;
    record.StarsEarned = starsEarned;
    record.TimeSpentSeconds =
        static_cast<int>(engine::Time::realtimeSinceStartup() - currentChapterStartTime_);
    record.AttemptCount = currentChapterAttempted_;
    QvbPublisher::PublishEvent(record);
    if (!sessionId_.empty()) {
        ++chaptersCompleted_;
        totalScore_ += score;
        totalStarsEarned_ += starsEarned;
    }
}

void GamePlayActionBIManager::EnterChapter(const std::string& packageId, int chapterId, int sectionId,
                                           int totalLevels) {
    if (currentPackageId_ == packageId && currentChapterId_ == chapterId)
        ++currentChapterAttempted_;
    else
        currentChapterAttempted_ = 0;
    currentChapterStartTime_ = currentSectionStartTime_ = engine::Time::realtimeSinceStartup();
    currentPackageId_ = packageId;
    currentChapterId_ = chapterId;
    currentSectionId_ = sectionId;
    QvbGameProgressEventData record(currentPackageId_, currentChapterId_, currentSectionId_,
                                    GamePlayAction::ChapterEnter);
    record.TotalLevels = totalLevels;
    QvbPublisher::PublishEvent(record);
    if (!sessionId_.empty()) ++chaptersAttempted_;
}

void GamePlayActionBIManager::NextLevelSection(int sectionId) {
    currentSectionId_ = sectionId;
    currentSectionAttempted_ = 0;
    currentSectionStartTime_ = engine::Time::realtimeSinceStartup();
    QvbPublisher::PublishEvent(QvbGameProgressEventData(currentPackageId_, currentChapterId_,
                                                        currentSectionId_, GamePlayAction::LevelSectionNext));
}

void GamePlayActionBIManager::CompleteLevelSection(int score, int starsEarned) {
    PublishSectionEnd(GamePlayAction::LevelSectionCompleted, true, score, starsEarned);
}

void GamePlayActionBIManager::ResurrectionLevelSection(const std::string& type) {
    ++currentSectionAttempted_;
    QvbGameProgressEventData record(currentPackageId_, currentChapterId_, currentSectionId_,
                                    GamePlayAction::LevelResurrection);
    record.IsSuccess = false;
    record.Resurrection = type;
    record.TimeSpentSeconds =
        static_cast<int>(engine::Time::realtimeSinceStartup() - currentSectionStartTime_);
    record.AttemptCount = currentSectionAttempted_;
    QvbPublisher::PublishEvent(record);
}

}  // namespace game
