/*
 * Presents a list of rewards in a popup, pays them when the player taps and then closes itself.
 * SetData copies the list; enabling the object starts Show, which reveals either a grid of cells
 * or one large cell and unlocks the buttons at the end. Claim pays the whole list at once, while
 * Next pays and steps through it one reward at a time. Two flags, one for revealing and one for
 * claiming, block taps in between, and one cancellation source covers the waits. Switching the
 * object off is the common exit: OnDisable stops everything, empties the list and reports back to
 * the asking layer.
 */
#include "game/Economy/ShowRewardsView.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/NormalRewardUnit.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Flights/PSEffectManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loop below would not end in a useful
    // result.
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Fills numbered slots from the list by position: "{0}/{1}" with "2" and "5" becomes "2/5". A slot
// without an argument stays in the text as written.
std::string FormatSlots(std::string text, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) ReplaceAll(text, "{" + std::to_string(i) + "}", args[i]);
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The language the header follows: the loaded table's code, else the chosen locale.
std::string CurrentLanguage() {
    return LocaleManager::CurrentLocale();
}

engine::Text* FirstTextIn(engine::Component* part) {
    return part ? part->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void KillOn(engine::Transform* t) {
    // The null check lets callers pass references that a design leaves empty.
    if (t) engine::Tweens::Kill(t);
}

}  // namespace

// ---- pure rules -----------------------------------------------------------------------------------

bool ShowRewardsView::IsVipReward(const NormalRewardModel* reward) {
    // Both the type and the key must match; other services are treated as ordinary rewards. A null
    // line counts as no VIP reward.
    return reward && reward->rewardType == PrizeType::SERVICE && reward->childKey == "VIP";
}

bool ShowRewardsView::IsCjk(const std::string& localeCode) {
    // Only the start of the code is compared, in lower case, so "zh-Hans" and "ZH" both count.
    const std::string code = Lower(localeCode);
    return StartsWith(code, "zh") || StartsWith(code, "ja") || StartsWith(code, "ko");
}

std::string ShowRewardsView::FormatN0(long long value, const std::string& localeCode) {
    // The group separator of the language's number culture; the tables ship "en" and "zh-Hans".
    const std::string code = Lower(localeCode);
    // A comma is the default; the two lists switch it to a dot or a no-break space by language
    // prefix, so "de-AT" follows "de".
    std::string separator = ",";
    for (const char* dot : {"de", "es", "it", "pt", "id", "tr", "nl", "da", "vi"})
        if (StartsWith(code, dot)) separator = ".";
    for (const char* space : {"fr", "ru", "pl", "uk", "cs", "sv", "fi", "nb"})
        if (StartsWith(code, space)) separator = "\u00A0";
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in wherever the digits left are a multiple of three, but not before the
        // first one. For 1234567 that is before the 2 and the 5, giving "1,234,567"; 999 gets
        // none. The sign is kept out of the count and put back at the end.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

int ShowRewardsView::GridColumns(int count) {
    // Up to 4 rewards stand in two columns, 5 to 9 in three and 10 or more in four. GridCellOf
    // repeats these limits for its widths, so the two must change together.
    return count < 5 ? 2 : (count <= 9 ? 3 : 4);
}

int ShowRewardsView::GridRows(int count) {
    const int columns = GridColumns(count);
    // Division rounded up: 5 rewards in 3 columns give (5 + 2) / 3 = 2 rows.
    return (count + columns - 1) / columns;
}

// Computes the place and inner sizes of a cell from numbers alone, without touching the scene.
// Positions are offsets from the container's centre, y pointing up. It expects count to be at
// least 1 and index to lie below it.
ShowRewardsView::GridCell ShowRewardsView::GridCellOf(int index, int count) {
    const int columns = GridColumns(count);
    const float width = count < 5 ? 340.0f : (count <= 9 ? 248.0f : 190.0f);
    const int rows = GridRows(count);
    // Cells are square until the rows no longer fit into 730 units with gaps of 28. For 12
    // rewards, 3 rows allow 224.7, so the height stays 190; for 16, 4 rows allow (730 - 84) / 4 =
    // 161.5 and the cells become flatter.
    const float height =
        std::min(width, (730.0f - static_cast<float>(rows - 1) * 28.0f) / static_cast<float>(rows));
    const int column = index % columns;
    const int row = index / columns;
    // The last row may be short, and x is centred on the cells it really has. With 5 rewards the
    // second row holds 2, so index 3 lands at x = 280 × (0 - 0.5) = -140 and index 4 at +140, both
    // at y = 276 × (0.5 - 1) = -138.
    const int inRow = std::min(columns, count - columns * row);
    GridCell cell;
    cell.width = width;
    cell.height = height;
    cell.x = (width + 32.0f) * (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f);
    cell.y = (height + 28.0f) * (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row));
    // The icon is limited by both sides, so a flattened cell shrinks it as well: at 190 × 161.5
    // the height decides and gives about 98.5.
    cell.iconSide = std::min(0.7f * width, 0.61f * height);
    cell.iconY = 0.11f * height;
    // A cell 340 high would get 78.2, so the cap of 64 applies; at 248 high the size is about 57.
    cell.fontSize = std::min(0.23f * height, 64.0f);
    cell.fontSizeMin = 0.6f * cell.fontSize;
    cell.textWidth = width - 24.0f;
    cell.textHeight = 0.32f * height;
    cell.textY = -0.29f * height;
    return cell;
}

