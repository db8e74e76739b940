/*
 * Checks the shape and uniqueness of generated GUIDs, and that parsing accepts upper or lower
 * case, with or without hyphens, while output is in lower case.
 */
#include "engine/crypto/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using engine::Guid;

TEST(GuidTest, NewGuidsAreRandomVersion4InLowerCaseWithHyphens) {
    // The fixed 4 is the version digit; [89ab] is the variant digit, whose top two bits must be
    // 10.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string text = Guid::NewGuid().ToString();
        ASSERT_TRUE(std::regex_match(text, shape)) << text;
        seen.insert(text);
    }
    // The set drops duplicates, so 200 entries mean that no value came twice.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, FormatsAndParsesBothForms) {
    auto guid = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    ASSERT_TRUE(guid.has_value());
    EXPECT_EQ(guid->ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(guid->ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(Guid::Parse("0f8fad5bd9cb469fa16570867728950e"), guid);
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    // A player id: the first 16 of the 32 digits.
    EXPECT_EQ(Guid::NewGuid().ToString("N").substr(0, 16).size(), 16u);

    // In turn: empty, one digit short, a wrong separator, a digit beyond f, and braces around a
    // good value.
    for (const char* bad :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bxd9cb-469f-a165-70867728950e",
          "0f8fad5b-d9cb-469f-a165-70867728950g", "{0f8fad5b-d9cb-469f-a165-70867728950e}"}) {
        EXPECT_EQ(Guid::Parse(bad), std::nullopt) << bad;
    }
}

}  // namespace
