#pragma once

#include "channel_frame.h"
#include "graph_channel.h"
#include "graph_navigation.h"
#include "graph_tables.h"

#include "core/ui/form_window.h"

#include <array>
#include <cstdint>
#include <optional>

class CrtScreen;
class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTimer;
class UpDownArrows;

// The four-channel graph of one vehicle's log records over an oscilloscope
// screen: tank level, engine speed, road speed and the sensor's tank level.
// One block of records is loaded at a time; the view shows 720 pixel columns
// of it at 1 to 10 samples a column.
class PelmoraGraph : public FormWindow {
    Q_OBJECT
public:
    PelmoraGraph();

    // Handlers, one per control event; the channel ones take their channel.
    void Chk_Click(GraphChannel channel);
    void Cmdpiu_ScalaY_Click(GraphChannel channel);
    void Cmdmeno_ScalaY_Click(GraphChannel channel);
    void Cmdpiu_OffsetY_Click(GraphChannel channel);
    void Cmdmeno_OffsetY_Click(GraphChannel channel);
    void Cmdpiu_x_Click();
    void Cmdmeno_x_Click();
    void Cmb_Targa_Click();
    void Cmd_carica_Click();
    void Cmd_Play_Click();
    void Cmd_Stop_Click();
    void Tmr_Play_Timer();
    // px: the pointer in pixels from the screen picture's left edge.
    void Img_CRT_MouseDown(Qt::MouseButton button, double px);
    void Img_CRT_MouseMove(Qt::MouseButtons buttons, double px);
    void Img_CRT_MouseUp(Qt::MouseButton button, double px);

    // Loads the block from a 0-based row of the database in use. False, with
    // the tables as they were and after telling the user why, when there is
    // none, another action holds the log table, or it cannot be opened.
    bool Carica4hGrafico(double StartRow);
    // Opens the log database at the path, loads the samples from the row and
    // closes it again: the count of records read, or nothing when it cannot
    // be opened.
    std::optional<int16_t> LoadSamplesFrom(const QString& path, double startRow);
    // Puts the view where a load from at.startRow shows the row asked for.
    void ShowFrom(const RowView& at);
    // The full redraw: the bare picture, the time labels, the red marks and
    // the curves of the checked channels.
    void Disegna_Grafici_Selezionati();
    // The value axis in the channel's scale, offset, colour and unit, then a
    // fresh redraw.
    void LabelY(GraphChannel channel);

    CrtScreen* Img_CRT = nullptr;
    QWidget* Shape1 = nullptr;
    QWidget* Shape2 = nullptr;
    QWidget* Shape3 = nullptr;
    QLabel* LblYMax = nullptr;
    QLabel* LblYmedmax = nullptr;
    QLabel* LblYmed = nullptr;
    QLabel* LblYminmed = nullptr;
    QLabel* LblYmin = nullptr;
    QLabel* Lblunit = nullptr;
    QLabel* LblXmin = nullptr;
    QLabel* LblXminmed = nullptr;
    QLabel* LblXmed = nullptr;
    QLabel* LblXmedmax = nullptr;
    QLabel* LblXmax = nullptr;
    QPushButton* Cmdpiu_x = nullptr;
    QLineEdit* Txtscalax = nullptr;
    QPushButton* Cmdmeno_x = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line3 = nullptr;
    std::array<ChannelControls, kChannelCount> Channels;
    QGroupBox* FrmTime = nullptr;
    QLineEdit* Txt_punt_orario = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Txt_DisplayStartH = nullptr;
    UpDownArrows* UpD_DisplayStartH = nullptr;
    QLineEdit* Txt_DisplayStartMin = nullptr;
    UpDownArrows* UpD_DisplayStartMin = nullptr;
    QLineEdit* Txt_dacaricare = nullptr;
    QDateEdit* DTP_DisplayStartDate = nullptr;
    QPushButton* Cmd_carica = nullptr;
    QPushButton* Cmd_Play = nullptr;
    QPushButton* Cmd_Stop = nullptr;
    QTimer* Tmr_Play = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cmb_Targa = nullptr;
    QLabel* Lbl_DB = nullptr;
    QLineEdit* Txt_NomeDBGraph = nullptr;
    QGroupBox* FrmLogo = nullptr;
    QLabel* Picture2 = nullptr;
    QPushButton* Cmd_Close = nullptr;
    QAction* Mnu_File = nullptr;
    QAction* Mnu_opzioni = nullptr;

    // The window's own variables: they outlive a close until the next load.
    GraphSamples Samples;
    std::array<ChannelScale, kChannelCount> Scales;
    std::array<PixelTable, kChannelCount> Pixels{}; // PixelsC1 to PixelsC4
    PixelTable RedMarks{};
    GraphView View;
    // The database in use. The design kept it in the file name of an
    // open-file dialog that was never shown, a control, so it starts empty at
    // every load.
    QString CmdOpenDBGraph;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
    void Form_Unload() override;

private:
    void CreatePlotControls(QWidget* surface);
    void CreateNavigationControls(QWidget* surface);
    void CreateVehicleControls(QWidget* surface);
    void Connect();

    // The window's clear operation: erases everything drawn at run time.
    void ClearDrawing();
    void Disegna_Grafici_Selezionati_CTemp(QPainter& painter);
    void ShowScale(GraphChannel channel);
    void ShowOffset(GraphChannel channel);
    void ShowZoom();
    // Takes the view where a drag step or a replay tick leads, loading the
    // block that a flip needs; a flip that cannot load keeps the view at the
    // edge of its block and ends a replay.
    void MoveView(const ViewStep& step);

    // A flip of this drag or replay could not load, and the user was told.
    bool flipRefused_ = false;

    std::array<QLabel*, 5> ValueLabels() const; // at the heights 0 to 400
    std::array<QLabel*, 5> TimeLabels() const;  // at x 32 to 752
};
