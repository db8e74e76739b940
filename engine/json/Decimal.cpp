/*
 * Does exact base-10 arithmetic on a sign, a mantissa below 2^96 and a scale, where the value is
 * mantissa / 10^scale. Addition, multiplication, rounding and parsing build a 256-bit intermediate
 * first and hand it to Reduce, which drops decimal digits and rounds until the result fits again.
 * Division instead develops its quotient digit by digit in 128 bits and needs Reduce just for one
 * carry case. Doubles and floats enter through their decimal text, so they share the parser's
 * range checks. Overflow travels as std::overflow_error, which TryParse turns into an empty
 * result.
 */
#include "engine/json/Decimal.h"

#include <fmt/format.h>

#include <ostream>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

using U128 = unsigned __int128;

constexpr U128 kLimit = static_cast<U128>(1) << 96;  // mantissas stay below this

// A 256-bit unsigned integer: enough for a 96-bit mantissa times 10^28, or two mantissas multiplied.
struct U256 {
    std::array<std::uint64_t, 4> limb{};  // little-endian

    static U256 From(U128 v) {
        U256 r;
        r.limb[0] = static_cast<std::uint64_t>(v);
        r.limb[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
    // A mantissa has 96 bits: all of limb 0 and the low 32 bits of limb 1. Low128 would silently
    // cut off a larger number, so Reduce tests this before calling it.
    bool FitsMantissa() const { return limb[3] == 0 && limb[2] == 0 && (limb[1] >> 32) == 0; }
    U128 Low128() const { return (static_cast<U128>(limb[1]) << 64) | limb[0]; }
    bool IsOdd() const { return (limb[0] & 1) != 0; }

    // Multiplies in place, limb by limb from the low end. The largest product plus carry still
    // fits 128 bits, so only a carry out of the top limb means overflow. TryParse relies on that
    // throw to refuse numbers that are too big.
    void MulSmall(std::uint64_t m) {
        U128 carry = 0;
        for (auto& l : limb) {
            U128 p = static_cast<U128>(l) * m + carry;
            l = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
        if (carry != 0) throw std::overflow_error("Decimal overflow");
    }
    // Returns the remainder.
    std::uint32_t DivSmall(std::uint32_t d) {
        U128 rem = 0;
        // Schoolbook division from the top limb down. The remainder stays below d, so each partial
        // quotient fits in 64 bits.
        for (int i = 3; i >= 0; --i) {
            U128 cur = (rem << 64) | limb[static_cast<std::size_t>(i)];
            limb[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<std::uint32_t>(rem);
    }
    void Add(const U256& o) {
        U128 carry = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            U128 s = static_cast<U128>(limb[i]) + o.limb[i] + carry;
            limb[i] = static_cast<std::uint64_t>(s);
            carry = s >> 64;
        }
        if (carry != 0) throw std::overflow_error("Decimal overflow");
    }
    // Requires *this >= o.
    void Sub(const U256& o) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            U128 d = static_cast<U128>(limb[i]) - o.limb[i] - borrow;
            limb[i] = static_cast<std::uint64_t>(d);
            // When the subtraction goes below zero the 128-bit value wraps and its upper half
            // becomes nonzero, which signals the borrow. With a smaller left operand the last
            // borrow would be lost and the result would wrap.
            borrow = (d >> 64) != 0 ? 1 : 0;
        }
    }
    friend int Cmp(const U256& a, const U256& b) {
        for (int i = 3; i >= 0; --i) {
            auto k = static_cast<std::size_t>(i);
            if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k] ? -1 : 1;
        }
        return 0;
    }
    // Splits both factors into 64-bit halves and adds the four partial products at their limb
    // positions: low at 0, the two middle ones at 1, high at 2. Each partial product fills two
    // limbs at most, so the shifts push nothing off the top.
    static U256 Mul(U128 a, U128 b) {
        std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
        std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
        U256 r = From(static_cast<U128>(a0) * b0);
        U256 mid1 = From(static_cast<U128>(a0) * b1);
        U256 mid2 = From(static_cast<U128>(a1) * b0);
        U256 high = From(static_cast<U128>(a1) * b1);
        auto shifted = [](const U256& v, int limbs) {
            U256 s;
            for (int i = 0; i + limbs < 4; ++i)
                s.limb[static_cast<std::size_t>(i + limbs)] = v.limb[static_cast<std::size_t>(i)];
            return s;
        };
        r.Add(shifted(mid1, 1));
        r.Add(shifted(mid2, 1));
        r.Add(shifted(high, 2));
        return r;
    }
};

// Multiplies v by 10^digits. 10^19 is the largest power of ten a 64-bit factor can hold, so larger
// shifts go in steps of 19 and the table covers the remaining 0 to 18. A shift of 28 becomes 10^19
// and then 10^9.
void ScaleUp(U256& v, int digits) {
    for (; digits >= 19; digits -= 19) v.MulSmall(10'000'000'000'000'000'000ULL);
    static constexpr std::uint64_t kPow[] = {1,
                                             10,
                                             100,
                                             1000,
                                             10000,
                                             100000,
                                             1000000,
                                             10000000,
                                             100000000,
                                             1000000000,
                                             10000000000ULL,
                                             100000000000ULL,
                                             1000000000000ULL,
                                             10000000000000ULL,
                                             100000000000000ULL,
                                             1000000000000000ULL,
                                             10000000000000000ULL,
                                             100000000000000000ULL,
                                             1000000000000000000ULL};
    if (digits > 0) v.MulSmall(kPow[digits]);
}

// Whether to add one to a magnitude after dropping digits: first dropped digit, any nonzero below it.
bool RoundsUp(MidpointRounding mode, bool negative, std::uint32_t firstDropped, bool sticky, bool odd) {
    bool anyDropped = firstDropped != 0 || sticky;
    switch (mode) {
        case MidpointRounding::ToEven:
            // A tie is a 5 with nothing after it, and it moves only an odd digit: 2.5 gives 2 and
            // 3.5 gives 4, while 2.501 has sticky set and gives 3.
            return firstDropped > 5 || (firstDropped == 5 && (sticky || odd));
        case MidpointRounding::AwayFromZero:
            return firstDropped >= 5;
        case MidpointRounding::ToZero:
            return false;
        case MidpointRounding::ToNegativeInfinity:
            // The result is applied to the magnitude, so going toward negative infinity means
            // growing negative numbers only: -2.1 becomes -3 and 2.1 stays 2.
            return negative && anyDropped;
        case MidpointRounding::ToPositiveInfinity:
            return !negative && anyDropped;
    }
    return false;
}

}  // namespace

