/*
 * Checks the seventeen guide texts from buildAideString against their fixed layout: lines joined
 * by lone carriage returns, the empty lines between them, and where headings, coding sentences,
 * adverb questions, sub-variables and final codings stand. splitGuide turns a text into Line
 * entries, each counting the empty lines after it. findLine then searches them forward from a
 * start index, so each search can begin after an earlier match. Per-text tables record which
 * variant form each text uses, so one walk checks all texts.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <vector>

#include "form/AideTexts.h"
#include "support/QtPrinters.h"

namespace {

// A guide text cut into its lines of text, each with the number of empty lines that follow it.
struct Line {
    QString text;
    // Counts consecutive empty segments: "a\r\r\rb" gives "a" with 2 and "b" with 0.
    int emptyAfter = 0;
};

// One carriage return separates two lines, and each extra one adds an empty line to the line
// before it. A leading carriage return yields a first Line with empty text, because nothing
// precedes it. A trailing one adds to the last line's count.
std::vector<Line> splitGuide(const QString& text)
{
    std::vector<Line> lines;
    for (const QString& segment : text.split(QChar(u'\r'))) {
        if (segment.isEmpty() && !lines.empty())
            ++lines.back().emptyAfter;
        else
            lines.push_back({segment, 0});
    }
    return lines;
}

// Index of the first line equal to `text` at or after `from`; -1 when none.
int findLine(const std::vector<Line>& lines, const QString& text, int from = 0)
{
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].text == text) return i;
    return -1;
}

const std::array<QString, 17>& texts()
{
    // A function-local static is built on the first call and shared by every test afterwards.
    static const std::array<QString, 17> all = buildAideString();
    return all;
}

// kSpontanement is compared exactly, or with two trailing blanks, depending on the text.
const QString kSpontanement =
    " - Spontanément sans avoir à lui dire, à lui rappeler, à lui expliquer, à lui montrer ?";
// Some texts carry this sentence with one trailing blank, which the tests add where a text's table
// says so.
const QString kPhraseC =
    "Une réponse positive à « Ne fait pas » correspond au codage C et une réponse négative impose de "
    "documenter les adverbes ci-dessous.";
const QString kPhraseAB =
    "Une réponse positive à tous les adverbes correspond au code A et une réponse négative à certains "
    "adverbes (de un à trois) au code B.";

}  // namespace

TEST(AideTexts, EveryTextIsLinesSeparatedByCarriageReturnsAlone)
{
    // Texts are indexed 0 to 16, while their titles number them 1 to 17.
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const QString& text = texts()[k];
        ASSERT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QChar(u'\n')));
        EXPECT_FALSE(text.contains(QChar(u'\t')));
        EXPECT_FALSE(text.startsWith(QChar(u'\r')));
        EXPECT_FALSE(text.endsWith(QChar(u'\r')));
        // Four empty lines in a row would be five carriage returns.
        EXPECT_FALSE(text.contains(QStringLiteral("\r\r\r\r\r")));
        // Guillemets take an ordinary blank on their inner side, never a non-breaking one.
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == QChar(u'«')) {
                // mid returns an empty string when the guillemet ends the text, so such a text
                // fails the check instead of reading past the end.
                EXPECT_EQ(text.mid(i + 1, 1), " ") << text.mid(i, 20).toStdString();
            }
            if (text[i] == QChar(u'»')) {
                EXPECT_EQ(text.mid(i - 1, 1), " ") << text.mid(i - 20, 20).toStdString();
            }
        }
    }
}

TEST(AideTexts, TitleAndEmptyLinesFollowTheLayoutOfEachText)
{
    // The title line, then for every line but the last the number of empty lines after it.
    const struct {
        const char* title;
        const char* emptyAfter;
    } cases[17] = {
        {"1. Transferts ", "1 1 1 0 0 3 0 1 0 2 0 0 0 0 1 1"},
        {"2. Déplacements à l'intérieur ", "1 1 1 1 1 0 0 1 0 0 0 0 1 0"},
        {"3. Toilette ", "1 1 1 0 0 1 1 1 0 1 0 2 2 0 1 2 0 0 0 0 1 2 0 0 0 1"},
        {"4. Élimination urinaire et fécale ", "1 1 1 0 1 1 2 0 1 2 0 0 0 0 1 1 0 1 0 0 0 0 0 0 1 0"},
        {"5. Habillage ", "1 1 1 0 1 1 0 1 0 1 0 1 2 0 1 2 0 0 0 0 1 2 0 1 0 0"},
        {"6. Cuisine ", "1 1 1 1 0 1 2 0 0 0 0 1"},
        {"7. Alimentation ", "1 1 1 1 2 0 0 2 0 1 2 0 0 0 0 1 2 0 0 0 2 0 1 2 0 0 0 0 1 3 0 1 0 0 0 0"},
        {"8. Suivi du traitement ", "0 1 0 1 1 0 0 0 0 1"},
        {"9. Ménage ", "0 1 1 0 0 0 0 1 1 3 0 1 2 0 0 0 0 1"},
        {"10. Alerter ", "1 2 0 1 2 0 0 0 0 1"},
        {"11. Déplacements à l'extérieur ", "1 1 1 0 1 0 1 2 0 0 0 0 1"},
        {"12. Transports ", "0 1 0 1 2 0 0 0 0 1"},
        {"13. Activités du temps libre ", "0 1 1 1 0 1 2 0 0 0 0 1"},
        {"14. Achats ", "0 1 0 1 2 0 0 0 0 1"},
        {"15.  Gestion ", "1 0 0 0 1 1 1 0 0 1 2 0 0 0 0 1"},
        {"16. Orientation ", "1 1 1 0 0 2 2 0 1 0 1 2 0 0 0 0 1 0 1 0 1 0 1 2 0 0 0 0 1 2 0 2 0 0"},
        {"17. Cohérence", "1 1 1 1 0 1 2 2 0 1 1 0 1 2 0 0 0 0 1 2 0 0 1 0 1 2 0 0 0 0 1 2 0 1 0 0"},
    };
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const std::vector<Line> lines = splitGuide(texts()[k]);
        EXPECT_EQ(lines.front().text, QString::fromUtf8(cases[k].title));
        QStringList layout;
        // The loop stops before the last line, whose count is checked on its own to be 0, since no
        // text ends with a carriage return.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) layout << QString::number(lines[i].emptyAfter);
        EXPECT_EQ(layout.join(' '), QString::fromLatin1(cases[k].emptyAfter));
        EXPECT_EQ(lines.back().emptyAfter, 0);
    }
}

TEST(AideTexts, NegativeAndPositiveBlocksStandWhereTheyBelong)
{
    // FormC picks the C sentence: kPhraseC with or without a trailing blank, or the two-line
    // wording used by text 0.
    enum class FormC { Blank, NoBlank, TwoLinesTransferts };
    // FormAB picks the A/B sentence the same way, with a two-line form for text 1 and a wording of
    // its own for text 0.
    enum class FormAB { NoBlank, Blank, TwoLines, Transferts };
    // Spontane says whether the first question is kSpontanement exactly, kSpontanement with two
    // trailing blanks, or a wording that does not start with it.
    enum class Spontane { Standard, TwoBlanks, Own };
    struct Pair {
        const char* negative;
        const char* positive;
    };
    const struct {
        int k;
        // Texts 6, 15 and 16 hold two heading pairs, and every other text holds one.
        std::vector<Pair> blocks;
        FormC c;
        FormAB ab;
        Spontane spontane;
    } cases[] = {
        {0,
         {{"LA PERSONNE NE FAIT PAS SES TRANSFERTS", "LA PERSONNE FAIT SEULE SES TRANSFERTS"}},
         FormC::TwoLinesTransferts,
         FormAB::Transferts,
         Spontane::Standard},
        {1,
         {{"LA PERSONNE NE SE DÉPLACE PAS DANS SON LIEU DE VIE",
           "LA PERSONNE SE DÉPLACE SEULE DANS SON LIEU DE VIE"}},
         FormC::NoBlank,
         FormAB::TwoLines,
         Spontane::Own},
        {2,
         {{"LA PERSONNE NE FAIT PAS SA TOILETTE ", "LA PERSONNE FAIT SEULE SA TOILETTE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::Standard},
        {3,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE ASSURE SEULE"}},
         FormC::Blank,
         FormAB::Blank,
         Spontane::Standard},
        {4,
         {{"LA PERSONNE NE S’HABILLE PAS", "LA PERSONNE S’HABILLE SEULE"}},
         FormC::Blank,
         FormAB::Blank,
         Spontane::Standard},
        {5,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::Standard},
        {6,
         {{"LA PERSONNE NE SE SERT PAS", "LA PERSONNE SE SERT SEULE"},
          {"LA PERSONNE NE MANGE PAS SEULE", "LA PERSONNE MANGE SEULE"}},
         FormC::Blank,
         FormAB::Blank,
         Spontane::TwoBlanks},
        {7,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::Own},
        {8,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::TwoBlanks},
        {9,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::Own},
        {10,
         {{"LA PERSONNE NE SE DÉPLACE PAS HORS DU LIEU DE VIE",
           "LA PERSONNE SE DÉPLACE SEULE HORS DU LIEU DE VIE"}},
         FormC::NoBlank,
         FormAB::NoBlank,
         Spontane::Own},
        {11,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::TwoBlanks},
        {12,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::Own},
        {13,
         {{"LA PERSONNE NE FAIT PAS", "LA PERSONNE FAIT SEULE SES ACHATS"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::Own},
        {14,
         {{"LA PERSONNE NE GÈRE PAS", "LA PERSONNE GÈRE SEULE"}},
         FormC::Blank,
         FormAB::NoBlank,
         Spontane::TwoBlanks},
        {15,
         {{"LA PERSONNE NE S’ORIENTE PAS DANS LE TEMPS", "LA PERSONNE S’ORIENTE SEULE DANS LE TEMPS"},
          {"LA PERSONNE NE S’ORIENTE PAS DANS L’ESPACE", "LA PERSONNE S’ORIENTE SEULE DANS L’ESPACE"}},
         FormC::Blank,
         FormAB::Blank,
         Spontane::Own},
        {16,
         {{"LA PERSONNE NE COMMUNIQUE PAS", "LA PERSONNE COMMUNIQUE"},
          {"LA PERSONNE NE SE COMPORTE PAS 'NORMALEMENT'", "LA PERSONNE SE COMPORTE 'NORMALEMENT'"}},
         FormC::Blank,
         FormAB::Blank,
         Spontane::Own},
    };
    const QStringList adverbs = {"Spontanément", "Totalement", "Correctement", "Habituellement"};
    // A blank, a hyphen, a blank, the adverb, a blank, words, a blank and "?", then up to three blanks.
    const QRegularExpression question(QStringLiteral("^ - (\\S+) \\S.* \\? {0,3}$"));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const std::vector<Line> lines = splitGuide(texts()[c.k]);

        QStringList sentenceC;
        if (c.c == FormC::Blank) sentenceC = {kPhraseC + ' '};
        if (c.c == FormC::NoBlank) sentenceC = {kPhraseC};
        if (c.c == FormC::TwoLinesTransferts)
            sentenceC = {
                "Une réponse positive à « Ne fait pas » (case cochée) correspond au codage C et une "
                "réponse ",
                "négative (case non cochée) impose de documenter les adverbes ci-dessous. "};
        QStringList sentenceAB;
        if (c.ab == FormAB::NoBlank) sentenceAB = {kPhraseAB};
        if (c.ab == FormAB::Blank) sentenceAB = {kPhraseAB + ' '};
        if (c.ab == FormAB::TwoLines)
            sentenceAB = {"Une réponse positive à tous les adverbes correspond au code A et une réponse ",
                          "négative à certains adverbes (de un à trois) au code B. "};
        if (c.ab == FormAB::Transferts)
            sentenceAB = {
                "Une réponse positive (case non cochée) à tous les adverbes correspond au code A et une "
                "réponse négative (case cochée) à certains adverbes (de un à trois) au code B."};
        // Text 14 has a two-line description, text 1 has no empty line before its C sentence, and
        // texts 1 and 7 have one empty line before the positive heading where the others have two.
        const int descriptionLines = c.k == 14 ? 2 : 1;
        const int emptyBeforeC = c.k == 1 ? 0 : 1;
        const int emptyBeforePositive = (c.k == 1 || c.k == 7) ? 1 : 2;

        // Each pair is searched from where the previous pair's A/B sentence ended, so the second
        // pair must follow the first.
        int cursor = 0;
        for (const Pair& pair : c.blocks) {
            SCOPED_TRACE(pair.negative);
            int i = findLine(lines, QString::fromUtf8(pair.negative), cursor);
            ASSERT_GE(i, 0);
            EXPECT_EQ(lines.at(i).emptyAfter, 0);
            // The description of the person who never does it alone, directly below the heading.
            for (int d = 1; d <= descriptionLines; ++d) {
                EXPECT_FALSE(lines.at(i + d).text.startsWith("Une réponse"))
                    << lines.at(i + d).text.toStdString();
                EXPECT_EQ(lines.at(i + d).emptyAfter, d == descriptionLines ? emptyBeforeC : 0);
            }
            // Skips the negative heading and its description, to the first line of the C sentence.
            i += descriptionLines + 1;
            for (int s = 0; s < sentenceC.size(); ++s, ++i) {
                EXPECT_EQ(lines.at(i).text, sentenceC[s]);
                if (s + 1 < sentenceC.size()) {
                    EXPECT_EQ(lines.at(i).emptyAfter, 0);
                }
            }
            // After the loop i is one past the last C line, so i - 1 is that line, and its empty
            // lines separate it from the positive heading.
            EXPECT_EQ(lines.at(i - 1).emptyAfter, emptyBeforePositive);

            EXPECT_EQ(lines.at(i).text, QString::fromUtf8(pair.positive));
            EXPECT_EQ(lines.at(i).emptyAfter, 0);
            // The four questions follow the positive heading directly, in the order of adverbs,
            // with one empty line after the fourth.
            for (int q = 0; q < 4; ++q) {
                const Line& line = lines.at(i + 1 + q);
                const QRegularExpressionMatch match = question.match(line.text);
                EXPECT_TRUE(match.hasMatch()) << line.text.toStdString();
                EXPECT_EQ(match.captured(1), adverbs[q]);
                EXPECT_EQ(line.emptyAfter, q == 3 ? 1 : 0);
            }
            const QString& spontane = lines.at(i + 1).text;
            switch (c.spontane) {
                case Spontane::Standard:
                    EXPECT_EQ(spontane, kSpontanement);
                    break;
                case Spontane::TwoBlanks:
                    EXPECT_EQ(spontane, kSpontanement + "  ");
                    break;
                case Spontane::Own:
                    EXPECT_FALSE(spontane.startsWith(kSpontanement)) << spontane.toStdString();
                    break;
            }
            // Skips the positive heading and the four questions, to the A/B sentence.
            i += 5;
            for (int s = 0; s < sentenceAB.size(); ++s, ++i) {
                EXPECT_EQ(lines.at(i).text, sentenceAB[s]);
                if (s + 1 < sentenceAB.size()) {
                    EXPECT_EQ(lines.at(i).emptyAfter, 0);
                }
            }
            // The cursor now stands one past the last A/B line.
            cursor = i;
        }
        // No heading stands outside the expected pairs.
        int headings = 0;
        // A bool adds 0 or 1, so this counts every line opening with "LA PERSONNE ". That count
        // must equal two per pair, so no heading stands outside the table.
        for (const Line& line : lines) headings += line.text.startsWith("LA PERSONNE ");
        EXPECT_EQ(headings, 2 * static_cast<int>(c.blocks.size()));
    }
}

TEST(AideTexts, PrecisionsHeadingStandsBetweenEmptyLines)
{
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const std::vector<Line> lines = splitGuide(texts()[k]);
        const int i = findLine(lines, "PRÉCISIONS ");
        const bool hasPrecisions = k != 7 && k != 9 && k != 11 && k != 13;
        // The assert stops the check before lines[i - 1] can be read with i at -1.
        ASSERT_EQ(i >= 0, hasPrecisions);
        if (!hasPrecisions) continue;
        // Exactly one empty line sits before the heading and one after it.
        EXPECT_EQ(lines[i - 1].emptyAfter, 1);
        EXPECT_EQ(lines[i].emptyAfter, 1);
        // The heading appears only once in each text.
        EXPECT_EQ(findLine(lines, "PRÉCISIONS ", i + 1), -1);
    }
}

TEST(AideTexts, SubVariablesAndFinalCodingStandInOrder)
{
    // Quoted lines each text holds in this order; the last one ends the text, except in text 3,
    // which closes on its particular situation.
    const struct {
        int k;
        std::vector<const char*> inOrder;
    } cases[] = {
        {2,
         {"La variable toilette se décompose en deux parties : ", "+ Toilette du haut  ",
          "+ Toilette du bas  ",
          "Les questions sont identiques pour chacune des deux sous-variables : ", "CODAGE FINAL ",
          "cas, la modalité de Toilette  est B. ", "C'est-à-dire : AA  = A, CC  = C, Autres  = B"}},
        {3,
         {"Elle se décompose en deux parties : l’élimination urinaire et l’élimination fécale. ",
          "Les questions sont identiques pour chacune des deux sous-variables : ", "CODAGE FINAL ",
          "C'est-à-dire : AA  = A ", "  AC = C ", "  Autres  = B", "Attention ! Situation particulière : "}},
        {4,
         {"Habillage du haut  ", "Habillage moyen", "Habillage du bas  ",
          "Les questions sont identiques pour chacune des trois sous-variables : ", "CODAGE FINAL ",
          "C'est-à-dire : AAA  = A", "  CCC  = C", "  Autres  = B"}},
        {6,
         {"Cette variable concerne deux activités : se servir et manger ", "Se servir",
          "=========", "LA PERSONNE NE SE SERT PAS", "Manger", "======", "LA PERSONNE NE MANGE PAS SEULE",
          "CODAGE FINAL", "C'est-à-dire : AA  = A ", "  CB  = C ", "  Autres  = B"}},
        {15,
         {"L'orientation se décompose donc en deux sous-variables : ", "Orientation dans le temps ",
          "========================= ", "LA PERSONNE NE S’ORIENTE PAS DANS LE TEMPS",
          "   Guide d’utilisation ", "Orientation dans l'espace ",
          "======================== ", "LA PERSONNE NE S’ORIENTE PAS DANS L’ESPACE", "CODAGE FINAL ",
          "C'est-à-dire : AA = A   ", "  AB, BA, BB = B ", "  CC, BC, CB, AC, CA = C"}},
        {16,
         {"La cohérence se décompose en deux sous-variables analysant différentes fonctions :",
          "Communication", "==========", "LA PERSONNE NE COMMUNIQUE PAS", "Comportement ",
          "===========", "LA PERSONNE NE SE COMPORTE PAS 'NORMALEMENT'",
          "CODAGE FINAL : ", "C'est-à-dire : AA = A   ", "  AB, BA, BB = B ", "  CC, BC, CB, AC, CA = C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const std::vector<Line> lines = splitGuide(texts()[c.k]);
        int previous = -1;
        for (const char* expected : c.inOrder) {
            // Searching from previous + 1 makes repeated lines, such as a negative heading listed
            // again, match only after the earlier entry.
            const int i = findLine(lines, QString::fromUtf8(expected), previous + 1);
            EXPECT_GT(i, previous) << expected;
            // A missing line leaves previous unchanged, so the later entries are still searched
            // from the last line found.
            if (i >= 0) previous = i;
        }
        // An underline sits directly below its heading; the final-coding rule directly below its heading.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // The check covers both a line of equals signs and the line after a "CODAGE FINAL"
            // heading; the line before must have no empty line after it.
            if (lines[i].text.startsWith("===") || lines[i - 1].text.startsWith("CODAGE FINAL")) {
                EXPECT_EQ(lines[i - 1].emptyAfter, 0) << lines[i - 1].text.toStdString();
            }
        }
        if (c.k != 3) {
            // The last listed line must be the text's final line. In text 3 the listed "Attention"
            // line is second to last, as the following test shows.
            EXPECT_EQ(previous, static_cast<int>(lines.size()) - 1);
        }
    }
    // Only the variables of several rows carry a final coding.
    for (int k : {0, 1, 5, 7, 8, 9, 10, 11, 12, 13, 14})
        EXPECT_FALSE(texts()[k].contains("CODAGE FINAL")) << k;

    // Each clothing sub-variable has its description on the next line.
    const std::vector<Line> habillage = splitGuide(texts()[4]);
    // The headings keep their trailing blanks, and each description uses a typographic apostrophe.
    for (const char* heading : {"Habillage du haut  ", "Habillage moyen", "Habillage du bas  "}) {
        const int i = findLine(habillage, heading);
        ASSERT_GE(i, 0);
        EXPECT_EQ(habillage[i].emptyAfter, 0);
        EXPECT_TRUE(habillage[i + 1].text.startsWith(" - C’est le fait de ")) << heading;
    }
}

TEST(AideTexts, ListsAndClosingLinesKeepTheirForm)
{
    // Housework: an introduction, then four list lines.
    const std::vector<Line> menage = splitGuide(texts()[8]);
    const int precisions = findLine(menage, "PRÉCISIONS ");
    ASSERT_GE(precisions, 0);
    // The line at precisions + 1 is the introduction, so the list occupies precisions + 2 to
    // precisions + 5.
    for (int i = precisions + 2; i < precisions + 6; ++i) EXPECT_TRUE(menage[i].text.startsWith("- ")) << i;

    // Management: the definition's introduction, then three lines.
    const std::vector<Line> gestion = splitGuide(texts()[14]);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(gestion[i].text.startsWith(" - ")) << i;
    EXPECT_FALSE(gestion[1].text.startsWith(" - "));

    // Elimination closes on its convention, with typographic apostrophes and guillemets.
    const std::vector<Line> elimination = splitGuide(texts()[3]);
    const QString& last = elimination.back().text;
    EXPECT_EQ(elimination[elimination.size() - 2].text, "Attention ! Situation particulière : ");
    // The warning line runs straight into the closing paragraph, with no empty line between them.
    EXPECT_EQ(elimination[elimination.size() - 2].emptyAfter, 0);
    EXPECT_TRUE(
        last.startsWith("Si la personne, alitée, élimine dans un urinal ou un bassin et qu’elle renverse "
                        "toujours l’urinal"));
    EXPECT_TRUE(last.contains("« tout refaire à chaque fois »"));
    EXPECT_TRUE(last.endsWith("les autres situations répondant aux critères habituels définis plus haut."));
}

TEST(AideTexts, TransfertsIsTheExemplar)
{
    const QString& text = texts()[0];
    // Fixes the exact size and number of carriage returns of text 0, as worked out from its layout
    // in the earlier test.
    EXPECT_EQ(text.size(), 1799);
    EXPECT_EQ(text.count(QChar(u'\r')), 27);
    const std::vector<Line> lines = splitGuide(text);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_TRUE(lines[5].text.endsWith("lit à hauteur variable, potences, sièges adaptés… "));
    // The description line ends in exactly 22 blanks.
    const QString& description = lines[7].text;
    // Together with the next check, this pins the trailing blanks at exactly 22, no more and no
    // fewer.
    EXPECT_TRUE(description.endsWith("pour tous les transferts." + QString(22, ' ')));
    EXPECT_FALSE(description.endsWith(QString(23, ' ')));
    EXPECT_EQ(lines[12].text, " - Totalement en assurant l'ensemble des transferts dans les deux sens ?");
    EXPECT_EQ(
        lines[16].text,
        "Transferts est une variable discriminante utilisée pour le calcul du GIR, c'est la raison pour "
        "laquelle son nom est écrit en gras.");
}
