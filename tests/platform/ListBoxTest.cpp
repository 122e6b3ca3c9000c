/*
 * Tests platform::ListBox, a table of text rows whose three columns are set in SetUp, the last one
 * zero-width. The fixture counts each change signal and records the selected row at that moment,
 * so tests can check how often change is raised and that the handler already sees the new
 * selection. Tests drive the list through its methods, through mouse events sent to its viewport
 * or header, and through its onCellClick and onCellBackgroundPaint hooks. They cover cells,
 * selection, sorting, painting, bulk adding and lookup by key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <functional>

#include "platform/ListBox.h"
#include "support/Mouse.h"
#include "support/QtPrinters.h"

namespace {

// A click as the user makes it, on the list's viewport.
void click(platform::ListBox& list, QPoint at)
{
    // Press and release at the same point, both sent to the viewport, since that is where the view
    // takes mouse input.
    mouse(list.viewport(), QEvent::MouseButtonPress, at);
    mouse(list.viewport(), QEvent::MouseButtonRelease, at);
}

QPoint cellCentre(platform::ListBox& list, int row, int column)
{
    // visualRect is in viewport coordinates, which is where mouse() and click() aim.
    return list.visualRect(list.listModel()->index(row, column)).center();
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.resize(400, 300);
        // Widths 150, 150 and 0: the zero hides the Id column, which still holds its cells.
        list.setColumns({"Nom", "Prénom", "Id"}, {150, 150, 0});
        QObject::connect(&list, &platform::ListBox::change, [this] {
            ++changes;
            selectedAtChange.append(list.listIndex());
        });
    }
    void addPeople(const QList<QStringList>& rows)
    {
        for (const QStringList& r : rows) list.addRow(r);
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < list.rowCount(); ++r) texts << list.cell(r, c);
        return texts;
    }

    platform::ListBox list;
    int changes = 0;
    QList<int> selectedAtChange;
};

}  // namespace

TEST_F(ListBoxTest, RowsAndCellsAreReadWrittenAndRemoved)
{
    EXPECT_EQ(list.lastIndex(), -1);
    EXPECT_EQ(list.addRow({"DUPONT", "Jean", "7"}), 0);
    EXPECT_EQ(list.addRow({"MARTIN"}), 1) << "missing cells are empty";
    EXPECT_EQ(list.lastIndex(), 1);
    EXPECT_EQ(list.cell(1, 1), "");
    EXPECT_EQ(list.cell(1, 2), "");
    list.setCell(1, 2, "9");
    EXPECT_EQ(list.cell(1, 2), "9");
    EXPECT_EQ(list.cell(5, 0), "") << "a row that is not there reads empty";
    EXPECT_EQ(list.cell(0, 3), "") << "a column that is not there reads empty";

    list.addRow({"LEDUC", "Paul", "3"});
    // lastIndex follows the most recently added row. LEDUC is added at row 2 and becomes row 1
    // once row 0 goes. Removing it then leaves -1.
    list.removeRow(0);
    EXPECT_EQ(column(0), (QStringList{"MARTIN", "LEDUC"}));
    EXPECT_EQ(list.lastIndex(), 1) << "the last added row moved up with the removal";
    list.removeRow(1);
    EXPECT_EQ(list.lastIndex(), -1) << "the last added row is gone";

    list.deleteAllRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.lastIndex(), -1);
}

TEST_F(ListBoxTest, AZeroWidthColumnIsHiddenButKeepsItsCells)
{
    list.addRow({"DUPONT", "Jean", "42"});
    EXPECT_TRUE(list.isColumnHidden(2));
    EXPECT_FALSE(list.isColumnHidden(0));
    EXPECT_EQ(list.columnWidth(0), 150);
    EXPECT_EQ(list.cell(0, 2), "42");
    EXPECT_EQ(list.heading(1), "Prénom");
}

TEST_F(ListBoxTest, ChangeIsRaisedWheneverTheSelectedRowChanges)
{
    addPeople({{"A", "", "1"}, {"B", "", "2"}, {"C", "", "3"}});

    struct Step {
        const char* what;
        std::function<void(platform::ListBox&)> act;
        int changesRaised;
        int selectedAfter;
    };
    // Each step resets the counters, acts, then checks the number of change signals and the
    // selected row. Removing a row above the selection shifts the index from 2 to 1 without
    // raising change. Removing the selected row, or emptying a list that has a selection, raises
    // one change. Repeated or out-of-range selections raise none.
    const Step steps[] = {
        {"select a row", [](auto& l) { l.setListIndex(1); }, 1, 1},
        {"select the same row again", [](auto& l) { l.setListIndex(1); }, 0, 1},
        {"select another row", [](auto& l) { l.setListIndex(2); }, 1, 2},
        {"remove a row above the selected one", [](auto& l) { l.removeRow(0); }, 0, 1},
        {"add a row",
         [](auto& l) {
             l.addRow({"D", "", "4"});
         },
         0, 1},
        {"remove the selected row", [](auto& l) { l.removeRow(1); }, 1, -1},
        {"remove a row while none is selected", [](auto& l) { l.removeRow(1); }, 0, -1},
        {"select again", [](auto& l) { l.setListIndex(0); }, 1, 0},
        {"select nothing", [](auto& l) { l.setListIndex(-1); }, 1, -1},
        {"select a row out of range", [](auto& l) { l.setListIndex(9); }, 0, -1},
        {"select before emptying", [](auto& l) { l.setListIndex(0); }, 1, 0},
        {"empty the list", [](auto& l) { l.deleteAllRows(); }, 1, -1},
        {"empty an empty list", [](auto& l) { l.deleteAllRows(); }, 0, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        changes = 0;
        selectedAtChange.clear();
        step.act(list);
        EXPECT_EQ(changes, step.changesRaised);
        EXPECT_EQ(list.listIndex(), step.selectedAfter);
        // The handler already sees the new state when it runs.
        for (int seen : selectedAtChange) EXPECT_EQ(seen, step.selectedAfter);
    }
}

TEST_F(ListBoxTest, SortIsByTextStableAndKeepsTheSelectedRow)
{
    addPeople({{"durand", "1", "a"},
               {"DUPONT", "2", "b"},
               {"Dupont", "3", "c"},
               {"LEDUC", "4", "d"},
               {"DUPONT", "5", "e"},
               {"01/12/2015", "6", "f"},
               {"02/01/2014", "7", "g"}});
    list.setListIndex(3);  // LEDUC
    changes = 0;

    EXPECT_EQ(list.sortedColumn(), -1);
    list.setColumnSortDirection(0, Qt::AscendingOrder);
    // Sorts column 0 in the direction just set for it, ascending here.
    list.pressHeading(0);
    // Dates sort as the text they are, day first; case plays no part; equal texts keep
    // their order.
    EXPECT_EQ(column(0),
              (QStringList{"01/12/2015", "02/01/2014", "DUPONT", "Dupont", "DUPONT", "durand", "LEDUC"}));
    EXPECT_EQ(column(1), (QStringList{"6", "7", "2", "3", "5", "1", "4"}));
    EXPECT_EQ(list.sortedColumn(), 0);
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 0);
    // LEDUC moves from row 3 to row 6, the last, and the index follows it. Because the same row
    // stays selected, change is not raised.
    EXPECT_EQ(list.listIndex(), 6) << "the selection follows its row";
    EXPECT_EQ(list.cell(list.listIndex(), 2), "d");
    EXPECT_EQ(changes, 0) << "the same row stays selected";

    list.setColumnSortDirection(0, Qt::DescendingOrder);
    list.pressHeading(0);
    EXPECT_EQ(column(0),
              (QStringList{"LEDUC", "durand", "DUPONT", "Dupont", "DUPONT", "02/01/2014", "01/12/2015"}));
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ListBoxTest, ClickingAHeadingSortsItAndASecondClickTurnsItRound)
{
    addPeople({{"B", "2", ""}, {"C", "1", ""}, {"A", "3", ""}});
    list.show();
    QHeaderView* header = list.horizontalHeader();
    // This point is 10 pixels into the second heading, halfway down. The header has its own
    // viewport, so the events go there and not to the list's.
    const QPoint second(header->sectionViewportPosition(1) + 10, header->height() / 2);
    mouse(header->viewport(), QEvent::MouseButtonPress, second);
    mouse(header->viewport(), QEvent::MouseButtonRelease, second);
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    mouse(header->viewport(), QEvent::MouseButtonPress, second);
    mouse(header->viewport(), QEvent::MouseButtonRelease, second);
    EXPECT_EQ(column(1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(list.sortedColumn(), 1);
}

TEST_F(ListBoxTest, ClicksSelectRowsReportCellsAndDoubleClicks)
{
    addPeople({{"A", "", "1"}, {"B", "", "2"}});
    list.show();
    QList<QList<int>> clicks;
    bool swallow = false;
    // The hook gets the row, the column and the position inside the cell. Returning true swallows
    // the click, so no row is selected.
    list.onCellClick = [&](int row, int column, int x, int y) {
        clicks.append({row, column, x, y});
        return swallow;
    };
    int doubles = 0;
    QObject::connect(&list, &platform::ListBox::doubleClick, [&] { ++doubles; });

    const QRect cell = list.visualRect(list.listModel()->index(1, 1));
    // The click lands 5,3 from the cell's top-left, so the hook must receive 5,3 and not viewport
    // coordinates.
    click(list, cell.topLeft() + QPoint(5, 3));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], (QList<int>{1, 1, 5, 3})) << "the position is within the cell";
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(changes, 1);

    swallow = true;
    click(list, cellCentre(list, 0, 0));
    EXPECT_EQ(list.listIndex(), 1) << "a handled click selects nothing";
    swallow = false;

    // Below the rows: nothing is selected any more, and no cell was clicked.
    clicks.clear();
    // In the 300-pixel-high list, 5 pixels above the bottom of the viewport is below both rows.
    click(list, QPoint(20, list.viewport()->height() - 5));
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(changes, 2);

    // This is the sequence Qt sends for a double click: press, release, double-click, release. The
    // first press selects row 0.
    mouse(list.viewport(), QEvent::MouseButtonPress, cellCentre(list, 0, 0));
    mouse(list.viewport(), QEvent::MouseButtonRelease, cellCentre(list, 0, 0));
    mouse(list.viewport(), QEvent::MouseButtonDblClick, cellCentre(list, 0, 0));
    mouse(list.viewport(), QEvent::MouseButtonRelease, cellCentre(list, 0, 0));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.listIndex(), 0);
    mouse(list.viewport(), QEvent::MouseButtonDblClick, QPoint(20, list.viewport()->height() - 5));
    EXPECT_EQ(doubles, 1) << "a double click below the rows is on no row";
}

TEST_F(ListBoxTest, CellBackgroundIsPaintedInTheCellsOwnCoordinates)
{
    addPeople({{"A", "", ""}, {"B", "", ""}});
    list.setShowGrid(false);
    QList<QSize> sizes;
    // The painter is set to the cell's own coordinates, so (0,0) is the cell's top-left. Returning
    // true means the background was painted.
    list.onCellBackgroundPaint = [&](QPainter& g, int row, int, QSize size) {
        sizes.append(size);
        if (row != 1) return false;
        g.fillRect(QRect(QPoint(0, 0), size), QColor(0xD2, 0xFF, 0xF3));
        return true;
    };
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.first().height(), list.rowHeight(0));
    const QRect second = list.visualRect(list.listModel()->index(1, 0));
    const QRect first = list.visualRect(list.listModel()->index(0, 0));
    // One pixel inside row 1's corner. If the painter were not moved to the cell, filling from
    // (0,0) would shade row 0 instead.
    const QPoint corner = second.topLeft() + QPoint(1, 1);
    EXPECT_EQ(image.pixelColor(corner), QColor(0xD2, 0xFF, 0xF3)) << "row 1 is shaded from its own top-left";
    EXPECT_NE(image.pixelColor(first.topLeft() + QPoint(1, 1)), QColor(0xD2, 0xFF, 0xF3)) << "row 0 is not";
}

TEST_F(ListBoxTest, AHundredThousandRowsGoInAndSortInOnePass)
{
    std::vector<std::vector<QString>> rows;
    rows.reserve(100000);
    // Names run from P99999 down to P00000, padded to five digits so that text order matches
    // number order.
    for (int i = 0; i < 100000; ++i)
        rows.push_back(
            {QStringLiteral("P%1").arg(99999 - i, 5, 10, QLatin1Char('0')), QString(), QString::number(i)});
    list.addRows(std::move(rows));
    EXPECT_EQ(list.rowCount(), 100000);
    EXPECT_EQ(list.lastIndex(), 99999);
    list.pressHeading(0);
    // P00000 was added last, at index 99999, so after the ascending sort its Id cell reads 99999
    // and it comes first.
    EXPECT_EQ(list.cell(0, 0), "P00000");
    EXPECT_EQ(list.cell(0, 2), "99999");
    EXPECT_EQ(list.cell(99999, 0), "P99999");
}

TEST_F(ListBoxTest, ARowIsFoundByItsKeyThroughEveryChangeOfTheList)
{
    // The walk through the cells is the reference: after each step, every key, one never
    // listed and one just taken away are looked up both ways.
    list.setKeyColumn(2);
    std::vector<qint64> keys;
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (qint64 key : keys) {
            const int row = list.rowWithKey(key);
            EXPECT_EQ(row, list.rowWithCell(2, QString::number(key))) << key;
            EXPECT_EQ(list.cell(row, 2), QString::number(key));
        }
        EXPECT_EQ(list.rowWithKey(424242), -1);
    };
    // Keys that agree in their low 32 bits must still be told apart: 3·2^32 against 0, and 2^32 +
    // i against i.
    const qint64 big = 4294967296LL;  // 2^32: its low 32 bits are those of 0
    std::vector<std::vector<QString>> rows;
    const char* noms[] = {"MARTIN", "durand", "BERNARD", "Petit", "DUBOIS"};
    for (int i = 0; i < 50; ++i) {
        // Odd rows get 2^32 + i and even rows get i, so large and small keys are mixed through the
        // list.
        const qint64 key = i % 2 ? big + i : i;
        keys.push_back(key);
        rows.push_back({QString::fromLatin1(noms[i % 5]), QString::number(50 - i), QString::number(key)});
    }
    list.addRows(std::move(rows));
    check("added at once");
    list.addRow({"AUBERT", "Zoé", QString::number(big * 3)});
    keys.push_back(big * 3);
    check("added one");

    list.pressHeading(0);
    check("sorted by name");
    list.setColumnSortDirection(1, Qt::DescendingOrder);
    list.pressHeading(1);
    check("sorted the other way on another column");

    // Removes keys[7], then keys[0], then the last key added. Each row is found by its key and
    // removed, after which that key must give -1.
    for (qint64 gone : {keys[7], keys[0], big * 3}) {
        list.removeRow(list.rowWithKey(gone));
        keys.erase(std::find(keys.begin(), keys.end(), gone));
        EXPECT_EQ(list.rowWithKey(gone), -1);
        check("a row removed");
    }

    // A key cell written over moves the key with it.
    const int row = list.rowWithKey(keys[3]);
    // Rewriting the key cell drops the old key and makes the row findable by the new one.
    list.setCell(row, 2, "987654321987");
    EXPECT_EQ(list.rowWithKey(keys[3]), -1);
    keys[3] = 987654321987LL;
    check("a key rewritten");
    list.setCell(row, 0, "ZORRO");
    check("another cell rewritten");

    // After the list is emptied no key is found, and the next row added starts again at row 0.
    list.deleteAllRows();
    for (qint64 key : keys) EXPECT_EQ(list.rowWithKey(key), -1);
    list.addRow({"NEUF", "", "5"});
    EXPECT_EQ(list.rowWithKey(5), 0);
}
