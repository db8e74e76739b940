// Sequence: a handle of a timeline of tweens, intervals and callbacks that plays as one tween
// (loops, ease, speed, clock, kill). Build it before it first moves:
//     auto s = engine::Tweens::Sequence().SetTarget(target).SetUpdate(true);
//     s.Append(DOScale(target, rest, 0.2f)).Join(DOPunchScale(target, {0.05f, 0.05f, 0}, 0.18f))
//      .Append(DOShakePosition(target, 0.3f, {18, 10, 0}));
#pragma once

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class Sequence : public TweenApi<Sequence> {
  public:
    // An empty handle; Tweens::Sequence() makes a running sequence.
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenApi(core), seq_(std::move(core)) {}

    // After everything added so far.
    Sequence& Append(const Tween& tween) {
        return Do([&](auto& s) { s.Append(tween.core()); });
    }
    // At the start of the item added last.
    Sequence& Join(const Tween& tween) {
        return Do([&](auto& s) { s.Join(tween.core()); });
    }
    // At `seconds` from the start, beside whatever plays there.
    Sequence& Insert(float seconds, const Tween& tween) {
        return Do([&](auto& s) { s.Insert(seconds, tween.core()); });
    }
    // Before everything, which moves later by the tween's length.
    Sequence& Prepend(const Tween& tween) {
        return Do([&](auto& s) { s.Prepend(tween.core()); });
    }
    Sequence& AppendInterval(float seconds) {
        return Do([&](auto& s) { s.AppendInterval(seconds); });
    }
    Sequence& PrependInterval(float seconds) {
        return Do([&](auto& s) { s.PrependInterval(seconds); });
    }
    Sequence& AppendCallback(std::function<void()> fn) {
        return Do([&](auto& s) { s.AppendCallback(std::move(fn)); });
    }
    Sequence& JoinCallback(std::function<void()> fn) {
        return Do([&](auto& s) { s.JoinCallback(std::move(fn)); });
    }
    Sequence& InsertCallback(float seconds, std::function<void()> fn) {
        return Do([&](auto& s) { s.InsertCallback(seconds, std::move(fn)); });
    }

  private:
    template <class F>
    Sequence& Do(F&& f) {
        if (seq_ && seq_->active) f(*seq_);
        return *this;
    }
    std::shared_ptr<detail::SequenceCore> seq_;
};

inline Tween::Tween(const Sequence& sequence) : TweenApi(sequence.core()) {}

}  // namespace engine
