// Names of an enumeration's values, declared once beside the enumeration:
//
//     enum class HttpError { None, Protocol, Network };
//     ENGINE_ENUM(HttpError, None, Protocol, Network)                  // each value under its own name
//     ENGINE_ENUM_NAMED(LogLevel, (Debug, "DEBUG"), (Warning, "WARN"))  // names of their own
//
// EnumName(value) answers the name (empty for a value outside the list); EnumFromName<E>(text) the
// value, by exact name first, else without regard to case. Names are string literals, so a name's
// data() is a C string. Header only: every module, the log included, can name its values this way.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
struct EnumTag {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EngineEnumNames(EnumTag<E>{});
};

// Every named value with its name, in declared order.
template <NamedEnum E>
std::span<const std::pair<E, std::string_view>> EnumNames() {
    return EngineEnumNames(EnumTag<E>{});
}

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>())
        if (v == value) return name;
    return {};
}

namespace detail {
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace detail

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view text) {
    for (const auto& [v, name] : EnumNames<E>())
        if (name == text) return v;
    for (const auto& [v, name] : EnumNames<E>())
        if (detail::EqualsIgnoringCase(name, text)) return v;
    return std::nullopt;
}

}  // namespace engine

// ---- macros ---------------------------------------------------------------------------------------

#define ENGINE_PARENS_ ()
#define ENGINE_EXPAND_(...) ENGINE_EXPAND4_(ENGINE_EXPAND4_(ENGINE_EXPAND4_(ENGINE_EXPAND4_(__VA_ARGS__))))
#define ENGINE_EXPAND4_(...) ENGINE_EXPAND3_(ENGINE_EXPAND3_(ENGINE_EXPAND3_(ENGINE_EXPAND3_(__VA_ARGS__))))
#define ENGINE_EXPAND3_(...) ENGINE_EXPAND2_(ENGINE_EXPAND2_(ENGINE_EXPAND2_(ENGINE_EXPAND2_(__VA_ARGS__))))
#define ENGINE_EXPAND2_(...) ENGINE_EXPAND1_(ENGINE_EXPAND1_(ENGINE_EXPAND1_(ENGINE_EXPAND1_(__VA_ARGS__))))
#define ENGINE_EXPAND1_(...) __VA_ARGS__
// macro(Type, item) for each item, separated by commas.
#define ENGINE_FOR_EACH_(macro, Type, ...) \
    __VA_OPT__(ENGINE_EXPAND_(ENGINE_FOR_EACH_HELPER_(macro, Type, __VA_ARGS__)))
#define ENGINE_FOR_EACH_HELPER_(macro, Type, a1, ...) \
    macro(Type, a1) __VA_OPT__(, ENGINE_FOR_EACH_AGAIN_ ENGINE_PARENS_(macro, Type, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN_() ENGINE_FOR_EACH_HELPER_

#define ENGINE_ENUM_ENTRY_(Type, value) \
    std::pair<Type, std::string_view> { \
        Type::value, #value             \
    }
#define ENGINE_ENUM_VALUE_(value, name) value
#define ENGINE_ENUM_NAME_(value, name) name
#define ENGINE_ENUM_NAMED_ENTRY_(Type, entry)                   \
    std::pair<Type, std::string_view> {                         \
        Type::ENGINE_ENUM_VALUE_ entry, ENGINE_ENUM_NAME_ entry \
    }

#define ENGINE_ENUM_TABLE_(Type, entryMacro, ...)                                                        \
    inline std::span<const std::pair<Type, std::string_view>> EngineEnumNames(::engine::EnumTag<Type>) { \
        static constexpr std::pair<Type, std::string_view> kNames[] = {                                  \
            ENGINE_FOR_EACH_(entryMacro, Type, __VA_ARGS__)};                                            \
        return kNames;                                                                                   \
    }

// Each listed value under its own spelling; beside the enumeration, in its namespace.
#define ENGINE_ENUM(Type, ...) ENGINE_ENUM_TABLE_(Type, ENGINE_ENUM_ENTRY_, __VA_ARGS__)
// Each listed (value, "name") pair.
#define ENGINE_ENUM_NAMED(Type, ...) ENGINE_ENUM_TABLE_(Type, ENGINE_ENUM_NAMED_ENTRY_, __VA_ARGS__)
