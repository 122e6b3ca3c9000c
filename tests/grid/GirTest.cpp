#include <gtest/gtest.h>

#include "GrilleTestHelpers.h"
#include "grid/Variables.h"

using namespace gridtest;

namespace {

using namespace grid;

struct GirCase {
    const char* name;
    std::map<int, char> niveaux;  // every other variable at A
    const char* gir;
};

void PrintTo(const GirCase& c, std::ostream* os) { *os << c.name; }

class GridGir : public ::testing::TestWithParam<GirCase> {};

TEST_P(GridGir, FromVariableLevels)
{
    GrilleAGGIR g;
    codeGrid(g, GetParam().niveaux);
    EXPECT_EQ(str(g.GIRST()), GetParam().gir);
    EXPECT_TRUE(g.girShown());
}

std::map<int, char> all(char niveau)
{
    std::map<int, char> m;
    for (int v = 0; v < grid::kVariableCount; ++v) m[v] = niveau;
    return m;
}

// Expected GIRs worked out by hand from the published group table; the comments give the group
// sums that decide.
INSTANTIATE_TEST_SUITE_P(
    Examples, GridGir,
    ::testing::Values(
        // Every sum 0: rank 13.
        GirCase{"AllA", all('A'), "6A"},
        // A: 2000+1200+40+40+60+100+800+200 = 4440.
        GirCase{"AllC", all('C'), "1"},
        // A 220, B 568, C 312, D 600, E 500, F 700 below; G 200*5+100 = 1100: rank 10.
        GirCase{"AllB", all('B'), "4"},
        // A 2200, B 1920, C 1400, D 2200 below; E 400+800+200 = 1400: rank 8.
        GirCase{"OrientationTransfertsDeplIntC",
                {{kOrientation, 'C'}, {kTransferts, 'C'}, {kDeplacementsInterieurs, 'C'}},
                "3"},
        // A 200, B -80, C 400, D 200, E 200, F 200, G 200 below; H 1000: rank 13.
        GirCase{"DeplIntCAlone", {{kDeplacementsInterieurs, 'C'}}, "6A"},
        // Worse Transferts, better GIR: C weighs 1000 in group H, B weighs 2000.
        GirCase{"TransfertsCAlone", {{kTransferts, 'C'}}, "6A"},
        // A 16, B 16, C 16, D 0, E 100, F 100, G 200 below; H 2000: rank 12, then the letter.
        GirCase{"ToiletteB", {{kToilette, 'B'}}, "5A"},
        GirCase{"ToiletteBDeplExtB", {{kToilette, 'B'}, {kDeplacementsExterieurs, 'B'}}, "5B"},
        GirCase{"ToiletteBDeplExtBAlerterC",
                {{kToilette, 'B'}, {kDeplacementsExterieurs, 'B'}, {kAlerter, 'C'}},
                "5C"},
        // Illustrative variables weigh nothing.
        GirCase{
            "IllustrativeC",
            {{kCuisine, 'C'}, {kSuiviTraitement, 'C'}, {kMenage, 'C'}, {kTransports, 'C'}, {kGestion, 'C'}},
            "6A"},
        // A GIR 1 to 4 carries no letter, whatever the letter variables hold.
        GirCase{"Gir4NoLetter",
                {{kOrientation, 'C'}, {kAlimentation, 'C'}, {kDeplacementsExterieurs, 'C'}},
                "4"}),
    [](const ::testing::TestParamInfo<GirCase>& info) { return std::string(info.param.name); });

// Each pair: a sum exactly at a threshold, and a neighbouring coding that falls short of it.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, GridGir,
    ::testing::Values(
        // A: 2000+1200+40+40+100+800+200 = 4380: rank 1.
        GirCase{"GroupA4380",
                {{kCoherence, 'C'},
                 {kOrientation, 'C'},
                 {kToilette, 'C'},
                 {kHabillage, 'C'},
                 {kElimination, 'C'},
                 {kTransferts, 'C'},
                 {kDeplacementsInterieurs, 'C'}},
                "1"},
        // A: 2000+1200+16+40+100+800+200 = 4356, at least 4140: rank 2.
        GirCase{"GroupA4356",
                {{kCoherence, 'C'},
                 {kOrientation, 'C'},
                 {kToilette, 'B'},
                 {kHabillage, 'C'},
                 {kElimination, 'C'},
                 {kTransferts, 'C'},
                 {kDeplacementsInterieurs, 'C'}},
                "2"},
        // A 1200+16+800 = 2016 below 3390; B 1200+16+800 = 2016: rank 4.
        GirCase{"GroupB2016", {{kOrientation, 'C'}, {kElimination, 'B'}, {kTransferts, 'C'}}, "2"},
        // A 2000, B 2000, C 1000, D 2000 below; E 400+800 = 1200: rank 8.
        GirCase{"GroupB2000GroupE1200", {{kOrientation, 'C'}, {kTransferts, 'C'}}, "3"},
        // A 1032, B 16+16+800-80 = 752; C 16+16+1000+400 = 1432: rank 6.
        GirCase{"GroupC1432",
                {{kToilette, 'B'}, {kHabillage, 'B'}, {kTransferts, 'C'}, {kDeplacementsInterieurs, 'C'}},
                "2"},
        // A 1016, B 736, C 1416, D 2200, E 100+800+200 = 1100 below; F 100+500+200 = 800: rank 9.
        GirCase{"GroupC1416GroupF800",
                {{kToilette, 'B'}, {kTransferts, 'C'}, {kDeplacementsInterieurs, 'C'}},
                "3"},
        // A 1000, B 720, C 1400, D 2200, E 1000, F 700, G 600 below; H 2000: rank 12.
        GirCase{"GroupF700", {{kTransferts, 'C'}, {kDeplacementsInterieurs, 'C'}}, "5A"},
        // A 900, B 900, C 1160 below; D 400+2000 = 2400: rank 7.
        GirCase{"GroupD2400", {{kElimination, 'C'}, {kTransferts, 'C'}}, "2"},
        // A 816, B 816, C 1020, D 2200, E 900, F 600, G 600 below; H 2000+1000 = 3000: rank 12.
        GirCase{"GroupD2200", {{kElimination, 'B'}, {kTransferts, 'C'}}, "5A"},
        // A 1260, B 1260, C 60, D 2000, E 800, F 700 below; G 150+500 = 650: rank 10.
        GirCase{"GroupG650", {{kOrientation, 'C'}, {kAlimentation, 'C'}}, "4"},
        // A 1220, B 1200, C 20, D 200, E 500, F 300, G 150+200 = 350 below; H 2000: rank 12.
        GirCase{"GroupG350", {{kOrientation, 'C'}, {kAlimentation, 'B'}}, "5A"},
        // A 136, B 136, C 220, D 400, E 200, F 200, G 400 below; H 2000+2000 = 4000: rank 11.
        GirCase{"GroupH4000", {{kElimination, 'B'}, {kTransferts, 'B'}}, "4"},
        // A 120, B 120, C 200, D 200, E 100, F 100, G 200 below; H 2000: rank 12.
        GirCase{"GroupH2000", {{kTransferts, 'B'}}, "5A"},
        // A 32, B -40, C 40, D 0, E 0, F 0, G 100 below; H 1000: rank 13.
        GirCase{"GroupH1000", {{kDeplacementsInterieurs, 'B'}}, "6A"}),
    [](const ::testing::TestParamInfo<GirCase>& info) { return std::string(info.param.name); });

