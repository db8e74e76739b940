/*
 * Builds SkeletonData from JSON text and keeps loaded skeletons in a cache by resource path. Load
 * fetches the text and hands it to ReadText, which parses it and calls Read. Read fills bones,
 * slots, skins, events and animations in that order, because each part looks up names in the ones
 * before it. The helpers report bad input by throwing through Fail, and ReadText turns that into a
 * logged error and a null result, so a caller gets a complete skeleton or none. The sprite
 * resolver and the cache are process-wide state without locking.
 */
#include "engine/anim2d/SkeletonJson.h"

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SpriteLibrary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

using json = nlohmann::json;

// A static inside the function is made on first use, so it does not depend on the order in which
// other static objects are initialised.
SkeletonJson::SpriteResolver& Resolver() {
    static SkeletonJson::SpriteResolver resolver;
    return resolver;
}

// Keyed by the path as given to Load, without the ".json" ending. Each entry keeps its skeleton
// alive until ClearCache.
std::map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

// A resolver, once set, replaces the SpriteLibrary entirely: a null from it is final and the
// library is not asked.
std::shared_ptr<Sprite> ResolveSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    if (Resolver()) return Resolver()(path);
    return SpriteLibrary::GetShared(path);
}

// The message needs no source name, because ReadText adds it when it catches the exception.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// A missing key and an explicit null both give the fallback, while a value of the wrong type fails
// the whole read. Text, ColorOf, ObjectOrEmpty and ArrayOrEmpty follow the same rule.
float Number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(fmt::format("\"{}\" is not a number", key));
    return it->get<float>();
}

std::string Text(const json& object, const char* key, const std::string& fallback = {}) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_string()) Fail(fmt::format("\"{}\" is not a text", key));
    return it->get<std::string>();
}

Color ColorOf(const json& object, const char* key, Color fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    // A value that is not a string and a string that Color::Parse refuses end in the same error.
    std::optional<Color> parsed = it->is_string() ? Color::Parse(it->get<std::string>()) : std::nullopt;
    if (!parsed) Fail(fmt::format("\"{}\" is not a colour", key));
    return *parsed;
}

// Returns a reference into the document, or to one static empty object that outlives the call.
// Callers can loop over the result without a check, but must keep the document alive while they
// use it.
const json& ObjectOrEmpty(const json& object, const char* key) {
    static const json empty = json::object();
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return empty;
    if (!it->is_object()) Fail(fmt::format("\"{}\" is not an object", key));
    return *it;
}

const json& ArrayOrEmpty(const json& object, const char* key) {
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return empty;
    if (!it->is_array()) Fail(fmt::format("\"{}\" is not a list", key));
    return *it;
}

Curve CurveOf(const json& key) {
    Curve curve;
    const std::string name = Text(key, "curve", "linear");
    // A key without a curve is linear. Both spellings return here, so "Linear" does not become an
    // eased curve; "stepped" and the ease names must match exactly.
    if (name == "linear" || name == "Linear") return curve;
    if (name == "stepped") {
        curve.kind = Curve::Kind::Stepped;
        return curve;
    }
    std::optional<Ease> ease = SkeletonJson::EaseByName(name);
    if (!ease) Fail("unknown curve " + name);
    curve.kind = Curve::Kind::Eased;
    curve.ease = *ease;
    return curve;
}

// The second argument serves only to name the list in the error message.
std::vector<float> Floats(const json& list, const char* what) {
    std::vector<float> out;
    for (const json& v : list) {
        if (!v.is_number()) Fail(fmt::format("\"{}\" holds something that is not a number", what));
        out.push_back(v.get<float>());
    }
    return out;
}

