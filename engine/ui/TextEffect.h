// Animated text effects keyed on link tags: the characters inside <link=id>...</link> move or change
// colour by the entry of that id (wave, jitter, pulse, rainbow, swing), every frame, on scaled time.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/UIVertex.h"

#include <string>
#include <vector>

namespace engine {

class Text;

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
    float time_ = 0;
    uint64_t seenLayout_ = 0;
    std::vector<std::vector<UIVertex>> base_;
};

}  // namespace engine
