/*
 * Animates a label's letters by rewriting the quads of its last layout. Each LateUpdate advances
 * the clock, brings the label up to date and calls Apply, which runs the link effects, then the
 * letter effects, and pushes the result with UpdateVertexData. Both start from base_, a copy of
 * the quads taken whenever the layout revision changes, so offsets do not add up from frame to
 * frame.
 */
#include "engine/ui/TextEffect.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {

namespace {
// Only the fraction of h counts, so hues wrap. At h = 0 the ramps give 2, 0, -2, clamped to red;
// at 1/3 they give 0, 2, 0, which is green.
Color Hue(float h) {
    h = h - std::floor(h);
    float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
    auto c = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
    return {c(r), c(g), c(b), 1};
}
// Cheap repeatable noise per character and time step.
float Noise(int i, int step) {
    unsigned x = static_cast<unsigned>(i * 7919 + step * 104729);
    x = (x ^ 61) ^ (x >> 16);
    x *= 9;
    x ^= x >> 4;
    x *= 0x27d4eb2d;
    x ^= x >> 15;
    // The low 16 bits, 0 to 65535, map onto -1 to 1.
    return (x & 0xFFFF) / 32767.5f - 1.0f;
}
}  // namespace

void TextEffect::Refresh() {
    if (Text* t = GetComponent<Text>()) {
        t->ForceMeshUpdate();
        Apply(*t);
    }
}

void TextEffect::OnDisable() {
    // Put the quads back where the layout had them.
    if (Text* t = GetComponent<Text>(); t && !base_.empty() && t->layoutRevision() == seenLayout_) {
        // Reached only while the label still has the layout base_ was copied from; a newer layout
        // has fresh quads that the old copy need not fit.
        auto& meshes = t->textInfo().meshInfo;
        for (size_t m = 0; m < meshes.size() && m < base_.size(); ++m) meshes[m].vertices = base_[m];
        t->UpdateVertexData();
    }
}

void TextEffect::LateUpdate() {
    time_ += Time::deltaTime();
    Text* t = GetComponent<Text>();
    if (!t) return;
    // Pending text or style changes are laid out first, so Apply works on current quads.
    t->Rebuild();
    Apply(*t);
}

void TextEffect::Apply(Text& text) {
    TextInfo& info = text.textInfo();
    if (text.layoutRevision() != seenLayout_) {
        seenLayout_ = text.layoutRevision();
        base_.clear();
        for (const auto& m : info.meshInfo) base_.push_back(m.vertices);
    }
    if (base_.size() != info.meshInfo.size()) return;
    bool changed = false;
    // Letters the link effects wrote this frame; the others start again from the layout's quads.
    linked_.assign(info.characterInfo.size(), false);
    for (const TextCharacterInfo& c : info.characterInfo) {
        if (!c.isVisible || c.linkIndex < 0 || c.linkIndex >= static_cast<int>(info.linkInfo.size()))
            continue;
        const std::string& id = info.linkInfo[c.linkIndex].linkId;
        const Entry* e = nullptr;
        // The search runs to the end, so the last entry added for an id wins.
        for (const auto& entry : entries_)
            if (entry.linkId == id) e = &entry;
        if (!e || c.meshIndex < 0) continue;
        // The loop variable is a reference into characterInfo, so its address gives the index.
        // Counted from the link's first letter, character 12 of a link starting at 10 is 2, and
        // trails by 1.2 radians at the default 0.6.
        const int local = static_cast<int>(&c - info.characterInfo.data()) -
                          info.linkInfo[c.linkIndex].linkTextfirstCharacterIndex;
        float phase = time_ * e->speed * glm::two_pi<float>() - local * e->phasePerChar;
        const std::vector<UIVertex>& src = base_[c.meshIndex];
        std::vector<UIVertex>& dst = info.meshInfo[c.meshIndex].vertices;
        if (c.vertexIndex + 4 > static_cast<int>(src.size())) continue;
        // Vertices 0 and 2 are opposite corners of the quad.
        glm::vec3 centre = (src[c.vertexIndex].position + src[c.vertexIndex + 2].position) * 0.5f;
        for (int v = 0; v < 4; ++v) {
            UIVertex out = src[c.vertexIndex + v];
            switch (e->kind) {
                case Kind::Wave:
                    out.position.y += std::sin(phase) * e->amplitude;
                    break;
                case Kind::Jitter: {
                    // Noise holds still within a step; a speed of 4 gives 40 steps a second.
                    int step = static_cast<int>(time_ * e->speed * 10);
                    out.position.x += Noise(local, step) * e->amplitude * 0.5f;
                    out.position.y += Noise(local + 1000, step) * e->amplitude * 0.5f;
                    break;
                }
                case Kind::Pulse: {
                    // An amplitude of 6 scales the letter between 0.88 and 1.12.
                    float s = 1 + std::sin(phase) * e->amplitude * 0.02f;
                    out.position = centre + (out.position - centre) * s;
                    break;
                }
                case Kind::Rainbow: {
                    // At speed 4 the hue turns once a second, and neighbours differ by 0.08 of a
                    // turn.
                    Color h = Hue(time_ * e->speed * 0.25f + local * 0.08f);
                    out.color = Color(h.r, h.g, h.b, out.color.a);
                    break;
                }
                case Kind::Swing: {
                    float a = glm::radians(std::sin(phase) * e->amplitude);
                    glm::vec3 d = out.position - centre;
                    out.position = centre + glm::vec3(d.x * std::cos(a) - d.y * std::sin(a),
                                                      d.x * std::sin(a) + d.y * std::cos(a), d.z);
                    break;
                }
            }
            dst[c.vertexIndex + v] = out;
        }
        linked_[static_cast<size_t>(&c - info.characterInfo.data())] = true;
        changed = true;
    }
    if (!letterEffects_.empty()) {
        bool moved = false;
        for (size_t i = 0; i < info.characterInfo.size(); ++i) {
            const TextCharacterInfo& c = info.characterInfo[i];
            if (!c.isVisible || c.meshIndex < 0 || c.meshIndex >= static_cast<int>(base_.size())) continue;
            std::vector<UIVertex>& dst = info.meshInfo[c.meshIndex].vertices;
            if (c.vertexIndex < 0 || c.vertexIndex + 4 > static_cast<int>(dst.size())) continue;
            std::array<glm::vec3, 4> corners;
            // A linked letter builds on what its link effect just wrote; any other restarts from
            // the layout, because dst may still hold the last frame's move.
            const std::vector<UIVertex>& src = linked_[i] ? dst : base_[c.meshIndex];
            if (c.vertexIndex + 4 > static_cast<int>(src.size())) continue;
            for (int v = 0; v < 4; ++v) corners[v] = src[c.vertexIndex + v].position;
            bool any = false;
            // The call stands before the ||, so every effect runs even after one has moved the
            // letter.
            for (const auto& effect : letterEffects_)
                any = effect->ModifyLetter(text, static_cast<int>(i), corners) || any;
            for (int v = 0; v < 4; ++v) dst[c.vertexIndex + v].position = corners[v];
            if (!any) continue;
            moved = true;
        }
        // If one frame moves letters and the next moves none, that next frame still pushes, to
        // show them back in place.
        if (moved || lettersMoved_) changed = true;
        lettersMoved_ = moved;
    }
    if (changed) text.UpdateVertexData();
}

}  // namespace engine
