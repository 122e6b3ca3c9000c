/*
 * Text and date helpers: case changes, trimming, reading day-first dates, and moving between the
 * stored and day-first forms; today() reads a date that tests may fix.
 */
#include "platform/TextUtil.h"

namespace platform {

namespace {
// Set by overrideToday; while empty, today() reads the clock.
std::optional<QDate> fixedToday;

bool separatesWords(QChar c)
{
    // U+2019 is the typographic apostrophe, which counts like the plain one.
    return c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
}
}  // namespace

QString upperCase(const QString& text) { return text.toUpper(); }

QString titleCase(const QString& text)
{
    // Lowered first, so only the starts of words end up capital: JEAN-PIERRE becomes jean-pierre,
    // then Jean-Pierre.
    QString result = text.toLower();
    bool startOfWord = true;
    for (QChar& c : result) {
        if (separatesWords(c)) {
            startOfWord = true;
        } else {
            if (startOfWord) c = c.toUpper();
            startOfWord = false;
        }
    }
    return result;
}

QString trim(const QString& text) { return text.trimmed(); }

std::optional<QDate> readTypedDate(const QString& text)
{
    // The shape is checked first: a one-digit day or month makes the text 9 long and fails here.
    if (text.size() != 10 || text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/')) return std::nullopt;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return std::nullopt;
    }
    // Year, month and day are read from their fixed places; isValid then rejects a day past its
    // month's end, such as day 31 in a 30-day month.
    const QDate date(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString sqlDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString frenchDate(const QString& storedDate)
{
    // 19 characters is the date, a blank and HH:MM:SS; 10 is the date alone.
    if (storedDate.size() != 19 && storedDate.size() != 10) return QString();
    return storedDate.mid(8, 2) + QLatin1Char('/') + storedDate.mid(5, 2) + QLatin1Char('/') +
           storedDate.mid(0, 4);
}

// An invalid date gives an empty string, length 0, and so the empty text.
QString frenchDate(const QDate& date) { return frenchDate(sqlDate(date)); }

QDate today() { return fixedToday ? *fixedToday : QDate::currentDate(); }

void overrideToday(std::optional<QDate> date) { fixedToday = date; }

QString shortVersion() { return QStringLiteral(TAVELOR_VERSION); }

}  // namespace platform
