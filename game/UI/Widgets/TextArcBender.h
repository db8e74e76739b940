// Bends a text's characters along an arc through the origin whose centre lies `radius` below it,
// spanning `bendAngle` degrees, each character turned to follow the arc. Re-bends whenever the text
// is laid out again or its rectangle changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/text/TextInfo.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class TextArcBender : public engine::ComponentBase<TextArcBender> {
  public:
    float bendAngle = 90;
    float radius = 300;
    // Negates every angle: the same arc, the characters in mirrored order.
    bool invert = false;

    void MarkDirty() { isDirty = true; }
    // Bends now (the frame's late update does it when something changed).
    void Bend();
    // Where a vertex of a character whose middle is `centre` on `baseline` lands for angle `theta`.
    [[nodiscard]] static glm::vec3 Place(glm::vec3 v, float centre, float baseline, float theta,
                                         float radius);

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::Text> text_;
    std::vector<engine::TextMeshInfo> cachedMeshInfo;
    bool isDirty = true;
    std::uint64_t bentRevision_ = 0;
    std::uint64_t rectRevision_ = 0;
};

}  // namespace game
