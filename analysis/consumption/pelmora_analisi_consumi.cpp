/*
 * Runs the consumption analysis window. The user picks a vehicle's log database, either by plate
 * from the combo or through a file dialog. ReadDatabaseSpan opens the whole table, shows the span
 * of its records, presets the period controls to that span and closes the table again.
 * Cmd_Analizza2_Click checks the period, reopens the table on that range only and opens the
 * report. AnalisiTotale then hands the recordset, the report and this window, acting as the sink,
 * to AnalysePeriod, which calls back AppendAnomaly, AppendRefuel and Pause. LogsRecordset is only
 * valid between an open call and CloseLogTable. Because Pause processes events, analysing_ and
 * RefuseWhileBusy keep the user from starting anything else in the middle of a run.
 */
#include "pelmora_analisi_consumi.h"

#include "pelmora_analisi_option.h"
#include "period_input.h"
#include "record_span.h"

#include "core/app_folder.h"
#include "core/ui/busy_guard.h"
#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/file_utils.h"
#include "core/ui/window_language.h"
#include "core/store/log_table.h"
#include "core/message_box.h"
#include "core/store/plate_names.h"
#include "core/store/vehicle_log_database.h"
#include "core/ui/open_file_dialog.h"
#include "core/ui/plate_lists.h"
#include "core/ui/up_down_arrows.h"
#include "printing/funzioni_stampa.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Funzioni;

