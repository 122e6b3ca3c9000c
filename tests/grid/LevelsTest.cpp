/*
 * Checks how ticked boxes give each row a level and how row levels combine into a variable level,
 * coding rows through the shared helpers on a fresh GrilleAGGIR for each case. Two-row variables
 * are read against a 3×3 table, the three-row variable against listed cases, and one-row variables
 * against their single row. A row going blank must empty its variable and the GIR, and rows or
 * variables out of range must change nothing and report nothing.
 */
#include <gtest/gtest.h>

#include "GrilleTestHelpers.h"

using namespace gridtest;

namespace {

// A letter's index here is the i and j of the tables below: rows coded kNiveaux[i] and kNiveaux[j]
// must give levels[3*i+j]. For example, Toilette with rows A and C reads index 2, which is 'B'.
const char kNiveaux[] = "ABC";

// Levels of the two-row variables: row 1 level down (A, B, C), row 2 level across.
struct Matrix {
    int variable;
    const char* name;
    const char* levels;  // nine letters, row by row
};

// The first field indexes grid::kVariables. Orientation and Coherence use the same table as
// Elimination.
const Matrix kMatrices[] = {
    {2, "Toilette",
     "ABB"
     "BBB"
     "BBC"},
    {6, "Alimentation",
     "ABB"
     "BBC"
     "BCC"},
    {3, "Elimination",
     "ABC"
     "BBC"
     "CCC"},
    {15, "Orientation",
     "ABC"
     "BBC"
     "CCC"},
    {16, "Coherence",
     "ABC"
     "BBC"
     "CCC"},
};

TEST(GridVariableLevel, TwoRowVariablesFollowTheirMatrix)
{
    for (const Matrix& m : kMatrices) {
        const int first = grid::kVariables[m.variable].firstRow;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Each pair gets a new grid, so no tick from an earlier pair can leave a level
                // behind.
                GrilleAGGIR g;
                codeRow(g, first, kNiveaux[i]);
                codeRow(g, first + 1, kNiveaux[j]);
                EXPECT_EQ(g.nivo2ST(m.variable), QString(QChar(m.levels[3 * i + j])))
                    << m.name << " rows " << kNiveaux[i] << kNiveaux[j];
            }
        }
    }
}

TEST(GridVariableLevel, TwoRowVariableEmptyWhileEitherRowIsBlank)
{
    for (const Matrix& m : kMatrices) {
        const int first = grid::kVariables[m.variable].firstRow;
        // Only one of the two rows is coded and the other stays blank, so no level may show.
        for (char niveau : {'A', 'B', 'C'}) {
            GrilleAGGIR g1;
            codeRow(g1, first, niveau);
            EXPECT_EQ(str(g1.nivo2ST(m.variable)), "") << m.name << " first row " << niveau;
            GrilleAGGIR g2;
            codeRow(g2, first + 1, niveau);
            EXPECT_EQ(str(g2.nivo2ST(m.variable)), "") << m.name << " second row " << niveau;
        }
    }
}

TEST(GridVariableLevel, Habillage)
{
    struct Case {
        const char* rows;  // levels of rows 6, 7, 8; a space for a blank row
        const char* niveau;
    };
    // Rows all at one level give that level, and any mix gives B. A space is left blank by
    // codeRow, and one blank row keeps the variable empty.
    const Case cases[] = {
        {"AAA", "A"}, {"CCC", "C"}, {"BBB", "B"}, {"AAC", "B"}, {"CCB", "B"},
        {"CAC", "B"}, {"ABC", "B"}, {"AA ", ""},  {" CC", ""},  {"C C", ""},
    };
    for (const Case& c : cases) {
        GrilleAGGIR g;
        // Rows 6 to 8 are variable 4's rows, as the row table in the last test shows.
        for (int k = 0; k < 3; ++k) codeRow(g, 6 + k, c.rows[k]);
        EXPECT_EQ(str(g.nivo2ST(4)), c.niveau) << "rows '" << c.rows << "'";
    }
}

