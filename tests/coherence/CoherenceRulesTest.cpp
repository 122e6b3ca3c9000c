/*
 * Tests the rule function coherence::check alone, with no windows, on sets of levels for the
 * variables. Each Case gives one letter per variable, what each of the four alert plans must
 * contain, and whether the no-incoherence message is due. levelsOf turns the letters into Levels
 * and levels() builds them from a map. describe writes an AlertPlan as a short string, so a
 * failure shows the whole plan (fate, marks in order, lines) in one comparison.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "coherence/CoherenceRules.h"

using namespace coherence;

namespace {

// Levels as one letter per variable (VariableGrille order); '.' stands for a variable not coded.
Levels levelsOf(const std::string& letters)
{
    // Each variable 0 .. kVariableCount - 1 reads the letter at its own index, so the string needs
    // one character per variable; '.' gives a null QString.
    Levels n;
    for (int v = 0; v < grid::kVariableCount; ++v)
        n[v] = letters[v] == '.' ? QString() : QString(QChar(letters[v]));
    return n;
}

// Every variable at A but those given.
std::string levels(const std::map<int, char>& changed)
{
    std::string s(grid::kVariableCount, 'A');
    // levels({{2, 'C'}, {4, 'C'}}) gives "AACAC" followed by A for every other variable.
    for (auto [v, level] : changed) s[v] = level;
    return s;
}

// What one window got, written "S" (shown), "U" (closed unseen) or "-" (untouched), then the
// marks in order ("16M" marked, "15B" bold only, "4W" white), then the lines ("0:S" the
// sentence on under-estimation, "1:Q" the question on Déplacements intérieurs).
std::string describe(const AlertPlan& a)
{
    // Exactly one letter for the fate; any fate other than the two named ones is written "-".
    std::string out = a.fate == Fate::Shown ? "S" : a.fate == Fate::ClosedUnseen ? "U" : "-";
    // Marks are written in the order the plan holds them, so the expected strings also check that
    // order, e.g. rule 4's "2B 4B 3B 6B".
    for (const VariableMark& m : a.marks)
        out += " " + std::to_string(m.variable) +
               (m.mark == Mark::Marked     ? "M"
                : m.mark == Mark::BoldOnly ? "B"
                                           : "W");
    for (const ExplanationLine& l : a.lines) {
        out += " " + std::to_string(l.index) + ":";
        // Any line whose text is neither of the two known texts is written "?", so an unexpected
        // text shows in the failure.
        out += l.text == underEstimationText() ? "S" : l.text == indoorMovingQuestionText() ? "Q" : "?";
    }
    return out;
}

// w1 to w4 are the expected describe() strings of alerte1 to alerte4; message tells whether the
// no-incoherence message is expected.
struct Case {
    const char* name;
    std::string levels;
    std::string w1, w2, w3, w4;
    bool message;
};

// Variables: 0 Transferts, 1 Déplacements intérieurs, 2 Toilette, 3 Elimination, 4 Habillage,
// 6 Alimentation, 7 Suivi du traitement, 10 Déplacements extérieurs, 13 Achats, 14 Gestion,
// 15 Orientation, 16 Cohérence.
const Case kCases[] = {
    {"every variable at A", levels({}), "-", "U", "-", "U", true},
    {"every variable at B",
     levels({{0, 'B'},
             {1, 'B'},
             {2, 'B'},
             {3, 'B'},
             {4, 'B'},
             {5, 'B'},
             {6, 'B'},
             {7, 'B'},
             {8, 'B'},
             {9, 'B'},
             {10, 'B'},
             {11, 'B'},
             {12, 'B'},
             {13, 'B'},
             {14, 'B'},
             {15, 'B'},
             {16, 'B'}}),
     "-", "U", "-", "U 2B 4B 3B 6B", true},
    {"no variable coded: no test holds, no count moves", std::string(17, '.'), "-", "U", "-", "U", true},

    // Rule 1 and the second test of rule 2 go together.
    {"1 A, 16 C, 15 B, one A among 2 3 4 6",
     levels({{16, 'C'}, {15, 'B'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {7, 'B'}, {10, 'B'}, {13, 'B'}, {14, 'B'}}),
     "S", "S 16M 1M 0:Q", "-", "U 2B 4B 3B", false},
    {"the same with 2 and 3 at A: both tests",
     levels({{16, 'C'}, {15, 'B'}, {4, 'B'}, {6, 'B'}, {7, 'B'}, {10, 'B'}, {13, 'B'}, {14, 'B'}}), "S",
     "S 16M 2M 3M 4W 6W 1M 0:S 1:Q", "-", "U 4B 6B", false},
    {"1 A and 15 C alone among the four",
     levels({{15, 'C'}, {2, 'C'}, {3, 'C'}, {4, 'C'}, {7, 'C'}, {10, 'C'}, {13, 'C'}, {14, 'C'}}), "S",
     "S 15M 1M 0:Q", "-", "U 2B 4B 3B 0M 1M 16M", false},

    // Rule 2, first test alone.
    {"0 and 1 C, 2 3 4 6 A, 15 16 B", levels({{0, 'C'}, {1, 'C'}, {15, 'B'}, {16, 'B'}}), "-",
     "S 0M 1M 2M 3M 4M 6M 0:S", "-", "U", false},
    {"one C (0) and exactly two A: shown", levels({{0, 'C'}, {2, 'B'}, {4, 'C'}}), "-",
     "S 0M 2W 3M 4W 6M 0:S", "-", "U 2B 4B", false},
    {"one C and a single A among 2 3 4 6: closed unseen with its mark",
     levels({{0, 'C'}, {2, 'B'}, {3, 'B'}, {4, 'B'}}), "-", "U 0M", "-", "U 2B 4B 3B", true},
    {"no C among 16 15 0 1: the A among 2 3 4 6 count for nothing", levels({{1, 'B'}}), "-", "U", "-", "U",
     true},
    {"1 C with 15 C: the second test fails, the first holds",
     levels({{1, 'C'}, {15, 'C'}, {7, 'B'}, {10, 'B'}, {13, 'B'}, {14, 'B'}}), "-",
     "S 15M 1M 2M 3M 4M 6M 0:S", "-", "U", false},

    // Rule 3, with each of its four A variables, and its bold-only names.
    {"rule 3 alone: 15 C, 16 B, only 10 at A",
     levels({{1, 'B'}, {15, 'C'}, {16, 'B'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {7, 'B'}, {13, 'B'}, {14, 'B'}}),
     "-", "U 15M", "S 15B 10M", "U 2B 4B 3B", false},
    {"rule 3: 16 C, only 14 at A",
     levels({{1, 'B'}, {16, 'C'}, {15, 'B'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {7, 'B'}, {10, 'B'}, {13, 'B'}}),
     "-", "U 16M", "S 16B 14M", "U 2B 4B 3B", false},
    {"rule 3: 16 C, only 13 at A",
     levels({{1, 'B'}, {16, 'C'}, {15, 'B'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {7, 'B'}, {10, 'B'}, {14, 'B'}}),
     "-", "U 16M", "S 16B 13M", "U 2B 4B 3B", false},
    {"rule 3: 15 C, only 7 at A",
     levels({{1, 'B'}, {15, 'C'}, {16, 'B'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {10, 'C'}, {13, 'B'}, {14, 'B'}}),
     "-", "U 15M", "S 15B 7M", "U 2B 4B 3B", false},
    {"rule 3 fails: 15 C but none of 10 14 13 7 at A",
     levels({{1, 'B'}, {15, 'C'}, {2, 'B'}, {3, 'B'}, {4, 'B'}, {7, 'B'}, {10, 'C'}, {13, 'B'}, {14, 'C'}}),
     "-", "U 15M", "-", "U 2B 4B 3B", true},

    // Several rules at once: 1, 2 (both tests) and 3.
    {"15 and 16 C, everything else A", levels({{15, 'C'}, {16, 'C'}}), "S",
     "S 16M 15M 2M 3M 4M 6M 1M 0:S 1:Q", "S 15B 16B 10M 14M 13M 7M", "U", false},

    // Rule 4: its counts over 2 4 3 6, then 0 1 15 16 all at A.
    {"rule 4: B B B C on 2 4 3 6", levels({{2, 'B'}, {4, 'B'}, {3, 'B'}, {6, 'C'}}), "-", "U", "-",
     "S 2B 4B 3B 6B 0M 1M 15M 16M", false},
    {"rule 4: C C A A on 2 4 3 6", levels({{2, 'C'}, {4, 'C'}}), "-", "U", "-", "S 2B 4B 0M 1M 15M 16M",
     false},
    {"rule 4: C C C C", levels({{2, 'C'}, {3, 'C'}, {4, 'C'}, {6, 'C'}}), "-", "U", "-",
     "S 2B 4B 3B 6B 0M 1M 15M 16M", false},
    {"rule 4: C on 3 and 6 only, read last", levels({{3, 'C'}, {6, 'C'}}), "-", "U", "-",
     "S 3B 6B 0M 1M 15M 16M", false},
    {"rule 4: one C and two B close it unseen", levels({{2, 'B'}, {4, 'B'}, {3, 'C'}}), "-", "U", "-",
     "U 2B 4B 3B", true},
    {"rule 4: four B and no C close it unseen", levels({{2, 'B'}, {4, 'B'}, {3, 'B'}, {6, 'B'}}), "-", "U",
     "-", "U 2B 4B 3B 6B", true},
    {"rule 4: met, but 15 at B: three A, closed unseen with its marks",
     levels({{2, 'C'}, {4, 'C'}, {15, 'B'}}), "-", "U", "-", "U 2B 4B 0M 1M 16M", true},
    {"rule 4: met, but 0 at B", levels({{2, 'C'}, {4, 'C'}, {0, 'B'}}), "-", "U", "-", "U 2B 4B 1M 15M 16M",
     true},
};

}  // namespace

TEST(CoherenceRules, EachLevelSetGivesItsWindowsMarksAndMessage)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // One call gives all four plans and the message flag for this case's levels.
        const CheckResult r = check(levelsOf(c.levels));
        EXPECT_EQ(describe(r.alerte1), c.w1);
        EXPECT_EQ(describe(r.alerte2), c.w2);
        EXPECT_EQ(describe(r.alerte3), c.w3);
        EXPECT_EQ(describe(r.alerte4), c.w4);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(CoherenceRules, ALevelIsReadAsAWholeText)
{
    // Lower case or padded letters are not levels: rule 1's and rule 4's tests see nothing.
    Levels n = levelsOf(levels({{2, 'C'}, {4, 'C'}}));
    // "c" and "C " are not the text "C", so neither 15 nor 16 counts as C, and rule 1 has no C
    // among them to act on.
    n[15] = QStringLiteral("c");
    n[16] = QStringLiteral("C ");
    const CheckResult r = check(n);
    EXPECT_EQ(describe(r.alerte1), "-");
    // Rule 4 reads C on 2 and 4, but 15 and 16 are not "A": only 0 and 1 are marked and the window
    // closes unseen, so the message shows.
    EXPECT_EQ(describe(r.alerte4), "U 2B 4B 0M 1M");
    EXPECT_TRUE(r.message);
}

TEST(CoherenceRules, TheTextsAreTheWindowsOwn)
{
    EXPECT_EQ(indoorMovingQuestionText(),
              QStringLiteral("Attention : Le codage pour le déplacement intérieur est-il bien A ?"));
    // Only the ending of the under-estimation text is checked: the " ...)." that Alerte4_W's own
    // wording does not have.
    EXPECT_TRUE(underEstimationText().endsWith(QStringLiteral("'habituellement' ...).")));
    EXPECT_EQ(noIncoherenceText(),
              QStringLiteral("Il n'y a aucune incohérence évidente dans cette évaluation."));
}
