// Declaring a record's JSON members once. Either a macro beside the record:
//
//     struct Reward { PrizeType Type{}; std::string Value = "0"; std::string Key; };
//     ENGINE_JSON_RECORD(Reward, Type, Value, Key)
//     ENGINE_JSON_RECORD_DERIVED(PlayerData, RecordBase, Id, Name)   // RecordBase's members first
//
// (ENGINE_JSON_MEMBERS(Type, ...) does the same inside the class body, for nested or template
// records), or a table, for properties and renamed members:
//
//     template <class Record_>
//         requires(std::is_same_v<Record_, Base>)
//     engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
//         using namespace engine::json;
//         using M = Record_;
//         return Members<M>("Base", Property("Version", &M::Version, &M::SetVersion),
//                           ReadOnly("CurrentVersion", &M::CurrentVersion));
//     }
//
// The function is found by argument-dependent lookup, so it lives in the record's namespace. It is a
// template over its one record, with the record named through the parameter, so that only the files
// that read or write the record compile its table and coding, not every file that sees the header.
#pragma once

#include "engine/json/JsonException.h"
#include "engine/meta/EnumNames.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::json {

// What ToJson builds: members keep their declared order.
using Json = nlohmann::ordered_json;
// What parsing reads.
using JsonValue = nlohmann::json;

template <class T>
struct Tag {};

namespace detail {

struct PathSegment {
    std::string_view name;
    std::size_t index = 0;
    bool isIndex = false;
};

// The member path of the value being read, for error messages, and the document it belongs to
// ("Json/GameLevel/0 (cached copy)"), which the error lines of lenient reading name.
class ReadContext {
  public:
    ReadContext() = default;
    explicit ReadContext(std::string source) : source_(std::move(source)) {}

    void Push(std::string_view name) { path_.push_back({name, 0, false}); }
    void Push(std::size_t index) { path_.push_back({{}, index, true}); }
    void Pop() { path_.pop_back(); }
    // A failed read leaves its segments behind: lenient reading cuts the path back to where it began.
    std::size_t Depth() const { return path_.size(); }
    void TruncateTo(std::size_t depth) { path_.resize(depth); }
    std::string PathText() const;
    const std::string& Source() const { return source_; }
    [[noreturn]] void Fail(const std::string& problem) const;
    // The error line of a value lenient reading leaves out: the document, the path and why.
    void ReportLeftOut(const std::string& problem) const;

  private:
    std::vector<PathSegment> path_;
    std::string source_;
};

std::string FoldCase(std::string_view text);

}  // namespace detail

// One member of a record as the mapping sees it: how to write it, how to read it (none when read-only).
template <class T>
struct Member {
    std::string name;
    std::function<void(const T&, Json&)> write;
    std::function<void(T&, const JsonValue&, detail::ReadContext&)> read;
};

// A record's member table, built once per type.
template <class T>
class RecordInfo {
  public:
    RecordInfo(std::string name, std::vector<Member<T>> members)
        : name_(std::move(name)), members_(std::move(members)) {
        for (std::size_t i = 0; i < members_.size(); ++i) {
            exact_.emplace(members_[i].name, i);
            folded_.emplace(detail::FoldCase(members_[i].name), i);  // the first declared wins
        }
    }
    const std::string& name() const { return name_; }
    const std::vector<Member<T>>& members() const { return members_; }
    // Exact name first, else without regard to case.
    const Member<T>* Find(const std::string& jsonName) const {
        if (auto it = exact_.find(jsonName); it != exact_.end()) return &members_[it->second];
        if (auto it = folded_.find(detail::FoldCase(jsonName)); it != folded_.end())
            return &members_[it->second];
        return nullptr;
    }

  private:
    std::string name_;
    std::vector<Member<T>> members_;
    std::unordered_map<std::string, std::size_t> exact_;
    std::unordered_map<std::string, std::size_t> folded_;
};

// ---- value coding (defined in Json.h) -------------------------------------------------------------

