// A periodic diagonal band of light across a skeletal UI graphic: a material modifier that gives the
// graphic a sweep copy (" (Reward Sweep)") of its own skeleton material, and writes the band's place
// into it each frame on unscaled time. Materials of any other shader are left as they are.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/VertexHelper.h"
#include "engine/anim2d/SkeletonGraphic.h"

#include <map>
#include <memory>

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace game {

class SkeletalGraphicSweep : public engine::ComponentBase<SkeletalGraphicSweep>,
                             public engine::IMaterialModifier {
  public:
    static constexpr const char* DefaultShaderName = "UI/RewardSweep";

    SkeletalGraphicSweep();
    SkeletalGraphicSweep(const SkeletalGraphicSweep& other);

    std::shared_ptr<engine::Shader> sweepShader;
    engine::Color sweepColor{1, 0.98f, 0.94f, 0.55f};
    float width = 0.12f;
    float softness = 0.7f;
    float angle = -35;
    float delay = 0.9f;
    float duration = 1.1f;
    float interval = 1.4f;

    const engine::Material* GetModifiedMaterial(const engine::Material* base) override;
    // The shader of the skeletal graphic's own material, the only one the sweep replaces.
    [[nodiscard]] static const engine::Shader* SkeletonShader();
    // (progress, width, softness, active) at `seconds` after enabling.
    [[nodiscard]] glm::vec4 BandAt(double seconds) const;
    [[nodiscard]] std::size_t CopyCount() const { return _materials.size(); }

  protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    std::map<const engine::Material*, std::shared_ptr<engine::Material>> _materials;
    engine::Ref<engine::SkeletonGraphic> _graphic;
    double _startedAt = 0;
};

}  // namespace game
