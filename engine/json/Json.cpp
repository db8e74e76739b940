/*
 * Converts parsed JSON values to C++ types and back, accepting loose input such as numbers in text
 * or booleans as numbers. Each reader tries the direct JSON kinds first and falls back to text or
 * an exact Decimal; what fits nowhere goes through ReadContext::Fail, which throws with the path
 * to the value. The writers choose forms that the readers take back without losing digits. Dump
 * and ParseText stand at the outer edge, between text and JSON values.
 */
#include "engine/json/Json.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine::json {
namespace detail {

// Joins the segments into a path such as items[2].name: a dot goes before a name unless the path
// is still empty, and never before an index.
std::string ReadContext::PathText() const {
    std::string text;
    for (const PathSegment& segment : path_) {
        if (segment.isIndex) {
            text += fmt::format("[{}]", segment.index);
        } else {
            if (!text.empty()) text += '.';
            text += segment.name;
        }
    }
    return text;
}

void ReadContext::Fail(const std::string& problem) const {
    throw JsonException(PathText(), problem);
}

// The counterpart to Fail for problems that should not stop the reading: it logs the place and
// returns. An empty path means the root, which gets a readable name.
void ReadContext::ReportLeftOut(const std::string& problem) const {
    std::string where = PathText();
    if (where.empty()) where = "the document";
    if (source_.empty()) {
        Debug::LogError(fmt::format("[Json] Left out {}: {}", where, problem));
    } else {
        Debug::LogError(fmt::format("[Json] {}: left out {}: {}", source_, where, problem));
    }
}

// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass unchanged.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string DescribeValue(const JsonValue& in) {
    switch (in.type()) {
        case JsonValue::value_t::object:
            return "an object";
        case JsonValue::value_t::array:
            return "an array";
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::string: {
            const auto& text = in.get_ref<const std::string&>();
            // Limits how much of a long text ends up in an error message.
            if (text.size() > 40) return fmt::format("the text \"{}...\"", text.substr(0, 40));
            return fmt::format("the text \"{}\"", text);
        }
        default:
            return fmt::format("the value {}", in.dump());
    }
}

