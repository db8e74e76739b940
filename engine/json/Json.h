// The record mapping every stored or exchanged record goes through: ToJson writes the declared
// members (enumerations as numbers, dates as ISO 8601 text that keeps their kind, decimals exactly),
// Parse reads them back: exact names first, then without regard to case; null keeps the default;
// unknown members are ignored; numbers and numeric texts, integral floats and bools are coerced.
// Supported members: bool, integers, float, double, std::string, enumerations, DateTime, TimeSpan,
// Decimal, records, std::vector, std::map / std::unordered_map with text or integer keys,
// std::optional, std::shared_ptr, and raw Json / JsonValue.
#pragma once

#include "engine/json/DateTime.h"
#include "engine/json/Decimal.h"
#include "engine/json/JsonException.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/TimeSpan.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine::json {

enum class Formatting {
    None,      // one line, no spaces: the stored form
    Indented,  // two spaces per level: for files people read
};

// ---- the public operations ------------------------------------------------------------------------

template <class T>
Json ToJsonValue(const T& value) {
    Json out;
    WriteValue(value, out);
    return out;
}

// Text that never fails on odd strings: invalid UTF-8 is written as U+FFFD.
std::string Dump(const Json& value, Formatting formatting = Formatting::None);

template <class T>
std::string ToJson(const T& value, Formatting formatting = Formatting::None) {
    return Dump(ToJsonValue(value), formatting);
}

// Reads a parsed value into an existing object: members not in the JSON keep their values. `source`
// names the document in the error lines of lenient reading (LenientList, Lenient).
template <class T>
void ReadInto(const JsonValue& in, T& out, std::string source = {}) {
    detail::ReadContext context(std::move(source));
    if (!in.is_null()) ReadValue(in, out, context);
}

template <class T>
T FromJsonValue(const JsonValue& in, std::string source = {}) {
    T value{};
    ReadInto(in, value, std::move(source));
    return value;
}

// Throws JsonException for malformed text (with the position) or a value that cannot be coerced.
JsonValue ParseText(std::string_view text);

// The value of a JSON text, or nothing when the text is "null".
template <class T>
std::optional<T> Parse(std::string_view text, std::string source = {}) {
    JsonValue parsed = ParseText(text);
    if (parsed.is_null()) return std::nullopt;
    T value{};
    ReadInto(parsed, value, std::move(source));
    return value;
}

// ---- extension point ------------------------------------------------------------------------------
// Specialise for a type the mapping does not know:
//     template <> struct engine::json::Codec<Color> {
//         static void Write(const Color& c, Json& out);
//         static void Read(const JsonValue& in, Color& c, detail::ReadContext& ctx);  // ctx.Fail(...)
//     };
template <class T>
struct Codec;

// ---- the coding of each kind of value -------------------------------------------------------------

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsLenientList : std::false_type {};
template <class T>
struct IsLenientList<LenientList<T>> : std::true_type {};
template <class T>
struct IsLenient : std::false_type {};
template <class T>
struct IsLenient<Lenient<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
concept HasCodec = requires(const T& v, Json& j) {
    Codec<T>::Write(v, j);
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

// Scalar coercions, in Json.cpp. Each fails through the context with the value and the target.
bool ReadBool(const JsonValue& in, ReadContext& ctx);
std::int64_t ReadSigned(const JsonValue& in, std::int64_t min, std::int64_t max, const char* type,
                        ReadContext& ctx);
std::uint64_t ReadUnsigned(const JsonValue& in, std::uint64_t max, const char* type, ReadContext& ctx);
double ReadDouble(const JsonValue& in, const char* type, ReadContext& ctx);
float ReadFloat(const JsonValue& in, ReadContext& ctx);
std::string ReadString(const JsonValue& in, ReadContext& ctx);
DateTime ReadDateTime(const JsonValue& in, ReadContext& ctx);
TimeSpan ReadTimeSpan(const JsonValue& in, ReadContext& ctx);
Decimal ReadDecimal(const JsonValue& in, ReadContext& ctx);
// A number or numeric text for an enumeration; nothing when the text is a name.
std::optional<std::int64_t> ReadEnumNumber(const JsonValue& in, ReadContext& ctx);
void WriteFloat(float value, Json& out);
void WriteDecimal(const Decimal& value, Json& out);
std::string DescribeValue(const JsonValue& in);

// An empty text stands for "none" where a value may be absent.
inline bool IsEmptyText(const JsonValue& in) {
    return in.is_string() && in.get_ref<const std::string&>().empty();
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are texts or integers");
        return std::to_string(key);
    }
}

