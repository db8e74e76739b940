/*
 * Enabling the layer runs Init, which copies the counts out of Cache, resets the bar and cards and
 * starts ShowCard. Two timelines then run side by side: the bar's tween, whose completion switches
 * layers, and the coroutine that deals cards one by one. version_ ties both to the current
 * showing, since ShowCard and OnDisable each raise it. The static helpers hold the arithmetic and
 * touch no layer state.
 */
#include "game/ImagePacks/MiniLoading.h"

#include "game/Core/Cache.h"
#include "game/ImagePacks/MiniResult.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

float MiniLoading::FillSeconds(int num) {
    return num >= kMaxCards ? 2.56f : 1.95f;
}

// Ten cards take positions 1 to 10 and nine take 2 to 10, while other counts start at 0. With num
// 10 and 8 cards in the layer, {1, 11} becomes {1, 8}, so seven are dealt.
std::pair<int, int> MiniLoading::CardRange(int num, int cardCount) {
    std::pair<int, int> range{0, num};
    if (num > kMaxCards)
        range = {0, kMaxCards};
    else if (num == 10)
        range = {1, 11};
    else if (num == 9)
        range = {2, 11};
    // A layer with fewer cards deals only the cards it has.
    range.second = std::min(range.second, std::min(cardCount, kMaxCards));
    // Keeps first from passing end: num 9 with one card gives {1, 1}, an empty range, not {2, 1}.
    range.first = std::min(range.first, range.second);
    return range;
}

std::set<int> MiniLoading::PickGold(int first, int end, int gold) {
    std::set<int> picked;
    // The cap at the range's size lets the loop below end, because the set drops repeated draws
    // and could never hold more distinct positions than exist.
    const int wanted = std::max(0, std::min(gold, end - first));
    while (static_cast<int>(picked.size()) < wanted) picked.insert(engine::Random::Range(first, end));
    return picked;
}

void MiniLoading::Init() {
    cardNum = Cache::Purchase_temp_data::imgpackResCount;
    goldCount = Cache::Purchase_temp_data::imgpackVedioCount;
    if (cardNum <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Image* bar = progressImage.get()) {
        engine::Tweens::Kill(bar);
        if (bar->fillAmount() != 0) bar->SetFillAmount(0);
    }
    for (const auto& ref : cards) {
        engine::GameObject* card = ref.get();
        if (!card) continue;
        engine::Tweens::Kill(card->transform());
        card->transform()->SetLocalScale(glm::vec3(initScale));
        if (card->transform()->childCount() > 0) card->transform()->GetChild(0)->gameObject()->SetActive(false);
        card->SetActive(false);
    }
    ShowCard(cardNum).BindTo(this).Forget();
}

engine::Task<void> MiniLoading::ShowCard(int num) {
    engine::Ref<MiniLoading> self(this);
    const int version = ++version_;
    if (engine::Image* bar = progressImage.get())
        engine::DOFillAmount(bar, 1.0f, FillSeconds(num)).SetEase(engine::Ease::Linear).OnComplete([self, version] {
            MiniLoading* layer = self.get();
            // A mismatch means the layer was disabled or dealt again since this tween began, so an
            // old bar must not switch pages.
            if (!layer || layer->version_ != version) return;
            Pages* pages = Pages::Instance();
            if (!pages) return;
            if (MiniResult::imgPackageData) pages->Open(LAYERS::MINIRESULT);
            pages->Hide(LAYERS::MINILOADING);
        });
    // At the default nextTime twelve cards are dealt in 12 x 0.12 = 1.44 s, well inside the bar's
    // 2.56 s.
    const auto [first, end] = CardRange(num, static_cast<int>(cards.size()));
    gold_ = PickGold(first, end, goldCount);
    for (int i = first; i < end; ++i) {
        MiniLoading* layer = self.get();
        if (!layer || layer->version_ != version) co_return;
        engine::GameObject* card = layer->cards[static_cast<size_t>(i)].get();
        if (card) {
            card->SetActive(true);
            if (layer->gold_.count(i) && card->transform()->childCount() > 0)
                card->transform()->GetChild(0)->gameObject()->SetActive(true);
            engine::DOScale(card->transform(), 1.0f, layer->scaleTime).SetEase(engine::Ease::OutQuart);
        }
        auto wait = engine::Delay(layer->nextTime);
        co_await wait;
    }
}

void MiniLoading::OnDisable() {
    ++version_;
    if (engine::Image* bar = progressImage.get()) engine::Tweens::Kill(bar);
    // Left for a showing that gets no new counts: one card, with the three gold marks cut to one
    // by PickGold.
    Cache::Purchase_temp_data::imgpackVedioCount = 3;
    Cache::Purchase_temp_data::imgpackResCount = 1;
}

}  // namespace game
