// One posed instance of a SkeletonData: its bones' local and world transforms, its slots with their
// current colour and attachment, and its skin. Attachments are found in the current skin first, then
// in the data's default skin.
#pragma once

#include "engine/anim2d/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Bone {
  public:
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

    const BoneData& data() const { return *data_; }
    Bone* parent() const { return parent_; }
    void SetToSetupPose();
    // World = the parent's world transform times this bone's local transform.
    void UpdateWorldTransform(float rootX, float rootY, float rootScaleX, float rootScaleY);

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: a point (px, py) of the bone maps to (a px + b py + worldX, c px + d py + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    glm::vec2 LocalToWorld(glm::vec2 p) const {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }

  private:
    const BoneData* data_;
    Bone* parent_;
};

class Slot {
  public:
    Slot(const SlotData& data, Bone& bone) : color(data.color), data_(&data), bone_(&bone) {}

    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }
    const std::shared_ptr<Attachment>& attachment() const { return attachment_; }
    const std::optional<std::string>& attachmentName() const { return attachmentName_; }

    Color color;

  private:
    friend class Skeleton;
    const SlotData* data_;
    Bone* bone_;
    std::optional<std::string> attachmentName_;
    std::shared_ptr<Attachment> attachment_;
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    std::vector<std::unique_ptr<Bone>>& bones() { return bones_; }
    const std::vector<std::unique_ptr<Slot>>& slots() const { return slots_; }  // draw order
    Bone* FindBone(const std::string& name) const;
    Slot* FindSlot(const std::string& name) const;

    const std::shared_ptr<Skin>& skin() const { return skin_; }
    // False (the skin unchanged) when the data has no skin of that name.
    bool SetSkin(const std::string& skinName);
    // Null goes back to the default skin alone. The slots keep their attachment names, found again.
    void SetSkin(std::shared_ptr<Skin> skin);
    // The current skin's attachment, else the default skin's; null when neither has it.
    [[nodiscard]] std::shared_ptr<Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    // Shows the named attachment in the slot (none: nothing); false when the slot does not exist.
    bool SetAttachment(const std::string& slotName, const std::optional<std::string>& attachmentName);
    void SetSlotAttachment(Slot& slot, const std::optional<std::string>& attachmentName);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Setup colour and setup attachment of every slot.
    void SetSlotsToSetupPose();
    void SetSlotToSetupPose(Slot& slot);
    void UpdateWorldTransform();

    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color = Color::white();

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::shared_ptr<Skin> skin_;
};

}  // namespace engine