template <class K>
K KeyFrom(const std::string& text, ReadContext& ctx) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else {
        JsonValue asText = text;
        if constexpr (std::is_signed_v<K>) {
            return static_cast<K>(ReadSigned(asText, std::numeric_limits<K>::min(),
                                             std::numeric_limits<K>::max(), "integer key", ctx));
        } else {
            return static_cast<K>(ReadUnsigned(asText, std::numeric_limits<K>::max(), "integer key", ctx));
        }
    }
}

// The objects being written, outermost first. A shared pointer back to one of them is a reference
// loop: the member, item or entry that holds it is left out. Nesting deeper than kMaxWriteDepth fails
// the write instead of exhausting the stack.
inline constexpr std::size_t kMaxWriteDepth = 256;

inline std::vector<const void*>& ObjectsBeingWritten() {
    thread_local std::vector<const void*> objects;
    return objects;
}

inline bool IsBeingWritten(const void* object) {
    const auto& objects = ObjectsBeingWritten();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

class WritingObject {
  public:
    explicit WritingObject(const void* object) {
        auto& objects = ObjectsBeingWritten();
        if (objects.size() >= kMaxWriteDepth)
            throw JsonException("",
                                "the record nests deeper than " + std::to_string(kMaxWriteDepth) + " levels");
        objects.push_back(object);
    }
    ~WritingObject() { ObjectsBeingWritten().pop_back(); }
    WritingObject(const WritingObject&) = delete;
    WritingObject& operator=(const WritingObject&) = delete;
};

// A value left out (a reference loop) is written as "discarded" and removed by its holder.
inline void LeaveOut(Json& out) {
    out = Json(Json::value_t::discarded);
}

// Appends without the duplicate search of ordered_json (keys are unique already).
inline Json& AppendMember(Json& object, const std::string& name) {
    auto& members = object.get_ref<Json::object_t&>();
    members.Container::emplace_back(name, Json());
    return members.back().second;
}

template <class T>
void WriteRecord(const T& value, Json& out) {
    WritingObject writing(&value);
    out = Json::object();
    const auto& members = InfoOf<T>().members();
    auto& written = out.get_ref<Json::object_t&>();
    written.reserve(members.size());
    for (const Member<T>& member : members) {
        if (!member.write) continue;
        member.write(value, AppendMember(out, member.name));
        if (written.back().second.is_discarded()) written.Container::pop_back();
    }
}

template <class T>
void ReadRecord(const JsonValue& in, T& out, ReadContext& ctx) {
    const RecordInfo<T>& info = InfoOf<T>();
    if (!in.is_object()) ctx.Fail("expected an object for " + info.name() + ", got " + DescribeValue(in));
    for (const auto& [name, value] : in.items()) {
        const Member<T>* member = info.Find(name);
        if (member == nullptr || !member->read || value.is_null()) continue;
        // A name matched only without regard to case gives way to the exact one.
        if (member->name != name && in.contains(member->name)) continue;
        ctx.Push(member->name);
        member->read(out, value, ctx);
        ctx.Pop();
    }
}

}  // namespace detail

namespace detail {

template <class T>
void ReadLenientList(const JsonValue& in, LenientList<T>& out, ReadContext& ctx) {
    out.clear();
    if (!in.is_array()) {
        ctx.ReportLeftOut("expected an array, got " + DescribeValue(in) + "; read as an empty list");
        return;
    }
    out.reserve(in.size());
    std::size_t index = 0;
    for (const auto& item : in) {
        const std::size_t depth = ctx.Depth();
        ctx.Push(index++);
        if (item.is_null()) {
            // A list of optional entries keeps a null one as none, for its reader to skip and say so.
            if constexpr (IsOptional<T>::value)
                out.emplace_back();
            else
                ctx.ReportLeftOut("the entry is null");
        } else {
            try {
                T element{};
                ReadValue(item, element, ctx);
                out.push_back(std::move(element));
            } catch (const std::exception& e) {
                ctx.TruncateTo(depth + 1);
                ctx.ReportLeftOut(e.what());
            }
        }
        ctx.TruncateTo(depth);
    }
}

}  // namespace detail

