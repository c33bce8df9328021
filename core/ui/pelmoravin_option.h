#pragma once

#include "form_window.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Lets the user choose the format of new log databases, the language and the
// tank capacity. Every change goes into the settings in memory at once; the
// chosen language reaches the main window when the dialog closes. The dialog
// itself is never translated.
class PelmoravinOption : public FormWindow {
    Q_OBJECT
public:
    PelmoravinOption();

    void Txt_Capacita_Change();

    QGroupBox* Frm_TipoDB = nullptr;
    QRadioButton* Opt_Access97 = nullptr;
    QRadioButton* Opt_Access2000 = nullptr;
    QRadioButton* Opt_Access2k2 = nullptr;
    QGroupBox* Frm_ParamFisici = nullptr;
    QLineEdit* Txt_Capacita = nullptr;
    QLabel* Lbl_capacita = nullptr;
    QGroupBox* Frm_language = nullptr;
    QRadioButton* Opt_ITA = nullptr;
    QRadioButton* Opt_ENG = nullptr;
    QRadioButton* Opt_ESP = nullptr;
    QPushButton* Cmd_Close = nullptr;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
    void Form_Unload() override;
};
