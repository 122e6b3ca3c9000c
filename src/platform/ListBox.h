#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class QPainter;

namespace platform {

// The rows of a ListBox: each row a vector of texts, one per column, and a serial that
// identifies the row whatever its position.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setColumns(const QStringList& headings);
    QString heading(int column) const;
    void appendRows(std::vector<std::vector<QString>>&& rows);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void removeRowAt(int row);
    void clear();
    // Stable sort on one column, compared as text without regard to case.
    void sortColumn(int column, Qt::SortOrder order);
    quint64 serial(int row) const;
    // The column whose cells hold each row's own number (a row id), -1 for none; the rows
    // are then found by it without reading the others.
    void setKeyColumn(int column);
    int rowWithKey(qint64 key) const;

private:
    void indexKeys();
    void addKey(int row);
    void removeKey(int row);

    struct Row {
        quint64 serial;
        std::vector<QString> cells;
    };
    std::vector<Row> rows_;
    QStringList headings_;
    quint64 nextSerial_ = 1;
    int keyColumn_ = -1;
    QHash<qint64, int> keyRows_;  // key -> row; keys are meant to be unique
};

// A multi-column list: headings, column widths (a width of 0 hides the column), rows
// added at the end, cells read and written, one selected row (none = -1), rows removed,
// a column sorted as text. Change is raised whenever the selected row changes, whoever
// changes it: a click, the keyboard, or the program emptying the list or removing the
// selected row. Built on Qt's model/view so that it stays fast with 100,000 rows.
class ListBox : public QTableView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Columns
    void setColumns(const QStringList& headings, const QList<int>& widths);
    int columnCount() const;
    QString heading(int column) const;
    void setHeadingsVisible(bool visible);

    // Rows
    // Adds a row at the end (missing cells are empty) and returns its index.
    int addRow(const QStringList& cells);
    // Adds many rows at once; much faster than one by one for long lists.
    void addRows(std::vector<std::vector<QString>>&& rows);
    int rowCount() const;
    // The row added last, -1 before any.
    int lastIndex() const { return lastIndex_; }
    QString cell(int row, int column) const;
    // The first row whose cell in that column holds the text; -1 when none does.
    int rowWithCell(int column, const QString& text) const;
    // A column of integer texts, one per row, kept indexed so that rowWithKey costs the
    // same on a long list as on a short one.
    void setKeyColumn(int column);
    // The row whose key cell holds that number; -1 when none does.
    int rowWithKey(qint64 key) const;
    void setCell(int row, int column, const QString& text);
    void removeRow(int row);
    void deleteAllRows();

    // Selection: one row at a time, -1 for none.
    int listIndex() const;
    void setListIndex(int row);

    // Sort
    void setColumnSortDirection(int column, Qt::SortOrder order);
    Qt::SortOrder columnSortDirection(int column) const;
    // As a click on the heading would, from code: sorts the rows on that column in its
    // sort direction and shows it as the sort column.
    void pressHeading(int column);
    // The column shown as the sort column, -1 for none.
    int sortedColumn() const { return sortedColumn_; }

    // Events that answer whether they handled it (true: the list does nothing more).
    // Cell click: row, column and the pointer's position within the cell; false lets the
    // list select the row as usual.
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    // Cell background: the painter is moved and clipped to the cell, whose size is given;
    // false lets the list paint the background (and the selection) itself.
    std::function<bool(QPainter& painter, int row, int column, QSize size)> onCellBackgroundPaint;

    ListModel* listModel() const { return model_; }

signals:
    void change();
    void doubleClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Also told when the vertical scroll bar shows or goes, which changes the room of the columns.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The design widths, narrowed where the list lacks room for them (its scroll bar shows).
    void fitColumns();
    void checkSelection();
    void headingClicked(int column);
    // Runs a change of rows with the selection check held until it is over.
    template <class F>
    void changeRows(F&& f);

    ListModel* model_;
    std::vector<Qt::SortOrder> sortDirections_;
    QList<int> designWidths_;
    int fittedTo_ = -1;  // the room the columns were last fitted to
    int sortedColumn_ = -1;
    int lastIndex_ = -1;
    quint64 selectedSerial_ = 0;  // 0: none
    bool changingRows_ = false;
};

}  // namespace platform