std::shared_ptr<Attachment> ReadAttachment(const std::string& name, const json& a) {
    if (!a.is_object()) Fail("attachment " + name + " is not an object");
    const std::string type = Text(a, "type", "region");
    const std::string spritePath = Text(a, "sprite");
    // A sprite that is not found is no error here. The attachment is still made, and
    // SkeletonGraphic skips it while it has no sprite.
    std::shared_ptr<Sprite> sprite = ResolveSprite(spritePath);
    if (type == "region") {
        auto region = std::make_shared<RegionAttachment>(name);
        region->x = Number(a, "x", 0);
        region->y = Number(a, "y", 0);
        region->rotation = Number(a, "rotation", 0);
        region->scaleX = Number(a, "scaleX", 1);
        region->scaleY = Number(a, "scaleY", 1);
        // The size falls back to the sprite's, each side by itself: a 64 by 32 sprite with only a
        // width of 128 in the file gives 128 by 32. Without a sprite the fallback is 0.
        region->width = Number(a, "width", sprite ? sprite->size().x : 0);
        region->height = Number(a, "height", sprite ? sprite->size().y : 0);
        region->color = ColorOf(a, "color", Color::white());
        // The sprite is moved away here, so its size has to be read before this line.
        region->SetRegion(std::move(sprite), spritePath);
        // Must follow the last change to position, rotation, scale and size, because the corners
        // are computed from them once and then cached.
        region->UpdateOffsets();
        return region;
    }
    if (type != "mesh") Fail("attachment " + name + " has the unknown type " + type);
    auto mesh = std::make_shared<MeshAttachment>(name);
    const std::vector<float> vertices = Floats(ArrayOrEmpty(a, "vertices"), "vertices");
    const std::vector<float> uvs = Floats(ArrayOrEmpty(a, "uvs"), "uvs");
    // Both lists are flat x, y pairs, so three points take six numbers. Eight numbers in each list
    // make four vertices, each with its own texture coordinate.
    if (vertices.size() % 2 != 0 || vertices.size() != uvs.size() || vertices.size() < 6)
        Fail("mesh " + name + " needs as many uvs as vertices, three at least");
    for (std::size_t i = 0; i < vertices.size(); i += 2) {
        mesh->vertices.push_back({vertices[i], vertices[i + 1]});
        mesh->regionUVs.push_back({uvs[i], uvs[i + 1]});
    }
    const std::size_t count = mesh->vertices.size();
    for (const json& index : ArrayOrEmpty(a, "triangles")) {
        // The type test comes first, because get would throw the library's own error on a text,
        // without the mesh's name. With four vertices the allowed indices are 0 to 3.
        if (!index.is_number_integer() || index.get<long long>() < 0 ||
            static_cast<std::size_t>(index.get<long long>()) >= count)
            Fail("mesh " + name + " has a triangle index outside its vertices");
        mesh->triangleIndices.push_back(static_cast<std::uint16_t>(index.get<long long>()));
    }
    // Three indices make one triangle, so six pass and seven fail. An empty list fails as well.
    if (mesh->triangleIndices.empty() || mesh->triangleIndices.size() % 3 != 0)
        Fail("mesh " + name + " needs whole triangles");
    mesh->width = Number(a, "width", 0);
    mesh->height = Number(a, "height", 0);
    mesh->color = ColorOf(a, "color", Color::white());
    mesh->SetRegion(std::move(sprite), spritePath);
    return mesh;
}

// Reads one channel's keys; read turns a key object into its value. lastTime is carried in and
// out, so after several calls it holds the latest time of all their keys.
template <class V, class Read>
std::vector<Key<V>> ReadKeys(const json& list, Read read, float& lastTime) {
    std::vector<Key<V>> keys;
    for (const json& k : list) {
        if (!k.is_object()) Fail("a key is not an object");
        Key<V> key;
        key.time = Number(k, "time", 0);
        key.value = read(k);
        key.curve = CurveOf(k);
        lastTime = std::max(lastTime, key.time);
        keys.push_back(key);
    }
    // SegmentOf needs ascending times. The sort is stable, so keys at the same time keep their
    // file order and the later one in the file wins.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
    return keys;
}