// Builds decimals from wide intermediates, rounding them into range.
struct DecimalAccess {
    static Decimal Make(bool negative, int scale, U128 mantissa) {
        Decimal d;
        // Zero never keeps a sign here, so a small negative number that rounds to nothing prints
        // without a minus.
        d.negative_ = negative && mantissa != 0;
        d.scale_ = static_cast<std::uint8_t>(scale);
        d.mantissa_ = mantissa;
        return d;
    }

    // Drops digits until the magnitude fits 96 bits and the scale is at most maxScale.
    static Decimal Reduce(bool negative, U256 magnitude, int scale, int maxScale = Decimal::MaxScale,
                          MidpointRounding mode = MidpointRounding::ToEven) {
        for (;;) {
            std::uint32_t first = 0;
            bool sticky = false;
            bool dropped = false;
            while ((!magnitude.FitsMantissa() || scale > maxScale) && scale > 0) {
                // Digits leave from the lowest up, so the digit dropped last is the one that
                // decides rounding, and earlier ones only matter as "something nonzero below".
                // Reducing 2.501 to scale 0 drops 1, 0 and 5, ending with first = 5 and sticky =
                // true.
                sticky = sticky || first != 0;
                first = magnitude.DivSmall(10);
                --scale;
                dropped = true;
            }
            // With the scale at 0 the remaining digits are all integer digits. Dropping one would
            // change the size of the number, so this is a real overflow.
            if (!magnitude.FitsMantissa()) throw std::overflow_error("Decimal overflow");
            if (dropped && RoundsUp(mode, negative, first, sticky, magnitude.IsOdd())) {
                magnitude.Add(U256::From(1));
                // The next pass starts with fresh rounding state. It can drop a digit only while
                // the scale is above 0; otherwise it ends in the overflow above.
                if (!magnitude.FitsMantissa()) continue;  // 2^96 after rounding: drop one more digit
            }
            return Make(negative, scale, magnitude.Low128());
        }
    }

