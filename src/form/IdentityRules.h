#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The rules of the evaluation window's identity fields that need no window: the window's
// handlers read a field, call one of these and write the result back.
namespace identity {

// On leaving the surname field: upper case. Nothing is trimmed; an empty text stays empty.
QString normaliseSurname(const QString& text);
// On leaving the first-name or evaluator field: each word starts with a capital.
QString normaliseFirstName(const QString& text);
QString normaliseEvaluator(const QString& text);

// The date-of-birth field keeps the focus while its text is neither empty nor 10 characters
// long. The text itself is not parsed here: any 10 characters let the focus go.
bool dateOfBirthKeepsFocus(const QString& text);

// The age in whole years on `today` of a person born on `dateOfBirth` (DD/MM/YYYY), or none when
// the age field must keep its text: an empty date, a text that is not a real day, a birth after
// `today`, or an age that the three-digit field cannot show.
std::optional<int> ageFromDateOfBirth(const QString& dateOfBirth, const QDate& today);

// The text of the evaluation-date field when the window opens: the stored date of a stored
// evaluation (idGrilleEnCours not 0), unchanged even when empty; today's date for a new one.
QString initialEvaluationDate(qint64 idGrilleEnCours, const QString& dateEvaluationDB, const QDate& today);

}  // namespace identity
