// The table of the gifts' procedural models, "Gifts/Models": for each gift id a shape, four colours
// (body, second colour, trim, gem) and the scale of each stage in the box; ids the table does not
// know get a shape and colours drawn from a hash of the id, so every gift shows something stable.
#pragma once

#include "engine/json/JsonRecord.h"
#include "engine/render/Color.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GiftModelRecord {
    int Id = 0;
    std::string Name;
    std::string Shape;
    std::vector<std::string> Colors;
    std::vector<float> Scales;
};
ENGINE_JSON_RECORD(GiftModelRecord, Id, Name, Shape, Colors, Scales)

struct GiftModelUnknownRecord {
    std::vector<std::string> Shapes;
    std::vector<std::string> Colors;
    std::vector<float> Scales;
};
ENGINE_JSON_RECORD(GiftModelUnknownRecord, Shapes, Colors, Scales)

struct GiftModelTableFile {
    std::vector<GiftModelRecord> Gifts;
    GiftModelUnknownRecord Unknown;
};
ENGINE_JSON_RECORD(GiftModelTableFile, Gifts, Unknown)

// What the builder needs of one gift.
struct GiftModelSpec {
    int id = 0;
    std::string shape;
    engine::Color primary, secondary, trim, gem;
    std::array<float, 4> scales{1.5f, 1.5f, 1.5f, 1.5f};
    bool fromTable = false;
};

class GiftModelTable {
  public:
    static constexpr const char* kResourcePath = "Gifts/Models";

    // The table read from the built-in resources on first use (empty with a log line when unreadable).
    static const GiftModelTable& Get();
    static GiftModelTable Parse(const std::string& text);

    // The gift's entry, or the hashed stand-in for an id the table does not know.
    GiftModelSpec SpecFor(int id) const;
    const std::vector<GiftModelRecord>& gifts() const { return file_.Gifts; }

    // The shapes the builder knows.
    static const std::vector<std::string>& KnownShapes();

  private:
    GiftModelTableFile file_;
};

}  // namespace game
