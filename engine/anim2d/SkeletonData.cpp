/*
 * Turns keyed timelines into bone and slot values, and attachment shapes into skeleton-space
 * vertices. Animation::Apply walks its timelines and calls Sample, which finds the key with
 * SegmentOf, bends the share of the way with Curve::Apply and mixes two values with Blend. The
 * results go straight onto the Skeleton's bones and slots. Apply does not refresh the world
 * transforms, so the caller must do that before ComputeWorldVertices reads them. Skins and the
 * look-ups search by name and answer a miss with null or -1.
 */
#include "engine/anim2d/SkeletonData.h"

#include "engine/anim2d/Skeleton.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The key whose segment holds `time` (the last key at or before it); -1 before the first key.
template <class K>
int SegmentOf(const std::vector<K>& keys, float time) {
    int found = -1;
    // Keys must be in ascending time, since the scan stops at the first later one. Of several keys
    // at the same time the last wins: with times 0, 1, 1, 2 and time 1 the result is index 2.
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (keys[i].time <= time)
            found = i;
        else
            break;
    }
    return found;
}

template <class V>
V Blend(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}

// Mixes channel by channel. The result is not clamped, so an ease that overshoots can push a
// channel outside the range of its two keys.
template <>
Color Blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class V>
V Sample(const std::vector<Key<V>>& keys, float time) {
    const int i = SegmentOf(keys, time);
    // Before the first key its value holds. The list must not be empty, which Animation::Apply
    // checks before each call.
    if (i < 0) return keys.front().value;
    if (i + 1 >= static_cast<int>(keys.size())) return keys[i].value;
    const Key<V>& from = keys[i];
    const Key<V>& to = keys[i + 1];
    const float span = to.time - from.time;
    if (span <= 0) return to.value;
    // SegmentOf leaves from.time <= time < to.time, so the share is at least 0 and below 1. Keys
    // of 10 at time 1 and 20 at time 3, sampled at 1.5 on a linear curve, give a share of 0.25 and
    // the value 12.5.
    return Blend(from.value, to.value, from.curve.Apply((time - from.time) / span));
}

const std::vector<glm::vec2>& QuadUVs() {
    // Same corner order as offsets_: bottom-left, top-left, top-right, bottom-right. Changing one
    // without the other would turn or mirror the picture.
    static const std::vector<glm::vec2> uvs{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return uvs;
}

const std::vector<std::uint16_t>& QuadTriangles() {
    // Two triangles that share the diagonal from corner 0 to corner 2 and wind the same way.
    static const std::vector<std::uint16_t> triangles{0, 1, 2, 2, 3, 0};
    return triangles;
}

}  // namespace

// ---- attachments ------------------------------------------------------------------------------------

void RegionAttachment::UpdateOffsets() {
    // Half extents, so the corners lie around the centre. Scale comes before rotation and so
    // follows the region's own axes. With width 4, height 2, scale 1, rotation 90 and centre (0,
    // 0), the corner (-2, -1) lands on (1, -2).
    const float w = width * scaleX * 0.5f;
    const float h = height * scaleY * 0.5f;
    const float cs = std::cos(rotation * kDegToRad);
    const float sn = std::sin(rotation * kDegToRad);
    const glm::vec2 corners[4] = {{-w, -h}, {-w, h}, {w, h}, {w, -h}};
    for (int i = 0; i < 4; ++i)
        offsets_[i] = {x + corners[i].x * cs - corners[i].y * sn, y + corners[i].x * sn + corners[i].y * cs};
}

// Reads the corners cached by UpdateOffsets. Until that has run they are all zero and the quad
// collapses to a point.
void RegionAttachment::ComputeWorldVertices(const Bone& bone, std::vector<glm::vec2>& out) const {
    out.resize(4);
    for (int i = 0; i < 4; ++i) out[i] = bone.LocalToWorld(offsets_[i]);
}

const std::vector<glm::vec2>& RegionAttachment::uvs() const {
    return QuadUVs();
}

const std::vector<std::uint16_t>& RegionAttachment::triangles() const {
    return QuadTriangles();
}

void MeshAttachment::ComputeWorldVertices(const Bone& bone, std::vector<glm::vec2>& out) const {
    out.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) out[i] = bone.LocalToWorld(vertices[i]);
}

// ---- skins ------------------------------------------------------------------------------------------

void Skin::SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment) {
    // A null attachment removes the entry, so the map holds no nulls and a null from GetAttachment
    // means there is no such key.
    if (!attachment) {
        attachments_.erase({slotIndex, name});
        return;
    }
    attachments_[{slotIndex, name}] = std::move(attachment);
}