TEST(GridGirLetter, HigherOfDeplacementsExterieursAndAlerter)
{
    const char* lettres =
        "ABC"
        "BBC"
        "CCC";  // Déplacements extérieurs down, Alerter across
    const char niveaux[] = "ABC";
    for (const char* chiffre : {"5", "6"}) {
        for (int e = 0; e < 3; ++e) {
            for (int l = 0; l < 3; ++l) {
                std::map<int, char> m{{kDeplacementsExterieurs, niveaux[e]}, {kAlerter, niveaux[l]}};
                if (std::string(chiffre) == "5") m[kToilette] = 'B';
                GrilleAGGIR g;
                codeGrid(g, m);
                EXPECT_EQ(str(g.GIRST()), std::string(chiffre) + lettres[3 * e + l])
                    << "DeplExt " << niveaux[e] << " Alerter " << niveaux[l];
            }
        }
    }
}

TEST(GridGirCoded, AnyVariableNotCodedHidesTheGIR)
{
    for (int v = 0; v < grid::kVariableCount; ++v) {
        GrilleAGGIR g;
        codeGrid(g, {});
        ASSERT_EQ(str(g.GIRST()), "6A");
        const int ligne = grid::kVariables[v].firstRow + grid::kVariables[v].rowCount - 1;

        g.setBox(AP, ligne, false);
        EXPECT_EQ(str(g.GIRST()), "") << "variable " << v;
        EXPECT_FALSE(g.girShown()) << "variable " << v;

        g.setBox(AP, ligne, true);
        EXPECT_EQ(str(g.GIRST()), "6A") << "variable " << v;
        EXPECT_TRUE(g.girShown()) << "variable " << v;
    }
}

TEST(GridGirCoded, NoGIRUntilTheLastVariableIsCoded)
{
    GrilleAGGIR g;
    for (int v = grid::kVariableCount - 1; v >= 0; --v) {
        EXPECT_FALSE(g.girShown()) << "before variable " << v;
        codeVariable(g, v, 'C');
    }
    EXPECT_EQ(str(g.GIRST()), "1");
}

// The window mirrors the GIR and its buttons from these reports: one per change, final texts only.
TEST(GridGirCoded, ReportsEachChangeWithItsFinalText)
{
    GrilleAGGIR g;
    std::vector<std::string> rapports;
    g.onGIRChanged = [&](const QString& gir) {
        rapports.push_back(str(gir));
        EXPECT_EQ(g.girShown(), !gir.isEmpty());
        EXPECT_EQ(g.GIRST(), gir);
    };

    codeGrid(g, {{kToilette, 'B'}});  // 5A once the last variable is coded
    g.setBox(S, 18, true);            // an illustrative row: recomputed, unchanged
    g.setBox(NFP, 14, true);          // Alerter B on the way (5B), then C (5C)
    g.setBox(AP, 5, false);           // Elimination fécale blank: no GIR

    const std::vector<std::string> attendu{"5A", "5B", "5C", ""};
    EXPECT_EQ(rapports, attendu);
}

}  // namespace
