/*
 * Answers each query by scanning the list the loader holds at that moment; nothing is cached here,
 * so a result can change between two calls as records arrive or time passes. List queries go
 * through Filter and keep the loaded order, while single lookups return the first match or null.
 * The static window tests compare a record's dates with the current UTC time and do not all treat
 * an unset date alike, so the choice of test matters.
 */
#include "game/LiveFeatures/ActivityManager.h"

#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/LiveFeatures/ActivitysAddressableManager.h"

#include "engine/json/DateTime.h"

#include <algorithm>

namespace game {

namespace {

using engine::DateTime;

DateTime Now() {
    return DateTime::UtcNow();
}

// An unset date is the minimum value, which sorts before every real time. Comparisons must ask
// this first wherever unset is to mean unbounded.
bool IsSet(const DateTime& d) {
    return d != DateTime::MinValue();
}

// Inside start..end (both ends included); an unset end bounds nothing.
bool InWindow(const DateTime& start, const DateTime& end) {
    // One reading serves both ends, so the clock cannot move between the two comparisons.
    const DateTime now = Now();
    if (IsSet(start) && now < start) return false;
    if (IsSet(end) && end < now) return false;
    return true;
}

// Drops null entries before calling keep, so predicates may take a reference and callers may
// dereference the elements of the result unchecked.
template <class Keep>
ActivityManager::ActivityList Filter(const ActivityManager::ActivityList& all, Keep&& keep) {
    ActivityManager::ActivityList out;
    for (const auto& e : all)
        if (e && keep(*e)) out.push_back(e);
    return out;
}

}  // namespace

ActivityManager& ActivityManager::Instance() {
    static ActivityManager instance;
    return instance;
}

ActivityManager::ActivityList ActivityManager::GetAllFestivalEvents() const {
    // Without a loader the list is empty, so queries made early find nothing instead of failing.
    ActivitysAddressableManager* loaded = ActivitysAddressableManager::Existing();
    return loaded ? loaded->GetActivitySO() : ActivityList{};
}

ActivityManager::ActivityList ActivityManager::GetFestivalEventsByType(ActivityType eventType) const {
    return Filter(GetAllFestivalEvents(), [&](const ActivitySO& e) { return e.eventType == eventType; });
}

ActivityManager::ActivityList ActivityManager::GetNormalFestivalEvents(ActivityType eventType) const {
    return Filter(GetAllFestivalEvents(), [&](const ActivitySO& e) {
        // The resident test is needed beside the period test: a resident record's end is the
        // minimum date, so the period test alone would reject it.
        return e.eventType == eventType && (IsDuringPeriodEvent(e) || IsResidentEvent(e)) && !e.isEventGroup;
    });
}

ActivityManager::ActivityList ActivityManager::GetFestivalEventsByTypeAndTimeRange(
    ActivityType eventType) const {
    // One copy of the list serves both the filter and the group lookup, and it keeps alive the
    // records behind the raw pointers that find returns.
    const ActivityList all = GetAllFestivalEvents();
    const DateTime now = Now();
    auto find = [&all](const std::string& id) -> const ActivitySO* {
        for (const auto& e : all)
            if (e && e->id == id) return e.get();
        return nullptr;
    };
    return Filter(all, [&](const ActivitySO& e) {
        if (e.eventType != eventType) return false;
        const ActivityDetailModel& d = e.eventDetail;
        // A parent id that is present but empty counts as no group.
        const bool member = e.parentEventGroupId && !e.parentEventGroupId->empty();
        // Members and groups pass even with a future start, because their window is decided
        // further down. A group starting tomorrow is kept when isUseGroupDateTime is off and
        // dropped by the last test when it is on.
        if (!member && !e.isEventGroup && IsSet(d.startTime) && d.startTime > now) return false;
        // The record's own end applies to members too: one that ended yesterday is dropped even if
        // its group runs until next week.
        if (IsSet(d.endTime) && d.endTime < now) return false;
        if (member && !e.isEventGroup) {
            const ActivitySO* group = find(*e.parentEventGroupId);
            if (!group) return false;  // its window is not known
            // With the group's window in use the member's own start is ignored, so a member
            // starting tomorrow is kept while its group is already running.
            const ActivityDetailModel& window = group->isUseGroupDateTime ? group->eventDetail : d;
            if (!InWindow(window.startTime, window.endTime)) return false;
        }
        if (e.isEventGroup && e.isUseGroupDateTime && !InWindow(d.startTime, d.endTime)) return false;
        return true;
    });
}

std::shared_ptr<ActivitySO> ActivityManager::GetFestivalEventByID(std::string_view festivalEventId) const {
    // The list is a temporary, but the returned shared pointer keeps the record alive beyond it.
    for (const auto& e : GetAllFestivalEvents())
        if (e && e->id == festivalEventId) return e;
    return nullptr;
}

// The result points into the record's levelRewards and does not keep the record alive; it is valid
// only while something else, such as the loaded list, holds that record.
const LevelRewardModel* ActivityManager::GetRewardLevel(std::string_view festivalEventId,
                                                        double accumulateValue) const {
    std::shared_ptr<ActivitySO> e = GetFestivalEventByID(festivalEventId);
    if (!e) return nullptr;
    for (const LevelRewardModel& level : e->levelRewards)
        if (static_cast<double>(level.accumulateValue) == accumulateValue) return &level;
    return nullptr;
}

std::shared_ptr<ActivitySO> ActivityManager::GetParentFestivalEventByID(std::string_view parentEventId,
                                                                        std::string_view childEventId) const {
    std::shared_ptr<ActivitySO> parent = GetFestivalEventByID(parentEventId);
    if (!parent || !parent->isEventGroup) return nullptr;
    // The group's own list decides here and the child's parentEventGroupId is not read.
    // GetSubFestivalEvents goes the other way, so the two agree only if the records do.
    const auto& ids = parent->subFestivalEventIds;
    return std::find(ids.begin(), ids.end(), childEventId) != ids.end() ? parent : nullptr;
}

ActivityManager::ActivityList ActivityManager::GetSubFestivalEvents(std::string_view parentEventId) const {
    return Filter(GetAllFestivalEvents(), [&](const ActivitySO& e) {
        return e.parentEventGroupId && *e.parentEventGroupId == parentEventId;
    });
}

std::shared_ptr<ActivitySO> ActivityManager::GetFestivalEventByImagePackId(
    std::string_view imagePackId) const {
    for (const auto& e : GetAllFestivalEvents()) {
        if (!e) continue;
        const Reward& prize = e->GrandFinalReward.reward;
        // The type is checked along with the key, so a prize of another type with the same key
        // does not match. The show period is used, so an activity past its end is still found
        // until its showEndTime.
        if (prize.Type == PrizeType::IMAGEPACK && prize.Key == imagePackId &&
            (IsDuringShowPeriodEvent(*e) || IsResidentEvent(*e)))
            return e;
    }
    return nullptr;
}

std::vector<ImgPackageData> ActivityManager::GetImgPackageDatasInGrandFinalReward(
    const ActivityList& festivalEvents) const {
    std::vector<ImgPackageData> out;
    for (const auto& e : festivalEvents) {
        if (!e) continue;
        // Keys that resolve to no package are skipped, so the result can be shorter than the input
        // and must not be matched to it by index.
        if (std::optional<ImgPackageData> pack =
                PackageDataProxyUtil::GetPackageInfoById(e->GrandFinalReward.reward.Key))
            out.push_back(std::move(*pack));
    }
    return out;
}

std::shared_ptr<ActivitySO> ActivityManager::GetSignInFestivalEvent(ActivityType eventType) const {
    for (const auto& e : GetFestivalEventsByType(eventType))
        if (IsDuringPeriodEvent(*e)) return e;
    return nullptr;
}

ActivityManager::ActivityList ActivityManager::GetResidentFestivalEvents(ActivityType eventType) const {
    return Filter(GetAllFestivalEvents(),
                  [&](const ActivitySO& e) { return e.eventType == eventType && IsResidentEvent(e); });
}

ActivityManager::ActivityList ActivityManager::GetResidentFestivalEvents() const {
    return Filter(GetAllFestivalEvents(), [](const ActivitySO& e) { return IsResidentEvent(e); });
}

// Statuses are not exclusive: an activity can pass both Ongoing and OngoingShow, so this answers
// one question and does not classify the record.
bool ActivityManager::IsValid(const ActivitySO& e, ActivityStatus validityPeriod) {
    switch (validityPeriod) {
        case ActivityStatus::NotStart:
            return IsBeforeStartTimeAfterShowStartTimeEvent(e);
        case ActivityStatus::Ongoing:
            return IsDuringPeriodEvent(e);
        case ActivityStatus::OngoingEnded:
            return IsAfterEndTimeBeforeShowEndTimeEvent(e);
        case ActivityStatus::Ended:
            return IsAfterShowEndTimeEvent(e);
        case ActivityStatus::Resident:
            return IsResidentEvent(e);
        case ActivityStatus::OngoingShow:
            return IsDuringShowPeriodEvent(e);
        default:
            return false;
    }
}

// Strict at both ends: at startTime itself the activity already counts as running.
bool ActivityManager::IsBeforeStartTimeAfterShowStartTimeEvent(const ActivitySO& e) {
    return e.eventDetail.showStartTime < Now() && Now() < e.eventDetail.startTime;
}

// Unset dates are compared as they are. An unset start is always past, but an unset end makes the
// test fail: a start of 1 May with no end is never running.
bool ActivityManager::IsDuringPeriodEvent(const ActivitySO& e) {
    return e.eventDetail.startTime <= Now() && Now() <= e.eventDetail.endTime;
}

bool ActivityManager::IsAfterEndTimeBeforeShowEndTimeEvent(const ActivitySO& e) {
    return e.eventDetail.endTime < Now() && Now() < e.eventDetail.showEndTime;
}

bool ActivityManager::IsAfterShowEndTimeEvent(const ActivitySO& e) {
    // Without the IsSet test the minimum date would always lie in the past, and every resident
    // activity would count as ended.
    return IsSet(e.eventDetail.showEndTime) && e.eventDetail.showEndTime < Now();
}

bool ActivityManager::IsResidentEvent(const ActivitySO& e) {
    const ActivityDetailModel& d = e.eventDetail;
    // One set date is enough to fail: a record with only an endTime is not resident, though it
    // counts as running until then.
    return !IsSet(d.showStartTime) && !IsSet(d.startTime) && !IsSet(d.endTime) && !IsSet(d.showEndTime);
}

// Reads only the two show dates. A resident record fails it, which is why
// GetFestivalEventByImagePackId asks for residents separately.
bool ActivityManager::IsDuringShowPeriodEvent(const ActivitySO& e) {
    return e.eventDetail.showStartTime <= Now() && Now() <= e.eventDetail.showEndTime;
}

}  // namespace game
