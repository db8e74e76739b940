// The shared, read-only part of a 2D skeleton: bones with their setup pose, slots in draw order with
// their setup attachment and colour, skins (attachments by slot and name, with the skin "default"
// as the fallback of every other), event names and animations of keyed timelines. Loaded once by
// SkeletonJson and shared by every Skeleton made from it.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Bone;
class Skeleton;

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, -1 for the root; parents come before their children
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color = Color::white();
    std::optional<std::string> attachmentName;  // the setup attachment; none draws nothing
};

// A picture on a bone. Positions are in the bone's space; texture coordinates are 0..1 inside the
// attachment's sprite, which maps them into its texture when drawn.
class Attachment {
  public:
    enum class Type { Region, Mesh };

    explicit Attachment(std::string name) : name_(std::move(name)) {}
    virtual ~Attachment() = default;

    const std::string& name() const { return name_; }
    virtual Type type() const = 0;
    // A copy that can be changed (re-pointed at another picture) without touching this one.
    [[nodiscard]] virtual std::shared_ptr<Attachment> Copy() const = 0;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    const std::string& spritePath() const { return spritePath_; }
    // Points the attachment at another picture; its shape stays as it is.
    void SetRegion(std::shared_ptr<Sprite> sprite, std::string path = {}) {
        sprite_ = std::move(sprite);
        spritePath_ = std::move(path);
    }
    Color color = Color::white();

    // The vertices in skeleton space for the bone's current world transform.
    virtual void ComputeWorldVertices(const Bone& bone, std::vector<glm::vec2>& out) const = 0;
    virtual const std::vector<glm::vec2>& uvs() const = 0;
    virtual const std::vector<std::uint16_t>& triangles() const = 0;

  private:
    std::string name_;
    std::shared_ptr<Sprite> sprite_;
    std::string spritePath_;
};

// A rectangle of width × height centred at (x, y) in the bone, turned and scaled.
class RegionAttachment : public Attachment {
  public:
    using Attachment::Attachment;
    Type type() const override { return Type::Region; }
    std::shared_ptr<Attachment> Copy() const override { return std::make_shared<RegionAttachment>(*this); }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // The corners in the bone's space (bottom-left, top-left, top-right, bottom-right); call after
    // changing the fields above.
    void UpdateOffsets();

    void ComputeWorldVertices(const Bone& bone, std::vector<glm::vec2>& out) const override;
    const std::vector<glm::vec2>& uvs() const override;
    const std::vector<std::uint16_t>& triangles() const override;

  private:
    glm::vec2 offsets_[4]{};
};

// A triangle mesh in the bone's space: vertices, their texture coordinates and the triangles.
class MeshAttachment : public Attachment {
  public:
    using Attachment::Attachment;
    Type type() const override { return Type::Mesh; }
    std::shared_ptr<Attachment> Copy() const override { return std::make_shared<MeshAttachment>(*this); }

    std::vector<glm::vec2> vertices;
    std::vector<glm::vec2> regionUVs;
    std::vector<std::uint16_t> triangleIndices;
    float width = 0, height = 0;  // the designed size, for tools

    void ComputeWorldVertices(const Bone& bone, std::vector<glm::vec2>& out) const override;
    const std::vector<glm::vec2>& uvs() const override { return regionUVs; }
    const std::vector<std::uint16_t>& triangles() const override { return triangleIndices; }
};

// Attachments by (slot index, attachment name).
class Skin {
  public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment);
    [[nodiscard]] std::shared_ptr<Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    // Copies every attachment of the other skin into this one (replacing those of the same key).
    void AddSkin(const Skin& other);
    const std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>>& attachments() const {
        return attachments_;
    }

  private:
    std::string name_;
    std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>> attachments_;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// How a key moves to the next one: straight, held until the next key, or along an engine ease.
struct Curve {
    enum class Kind { Linear, Stepped, Eased };
    Kind kind = Kind::Linear;
    Ease ease = Ease::Linear;
    // The eased share of the way (0..1 in, possibly beyond for back and elastic eases).
    float Apply(float t) const;
};

template <class V>
struct Key {
    float time = 0;
    V value{};
    Curve curve;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key<float>> rotate;         // degrees added to the setup rotation
    std::vector<Key<glm::vec2>> translate;  // added to the setup position
    std::vector<Key<glm::vec2>> scale;      // multiplies the setup scale
};

struct SlotTimeline {
    int slot = 0;
    std::vector<Key<Color>> color;  // the slot's colour
    // Stepped: from each key's time the slot shows that attachment (none: nothing).
    std::vector<std::pair<float, std::optional<std::string>>> attachment;
};

// One timed event of an animation.
struct AnimationEvent {
    float time = 0;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const;
};

class Animation {
  public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AnimationEvent> events;  // by time

    // Poses the skeleton at `time` (seconds into the animation, 0..duration). Bones are posed from
    // their setup values; only the keyed slots change.
    void Apply(Skeleton& skeleton, float time) const;
};

class SkeletonData {
  public:
    std::string name;
    float width = 0, height = 0;  // the designed bounds, for layout
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::shared_ptr<Skin>> skins;  // the first named "default" is the default skin
    std::vector<EventData> events;
    std::vector<Animation> animations;

    const BoneData* FindBone(const std::string& boneName) const;
    const SlotData* FindSlot(const std::string& slotName) const;
    int FindSlotIndex(const std::string& slotName) const;
    std::shared_ptr<Skin> FindSkin(const std::string& skinName) const;
    const EventData* FindEvent(const std::string& eventName) const;
    const Animation* FindAnimation(const std::string& animationName) const;
    const std::shared_ptr<Skin>& defaultSkin() const { return defaultSkin_; }
    void SetDefaultSkin(std::shared_ptr<Skin> skin) { defaultSkin_ = std::move(skin); }

  private:
    std::shared_ptr<Skin> defaultSkin_;
};

}  // namespace engine