TEST(GridVariableLevel, OneRowVariablesFollowTheirRowAndNothingElseMoves)
{
    for (int v = 0; v < grid::kVariableCount; ++v) {
        if (grid::kVariables[v].rowCount != 1) continue;
        const int ligne = grid::kVariables[v].firstRow;
        GrilleAGGIR g;
        // The three ticks go on the same row in turn, and each must replace the row's level.
        g.setBox(Co, ligne, true);
        EXPECT_EQ(str(g.nivo2ST(v)), "B") << "variable " << v;
        g.setBox(NFP, ligne, true);
        EXPECT_EQ(str(g.nivo2ST(v)), "C") << "variable " << v;
        g.setBox(AP, ligne, true);
        EXPECT_EQ(str(g.nivo2ST(v)), "A") << "variable " << v;
        for (int autre = 0; autre < grid::kVariableCount; ++autre) {
            if (autre != v) {
                EXPECT_EQ(str(g.nivo2ST(autre)), "") << "variable " << autre << " moved";
            }
        }
        // Unticking the last box must leave the row with no level, so the earlier ticks must no
        // longer count.
        g.setBox(AP, ligne, false);
        EXPECT_EQ(str(g.nivo2ST(v)), "") << "variable " << v;
    }
}

TEST(GridVariableLevel, RowGoingBlankEmptiesItsVariableAndTheGIR)
{
    GrilleAGGIR g;
    codeGrid(g, {});
    ASSERT_TRUE(g.girShown());
    g.setBox(H, 21, true);  // Orientation dans l'espace: A -> B, and Orientation B
    ASSERT_EQ(str(g.nivo2ST(15)), "B");
    g.setBox(H, 21, false);  // "Aucun adverb" was cleared by the tick: the row is blank

    EXPECT_EQ(rowBoxes(g, 21), "......");
    // Row 20 is variable 15's other row and keeps its A. Only the blanked row and what depends on
    // it are emptied.
    EXPECT_EQ(str(g.nivo1ST(20)), "A");
    EXPECT_EQ(str(g.nivo2ST(15)), "");
    EXPECT_EQ(str(g.GIRST()), "");
    EXPECT_FALSE(g.girShown());
}

// Reaches the level operations that only the rules call.
class GrilleOuverte : public GrilleAGGIR {
public:
    using GrilleAGGIR::verifnivo1;
    using GrilleAGGIR::verifnivo2;
};

TEST(GridVariableLevel, RowOutsideTheGridChangesNoLevel)
{
    GrilleOuverte g;
    // The levels differ from A, so a rule run on a wrong row would be seen changing them.
    codeGrid(g, {{0, 'C'}, {4, 'B'}});
    const QString gir = g.GIRST();
    Journal journal;
    journal.attach(g);

    // Row 24 is one past the last row. No observer may be called for any of these rows.
    for (int ligne : {-1, 24, 1000}) {
        g.verifnivo1(ligne);
        g.verifnivo2(ligne);
    }

    EXPECT_TRUE(journal.lignes.empty());
    EXPECT_EQ(g.GIRST(), gir);
    EXPECT_EQ(str(g.nivo2ST(0)), "C");
    EXPECT_EQ(str(g.nivo2ST(4)), "B");
    // Both -1 and 17 lie outside the 17 variables and read as empty.
    EXPECT_EQ(str(g.nivo2ST(-1)), "");
    EXPECT_EQ(str(g.nivo2ST(17)), "");
}

TEST(GridTables, RowsOfEachVariable)
{
    // Rows 2–3, 4–5, 10–11, 20–21 and 22–23 belong to two-row variables, and rows 6–8 belong to
    // variable 4.
    const int attendu[grid::kRowCount] = {0, 1, 2, 2,  3,  3,  4,  4,  4,  5,  6,  6,
                                          7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16, 16};
    for (int ligne = 0; ligne < grid::kRowCount; ++ligne)
        EXPECT_EQ(grid::variableOfRow(ligne), attendu[ligne]) << "row " << ligne;
    EXPECT_EQ(grid::variableOfRow(-1), -1);
    EXPECT_EQ(grid::variableOfRow(24), -1);
}

}  // namespace