namespace {

// These captions are the design text of the period labels. EstraiDate also uses them as the prefix
// of the dates it shows, so each label keeps its caption in front of the date.
const QString kStartDateCaption = QStringLiteral("Data inizio analisi :");
const QString kEndDateCaption = QStringLiteral("Data fine analisi :");

// The dates the analysis found, one a line.
QPlainTextEdit* AddDateList(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    // The scroll bar is always shown, so the width left for text does not change as lines are
    // added.
    auto* box = AddControl<QPlainTextEdit>(parent, name, left, top, width, height);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

QProgressBar* AddHiddenProgressBar(QWidget* parent, const char* name, int left, int top, int width)
{
    // The bar is 255 twips high. It stays hidden until an analysis shows it.
    auto* bar = AddProgressBar(parent, name, TwipsRect(left, top, width, 255));
    bar->hide();
    return bar;
}

// One end of the period: its caption, date picker, and hour and minute boxes
// with their arrows, laid out from the row's left edge.
void AddPeriodEnd(QWidget* parent, int left, const char* labelName, const QString& caption, const QString& end,
                  QLabel*& label, QDateEdit*& date, QLineEdit*& hour, UpDownArrows*& hourArrows, QLineEdit*& minute,
                  UpDownArrows*& minuteArrows)
{
    // Both ends of the period share this row. Only their left edge differs: 120 for the start and
    // 4560 for the stop.
    constexpr int kTop = 1500;
    // Builds object names that match the members. For example, "Txt_Anal" with the end "Stop" and
    // the suffix "Min" gives "Txt_AnalStopMin".
    const auto named = [&end](const char* prefix, const char* suffix) {
        return QLatin1String(prefix) + end + QLatin1String(suffix);
    };
    // The caption is 255 high and sits 30 twips below the row's top, beside controls that are 315
    // high.
    label = AddLabel(parent, labelName, TwipsRect(left, kTop + 30, 1035, 255), caption);
    date = AddDatePicker(parent, named("DTP_Anal", "Date"), TwipsRect(left + 1080, kTop, 1575, 315));
    hour = AddTextBox(parent, named("Txt_Anal", "H"), TwipsRect(left + 2700, kTop, 435, 315), QStringLiteral("00"));
    // Each arrow pair starts where its box ends. Here that is 2700 + 435 = 3135, and for the
    // minutes it is 3420 + 435 = 3855.
    hourArrows = AddControl<UpDownArrows>(parent, named("UpD_Anal", "H"), TwipsRect(left + 3135, kTop, 240, 315));
    minute = AddTextBox(parent, named("Txt_Anal", "Min"), TwipsRect(left + 3420, kTop, 435, 315), QStringLiteral("00"));
    minuteArrows = AddControl<UpDownArrows>(parent, named("UpD_Anal", "Min"), TwipsRect(left + 3855, kTop, 240, 315));
}

void AppendLine(QPlainTextEdit* box, const QString& line)
{
    // The cursor is moved to the end first, so each line lands after the existing text even if the
    // user has clicked somewhere else in the box.
    box->moveCursor(QTextCursor::End);
    // Each line ends in "\r\n". The box is never cleared here, so the lines from successive runs
    // pile up.
    box->insertPlainText(line + QStringLiteral("\r\n"));
}

} // namespace

PelmoraAnalisiConsumi::PelmoraAnalisiConsumi() { setWindowTitle(QStringLiteral("Pelmoravin - Analisi Consumi")); }

void PelmoraAnalisiConsumi::CreateControls(QWidget* surface)
{
    // The design size, like every rectangle below, is measured in twips.
    SetDesignSize(9600, 8040);

    Label6 = AddLabel(surface, "Label6", TwipsRect(120, 150, 1935, 255), QStringLiteral("Mezzo da analizzare :"));
    SetTag(Label6, QStringLiteral("4000"));
    Cmb_Targa = AddControl<QComboBox>(surface, "Cmb_Targa", 2160, 120, 2415, 315);
    // The selection callback is Cmb_Targa_Click, which looks up the chosen plate's database.
    SetUpPlateList(Cmb_Targa, kNothingChosen, [this] { Cmb_Targa_Click(); });
    Picture2 = AddControl<QLabel>(surface, "Picture2", 5985, 120, 3435, 810);
    // The logo is loaded from the images folder under the application folder.
    Picture2->setPixmap(QPixmap(AppPath(QStringLiteral("images/logo_main.bmp"))));

    Lbl_DB = AddLabel(surface, "Lbl_DB", TwipsRect(120, 570, 1935, 255), QStringLiteral("DataBase :"));
    Txt_NomeDBAnalizze = AddTextBox(surface, "Txt_NomeDBAnalizze", TwipsRect(2160, 540, 3705, 315), QString());
    // Only ReadDatabaseSpan fills this box. Cmd_Analizza2_Click treats an empty box as meaning no
    // vehicle has been chosen.
    Txt_NomeDBAnalizze->setEnabled(false);
    // Beyond the designed width: it shows when the user widens the window.
    Cmd_ApriDati = AddPictureButton(surface, "Cmd_ApriDati", 9720, 510, 1215, 375);
    Cmd_ApriDati->setFlat(false);
    Cmd_ApriDati->setText(QStringLiteral("Apri..."));
    Cmd_ApriDati->setToolTip(QStringLiteral("Apri un database"));

    Label1 = AddLabel(surface, "Label1", TwipsRect(120, 1050, 1935, 255), QStringLiteral("Dati disponibili dal:"));
    SetTag(Label1, QStringLiteral("4001"));
    Txt_DBdal = AddTextBox(surface, "Txt_DBdal", TwipsRect(2160, 1020, 2295, 315), QString());
    // The span boxes are for display only. EstraiDateDB fills them from the first and last record.
    Txt_DBdal->setEnabled(false);
    Label3 = AddLabel(surface, "Label3", TwipsRect(4560, 1050, 495, 255), QStringLiteral("al:"));
    SetTag(Label3, QStringLiteral("4002"));
    Txt_DBal = AddTextBox(surface, "Txt_DBal", TwipsRect(5100, 1020, 2295, 315), QString());
    Txt_DBal->setEnabled(false);

    // The period row and the result labels are laid out by their own methods. The buttons and the
    // menu follow.
    CreatePeriodControls(surface);
    CreateResultControls(surface);

    Cmd_Analizza2 = AddPictureButton(surface, "Cmd_Analizza2", 120, 7290, 1965, 615);
    Cmd_Print = AddPictureButton(surface, "Cmd_Print", 2205, 7290, 1965, 615);
    Cmd_Print->setFlat(false);
    Cmd_Print->setText(QStringLiteral("Stampa"));
    Cmd_Close = AddPictureButton(surface, "Cmd_Close", 7515, 7290, 1965, 615);

    Mnu_opzioni = AddMenu(this, "Mnu_opzioni", QStringLiteral("Opzioni"));
    SetIndex(Mnu_opzioni, 1001);

    // Connect dereferences the buttons, the arrows and the menu, so it must run after all of them
    // have been created.
    Connect();
}

void PelmoraAnalisiConsumi::CreatePeriodControls(QWidget* surface)
{
    AddPeriodEnd(surface, 120, "Label4", QStringLiteral("Analisi dal:"), QStringLiteral("Start"), Label4,
                 DTP_AnalStartDate, Txt_AnalStartH, UpD_AnalStartH, Txt_AnalStartMin, UpD_AnalStartMin);
    AddPeriodEnd(surface, 4560, "Label5", QStringLiteral("Analisi al:"), QStringLiteral("Stop"), Label5,
                 DTP_AnalStopDate, Txt_AnalStopH, UpD_AnalStopH, Txt_AnalStopMin, UpD_AnalStopMin);
    Lbl_StartDate = AddLabel(surface, "Lbl_StartDate", TwipsRect(120, 1980, 4500, 255), kStartDateCaption);
    Lbl_endDate = AddLabel(surface, "Lbl_endDate", TwipsRect(4740, 1980, 4740, 255), kEndDateCaption);
}

void PelmoraAnalisiConsumi::CreateResultControls(QWidget* surface)
{
    // The results form two label columns on a grid. Row n sits at 2400 + n × 300, so row 7 lies at
    // 4500 to 4755, above the list titles at 4920.
    constexpr int kLeft = 120, kLeftWidth = 4500, kRight = 4740, kRightWidth = 4740;
    constexpr int kTop = 2400, kRow = 300, kHeight = 255;
    const auto left = [&](const char* name, int row, const QString& text) {
        return AddLabel(surface, name, TwipsRect(kLeft, kTop + row * kRow, kLeftWidth, kHeight), text);
    };
    const auto right = [&](const char* name, int row, const QString& text) {
        return AddLabel(surface, name, TwipsRect(kRight, kTop + row * kRow, kRightWidth, kHeight), text);
    };
    // The left column holds the figures that come from speed and time, together with the mean
    // consumption.
    Llb_NumeroAccensioni = left("Llb_NumeroAccensioni", 0, QStringLiteral("Numero accensioni :"));
    Lbl_CamionAcceso = left("Lbl_CamionAcceso", 1, QStringLiteral("Tempo motore acceso :"));
    Lbl_CamionAccesoMarcia = left("Lbl_CamionAccesoMarcia", 2, QStringLiteral("Tempo in marcia :"));
    Lbl_KmPercorsi = left("Lbl_KmPercorsi", 3, QStringLiteral("Kilometri percorsi calcolati :"));
    Lbl_velocitamedia = left("Lbl_velocitamedia", 4, QStringLiteral("Velocità media marcia :"));
    Lbl_VelocitaMax_Periodo = left("Lbl_VelocitaMax_Periodo", 5, QStringLiteral("Velocità massima :"));
    Lbl_NVelocitaallerta = left("Lbl_NVelocitaallerta", 6, QStringLiteral("N° Volte sopra velocità allerta :"));
    Lbl_ConsumoMedMarcia = left("Lbl_ConsumoMedMarcia", 7, QStringLiteral("Consumo medio marcia"));
    // The right column holds the litres and the dashboard's kilometre and litre counters.
    Lbl_GasolioConsumato = right("Lbl_GasolioConsumato", 0, QStringLiteral("Litri gasolio consumati :"));
    Lbl_GasolioConsumatoMarcia = right("Lbl_GasolioConsumatoMarcia", 1, QStringLiteral("Litri gasolio  in marcia :"));
    Lbl_KmInitCrusco = right("Lbl_KmInitCrusco", 2, QStringLiteral("Kilometri iniziali cruscotto:"));
    Lbl_KmFinCrusco = right("Lbl_KmFinCrusco", 3, QStringLiteral("Kilometri finali cruscotto:"));
    Lbl_KmPercorsiCrusco = right("Lbl_KmPercorsiCrusco", 4, QStringLiteral("Kilometri percorsi cruscotto:"));
    Lbl_Linizialicrusco = right("Lbl_Linizialicrusco", 5, QStringLiteral("ContaLitri iniziali cruscotto:"));
    Lbl_Lfinalicrusco = right("Lbl_Lfinalicrusco", 6, QStringLiteral("ContaLitri finali cruscotto:"));
    Lbl_LitriConsumatiCrusco = right("Lbl_LitriConsumatiCrusco", 7, QStringLiteral("Litri consumati cruscotto:"));

    Label2 =
        AddLabel(surface, "Label2", TwipsRect(kLeft, 4920, kLeftWidth, kHeight), QStringLiteral("Possibili carichi:"));
    // The lists reach from 5220 down to 6720, just above the progress bars at 6840.
    Txt_datecarico = AddDateList(surface, "Txt_datecarico", kLeft, 5220, kLeftWidth, 1500);
    Lbl_CarburanteFinale = AddLabel(surface, "Lbl_CarburanteFinale", TwipsRect(kRight, 4920, kRightWidth, kHeight),
                                    QStringLiteral("Possibili anomalie :"));
    Txt_datesospette = AddDateList(surface, "Txt_datesospette", kRight, 5220, kRightWidth, 1500);

    // Prb_Analisi sits under the refuel list and Prb_running under the anomaly list. Pause moves
    // only Prb_running.
    Prb_Analisi = AddHiddenProgressBar(surface, "Prb_Analisi", kLeft, 6840, kLeftWidth);
    Prb_running = AddHiddenProgressBar(surface, "Prb_running", kRight, 6840, kRightWidth);
}

void PelmoraAnalisiConsumi::Connect()
{
    connect(Cmd_ApriDati, &QPushButton::clicked, this, [this] { Cmd_ApriDati_Click(); });
    connect(Cmd_Analizza2, &QPushButton::clicked, this, [this] { Cmd_Analizza2_Click(); });
    connect(Cmd_Print, &QPushButton::clicked, this, [this] { Cmd_Print_Click(); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
    connect(Mnu_opzioni, &QAction::triggered, this, [this] { Mnu_opzioni_Click(); });
    // Each arrow pair is wired to its own handler, and each handler steps only its own kept value
    // and box.
    connect(UpD_AnalStartH, &UpDownArrows::DownClick, this, [this] { UpD_AnalStartH_DownClick(); });
    connect(UpD_AnalStartH, &UpDownArrows::UpClick, this, [this] { UpD_AnalStartH_UpClick(); });
    connect(UpD_AnalStartMin, &UpDownArrows::DownClick, this, [this] { UpD_AnalStartMin_DownClick(); });
    connect(UpD_AnalStartMin, &UpDownArrows::UpClick, this, [this] { UpD_AnalStartMin_UpClick(); });
    connect(UpD_AnalStopH, &UpDownArrows::DownClick, this, [this] { UpD_AnalStopH_DownClick(); });
    connect(UpD_AnalStopH, &UpDownArrows::UpClick, this, [this] { UpD_AnalStopH_UpClick(); });
    connect(UpD_AnalStopMin, &UpDownArrows::DownClick, this, [this] { UpD_AnalStopMin_DownClick(); });
    connect(UpD_AnalStopMin, &UpDownArrows::UpClick, this, [this] { UpD_AnalStopMin_UpClick(); });
}

void PelmoraAnalisiConsumi::Form_Load()
{
    // Clearing the name here means the dialog's remembered name lasts only while the window stays
    // loaded.
    openFileName_.clear();
    ApplyCurrentLanguage(this);
    LoadButtonFace(Cmd_Analizza2, QStringLiteral("analyze"));
    LoadButtonFace(Cmd_Close, QStringLiteral("Close"));
    FillVehicleCombo(2);
}

// The run holds the log table and the report file across its pauses.
bool PelmoraAnalisiConsumi::CanUnload() { return !(analysing_ && RefuseWhileBusy()); }

void PelmoraAnalisiConsumi::Cmb_Targa_Click()
{
    // During a run the table and the report are held open, so picking a new database is refused.
    if (RefuseWhileBusy())
        return;
    // If no database is found for the plate, nothing is opened and the window stays as it was.
    if (const std::optional<QString> path = FindVehicleLogDatabase(Cmb_Targa->currentText()))
        ReadDatabaseSpan(*path);
}

void PelmoraAnalisiConsumi::Cmd_ApriDati_Click()
{
    if (RefuseWhileBusy())
        return;
    const QString logFolder = AppPath(QStringLiteral("Log"));
    // The dialog starts in the Log folder when that folder exists, and otherwise in DATA.
    const QString startFolder = IsDirectory(logFolder) ? logFolder : AppPath(QStringLiteral("DATA"));
    // A cancelled dialog keeps the name chosen before.
    if (const QString chosen = ShowOpenFileDialog(this, startFolder, openFileName_); !chosen.isEmpty())
        openFileName_ = chosen;
    // The name is empty only when no file has been chosen in this or any earlier use of the
    // dialog.
    if (openFileName_.isEmpty()) {
        ShowMessage(QStringLiteral("Non hai dato un nome al file"), MsgIcon::Exclamation);
        return;
    }
    ReadDatabaseSpan(openFileName_);
}

// The options window edits the alert levels that the analysis reads.
void PelmoraAnalisiConsumi::Mnu_opzioni_Click() { Form<PelmoraAnalisiOption>().Show(); }

void PelmoraAnalisiConsumi::Cmd_Print_Click()
{
    using namespace Funzioni_Stampa;
    // The labels as they stand: before any analysis, their design captions.
    const ConsumptionReportTexts texts{
        Cmb_Targa->currentText(),
        Lbl_StartDate->text(),
        Lbl_endDate->text(),
        {Lbl_CamionAcceso->text(), Lbl_CamionAccesoMarcia->text(), Lbl_GasolioConsumato->text(),
         Lbl_GasolioConsumatoMarcia->text(), Lbl_ConsumoMedMarcia->text(), Lbl_velocitamedia->text(),
         Lbl_KmInitCrusco->text(), Lbl_KmFinCrusco->text(), Lbl_KmPercorsiCrusco->text()},
    };
    // The page setup, the header and the body are printed in that order inside one print job named
    // after the plate.
    PrintReport(texts.plate, [&] {
        SetupReportPage();
        PrintReportHeader();
        PrintConsumptionReport(texts);
    });
}

void PelmoraAnalisiConsumi::ReadDatabaseSpan(const QString& path)
{
    // The box names the database only once it has opened as a log database,
    // so a wrong file leaves the window as it was.
    if (!OpenLogTable(path))
        return;
    Txt_NomeDBAnalizze->setText(path);
    // The order matters: EstraiDateAnalisi reads DBStartDate and DBStopDate, which EstraiDateDB
    // has just set. On an empty database those two keep their earlier values, and the period
    // controls are filled from them.
    EstraiDateDB();
    EstraiDateAnalisi();
    // The table stays open only while the span is being read. Each analysis reopens it on its own
    // range.
    CloseLogTable();
}

void PelmoraAnalisiConsumi::EstraiDateDB()
{
    // This needs LogsRecordset to be open on the whole database, which ReadDatabaseSpan ensures.
    const std::optional<RecordSpan> span = ReadRecordSpan(*LogsRecordset);
    if (!span) {
        ShowMessage(QStringLiteral("Database vuoto - Errore 1"), MsgIcon::Exclamation);
        return;
    }
    Txt_DBdal->setText(DateTimeText(span->first));
    DBStartDate = span->first;
    Txt_DBal->setText(DateTimeText(span->last));
    DBStopDate = span->last;
}

void PelmoraAnalisiConsumi::EstraiDateAnalisi()
{
    // The boxes show the hour and minute as numbers, and the kept values below are where the
    // arrows start stepping from.
    Txt_AnalStartH->setText(NumberText(DBStartDate.Hour()));
    Txt_AnalStartMin->setText(NumberText(DBStartDate.Minute()));
    SetPickerDate(DTP_AnalStartDate, DBStartDate);
    // The kept values are int16_t because StepArrow steps them by reference.
    AnalStartH = static_cast<int16_t>(DBStartDate.Hour());
    AnalStartMin = static_cast<int16_t>(DBStartDate.Minute());

    Txt_AnalStopH->setText(NumberText(DBStopDate.Hour()));
    Txt_AnalStopMin->setText(NumberText(DBStopDate.Minute()));
    SetPickerDate(DTP_AnalStopDate, DBStopDate);
    AnalStopH = static_cast<int16_t>(DBStopDate.Hour());
    AnalStopMin = static_cast<int16_t>(DBStopDate.Minute());
}

void PelmoraAnalisiConsumi::EstraiDate()
{
    // The recordset here covers only the analysis period. An empty result means no records fall
    // inside the chosen dates, and the labels keep their previous text.
    const std::optional<RecordSpan> span = ReadRecordSpan(*LogsRecordset);
    if (!span) {
        ShowMessage(QStringLiteral("Record non presenti, controllare date selezionate"), MsgIcon::Exclamation);
        return;
    }
    Lbl_StartDate->setText(kStartDateCaption + DateTimeText(span->first));
    Lbl_endDate->setText(kEndDateCaption + DateTimeText(span->last));
}

void PelmoraAnalisiConsumi::StepArrow(QLineEdit* box, int16_t& kept, int16_t last, int step)
{
    // Only the kept value is stepped, never the box's text. If the user types into a box, the
    // arrows still step from the last kept value, and the typed text is overwritten.
    kept = StepWrapped(kept, step, last);
    box->setText(NumberText(kept));
}

// The hours are bounded by kLastHour and the minutes by kLastMinute.
void PelmoraAnalisiConsumi::UpD_AnalStartH_DownClick() { StepArrow(Txt_AnalStartH, AnalStartH, kLastHour, -1); }
void PelmoraAnalisiConsumi::UpD_AnalStartH_UpClick() { StepArrow(Txt_AnalStartH, AnalStartH, kLastHour, +1); }
void PelmoraAnalisiConsumi::UpD_AnalStartMin_DownClick() { StepArrow(Txt_AnalStartMin, AnalStartMin, kLastMinute, -1); }
void PelmoraAnalisiConsumi::UpD_AnalStartMin_UpClick() { StepArrow(Txt_AnalStartMin, AnalStartMin, kLastMinute, +1); }
void PelmoraAnalisiConsumi::UpD_AnalStopH_DownClick() { StepArrow(Txt_AnalStopH, AnalStopH, kLastHour, -1); }
void PelmoraAnalisiConsumi::UpD_AnalStopH_UpClick() { StepArrow(Txt_AnalStopH, AnalStopH, kLastHour, +1); }
void PelmoraAnalisiConsumi::UpD_AnalStopMin_DownClick() { StepArrow(Txt_AnalStopMin, AnalStopMin, kLastMinute, -1); }
void PelmoraAnalisiConsumi::UpD_AnalStopMin_UpClick() { StepArrow(Txt_AnalStopMin, AnalStopMin, kLastMinute, +1); }

bool PelmoraAnalisiConsumi::ReadPeriod()
{
    // Each entry pairs a box with its upper bound and the message to show when the box is
    // rejected.
    struct Box {
        const QLineEdit* box;
        int last;
        const char* message;
    };
    const Box boxes[] = {
        {Txt_AnalStartH, kLastHour, "Ora di inizio analisi non valida: inserire un numero da 0 a 23"},
        {Txt_AnalStartMin, kLastMinute, "Minuto di inizio analisi non valido: inserire un numero da 0 a 59"},
        {Txt_AnalStopH, kLastHour, "Ora di fine analisi non valida: inserire un numero da 0 a 23"},
        {Txt_AnalStopMin, kLastMinute, "Minuto di fine analisi non valido: inserire un numero da 0 a 59"}};
    int values[4] = {};
    // The boxes are checked in order: start hour, start minute, stop hour, stop minute. The first
    // one that is rejected shows its own message and stops the analysis, leaving AnalStartDate and
    // AnalStopDate unchanged.
    for (int i = 0; i < 4; ++i) {
        // ReadPeriodBox returns no value for text it rejects against the box's bound.
        const std::optional<int> value = ReadPeriodBox(boxes[i].box->text(), boxes[i].last);
        if (!value) {
            ShowMessage(QString::fromUtf8(boxes[i].message), MsgIcon::Exclamation);
            return false;
        }
        values[i] = *value;
    }
    const QDate start = DTP_AnalStartDate->date();
    const QDate stop = DTP_AnalStopDate->date();
    // The start takes second 0 and the stop takes second 59, so the stop minute is counted in
    // full. For example, a stop of 17:45 becomes 17:45:59.
    AnalStartDate = *DateTime::FromParts(start.year(), start.month(), start.day(), values[0], values[1], 0);
    AnalStopDate = *DateTime::FromParts(stop.year(), stop.month(), stop.day(), values[2], values[3], 59);
    return true;
}

void PelmoraAnalisiConsumi::Cmd_Analizza2_Click()
{
    // ReadPeriod runs before the database-name check, so a bad hour or minute is reported even
    // when no database has been chosen.
    if (RefuseWhileBusy() || !ReadPeriod())
        return;
    if (Txt_NomeDBAnalizze->text().isEmpty()) {
        ShowMessage(QStringLiteral("Non hai selezionato il mezzo da analizzare"), MsgIcon::Exclamation);
        return;
    }
    // The busy scope covers the rest of the method, including any early return.
    const BusyScope busy;
    // EstraiDate reads TimeDate only, which the analysis reads too.
    if (!OpenLogTableRange(Txt_NomeDBAnalizze->text(), AnalStartDate, AnalStopDate, PeriodAnalysisFields()))
        return;
    // A run that cannot write its report is refused before the period
    // labels change, so they never stand beside figures of another period.
    PeriodReport report(Cmb_Targa->currentText());
    // On failure the range table is closed before the message is shown, and nothing about the
    // period is changed on screen.
    if (!report.IsOpen()) {
        CloseLogTable();
        TellReportProblem(report.Status(), report.File());
        return;
    }
    Prb_Analisi->show();
    // The flag is set before EstraiDate and AnalisiTotale run. Because Pause processes events,
    // CanUnload can be asked in the middle of the run, and the flag makes it refuse.
    analysing_ = true;
    EstraiDate();
    AnalisiTotale(report);
    // The table is closed before the flag is cleared, so CanUnload refuses for as long as the
    // table is open.
    CloseLogTable();
    analysing_ = false;
}

void PelmoraAnalisiConsumi::AnalisiTotale(PeriodReport& report)
{
    // Prb_Analisi starts at 0 on each run. Pause only moves Prb_running.
    Prb_Analisi->setValue(0);
    Prb_Analisi->show();
    Prb_running->show();
    // This window is passed in as the PeriodAnalysisSink, so AnalysePeriod writes into the lists
    // and moves the bar through AppendAnomaly, AppendRefuel and Pause.
    const PeriodRun run = AnalysePeriod(*LogsRecordset, report, *this);
    // An empty name keeps the ReportFileName of the previous run.
    if (!run.reportFile.isEmpty())
        ReportFileName = run.reportFile;
    // The labels change only when the run produced captions. An empty period leaves the previous
    // figures on screen.
    if (run.captions)
        ShowCaptions(*run.captions);
    // An empty period leaves the bars shown, unless its report failed.
    if (run.captions || run.status == PeriodRunStatus::ReportNotWritten) {
        Prb_Analisi->hide();
        Prb_running->hide();
    }
    // This is called last, so any message appears after the labels and bars have been updated.
    // Done and EmptyPeriod show nothing.
    TellReportProblem(run.status, run.reportFile);
}

void PelmoraAnalisiConsumi::TellReportProblem(PeriodRunStatus status, const QString& reportFile)
{
    QString text;
    switch (status) {
    case PeriodRunStatus::Done:
    case PeriodRunStatus::EmptyPeriod:
        return;
    case PeriodRunStatus::UnsafePlate:
        // The plate text is checked again here, so the message names what is wrong with the plate
        // currently chosen.
        text = PlateNameProblem(Cmb_Targa->currentText()) + QStringLiteral("\r\nAnalisi non eseguita.");
        break;
    // This is the same folder that ReportFilePath writes under.
    case PeriodRunStatus::NoReportFolder:
        text = QStringLiteral("Manca la cartella dei report ") + AppPath(QStringLiteral("REPORT")) +
               QStringLiteral(": analisi non eseguita");
        break;
    case PeriodRunStatus::ReportNotCreated:
        text = QStringLiteral("Impossibile creare il report ") + reportFile + QStringLiteral(": analisi non eseguita");
        break;
    // Unlike the other cases, this message does not say the analysis was not run, because the run
    // went ahead and only the writing of its report failed.
    case PeriodRunStatus::ReportNotWritten:
        text = QStringLiteral("Errore di scrittura del report ") + reportFile;
        break;
    }
    ShowMessage(text, MsgIcon::Exclamation);
}

void PelmoraAnalisiConsumi::ShowCaptions(const PeriodCaptions& c)
{
    // Each caption goes into its own label. Cmd_Print_Click later reads a subset of these labels
    // back to print them.
    Llb_NumeroAccensioni->setText(c.NumeroAccensioni);
    Lbl_GasolioConsumato->setText(c.GasolioConsumato);
    Lbl_GasolioConsumatoMarcia->setText(c.GasolioConsumatoMarcia);
    Lbl_CamionAcceso->setText(c.CamionAcceso);
    Lbl_CamionAccesoMarcia->setText(c.CamionAccesoMarcia);
    Lbl_KmPercorsi->setText(c.KmPercorsi);
    Lbl_velocitamedia->setText(c.velocitamedia);
    Lbl_VelocitaMax_Periodo->setText(c.VelocitaMax_Periodo);
    Lbl_NVelocitaallerta->setText(c.NVelocitaallerta);
    Lbl_ConsumoMedMarcia->setText(c.ConsumoMedMarcia);
    Lbl_KmInitCrusco->setText(c.KmInitCrusco);
    Lbl_KmFinCrusco->setText(c.KmFinCrusco);
    Lbl_KmPercorsiCrusco->setText(c.KmPercorsiCrusco);
    Lbl_LitriConsumatiCrusco->setText(c.LitriConsumatiCrusco);
    Lbl_Lfinalicrusco->setText(c.Lfinalicrusco);
    Lbl_Linizialicrusco->setText(c.Linizialicrusco);
}

// Anomalies go to the right-hand list, under "Possibili anomalie".
void PelmoraAnalisiConsumi::AppendAnomaly(const QString& line) { AppendLine(Txt_datesospette, line); }

// Refuels go to the left-hand list, under "Possibili carichi".
void PelmoraAnalisiConsumi::AppendRefuel(const QString& line) { AppendLine(Txt_datecarico, line); }

void PelmoraAnalisiConsumi::Pause(int progressStep)
{
    Prb_running->setValue(progressStep);
    // Processing events here lets the bar repaint and the window respond during the run. It also
    // lets clicks and close requests arrive, which is why the handlers call RefuseWhileBusy.
    QCoreApplication::processEvents();
}