// ---- life cycle -----------------------------------------------------------------------------------

void ShowRewardsView::Start() {
    // Called from OnEnable as well as by the engine. A second round of AddListener would make one
    // tap run its handler twice.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* claim = ClaimBtn.get())
        claim->onClick().AddListener(engine::Bind<&ShowRewardsView::Claim>(this));
    engine::Button* second = ClaimBtn2.get();
    // A design may point both references at the same button, which must not get the claim listener
    // twice.
    if (second && second != ClaimBtn.get())
        second->onClick().AddListener(engine::Bind<&ShowRewardsView::Claim>(this));
    if (engine::Button* next = NextBtn.get())
        next->onClick().AddListener(engine::Bind<&ShowRewardsView::Next>(this));
}

void ShowRewardsView::OnEnable() {
    // The buttons are wired before the first reveal can be tapped.
    Start();
    // The flag pairs each subscription with one removal in OnDisable, so reopening the popup does
    // not stack listeners.
    if (!listeningLocale_) {
        LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&ShowRewardsView::UpdateVipWelcomeText>(this));
        listeningLocale_ = true;
    }
    Show().Forget();
}

// Runs on every way out, including the popup closing itself. Waits are cancelled and tweens killed
// before the list is emptied, since the coroutines index into it when they resume.
void ShowRewardsView::OnDisable() {
    if (listeningLocale_) {
        LocaleManager::OnLocaleChanged.Unsubscribe(
            engine::Bind<&ShowRewardsView::UpdateVipWelcomeText>(this));
        listeningLocale_ = false;
    }
    CancelPresentation();
    KillPresentationTweens();
    StopConfetti();
    // Ends the presentation of each line, also of those the player never claimed; a line that was
    // already played gets this call too.
    for (const auto& line : rewards)
        if (line && line->Presentation) line->Presentation->FinishSilently();
    // With the list emptied, every opening needs its own SetData beforehand, or Show closes the
    // popup at once.
    rewards.clear();
    if (engine::Transform* container = ShowRewardsListContainer.get())
        for (int i = 0; i < container->childCount(); ++i)
            container->GetChild(i)->gameObject()->SetActive(false);
    currentIndex = 0;
    _isVipCelebration = false;
    if (_layFrom != LAYERS::None) {
        // Copied and cleared before the event, so a handler that reopens this popup can set a new
        // source layer without losing it, and nothing is reported twice.
        const LAYERS from = _layFrom;
        _layFrom = LAYERS::None;
        EventManager::RewardViewComplete(from);
    }
}

