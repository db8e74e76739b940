/*
 * Turns a gift id into the shape, colours and scales that a model is built from. The table text is
 * loaded and parsed once, on the first call to Get, and then shared. SpecFor looks an id up in the
 * parsed records and falls back to values picked with a hash of the id, so a missing or unreadable
 * table still yields a complete spec.
 */
#include "game/Gifts/GiftModelTable.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// A missing entry and one that does not parse both give the fallback, so a colour list may be
// short or partly wrong.
engine::Color ColorOr(const std::vector<std::string>& colors, size_t i, engine::Color fallback) {
    if (i >= colors.size()) return fallback;
    return engine::Color::Parse(colors[i]).value_or(fallback);
}

// splitmix64: a stable, well-mixed number per id.
uint64_t Hash(int id) {
    // The id goes through uint32_t first, so a negative id is not sign-extended: -1 enters as
    // 4294967295.
    uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(id)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Only positive entries replace the default: {2, 0} gives 2, 1.5, 1.5, 1.5, and entries past the
// fourth are ignored.
std::array<float, 4> ScalesOf(const std::vector<float>& s) {
    std::array<float, 4> out{1.5f, 1.5f, 1.5f, 1.5f};
    for (size_t i = 0; i < out.size() && i < s.size(); ++i)
        if (s[i] > 0) out[i] = s[i];
    return out;
}

}  // namespace

const std::vector<std::string>& GiftModelTable::KnownShapes() {
    static const std::vector<std::string> shapes = {"rose",    "teddy",   "perfume", "ringbox",
                                                    "cupcake", "present", "heart",   "crown"};
    return shapes;
}

GiftModelTable GiftModelTable::Parse(const std::string& text) {
    GiftModelTable table;
    try {
        // Without a parsed value file_ keeps its empty defaults, which SpecFor handles.
        if (auto parsed = engine::json::Parse<GiftModelTableFile>(text)) table.file_ = std::move(*parsed);
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            fmt::format("[GiftModelTable] {} cannot be read: {}", kResourcePath, e.what()));
    }
    return table;
}

const GiftModelTable& GiftModelTable::Get() {
    static const GiftModelTable table = [] {
        auto text = engine::Resources::LoadText(kResourcePath);
        if (!text) {
            engine::Debug::LogError(
                fmt::format("[GiftModelTable] {} is missing; every gift gets a hashed model", kResourcePath));
            return GiftModelTable();
        }
        return Parse(*text);
    }();
    return table;
}

GiftModelSpec GiftModelTable::SpecFor(int id) const {
    const auto& shapes = KnownShapes();
    for (const GiftModelRecord& r : file_.Gifts) {
        // The first record with the id wins; later duplicates are never reached.
        if (r.Id != id) continue;
        if (std::find(shapes.begin(), shapes.end(), r.Shape) == shapes.end()) {
            engine::Debug::LogWarning(
                fmt::format("[GiftModelTable] Gift {} names the unknown shape \"{}\"; it gets a hashed one",
                            id, r.Shape));
            break;
        }
        GiftModelSpec spec;
        spec.id = id;
        spec.shape = r.Shape;
        spec.primary = ColorOr(r.Colors, 0, engine::Color(0.8f, 0.3f, 0.4f));
        spec.secondary = ColorOr(r.Colors, 1, engine::Color(0.95f, 0.95f, 0.95f));
        spec.trim = ColorOr(r.Colors, 2, engine::Color(0.3f, 0.5f, 0.9f));
        spec.gem = ColorOr(r.Colors, 3, engine::Color(1.0f, 0.3f, 0.5f));
        spec.scales = ScalesOf(r.Scales);
        spec.fromTable = true;
        return spec;
    }
    // Not in the table: shape and colours from the hash, so the same id always looks the same.
    const uint64_t h = Hash(id);
    // An empty pool means all known shapes. Names the builder does not know are filtered out, and
    // usable is refilled if nothing is left, so the modulo below never divides by zero.
    const auto& pool = file_.Unknown.Shapes.empty() ? shapes : file_.Unknown.Shapes;
    std::vector<std::string> usable;
    for (const auto& s : pool)
        if (std::find(shapes.begin(), shapes.end(), s) != shapes.end()) usable.push_back(s);
    if (usable.empty()) usable = shapes;
    static const std::vector<std::string> fallbackColors = {"#E63946", "#F4A261", "#2A9D8F", "#457B9D",
                                                            "#8E44AD", "#F72585", "#4CC9F0", "#90BE6D"};
    const auto& colors = file_.Unknown.Colors.empty() ? fallbackColors : file_.Unknown.Colors;
    // Each colour reads the hash from a different bit. With eight colours, pick(8) uses bits 8 to
    // 10 and pick(16) bits 16 to 18, so the picks vary independently.
    auto pick = [&](int shift) {
        return ColorOr(colors, (h >> shift) % colors.size(), engine::Color::white());
    };
    GiftModelSpec spec;
    spec.id = id;
    spec.shape = usable[h % usable.size()];
    spec.primary = pick(8);
    // Moves the pick 60% of the way to white: a channel of 0.5 becomes 0.8.
    spec.secondary = engine::Color::Lerp(pick(16), engine::Color::white(), 0.6f);
    spec.trim = pick(24);
    spec.gem = pick(32);
    spec.scales = ScalesOf(file_.Unknown.Scales);
    return spec;
}

}  // namespace game
