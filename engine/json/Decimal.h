// An exact base-10 number for counts and amounts: a 96-bit integer with a power-of-ten scale (0 to 28),
// so "0.1 + 0.2" is 0.3 and sums of counts never drift. Arithmetic rounds half to even where a result
// needs more than 28-29 significant digits, and throws std::overflow_error beyond about 7.9e28.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class MidpointRounding { ToEven, AwayFromZero, ToZero, ToNegativeInfinity, ToPositiveInfinity };

class Decimal {
  public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    template <std::integral I>
    requires(!std::same_as<I, bool>) constexpr Decimal(
        I value)  // NOLINT(google-explicit-constructor): counts are written as plain numbers
        : negative_(value < 0),
          mantissa_(value < 0 ? static_cast<unsigned __int128>(-(static_cast<__int128>(value)))
                              : static_cast<unsigned __int128>(value)) {}

    // The value rounded to 15 significant digits (7 for a float), as the platform converts them;
    // throws std::overflow_error for NaN, infinities and values beyond the range.
    static Decimal FromDouble(double value);
    static Decimal FromFloat(float value);
    // "[-+]digits[.digits][e[-+]digits]", surrounding white space allowed. Fractions beyond 28 places
    // are rounded; values beyond the range give nothing.
    static std::optional<Decimal> TryParse(std::string_view text);
    // Throws std::invalid_argument naming the text.
    static Decimal Parse(std::string_view text);
    static Decimal MaxValue();
    static Decimal MinValue() { return -MaxValue(); }

    // Plain digits with the scale kept: 1.50 stays "1.50", no exponent.
    std::string ToString() const;
    // Toward zero; std::overflow_error when the integer part does not fit.
    std::int64_t ToInt64() const;
    int ToInt32() const;
    double ToDouble() const;

    int Scale() const { return scale_; }
    bool IsZero() const { return mantissa_ == 0; }
    bool IsNegative() const { return negative_ && mantissa_ != 0; }
    // The same value with trailing zeros of the fraction removed (2.500 -> 2.5, 3.0 -> 3).
    Decimal Normalize() const;

    static Decimal Round(const Decimal& value, int decimals = 0,
                         MidpointRounding mode = MidpointRounding::ToEven);
    static Decimal Round(const Decimal& value, MidpointRounding mode) { return Round(value, 0, mode); }
    static Decimal Truncate(const Decimal& value) { return Round(value, 0, MidpointRounding::ToZero); }
    static Decimal Floor(const Decimal& value) {
        return Round(value, 0, MidpointRounding::ToNegativeInfinity);
    }
    static Decimal Ceiling(const Decimal& value) {
        return Round(value, 0, MidpointRounding::ToPositiveInfinity);
    }

    Decimal operator-() const {
        Decimal d = *this;
        d.negative_ = !d.negative_;
        return d;
    }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Exact when the quotient has a short enough expansion, else rounded to the digits that fit;
    // throws std::domain_error on division by zero.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    // By value: 1.0 == 1.00 == 1.
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }

  private:
    static int Compare(const Decimal& a, const Decimal& b);
    friend struct DecimalAccess;

    bool negative_ = false;
    std::uint8_t scale_ = 0;
    unsigned __int128 mantissa_ = 0;  // always below 2^96
};

// Writes ToString(), for logs and test messages.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

}  // namespace engine
