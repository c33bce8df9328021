#pragma once

#include "core/ui/form_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The two thresholds of the period analysis, edited in memory while the user
// types; an analysis reads them as they stand at each use. The year list has
// no effect anywhere. The window applies no language file.
class PelmoraAnalisiOption : public FormWindow {
    Q_OBJECT
public:
    PelmoraAnalisiOption();

    // The position of the year in the year list, -1 for a year not listed.
    static int YearListIndex(int year);

    void Txt_GasolioAllert_Change();
    void Txt_VelocitaAllert_Change();

    QGroupBox* Frm_ParamFisici = nullptr;
    QLineEdit* Txt_GasolioAllert = nullptr;
    QLabel* Lbl_gasolioalert = nullptr;
    QLineEdit* Txt_VelocitaAllert = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cmb_AnnoAnalisi = nullptr;
    QPushButton* Cmd_Close = nullptr;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
};
