/*
 * Builds bones and slots from shared skeleton data, matches slot attachments to the current skin
 * and turns local bone transforms into world ones. Bones are created before slots, because each
 * slot refers to its bone. Changes to local values or to the skeleton's own position and scale
 * reach the world transforms only at the next UpdateWorldTransform. Attachment changes all pass
 * through SetSlotAttachment, which keeps the name beside the object so that a skin change can look
 * it up again.
 */
#include "engine/anim2d/Skeleton.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

// Without a parent, the root scale multiplies whole rows, so it acts along the world axes after
// the bone's rotation: x = 10 with rootScaleX = -1 and rootX = 100 gives worldX = 90. Other bones
// get the root values through their parent, whose world transform must already be up to date.
void Bone::UpdateWorldTransform(float rootX, float rootY, float rootScaleX, float rootScaleY) {
    const float cs = std::cos(rotation * kDegToRad);
    const float sn = std::sin(rotation * kDegToRad);
    const float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
    if (!parent_) {
        a = la * rootScaleX;
        b = lb * rootScaleX;
        c = lc * rootScaleY;
        d = ld * rootScaleY;
        worldX = x * rootScaleX + rootX;
        worldY = y * rootScaleY + rootY;
        return;
    }
    const Bone& p = *parent_;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) return;
    bones_.reserve(data_->bones.size());
    for (const BoneData& bone : data_->bones) {
        // A parent counts only if it was created earlier; otherwise the bone becomes a root. This
        // keeps parents ahead of their children in bones_.
        Bone* parent = bone.parent >= 0 && bone.parent < static_cast<int>(bones_.size())
                           ? bones_[bone.parent].get()
                           : nullptr;
        bones_.push_back(std::make_unique<Bone>(bone, parent));
    }
    slots_.reserve(data_->slots.size());
    for (const SlotData& slot : data_->slots) {
        if (slot.bone < 0 || slot.bone >= static_cast<int>(bones_.size())) continue;
        slots_.push_back(std::make_unique<Slot>(slot, *bones_[slot.bone]));
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) const {
    for (const auto& bone : bones_)
        if (bone->data().name == name) return bone.get();
    return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) const {
    for (const auto& slot : slots_)
        if (slot->data().name == name) return slot.get();
    return nullptr;
}

bool Skeleton::SetSkin(const std::string& skinName) {
    if (!data_) return false;
    std::shared_ptr<Skin> skin = data_->FindSkin(skinName);
    if (!skin) return false;
    SetSkin(std::move(skin));
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<Skin> skin) {
    skin_ = std::move(skin);
    // The argument is the slot's own name field, so storing it again changes nothing. A name the
    // new skin lacks is still kept and may be found after a later change.
    for (auto& slot : slots_) SetSlotAttachment(*slot, slot->attachmentName_);
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int slotIndex, const std::string& name) const {
    if (skin_)
        if (auto found = skin_->GetAttachment(slotIndex, name)) return found;
    // The default skin is not searched a second time when it is also the current one.
    if (data_ && data_->defaultSkin() && data_->defaultSkin() != skin_)
        return data_->defaultSkin()->GetAttachment(slotIndex, name);
    return nullptr;
}

// True means that the slot exists, even if no attachment of that name was found and the slot now
// shows nothing.
bool Skeleton::SetAttachment(const std::string& slotName, const std::optional<std::string>& attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    SetSlotAttachment(*slot, attachmentName);
    return true;
}

void Skeleton::SetSlotAttachment(Slot& slot, const std::optional<std::string>& attachmentName) {
    slot.attachmentName_ = attachmentName;
    // Skins are searched by the index in the slot's data, not by its position in slots_.
    slot.attachment_ = attachmentName ? GetAttachment(slot.data().index, *attachmentName) : nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : bones_) bone->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : slots_) SetSlotToSetupPose(*slot);
}

void Skeleton::SetSlotToSetupPose(Slot& slot) {
    slot.color = slot.data().color;
    SetSlotAttachment(slot, slot.data().attachmentName);
}

// One forward pass is enough, since each parent comes before its children.
void Skeleton::UpdateWorldTransform() {
    for (auto& bone : bones_) bone->UpdateWorldTransform(x, y, scaleX, scaleY);
}

}  // namespace engine
