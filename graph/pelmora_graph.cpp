#include "pelmora_graph.h"

#include "crt_screen.h"
#include "graph_drawing.h"
#include "graph_loader.h"
#include "graph_pictures.h"
#include "graph_render.h"

#include "core/app_folder.h"
#include "core/ui/busy_guard.h"
#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/date_time.h"
#include "core/store/log_table.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "core/ui/up_down_arrows.h"
#include "core/store/vehicle_log_database.h"
#include "core/ui/plate_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

using namespace Funzioni;

namespace {

const QString kNoPlateChosen = QStringLiteral("Selezionare");
const QString kNoDatabase = QStringLiteral("Non hai selezionato il mezzo da analizzare");
// The screen picture's place in the window.
constexpr int kCrtLeft = 22;
constexpr int kCrtTop = 0;
constexpr int kReplayInterval = 250; // ms
constexpr int kRightColumn = 762;

// The figures beside and under the plot, white on the window's grey.
QLabel* AddScaleLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, Qt::Alignment alignment)
{
    auto* label = AddLabel(parent, name, geometry, text, Qt::white);
    label->setAlignment(alignment);
    return label;
}

QWidget* AddFilled(QWidget* parent, const char* name, QRect geometry, const QColor& colour)
{
    auto* shape = AddControl<QWidget>(parent, name, geometry);
    SetBackground(shape, colour);
    return shape;
}

QPushButton* AddImageButton(QWidget* parent, const char* name, QRect geometry, const QImage& picture)
{
    auto* button = AddButton(parent, name, geometry, QString());
    button->setIcon(QPixmap::fromImage(picture));
    button->setIconSize(geometry.size());
    button->setFlat(true);
    return button;
}

} // namespace

PelmoraGraph::PelmoraGraph()
{
    setWindowTitle(QStringLiteral("Pelmoravin - Grafici"));
    // Fixed single border: a close box but no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
}

void PelmoraGraph::CreateControls(QWidget* surface)
{
    // The designed outer size, 14,655 x 8,370 twips, less the border, the
    // caption and the menu bar.
    SetDesignSize(14535, 7590);
    SetBackground(surface, WinColor(kDarkGrey));
    CreatePlotControls(surface);
    for (int c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<GraphChannel>(c);
        Channels[c] = AddChannelFrame(surface, Design(channel), QPoint(kRightColumn, c * (kChannelFrameHeight + 2)));
    }
    CreateNavigationControls(surface);
    CreateVehicleControls(surface);
    Mnu_File = AddMenu(this, "Mnu_File", QStringLiteral("File"));
    Mnu_opzioni = AddMenu(this, "Mnu_opzioni", QStringLiteral("Opzioni"));
    Connect();
}

