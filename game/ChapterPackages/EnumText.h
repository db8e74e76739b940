// An enumerated member of the chapter-package file, kept as the text the file gave: the value's name
// in lower case ("role"), or the decimal text of a number outside the enumeration. It reads a number,
// a numeric text or a name in any case (any other text fails the document) and is written as a number.
#pragma once

#include "engine/json/Json.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace game {

template <class E>
struct EnumText {
    std::string text;

    EnumText() = default;
    explicit EnumText(E value) : text(NameOf(value)) {}

    static std::string Lower(std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    static std::string NameOf(E value) {
        std::string_view name = engine::json::EnumName(value);
        return name.empty() ? std::to_string(static_cast<int>(value)) : Lower(name);
    }
    static std::optional<int> NumberOf(std::string_view s) {
        int number = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), number);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        return number;
    }
    // The number the text stands for: a name's value, the number itself, else 0.
    [[nodiscard]] int Number() const {
        if (auto named = engine::json::EnumFromName<E>(text)) return static_cast<int>(*named);
        return NumberOf(text).value_or(0);
    }
    bool operator==(const EnumText&) const = default;
};

}  // namespace game

template <class E>
struct engine::json::Codec<game::EnumText<E>> {
    static void Write(const game::EnumText<E>& value, Json& out) { out = value.Number(); }
    static void Read(const JsonValue& in, game::EnumText<E>& out, detail::ReadContext& ctx) {
        using T = game::EnumText<E>;
        std::optional<int> number;
        if (in.is_number_integer()) {
            number = in.get<int>();
        } else if (in.is_string()) {
            const std::string& s = in.get_ref<const std::string&>();
            number = T::NumberOf(s);
            if (!number) {
                if (auto named = EnumFromName<E>(s)) {
                    out.text = T::NameOf(*named);
                    return;
                }
                ctx.Fail("\"" + s + "\" names no value of the enumeration");
            }
        } else {
            ctx.Fail("cannot convert " + detail::DescribeValue(in) + " to an enumeration value");
        }
        bool known = false;
        for (const auto& [v, name] : engine::EnumNames<E>()) {
            if (static_cast<int>(v) == *number) {
                known = true;
                out.text = T::Lower(name);
            }
        }
        if (!known) out.text = std::to_string(*number);
    }
};