    static const Decimal& Self(const Decimal& d) { return d; }
    static U128 Mantissa(const Decimal& d) { return d.mantissa_; }
    static bool Negative(const Decimal& d) { return d.negative_ && d.mantissa_ != 0; }
};

Decimal Decimal::MaxValue() {
    return DecimalAccess::Make(false, 0, kLimit - 1);
}

// Brings both operands to the larger scale, then adds or subtracts magnitudes: 1.5 + 0.25 becomes
// 150 + 25 at scale 2. A 96-bit mantissa times 10^28 stays well inside 256 bits, so the scaling
// cannot overflow.
Decimal operator+(const Decimal& a, const Decimal& b) {
    int scale = std::max(a.scale_, b.scale_);
    U256 x = U256::From(a.mantissa_), y = U256::From(b.mantissa_);
    ScaleUp(x, scale - a.scale_);
    ScaleUp(y, scale - b.scale_);
    bool an = a.IsNegative(), bn = b.IsNegative();
    if (an == bn) {
        x.Add(y);
        return DecimalAccess::Reduce(an, x, scale);
    }
    // With opposite signs the smaller magnitude is taken from the larger, as Sub requires, and the
    // larger one gives the sign. Equal magnitudes leave zero, whose sign Make clears.
    if (Cmp(x, y) >= 0) {
        x.Sub(y);
        return DecimalAccess::Reduce(an, x, scale);
    }
    y.Sub(x);
    return DecimalAccess::Reduce(bn, y, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    // The scales simply add up: 1.5 * 0.25 is 15 * 25 = 375 at scale 3. The sum can reach 56, and
    // Reduce brings it back to 28 or less.
    return DecimalAccess::Reduce(a.IsNegative() != b.IsNegative(), U256::Mul(a.mantissa_, b.mantissa_),
                                 a.scale_ + b.scale_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.mantissa_ == 0) throw std::domain_error("Decimal division by zero");
    bool negative = a.IsNegative() != b.IsNegative();
    const U128 divisor = b.mantissa_;
    U128 quotient = a.mantissa_ / divisor;
    U128 remainder = a.mantissa_ % divisor;
    // Dividing the mantissas divides the powers of ten too, so the scales subtract. For 1 / 0.5
    // that is 1 / 5 at scale -1, and one step of the loop below turns it into 2 at scale 0.
    int scale = a.scale_ - b.scale_;
    // A negative scale means the quotient still has to be multiplied up to an integer.
    while (scale < 0) {
        remainder *= 10;
        quotient = quotient * 10 + remainder / divisor;
        remainder %= divisor;
        if (quotient >= kLimit) throw std::overflow_error("Decimal overflow");
        ++scale;
    }
    // Long division, one digit at a time, while digits fit.
    while (remainder != 0 && scale < Decimal::MaxScale) {
        U128 next = quotient * 10 + (remainder * 10) / divisor;
        // Leaves quotient and remainder as they were before this digit, so the rounding below
        // still sees the full rest.
        if (next >= kLimit) break;
        remainder = (remainder * 10) % divisor;
        quotient = next;
        ++scale;
    }
    if (remainder != 0) {
        // Compares the rest with half the divisor to round half to even. 2 / 3 stops at 28 places
        // with remainder 2, and 4 > 3 raises the last digit to 7.
        U128 twice = remainder * 2;
        if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
            ++quotient;
            // The increment can land exactly on 2^96. Reduce then gives up one decimal place, or
            // throws when there is none left.
            if (quotient >= kLimit) {
                U256 wide = U256::From(quotient);
                return DecimalAccess::Reduce(negative, wide, scale);
            }
        }
    }
    return DecimalAccess::Make(negative, scale, quotient);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    bool an = a.IsNegative(), bn = b.IsNegative();
    // Zeros are equal whatever their scale or stored sign. A single zero counts as not negative,
    // so the sign test below orders it correctly against negative numbers.
    if (a.mantissa_ == 0 && b.mantissa_ == 0) return 0;
    if (an != bn) return an ? -1 : 1;
    int scale = std::max(a.scale_, b.scale_);
    U256 x = U256::From(a.mantissa_), y = U256::From(b.mantissa_);
    ScaleUp(x, scale - a.scale_);
    ScaleUp(y, scale - b.scale_);
    int c = Cmp(x, y);
    return an ? -c : c;
}