void PelmoraGraph::CreatePlotControls(QWidget* surface)
{
    Img_CRT = AddControl<CrtScreen>(surface, "Img_CRT", QRect(kCrtLeft, kCrtTop, kCrtWidth, kCrtHeight));
    const QColor black(0, 0, 0);
    Shape1 = AddFilled(surface, "Shape1", QRect(kCrtLeft, 0, 9, kCrtHeight), black);
    Shape2 = AddFilled(surface, "Shape2", QRect(kCrtLeft, 402, kCrtWidth + 10, 8), black);
    Shape3 = AddFilled(surface, "Shape3", QRect(kPlotRight, 0, 10, kCrtHeight), black);

    // Right-aligned beside the plot, centred on their heights.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    LblYMax = AddScaleLabel(surface, "LblYMax", QRect(0, 0, 30, 14), QStringLiteral("400"), right);
    LblYmedmax = AddScaleLabel(surface, "LblYmedmax", QRect(0, 93, 30, 14), QStringLiteral("300"), right);
    LblYmed = AddScaleLabel(surface, "LblYmed", QRect(0, 193, 30, 14), QStringLiteral("200"), right);
    LblYminmed = AddScaleLabel(surface, "LblYminmed", QRect(0, 293, 30, 14), QStringLiteral("100"), right);
    LblYmin = AddScaleLabel(surface, "LblYmin", QRect(0, 393, 30, 14), QStringLiteral("0"), right);
    Lblunit = AddScaleLabel(surface, "Lblunit", QRect(0, 16, 30, 14), QStringLiteral("unit"), right);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto timeLabel = [&](const char* name, int centre) {
        return AddScaleLabel(surface, name, QRect(centre - 56, 411, 112, 14), QLatin1String(name), centred);
    };
    LblXmin = timeLabel("LblXmin", 58);
    LblXminmed = timeLabel("LblXminmed", 212);
    LblXmed = timeLabel("LblXmed", 392);
    LblXmedmax = timeLabel("LblXmedmax", 572);
    LblXmax = timeLabel("LblXmax", 752);

    // A bracket under the first grid column, with the time it spans.
    const QColor white(255, 255, 255);
    Line1 = AddFilled(surface, "Line1", QRect(kPlotLeft, 432, 1, 6), white);
    Line2 = AddFilled(surface, "Line2", QRect(kPlotLeft, 437, 89, 1), white);
    Line3 = AddFilled(surface, "Line3", QRect(kPlotLeft + 88, 432, 1, 6), white);
    Cmdpiu_x = AddButton(surface, "Cmdpiu_x", QRect(24, 444, 22, 22), QStringLiteral("+"));
    Txtscalax = AddReadOnlyBox(surface, "Txtscalax", QRect(48, 444, 58, 22), QString());
    Txtscalax->setAlignment(Qt::AlignCenter);
    Cmdmeno_x = AddButton(surface, "Cmdmeno_x", QRect(108, 444, 22, 22), QStringLiteral("-"));

    for (QLabel* label : ValueLabels())
        label->raise();
    Lblunit->raise();
}

void PelmoraGraph::CreateNavigationControls(QWidget* surface)
{
    FrmTime = AddFrame(surface, "FrmTime", QRect(kRightColumn, 346, kChannelFrameWidth, 50), QStringLiteral("Orario"),
                       Qt::white);
    Txt_punt_orario = AddReadOnlyBox(FrmTime, "Txt_punt_orario", QRect(6, 20, 192, 22), QString());

    Frame1 = AddFrame(surface, "Frame1", QRect(140, 428, 250, 74), QStringLiteral("Vai a:"), Qt::white);
    Txt_DisplayStartH = AddTextBox(Frame1, "Txt_DisplayStartH", QRect(8, 18, 26, 22), QStringLiteral("00"));
    UpD_DisplayStartH = AddControl<UpDownArrows>(Frame1, "UpD_DisplayStartH", QRect(34, 18, 14, 22));
    Txt_DisplayStartMin = AddTextBox(Frame1, "Txt_DisplayStartMin", QRect(54, 18, 26, 22), QStringLiteral("00"));
    UpD_DisplayStartMin = AddControl<UpDownArrows>(Frame1, "UpD_DisplayStartMin", QRect(80, 18, 14, 22));
    Txt_dacaricare = AddTextBox(Frame1, "Txt_dacaricare", QRect(100, 18, 30, 22), QStringLiteral("0"));
    DTP_DisplayStartDate = AddDatePicker(Frame1, "DTP_DisplayStartDate", QRect(8, 45, 110, 22));
    Cmd_carica = AddButton(Frame1, "Cmd_carica", QRect(140, 42, 100, 26), QStringLiteral("Carica"));

    const QRect replay(398, 434, 42, 42);
    Cmd_Play = AddImageButton(surface, "Cmd_Play", replay, PlayPicture(replay.size()));
    Cmd_Stop = AddImageButton(surface, "Cmd_Stop", replay, StopPicture(replay.size()));
    Cmd_Stop->hide();
    Tmr_Play = new QTimer(surface);
    Tmr_Play->setObjectName(QStringLiteral("Tmr_Play"));
    Tmr_Play->setInterval(kReplayInterval);
}

