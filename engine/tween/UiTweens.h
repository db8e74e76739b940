// Tween shortcuts of UI properties, for any component that has them: anchored position and size
// (RectTransform), alpha (Graphic, CanvasGroup), colour (Graphic), fill amount (Image), text
// (Text: typed, scrambled or counted). Each tween has the component as its target.
#pragma once

#include "engine/render/Color.h"
#include "engine/tween/TextTweener.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <concepts>
#include <string>

namespace engine {

// The Object base is required because the component itself becomes the tween's target. The getter
// may return anything that converts to a vec2, so the shortcuts convert its result explicitly;
// what the setter returns is ignored.
template <class T>
concept TweenAnchored = std::derived_from<T, Object> && requires(T* t, glm::vec2 v) {
    { t->anchoredPosition() } -> std::convertible_to<glm::vec2>;
    t->SetAnchoredPosition(v);
};
template <class T>
concept TweenSized = std::derived_from<T, Object> && requires(T* t, glm::vec2 v) {
    { t->sizeDelta() } -> std::convertible_to<glm::vec2>;
    t->SetSizeDelta(v);
};
// Asks for members instead of a class, so unrelated components that have alpha() and SetAlpha()
// share one DOFade.
template <class T>
concept TweenFadable = std::derived_from<T, Object> && requires(T* t, float a) {
    { t->alpha() } -> std::convertible_to<float>;
    t->SetAlpha(a);
};
template <class T>
concept TweenColored = std::derived_from<T, Object> && requires(T* t, Color c) {
    { t->color() } -> std::convertible_to<Color>;
    t->SetColor(c);
};
template <class T>
concept TweenFillable = std::derived_from<T, Object> && requires(T* t, float f) {
    { t->fillAmount() } -> std::convertible_to<float>;
    t->SetFillAmount(f);
};
template <class T>
concept TweenTextual = std::derived_from<T, Object> && requires(T* t, std::string s) {
    { t->text() } -> std::convertible_to<std::string>;
    t->SetText(s);
};

namespace detail {
// "1234567" as "1,234,567".
std::string WithThousands(long long value);
}  // namespace detail

template <TweenAnchored T>
Tween DOAnchorPos(T* t, glm::vec2 to, float duration, bool snapping = false) {
    // Checked before anything is built, because the lambdas below keep the bare pointer. An
    // unusable target gives a default Tween and registers nothing.
    if (!detail::TweenTargetUsable(t, "DOAnchorPos")) return {};
    // Passing t first picks the overload that also sets the target, which ties the tween's life to
    // the component that the lambdas point to.
    return Tweens::To<glm::vec2>(
               t, [t] { return glm::vec2(t->anchoredPosition()); },
               [t](const glm::vec2& v) { t->SetAnchoredPosition(v); }, to, duration)
        .SetSnapping(snapping);
}
template <TweenAnchored T>
Tween DOAnchorPosX(T* t, float to, float duration, bool snapping = false) {
    if (!detail::TweenTargetUsable(t, "DOAnchorPosX")) return {};
    return Tweens::To<float>(
               t, [t] { return glm::vec2(t->anchoredPosition()).x; },
               [t](const float& v) {
                   // Reads the position again at each step and replaces only x, so a DOAnchorPosY
                   // running on the same component keeps its progress. Snapping rounds x alone: at
                   // (3.4, 7.5), a step to 10.6 sets (11, 7.5).
                   glm::vec2 p = t->anchoredPosition();
                   t->SetAnchoredPosition(glm::vec2(v, p.y));
               },
               to, duration)
        .SetSnapping(snapping);
}
template <TweenAnchored T>
Tween DOAnchorPosY(T* t, float to, float duration, bool snapping = false) {
    if (!detail::TweenTargetUsable(t, "DOAnchorPosY")) return {};
    return Tweens::To<float>(
               t, [t] { return glm::vec2(t->anchoredPosition()).y; },
               [t](const float& v) {
                   // Here x is read again and kept, so this can run beside DOAnchorPosX with its
                   // own duration and ease.
                   glm::vec2 p = t->anchoredPosition();
                   t->SetAnchoredPosition(glm::vec2(p.x, v));
               },
               to, duration)
        .SetSnapping(snapping);
}
template <TweenAnchored T>
Tween DOPunchAnchorPos(T* t, glm::vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f) {
    if (!detail::TweenTargetUsable(t, "DOPunchAnchorPos")) return {};
    // DOPunch works on vec3, so the position goes in with z 0, and z is dropped again before it is
    // set.
    return DOPunch(
        t, [t] { return glm::vec3(glm::vec2(t->anchoredPosition()), 0); },
        [t](const glm::vec3& v) { t->SetAnchoredPosition(glm::vec2(v)); }, glm::vec3(punch, 0), duration,
        vibrato, elasticity);
}
template <TweenAnchored T>
Tween DOShakeAnchorPos(T* t, float duration, glm::vec2 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true) {
    if (!detail::TweenTargetUsable(t, "DOShakeAnchorPos")) return {};
    // Goes through vec3 like the punch; the strength's z is 0 because a shake along z would be
    // lost in the setter.
    return DOShake(
        t, [t] { return glm::vec3(glm::vec2(t->anchoredPosition()), 0); },
        [t](const glm::vec3& v) { t->SetAnchoredPosition(glm::vec2(v)); }, duration, glm::vec3(strength, 0),
        vibrato, randomness, fadeOut);
}
template <TweenSized T>
Tween DOSizeDelta(T* t, glm::vec2 to, float duration, bool snapping = false) {
    if (!detail::TweenTargetUsable(t, "DOSizeDelta")) return {};
    // A whole vec2 is written at each step, so a change made elsewhere to either side of the size
    // is overwritten while this runs.
    return Tweens::To<glm::vec2>(
               t, [t] { return glm::vec2(t->sizeDelta()); }, [t](const glm::vec2& v) { t->SetSizeDelta(v); },
               to, duration)
        .SetSnapping(snapping);
}

// The alpha of a graphic or a canvas group.
template <TweenFadable T>
Tween DOFade(T* t, float to, float duration) {
    if (!detail::TweenTargetUsable(t, "DOFade")) return {};
    return Tweens::To<float>(
        t, [t] { return static_cast<float>(t->alpha()); }, [t](const float& a) { t->SetAlpha(a); }, to,
        duration);
}
template <TweenColored T>
Tween DOColor(T* t, const Color& to, float duration) {
    if (!detail::TweenTargetUsable(t, "DOColor")) return {};
    // All four channels blend, alpha included: to tint without fading, put the current alpha in
    // `to`.
    return Tweens::To<Color>(
        t, [t] { return Color(t->color()); }, [t](const Color& c) { t->SetColor(c); }, to, duration);
}
template <TweenFillable T>
Tween DOFillAmount(T* t, float to, float duration) {
    if (!detail::TweenTargetUsable(t, "DOFillAmount")) return {};
    // The steps are passed on unclamped, so an ease that overshoots hands SetFillAmount values
    // beyond `to`.
    return Tweens::To<float>(
        t, [t] { return static_cast<float>(t->fillAmount()); }, [t](const float& f) { t->SetFillAmount(f); },
        to, duration);
}

// Types `to` over the current text; with a scramble mode the characters not yet in place roll.
template <TweenTextual T>
Tween DOText(T* t, std::string to, float duration, bool richTextEnabled = true,
             ScrambleMode scramble = ScrambleMode::None, std::string scrambleChars = {}) {
    if (!detail::TweenTargetUsable(t, "DOText")) return {};
    // Text has its own tweener instead of a ValueTweener, so this does not go through Tweens::To,
    // and the target has to be set by hand below.
    auto core = std::make_shared<detail::TextTweener>(
        [t] { return std::string(t->text()); }, [t](const std::string& s) { t->SetText(s); }, std::move(to),
        duration, richTextEnabled, scramble, std::move(scrambleChars));
    // Linear replaces the default ease, so the text advances at an even pace over the duration.
    return Tweens::Start(core).SetTarget(t).SetEase(Ease::Linear);
}

// Counts the text from `from` to `to` in whole numbers ("1,234" with thousands separators).
template <TweenTextual T>
Tween DOCounter(T* t, long long from, long long to, float duration, bool addThousandsSeparator = false) {
    if (!detail::TweenTargetUsable(t, "DOCounter")) return {};
    // The count lives in this shared number, not in the text, so nothing has to be parsed back
    // from a string with separators. What the text showed before plays no part, and it stays until
    // the tween first sets a value.
    auto value = std::make_shared<long long>(from);
    return Tweens::To<long long>(
        t, [value] { return *value; },
        [t, value, addThousandsSeparator](const long long& v) {
            *value = v;
            // The integer blend has already rounded v: from 1000 to 2000 at an eased 0.2346 the
            // value is 1234.6, shown as 1235 or 1,235.
            t->SetText(addThousandsSeparator ? detail::WithThousands(v) : fmt::format("{}", v));
        },
        to, duration);
}

}  // namespace engine
