/*
 * Edits the analysis options: the fuel and speed alert levels, and a year picked from a fixed
 * list. Each alert box writes through StoreNumericSetting into its Funzioni global every time its
 * text changes, so there is no separate save step. Form_Load fills the boxes from those globals,
 * lists the years and selects the current year when it is in the list.
 */
#include "pelmora_analisi_option.h"

#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/date_time.h"
#include "core/ui/numeric_setting_box.h"
#include "core/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The combo lists only the years from kFirstListedYear to kLastListedYear, both included.
constexpr int kFirstListedYear = 2010;
constexpr int kLastListedYear = 2015;

} // namespace

PelmoraAnalisiOption::PelmoraAnalisiOption() { setWindowTitle(QStringLiteral("Pelmoravin Analisi Option")); }

int PelmoraAnalisiOption::YearListIndex(int year)
{
    // A listed year maps to its position in the list. For example, 2012 gives 2. Any other year
    // gives -1, which leaves the QComboBox with no current item.
    return year >= kFirstListedYear && year <= kLastListedYear ? year - kFirstListedYear : -1;
}

void PelmoraAnalisiOption::CreateControls(QWidget* surface)
{
    SetDesignSize(4560, 3000);

    Frm_ParamFisici =
        AddFrame(surface, "Frm_ParamFisici", TwipsRect(60, 60, 4395, 1335), QStringLiteral("Parametri ricerca"));
    Txt_GasolioAllert =
        AddTextBox(Frm_ParamFisici, "Txt_GasolioAllert", TwipsRect(120, 360, 675, 345), QStringLiteral("25"));
    Lbl_gasolioalert = AddLabel(Frm_ParamFisici, "Lbl_gasolioalert", TwipsRect(900, 375, 3375, 315),
                                QStringLiteral("0-250 = 0-Pieno Livello allert [L]"));
    Txt_VelocitaAllert =
        AddTextBox(Frm_ParamFisici, "Txt_VelocitaAllert", TwipsRect(120, 840, 675, 345), QStringLiteral("25"));
    Label2 =
        AddLabel(Frm_ParamFisici, "Label2", TwipsRect(900, 855, 3375, 315), QStringLiteral("Velocità allert [Km/h]"));

    Frame1 = AddFrame(surface, "Frame1", TwipsRect(60, 1500, 4395, 915), QStringLiteral("Anno analisi"));
    Label1 = AddLabel(Frame1, "Label1", TwipsRect(120, 375, 2535, 315), QStringLiteral("Selezionare anno database"));
    Cmb_AnnoAnalisi = AddControl<QComboBox>(Frame1, "Cmb_AnnoAnalisi", 2760, 330, 1215, 345);
    Cmb_AnnoAnalisi->setEditable(true);
    Cmb_AnnoAnalisi->setEditText(QStringLiteral("Combo1"));

    Cmd_Close = AddButton(surface, "Cmd_Close", TwipsRect(3360, 2520, 1095, 375), QStringLiteral("Chiudi"));

    // textChanged also fires for the setText calls in Form_Load whenever the text actually
    // changes, so loading the window stores those values back once.
    connect(Txt_GasolioAllert, &QLineEdit::textChanged, this, [this] { Txt_GasolioAllert_Change(); });
    connect(Txt_VelocitaAllert, &QLineEdit::textChanged, this, [this] { Txt_VelocitaAllert_Change(); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
}

void PelmoraAnalisiOption::Form_Load()
{
    // The boxes show the stored levels. Through the textChanged connections, each later edit
    // writes straight back to the same global.
    Txt_GasolioAllert->setText(NumberText(Funzioni::LivelloAllertGasolio));
    Txt_VelocitaAllert->setText(NumberText(Funzioni::LivelloAllertVelocita));
    // The years are added on every load, one item per year from 2010 to 2015.
    for (int year = kFirstListedYear; year <= kLastListedYear; ++year)
        Cmb_AnnoAnalisi->addItem(PlainNumberText(year));
    // The selection follows the current year from the clock, not any stored year. In 2013 it
    // selects index 3.
    Cmb_AnnoAnalisi->setCurrentIndex(YearListIndex(DateTime::Now().Year()));
}

void PelmoraAnalisiOption::Txt_GasolioAllert_Change()
{
    // The box's text is passed to StoreNumericSetting together with the global that it updates.
    StoreNumericSetting(Txt_GasolioAllert->text(), Funzioni::LivelloAllertGasolio);
}

void PelmoraAnalisiOption::Txt_VelocitaAllert_Change()
{
    // This works the same way as the fuel box, but for the speed alert level.
    StoreNumericSetting(Txt_VelocitaAllert->text(), Funzioni::LivelloAllertVelocita);
}