void PelmoraGraph::CreateVehicleControls(QWidget* surface)
{
    Label1 = AddLabel(surface, "Label1", QRect(448, 434, 116, 20), QStringLiteral("Mezzo da analizzare :"), Qt::white);
    Cmb_Targa = AddControl<QComboBox>(surface, "Cmb_Targa", QRect(566, 432, 150, 22));
    SetUpPlateList(Cmb_Targa, kNoPlateChosen, [this] { Cmb_Targa_Click(); });
    Lbl_DB = AddLabel(surface, "Lbl_DB", QRect(448, 462, 116, 20), QStringLiteral("DataBase :"), Qt::white);
    Txt_NomeDBGraph = AddReadOnlyBox(surface, "Txt_NomeDBGraph", QRect(566, 460, 190, 22), QStringLiteral("Text1"));

    FrmLogo = AddFrame(surface, "FrmLogo", QRect(kRightColumn + 6, 428, 118, 74), QString(), Qt::white);
    Picture2 = AddControl<QLabel>(FrmLogo, "Picture2", QRect(4, 12, 110, 56));
    Picture2->setPixmap(QPixmap(AppPath(QStringLiteral("images/logo_main.bmp"))));
    Picture2->setScaledContents(true);
    const QRect close(kRightColumn + 130, 444, 70, 44);
    Cmd_Close = AddImageButton(surface, "Cmd_Close", close, ClosePicture(close.size()));
}

