/*
 * Gives usage-chart tests a fresh application folder and helpers that act as the user. Open shows
 * the chart window, Choose picks list entries, Analyse clicks Analizza, and Press, MoveTo, Release
 * and Click send mouse events to the centre of a grid cell. Seconds and Joined build the log
 * records that tests write, and CellsColoured reads back which cells a colour marks.
 */
#pragma once

#include "support/app_folder_test.h"
#include "support/list_picking.h"

#include "analysis/usage/chart_grid.h"
#include "analysis/usage/pelmora_analisi_utilizzo2.h"
#include "consumption/log_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <set>
#include <tuple>

using Cell = std::tuple<int, int>; // row, column

// The usage chart on a fresh application folder, with helpers that act as the
// user does: choosing from the lists, pressing buttons, using the mouse on
// the grid.
class UsageWindowTest : public AppFolderTest {
protected:
    PelmoraAnalisiUtilizzo2& Open()
    {
        Form<PelmoraAnalisiUtilizzo2>().Show();
        return Form<PelmoraAnalisiUtilizzo2>();
    }

    static void Choose(QComboBox* list, const QString& text) { PickFromList(list, text); }

    static void ChooseMonth(PelmoraAnalisiUtilizzo2& w, int month, int year)
    {
        // The month is 1-based: month 2 picks entry 1, whatever text the language gives it.
        Choose(w.Cmb_mese, w.Cmb_mese->itemText(month - 1));
        Choose(w.Cmb_anno, QString::number(year));
    }

    static void Analyse(PelmoraAnalisiUtilizzo2& w) { QTest::mouseClick(w.Cmd_TrackMese, Qt::LeftButton); }

    // One record a second over the span, both ends included.
    static std::vector<LogRecord> Seconds(DateTime first, DateTime last)
    {
        std::vector<LogRecord> records;
        // Each second from first to last inclusive; a first later than last gives no records.
        for (DateTime t = first; t <= last; t = t.AddSeconds(1)) {
            LogRecord r;
            // Both time fields of the record hold the same moment.
            r.TimeDate = r.TimeDateLH = t;
            records.push_back(r);
        }
        return records;
    }

    static std::vector<LogRecord> Joined(std::initializer_list<std::vector<LogRecord>> parts)
    {
        // Parts are appended in the given order, with no sorting.
        std::vector<LogRecord> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // The cells of a colour.
    static std::set<Cell> CellsColoured(const ChartGrid& grid, const QColor& colour)
    {
        // Scans every row and column, header row and day-number column included.
        std::set<Cell> cells;
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                if (grid.CellColour(row, column) == colour)
                    cells.insert({row, column});
        return cells;
    }

    static QPoint CellCentre(const ChartGrid& grid, int row, int column)
    {
        // visualRect is in viewport coordinates, which is why the mouse events below go to
        // grid.viewport().
        return grid.visualRect(grid.model()->index(row, column)).center();
    }

    static void Press(ChartGrid& grid, int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(grid.viewport(), button, {}, CellCentre(grid, row, column));
    }
    static void MoveTo(ChartGrid& grid, int row, int column)
    {
        QTest::mouseMove(grid.viewport(), CellCentre(grid, row, column));
    }
    static void Release(ChartGrid& grid, int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(grid.viewport(), button, {}, CellCentre(grid, row, column));
    }
    // Press and release at the same point, with no move between them.
    static void Click(ChartGrid& grid, int row, int column)
    {
        Press(grid, row, column);
        Release(grid, row, column);
    }

    static inline const QColor kGreen{0, 255, 0};
    static inline const QColor kYellow{255, 255, 0};
};