Decimal Decimal::Round(const Decimal& value, int decimals, MidpointRounding mode) {
    if (decimals < 0 || decimals > MaxScale)
        throw std::out_of_range("Decimal rounding: decimals must be 0 to 28");
    // A value that already has few enough places comes back as it is, without padding: 1.5 rounded
    // to 3 places stays 1.5.
    if (value.scale_ <= decimals) return value;
    return DecimalAccess::Reduce(value.IsNegative(), U256::From(value.mantissa_), value.scale_, decimals,
                                 mode);
}

Decimal Decimal::Normalize() const {
    U128 m = mantissa_;
    int scale = scale_;
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    return DecimalAccess::Make(negative_, scale, m);
}

std::string Decimal::ToString() const {
    std::string digits;
    U128 m = mantissa_;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // Pads so that at least one digit stands before the point. Mantissa 5 at scale 3 gets three
    // zeros, "0005", and the point then goes in to make "0.005".
    if (digits.size() <= scale_) digits.insert(0, scale_ - digits.size() + 1, '0');
    if (scale_ > 0) digits.insert(digits.size() - scale_, 1, '.');
    if (IsNegative()) digits.insert(digits.begin(), '-');
    return digits;
}

std::int64_t Decimal::ToInt64() const {
    U128 m = mantissa_;
    for (int i = 0; i < scale_; ++i) m /= 10;
    if (IsNegative()) {
        // The negative side reaches one further than the positive. The sign is applied in 128 bits
        // because that extra magnitude has no positive int64 form.
        if (m > static_cast<U128>(INT64_MAX) + 1) throw std::overflow_error("Decimal is too large for int64");
        return static_cast<std::int64_t>(-static_cast<__int128>(m));
    }
    if (m > static_cast<U128>(INT64_MAX)) throw std::overflow_error("Decimal is too large for int64");
    return static_cast<std::int64_t>(m);
}

int Decimal::ToInt32() const {
    std::int64_t v = ToInt64();
    if (v < INT32_MIN || v > INT32_MAX) throw std::overflow_error("Decimal is too large for int");
    return static_cast<int>(v);
}

double Decimal::ToDouble() const {
    return std::strtod(ToString().c_str(), nullptr);
}

