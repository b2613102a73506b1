/*
 * Checks rounding, text formatting with numbered placeholders, the texts attached to enum members
 * and the range test, using a small enum of its own.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/Numbers.h"

namespace vd {

enum class Grade { Common = 0, Rare = 1 };
// The helpers find an enum's names and texts through this table, so it must come before their
// first use with Grade.
template <>
struct EnumTable<Grade> {
    static constexpr EnumEntry<Grade> entries[] = {{Grade::Common, "Common", ""}, {Grade::Rare, "Rare", "rare_text"}};
};

TEST(Nearest, HalvesGoToEven) {
    struct Case {
        float in;
        int out;
    };
    // 262.5 goes down to 262 but 263.5 goes up to 264, as each half moves to the even neighbour.
    for (const Case c : {Case{262.5f, 262}, Case{263.5f, 264}, Case{0.5f, 0}, Case{1.5f, 2}, Case{-0.5f, 0},
                         Case{-1.5f, -2}, Case{2.4999f, 2}, Case{2.5001f, 3}, Case{-2.6f, -3}}) {
        EXPECT_EQ(nearest(c.in), c.out) << c.in;
    }
}

TEST(Format, CompositeExamples) {
    struct Case {
        std::string got;
        std::string want;
    };
    // Doubled braces print as single ones, a placeholder without an argument stays as written, and
    // -0.01 rounded to one decimal loses its minus sign.
    const Case cases[] = {
        {Format("{0:G}_{1}", Grade::Rare, "Axe"), "Rare_Axe"},
        {Format("{0:D}_{1}", Grade::Rare, "Barbarian"), "1_Barbarian"},
        {Format("{0:F1}", 5.0f), "5.0"},
        {Format("{0:F2}", 1.0f), "1.00"},
        {Format("{0}", Grade::Common), "Common"},
        {Format("lvl {0}", 5), "lvl 5"},
        {Format("{1} {0}", "a", "b"), "b a"},
        {Format("{0}", 1.5f), "1.5"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{{0}} {0}", 3), "{0} 3"},
        {Format("{2}", 1), "{2}"},
        {Format("{0:F1}", -0.01f), "0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(EnumHelper, AttachedText) {
    EXPECT_EQ(EnumHelper::GetStringValue(Grade::Rare), "rare_text");
    // An empty text in the table counts as none.
    EXPECT_EQ(EnumHelper::GetStringValue(Grade::Common), std::nullopt);
    EXPECT_EQ(EnumHelper::Parse<Grade>("Rare"), Grade::Rare);
}

TEST(InRange, BothEndsStrict) {
    EXPECT_FALSE(InRange(1.0f, 1.0f, 2.0f));
    EXPECT_FALSE(InRange(2.0f, 1.0f, 2.0f));
    EXPECT_TRUE(InRange(1.5f, Range{1.0f, 2.0f}));
    // A default range must not shut out even very large values.
    EXPECT_TRUE(InRange(1e30f, Range{}));
}

}  // namespace vd
