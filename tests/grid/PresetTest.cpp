/*
 * Checks the "Patient en institution" item of PatADomMD_Change. It ticks only "Aucun adverbe ne
 * pose pb" on seven rows and replaces whatever was ticked there, and any other item blanks those
 * rows again. Questions is attached with no answers queued, so any three-adverb question raised by
 * a preset fails the test.
 */
#include <gtest/gtest.h>

#include "GrilleTestHelpers.h"

using namespace gridtest;

namespace {

// These are item indices for PatADomMD_Change. The last suite also passes 2 and -1 as other items.
constexpr int kInstitution = 1;
constexpr int kDomicile = 0;

bool isPresetRow(int ligne)
{
    for (int r : grid::kInstitutionRows) {
        if (r == ligne) return true;
    }
    return false;
}

TEST(GridPreset, InstitutionOnABlankGrid)
{
    GrilleAGGIR g;
    Questions questions;
    questions.attach(g);

    g.PatADomMD_Change(kInstitution);

    for (int ligne = 0; ligne < grid::kRowCount; ++ligne)
        EXPECT_EQ(rowBoxes(g, ligne), isPresetRow(ligne) ? ".....A" : "......") << "row " << ligne;
    for (int v = 0; v < grid::kVariableCount; ++v) {
        // Variables 5, 7, 8 and 11 to 14 own the single rows 9, 12, 13 and 16 to 19.
        const bool preset = v == 5 || v == 7 || v == 8 || (v >= 11 && v <= 14);
        EXPECT_EQ(str(g.nivo2ST(v)), preset ? "A" : "") << "variable " << v;
    }
    // Ten variables stay blank, so no GIR may show.
    EXPECT_FALSE(g.girShown());
}

TEST(GridPreset, InstitutionRecodesWhatTheUserTicked)
{
    GrilleAGGIR g;
    apply(g, 13, {{S, true}, {T, true}});
    g.setBox(NFP, 19, true);
    apply(g, 14, {{S, true}, {T, true}});
    g.setBox(NFP, 15, true);
    Questions questions;
    questions.attach(g);

    g.PatADomMD_Change(kInstitution);

    EXPECT_EQ(rowBoxes(g, 13), ".....A");
    EXPECT_EQ(rowBoxes(g, 19), ".....A");
    EXPECT_EQ(str(g.nivo2ST(14)), "A");
    EXPECT_EQ(rowBoxes(g, 14), ".ST...");  // Alerter and Déplacements extérieurs are never preset
    // Row 15's NE FAIT PAS tick lies outside the preset and still shows as N, S, T, C and H.
    EXPECT_EQ(rowBoxes(g, 15), "NSTCH.");
}

TEST(GridPreset, InstitutionCompletesACodedGrid)
{
    GrilleAGGIR g;
    for (int v = 0; v < grid::kVariableCount; ++v) {
        // Each variable is judged by its first row. Preset variables have a single row, so all
        // other variables are coded B and the seven are left blank.
        if (!isPresetRow(grid::kVariables[v].firstRow)) codeVariable(g, v, 'B');
    }
    ASSERT_FALSE(g.girShown());

    g.PatADomMD_Change(kInstitution);

    EXPECT_EQ(str(g.GIRST()), "4");  // every discriminant variable at B (group G 1100)
}

// Any item but "Patient en institution" clears the seven rows, boxes ticked by hand included.
class GridPresetHome : public ::testing::TestWithParam<int> {};

TEST_P(GridPresetHome, ClearsTheSevenRowsAndNothingElse)
{
    GrilleAGGIR g;
    codeGrid(g, {});
    g.PatADomMD_Change(kInstitution);
    // These are hand ticks on preset rows 17 and 12 and on row 14, which is not preset.
    g.setBox(NFP, 17, true);
    apply(g, 12, {{S, true}, {Co, true}});
    g.setBox(H, 14, true);
    ASSERT_EQ(str(g.GIRST()), "6B");
    Questions questions;
    questions.attach(g);

    g.PatADomMD_Change(GetParam());

    for (int ligne = 0; ligne < grid::kRowCount; ++ligne) {
        if (isPresetRow(ligne)) {
            EXPECT_EQ(rowBoxes(g, ligne), "......") << "row " << ligne;
            EXPECT_EQ(str(g.nivo1ST(ligne)), "") << "row " << ligne;
            EXPECT_EQ(str(g.nivo2ST(grid::variableOfRow(ligne))), "") << "row " << ligne;
        }
    }
    // Row 14's hand tick survives, and so does the A on rows 0 and 15. Only the preset rows are
    // cleared.
    EXPECT_EQ(rowBoxes(g, 14), "....H.");
    EXPECT_EQ(rowBoxes(g, 15), ".....A");
    EXPECT_EQ(rowBoxes(g, 0), ".....A");
    EXPECT_EQ(str(g.GIRST()), "");
    EXPECT_FALSE(g.girShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, GridPresetHome, ::testing::Values(kDomicile, 2, -1));

}  // namespace
