/*
 * Turns steps of play into analytics records and keeps running totals for one open session.
 * Chapter and section calls publish a record from the current position, clocks and attempt
 * counters, and several of them also update the session, which the heartbeat and the closing
 * report then send. Without an open session the progress records still go out and only the totals
 * are skipped. EnterChapter has to come first, since it sets the position and clocks that later
 * records use.
 */
#include "game/Store/GamePlayActionBIManager.h"

#include "game/Store/QvbPublisher.h"

#include "engine/async/Async.h"
#include "engine/core/Time.h"
#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"

namespace game {

namespace {

double Now() {
    return engine::Time::realtimeSinceStartup();
}

int WholeSeconds(double seconds) {
    return static_cast<int>(seconds);  // towards zero
}

}  // namespace

void GamePlayActionBIManager::StartGameSession() {
    currentSession = std::make_shared<QvbGameSessionEventData>(engine::Guid::NewGuid().ToString());
    engine::Debug::Log("[GamePlayActionBIManager] Game session " + currentSession->SessionId);
    QvbPublisher::PublishEvent(*currentSession);
    // An old loop must be cancelled through its own token: it would find the new session open and
    // keep beating beside the new loop.
    StopHeartbeat();
    cts = std::make_shared<engine::CancellationTokenSource>();
    HeartbeatLoop(cts->Token()).BindTo(this).Forget();
}

engine::Task<void> GamePlayActionBIManager::HeartbeatLoop(engine::CancellationToken token) {
    // Game time: no heartbeat while the game's time scale is 0.
    co_await engine::Delay(ReportInterval, engine::Clock::Game, token);
    while (currentSession && !token.IsCancellationRequested()) {
        // Each beat is a separate record under the same session id, so the open session isn't
        // altered. Play time is measured from the open session's start, not the beat's.
        QvbGameSessionEventData beat(currentSession->SessionId);
        beat.LastPackageId = currentSession->LastPackageId;
        beat.LastChapterId = currentSession->LastChapterId;
        beat.LastSectionId = currentSession->LastSectionId;
        beat.ChaptersCompleted = currentSession->ChaptersCompleted;
        beat.ChaptersAttempted = currentSession->ChaptersAttempted;
        beat.TotalScore = currentSession->TotalScore;
        beat.TotalStarsEarned = currentSession->TotalStarsEarned;
        beat.UpdateTotalPlayTime(WholeSeconds(Now() - currentSession->SessionStartRealtime));
        QvbPublisher::PublishEvent(beat);
        co_await engine::Delay(ReportInterval, engine::Clock::Game, token);
    }
}

void GamePlayActionBIManager::StopHeartbeat() {
    if (!cts) return;
    // The member is emptied before Cancel, so code that runs during the cancellation already sees
    // the heartbeat as stopped.
    std::shared_ptr<engine::CancellationTokenSource> source = std::move(cts);
    source->Cancel();
}

void GamePlayActionBIManager::ExitGame(const std::string& reason) {
    StopHeartbeat();
    // A second call ends here, so a session gets one closing report at most.
    if (!currentSession) return;
    currentSession->UpdateTotalPlayTime(WholeSeconds(Now() - currentSession->SessionStartRealtime));
    currentSession->EndSession(reason);
    QvbPublisher::PublishEvent(*currentSession);
    currentSession.reset();
}

void GamePlayActionBIManager::OnDestroy() {
    // The session stays open; only the heartbeat ends with the manager.
    StopHeartbeat();
}

void GamePlayActionBIManager::LogEvent(const QvbBaseData& eventData) {
    QvbPublisher::PublishEvent(eventData);
}

// A section's end, won or lost: its score and stars also count towards the session's totals.
void GamePlayActionBIManager::PublishSectionEnd(GamePlayAction action, bool success, int score,
                                                int starsEarned) {
    // Records the position at the moment of the call, so a section's end must be reported before
    // NextLevelSection moves on.
    QvbGameProgressEventData record(currentPackageId, currentChapterId, currentSectionId, action);
    record.IsSuccess = success;
    record.Score = score;
    record.StarsEarned = starsEarned;
    record.TimeSpentSeconds = WholeSeconds(Now() - currentSectionStartTime);
    record.AttemptCount = currentSectionAttempted;
    QvbPublisher::PublishEvent(record);
    if (currentSession) {
        currentSession->TotalScore += score;
        currentSession->TotalStarsEarned += starsEarned;
    }
}

void GamePlayActionBIManager::EnterChapter(const std::string& packageId, int chapterId, int sectionId,
                                           int totalLevels) {
    // Compared before the position is overwritten below. The first entry gives 0 and entering the
    // same chapter again gives 1, then 2; another chapter or package starts again at 0.
    if (currentPackageId == packageId && currentChapterId == chapterId)
        ++currentChapterAttempted;
    else
        currentChapterAttempted = 0;
    // Chapter and section share a start time here; NextLevelSection later restarts only the
    // section clock.
    currentChapterStartTime = currentSectionStartTime = Now();
    currentPackageId = packageId;
    currentChapterId = chapterId;
    currentSectionId = sectionId;
    QvbGameProgressEventData record(currentPackageId, currentChapterId, currentSectionId,
                                    GamePlayAction::ChapterEnter);
    record.TotalLevels = totalLevels;
    QvbPublisher::PublishEvent(record);
    if (currentSession) {
        currentSession->LastPackageId = currentPackageId;
        currentSession->LastChapterId = currentChapterId;
        currentSession->LastSectionId = currentSectionId;
        ++currentSession->ChaptersAttempted;
    }
}

void GamePlayActionBIManager::NextLevelSection(int sectionId) {
    currentSectionId = sectionId;
    currentSectionAttempted = 0;
    currentSectionStartTime = Now();
    QvbPublisher::PublishEvent(QvbGameProgressEventData(currentPackageId, currentChapterId, currentSectionId,
                                                        GamePlayAction::LevelSectionNext));
}

void GamePlayActionBIManager::CompleteLevelSection(int score, int starsEarned) {
    PublishSectionEnd(GamePlayAction::LevelSectionCompleted, true, score, starsEarned);
}

void GamePlayActionBIManager::ResurrectionLevelSection(const std::string& type) {
    // Raised before the record is filled, so the first revival after NextLevelSection reports 1.
    // The section clock runs on, and the reported time includes play before the revival.
    ++currentSectionAttempted;
    QvbGameProgressEventData record(currentPackageId, currentChapterId, currentSectionId,
                                    GamePlayAction::LevelResurrection);
    record.IsSuccess = false;
    record.Resurrection = type;
    record.TimeSpentSeconds = WholeSeconds(Now() - currentSectionStartTime);
    record.AttemptCount = currentSectionAttempted;
    QvbPublisher::PublishEvent(record);
}

void GamePlayActionBIManager::FailedLevel(int score, int starsEarned) {
    PublishSectionEnd(GamePlayAction::LevelFailed, false, score, starsEarned);
}

void GamePlayActionBIManager::CompleteChapter(int score, int starsEarned) {
    QvbGameProgressEventData record(currentPackageId, currentChapterId, currentSectionId,
                                    GamePlayAction::ChapterCompleted);
    record.IsSuccess = true;
    record.Score = score;
    record.StarsEarned = starsEarned;
    // Uses the chapter clock and chapter attempts, where the section records use the section's.
    record.TimeSpentSeconds = WholeSeconds(Now() - currentChapterStartTime);
    record.AttemptCount = currentChapterAttempted;
    QvbPublisher::PublishEvent(record);
    if (currentSession) {
        ++currentSession->ChaptersCompleted;
        currentSession->TotalScore += score;
        currentSession->TotalStarsEarned += starsEarned;
    }
}

}  // namespace game
