/*
 * Keeps a Skeleton and an AnimationState as a pair and turns the posed skeleton into canvas
 * meshes. Initialize builds both, and Advance then runs a fixed order: update the state, apply it
 * to the skeleton, compute world transforms, mark the vertices dirty. RebuildMeshes only reads the
 * result, so a pose changed by hand needs its world transforms updated before the rebuild.
 */
#include "engine/anim2d/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"

namespace engine {

SkeletonGraphic::SkeletonGraphic() {
    SetRaycastTarget(false);
}

// Copies the settings only. The skeleton, the state and the listeners stay behind, so the copy is
// not valid until its own Initialize has run.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : ComponentBase<SkeletonGraphic, Graphic>(other),
      skeletonData(other.skeletonData),
      initialSkinName(other.initialSkinName),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      unscaledTime(other.unscaledTime),
      allowMultipleCanvasRenderers(other.allowMultipleCanvasRenderers) {}

void SkeletonGraphic::Awake() {
    Initialize(false);
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return;
    skeleton_.reset();
    state_.reset();
    // Marked before the data check, so that losing the data also clears the old mesh.
    SetVerticesDirty();
    if (!skeletonData) return;
    skeleton_ = std::make_unique<engine::Skeleton>(skeletonData);
    state_ = std::make_unique<engine::AnimationState>(skeletonData);
    // The graphic's listeners hear whichever state it has now.
    state_->Complete.Add([this](TrackEntry& entry) { Complete.Raise(entry); });
    state_->Event.Add([this](TrackEntry& entry, const AnimationEvent& e) { Event.Raise(entry, e); });
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    // Poses the skeleton at once, so the first rebuild does not have to wait for an Update.
    Advance(0);
}

void SkeletonGraphic::Advance(float delta) {
    if (!IsValid()) return;
    state_->Update(delta * timeScale);
    // A listener may have initialised the graphic again or removed its data.
    if (!IsValid()) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    SetVerticesDirty();
}

void SkeletonGraphic::Update() {
    Graphic::Update();
    Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonGraphic::RebuildMeshes() {
    meshes_.clear();
    if (!skeleton_) return;
    const Color tint = color() * skeleton_->color;
    std::vector<glm::vec2> world;
    for (const auto& slot : skeleton_->slots()) {
        const std::shared_ptr<Attachment>& attachment = slot->attachment();
        if (!attachment || !attachment->sprite()) continue;
        const Sprite& sprite = *attachment->sprite();
        const Texture* texture = sprite.texture();
        // Only neighbouring slots share a mesh, which keeps the draw order: textures A, A, B, A
        // give three meshes.
        if (meshes_.empty() || meshes_.back().texture != texture) {
            meshes_.emplace_back();
            meshes_.back().texture = texture;
        }
        SubMesh& mesh = meshes_.back();
        attachment->ComputeWorldVertices(slot->bone(), world);
        const std::vector<glm::vec2>& uvs = attachment->uvs();
        const glm::vec4 rect = sprite.outerUV();
        const Color c = tint * slot->color * attachment->color;
        // An attachment's indices count from its own first vertex. After one quad in this mesh
        // base is 4, so 0, 1, 2 become 4, 5, 6.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::size_t i = 0; i < world.size() && i < uvs.size(); ++i) {
            UIVertex v;
            v.position = {world[i].x, world[i].y, 0};
            v.color = c;
            // Maps 0..1 into the sprite's part of the texture: with rect.x 0.5 and rect.z 0.75, a
            // u of 0.5 becomes 0.625. uv1 keeps the unmapped pair.
            v.uv0 = {rect.x + uvs[i].x * (rect.z - rect.x), rect.y + uvs[i].y * (rect.w - rect.y)};
            v.uv1 = uvs[i];
            mesh.vertices.push_back(v);
        }
        for (std::uint16_t index : attachment->triangles()) mesh.indices.push_back(base + index);
    }
}

}  // namespace engine
