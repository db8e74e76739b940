// The JSON reader and the record mapping every stored or exchanged record goes through: any text
// either fails with a JsonException or reads into the record, and what was read writes out as text that
// reads back to the same record (a write, read and write again gives the same text). The records
// below hold every kind of member the mapping knows.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzRuntime.h"

#include "engine/json/Json.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using engine::DateTime;
using engine::Decimal;
using engine::TimeSpan;
using engine::json::Json;
using engine::json::JsonException;
using engine::json::JsonValue;

enum class Plain { A = 0, B = 3, C = -2 };
enum class Named : std::uint8_t { Zero, One, Two };
ENGINE_JSON_ENUM(Named, Zero, One, Two)

struct Leaf {
    int i = 0;
    std::string s;
    std::optional<double> d;
    ENGINE_JSON_MEMBERS(Leaf, i, s, d)
};

struct Scalars {
    bool b = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    int i32 = 0;
    unsigned u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Plain plain = Plain::A;
    Named named = Named::Zero;
    DateTime time;
    TimeSpan span;
    Decimal dec;
    ENGINE_JSON_MEMBERS(Scalars, b, i8, u8, i16, u16, i32, u32, i64, u64, f, d, s, plain, named, time, span,
                        dec)
};

struct Base {
    std::string Id;
    int Version = 1;
};
ENGINE_JSON_RECORD(Base, Id, Version)

struct Containers : Base {
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<Leaf> leaves;
    std::vector<std::optional<int>> holes;
    std::map<std::string, int> byName;
    std::map<int, Leaf> byNumber;
    std::map<std::uint64_t, double> byUnsigned;
    std::unordered_map<std::string, std::string> texts;
    std::optional<Leaf> maybe;
    std::optional<std::string> maybeText;
    std::shared_ptr<Leaf> shared;
    Json raw;
    JsonValue rawValue;
    engine::json::LenientList<Leaf> lenient;
    engine::json::Lenient<Scalars> lenientOne;
    std::vector<std::vector<Decimal>> grid;
};
ENGINE_JSON_RECORD_DERIVED(Containers, Base, ints, bools, leaves, holes, byName, byNumber, byUnsigned, texts,
                           maybe, maybeText, shared, raw, rawValue, lenient, lenientOne, grid)

// Reads `text` as T; when it reads, its text must read back and write the same text again.
template <class T>
void RoundTrip(std::string_view text, const char* type) {
    std::optional<T> value;
    try {
        value = engine::json::Parse<T>(text);
    } catch (const JsonException&) {
        return;
    }
    if (!value) return;
    const std::string written = engine::json::ToJson(*value);
    std::optional<T> again;
    try {
        again = engine::json::Parse<T>(written);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "the {} written as {} does not read back: {}", type, written.substr(0, 400),
                   e.what());
    }
    FUZZ_CHECK(again.has_value(), "the {} written as {} reads back as none", type, written.substr(0, 400));
    const std::string rewritten = engine::json::ToJson(*again);
    FUZZ_CHECK(rewritten == written, "the {} changes on its way back:\n  {}\n  {}", type,
               written.substr(0, 400), rewritten.substr(0, 400));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Local times written with an offset read back to the same instant whatever the zone; one zone
    // keeps the runs alike.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    fuzzing::FuzzRuntime::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The reader alone: a value it reads writes out as text that reads to the same value.
    try {
        const JsonValue parsed = engine::json::ParseText(text);
        const std::string dumped = engine::json::Dump(Json(parsed));
        JsonValue again;
        try {
            again = engine::json::ParseText(dumped);
        } catch (const std::exception& e) {
            FUZZ_CHECK(false, "the written text {} does not read back: {}", dumped.substr(0, 400), e.what());
        }
        FUZZ_CHECK(again == parsed, "the value changes on its way back: {}", dumped.substr(0, 400));
    } catch (const JsonException&) {
    }

    RoundTrip<Scalars>(text, "Scalars");
    RoundTrip<Containers>(text, "Containers");
    RoundTrip<std::vector<Scalars>>(text, "list of Scalars");
    RoundTrip<std::map<std::string, Containers>>(text, "map of Containers");
    return 0;
}
