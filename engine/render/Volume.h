// Post-processing volumes: a Volume carries a profile of effect overrides (a Vignette so far); a camera
// with a PostProcessing component applies the overrides of the global volumes, the highest priority
// first, scaled by the volume's weight.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace engine {

// Models post-processing settings in three layers: an effect override with an on/off flag, a
// profile that owns overrides of different types, and a scene component that points to a profile
// and adds weight and priority. Code fetches or creates an override by its type through TryGet and
// Add, then changes it in place. Profiles are held by shared pointer, so several volumes can use
// the same one.
class VolumeComponent {
  public:
    virtual ~VolumeComponent() = default;
    virtual std::unique_ptr<VolumeComponent> Clone() const = 0;
    bool active() const { return active_; }
    void SetActive(bool v) { active_ = v; }

  private:
    bool active_ = true;
};

// Darkens (or tints) the image towards its edges.
class Vignette : public VolumeComponent {
  public:
    // Copies the concrete type, so code holding just a VolumeComponent pointer can duplicate the
    // override with its settings.
    std::unique_ptr<VolumeComponent> Clone() const override { return std::make_unique<Vignette>(*this); }

    float intensity() const { return intensity_; }  // 0..1
    void SetIntensity(float v) { intensity_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    glm::vec2 center() const { return center_; }
    void SetCenter(glm::vec2 c) { center_ = c; }
    float smoothness() const { return smoothness_; }  // 0.01..1
    // The lower limit keeps the value above zero.
    void SetSmoothness(float v) { smoothness_ = v < 0.01f ? 0.01f : (v > 1 ? 1 : v); }
    bool rounded() const { return rounded_; }
    void SetRounded(bool v) { rounded_ = v; }

  private:
    float intensity_ = 0;
    Color color_ = Color::black();
    glm::vec2 center_{0.5f, 0.5f};
    float smoothness_ = 0.2f;
    bool rounded_ = false;
};

class VolumeProfile {
  public:
    VolumeProfile() = default;
    // Has to be written out because the unique_ptr elements cannot be copied by a defaulted
    // constructor.
    VolumeProfile(const VolumeProfile& other);

    // Returns the first component that is a T or derives from it. The profile keeps ownership, and
    // the pointer survives later Add calls because the vector moves the unique_ptrs and not the
    // objects.
    template <class T>
    T* TryGet() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* Add() {
        // Keeps a second Add of the same type from creating a duplicate; the existing override
        // comes back with its current settings.
        if (T* existing = TryGet<T>()) return existing;
        components_.push_back(std::make_unique<T>());
        return static_cast<T*>(components_.back().get());
    }

  private:
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

class Volume : public ComponentBase<Volume> {
  public:
    Volume() = default;
    // Copies the profile pointer and not the profile, so an edit made through one volume shows in
    // the other.
    Volume(const Volume&) = default;

    static const std::vector<Volume*>& all();

    bool isGlobal() const { return isGlobal_; }
    void SetIsGlobal(bool v) { isGlobal_ = v; }
    float weight() const { return weight_; }
    // Stored as given, without the clamping that Vignette applies to its values.
    void SetWeight(float v) { weight_ = v; }
    float priority() const { return priority_; }
    void SetPriority(float v) { priority_ = v; }
    VolumeProfile* profile() const { return profile_.get(); }
    // Null is accepted, and profile() then returns null.
    void SetProfile(std::shared_ptr<VolumeProfile> p) { profile_ = std::move(p); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isGlobal_ = true;
    float weight_ = 1;
    float priority_ = 0;
    // Every volume built by the default constructor starts with an empty profile of its own, so
    // overrides can be added at once.
    std::shared_ptr<VolumeProfile> profile_ = std::make_shared<VolumeProfile>();
};

}  // namespace engine