namespace {

// The result is a view into the argument, so it is valid only as long as the original string
// lives.
std::string_view Trimmed(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The exact decimal value of a JSON number or numeric text, if it has one.
std::optional<Decimal> NumericValue(const JsonValue& in) {
    if (in.is_number_integer()) {
        // Unsigned values are fetched as such, because those above the int64 maximum would turn
        // negative through a signed read.
        if (in.is_number_unsigned()) {
            return Decimal(in.get<std::uint64_t>());
        }
        return Decimal(in.get<std::int64_t>());
    }
    if (in.is_number_float()) {
        // The shortest text that reads back as the same double: what the writer meant ("0.1").
        return Decimal::TryParse(in.dump());
    }
    if (in.is_string()) return Decimal::TryParse(Trimmed(in.get_ref<const std::string&>()));
    return std::nullopt;
}

// Fail throws, and that is what makes the noreturn promise hold. Readers rely on it to end without
// a return statement.
[[noreturn]] void CannotConvert(const JsonValue& in, const char* type, ReadContext& ctx) {
    ctx.Fail(fmt::format("cannot convert {} to {}", DescribeValue(in), type));
}

}  // namespace

bool ReadBool(const JsonValue& in, ReadContext& ctx) {
    if (in.is_boolean()) return in.get<bool>();
    if (in.is_number_integer()) return in.get<std::int64_t>() != 0;
    if (in.is_number_float()) return in.get<double>() != 0.0;
    // Only the words true and false count, in any case and with white space around them. Numeric
    // text such as "1" is refused.
    if (in.is_string()) {
        std::string folded = FoldCase(Trimmed(in.get_ref<const std::string&>()));
        if (folded == "true") return true;
        if (folded == "false") return false;
    }
    CannotConvert(in, "bool", ctx);
}

std::int64_t ReadSigned(const JsonValue& in, std::int64_t min, std::int64_t max, const char* type,
                        ReadContext& ctx) {
    // Integers stored as unsigned skip this branch and are compared as Decimal further down, so
    // 2^63 is reported as out of range and does not wrap to a negative number.
    if (in.is_number_integer() && !in.is_number_unsigned()) {
        auto v = in.get<std::int64_t>();
        if (v < min || v > max) ctx.Fail(fmt::format("{} is out of the range of {}", v, type));
        return v;
    }
    if (in.is_boolean()) return in.get<bool>() ? 1 : 0;
    if (in.is_string()) {
        // The common case, plain digits, without the decimal detour.
        std::string_view text = Trimmed(in.get_ref<const std::string&>());
        std::int64_t v = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text has to be consumed. "1e3" stops after the 1 and "+5" fails at once, and
        // both then succeed through NumericValue as 1000 and 5.
        if (error == std::errc() && end == text.data() + text.size()) {
            if (v < min || v > max) ctx.Fail(fmt::format("{} is out of the range of {}", v, type));
            return v;
        }
    }
    auto value = NumericValue(in);
    if (!value) CannotConvert(in, type, ctx);
    // Compared by value, so 3.0 passes as a whole number and 3.5 does not.
    if (*value != Decimal::Truncate(*value)) {
        ctx.Fail(fmt::format("{} is not a whole number, as {} needs", DescribeValue(in), type));
    }
    // Checking before the conversion keeps the error tied to the path; ToInt64 cannot throw once
    // the value is within min and max.
    if (*value < Decimal(min) || *value > Decimal(max)) {
        ctx.Fail(fmt::format("{} is out of the range of {}", value->ToString(), type));
    }
    return value->ToInt64();
}

std::uint64_t ReadUnsigned(const JsonValue& in, std::uint64_t max, const char* type, ReadContext& ctx) {
    if (in.is_number_unsigned()) {
        auto v = in.get<std::uint64_t>();
        if (v > max) ctx.Fail(fmt::format("{} is out of the range of {}", v, type));
        return v;
    }
    if (in.is_boolean()) return in.get<bool>() ? 1 : 0;
    auto value = NumericValue(in);
    if (!value) CannotConvert(in, type, ctx);
    if (*value != Decimal::Truncate(*value)) {
        ctx.Fail(fmt::format("{} is not a whole number, as {} needs", DescribeValue(in), type));
    }
    if (value->IsNegative() || *value > Decimal(max)) {
        ctx.Fail(fmt::format("{} is out of the range of {}", value->ToString(), type));
    }
    std::uint64_t result = 0;
    // Goes through text because ToInt64 cannot hold the upper half of the uint64 range. Truncate
    // removes a zero fraction, so "3.0" leaves just "3" to read.
    std::string digits = Decimal::Truncate(*value).ToString();
    std::from_chars(digits.data(), digits.data() + digits.size(), result);
    return result;
}

double ReadDouble(const JsonValue& in, const char* type, ReadContext& ctx) {
    if (in.is_number()) return in.get<double>();
    if (in.is_boolean()) return in.get<bool>() ? 1.0 : 0.0;
    if (in.is_string()) {
        // Numeric text only: "inf" and "nan" are no JSON numbers, and would be written back as null.
        std::string_view text = Trimmed(in.get_ref<const std::string&>());
        double v = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars itself accepts "inf" and "nan", which is why the finite test is needed on top
        // of the full-length match.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(v))
            return v;
    }
    CannotConvert(in, type, ctx);
}

float ReadFloat(const JsonValue& in, ReadContext& ctx) {
    const double v = ReadDouble(in, "float", ctx);
    // Beyond this a float would be infinite, which is written as null: the value would not come back.
    static const double kBeyond = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(v) >= kBeyond) ctx.Fail(fmt::format("{} is out of the range of float", DescribeValue(in)));
    return static_cast<float>(v);
}

std::string ReadString(const JsonValue& in, ReadContext& ctx) {
    if (in.is_string()) return in.get<std::string>();
    if (in.is_boolean()) return in.get<bool>() ? "true" : "false";
    if (in.is_number()) return in.dump();
    CannotConvert(in, "text", ctx);
}