template <class T>
void WriteValue(const T& value, Json& out) {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>)
            out = static_cast<std::int64_t>(value);
        else
            out = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            out = static_cast<std::int64_t>(value);
        else
            out = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = value.ToIsoString();
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        out = value.ToString();
    } else if constexpr (std::is_same_v<T, Decimal>) {
        WriteDecimal(value, out);
    } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, JsonValue>) {
        out = Json(value);
    } else if constexpr (IsLenientList<T>::value) {
        WriteValue(static_cast<const std::vector<typename T::value_type>&>(value), out);
    } else if constexpr (IsSharedPtr<T>::value) {
        if (!value)
            out = nullptr;
        else if (IsBeingWritten(value.get()))
            LeaveOut(out);
        else
            WriteValue(*value, out);
    } else if constexpr (IsOptional<T>::value || IsLenient<T>::value) {
        if (value)
            WriteValue(*value, out);
        else
            out = nullptr;
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(value.size());
        for (const auto& item : value) {
            items.emplace_back();
            if constexpr (std::is_same_v<typename T::value_type, bool>)
                WriteValue(static_cast<bool>(item), items.back());
            else
                WriteValue(item, items.back());
            if (items.back().is_discarded()) items.pop_back();
        }
    } else if constexpr (IsMap<T>::value) {
        out = Json::object();
        auto& entries = out.get_ref<Json::object_t&>();
        for (const auto& [key, item] : value) {
            WriteValue(item, AppendMember(out, KeyText(key)));
            if (entries.back().second.is_discarded()) entries.Container::pop_back();
        }
    } else if constexpr (Record<T>) {
        WriteRecord(value, out);
    } else if constexpr (HasCodec<T>) {
        Codec<T>::Write(value, out);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "no JSON mapping for this type: declare its members or specialise Codec");
    }
}

template <class T>
void ReadValue(const JsonValue& in, T& out, detail::ReadContext& ctx) {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool(in, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (auto number = ReadEnumNumber(in, ctx)) {
            out = static_cast<T>(static_cast<U>(*number));
            return;
        }
        if constexpr (NamedEnum<T>) {
            if (auto named = EnumFromName<T>(in.get_ref<const std::string&>())) {
                out = *named;
                return;
            }
        }
        ctx.Fail("cannot convert " + DescribeValue(in) + " to an enumeration value");
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<T>(ReadSigned(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                            sizeof(T) <= 4 ? "int" : "long", ctx));
        } else {
            out = static_cast<T>(ReadUnsigned(in, std::numeric_limits<T>::max(), "unsigned integer", ctx));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>)
            out = ReadFloat(in, ctx);
        else
            out = static_cast<T>(ReadDouble(in, "double", ctx));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ReadString(in, ctx);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = ReadDateTime(in, ctx);
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        out = ReadTimeSpan(in, ctx);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        out = ReadDecimal(in, ctx);
    } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, JsonValue>) {
        out = T(in);
    } else if constexpr (IsLenientList<T>::value) {
        ReadLenientList(in, out, ctx);
    } else if constexpr (IsLenient<T>::value) {
        using V = typename T::value_type;
        if (in.is_null()) {
            out.reset();
            return;
        }
        // Read into a copy, so that a value that fails half-way leaves nothing half-read behind.
        const std::size_t depth = ctx.Depth();
        try {
            V value = out ? *out : V{};
            ReadValue(in, value, ctx);
            out = std::move(value);
        } catch (const std::exception& e) {
            ctx.TruncateTo(depth);
            ctx.ReportLeftOut(e.what());
            out.reset();
        }
    } else if constexpr (IsOptional<T>::value) {
        using V = typename T::value_type;
        if (in.is_null() || (!std::is_same_v<V, std::string> && IsEmptyText(in))) {
            out.reset();
            return;
        }
        if (!out) out.emplace();
        ReadValue(in, *out, ctx);
    } else if constexpr (IsSharedPtr<T>::value) {
        using V = typename T::element_type;
        if (in.is_null()) {
            out.reset();
            return;
        }
        auto fresh = out ? std::make_shared<V>(*out) : std::make_shared<V>();
        ReadValue(in, *fresh, ctx);
        out = std::move(fresh);
    } else if constexpr (IsVector<T>::value) {
        using V = typename T::value_type;
        if (!in.is_array()) ctx.Fail("expected an array, got " + DescribeValue(in));
        out.clear();
        out.reserve(in.size());
        std::size_t index = 0;
        for (const auto& item : in) {
            V element{};
            if (!item.is_null()) {
                ctx.Push(index);
                ReadValue(item, element, ctx);
                ctx.Pop();
            }
            out.push_back(std::move(element));
            ++index;
        }
    } else if constexpr (IsMap<T>::value) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        if (!in.is_object()) ctx.Fail("expected an object, got " + DescribeValue(in));
        out.clear();
        for (const auto& [name, item] : in.items()) {
            ctx.Push(name);
            V element{};
            if (!item.is_null()) ReadValue(item, element, ctx);
            out.insert_or_assign(KeyFrom<K>(name, ctx), std::move(element));
            ctx.Pop();
        }
    } else if constexpr (Record<T>) {
        ReadRecord(in, out, ctx);
    } else if constexpr (HasCodec<T>) {
        Codec<T>::Read(in, out, ctx);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "no JSON mapping for this type: declare its members or specialise Codec");
    }
}

}  // namespace engine::json
