#include "game/Onboarding/OnboardingDrawEntitlements.h"

#include "game/Economy/RewardController.h"

#include "engine/log/Debug.h"

#include <exception>
#include <string>

namespace game {

namespace {

struct Entitlement {
    bool granted = false;
    int boxId = 0;
    bool settled = false;
    bool revealReported = false;
};

Entitlement growth_;
Entitlement failureGrowth_;
bool running_ = false;

Entitlement* Of(OnboardingDrawSource source) {
    switch (source) {
        case OnboardingDrawSource::Growth:
            return &growth_;
        case OnboardingDrawSource::FailureGrowth:
            return &failureGrowth_;
        default:
            return nullptr;
    }
}

bool Offers(const Entitlement& e, int boxId, bool anyBox) {
    return e.granted && !e.settled && (e.boxId == boxId || (anyBox && e.boxId == 0));
}

}  // namespace

OnboardingDrawSource OnboardingDrawEntitlements::Resolve(int boxId) {
    if (Offers(growth_, boxId, true)) return OnboardingDrawSource::Growth;
    if (Offers(failureGrowth_, boxId, false)) return OnboardingDrawSource::FailureGrowth;
    return OnboardingDrawSource::None;
}

std::optional<std::vector<IsHasRewardModel>> OnboardingDrawEntitlements::Draw(OnboardingDrawSource source,
                                                                              int boxId) {
    Entitlement* e = Of(source);
    if (!e || running_ || Resolve(boxId) != source) return std::nullopt;
    running_ = true;
    std::optional<std::vector<IsHasRewardModel>> prizes;
    try {
        prizes = RewardController::OpenBoxReward(boxId, GetBoxWay::BOXBLIND, "GEM", true);
        e->boxId = boxId;
        e->settled = true;
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[OnboardingDrawEntitlements] The free draw failed: ") +
                                error.what());
    }
    running_ = false;
    return prizes;
}

void OnboardingDrawEntitlements::RevealFinished(OnboardingDrawSource source) {
    // Only the growth lesson moves on when its reveal ends.
    if (source == OnboardingDrawSource::Growth && growth_.settled) growth_.revealReported = true;
}

void OnboardingDrawEntitlements::Grant(OnboardingDrawSource source, int boxId) {
    if (Entitlement* e = Of(source)) *e = Entitlement{true, boxId, false, false};
}

bool OnboardingDrawEntitlements::Settled(OnboardingDrawSource source) {
    const Entitlement* e = Of(source);
    return e && e->settled;
}

bool OnboardingDrawEntitlements::RevealReported(OnboardingDrawSource source) {
    const Entitlement* e = Of(source);
    return e && e->revealReported;
}

void OnboardingDrawEntitlements::ResetForTests() {
    growth_ = {};
    failureGrowth_ = {};
    running_ = false;
}

}  // namespace game