template <class T>
void WriteValue(const T& value, Json& out);
template <class T>
void ReadValue(const JsonValue& in, T& out, detail::ReadContext& context);

// ---- member descriptors ---------------------------------------------------------------------------

template <class C, class M>
struct FieldDescriptor {
    std::string name;
    M C::*field;

    template <class T>
    void AppendTo(std::vector<Member<T>>& out) const {
        auto ptr = field;
        out.push_back({name, [ptr](const T& obj, Json& j) { WriteValue(static_cast<const C&>(obj).*ptr, j); },
                       [ptr](T& obj, const JsonValue& j, detail::ReadContext& ctx) {
                           ReadValue(j, static_cast<C&>(obj).*ptr, ctx);
                       }});
    }
};

template <class C, class Getter>
struct ReadOnlyDescriptor {
    std::string name;
    Getter getter;

    template <class T>
    void AppendTo(std::vector<Member<T>>& out) const {
        auto get = getter;
        out.push_back(
            {name,
             [get](const T& obj, Json& j) { WriteValue(std::invoke(get, static_cast<const C&>(obj)), j); },
             nullptr});
    }
};

template <class C, class Getter, class Setter, class V>
struct PropertyDescriptor {
    std::string name;
    Getter getter;
    Setter setter;

    template <class T>
    void AppendTo(std::vector<Member<T>>& out) const {
        auto get = getter;
        auto set = setter;
        out.push_back(
            {name,
             [get](const T& obj, Json& j) { WriteValue(std::invoke(get, static_cast<const C&>(obj)), j); },
             [get, set](T& obj, const JsonValue& j, detail::ReadContext& ctx) {
                 // Start from the current value, so a partial read keeps what it does not mention.
                 V value = std::invoke(get, static_cast<const C&>(obj));
                 ReadValue(j, value, ctx);
                 std::invoke(set, static_cast<C&>(obj), std::move(value));
             }});
    }
};

template <class Base>
struct InheritDescriptor {
    template <class T>
    void AppendTo(std::vector<Member<T>>& out) const;
};

// A data member, read and written.
template <class C, class M>
FieldDescriptor<C, M> Field(std::string name, M C::*field) {
    return {std::move(name), field};
}

// A computed property: written, never read ("CurrentVersion").
template <class C, class R>
ReadOnlyDescriptor<C, R (C::*)() const> ReadOnly(std::string name, R (C::*getter)() const) {
    return {std::move(name), getter};
}

// A property with a getter and a setter ("Version").
template <class C, class R, class S, class A>
PropertyDescriptor<C, R (C::*)() const, void (S::*)(A), std::remove_cvref_t<R>> Property(
    std::string name, R (C::*getter)() const, void (S::*setter)(A)) {
    return {std::move(name), getter, setter};
}

// Every member that Base declares, at this place in the list.
template <class Base>
InheritDescriptor<Base> Inherit() {
    return {};
}

template <class T, class... Descriptors>
RecordInfo<T> Members(std::string recordName, const Descriptors&... descriptors) {
    std::vector<Member<T>> members;
    (descriptors.AppendTo(members), ...);
    return RecordInfo<T>(std::move(recordName), std::move(members));
}

template <class T>
concept Record = requires {
    JsonMembers(Tag<T>{});
};

// The table of a record type, built on first use.
template <Record T>
const RecordInfo<T>& InfoOf() {
    static const RecordInfo<T> info = JsonMembers(Tag<T>{});
    return info;
}

template <class Base>
template <class T>
void InheritDescriptor<Base>::AppendTo(std::vector<Member<T>>& out) const {
    static_assert(std::is_base_of_v<Base, T>, "Inherit<Base>() names a base class of the record");
    for (const Member<Base>& m : InfoOf<Base>().members()) {
        auto write = m.write;
        auto read = m.read;
        Member<T> member{m.name, nullptr, nullptr};
        if (write) member.write = [write](const T& obj, Json& j) { write(static_cast<const Base&>(obj), j); };
        if (read) {
            member.read = [read](T& obj, const JsonValue& j, detail::ReadContext& ctx) {
                read(static_cast<Base&>(obj), j, ctx);
            };
        }
        out.push_back(std::move(member));
    }
}

