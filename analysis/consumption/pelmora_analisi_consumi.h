#pragma once

#include "period_analysis.h"

#include "core/date_time.h"
#include "core/ui/form_window.h"

#include <cstdint>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class UpDownArrows;

// The fuel-consumption analysis of one vehicle's log database over a period
// of whole minutes: the figures go to the result labels and to a report file.
class PelmoraAnalisiConsumi : public FormWindow, private PeriodAnalysisSink {
    Q_OBJECT
public:
    PelmoraAnalisiConsumi();

    void Cmb_Targa_Click();
    void Cmd_Analizza2_Click();
    void Cmd_ApriDati_Click();
    void Cmd_Print_Click();
    void Mnu_opzioni_Click();
    void UpD_AnalStartH_DownClick();
    void UpD_AnalStartH_UpClick();
    void UpD_AnalStartMin_DownClick();
    void UpD_AnalStartMin_UpClick();
    void UpD_AnalStopH_DownClick();
    void UpD_AnalStopH_UpClick();
    void UpD_AnalStopMin_DownClick();
    void UpD_AnalStopMin_UpClick();

    // With the log table open on a whole database: its first and last record
    // into the span boxes and the kept span.
    void EstraiDateDB();
    // The period controls and the arrows' kept values from the kept span.
    void EstraiDateAnalisi();
    // With the log table open on the analysis period: its first and last
    // record into the period labels.
    void EstraiDate();
    // With the log table open on the analysis period and its report open:
    // the figures and the report file.
    void AnalisiTotale(PeriodReport& report);

    QLabel* Label6 = nullptr;
    QComboBox* Cmb_Targa = nullptr;
    QLabel* Lbl_DB = nullptr;
    QLineEdit* Txt_NomeDBAnalizze = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Txt_DBdal = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txt_DBal = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* DTP_AnalStartDate = nullptr;
    QLineEdit* Txt_AnalStartH = nullptr;
    UpDownArrows* UpD_AnalStartH = nullptr;
    QLineEdit* Txt_AnalStartMin = nullptr;
    UpDownArrows* UpD_AnalStartMin = nullptr;
    QLabel* Label5 = nullptr;
    QDateEdit* DTP_AnalStopDate = nullptr;
    QLineEdit* Txt_AnalStopH = nullptr;
    UpDownArrows* UpD_AnalStopH = nullptr;
    QLineEdit* Txt_AnalStopMin = nullptr;
    UpDownArrows* UpD_AnalStopMin = nullptr;
    QPushButton* Cmd_Analizza2 = nullptr;
    QPushButton* Cmd_Print = nullptr;
    QPushButton* Cmd_Close = nullptr;
    QPushButton* Cmd_ApriDati = nullptr;
    QLabel* Lbl_StartDate = nullptr;
    QLabel* Lbl_endDate = nullptr;
    QLabel* Llb_NumeroAccensioni = nullptr;
    QLabel* Lbl_GasolioConsumatoMarcia = nullptr;
    QLabel* Lbl_CamionAcceso = nullptr;
    QLabel* Lbl_GasolioConsumato = nullptr;
    QLabel* Lbl_CamionAccesoMarcia = nullptr;
    QLabel* Lbl_KmPercorsi = nullptr;
    QLabel* Lbl_velocitamedia = nullptr;
    QLabel* Lbl_VelocitaMax_Periodo = nullptr;
    QLabel* Lbl_NVelocitaallerta = nullptr;
    QLabel* Lbl_ConsumoMedMarcia = nullptr;
    QLabel* Lbl_KmInitCrusco = nullptr;
    QLabel* Lbl_KmFinCrusco = nullptr;
    QLabel* Lbl_KmPercorsiCrusco = nullptr;
    QLabel* Lbl_Linizialicrusco = nullptr;
    QLabel* Lbl_Lfinalicrusco = nullptr;
    QLabel* Lbl_LitriConsumatiCrusco = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Txt_datecarico = nullptr;
    QLabel* Lbl_CarburanteFinale = nullptr;
    QPlainTextEdit* Txt_datesospette = nullptr;
    QProgressBar* Prb_Analisi = nullptr;
    QProgressBar* Prb_running = nullptr;
    QLabel* Picture2 = nullptr;
    QAction* Mnu_opzioni = nullptr;

    // The window's own variables: they outlive a close until the next load.
    DateTime AnalStartDate;
    DateTime AnalStopDate;
    int16_t AnalStartH = 0;
    int16_t AnalStartMin = 0;
    int16_t AnalStopH = 0;
    int16_t AnalStopMin = 0;
    DateTime DBStartDate;
    DateTime DBStopDate;
    QString ReportFileName;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
    bool CanUnload() override;

private:
    void CreatePeriodControls(QWidget* surface);
    void CreateResultControls(QWidget* surface);
    void Connect();
    // Opens the whole database and shows its span.
    void ReadDatabaseSpan(const QString& path);
    // One press of an arrow: the kept value steps and the box shows it.
    void StepArrow(QLineEdit* box, int16_t& kept, int16_t last, int step);
    // The period bounds from the pickers and boxes; false, after telling the
    // user, when a box does not hold a valid hour or minute.
    bool ReadPeriod();
    void ShowCaptions(const PeriodCaptions& captions);
    // Says what kept the report from being written, if anything did.
    void TellReportProblem(PeriodRunStatus status, const QString& reportFile);

    void AppendAnomaly(const QString& line) override;
    void AppendRefuel(const QString& line) override;
    void Pause(int progressStep) override;

    // The open-file dialog keeps the name last chosen while the window is loaded.
    QString openFileName_;
    bool analysing_ = false;
};
