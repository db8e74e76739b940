// A tween of one value through a getter and a setter: the generic tween that every shortcut (moves,
// scales, fades, material floats) is made of. The start value is read when the tween first moves.
#pragma once

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

#include <functional>
#include <optional>

namespace engine::detail {

template <class T>
class ValueTweener : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweener(Getter get, Setter set, T end, float seconds)
        : getter_(std::move(get)), setter_(std::move(set)), end_(end) {
        duration = seconds;
    }

    // Swaps the ends: the value jumps to `end` (or `from`) now and tweens back to where it was.
    void MakeFrom(std::optional<T> from, bool isRelative) {
        T current = getter_();
        T start = from ? *from : end_;
        if (isRelative && !from) start = TweenValue<T>::Add(current, end_);
        end_ = current;
        relative = false;
        fromValue_ = start;
        setter_(start);
    }

    bool MakeFrom() override {
        if (started) return false;
        MakeFrom(std::nullopt, relative);
        return true;
    }

    void ChangeEndValue(T end) {
        end_ = end;
        if (started) Recompute();
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

  protected:
    void Startup() override {
        start_ = fromValue_ ? *fromValue_ : getter_();
        if (relative) end_ = TweenValue<T>::Add(start_, end_), relative = false;
        Recompute();
    }

    void ApplyAt(double position, int loopIndex) override {
        float fraction = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
        float e = EaseAt(fraction);
        T from = start_, to = end_;
        if (loopType == LoopType::Incremental && loopIndex > 0) {
            T offset = TweenValue<T>::Scale(change_, static_cast<float>(loopIndex));
            from = TweenValue<T>::Add(from, offset);
            to = TweenValue<T>::Add(to, offset);
        }
        T v = TweenValue<T>::Blend(from, to, e);
        if (snapping) v = TweenValue<T>::Snap(v);
        setter_(v);
    }

  private:
    void Recompute() { change_ = TweenValue<T>::Change(start_, end_); }

    Getter getter_;
    Setter setter_;
    T end_;
    T start_{};
    T change_{};
    std::optional<T> fromValue_;
};

}  // namespace engine::detail
