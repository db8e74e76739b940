// Reads a 2D skeleton from our JSON format (content/Anim2D/*.json). Units are canvas units, y up,
// angles in degrees counter-clockwise. Every field but names and references is optional.
//
// {
//   "skeleton": {"name": "PhotoPack", "width": 420, "height": 560},
//   "bones": [                                   // parents before their children
//     {"name": "root"},
//     {"name": "card", "parent": "root", "x": 0, "y": 10, "rotation": 0, "scaleX": 1, "scaleY": 1}],
//   "slots": [                                   // in draw order, back to front
//     {"name": "kuang", "bone": "card", "attachment": "kuang", "color": "#FFFFFFFF"}],
//   "skins": [                                   // "default" is the fallback of every other skin
//     {"name": "default", "attachments": {"<slot>": {"<attachment>": {...}}}}],
//   "events": {"kapiantanchu": {"int": 0, "float": 0, "string": ""}},
//   "animations": {
//     "<name>": {
//       "duration": 1.5,                         // else the time of the last key or event
//       "bones": {"<bone>": {"rotate":    [{"time": 0, "angle": 0, "curve": "OutBack"}],   // + setup
//                            "translate": [{"time": 0, "x": 0, "y": 0}],                   // + setup
//                            "scale":     [{"time": 0, "x": 1, "y": 1}]}},                 // × setup
//       "slots": {"<slot>": {"color":      [{"time": 0, "color": "#FFFFFF80"}],
//                            "attachment": [{"time": 0, "name": "gift"}]}},   // "name": null hides
//       "events": [{"time": 1.2, "name": "kapiantanchu", "int": 0, "float": 0, "string": ""}]}}
// }
//
// Attachments: a region {"type": "region", "sprite": "<sprite path>", "x", "y", "rotation", "scaleX",
// "scaleY", "width", "height" (default: the sprite's size), "color"} or a mesh {"type": "mesh",
// "sprite", "width", "height", "vertices": [x0, y0, x1, y1, ...], "uvs": [u0, v0, ...] (0..1 in the
// sprite, v up), "triangles": [i0, i1, i2, ...], "color"}. A key's "curve" says how it moves to the
// next key: "linear" (the default), "stepped" or an engine ease by name ("InOutSine", "OutBack", ...).
// Colours are "#RRGGBB" or "#RRGGBBAA".
#pragma once

#include "engine/anim2d/SkeletonData.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SkeletonJson {
  public:
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& path)>;

    // The skeleton of a JSON text; null, with an error line naming `source`, when it cannot be read
    // (bad JSON, a reference to a bone, slot or event that does not exist, a broken mesh).
    [[nodiscard]] static std::shared_ptr<SkeletonData> ReadText(const std::string& text,
                                                                const std::string& source = "skeleton");
    // The skeleton of a resource ("Anim2D/PhotoPack" reads Anim2D/PhotoPack.json), read once and
    // shared; null (logged) when missing or unreadable.
    [[nodiscard]] static std::shared_ptr<const SkeletonData> Load(const std::string& resourcePath);
    static void ClearCache();

    // How sprite paths become sprites (default: the sprite library); an empty function restores it.
    static void SetSpriteResolver(SpriteResolver resolver);
    // The ease of a name ("OutBack"); none for an unknown name.
    [[nodiscard]] static std::optional<Ease> EaseByName(const std::string& name);
};

}  // namespace engine