DateTime ReadDateTime(const JsonValue& in, ReadContext& ctx) {
    if (in.is_string()) {
        // "Z" stays UTC, an offset becomes local time, no zone stays unspecified.
        if (auto value =
                DateTime::TryParse(in.get_ref<const std::string&>(), DateTimeStyles::RoundtripKind)) {
            return *value;
        }
    }
    CannotConvert(in, "a date and time", ctx);
}

TimeSpan ReadTimeSpan(const JsonValue& in, ReadContext& ctx) {
    if (in.is_string()) {
        if (auto value = TimeSpan::TryParse(Trimmed(in.get_ref<const std::string&>()))) return *value;
    }
    CannotConvert(in, "a time span", ctx);
}

Decimal ReadDecimal(const JsonValue& in, ReadContext& ctx) {
    if (in.is_boolean()) return Decimal(in.get<bool>() ? 1 : 0);
    if (auto value = NumericValue(in)) return *value;
    CannotConvert(in, "decimal", ctx);
}

// An empty result means the text does not look like a number, which leaves the caller free to
// treat it as a name. Text starting with a digit or sign is committed to being numeric, so "1abc"
// fails instead. Booleans are refused here although ReadSigned would take them.
std::optional<std::int64_t> ReadEnumNumber(const JsonValue& in, ReadContext& ctx) {
    if (in.is_string()) {
        std::string_view text = Trimmed(in.get_ref<const std::string&>());
        bool numeric = !text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) ||
                                         text.front() == '-' || text.front() == '+');
        if (!numeric) return std::nullopt;
    } else if (!in.is_number()) {
        CannotConvert(in, "an enumeration value", ctx);
    }
    return ReadSigned(in, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                      "an enumeration value", ctx);
}

void WriteFloat(float value, Json& out) {
    if (!std::isfinite(value)) {
        out = nullptr;
        return;
    }
    // The float's shortest text as a double, so 0.1f is written 0.1 and not 0.10000000149011612.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    if (error == std::errc()) std::from_chars(buffer, end, widened);
    out = widened;
}

void WriteDecimal(const Decimal& value, Json& out) {
    // Normalizing first lets 5.00 be written as the integer 5 and keeps trailing zeros out of the
    // digit count.
    Decimal normal = value.Normalize();
    std::string text = normal.ToString();
    std::size_t digits = 0;
    for (char c : text) digits += (c >= '0' && c <= '9') ? 1 : 0;
    // Integers are tested before the digit count, so whole numbers of 16 to 19 digits that fit
    // int64 stay JSON numbers. 12345678901234567.5 has 18 digits and a fraction, and so becomes
    // text.
    if (normal.Scale() == 0 && normal >= Decimal(std::numeric_limits<std::int64_t>::min()) &&
        normal <= Decimal(std::numeric_limits<std::int64_t>::max())) {
        out = normal.ToInt64();
    } else if (digits <= 15) {
        // Up to 15 significant digits survive a double unchanged, and a number reads best.
        out = normal.ToDouble();
    } else {
        // Beyond that a number would lose digits: the exact text, which reading accepts as well.
        out = text;
    }
}

}  // namespace detail

std::string Dump(const Json& value, Formatting formatting) {
    // An indent of -1 puts everything on one line. Non-ASCII characters are written as they are,
    // and invalid UTF-8 is replaced rather than making the dump throw.
    return value.dump(formatting == Formatting::Indented ? 2 : -1, ' ', false,
                      Json::error_handler_t::replace);
}

JsonValue ParseText(std::string_view text) {
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::parse_error& e) {
        throw JsonException({}, fmt::format("malformed JSON at byte {}: {}", e.byte, e.what()));
    } catch (const JsonValue::exception& e) {
        // A number beyond a double's range ("1e400") is refused by the reader after it parsed.
        throw JsonException({}, fmt::format("unreadable JSON: {}", e.what()));
    }
}

}  // namespace engine::json
