/*
 * Checks name capitalisation and strict day-first date reading.
 */
#include <gtest/gtest.h>

#include "platform/TextUtil.h"

TEST(TextUtil, TitleCaseCapitalisesEachWord)
{
    // Each part after a space, hyphen or apostrophe starts upper-case with the rest lowered, and
    // surrounding spaces stay.
    const std::pair<QString, QString> cases[] = {
        {"jean", "Jean"},   {"JEAN-PIERRE", "Jean-Pierre"}, {"marie claire", "Marie Claire"},
        {"d'arc", "D'Arc"}, {"  éloïse  ", "  Éloïse  "},   {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(platform::titleCase(in), out) << in.toStdString();
}

TEST(TextUtil, ReadTypedDateTakesOnlyRealDayFirstDates)
{
    EXPECT_EQ(platform::readTypedDate("07/03/2015"), QDate(2015, 3, 7));
    EXPECT_EQ(platform::readTypedDate("29/02/2020"), QDate(2020, 2, 29));
    // Impossible days, single digits, two-digit years, other separators, trailing spaces and zero
    // days are refused.
    for (const char* bad : {"31/02/2009", "29/02/2019", "7/3/2015", "07/03/15", "", "07-03-2015",
                            "ab/cd/efgh", "07/03/2015 ", "00/01/2000", "01/13/2000"})
        EXPECT_FALSE(platform::readTypedDate(bad)) << bad;
}
