/*
 * Checks the box rules of GrilleAGGIR one click at a time. Each setBox call runs nested rules that
 * tick or untick the other boxes of its row, and the grid then recomputes the row level, the
 * variable level and the GIR and reports them to attached observers. Parameterised cases compare
 * the row's final boxes and level. Journal traces fix the order of nested changes and reports.
 * Stored-row cases load six boxes in column order while stopcontrol returns true.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "GrilleTestHelpers.h"

using namespace gridtest;

namespace {

struct RuleCase {
    const char* name;
    // Applied in order to the row under test before the change; an empty list leaves the row
    // blank.
    std::vector<Change> before;  // from a blank row
    Change change;
    // Expected final boxes in column order N, S, T, C, H, A, with a dot for each unticked box;
    // e.g. ".S.CH." has S, C and H ticked.
    const char* boxes;  // "NSTCHA" with dots
    // Expected nivo1ST of the row after the change, the empty string when the row ends blank.
    const char* niveau;
};

// Lets gtest print a failing case by its name instead of dumping the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class GridBoxRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GridBoxRules, RowEndsConsistentWithItsLevel)
{
    const RuleCase& c = GetParam();
    // Each case repeats on three rows with a fresh grid, so a rule tied to one fixed row shows up
    // as a wrong row or as a touched neighbour.
    for (int ligne : {0, 7, 23}) {
        GrilleAGGIR g;
        apply(g, ligne, c.before);
        Questions questions;  // none of these changes may ask anything
        questions.attach(g);

        g.setBox(c.change.colonne, ligne, c.change.coche);

        EXPECT_EQ(rowBoxes(g, ligne), c.boxes) << "row " << ligne;
        EXPECT_EQ(str(g.nivo1ST(ligne)), c.niveau) << "row " << ligne;
        EXPECT_FALSE(g.PasCheck3Adv());
        // Every other row must stay blank, because the rules act only on the clicked row.
        for (int autre = 0; autre < grid::kRowCount; ++autre) {
            if (autre != ligne) {
                EXPECT_EQ(rowBoxes(g, autre), "......") << "row " << autre << " touched";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridBoxRules,
    ::testing::Values(
        RuleCase{"NeFaitPasOnBlankTicksFourAdverbs", {}, {NFP, true}, "NSTCH.", "C"},
        RuleCase{"NeFaitPasOverAucunPb", {{AP, true}}, {NFP, true}, "NSTCH.", "C"},
        RuleCase{"NeFaitPasOverThreeAdverbs", {{S, true}, {T, true}, {H, true}}, {NFP, true}, "NSTCH.", "C"},
        RuleCase{"UntickNeFaitPasKeepsAdverbs", {{NFP, true}}, {NFP, false}, ".STCH.", "C"},
        RuleCase{"UntickAdverbUnticksNeFaitPas", {{NFP, true}}, {T, false}, ".S.CH.", "B"},
        RuleCase{"AucunPbOverNeFaitPasRow", {{NFP, true}}, {AP, true}, ".....A", "A"},
        RuleCase{"AucunPbOverTwoAdverbs", {{S, true}, {Co, true}}, {AP, true}, ".....A", "A"},
        RuleCase{"UntickAucunPbLeavesRowBlank", {{AP, true}}, {AP, false}, "......", ""},
        RuleCase{"AdverbOverAucunPbUnticksIt", {{AP, true}}, {H, true}, "....H.", "B"},
        RuleCase{"FourthAdverbGivesC", {{S, true}, {T, true}, {Co, true}}, {H, true}, ".STCH.", "C"},
        RuleCase{"UntickOneOfFourGivesB",
                 {{S, true}, {T, true}, {Co, true}, {H, true}},
                 {S, false},
                 "..TCH.",
                 "B"},
        RuleCase{"UntickOnlyAdverbLeavesRowBlank", {{Co, true}}, {Co, false}, "......", ""},
        RuleCase{"SameValueChangesNothing", {{NFP, true}}, {S, true}, "NSTCH.", "C"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// One click runs the nested rules depth first, and each rule recomputes the levels and the GIR on
// the state it leaves, so the observers see intermediate values before the final ones.
TEST(GridBoxRuleNesting, NeFaitPasOverAucunPbRecomputesAfterEachNestedRule)
{
    GrilleAGGIR g;
    codeGrid(g, {});
    ASSERT_EQ(str(g.GIRST()), "6A");
    Journal journal;
    journal.attach(g);

    // Ticking Ne fait pas first ticks S, which clears Aucun pb and recomputes once, giving level B
    // and GIR 5A. It then ticks T, C and H before recomputing again at level C and GIR 6A.
    g.setBox(NFP, 0, true);

    // Transferts at B weighs 2000 in group H (GIR 5), at C only 1000 (GIR 6).
    const std::vector<std::string> attendu{"box N 0 1",   "box S 0 1",   "box A 0 0",   "nivo1 0 'B'",
                                           "nivo2 0 'B'", "GIR '5A'",    "box T 0 1",   "box C 0 1",
                                           "box H 0 1",   "nivo1 0 'C'", "nivo2 0 'C'", "GIR '6A'"};
    EXPECT_EQ(journal.lignes, attendu);
}

TEST(GridBoxRuleNesting, AucunPbOverNeFaitPasUnticksItInsideTheRuleOfS)
{
    GrilleAGGIR g;
    codeGrid(g, {{9, 'C'}});  // Alerter
    ASSERT_EQ(str(g.GIRST()), "6C");
    Journal journal;
    journal.attach(g);

    // Row 14 belongs to variable 9, as the nivo2 lines show. Aucun pb first unticks S, whose rule
    // also unticks Ne fait pas, and with T, C and H still ticked the row reads B. The remaining
    // adverbs then drop and the row reaches A, so the GIR goes from 6C through 6B to 6A.
    g.setBox(AP, 14, true);

    const std::vector<std::string> attendu{"box A 14 1",  "box S 14 0",   "box N 14 0",  "nivo1 14 'B'",
                                           "nivo2 9 'B'", "GIR '6B'",     "box T 14 0",  "box C 14 0",
                                           "box H 14 0",  "nivo1 14 'A'", "nivo2 9 'A'", "GIR '6A'"};
    EXPECT_EQ(journal.lignes, attendu);
    EXPECT_EQ(rowBoxes(g, 14), ".....A");
}

TEST(GridBoxRuleNesting, ChangesOnlyReportedWhenAValueChanges)
{
    GrilleAGGIR g;
    // Set before the Journal attaches, so the repeat below changes no value.
    g.setBox(Co, 5, true);
    Journal journal;
    journal.attach(g);

    // Each of these calls either repeats a box's current value or names a row the grid ignores, so
    // no line may reach the journal.
    g.setBox(Co, 5, true);
    g.setBox(AP, 5, false);
    g.setBox(NFP, -1, true);
    g.setBox(NFP, 24, true);

    EXPECT_TRUE(journal.lignes.empty());
    EXPECT_FALSE(g.box(NFP, -1));
    EXPECT_FALSE(g.box(NFP, 24));
    // An out-of-range row reads back an empty level.
    EXPECT_EQ(str(g.nivo1ST(24)), "");
}

// Loading a stored evaluation: stopcontrol raised, the six boxes of each row set in column order,
// over whatever the grid held.
class GridStoredRow : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

// Each setBox call still runs its rules, so a later column acts on the earlier ones; any character
// other than a dot ticks, and stored needs kColumnCount characters.
void loadRow(GrilleAGGIR& g, int ligne, const std::string& stored)
{
    for (int c = 0; c < grid::kColumnCount; ++c) g.setBox(grid::kColumns[c], ligne, stored[c] != '.');
}

TEST_P(GridStoredRow, LoadsExactlyOverAnyPreviousCoding)
{
    const auto [before, stored] = GetParam();
    GrilleAGGIR g;
    // Built before stopcontrol is set, so before is reached through the ordinary rules.
    loadRow(g, 11, before);  // a consistent state, built by the rules themselves
    ASSERT_EQ(rowBoxes(g, 11), before);

    bool stop = true;
    g.stopcontrol = [&stop] { return stop; };
    Questions questions;
    questions.attach(g);
    loadRow(g, 11, stored);
    // The lambda reads stop by reference, so the flag is raised only while the stored row loads.
    stop = false;

    EXPECT_EQ(rowBoxes(g, 11), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridStoredRow,
    ::testing::Combine(::testing::Values("......", ".....A", ".ST.H.", "NSTCH.", ".STCH."),
                       ::testing::Values("......", ".....A", ".ST.H.", "NSTCH.", ".STCH.", "..T...")),
    [](const auto& info) {
        // gtest names may hold only letters, digits and underscores, so each dot becomes x; e.g.
        // "NSTCH." to ".....A" is named "NSTCHx_to_xxxxxA".
        std::string name = std::string(std::get<0>(info.param)) + "_to_" + std::get<1>(info.param);
        for (char& ch : name) {
            if (ch == '.') ch = 'x';
        }
        return name;
    });

TEST(GridStoredRowOutsideInvariant, EndsInOneOfTheFourStates)
{
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // Rows that no click sequence leaves behind still run the rules column by column. For
    // "NS.C..", N ticks all four adverbs, the unticked T then clears N as well, and ".S.C.."
    // remains. A final A clears every other box.
    const Case cases[] = {
        {"N.....", "......"},  // "NE FAIT PAS" without its adverbs
        {"NS.C..", ".S.C.."}, {".S...A", ".....A"}, {"N....A", ".....A"}, {"NSTCHA", ".....A"},
    };
    for (const Case& c : cases) {
        GrilleAGGIR g;
        g.stopcontrol = [] { return true; };
        loadRow(g, 3, c.stored);
        EXPECT_EQ(rowBoxes(g, 3), c.loaded) << "stored " << c.stored;
    }
}

}  // namespace
