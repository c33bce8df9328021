#pragma once

#include "vehicle_boxes.h"
#include "vehicle_tables.h"

#include "core/ui/form_window.h"

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The vehicle registry window: shows the fleet's vehicles one at a time from
// its own copy of the registry, inserts the boxes as a new vehicle, writes
// them over the shown one, and works out a vehicle's sensor constant. Writes
// go to the registry only; the copy is read afresh at every load.
class PelmoraAnagrafica : public FormWindow {
    Q_OBJECT
public:
    PelmoraAnagrafica();

    void Cmd_menoLista_Click();
    void Cmd_piuLista_Click();
    void Cmd_Aggiorna_Click();
    void Cmd_Inserisci_Click();
    void Cmd_calcolaK_Click();

    QLabel* Lbl_DB = nullptr;
    QLineEdit* Txt_Targa = nullptr;
    QPushButton* Cmd_menoLista = nullptr;
    QPushButton* Cmd_piuLista = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txt_MarcaModello = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Txt_AltreInfo = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Txt_Capacita = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Txt_Altezza = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Txt_KGasolio = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Txt_Ksensore = nullptr;
    QPushButton* Cmd_calcolaK = nullptr;
    QPushButton* Cmd_Aggiorna = nullptr;
    QPushButton* Cmd_Inserisci = nullptr;
    QPushButton* Cmd_Close = nullptr;
    QLabel* Picture2 = nullptr;

    // The window's copy of the registry and the entry shown; both outlive a close.
    VehicleTables Elenco;
    int16_t IndiceVeicolo = 0;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;

private:
    void LoadVehicles();
    void ShowVehicle(int16_t i);
    VehicleBoxTexts BoxTexts() const;
    // The vehicle of the boxes; a box that does not convert is told to the
    // user, with what was therefore not done.
    std::optional<VehicleRecord> BoxVehicle(const QString& notDone) const;
    // Empty make and notes become one blank, in the boxes and the vehicle.
    VehicleRecord BlankEmptyTexts(const VehicleRecord& vehicle);
};
