/*
 * Covers the third-adverb question, asked through onCheck3Adv with the row when a tick leaves
 * exactly three of the adverbs S, T, C, H. Questions answers from a queue and records the rows
 * asked. Journal interleaves the question with the box, level and GIR reports. The tests pin when
 * the question comes and what each answer leaves on the row. They also check that stopcontrol,
 * read first, can silence it, and that with no Questions attached the third tick simply stays.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "GrilleTestHelpers.h"

using namespace gridtest;

namespace {

// The third adverb may come from any of the four columns; both answers.
class GridThirdAdverb : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(GridThirdAdverb, AnswerDecidesTheRow)
{
    const auto [troisieme, oui] = GetParam();
    const int ligne = 10;
    GrilleAGGIR g;
    // k walks the four adverb columns, skipping troisieme, until n counts two ticks; e.g.
    // troisieme 0 ticks T and C, so S comes third.
    for (int k = 0, n = 0; n < 2; ++k) {
        if (k != troisieme) {
            g.setBox(grid::kAdverbs[k], ligne, true);
            ++n;
        }
    }
    Questions questions;
    // A single queued answer, so exactly one question is expected, for row 10.
    questions.reponses = {oui};
    questions.attach(g);

    g.setBox(grid::kAdverbs[troisieme], ligne, true);
    EXPECT_EQ(questions.posees, std::vector<int>{ligne});
    if (oui) {
        EXPECT_EQ(g.box(grid::kAdverbs[troisieme], ligne), true);
        EXPECT_EQ(str(g.nivo1ST(ligne)), "B");
    } else {
        // Non clears every box of the row, the third adverb included, and empties its level.
        EXPECT_EQ(rowBoxes(g, ligne), "......");
        EXPECT_EQ(str(g.nivo1ST(ligne)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridThirdAdverb,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Bool()),
                         [](const auto& info) {
                             // Names such as "C_Oui": the column letter of the third adverb
                             // followed by the answer.
                             return std::string(1, "STCH"[std::get<0>(info.param)]) +
                                    (std::get<1>(info.param) ? "_Oui" : "_Non");
                         });

// On a coded grid: the question comes after the tick and the clearing of "Aucun adverb", before
// any recomputation; "Non" unticks the adverbs one by one through their own rules.
TEST(GridCheck3AdvOrder, NonUnticksTheRowAndEmptiesTheGIR)
{
    GrilleAGGIR g;
    codeGrid(g, {});
    // Two adverbs put row 14, and with it variable 9, at B, which gives the B letter of 6B.
    g.setBox(S, 14, true);
    g.setBox(T, 14, true);
    ASSERT_EQ(str(g.GIRST()), "6B");
    Journal journal;
    journal.attach(g);
    Questions questions;
    questions.reponses = {false};
    // Linking the journal places the question line among the box and level reports, so their order
    // can be compared.
    questions.journal = &journal;
    questions.attach(g);

    g.setBox(Co, 14, true);

    const std::vector<std::string> attendu{"box C 14 1", "question 14", "box S 14 0", "box T 14 0",
                                           "box C 14 0", "nivo1 14 ''", "nivo2 9 ''", "GIR ''"};
    EXPECT_EQ(journal.lignes, attendu);
    // An empty GIR text also hides the GIR.
    EXPECT_FALSE(g.girShown());
}

TEST(GridCheck3AdvOrder, OuiKeepsTheAdverbsAndTheLevels)
{
    GrilleAGGIR g;
    codeGrid(g, {});
    g.setBox(AP, 14, false);
    g.setBox(S, 14, true);
    g.setBox(T, 14, true);
    Journal journal;
    journal.attach(g);
    Questions questions;
    questions.reponses = {true};
    questions.journal = &journal;
    questions.attach(g);
    // Wraps the handler installed by Questions, captured by copy, so the state can be checked
    // while the question waits and the answer still comes from the queue.
    g.onCheck3Adv = [&, ask = g.onCheck3Adv](int ligne) {
        // What the window shows while the question waits: the tick is in, nothing recomputed.
        EXPECT_EQ(rowBoxes(g, 14), ".STC..");
        EXPECT_EQ(str(g.GIRST()), "6B");
        return ask(ligne);
    };

    g.setBox(Co, 14, true);

    // Oui keeps three adverbs at level B, unchanged, so no level or GIR line reaches the journal.
    const std::vector<std::string> attendu{"box C 14 1", "question 14"};
    EXPECT_EQ(journal.lignes, attendu);
    EXPECT_EQ(str(g.nivo1ST(14)), "B");
    EXPECT_EQ(str(g.GIRST()), "6B");
}

struct AskCase {
    const char* name;
    std::vector<Change> changes;
    // Consumed in order, one answer per question asked.
    std::deque<bool> reponses;
    // Expected number of questions over the whole sequence.
    int posees;
    const char* boxes;
};

void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class GridWhenAsked : public ::testing::TestWithParam<AskCase> {};

TEST_P(GridWhenAsked, OnlyWhenATickLeavesExactlyThreeAdverbs)
{
    const AskCase& c = GetParam();
    GrilleAGGIR g;
    Questions questions;
    questions.reponses = c.reponses;
    questions.attach(g);

    // All changes go to row 2 of a blank grid.
    apply(g, 2, c.changes);

    EXPECT_EQ(static_cast<int>(questions.posees.size()), c.posees);
    EXPECT_EQ(rowBoxes(g, 2), c.boxes);
    EXPECT_FALSE(g.PasCheck3Adv());
}

// Only a tick can ask. Unticking from four down to three asks nothing, while ticking Co back onto
// two adverbs does. NonThenAgain asks twice because its Non clears the row before three adverbs
// are ticked again.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridWhenAsked,
    ::testing::Values(
        AskCase{"TwoAdverbs", {{S, true}, {H, true}}, {}, 0, ".S..H."},
        AskCase{"FourthAdverb", {{S, true}, {T, true}, {Co, true}, {H, true}}, {true}, 1, ".STCH."},
        AskCase{"NeFaitPas", {{NFP, true}}, {}, 0, "NSTCH."},
        AskCase{"NeFaitPasOverTwoAdverbs", {{S, true}, {T, true}, {NFP, true}}, {}, 0, "NSTCH."},
        AskCase{"UntickOneOfFour", {{NFP, true}, {H, false}}, {}, 0, ".STC.."},
        AskCase{"TickItBack", {{NFP, true}, {H, false}, {H, true}}, {}, 0, ".STCH."},
        AskCase{
            "UntickTwoTickOneBack", {{NFP, true}, {H, false}, {Co, false}, {Co, true}}, {true}, 1, ".STC.."},
        AskCase{"ThirdOverAucunPb", {{AP, true}, {S, true}, {T, true}, {Co, true}}, {true}, 1, ".STC.."},
        AskCase{"NonThenAgain",
                {{S, true}, {T, true}, {Co, true}, {S, true}, {T, true}, {H, true}},
                {false, true},
                2,
                ".ST.H."},
        AskCase{"AucunPbAfterThree", {{S, true}, {T, true}, {Co, true}, {AP, true}}, {true}, 1, ".....A"}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

TEST(GridCheck3AdvSilent, StopcontrolSilencesItFirst)
{
    GrilleAGGIR g;
    bool stop = true;
    int lectures = 0;
    // Counts every read of stopcontrol and returns the current stop.
    g.stopcontrol = [&] {
        ++lectures;
        return stop;
    };
    Questions questions;
    questions.attach(g);

    apply(g, 4, {{S, true}, {T, true}, {Co, true}});
    EXPECT_EQ(rowBoxes(g, 4), ".STC..");
    EXPECT_EQ(str(g.nivo1ST(4)), "B");
    EXPECT_TRUE(questions.posees.empty());
    EXPECT_EQ(lectures, 3);  // once per tick, before counting the adverbs

    // With stopcontrol now false, the same three ticks on row 5 ask, and the queued Non clears the
    // row.
    stop = false;
    questions.reponses = {false};
    apply(g, 5, {{S, true}, {T, true}, {Co, true}});
    EXPECT_EQ(questions.posees, std::vector<int>{5});
    EXPECT_EQ(rowBoxes(g, 5), "......");
}

TEST(GridCheck3AdvSilent, WithoutAQuestionTheModelNeverBlocks)
{
    GrilleAGGIR g;
    // No Questions is attached, so the third tick stays and the row reads B.
    apply(g, 4, {{H, true}, {T, true}, {Co, true}});
    EXPECT_EQ(rowBoxes(g, 4), "..TCH.");
    EXPECT_EQ(str(g.nivo1ST(4)), "B");
}

}  // namespace
