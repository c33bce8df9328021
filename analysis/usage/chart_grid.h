#pragma once

#include <QTableWidget>

// The month chart's grid: a table whose row 0 and column 0 are fixed header
// cells. A left press on a cell makes it the current cell and one end of the
// selection; a left press on a row's header cell selects the whole row, from
// its first cell (the current cell) to its last; dragging with the left
// button held moves the selection's other end to the cell under the pointer.
// Other buttons leave the cells alone. The
// window hears of every press, move and release after the grid has handled it.
class ChartGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ChartGrid(QWidget* parent = nullptr);

    // The cell at the other end of the selection from the current cell; the
    // current cell itself until a drag moves it.
    int SelectionEndRow() const { return endRow_; }
    int SelectionEndColumn() const { return endColumn_; }

    // A header cell's text, on the header cells' grey.
    void SetFixedText(int row, int column, const QString& text);
    // The background of a cell; cells outside the grid are left alone.
    void SetCellColour(int row, int column, const QColor& colour);
    // No colour for a cell that was never painted.
    QColor CellColour(int row, int column) const;

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseMove(Qt::MouseButtons buttons);
    void MouseUp(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* Cell(int row, int column);
    bool IsBodyCell(int row, int column) const;
    // Selects the cells between the current cell and the given one.
    void ExtendSelection(int row, int column);

    int endRow_ = -1;
    int endColumn_ = -1;
};