void ShowRewardsView::OnDestroy() {
    CancelPresentation();
}

void ShowRewardsView::CancelPresentation() {
    // Does nothing when no presentation is running, which lets OnDisable, OnDestroy and Show call
    // it in any order.
    if (!_presentationCts) return;
    _presentationCts->Cancel();
    _presentationCts.reset();
}

// ---- data -----------------------------------------------------------------------------------------

void ShowRewardsView::SetData(const std::vector<std::shared_ptr<NormalRewardModel>>& rewardsList,
                              bool needClaim, bool oneByOne, LAYERS from) {
    // Lines left from an earlier call are finished before they are dropped, as no later step would
    // reach them.
    for (const auto& line : rewards)
        if (line && line->Presentation) line->Presentation->FinishSilently();
    rewards.clear();
    // The popup keeps its own copies and leaves out null entries, so later code can index the list
    // without meeting an empty line.
    for (const auto& line : rewardsList)
        if (line) rewards.push_back(line->Copy());
    isOneByOne = oneByOne;
    isNeedClaim = needClaim;
    _layFrom = from;
    currentIndex = 0;
    // Done last, when the list is complete and the previous lines have been finished.
    for (const auto& line : rewards)
        if (line->Presentation) line->Presentation->TakeOwnership();
}

// ---- the reveal -----------------------------------------------------------------------------------