// Needs the bones, slots and events of data to be complete, since keys refer to them by name and
// an unknown name fails the read.
Animation ReadAnimation(const SkeletonData& data, const std::string& name, const json& a) {
    if (!a.is_object()) Fail("animation " + name + " is not an object");
    Animation animation;
    animation.name = name;
    // Starts at 0, so an animation without keys, or with only negative key times, gets the default
    // duration 0.
    float last = 0;
    // nlohmann::json holds object members sorted by name, so timelines come in name order and not
    // in file order. Nothing depends on it here, because each bone has one timeline.
    for (const auto& [boneName, timelines] : ObjectOrEmpty(a, "bones").items()) {
        const BoneData* bone = data.FindBone(boneName);
        if (!bone) Fail("animation " + name + " keys the unknown bone " + boneName);
        BoneTimeline timeline;
        timeline.bone = bone->index;
        timeline.rotate = ReadKeys<float>(
            ArrayOrEmpty(timelines, "rotate"), [](const json& k) { return Number(k, "angle", 0); }, last);
        timeline.translate = ReadKeys<glm::vec2>(
            ArrayOrEmpty(timelines, "translate"),
            [](const json& k) { return glm::vec2(Number(k, "x", 0), Number(k, "y", 0)); }, last);
        // A missing axis defaults to 1 and not to 0, because scale multiplies the setup value: a
        // key with only x = 2 gives (2, 1) and leaves the height alone.
        timeline.scale = ReadKeys<glm::vec2>(
            ArrayOrEmpty(timelines, "scale"),
            [](const json& k) { return glm::vec2(Number(k, "x", 1), Number(k, "y", 1)); }, last);
        animation.bones.push_back(std::move(timeline));
    }
    for (const auto& [slotName, timelines] : ObjectOrEmpty(a, "slots").items()) {
        const int slot = data.FindSlotIndex(slotName);
        if (slot < 0) Fail("animation " + name + " keys the unknown slot " + slotName);
        SlotTimeline timeline;
        timeline.slot = slot;
        timeline.color = ReadKeys<Color>(
            ArrayOrEmpty(timelines, "color"),
            [](const json& k) { return ColorOf(k, "color", Color::white()); }, last);
        for (const json& k : ArrayOrEmpty(timelines, "attachment")) {
            if (!k.is_object()) Fail("an attachment key is not an object");
            const float time = Number(k, "time", 0);
            auto it = k.find("name");
            std::optional<std::string> attachment;
            // A missing or null name stays an empty optional, which hides the slot's attachment
            // from that time on.
            if (it != k.end() && !it->is_null()) attachment = Text(k, "name");
            timeline.attachment.emplace_back(time, attachment);
            last = std::max(last, time);
        }
        // Animation::Apply stops at the first later key, so these must ascend too.
        std::stable_sort(timeline.attachment.begin(), timeline.attachment.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        animation.slots.push_back(std::move(timeline));
    }
    for (const json& e : ArrayOrEmpty(a, "events")) {
        if (!e.is_object()) Fail("an event key is not an object");
        const std::string eventName = Text(e, "name");
        const EventData* event = data.FindEvent(eventName);
        if (!event) Fail("animation " + name + " fires the unknown event " + eventName);
        AnimationEvent key;
        key.time = Number(e, "time", 0);
        // Points into data.events. That vector must not change afterwards, and a copy of the
        // SkeletonData would still point into the original's list.
        key.data = event;
        // Each value the key leaves out comes from the event's own defaults, so a key can override
        // just one of the three.
        key.intValue = static_cast<int>(Number(e, "int", static_cast<float>(event->intValue)));
        key.floatValue = Number(e, "float", event->floatValue);
        key.stringValue = Text(e, "string", event->stringValue);
        last = std::max(last, key.time);
        animation.events.push_back(std::move(key));
    }
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const auto& x, const auto& y) { return x.time < y.time; });
    // Without a duration in the file the animation ends at its latest key of any kind: bone keys
    // up to 0.5 and an event at 1.25 give 1.25. A given duration is taken as it is, even if it is
    // shorter.
    animation.duration = Number(a, "duration", last);
    if (animation.duration < 0) Fail("animation " + name + " has a negative duration");
    return animation;
}

