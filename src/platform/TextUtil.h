#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace platform {

QString upperCase(const QString& text);
// Each word starts with a capital, the rest in lower case; blanks, hyphens and
// apostrophes separate words (JEAN-PIERRE -> Jean-Pierre, d'arc -> D'Arc).
QString titleCase(const QString& text);
QString trim(const QString& text);

// A typed day-first date, DD/MM/YYYY exactly, naming a real day; none otherwise.
std::optional<QDate> readTypedDate(const QString& text);
// YYYY-MM-DD
QString sqlDate(const QDate& date);
// A stored date, YYYY-MM-DD alone or followed by a blank and a time, as DD/MM/YYYY; the
// characters are moved, not read, and any other length gives the empty text.
QString frenchDate(const QString& storedDate);
// DD/MM/YYYY, through the stored form.
QString frenchDate(const QDate& date);

// Today's date; tests fix it.
QDate today();
void overrideToday(std::optional<QDate> date);

// The application's short version text ("1.0").
QString shortVersion();

}  // namespace platform
