/*
 * Chooses one vignette from the enabled volumes and blits the camera image through its shader.
 * Volumes sit in a shared list while enabled; ActiveVignette searches that list anew on each call,
 * and both the check before rendering and the rendering itself go through it. Settings are not
 * blended between volumes: one volume wins outright.
 */
#include "engine/render/PostProcessing.h"

#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Volume.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Volume*>& Enabled() {
    static std::vector<Volume*> volumes;
    return volumes;
}
}  // namespace

// Clones each component, so the two profiles share none of them.
VolumeProfile::VolumeProfile(const VolumeProfile& other) {
    for (const auto& c : other.components_) components_.push_back(c->Clone());
}

const std::vector<Volume*>& Volume::all() {
    return Enabled();
}
void Volume::OnEnable() {
    Enabled().push_back(this);
}
void Volume::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::optional<Vignette> PostProcessing::ActiveVignette() {
    const Volume* best = nullptr;
    const Vignette* found = nullptr;
    for (const Volume* v : Volume::all()) {
        if (v->IsDestroyed() || !v->isGlobal() || v->weight() <= 0 || !v->profile()) continue;
        const Vignette* vig = v->profile()->TryGet<Vignette>();
        if (!vig || !vig->active()) continue;
        // Strictly greater, so of volumes with equal priority the one enabled first wins.
        if (!best || v->priority() > best->priority()) {
            best = v;
            found = vig;
        }
    }
    if (!found) return std::nullopt;
    Vignette out = *found;
    // Weights above 1 count as 1: intensity 0.4 at weight 0.5 gives 0.2, and at weight 3 it stays
    // 0.4.
    out.SetIntensity(found->intensity() * std::min(best->weight(), 1.0f));
    if (out.intensity() <= 0) return std::nullopt;
    return out;
}

bool PostProcessing::WantsToRender() const {
    return QualitySettings::postProcessing() && ActiveVignette().has_value();
}

void PostProcessing::OnRenderImage(Renderer& renderer, Texture* source, RenderTexture* destination) {
    static std::shared_ptr<Material> material = Material::Create("Hidden/Vignette");
    auto vignette = ActiveVignette();
    // A direct call may come without a vignette; the plain copy still passes the image on to the
    // destination.
    if (!vignette) {
        renderer.Blit(source, destination, nullptr);
        return;
    }
    // A missing source or one of zero height counts as square, which avoids a division by zero.
    float aspect =
        source && source->height() > 0 ? static_cast<float>(source->width()) / source->height() : 1;
    material->SetColor("_VignetteColor", vignette->color());
    // Strength and falloff on the scale the effect's settings are usually given in (0..1 each).
    material->SetVector("_VignetteParams",
                        {vignette->intensity() * 3.0f, vignette->smoothness() * 5.0f, 0, 0});
    material->SetVector("_VignetteCenter",
                        {vignette->center().x, vignette->center().y, vignette->rounded() ? aspect : 1.0f, 0});
    renderer.Blit(source, destination, material.get());
}

}  // namespace engine