// ---- lenient reading -----------------------------------------------------------------------------
// For data that others write (configuration files), where one bad entry should cost only itself.

// A list read entry by entry: an entry that cannot be read, or is null, is left out with an error line
// naming the document, the path and the index, and the other entries are kept; a list of optional
// entries keeps a null one as none, without a line. A value that is not a list reads as an empty one,
// with an error line. Written as a plain array. Not for lists read by
// position, where leaving an entry out would move the ones after it.
template <class T>
class LenientList : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    LenientList() = default;
    LenientList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

// An optional value that reads as absent, with an error line, when its JSON cannot be read; the
// enclosing record keeps everything else. Written as the value, or null.
template <class T>
class Lenient : public std::optional<T> {
  public:
    using std::optional<T>::optional;
    using std::optional<T>::operator=;
    Lenient() = default;
    Lenient(std::optional<T> value) : std::optional<T>(std::move(value)) {}
};

// ---- enumeration names (optional) -----------------------------------------------------------------
// ENGINE_JSON_ENUM(GetRewardWay, TASK, BOX, ...) (the engine's ENGINE_ENUM) lets a JSON text name a value
// ("TASK") besides its number. Values are still written as numbers.

using ::engine::EnumFromName;
using ::engine::EnumName;
using ::engine::NamedEnum;

}  // namespace engine::json

// ---- macros ---------------------------------------------------------------------------------------

#define ENGINE_JSON_FIELD_(Type, member) ::engine::json::Field(#member, &Type::member)
// The table functions below are templates constrained to their one record: a header declares a record's
// members once, and only the files that read or write the record compile its coding.

// A record whose JSON members are the listed data members, under their own names.
#define ENGINE_JSON_RECORD(Type, ...)                                                                \
    template <class Record_>                                                                         \
        requires(::std::is_same_v<Record_, Type>)                                                    \
    ::engine::json::RecordInfo<Record_> JsonMembers(::engine::json::Tag<Record_>) {                  \
        return ::engine::json::Members<Record_>(                                                     \
            #Type __VA_OPT__(, ENGINE_FOR_EACH_(ENGINE_JSON_FIELD_, Record_, __VA_ARGS__)));         \
    }

// The same, after every member of Base (which has its own declaration).
#define ENGINE_JSON_RECORD_DERIVED(Type, Base, ...)                                                  \
    template <class Record_>                                                                         \
        requires(::std::is_same_v<Record_, Type>)                                                    \
    ::engine::json::RecordInfo<Record_> JsonMembers(::engine::json::Tag<Record_>) {                  \
        return ::engine::json::Members<Record_>(                                                     \
            #Type, ::engine::json::Inherit<Base>()                                                   \
                       __VA_OPT__(, ENGINE_FOR_EACH_(ENGINE_JSON_FIELD_, Record_, __VA_ARGS__)));    \
    }

// Inside the class body (a hidden friend), for nested records and class templates.
#define ENGINE_JSON_MEMBERS(Type, ...)                                                               \
    template <class Record_>                                                                         \
        requires(::std::is_same_v<Record_, Type>)                                                    \
    friend ::engine::json::RecordInfo<Record_> JsonMembers(::engine::json::Tag<Record_>) {           \
        return ::engine::json::Members<Record_>(                                                     \
            #Type __VA_OPT__(, ENGINE_FOR_EACH_(ENGINE_JSON_FIELD_, Record_, __VA_ARGS__)));         \
    }

// Names of an enumeration's values, beside the enumeration.
#define ENGINE_JSON_ENUM(Type, ...) ENGINE_ENUM(Type, __VA_ARGS__)
