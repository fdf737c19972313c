/*
 * Checks how typed text becomes an image size, and what the number at the start of a text reads as
 * when it is missing or too large for an int.
 */
#include "document/ImageSize.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ImageSizeTest, ReadsWidthAndHeightTheWayTheyAreTyped)
{
    // A size of (-1, -1) means the text is refused: sides of 1 and 500 are, 2 and 499 pass.
    // 4294967312 is 2^32 + 16, so a reading that wrapped at 32 bits would accept it as 16.
    const struct
    {
        const char* text;
        wxSize size;
    } cases[] = {
        {"16x16", {16, 16}},       {"16 16", {16, 16}},      {"16,16", {16, 16}},
        {"16:16", {16, 16}},       {"16;16", {16, 16}},      {" 16 x 16 ", {16, 16}},
        {"\t16\tx\t16", {16, 16}}, {"x,16;;;x 9:", {16, 9}}, {"16x16x99", {16, 16}},
        {"12a x 7", {12, 7}},      {"2x2", {2, 2}},          {"499x499", {499, 499}},
        {"32x16", {32, 16}},       {"+8x9", {8, 9}},
        {"16X16", {-1, -1}},       {"1x10", {-1, -1}},       {"10x1", {-1, -1}},
        {"500x20", {-1, -1}},      {"20x500", {-1, -1}},     {"16", {-1, -1}},
        {"-5x10", {-1, -1}},       {"", {-1, -1}},           {"abc", {-1, -1}},
        {"x", {-1, -1}},           {"4294967312x16", {-1, -1}},
        {"99999999999999999999x16", {-1, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseImageSize(c.text), c.size) << '"' << c.text << '"';
}

TEST(ImageSizeTest, LeadingNumberReadsLikeAtoiAndSaturates)
{
    EXPECT_EQ(LeadingNumber("42abc"), 42);
    EXPECT_EQ(LeadingNumber("  -17"), -17);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("2147483647"), 2147483647);
    // One past the largest int is held at INT_MAX rather than wrapping to a negative number.
    EXPECT_EQ(LeadingNumber("2147483648"), INT_MAX);
    EXPECT_EQ(LeadingNumber("-99999999999"), INT_MIN);
}