// Collects digits into a 256-bit magnitude, applies the exponent to the scale, and leaves the
// final rounding to Reduce. Malformed text and values beyond the range both give nothing.
std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    U256 magnitude;
    int scale = 0;
    int kept = 0;  // significant digits held in magnitude
    bool anyDigit = false, sticky = false;
    std::uint32_t firstDropped = 0;
    bool droppedSome = false;
    int droppedIntegerDigits = 0;
    auto digit = [&](int d, bool fraction) {
        anyDigit = true;
        // Leading zeros use up none of the 60 kept digits, but after the point they still move the
        // scale: "0.05" ends as magnitude 5 at scale 2.
        if (kept == 0 && d == 0) {
            if (fraction) ++scale;
            return;
        }
        if (kept < 60) {
            magnitude.MulSmall(10);
            magnitude.Add(U256::From(static_cast<U128>(d)));
            ++kept;
            if (fraction) ++scale;
        } else if (!fraction) {
            ++droppedIntegerDigits;  // far beyond the range; fails below
        } else {
            if (!droppedSome)
                firstDropped = static_cast<std::uint32_t>(d);
            else
                sticky = sticky || d != 0;
            droppedSome = true;
        }
    };
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) digit(text[i++] - '0', false);
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) digit(text[i++] - '0', true);
    }
    if (!anyDigit || droppedIntegerDigits > 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        if (i >= n || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        int exponent = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // The cap keeps a long run of exponent digits from overflowing int, and is far outside
            // any range that matters.
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 100000);
        }
        // A positive exponent lowers the scale. "1.5e3" is 15 at scale 1, then -2, and is scaled
        // up below to 1500 at scale 0.
        scale += expNegative ? exponent : -exponent;
    }
    if (i != n) return std::nullopt;
    try {
        if (scale < 0) {
            // A nonzero magnitude is at least 1, so it would be beyond 10^60 here and cannot fit.
            // Zero stays zero under any exponent.
            if (-scale > 60) return magnitude.IsZero() ? std::optional(Decimal()) : std::nullopt;
            ScaleUp(magnitude, -scale);
            scale = 0;
        }
        if (magnitude.IsZero()) return DecimalAccess::Make(negative, std::min(scale, Decimal::MaxScale), 0);
        // The value is below 10^(kept - scale), here at most 10^-30, so it rounds to zero at 28
        // places. Returning now spares Reduce a long run of divisions for exponents such as
        // e-90000.
        if (scale - kept > Decimal::MaxScale + 1) return DecimalAccess::Make(negative, Decimal::MaxScale, 0);
        // Digits cut off while reading count as one more digit below the kept ones.
        if (droppedSome) {
            magnitude.MulSmall(10);
            magnitude.Add(U256::From(static_cast<U128>(firstDropped)));
            ++scale;
            // One extra 1 at the end stands for all the nonzero digits that were cut off, so that
            // an apparent tie is not rounded as an exact one.
            if (sticky) {
                magnitude.MulSmall(10);
                magnitude.Add(U256::From(1));
                ++scale;
            }
        }
        Decimal d = DecimalAccess::Reduce(negative, magnitude, scale);
        return d;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

Decimal Decimal::Parse(std::string_view text) {
    auto value = TryParse(text);
    if (!value) throw std::invalid_argument(fmt::format("'{}' is not a decimal number", text));
    return *value;
}

namespace {
// Formats in scientific notation with one digit before the point and significant - 1 after it,
// then parses that. 0.1 at 15 digits reads "1.00000000000000e-01", and Normalize strips the zeros
// to give 0.1. Values too small for 28 places become zero instead of failing.
Decimal FromRounded(double value, int significant) {
    if (!std::isfinite(value)) throw std::overflow_error("Decimal cannot hold NaN or infinity");
    if (value == 0) return Decimal();
    auto d = Decimal::TryParse(fmt::format("{:.{}e}", value, significant - 1));
    if (!d) throw std::overflow_error("value is out of the Decimal range");
    return d->Normalize();
}
}  // namespace

Decimal Decimal::FromDouble(double value) {
    return FromRounded(value, 15);
}
Decimal Decimal::FromFloat(float value) {
    return FromRounded(static_cast<double>(value), 7);
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) {
    return out << value.ToString();
}

}  // namespace engine
