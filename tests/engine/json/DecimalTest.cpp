/*
 * Checks engine::Decimal, a decimal number of up to 96 bits with at most 28 decimals, from text
 * through arithmetic and rounding to conversion and comparison. Most expectations go through
 * ToString, because the text shows how many decimals a result keeps, while == compares the value
 * alone. Tests that list their cases in a table run the same checks on each row and name the
 * failing input in the message. Limits are probed from both sides: a result with too many decimals
 * is rounded, and one too large in magnitude throws.
 */
#include "engine/json/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Decimal;
using engine::MidpointRounding;

// Goes through the throwing Parse, so a mistyped literal ends the test with an exception instead
// of passing on as some other value.
Decimal D(const char* text) {
    return Decimal::Parse(text);
}

TEST(DecimalTest, ParsesAndFormatsExactly) {
    // The scale is part of the result: "1.50" keeps its trailing zero and "0.000" its three
    // decimals, while "-0" loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"12", "12"},
        {"+12", "12"},
        {"1.50", "1.50"},
        {"-0.001", "-0.001"},
        {".5", "0.5"},
        {"0.000", "0.000"},
        {" 42 ", "42"},
        {"1e3", "1000"},
        {"2.5E-3", "0.0025"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
        // More than 28 decimals round half to even.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456795", "0.1234567890123456789012345680"},
        {"0.000000000000000000000000000000001", "0.0000000000000000000000000000"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The ASSERT guards the dereference below it; when it fails it leaves the whole test, so
        // later rows are not tried.
        auto value = Decimal::TryParse(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->ToString(), expected);
    }
    // The long number is one above the maximum. Values too large give nullopt just as bad syntax
    // does, so a caller of TryParse cannot tell the two apart.
    for (const char* bad : {"", " ", "abc", "1.2.3", "--1", "1e", "1,5", "0x10",
                            "79228162514264337593543950336", "1e40", "- 1"}) {
        EXPECT_EQ(Decimal::TryParse(bad), std::nullopt) << bad;
    }
    EXPECT_THROW(Decimal::Parse("x"), std::invalid_argument);
    EXPECT_EQ(Decimal::MaxValue().ToString(), "79228162514264337593543950335");
}

TEST(DecimalTest, AddsSubtractsAndMultipliesWithoutDrift) {
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ((D("1.5") + D("1.25")).ToString(), "2.75");
    // A sum keeps the larger scale of its operands: 1.50 + 1 gives 2.50, not 2.5.
    EXPECT_EQ((D("1.50") + 1).ToString(), "2.50");
    EXPECT_EQ((D("5") - D("7.5")).ToString(), "-2.5");
    EXPECT_EQ((D("-2") - D("-2")).ToString(), "0");
    EXPECT_EQ((D("1.5") * D("-1.5")).ToString(), "-2.25");
    EXPECT_EQ((D("151") * D("0.6")).ToString(), "90.6");
    Decimal sum;
    // The sum starts from the default value, zero. A binary double would gather error over the
    // thousand steps, as 0.001 has no exact binary form.
    for (int i = 0; i < 1000; ++i) sum += D("0.001");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ(sum.ToString(), "1.000");
    // Too many digits for 96 bits: the product is rounded, not wrong.
    EXPECT_EQ((D("0.3333333333333333333333333333") * 3).ToString(), "0.9999999999999999999999999999");
    // The exact square is 1 + 2e-28 + 1e-56; the last term lies beyond 28 decimals and is rounded
    // off.
    EXPECT_EQ((D("1.0000000000000000000000000001") * D("1.0000000000000000000000000001")).ToString(),
              "1.0000000000000000000000000002");
    EXPECT_THROW((void)(Decimal::MaxValue() + 1), std::overflow_error);
    EXPECT_THROW((void)(Decimal::MaxValue() * 2), std::overflow_error);
    // The exact sum needs 30 digits. Its fraction 0.4 is below one half, so it rounds down to the
    // maximum and does not overflow.
    EXPECT_EQ(Decimal::MaxValue() + D("0.4"), Decimal::MaxValue());
}

TEST(DecimalTest, DividesExactlyWhereItCanAndRoundsWhereItCannot) {
    // An exact quotient gets no padding zeros (144 / 20 is 7.2), yet 4.00 / 2 keeps the scale of
    // the dividend. An endless one stops at 28 decimals with the last digit rounded, so 2 / 3 ends
    // in 7.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"120", "20", "6"},
        {"144", "20", "7.2"},
        {"90", "60", "1.5"},
        {"10", "4", "2.5"},
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"10", "3", "3.3333333333333333333333333333"},
        {"100", "60", "1.6666666666666666666666666667"},
        {"-7", "2", "-3.5"},
        {"1", "0.0001", "10000"},
        {"4.00", "2", "2.00"},
        {"86400", "86400", "1"},
    };
    for (const auto& [a, b, expected] : cases) {
        EXPECT_EQ((D(a) / D(b)).ToString(), expected) << a << " / " << b;
    }
    EXPECT_THROW((void)(D("1") / Decimal()), std::domain_error);
    EXPECT_THROW((void)(Decimal::MaxValue() / D("0.1")), std::overflow_error);
}

