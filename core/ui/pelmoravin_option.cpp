#include "pelmoravin_option.h"

#include "controls.h"
#include "core/conversions.h"
#include "core/ui/window_language.h"
#include "numeric_setting_box.h"
#include "pelmoravin_main.h"
#include "core/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QRadioButton* AddChoice(QGroupBox* frame, const char* name, int left, int top, int width, int height,
                        const QString& caption)
{
    auto* button = AddControl<QRadioButton>(frame, name, left, top, width, height);
    button->setText(caption);
    return button;
}

// Selecting the button, by the user or by code, makes the setting its value.
void StoreWhenSelected(QRadioButton* button, int16_t& setting, int16_t value)
{
    QObject::connect(button, &QRadioButton::toggled, button, [&setting, value](bool selected) {
        if (selected)
            setting = value;
    });
}

// The button that stands for the value, or none for a value without one.
void SelectFor(int16_t value, std::initializer_list<QRadioButton*> buttons)
{
    if (value >= 0 && value < static_cast<int>(buttons.size()))
        buttons.begin()[value]->setChecked(true);
}

} // namespace

PelmoravinOption::PelmoravinOption() { setWindowTitle(QStringLiteral("Pelmoravin Option")); }

void PelmoravinOption::CreateControls(QWidget* surface)
{
    SetDesignSize(3765, 5265);

    Frm_TipoDB = AddFrame(surface, "Frm_TipoDB", TwipsRect(60, 60, 1635, 1155), QStringLiteral("Tipo Database"));
    Opt_Access97 = AddChoice(Frm_TipoDB, "Opt_Access97", 120, 240, 1095, 255, QStringLiteral("Access 97"));
    Opt_Access2000 = AddChoice(Frm_TipoDB, "Opt_Access2000", 120, 540, 1455, 255, QStringLiteral("Access 2000"));
    Opt_Access2k2 = AddChoice(Frm_TipoDB, "Opt_Access2k2", 120, 840, 1455, 255, QStringLiteral("Access 2002"));

    Frm_ParamFisici = AddFrame(surface, "Frm_ParamFisici", TwipsRect(60, 1320, 2055, 915), QStringLiteral("Parametri"));
    Txt_Capacita = AddTextBox(Frm_ParamFisici, "Txt_Capacita", TwipsRect(120, 360, 675, 345), QStringLiteral("250"));
    Lbl_capacita = AddLabel(Frm_ParamFisici, "Lbl_capacita", TwipsRect(960, 360, 975, 375),
                            QStringLiteral("Capacità serbatoio [L]"));
    Lbl_capacita->setWordWrap(true);

    Frm_language = AddFrame(surface, "Frm_language", TwipsRect(60, 2340, 1455, 1455), QStringLiteral("Lingua"));
    Opt_ITA = AddChoice(Frm_language, "Opt_ITA", 240, 300, 1155, 315, QStringLiteral("Italian"));
    Opt_ENG = AddChoice(Frm_language, "Opt_ENG", 240, 600, 1155, 315, QStringLiteral("English"));
    Opt_ESP = AddChoice(Frm_language, "Opt_ESP", 240, 900, 1155, 315, QStringLiteral("Espanol"));

    Cmd_Close = AddButton(surface, "Cmd_Close", TwipsRect(2640, 4860, 1095, 375), QStringLiteral("Chiudi"));

    StoreWhenSelected(Opt_Access97, Funzioni::TipoDB, 0);
    StoreWhenSelected(Opt_Access2000, Funzioni::TipoDB, 1);
    StoreWhenSelected(Opt_Access2k2, Funzioni::TipoDB, 2);
    StoreWhenSelected(Opt_ITA, Funzioni::Lingua, 0);
    StoreWhenSelected(Opt_ENG, Funzioni::Lingua, 1);
    StoreWhenSelected(Opt_ESP, Funzioni::Lingua, 2);
    connect(Txt_Capacita, &QLineEdit::textChanged, this, [this] { Txt_Capacita_Change(); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
}

void PelmoravinOption::Form_Load()
{
    SelectFor(Funzioni::TipoDB, {Opt_Access97, Opt_Access2000, Opt_Access2k2});
    SelectFor(Funzioni::Lingua, {Opt_ITA, Opt_ENG, Opt_ESP});
    Txt_Capacita->setText(PlainNumberText(Funzioni::CapacitaSerbatoio));
}

void PelmoravinOption::Txt_Capacita_Change() { StoreNumericSetting(Txt_Capacita->text(), Funzioni::CapacitaSerbatoio); }

void PelmoravinOption::Form_Unload()
{
    Funzioni::DeriveLanguageCode();
    // The main window is there whenever the program runs; loading it from here
    // would run its start-up and reset the settings just chosen.
    PelmoravinMain& main = Form<PelmoravinMain>();
    if (!main.IsLoaded())
        return;
    ApplyCurrentLanguage(&main);
    main.LoadButtonFaces();
}
