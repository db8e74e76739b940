// Animated text effects keyed on link tags: the characters inside <link=id>...</link> move or change
// colour by the entry of that id (wave, jitter, pulse, rainbow, swing), every frame, on scaled time.
// Per-letter effects run on every visible letter of the label, after the link effects.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/UIVertex.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Text;

// An effect a host runs on each visible letter: it may move the four corners of the letter's quad
// (bottom-left, top-left, top-right, bottom-right, in the label's local space).
class LetterEffect {
  public:
    virtual ~LetterEffect() = default;
    // The instance a host runs; effects without per-host state share themselves.
    virtual std::shared_ptr<LetterEffect> Instantiate() = 0;
    // Answers whether it moved the letter.
    virtual bool ModifyLetter(const Text& text, int letterIndex, std::array<glm::vec3, 4>& corners) = 0;
};

class TextEffect : public ComponentBase<TextEffect> {
  public:
    enum class Kind { Wave, Jitter, Pulse, Rainbow, Swing };
    struct Entry {
        std::string linkId;
        Kind kind = Kind::Wave;
        float amplitude = 6;        // pixels (wave, jitter), scale share (pulse), degrees (swing)
        float speed = 4;            // cycles per second
        float phasePerChar = 0.6f;  // radians between neighbouring characters
    };

    std::vector<Entry>& entries() { return entries_; }
    void AddEntry(Entry e) { entries_.push_back(std::move(e)); }
    // Runs the effect (its Instantiate) on every letter from now on.
    void AddLetterEffect(const std::shared_ptr<LetterEffect>& effect) {
        if (effect) letterEffects_.push_back(effect->Instantiate());
    }
    [[nodiscard]] const std::vector<std::shared_ptr<LetterEffect>>& letterEffects() const {
        return letterEffects_;
    }
    // Lays the text out again and applies the effects now.
    void Refresh();
    // Seconds of animation so far (for tests).
    float elapsed() const { return time_; }

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Apply(Text& text);
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<LetterEffect>> letterEffects_;
    // The letters were moved last time, so a frame that moves none puts them back.
    bool lettersMoved_ = false;
    std::vector<bool> linked_;
    float time_ = 0;
    uint64_t seenLayout_ = 0;
    std::vector<std::vector<UIVertex>> base_;
};

}  // namespace engine