engine::Task<void> ShowRewardsView::Show() {
    CancelPresentation();
    _presentationCts = std::make_shared<engine::CancellationTokenSource>();
    const engine::CancellationToken token = _presentationCts->Token();
    KillPresentationTweens();
    _isRevealing = true;
    _isClaiming = false;
    SetButtonsInteractable(false);
    if (rewards.empty()) {
        // Switching the object off goes through OnDisable, which also reports to the asking layer,
        // so an empty list does not leave that layer waiting.
        gameObject()->SetActive(false);
        co_return;
    }
    // One VIP line is enough to give the whole popup the VIP look, sound and closing time. It is
    // decided before the header and decorations, which read the flag.
    _isVipCelebration =
        std::any_of(rewards.begin(), rewards.end(), [](const auto& r) { return IsVipReward(r.get()); });
    SetCelebrationText();
    SetVipPresentation();
    AnimateCelebration();

    const int count = static_cast<int>(rewards.size());
    // A lone reward uses the large cell even outside one-by-one mode, but it keeps the claim
    // button, because the buttons follow isOneByOne only.
    const bool single = isOneByOne || count == 1;
    if (engine::Button* claim = ClaimBtn.get()) claim->gameObject()->SetActive(!isOneByOne);
    if (engine::Button* next = NextBtn.get()) next->gameObject()->SetActive(isOneByOne);
    if (engine::Transform* container = ShowRewardsListContainer.get()) {
        container->gameObject()->SetActive(!single);
        // All cells start hidden and RevealReward switches on those in use, so cells left over
        // from a longer list stay invisible.
        for (int i = 0; i < container->childCount(); ++i)
            container->GetChild(i)->gameObject()->SetActive(false);
    }
    if (NormalRewardUnit* big = rewardUnit.get()) big->gameObject()->SetActive(single);

    try {
        if (!single) {
            LayoutRewards(count);
            // The configured pause is held between 50 and 160 ms: a value of 300 gives 0.16 s, so
            // 9 cells take about 1.4 s. The unscaled clock keeps the reveal going while game time
            // is stopped.
            const double pause = std::clamp(delayTime, 50, 160) / 1000.0;
            for (int i = 0; i < count; ++i) {
                RevealReward(GridCellAt(i), rewards[i]);
                co_await engine::Delay(pause, engine::Clock::Unscaled, token);
            }
        } else {
            RevealReward(rewardUnit.get(), rewards[currentIndex]);
            UpdateNextText();
        }
        co_await engine::Delay(kRevealHoldMs / 1000.0, engine::Clock::Unscaled, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    _isRevealing = false;
    SetButtonsInteractable(true);
}

// Gives null when the container or the child is missing; RevealReward and the claim effects accept
// that, so a missing cell costs its picture but not the payment.
NormalRewardUnit* ShowRewardsView::GridCellAt(int index) const {
    engine::Transform* container = ShowRewardsListContainer.get();
    if (!container || index >= container->childCount()) return nullptr;
    return container->GetChild(index)->gameObject()->GetComponent<NormalRewardUnit>();
}

void ShowRewardsView::LayoutRewards(int count) {
    engine::Transform* container = ShowRewardsListContainer.get();
    // The first child is the template for the copies, so without one there is nothing to lay out.
    if (!container || container->childCount() == 0) return;
    // Cells are reused: the container only grows, by copies of its first child.
    while (container->childCount() < count) {
        engine::GameObject* copy = engine::Instantiate(container->GetChild(0)->gameObject(), container);
        copy->SetName(container->GetChild(0)->gameObject()->name());
    }
    for (int i = 0; i < count; ++i) {
        const GridCell g = GridCellOf(i, count);
        auto* rect = dynamic_cast<engine::RectTransform*>(container->GetChild(i));
        if (!rect) continue;
        // Anchors and pivot go to the centre because GridCellOf measures from there; with other
        // anchors the same offsets would land elsewhere.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({g.width, g.height});
        rect->SetAnchoredPosition({g.x, g.y});
        auto* cell = rect->gameObject()->GetComponent<NormalRewardUnit>();
        if (!cell) continue;
        if (engine::Image* icon = cell->icon.get())
            if (auto* iconRect = dynamic_cast<engine::RectTransform*>(icon->transform())) {
                iconRect->SetSizeDelta({g.iconSide, g.iconSide});
                iconRect->SetAnchoredPosition({0, g.iconY});
            }
        if (engine::Text* text = cell->number.get()) {
            // Size and upper limit are the same and the lower limit is 60 % of it, which leaves a
            // long amount some room to shrink inside its box.
            text->SetFontSize(g.fontSize);
            text->SetFontSizeMax(g.fontSize);
            text->SetFontSizeMin(g.fontSizeMin);
            if (auto* textRect = dynamic_cast<engine::RectTransform*>(text->transform())) {
                textRect->SetSizeDelta({g.textWidth, g.textHeight});
                textRect->SetAnchoredPosition({0, g.textY});
            }
        }
    }
}

// Shows one line in a cell: data, larger picture, text, then two pops. The icon and the whole cell
// are scaled by separate tweens, so their movements add up.
void ShowRewardsView::RevealReward(NormalRewardUnit* cell, const std::shared_ptr<NormalRewardModel>& line) {
    if (!cell || !line) return;
    cell->gameObject()->SetActive(true);
    engine::Transform* pop = cell->iconTransform.get();
    KillOn(pop);
    cell->SetData(line);
    const bool vip = IsVipReward(line.get());

    // The big picture of the prize, where there is one: "CoinSmall7" is drawn large as "CoinBig7".
    if (engine::Image* icon = cell->icon.get(); icon && icon->sprite()) {
        // SetData above has just chosen the sprite, and its name is the source of the large one.
        // The folder part is cut off, and both spellings of "Small" are exchanged.
        std::string name = icon->sprite()->name();
        if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        ReplaceAll(name, "Small", "Big");
        ReplaceAll(name, "SMALL", "BIG");
        // Names of the VIP pictures may lack the underscore: "VIPSMALL3" first becomes "VIPBIG3"
        // and then "VIPBIG_3". Without a matching large sprite the small one stays.
        if (StartsWith(name, "VIPBIG") && !StartsWith(name, "VIPBIG_")) name.replace(0, 6, "VIPBIG_");
        const std::string path = "Image/RewardType/RewardBig/" + name;
        if (engine::SpriteLibrary::Has(path)) icon->SetSprite(engine::SpriteLibrary::GetShared(path));
    }

    if (pop) {
        KillOn(pop);
        pop->SetLocalScale(glm::vec3(0.7f));
        // A VIP icon ends at 1.4 times its size, others at 1. Like the reveal's waits, the tween
        // ignores the game's time scale.
        engine::DOScale(pop, vip ? 1.4f : 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }

    if (engine::Text* text = cell->number.get()) {
        if (vip) {
            // For a VIP line the number is a service level, not an amount. Its text comes from the
            // level's description with the days filled into "{0}".
            const ServiceLevelModel* level =
                GameCommonController::GetServiceLevelDetail(ServiceType::VIP, line->rewardNumber);
            if (level && level->DescriptionLangKey) {
                text->SetText(FormatSlots(LocaleManager::Text(*level->DescriptionLangKey),
                                          {std::to_string(level->ExpireDays)}));
            } else {
                engine::Debug::LogWarning("[ShowRewardsView] VIP level " +
                                          std::to_string(line->rewardNumber) +
                                          " is not configured; no description to show");
                // Emptied so that a reused cell does not show the text of an earlier reward.
                text->SetText("");
            }
        } else {
            // Ordinary amounts are grouped for the language: 12500 reads "+12,500" in English and
            // "+12.500" in German.
            text->SetText("+" + FormatN0(line->rewardNumber, CurrentLanguage()));
        }
    }

    engine::Transform* body = cell->transform();
    KillOn(body);
    body->SetLocalScale(glm::vec3(0.55f));
    engine::DOScale(body, 1.0f, 0.45f).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

// ---- header ---------------------------------------------------------------------------------------

void ShowRewardsView::SetCelebrationText() {
    const bool cjk = IsCjk(CurrentLanguage());
    if (engine::Text* title = celebrationTitle.get()) {
        std::string text = LocaleManager::Text("Congratulations");
        // The translated title may carry the full-width exclamation mark, which is kept for
        // Chinese, Japanese and Korean and replaced by the plain one elsewhere.
        if (!cjk) ReplaceAll(text, "\uFF01", "!");
        title->SetText(text);
        title->SetBold(cjk);
        title->SetFontSizeMax(cjk ? 112.0f : 94.0f);
    }
    if (engine::Text* subtitle = celebrationSubtitle.get()) {
        subtitle->SetText(LocaleManager::Text("RewardReady"));
        subtitle->SetBold(cjk);
    }
    if (engine::Text* hint = celebrationHint.get()) {
        hint->SetText(LocaleManager::Text("RewardEnjoy"));
        hint->SetBold(cjk);
    }
    if (engine::Text* claim = FirstTextIn(ClaimBtn.get())) claim->SetText(LocaleManager::Text("Claim"));
}

void ShowRewardsView::StopConfetti() {
    // Used before a reveal and on closing. Emitters are stopped, emptied and then switched off, so
    // the next opening starts without leftover confetti; CompleteCelebration switches them on
    // again.
    for (const auto& ref : vipConfetti) {
        engine::UIParticle* emitter = ref.get();
        if (!emitter) continue;
        emitter->Stop();
        for (engine::ParticleSystem* ps :
             emitter->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            ps->Stop(true);
            ps->Clear(true);
        }
        emitter->gameObject()->SetActive(false);
    }
}

void ShowRewardsView::SetVipPresentation() {
    StopConfetti();
    // The decorations are switched before the welcome text is written, because the text refreshes
    // its effect only when it is active in the scene.
    for (const auto& ref : vipDecorations)
        if (engine::GameObject* decoration = ref.get()) decoration->SetActive(_isVipCelebration);
    UpdateVipWelcomeText();
}

// Also the handler for a language change, which makes this the one text that follows the language
// while the popup is open; the others are written when they are shown.
void ShowRewardsView::UpdateVipWelcomeText() {
    engine::Text* welcome = vipWelcomeText.get();
    if (!welcome) return;
    welcome->SetText(LocaleManager::Text("VIPRewardWelcome"));
    if (welcome->gameObject()->activeInHierarchy())
        if (auto* effect = welcome->gameObject()->GetComponent<engine::TextEffect>()) effect->Refresh();
}

void ShowRewardsView::AnimateCelebration() {
    if (engine::RectTransform* halo = celebrationHalo.get()) {
        halo->SetLocalScale(glm::vec3(1));
        // The halo and the glints loop without end, so KillPresentationTweens has to stop them; a
        // new reveal would otherwise start a second loop on the same transform.
        engine::DOScale(halo, 1.08f, 2.4f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
    if (engine::RectTransform* stars = celebrationStars.get()) {
        stars->SetLocalScale(glm::vec3(0.65f));
        engine::DOScale(stars, 1.0f, 0.65f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
    for (std::size_t i = 0; i < celebrationGlints.size(); ++i) {
        engine::RectTransform* glint = celebrationGlints[i].get();
        if (!glint) continue;
        const float k = static_cast<float>(i);
        glint->SetLocalScale(glm::vec3(0.4f));
        // Each glint is a little slower and later than the one before, so they do not pulse
        // together: the fourth, with k = 3, takes 1.04 s after a delay of 0.48 s.
        engine::DOScale(glint, 1.15f, 0.8f + 0.08f * k)
            .SetDelay(0.16f * k)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
}

void ShowRewardsView::UpdateNextText() {
    engine::Text* label = NextText.get();
    if (!label) return;
    const int count = static_cast<int>(rewards.size());
    // With three rewards the label counts "1/3" and "2/3" behind the word for continuing; on the
    // last one it changes to the claim text, since that tap also closes the popup.
    if (currentIndex + 1 < count)
        label->SetText(FormatSlots(
            "{0}  {1}/{2}",
            {LocaleManager::Text("Continue"), std::to_string(currentIndex + 1), std::to_string(count)}));
    else
        label->SetText(LocaleManager::Text("Claim"));
}

void ShowRewardsView::SetButtonsInteractable(bool value) {
    if (engine::Button* claim = ClaimBtn.get()) claim->SetInteractable(value);
    if (engine::Button* next = NextBtn.get()) next->SetInteractable(value);
    engine::Button* second = ClaimBtn2.get();
    // The second claim button is only ever a decoration of the first; it never takes taps itself.
    if (second && second != ClaimBtn.get() && second != NextBtn.get()) second->SetInteractable(false);
}

// Reaches every transform this class animates, including cells that are hidden now, as a cell may
// have been switched off in the middle of its pop.
void ShowRewardsView::KillPresentationTweens() {
    KillOn(celebrationHalo.get());
    KillOn(celebrationStars.get());
    for (const auto& glint : celebrationGlints) KillOn(glint.get());
    if (NormalRewardUnit* big = rewardUnit.get()) {
        KillOn(big->transform());
        KillOn(big->iconTransform.get());
    }
    if (engine::Transform* container = ShowRewardsListContainer.get())
        for (int i = 0; i < container->childCount(); ++i) {
            engine::Transform* child = container->GetChild(i);
            KillOn(child);
            if (auto* cell = child->gameObject()->GetComponent<NormalRewardUnit>())
                KillOn(cell->iconTransform.get());
        }
}

// ---- the claim ------------------------------------------------------------------------------------

void ShowRewardsView::Claim() {
    // The flags are tested as well as the buttons being locked, so a call that arrives anyway
    // cannot pay twice.
    if (_isRevealing || _isClaiming || isOneByOne) return;
    _isClaiming = true;
    SetButtonsInteractable(false);
    // Payment comes before any effect. If it fails, the lock is released and the player can try
    // again; if it succeeds, _isClaiming stays set until the next Show.
    if (!GrantLines(rewards)) {
        _isClaiming = false;
        SetButtonsInteractable(true);
        return;
    }
    const bool single = rewards.size() == 1;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // Must match the choice made in Show: a lone reward sits in the large cell, several sit in
        // the grid. The transform is where the flight starts.
        NormalRewardUnit* cell = single ? rewardUnit.get() : GridCellAt(static_cast<int>(i));
        engine::Transform* source = cell ? cell->transform() : nullptr;
        RewardClaimEffect(rewards[i], source);
        if (source) engine::DOPunchScale(source, glm::vec3(0.1f, 0.1f, 0.1f), 0.3f, 4, 0.5f).SetUpdate(true);
    }
    CompleteCelebration();
    if (_presentationCts) CloseAfterCelebration(_presentationCts->Token()).Forget();
}

// Pays only the reward on display and then moves on. With three rewards, the first two taps lead
// to ShowNext and the third, at index 2, ends in the closing celebration.
void ShowRewardsView::Next() {
    const int count = static_cast<int>(rewards.size());
    if (_isRevealing || _isClaiming || !isOneByOne || currentIndex >= count) return;
    // Set before the payment and kept through the next reveal, where ShowNext clears it, so quick
    // taps cannot skip or repeat a reward.
    _isRevealing = true;
    SetButtonsInteractable(false);
    if (!GrantLines({rewards[currentIndex]})) {
        _isRevealing = false;
        SetButtonsInteractable(true);
        return;
    }
    NormalRewardUnit* big = rewardUnit.get();
    RewardClaimEffect(rewards[currentIndex], big ? big->transform() : nullptr);
    if (currentIndex + 1 < count) {
        // Advanced only after the payment and the effect have used the old index; ShowNext reads
        // the new one.
        ++currentIndex;
        if (_presentationCts) ShowNext(_presentationCts->Token()).Forget();
        return;
    }
    _isClaiming = true;
    CompleteCelebration();
    if (_presentationCts) CloseAfterCelebration(_presentationCts->Token()).Forget();
}

engine::Task<void> ShowRewardsView::ShowNext(engine::CancellationToken token) {
    RevealReward(rewardUnit.get(), rewards[currentIndex]);
    UpdateNextText();
    try {
        co_await engine::Delay(kRevealHoldMs / 1000.0, engine::Clock::Unscaled, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    _isRevealing = false;
    SetButtonsInteractable(true);
}

void ShowRewardsView::RewardClaimEffect(const std::shared_ptr<NormalRewardModel>& line,
                                        engine::Transform* source) {
    if (!line) return;
    // Played before the type is looked at, so lines whose type has no flying particles still get
    // their own presentation.
    if (line->Presentation) line->Presentation->Play();
    PSEffectManager* effects = PSEffectManager::Instance();
    engine::ParticleSystem* ps = nullptr;
    engine::ParticleAttractor* attractor = nullptr;
    switch (line->rewardType) {
        case PrizeType::CURRENCY:
            if (line->childKey == "COIN")
                ps = effects->coinPS.get(), attractor = effects->CoinAttractor.get();
            if (line->childKey == "GEM")
                ps = effects->diamondPS.get(), attractor = effects->DiamondAttractor.get();
            break;
        case PrizeType::PROP:
            if (line->childKey == "GO1")
                ps = effects->itemGO1PS.get(), attractor = effects->GO1Attractor.get();
            if (line->childKey == "SHUFFLE")
                ps = effects->itemSHUFFLEPS.get(), attractor = effects->SHUFFLEAttractor.get();
            if (line->childKey == "GO3")
                ps = effects->itemGO3PS.get(), attractor = effects->GO3Attractor.get();
            break;
        case PrizeType::ROLESHARDS:
            ps = effects->ROLESHARDSPS.get(), attractor = effects->ROLESHARDSAttractor.get();
            break;
        case PrizeType::ENERGY:
            ps = effects->heartPS.get(), attractor = effects->HeartAttractor.get();
            break;
        default:
            return;  // services, roles, packs and the rest fly nothing
    }
    // Reached without either part when a currency or prop has a key not listed above, or when the
    // effects lack both. One of the two is enough to go on.
    if (!ps && !attractor) return;
    effects->Effect(source, attractor, ps, line->rewardNumber, {}, 0.2f);
}

bool ShowRewardsView::GrantLines(const std::vector<std::shared_ptr<NormalRewardModel>>& lines) {
    // A popup that only displays rewards counts as paid, so the caller goes on to the celebration
    // without any grant being made here.
    if (!isNeedClaim) return true;
    // All lines are paid inside one journal call, and its result decides for the list as a whole.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        for (const auto& line : lines) {
            if (!line) continue;
            Reward asRecord;
            asRecord.Type = line->rewardType;
            asRecord.Key = line->childKey;
            asRecord.Value = std::to_string(line->rewardNumber);
            // A line that cannot be granted is logged and skipped without failing the others,
            // unlike a failed save further down.
            if (std::string why; !RewardController::CanPrize(asRecord, &why)) {
                // A line that names nothing costs only itself.
                engine::Debug::LogError("[ShowRewardsView] Prize not granted: " + why);
                continue;
            }
            // Kinds with no record of their own are not answered.
            bool saved = true;
            // The callback writes to a local of this loop pass, which is read right after the
            // call, so the answer has to arrive before Prize returns.
            RewardController::Prize(line->rewardType, line->rewardNumber, line->childKey, line->getRewardWay,
                                    [&saved](bool ok, int) { saved = ok; });
            if (!saved)
                throw std::runtime_error(fmt::format("the {0} prize \"{1}\" was not saved",
                                                     engine::json::EnumName(line->rewardType),
                                                     line->childKey));
        }
    });
    if (committed) return true;
    engine::Debug::LogError("[ShowRewardsView] The rewards were not granted; nothing was paid");
    ToastsManager::ShowError(LocaleManager::Text("RewardsNotSaved"));
    return false;
}

void ShowRewardsView::CompleteCelebration() {
    if (engine::Text* subtitle = celebrationSubtitle.get())
        subtitle->SetText(LocaleManager::Text("Claimed_successfully"));
    // The label on the button in use changes: the next button in one-by-one mode, otherwise the
    // claim button.
    if (engine::Text* label = FirstTextIn(isOneByOne ? static_cast<engine::Component*>(NextBtn.get())
                                                     : static_cast<engine::Component*>(ClaimBtn.get())))
        label->SetText(LocaleManager::Text("Claimed"));
    if (engine::RectTransform* stars = celebrationStars.get()) {
        // The opening tween may still be running. It is killed and the scale set to 1, so the
        // punch swings around the normal size.
        KillOn(stars);
        stars->SetLocalScale(glm::vec3(1));
        engine::DOPunchScale(stars, glm::vec3(0.18f, 0.18f, 0.18f), 0.5f, 5, 0.5f).SetUpdate(true);
    }
    Audio* audio = Audio::Instance();
    if (_isVipCelebration) {
        for (const auto& ref : vipConfetti)
            if (engine::UIParticle* emitter = ref.get()) {
                emitter->gameObject()->SetActive(true);
                emitter->Play();
            }
        audio->Play(audio->gameWinAudio, 0, 1, -1);
    } else {
        audio->Play(audio->claimRewardAudio, 0, 1, -1);
    }
}

engine::Task<void> ShowRewardsView::CloseAfterCelebration(engine::CancellationToken token) {
    try {
        co_await engine::Delay((_isVipCelebration ? kVipCloseMs : kCloseMs) / 1000.0, engine::Clock::Unscaled,
                               token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // Closing is just switching the object off; OnDisable then does the cleaning up and tells the
    // asking layer.
    gameObject()->SetActive(false);
}

}  // namespace game
