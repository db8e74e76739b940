// Exact decimals as counts and amounts arrive in records and configuration: a text reads as nothing
// or as a value that writes back the same; sums and products of small values match exact integer
// arithmetic; rounding, comparison and conversions keep their order and never leave the range.
//
// Input: two numbers, one per line.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"

#include "engine/json/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using engine::Decimal;
using engine::MidpointRounding;
using I128 = __int128;

// The digits without the point, when they fit in 100 bits: the exact integer behind the value.
std::optional<I128> Unscaled(const Decimal& value) {
    // Works from the written text, skipping sign and point: "-12.50" gives -1250, and the caller
    // takes the scale of 2 from the value itself.
    std::string text = value.ToString();
    bool negative = !text.empty() && text[0] == '-';
    I128 n = 0;
    int digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        // Leading zeros count too. Thirty digits stay below 10^30, which is under 2^100, so `n`
        // cannot overflow.
        if (++digits > 30) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

// The reverse of Unscaled. For -5 with scale 2 the digits "5" are padded to "005", the point goes
// in two places from the end, and the sign is put back: "-0.05". Padding until there are more
// digits than the scale guarantees a digit before the point.
std::string TextOf(I128 unscaled, int scale) {
    bool negative = unscaled < 0;
    unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-unscaled) : unscaled;
    std::string digits;
    // The body runs once even for zero, which therefore gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    while (static_cast<int>(digits.size()) <= scale) digits.insert(digits.begin(), '0');
    if (scale > 0) digits.insert(digits.end() - scale, '.');
    return (negative ? "-" : "") + digits;
}

