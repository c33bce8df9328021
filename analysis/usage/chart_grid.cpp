/*
 * A table for the month chart, in which row 0 and column 0 are header cells and the rest are body
 * cells. Presses and drags move the current cell and the tracked end, endRow_ and endColumn_.
 * ExtendSelection then replaces the selection with the rectangle between them, and the window's
 * signals go out afterwards. Cell creates items only when needed, and SetFixedText turns them into
 * grey header cells that cannot be selected.
 */
#include "chart_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

const QColor kFixedCells(192, 192, 192);

// Paints a cell's own colour under the selection's tint, so the marked
// quarter-hours stay visible inside a selected period.
class TintedSelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        // Clearing the selected and focus states makes the base paint draw the cell's own
        // background rather than the style's selection fill. The tint, at alpha 110 of 255, then
        // lets that colour show through.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_Selected) {
            QColor tint = option.palette.color(QPalette::Highlight);
            tint.setAlpha(110);
            painter->fillRect(option.rect, tint);
        }
    }
};

} // namespace

ChartGrid::ChartGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 1 lets the rows and columns be sized down to a single pixel.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TintedSelectionDelegate(this));
    // The signal fires on any change of the current cell, including keyboard moves, so the
    // selection end follows the current cell.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        endRow_ = row;
        endColumn_ = column;
    });
}

bool ChartGrid::IsBodyCell(int row, int column) const
{
    return row >= 1 && row < rowCount() && column >= 1 && column < columnCount();
}

QTableWidgetItem* ChartGrid::Cell(int row, int column)
{
    // Out-of-range cells give null, so SetFixedText and SetCellColour do nothing outside the grid.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setTextAlignment(Qt::AlignCenter);
        setItem(row, column, cell);
    }
    return cell;
}

void ChartGrid::SetFixedText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* cell = Cell(row, column)) {
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setText(text);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell->setBackground(kFixedCells);
    }
}

void ChartGrid::SetCellColour(int row, int column, const QColor& colour)
{
    if (QTableWidgetItem* cell = Cell(row, column))
        cell->setBackground(colour);
}

QColor ChartGrid::CellColour(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    // A cell with no item, or with no brush, gives an invalid QColor.
    return cell && cell->background().style() != Qt::NoBrush ? cell->background().color() : QColor();
}

void ChartGrid::ExtendSelection(int row, int column)
{
    endRow_ = row;
    endColumn_ = column;
    // With the current cell at (5, 10) and the end at (3, 12), this selects rows 3 to 5 and
    // columns 10 to 12.
    const QModelIndex from = model()->index(std::min(row, currentRow()), std::min(column, currentColumn()));
    const QModelIndex to = model()->index(std::max(row, currentRow()), std::max(column, currentColumn()));
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void ChartGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && IsBodyCell(at.row(), at.column())) {
            // Pressing the cell that is already current moves no current
            // cell, yet the end of an earlier drag must not outlive the press.
            setCurrentCell(at.row(), at.column());
            endRow_ = at.row();
            endColumn_ = at.column();
        } else if (at.isValid() && at.column() == 0 && IsBodyCell(at.row(), 1)) {
            setCurrentCell(at.row(), 1);
            ExtendSelection(at.row(), columnCount() - 1);
        }
    }
    // QTableWidget's own press handling is never called, so its built-in selection does not run.
    // The signal goes out for every button.
    emit MouseDown(event->button());
}

void ChartGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        // Requiring a body cell as the current cell keeps a drag from anchoring on a header cell.
        if (at.isValid() && IsBodyCell(at.row(), at.column()) && IsBodyCell(currentRow(), currentColumn()))
            ExtendSelection(at.row(), at.column());
    }
    emit MouseMove(event->buttons());
}

void ChartGrid::mouseReleaseEvent(QMouseEvent* event) { emit MouseUp(event->button()); }
