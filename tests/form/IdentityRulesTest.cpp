#include <gtest/gtest.h>

#include "form/IdentityRules.h"
#include "support/QtPrinters.h"

using identity::ageFromDateOfBirth;

TEST(IdentityRules, NamesAreNormalisedWithoutTrimming)
{
    const struct {
        const char* typed;
        const char* surname;
        const char* titled;  // first name and evaluator
    } cases[] = {
        {"dupont", "DUPONT", "Dupont"},
        {"  de la tour ", "  DE LA TOUR ", "  De La Tour "},
        {"JEAN-PIERRE", "JEAN-PIERRE", "Jean-Pierre"},
        {"d'arc", "D'ARC", "D'Arc"},
        {"éloïse", "ÉLOÏSE", "Éloïse"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(identity::normaliseSurname(typed), QString::fromUtf8(c.surname)) << c.typed;
        EXPECT_EQ(identity::normaliseFirstName(typed), QString::fromUtf8(c.titled)) << c.typed;
        EXPECT_EQ(identity::normaliseEvaluator(typed), QString::fromUtf8(c.titled)) << c.typed;
    }
}

TEST(IdentityRules, DateOfBirthKeepsTheFocusUntilEmptyOrTenCharacters)
{
    const struct {
        const char* text;
        bool keeps;
    } cases[] = {
        {"", false},
        {"1", true},
        {"12/03/19", true},
        {"12/03/195", true},
        {"12/03/1950", false},
        // Any ten characters pass; the age rule judges the date.
        {"31/02/2009", false},
        {"12/03/19500", true},
    };
    for (const auto& c : cases) EXPECT_EQ(identity::dateOfBirthKeepsFocus(c.text), c.keeps) << c.text;
}

TEST(IdentityRules, AgeCountsWholeYearsAtTheGivenDay)
{
    const struct {
        QDate today;
        const char* birth;
        std::optional<int> age;
    } cases[] = {
        {QDate(2024, 6, 15), "15/06/1940", 84},  // the birthday itself
        {QDate(2024, 6, 14), "15/06/1940", 83},  // the day before
        {QDate(2024, 6, 16), "15/06/1940", 84},
        {QDate(2024, 5, 31), "15/06/1940", 83},  // an earlier month, later day
        {QDate(2024, 7, 1), "15/06/1940", 84},   // a later month, earlier day
        {QDate(2024, 1, 1), "31/12/1930", 93},
        {QDate(2024, 12, 31), "01/01/1930", 94},
        // Born on 29 February: in a common year the birthday is reached on 1 March.
        {QDate(2023, 2, 28), "29/02/1944", 78},
        {QDate(2023, 3, 1), "29/02/1944", 79},
        {QDate(2024, 2, 29), "29/02/1944", 80},
        {QDate(2024, 6, 15), "15/06/2024", 0},  // born today
        {QDate(2024, 6, 15), "01/01/1025", 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ageFromDateOfBirth(c.birth, c.today), c.age)
            << c.birth << " on " << c.today.toString().toStdString();
}

TEST(IdentityRules, AgeLeavesTheFieldAloneWhenNoSoundAgeFollows)
{
    const QDate today(2024, 6, 15);
    for (const char* birth : {
             "",            // no date of birth: the age field is an ordinary field
             "31/02/2009",  // not a real day
             "29/02/2023",  // not a leap year
             "15/13/1950",  // month above 12
             "00/06/1950", "1/6/1950", "15-06-1950",
             "16/06/2024",  // tomorrow
             "15/06/2100",
             "14/06/1024",  // an age of 1000 does not fit the three-digit field
         })
        EXPECT_EQ(ageFromDateOfBirth(birth, today), std::nullopt) << birth;
}

TEST(IdentityRules, EvaluationDateIsTodayOnlyForANewEvaluation)
{
    const QDate today(2024, 3, 7);
    EXPECT_EQ(identity::initialEvaluationDate(0, "12/01/2020", today), "07/03/2024");
    EXPECT_EQ(identity::initialEvaluationDate(0, "", today), "07/03/2024");
    EXPECT_EQ(identity::initialEvaluationDate(42, "12/01/2020", today), "12/01/2020");
    // A stored evaluation without a date stays empty rather than taking today's.
    EXPECT_EQ(identity::initialEvaluationDate(42, "", today), "");
}
