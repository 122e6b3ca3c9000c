/*
 * Tests storedcolumns, which turns the ticked boxes of a GrilleAGGIR into six texts and back.
 * There is one text per column, and each text holds 24 fields of "0" or "1", one per row, joined
 * by semicolons. The helper texts() builds the expected six texts from (column, row) pairs. The
 * helper allowedRowCodings() lists every set of boxes a row may hold. The tests check the blank
 * grid, where each box lands, round trips over every allowed coding, which fields read as ticked,
 * and how rows the rules forbid are resolved on load.
 */
#include <gtest/gtest.h>

#include "grid/GrilleAGGIR.h"
#include "patients/StoredColumns.h"
#include "support/QtPrinters.h"

using storedcolumns::SixChaines;

namespace {

// These are the positions of the six texts, also used as indexes into grid::kColumns. S, T, C and
// H are consecutive, so S + a is adverb a.
constexpr int NFP = 0, S = 1, T = 2, C = 3, H = 4, AUCUN = 5;

// The six texts with the given (column, row) boxes ticked.
SixChaines texts(std::initializer_list<std::pair<int, int>> ticked)
{
    SixChaines result;
    for (int c = 0; c < 6; ++c) {
        QStringList fields(24, "0");
        for (auto [col, row] : ticked)
            if (col == c) fields[row] = "1";
        result[c] = fields.join(';');
    }
    return result;
}

// The 18 codings a row may hold once its rules have run.
std::vector<std::vector<int>> allowedRowCodings()
{
    // The first two codings are "NE FAIT PAS" with all four adverbs and "Aucun adverbe" alone.
    // Then come the 16 subsets of the adverbs, the empty one included, which makes 18. For
    // example, mask 5 (binary 0101) gives S and C.
    std::vector<std::vector<int>> codings{{NFP, S, T, C, H}, {AUCUN}};
    for (int mask = 0; mask < 16; ++mask) {
        std::vector<int> adverbs;
        for (int a = 0; a < 4; ++a)
            if (mask & (1 << a)) adverbs.push_back(S + a);
        codings.push_back(adverbs);
    }
    return codings;
}

}  // namespace

TEST(StoredColumns, BlankWindowEncodesToTheBlankGrid)
{
    GrilleAGGIR g;
    const SixChaines encoded = storedcolumns::encode(g);
    for (const QString& t : encoded) {
        EXPECT_EQ(t, "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
        // 24 one-character fields plus 23 semicolons make 47 characters.
        EXPECT_EQ(t.size(), 47);
    }
    EXPECT_EQ(storedcolumns::blank(), encoded[0]);
}

TEST(StoredColumns, EachBoxLandsInItsColumnAndField)
{
    GrilleAGGIR g;
    g.setBox(ColonneCase::aucunpb, 0, true);
    g.setBox(ColonneCase::spontanement, 23, true);
    g.setBox(ColonneCase::habituellement, 23, true);
    const SixChaines e = storedcolumns::encode(g);
    EXPECT_EQ(e, texts({{AUCUN, 0}, {S, 23}, {H, 23}}));
}

TEST(StoredColumns, EveryAllowedCodingRoundTripsWhateverTheBoxesHeldBefore)
{
    const auto codings = allowedRowCodings();
    ASSERT_EQ(codings.size(), 18u);
    // The grid starts from codings 0, 5, 10 and 15, so the decode must clear boxes set before it
    // as well as set new ones.
    for (size_t before = 0; before < codings.size(); before += 5) {
        for (size_t after = 0; after < codings.size(); ++after) {
            GrilleAGGIR g;
            // Start the window from another coding of every row.
            for (int row = 0; row < 24; ++row)
                for (int col : codings[before]) g.setBox(grid::kColumns[col], row, true);
            std::vector<std::pair<int, int>> wanted;
            for (int row = 0; row < 24; ++row)
                for (int col : codings[(after + row) % codings.size()]) wanted.push_back({col, row});
            SixChaines stored;
            for (int c = 0; c < 6; ++c) {
                QStringList fields(24, "0");
                for (auto [col, row] : wanted)
                    if (col == c) fields[row] = "1";
                stored[c] = fields.join(';');
            }
            storedcolumns::decode(stored, g);
            EXPECT_EQ(storedcolumns::encode(g), stored) << "before " << before << " after " << after;
        }
    }
}

TEST(StoredColumns, DecodingReadsOnlyFieldsThatAreExactlyOne)
{
    // A field counts only when it is exactly "1". A row past the last field reads as unticked, and
    // so do " 1" with a space and "01". Row 23 is the 24th field.
    const std::tuple<QString, int, bool> cases[] = {
        {"", 0, false},
        {"1;1", 0, true},
        {"1;1", 1, true},
        {"1;1", 2, false},
        {"1 ;1", 0, false},
        {"01;1", 0, false},
        {"0;1", 1, true},
        {";1", 0, false},
        {";1", 1, true},
        {"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;1", 23, true},
        {"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1", 23, false},
    };
    for (const auto& [text, row, ticked] : cases)
        EXPECT_EQ(storedcolumns::isTicked(text, row), ticked) << text.toStdString() << " row " << row;
}

TEST(StoredColumns, RowsTheRulesForbidLoadAsTheRulesResolveThem)
{
    GrilleAGGIR g;
    // "Aucun adverbe" with another box: "Aucun adverbe" alone stays.
    // "NE FAIT PAS" without all four adverbs: unticked, the adverbs as stored.
    SixChaines stored = texts({{S, 0}, {AUCUN, 0}, {NFP, 1}, {S, 1}, {T, 1}, {NFP, 2}, {AUCUN, 2}});
    bool asked = false;
    // onCheck3Adv only records that it was called. decode must resolve every row without asking
    // it.
    g.onCheck3Adv = [&](int) {
        asked = true;
        return true;
    };
    g.stopcontrol = [] { return true; };
    storedcolumns::decode(stored, g);
    EXPECT_FALSE(asked);
    // In row 2, "NE FAIT PAS" and "Aucun adverbe" were both ticked, and "Aucun adverbe" alone
    // remains.
    EXPECT_EQ(storedcolumns::encode(g), texts({{AUCUN, 0}, {S, 1}, {T, 1}, {AUCUN, 2}}));
}