void PelmoraGraph::Connect()
{
    for (int c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<GraphChannel>(c);
        const ChannelControls& controls = Channels[c];
        connect(controls.Chk, &QCheckBox::clicked, this, [this, channel] { Chk_Click(channel); });
        connect(controls.Cmdpiu_ScalaY, &QPushButton::clicked, this, [this, channel] { Cmdpiu_ScalaY_Click(channel); });
        connect(controls.Cmdmeno_ScalaY, &QPushButton::clicked, this,
                [this, channel] { Cmdmeno_ScalaY_Click(channel); });
        connect(controls.Cmdpiu_OffsetY, &QPushButton::clicked, this,
                [this, channel] { Cmdpiu_OffsetY_Click(channel); });
        connect(controls.Cmdmeno_OffsetY, &QPushButton::clicked, this,
                [this, channel] { Cmdmeno_OffsetY_Click(channel); });
    }
    connect(Cmdpiu_x, &QPushButton::clicked, this, [this] { Cmdpiu_x_Click(); });
    connect(Cmdmeno_x, &QPushButton::clicked, this, [this] { Cmdmeno_x_Click(); });
    connect(Cmd_carica, &QPushButton::clicked, this, [this] { Cmd_carica_Click(); });
    connect(Cmd_Play, &QPushButton::clicked, this, [this] { Cmd_Play_Click(); });
    connect(Cmd_Stop, &QPushButton::clicked, this, [this] { Cmd_Stop_Click(); });
    connect(Tmr_Play, &QTimer::timeout, this, [this] { Tmr_Play_Timer(); });
    connect(Img_CRT, &CrtScreen::MouseDown, this, [this](Qt::MouseButton b, double px) { Img_CRT_MouseDown(b, px); });
    connect(Img_CRT, &CrtScreen::MouseMove, this, [this](Qt::MouseButtons b, double px) { Img_CRT_MouseMove(b, px); });
    connect(Img_CRT, &CrtScreen::MouseUp, this, [this](Qt::MouseButton b, double px) { Img_CRT_MouseUp(b, px); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
}

void PelmoraGraph::Form_Load()
{
    setFixedSize(size());
    View.ScalaX = 1;
    ShowZoom();
    for (int c = 0; c < kChannelCount; ++c) {
        const auto channel = static_cast<GraphChannel>(c);
        Scales[c] = DefaultScale(Design(channel));
        ShowScale(channel);
        ShowOffset(channel);
    }
    View.BlockIndex = 0;
    CmdOpenDBGraph.clear();
    FillVehicleCombo(3);
}

// The replay timer goes with the controls, so the replay ends with it and
// Play works again after the next load.
void PelmoraGraph::Form_Unload() { View.PlayState = 0; }

void PelmoraGraph::ShowScale(GraphChannel channel)
{
    Channels[channel].Txt_ScalaY->setText(ScaleText(Scales[channel].ScalaY));
}

void PelmoraGraph::ShowOffset(GraphChannel channel)
{
    Channels[channel].Txt_OffsetY->setText(OffsetText(Scales[channel].OffsetY));
}

void PelmoraGraph::ShowZoom() { Txtscalax->setText(ZoomText(View.ScalaX)); }

void PelmoraGraph::Chk_Click(GraphChannel channel)
{
    if (Channels[channel].Chk->isChecked()) {
        LabelY(channel);
        return;
    }
    ClearDrawing();
    Disegna_Grafici_Selezionati();
}

void PelmoraGraph::Cmdpiu_ScalaY_Click(GraphChannel channel)
{
    ScaleUp(Scales[channel]);
    ShowScale(channel);
    LabelY(channel);
}

void PelmoraGraph::Cmdmeno_ScalaY_Click(GraphChannel channel)
{
    ScaleDown(Scales[channel]);
    ShowScale(channel);
    LabelY(channel);
}

void PelmoraGraph::Cmdpiu_OffsetY_Click(GraphChannel channel)
{
    StepOffset(Scales[channel], Design(channel).offsetStep);
    ShowOffset(channel);
    LabelY(channel);
}

void PelmoraGraph::Cmdmeno_OffsetY_Click(GraphChannel channel)
{
    StepOffset(Scales[channel], -Design(channel).offsetStep);
    ShowOffset(channel);
    LabelY(channel);
}

void PelmoraGraph::Cmdpiu_x_Click()
{
    if (View.ScalaX < kMaxZoom)
        ++View.ScalaX;
    ShowZoom();
    ClearDrawing();
    Disegna_Grafici_Selezionati();
}

void PelmoraGraph::Cmdmeno_x_Click()
{
    if (View.ScalaX > kMinZoom)
        --View.ScalaX;
    ShowZoom();
    ClearDrawing();
    Disegna_Grafici_Selezionati();
}

void PelmoraGraph::Cmb_Targa_Click()
{
    if (RefuseWhileBusy())
        return;
    const QString plate = Cmb_Targa->currentText();
    const std::optional<QString> found = FindVehicleLogDatabase(plate);
    if (!found)
        return;
    const QString path = *found;
    // A vehicle newly chosen shows from its first record, in block 0, so
    // dragging forward from there reaches each record in turn and the block
    // number is that of the rows shown, whatever the view held before.
    const RowView first = ViewOfRow(0);
    const std::optional<int16_t> loaded = LoadSamplesFrom(path, first.startRow);
    if (!loaded)
        return;
    Txt_NomeDBGraph->setText(path);
    CmdOpenDBGraph = path;
    ShowFrom(first);
    const int16_t read = *loaded;
    // The tables still hold the vehicle shown before: under this vehicle's
    // name they would mislead.
    if (read == 0)
        ClearSamplesFrom(0, Samples);
    Disegna_Grafici_Selezionati();
    if (read == 0)
        ShowMessage(QStringLiteral("Il database del mezzo targato ") + plate +
                        QStringLiteral(" non contiene dati da visualizzare"),
                    MsgIcon::Exclamation);
}

void PelmoraGraph::Cmd_carica_Click()
{
    if (RefuseWhileBusy())
        return;
    if (CmdOpenDBGraph.isEmpty()) {
        ShowMessage(kNoDatabase, MsgIcon::Exclamation);
        return;
    }
    const std::optional<int> timeOfDay = ParseTimeOfDay(Txt_DisplayStartH->text().trimmed() + u':' +
                                                        Txt_DisplayStartMin->text().trimmed() + QStringLiteral(":00"));
    if (!timeOfDay) {
        ShowMessage(QStringLiteral("Ora o minuto non validi: inserire un'ora da 0 a 23 e un minuto da 0 a 59"),
                    MsgIcon::Exclamation);
        return;
    }
    const QDate date = DTP_DisplayStartDate->date();
    const DateTime at = DateTime::FromParts(date.year(), date.month(), date.day())->AddSeconds(*timeOfDay);
    if (!OpenLogTable(CmdOpenDBGraph))
        return;
    Recordset& logs = *LogsRecordset;
    logs.MoveFirst();
    logs.Find(at.Seconds());
    if (logs.Eof()) {
        CloseLogTable();
        ShowMessage(QStringLiteral("Nessun dato registrato il ") + DateTimeText(at), MsgIcon::Exclamation);
        return;
    }
    // The view shows the record found at its left edge, at the zoom in
    // force, within the block that holds it; the search's table serves the
    // load, so the database is opened once.
    const RowView found = ViewOfRow(logs.AbsolutePosition() - 1);
    LoadGraphSamples(logs, found.startRow, Samples);
    CloseLogTable();
    ShowFrom(found);
    Disegna_Grafici_Selezionati();
}

void PelmoraGraph::ShowFrom(const RowView& at)
{
    View.BlockIndex = at.blockIndex;
    View.BlockStartRow = at.startRow;
    View.WindowStart = at.windowStart;
}

void PelmoraGraph::Cmd_Play_Click()
{
    if (View.PlayState != 0)
        return;
    View.PlayState = 1;
    flipRefused_ = false;
    Tmr_Play->start();
    Cmd_Play->hide();
    Cmd_Stop->show();
}

void PelmoraGraph::Cmd_Stop_Click()
{
    if (View.PlayState != 1)
        return;
    View.PlayState = 0;
    Tmr_Play->stop();
    Cmd_Stop->hide();
    Cmd_Play->show();
}

void PelmoraGraph::Tmr_Play_Timer()
{
    MoveView(ReplayStep(View));
    Disegna_Grafici_Selezionati();
}

void PelmoraGraph::MoveView(const ViewStep& step)
{
    if (!step.flip) {
        View.WindowStart = static_cast<int16_t>(step.start);
        return;
    }
    const BlockFlip& flip = *step.flip;
    // Once told why a flip cannot load, the rest of the drag holds at the
    // edge without asking again.
    if (!flipRefused_ && Carica4hGrafico(flip.startRow)) {
        View.BlockIndex = flip.blockIndex;
        View.BlockStartRow = flip.startRow;
        View.WindowStart = flip.windowStart;
        return;
    }
    flipRefused_ = true;
    View.WindowStart = StartWithoutFlip(flip);
    Cmd_Stop_Click();
}

void PelmoraGraph::Img_CRT_MouseDown(Qt::MouseButton, double px)
{
    flipRefused_ = false;
    Disegna_Grafici_Selezionati();
    const int k = CursorSample(px, View.ScalaX);
    View.CursorX = PointerColumn(px);
    if (CursorReads(k, View.ScalaX)) {
        {
            QPainter painter(&Img_CRT->Canvas());
            painter.translate(-kCrtLeft, -kCrtTop);
            DrawCursorLine(painter, View.CursorX + kCrtLeft);
        }
        Img_CRT->update();
        const int sample = View.WindowStart + k;
        for (int c = 0; c < kChannelCount; ++c) {
            if (Channels[c].Chk->isChecked())
                Channels[c].Txt_punt->setText(PlainNumberText(Samples.Values[c][sample]));
        }
        Txt_punt_orario->setText(Samples.SampleTimes[sample] + QStringLiteral("- el ") +
                                 PlainNumberText(View.BlockStartRow));
    }
    Img_CRT->setCursor(Qt::SizeHorCursor);
}

void PelmoraGraph::Img_CRT_MouseMove(Qt::MouseButtons buttons, double px)
{
    if (buttons != Qt::LeftButton)
        return;
    AppendTraceLog(QStringLiteral("Apertura routin"), 0);
    const int16_t p = PointerColumn(px);
    const ViewStep step = DragStep(View, Samples.SampleCount, p);
    View.CursorX = p;
    MoveView(step);
    Disegna_Grafici_Selezionati();
}

void PelmoraGraph::Img_CRT_MouseUp(Qt::MouseButton, double) { Img_CRT->setCursor(Qt::CrossCursor); }

bool PelmoraGraph::Carica4hGrafico(double StartRow)
{
    if (CmdOpenDBGraph.isEmpty()) {
        ShowMessage(kNoDatabase, MsgIcon::Exclamation);
        return false;
    }
    return !RefuseWhileBusy() && LoadSamplesFrom(CmdOpenDBGraph, StartRow);
}

std::optional<int16_t> PelmoraGraph::LoadSamplesFrom(const QString& path, double startRow)
{
    if (!OpenLogTable(path))
        return std::nullopt;
    const int16_t read = LoadGraphSamples(*LogsRecordset, startRow, Samples);
    CloseLogTable();
    return read;
}

void PelmoraGraph::ClearDrawing() { Img_CRT->Refresh(); }

void PelmoraGraph::Disegna_Grafici_Selezionati()
{
    Img_CRT->Refresh();
    const std::array<QLabel*, 5> timeLabels = TimeLabels();
    for (int k = 0; k < kTimeLabelCount; ++k)
        timeLabels[k]->setText(Samples.SampleTimes[TimeLabelSample(View.WindowStart, View.ScalaX, k)]);
    ComputeRedMarks(Samples.Values[kC3], View.WindowStart, View.ScalaX, RedMarks);
    QPainter painter(&Img_CRT->Canvas());
    painter.translate(-kCrtLeft, -kCrtTop);
    Disegna_Grafici_Selezionati_CTemp(painter);
    for (int c = 0; c < kChannelCount; ++c) {
        if (!Channels[c].Chk->isChecked())
            continue;
        ComputePixels(Samples.Values[c], View.WindowStart, View.ScalaX, Scales[c], Pixels[c]);
        DrawCurve(painter, Pixels[c], View.ScalaX, WinColor(Design(static_cast<GraphChannel>(c)).colour));
    }
    painter.end();
    Img_CRT->update();
}

void PelmoraGraph::Disegna_Grafici_Selezionati_CTemp(QPainter& painter)
{
    AppendTraceLog(QStringLiteral("Start redpen"), 1);
    DrawRedMarks(painter, RedMarks, View.ScalaX);
}

void PelmoraGraph::LabelY(GraphChannel channel)
{
    const QColor colour = WinColor(Design(channel).colour);
    const std::array<QString, kValueLabelCount> texts = ValueAxisTexts(Scales[channel]);
    const std::array<QLabel*, 5> labels = ValueLabels();
    for (int i = 0; i < kValueLabelCount; ++i) {
        SetTextColour(labels[i], colour);
        labels[i]->setText(texts[i]);
    }
    SetTextColour(Lblunit, colour);
    Lblunit->setText(QString::fromUtf8(Design(channel).axisUnit));
    ClearDrawing();
    Disegna_Grafici_Selezionati();
}

std::array<QLabel*, 5> PelmoraGraph::ValueLabels() const { return {LblYmin, LblYminmed, LblYmed, LblYmedmax, LblYMax}; }

std::array<QLabel*, 5> PelmoraGraph::TimeLabels() const { return {LblXmin, LblXminmed, LblXmed, LblXmedmax, LblXmax}; }