std::shared_ptr<Attachment> Skin::GetAttachment(int slotIndex, const std::string& name) const {
    auto it = attachments_.find({slotIndex, name});
    return it == attachments_.end() ? nullptr : it->second;
}

void Skin::AddSkin(const Skin& other) {
    // Only the pointers are copied, so both skins share the same attachment objects. Use
    // Attachment::Copy first to change one skin alone.
    for (const auto& [key, attachment] : other.attachments_) attachments_[key] = attachment;
}

// ---- curves and animations --------------------------------------------------------------------------

float Curve::Apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Stepped:
            // A share of 0 keeps the earlier key's value; the jump comes when SegmentOf moves on
            // to the next key.
            return 0.0f;
        case Kind::Eased:
            return EaseCurve::Evaluate(ease, t);
        case Kind::Linear:
            break;
    }
    return t;
}

const std::string& AnimationEvent::name() const {
    // A static string, so the returned reference stays valid for an event without data.
    static const std::string none;
    return data ? data->name : none;
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bonesOf = skeleton.bones();
    for (const BoneTimeline& timeline : bones) {
        // Timelines whose index the skeleton does not have are skipped rather than failing.
        if (timeline.bone < 0 || timeline.bone >= static_cast<int>(bonesOf.size())) continue;
        Bone& bone = *bonesOf[timeline.bone];
        const BoneData& setup = bone.data();
        // Starts from the setup value and not from the current one, so repeated calls do not add
        // up: setup 30 and a sample of 15 give 45 each time. A channel without keys leaves the
        // bone's value as it was.
        if (!timeline.rotate.empty()) bone.rotation = setup.rotation + Sample(timeline.rotate, time);
        if (!timeline.translate.empty()) {
            const glm::vec2 t = Sample(timeline.translate, time);
            bone.x = setup.x + t.x;
            bone.y = setup.y + t.y;
        }
        if (!timeline.scale.empty()) {
            const glm::vec2 s = Sample(timeline.scale, time);
            bone.scaleX = setup.scaleX * s.x;
            bone.scaleY = setup.scaleY * s.y;
        }
    }
    const auto& slotsOf = skeleton.slots();
    for (const SlotTimeline& timeline : slots) {
        if (timeline.slot < 0 || timeline.slot >= static_cast<int>(slotsOf.size())) continue;
        Slot& slot = *slotsOf[timeline.slot];
        // Unlike the bone channels, the keyed colour replaces the slot's colour and ignores the
        // setup colour.
        if (!timeline.color.empty()) slot.color = Sample(timeline.color, time);
        if (!timeline.attachment.empty()) {
            int found = -1;
            for (int i = 0; i < static_cast<int>(timeline.attachment.size()); ++i) {
                if (timeline.attachment[i].first <= time)
                    found = i;
                else
                    break;
            }
            // Before the first key the slot shows its setup attachment.
            const std::optional<std::string>& name =
                found < 0 ? slot.data().attachmentName : timeline.attachment[found].second;
            // An unchanged attachment is left alone. A slot that has the right name but no
            // attachment asks again, since the look-up may succeed later.
            if (name != slot.attachmentName() || (name && !slot.attachment()))
                skeleton.SetSlotAttachment(slot, name);
        }
    }
}

// ---- look-ups ---------------------------------------------------------------------------------------

const BoneData* SkeletonData::FindBone(const std::string& boneName) const {
    // The pointer leads into the vector and is valid only until that vector grows or is moved
    // from.
    for (const auto& bone : bones)
        if (bone.name == boneName) return &bone;
    return nullptr;
}

const SlotData* SkeletonData::FindSlot(const std::string& slotName) const {
    const int index = FindSlotIndex(slotName);
    // Uses the stored index as a position, so each slot's index must equal its place in the list.
    return index < 0 ? nullptr : &slots[index];
}

int SkeletonData::FindSlotIndex(const std::string& slotName) const {
    for (const auto& slot : slots)
        if (slot.name == slotName) return slot.index;
    return -1;
}

std::shared_ptr<Skin> SkeletonData::FindSkin(const std::string& skinName) const {
    for (const auto& skin : skins)
        if (skin && skin->name() == skinName) return skin;
    return nullptr;
}

const EventData* SkeletonData::FindEvent(const std::string& eventName) const {
    for (const auto& event : events)
        if (event.name == eventName) return &event;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const auto& animation : animations)
        if (animation.name == animationName) return &animation;
    return nullptr;
}

}  // namespace engine