TEST(DecimalTest, RoundsTruncatesAndConverts) {
    // The two midpoint modes differ at an exact half only: 2.5 gives 2 or 3, but 2.51 is past the
    // half and gives 3 even with ToEven. The directed modes leave a whole number such as 7 alone.
    const std::tuple<const char*, int, MidpointRounding, const char*> cases[] = {
        {"2.5", 0, MidpointRounding::ToEven, "2"},
        {"3.5", 0, MidpointRounding::ToEven, "4"},
        {"-2.5", 0, MidpointRounding::ToEven, "-2"},
        {"2.5", 0, MidpointRounding::AwayFromZero, "3"},
        {"-2.5", 0, MidpointRounding::AwayFromZero, "-3"},
        {"2.51", 0, MidpointRounding::ToEven, "3"},
        {"1.005", 2, MidpointRounding::ToEven, "1.00"},
        {"1.015", 2, MidpointRounding::ToEven, "1.02"},
        {"7.2", 0, MidpointRounding::ToPositiveInfinity, "8"},
        {"90.6", 0, MidpointRounding::ToPositiveInfinity, "91"},
        {"-7.9", 0, MidpointRounding::ToZero, "-7"},
        {"-7.1", 0, MidpointRounding::ToNegativeInfinity, "-8"},
        {"7", 0, MidpointRounding::ToPositiveInfinity, "7"},
        {"0.9999999999999999999999999999", 0, MidpointRounding::ToEven, "1"},
    };
    for (const auto& [value, decimals, mode, expected] : cases) {
        EXPECT_EQ(Decimal::Round(D(value), decimals, mode).ToString(), expected) << value;
    }
    EXPECT_EQ(Decimal::Ceiling(D("144") / 20).ToInt32(), 8);
    EXPECT_EQ(Decimal::Floor(D("-0.5")).ToString(), "-1");
    EXPECT_EQ(Decimal::Truncate(D("93.75")).ToString(), "93");
    // Integer conversion cuts the fraction towards zero, so -93.75 gives -93, where Floor would
    // give -94.
    EXPECT_EQ(D("93.75").ToInt64(), 93);
    EXPECT_EQ(D("-93.75").ToInt64(), -93);
    EXPECT_THROW((void)D("1e20").ToInt64(), std::overflow_error);
    EXPECT_THROW((void)D("3000000000").ToInt32(), std::overflow_error);
    EXPECT_DOUBLE_EQ(D("2.75").ToDouble(), 2.75);
    EXPECT_EQ(D("2.500").Normalize().ToString(), "2.5");
    EXPECT_EQ(D("3.0").Normalize().ToString(), "3");

    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    // A double is taken to 15 significant digits, which hides the binary tail of 0.1 and leaves
    // fifteen threes here.
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromDouble(-1234.5).ToString(), "-1234.5");
    EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0");
    EXPECT_EQ(Decimal::FromFloat(7.5f).ToString(), "7.5");
    // As a double, 0.1f is about 0.100000001490116, so this result needs the shorter precision of
    // a float.
    EXPECT_EQ(Decimal::FromFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ((D("180") * (Decimal::FromFloat(8.0f) / 10)).ToString(), "144.0");
    EXPECT_THROW((void)Decimal::FromDouble(1e30), std::overflow_error);
    EXPECT_THROW((void)Decimal::FromDouble(std::nan("")), std::overflow_error);
}

TEST(DecimalTest, ComparesByValue) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("0"), D("-0.000"));
    EXPECT_LT(D("-1"), D("0.5"));
    // The scales differ, so comparing the digits alone, 1 with 1, would wrongly find these equal.
    EXPECT_LT(D("0.0000000000000000000000000001"), D("0.000000000000000000000000001"));
    EXPECT_GT(Decimal::MaxValue(), D("79228162514264337593543950334"));
    // 30 digits do not fit: the text rounds to the maximum itself.
    EXPECT_EQ(Decimal::MaxValue(), D("79228162514264337593543950334.9"));
    EXPECT_LT(Decimal::MinValue(), D("-79228162514264337593543950334"));
    EXPECT_GE(D("30") + D("0.5"), D("30.5"));
    EXPECT_TRUE(D("-0.0").IsZero());
    EXPECT_FALSE(D("-0.0").IsNegative());
    // The smallest int64 has no literal of its own, because 9223372036854775808 does not fit
    // before the minus is applied; hence the subtraction.
    EXPECT_EQ(Decimal(std::int64_t{-9'223'372'036'854'775'807} - 1).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::uint64_t{18'446'744'073'709'551'615u}).ToString(), "18446744073709551615");
}

}  // namespace
