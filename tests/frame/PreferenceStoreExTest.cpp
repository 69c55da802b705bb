/*
 * Checks how longs and bools are laid over a store of texts and ints: a long is kept as decimal
 * text and a bool as 1 or 0, and whatever can't be read as a long gives the caller's default.
 */
#include "frame/PreferenceStoreEx.h"

#include "FrameFixture.h"

using PreferenceStoreExTest = FrameFixture;

TEST_F(PreferenceStoreExTest, LongsAreDecimalTextAndBadTextReadsAsDefault) {
    EXPECT_EQ(PreferenceStoreEx::GetLong("end", -1), -1);
    EXPECT_EQ(PreferenceStoreEx::GetLong("end", 7), 7);

    PreferenceStoreEx::SetLong("end", -5);
    EXPECT_EQ(PreferenceStore::GetString("end"), "-5");
    EXPECT_EQ(PreferenceStoreEx::GetLong("end", 0), -5);

    // Does not fit in 32 bits, whose signed maximum is 2147483647.
    PreferenceStoreEx::SetLong("big", 1'700'000'000'123LL);
    EXPECT_EQ(PreferenceStoreEx::GetLong("big", 0), 1'700'000'000'123LL);

    // The whole text must be a number: trailing letters, a fraction or a leading blank fail, and
    // so does the last one, which overflows 64 bits.
    for (const char* bad : {"abc", "", "12x", "1.5", " 3", "99999999999999999999"}) {
        PreferenceStore::SetString("bad", bad);
        EXPECT_EQ(PreferenceStoreEx::GetLong("bad", 42), 42) << bad;
        EXPECT_EQ(PreferenceStore::GetString("bad"), bad) << "a failed read leaves the text";
    }
}

TEST_F(PreferenceStoreExTest, BoolIsTrueOnlyForStoredOne) {
    EXPECT_FALSE(PreferenceStoreEx::GetBool("flag", false));
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        PreferenceStore::SetInt("flag", stored);
        EXPECT_EQ(PreferenceStoreEx::GetBool("flag", false), expected) << stored;
    }
    PreferenceStoreEx::SetBool("flag", true);
    EXPECT_EQ(PreferenceStore::GetInt("flag"), 1);
    PreferenceStoreEx::SetBool("flag", false);
    // The default of 9 shows that false is stored as 0, not by removing the key.
    EXPECT_EQ(PreferenceStore::GetInt("flag", 9), 0);
}