// Exact up to n = 38, the largest power of ten that fits; CheckPair asks for 9 at most.
I128 Pow10(int n) {
    I128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// `text` serves the messages alone, so values from TryParse and from FromDouble go through the
// same checks.
void CheckOne(const Decimal& value, std::string_view text) {
    const std::string written = value.ToString();
    const auto again = Decimal::TryParse(written);
    // Equality ignores scale, as the Normalize check below relies on, so the scale is compared
    // separately: 1.50 coming back as 1.5 would otherwise pass.
    FUZZ_CHECK(again && *again == value && again->Scale() == value.Scale(),
               "'{}' read as {}, which reads back as {}", text, written,
               again ? again->ToString() : "nothing");
    FUZZ_CHECK(value.Normalize() == value, "{} normalised is {}", written, value.Normalize().ToString());
    FUZZ_CHECK(value.Scale() >= 0 && value.Scale() <= Decimal::MaxScale, "{} has scale {}", written,
               value.Scale());

    // For -2.5 the bounds are -3 and -2, one apart; for a whole number both equal the value and
    // the difference is 0.
    const Decimal floor = Decimal::Floor(value);
    const Decimal ceiling = Decimal::Ceiling(value);
    FUZZ_CHECK(floor <= value && value <= ceiling && ceiling - floor <= Decimal(1),
               "{} lies outside its floor {} and ceiling {}", written, floor.ToString(), ceiling.ToString());
    for (int places : {0, 1, 2, 7, 28})
        for (MidpointRounding mode :
             {MidpointRounding::ToEven, MidpointRounding::AwayFromZero, MidpointRounding::ToZero,
              MidpointRounding::ToNegativeInfinity, MidpointRounding::ToPositiveInfinity}) {
            // The larger of the two scales is the bound, so 1.5 rounded to 7 places may keep scale
            // 1 or be padded.
            const Decimal rounded = Decimal::Round(value, places, mode);
            FUZZ_CHECK(rounded.Scale() <= std::max(places, value.Scale()),
                       "{} rounded to {} places has scale {}", written, places, rounded.Scale());
        }

    // The bounds lie just inside the 64-bit range, which ends near 9.22e18, so the conversion has
    // no reason to overflow. The fraction is dropped towards zero: -2.7 must give -2.
    if (value >= Decimal(-9'000'000'000'000'000'000LL) && value <= Decimal(9'000'000'000'000'000'000LL)) {
        const std::int64_t whole = value.ToInt64();
        FUZZ_CHECK(Decimal(whole) == Decimal::Truncate(value), "{} as an integer is {}", written, whole);
    }
    const double d = value.ToDouble();
    const double expected = std::strtod(written.c_str(), nullptr);
    // The tolerance is relative, a few units in the last place of a double. For zero it shrinks to
    // nothing, and the result must be exactly zero.
    FUZZ_CHECK(std::fabs(d - expected) <= std::fabs(expected) * 1e-15, "{} as a double is {}, not {}",
               written, d, expected);
}

void CheckPair(const Decimal& a, const Decimal& b) {
    FUZZ_CHECK((a < b) == (b > a) && (a == b) == !(a != b) && ((a <= b) || (a > b)),
               "{} and {} compare oddly", a.ToString(), b.ToString());
    // These stay empty when the operation overflows, and the exact comparison below turns that
    // into a failure for small operands.
    std::optional<Decimal> sum, product;
    try {
        // `sum` is assigned before the subtraction, so an overflow in the latter does not lose it.
        sum = a + b;
        const Decimal back = *sum - b;
        (void)back;
    } catch (const std::overflow_error&) {
    }
    try {
        product = a * b;
    } catch (const std::overflow_error&) {
    }
    try {
        (void)(a / b);
    } catch (const std::overflow_error&) {
    } catch (const std::domain_error&) {
        FUZZ_CHECK(b.IsZero(), "{} / {} was refused as a division by zero", a.ToString(), b.ToString());
    }

    // Small operands: the exact answer is known.
    const auto ua = Unscaled(a), ub = Unscaled(b);
    if (!ua || !ub) return;
    const I128 limit = static_cast<I128>(1) << 60;
    // With both operands under 2^60 and scales up to 9, an aligned term stays below about 1.2e27,
    // far within 128 bits and below the 2^95 limit used for products.
    if (*ua >= limit || *ua <= -limit || *ub >= limit || *ub <= -limit || a.Scale() > 9 || b.Scale() > 9)
        return;
    // Both integers are brought to the larger scale first: 1.5 + 0.25 becomes 15 * 10 + 25 = 175
    // at scale 2, or 1.75.
    const int scale = std::max(a.Scale(), b.Scale());
    const I128 exactSum = *ua * Pow10(scale - a.Scale()) + *ub * Pow10(scale - b.Scale());
    FUZZ_CHECK(sum && *sum == Decimal::Parse(TextOf(exactSum, scale)), "{} + {} gave {}, not {}",
               a.ToString(), b.ToString(), sum ? sum->ToString() : "an overflow", TextOf(exactSum, scale));
    const I128 productLimit = static_cast<I128>(1) << 95;
    // Cannot exceed 2^120, so it fits. Scales add up: 1.5 * 0.25 is 15 * 25 = 375 at scale 3, or
    // 0.375. Products of 2^95 and more are left uncompared.
    const I128 exactProduct = *ua * *ub;
    if (exactProduct < productLimit && exactProduct > -productLimit)
        FUZZ_CHECK(product && *product == Decimal::Parse(TextOf(exactProduct, a.Scale() + b.Scale())),
                   "{} * {} gave {}, not {}", a.ToString(), b.ToString(),
                   product ? product->ToString() : "an overflow",
                   TextOf(exactProduct, a.Scale() + b.Scale()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const std::string_view first = input.Field();
    const std::string_view second = input.Rest();
    const auto a = Decimal::TryParse(first);
    const auto b = Decimal::TryParse(second);
    if (a) CheckOne(*a, first);
    if (b) CheckOne(*b, second);
    if (a && b) CheckPair(*a, *b);

    // A double from outside (a float member of a record) becomes a decimal or an overflow, nothing else.
    double d = 0;
    // Reads the longest numeric prefix, so "1.5abc" still yields 1.5 here though the whole line is
    // no plain number. It also accepts "inf" and "nan", which FromDouble then has to handle.
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), d);
    if (error == std::errc() && end != first.data()) {
        try {
            CheckOne(Decimal::FromDouble(d), first);
        } catch (const std::overflow_error&) {
        }
    }
    return 0;
}