// Builds the data in a shared object from the start, so the event pointers taken by ReadAnimation
// stay good when it is returned.
std::shared_ptr<SkeletonData> Read(const json& root) {
    if (!root.is_object()) Fail("the file is not a JSON object");
    auto data = std::make_shared<SkeletonData>();
    const json& head = ObjectOrEmpty(root, "skeleton");
    data->name = Text(head, "name");
    data->width = Number(head, "width", 0);
    data->height = Number(head, "height", 0);

    // Bones and slots are lists and not objects, because their order carries meaning: parents
    // before children, and slots in draw order.
    for (const json& b : ArrayOrEmpty(root, "bones")) {
        if (!b.is_object()) Fail("a bone is not an object");
        BoneData bone;
        bone.name = Text(b, "name");
        if (bone.name.empty()) Fail("a bone has no name");
        if (data->FindBone(bone.name)) Fail("two bones are named " + bone.name);
        // The index is the bone's place in the list, which is how timelines and slots refer to it.
        // It is taken before the push, so the first bone gets 0.
        bone.index = static_cast<int>(data->bones.size());
        const std::string parent = Text(b, "parent");
        if (!parent.empty()) {
            // Only bones already read can be found, so a parent's index is always lower than its
            // child's. This also rules out loops and a bone that is its own parent.
            const BoneData* p = data->FindBone(parent);
            if (!p) Fail("bone " + bone.name + " names the parent " + parent + " before it exists");
            bone.parent = p->index;
        }
        bone.x = Number(b, "x", 0);
        bone.y = Number(b, "y", 0);
        bone.rotation = Number(b, "rotation", 0);
        bone.scaleX = Number(b, "scaleX", 1);
        bone.scaleY = Number(b, "scaleY", 1);
        data->bones.push_back(std::move(bone));
    }
    if (data->bones.empty()) Fail("a skeleton needs a bone");

    for (const json& s : ArrayOrEmpty(root, "slots")) {
        if (!s.is_object()) Fail("a slot is not an object");
        SlotData slot;
        slot.name = Text(s, "name");
        if (slot.name.empty()) Fail("a slot has no name");
        // Names must be unique, because the look-ups return the first match and a second slot of
        // that name could not be reached.
        if (data->FindSlotIndex(slot.name) >= 0) Fail("two slots are named " + slot.name);
        slot.index = static_cast<int>(data->slots.size());
        // A slot without a "bone" looks up an empty name, which no bone can have, and so fails
        // here.
        const BoneData* bone = data->FindBone(Text(s, "bone"));
        if (!bone) Fail("slot " + slot.name + " names no existing bone");
        slot.bone = bone->index;
        slot.color = ColorOf(s, "color", Color::white());
        auto it = s.find("attachment");
        // Only the name is kept. It is not checked against the skins, which are read later.
        if (it != s.end() && !it->is_null()) slot.attachmentName = Text(s, "attachment");
        data->slots.push_back(std::move(slot));
    }

    for (const json& k : ArrayOrEmpty(root, "skins")) {
        if (!k.is_object()) Fail("a skin is not an object");
        const std::string skinName = Text(k, "name");
        if (skinName.empty()) Fail("a skin has no name");
        if (data->FindSkin(skinName)) Fail("two skins are named " + skinName);
        auto skin = std::make_shared<Skin>(skinName);
        for (const auto& [slotName, byName] : ObjectOrEmpty(k, "attachments").items()) {
            const int slot = data->FindSlotIndex(slotName);
            if (slot < 0) Fail("skin " + skinName + " names the unknown slot " + slotName);
            if (!byName.is_object()) Fail("skin " + skinName + ", slot " + slotName + " is not an object");
            // Attachments are stored under the slot's index and their JSON key, and that key also
            // becomes the attachment's own name.
            for (const auto& [attachmentName, a] : byName.items())
                skin->SetAttachment(slot, attachmentName, ReadAttachment(attachmentName, a));
        }
        data->skins.push_back(skin);
        // Without a skin of this name the default skin stays null.
        if (skinName == "default" && !data->defaultSkin()) data->SetDefaultSkin(skin);
    }

    for (const auto& [eventName, e] : ObjectOrEmpty(root, "events").items()) {
        EventData event;
        event.name = eventName;
        // An entry that is not an object, such as null, still declares the event, with zero
        // numbers and no text.
        if (e.is_object()) {
            event.intValue = static_cast<int>(Number(e, "int", 0));
            event.floatValue = Number(e, "float", 0);
            event.stringValue = Text(e, "string");
        }
        data->events.push_back(std::move(event));
    }
    // Animations keep pointers into the event list, which is complete now.
    for (const auto& [animationName, a] : ObjectOrEmpty(root, "animations").items())
        data->animations.push_back(ReadAnimation(*data, animationName, a));
    return data;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::ReadText(const std::string& text, const std::string& source) {
    // The false turns off the parser's exceptions, so malformed text gives a discarded value,
    // which is tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Debug::LogError("[SkeletonJson] " + source + ": not valid JSON");
        return nullptr;
    }
    // Catches the errors from Fail as well as those the JSON library throws. The half-built data
    // is released and nothing partial reaches the caller.
    try {
        return Read(root);
    } catch (const std::exception& e) {
        Debug::LogError("[SkeletonJson] " + source + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const SkeletonData> SkeletonJson::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    // Callers with the same path share one object, which is why it is handed out as const.
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::optional<std::string> text = Resources::LoadText(resourcePath + ".json");
    if (!text) {
        Debug::LogError("[SkeletonJson] No skeleton at " + resourcePath);
        return nullptr;
    }
    std::shared_ptr<const SkeletonData> data = ReadText(*text, resourcePath);
    // Failures are not stored, so the next Load of that path tries again and logs again.
    if (data) cache[resourcePath] = data;
    return data;
}

// Drops only the cache's own references. Skeletons in use keep their data, and a later Load reads
// the text again and makes a separate object.
void SkeletonJson::ClearCache() {
    Cache().clear();
}

// Affects later reads only; skeletons in the cache keep the sprites they were read with. An empty
// resolver brings back the SpriteLibrary.
void SkeletonJson::SetSpriteResolver(SpriteResolver resolver) {
    Resolver() = std::move(resolver);
}

std::optional<Ease> SkeletonJson::EaseByName(const std::string& name) {
    // The size must match the number of rows: spare entries would hold a null text, and comparing
    // a string with null is undefined.
    static const std::array<std::pair<const char*, Ease>, 31> kNames{{
        {"Linear", Ease::Linear},
        {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},
        {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},
        {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},
        {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},
        {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc},
        {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic},
        {"InBack", Ease::InBack},
        {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},
        {"InBounce", Ease::InBounce},
        {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    }};
    for (const auto& [text, ease] : kNames)
        if (name == text) return ease;
    // An unknown name is no error here; CurveOf decides to fail on it.
    return std::nullopt;
}

}  // namespace engine
