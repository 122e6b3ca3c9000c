#include "form/IdentityRules.h"

#include "platform/TextUtil.h"

namespace identity {

namespace {
// The age field's mask holds three digits.
constexpr int kLargestShownAge = 999;
}  // namespace

QString normaliseSurname(const QString& text) { return platform::upperCase(text); }

QString normaliseFirstName(const QString& text) { return platform::titleCase(text); }

QString normaliseEvaluator(const QString& text) { return platform::titleCase(text); }

bool dateOfBirthKeepsFocus(const QString& text) { return !text.isEmpty() && text.size() != 10; }

std::optional<int> ageFromDateOfBirth(const QString& dateOfBirth, const QDate& today)
{
    const std::optional<QDate> birth = platform::readTypedDate(dateOfBirth);
    // A typo such as 31/02 or a birth still to come would give a wrong age: keep the field's text.
    if (!birth || *birth > today) return std::nullopt;
    int age = today.year() - birth->year();
    if (today.month() < birth->month()) --age;
    if (today.month() == birth->month() && today.day() < birth->day()) --age;
    if (age > kLargestShownAge) return std::nullopt;
    return age;
}

QString initialEvaluationDate(qint64 idGrilleEnCours, const QString& dateEvaluationDB, const QDate& today)
{
    if (idGrilleEnCours != 0) return dateEvaluationDB;
    return platform::frenchDate(today);
}

}  // namespace identity
