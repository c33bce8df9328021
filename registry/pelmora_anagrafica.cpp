#include "pelmora_anagrafica.h"

#include "sensor_constant.h"
#include "vehicle_navigation.h"

#include "core/app_folder.h"
#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/store/db_messages.h"
#include "core/store/fleet_list.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using Funzioni::kMaxVehicles;
using Funzioni::NumeroVeicoli;

namespace {

constexpr int32_t kUpdateQuestionId = 3010;

// The registry table, open for the length of one action.
class RegistryAction {
public:
    RegistryAction() : open_(Funzioni::OpenVehicleRegistry(Funzioni::PathAnagrafica)) {}
    ~RegistryAction()
    {
        if (open_)
            Funzioni::CloseVehicleRegistry();
    }
    RegistryAction(const RegistryAction&) = delete;
    RegistryAction& operator=(const RegistryAction&) = delete;

    // False when the registry could not be opened; the user has been told.
    bool IsOpen() const { return open_; }
    Recordset& Rows() const { return *Funzioni::AnagraficaRecordset; }

private:
    bool open_;
};

void Refuse(const QString& problem, const QString& notDone)
{
    ShowMessage(problem + QStringLiteral("\r\n") + notDone, MsgIcon::Exclamation);
}

} // namespace

PelmoraAnagrafica::PelmoraAnagrafica()
{
    setWindowTitle(QStringLiteral("Pelmoravin - Anagrafica"));
    SetTag(this, QStringLiteral("3009"));
}

void PelmoraAnagrafica::CreateControls(QWidget* surface)
{
    SetDesignSize(6360, 5430);

    Lbl_DB = AddLabel(surface, "Lbl_DB", TwipsRect(120, 165, 1695, 255), QStringLiteral("Targa:"));
    SetTag(Lbl_DB, QStringLiteral("3000"));
    Txt_Targa = AddControl<QLineEdit>(surface, "Txt_Targa", 1920, 120, 2055, 345);
    Cmd_menoLista = AddButton(surface, "Cmd_menoLista", TwipsRect(4080, 120, 495, 345), QStringLiteral("-"));
    Cmd_piuLista = AddButton(surface, "Cmd_piuLista", TwipsRect(4620, 120, 495, 345), QStringLiteral("+"));
    Label3 = AddLabel(surface, "Label3", TwipsRect(120, 645, 1695, 255), QStringLiteral("Marca - Modello"));
    SetTag(Label3, QStringLiteral("3001"));
    Txt_MarcaModello = AddControl<QLineEdit>(surface, "Txt_MarcaModello", 1920, 600, 4320, 345);
    Label7 = AddLabel(surface, "Label7", TwipsRect(120, 1125, 1695, 255), QStringLiteral("Altre info"));
    SetTag(Label7, QStringLiteral("3002"));
    Txt_AltreInfo = AddControl<QLineEdit>(surface, "Txt_AltreInfo", 1920, 1080, 4320, 345);

    Label2 = AddLabel(surface, "Label2", TwipsRect(120, 1725, 2535, 255), QStringLiteral("Capacità Serbatoio [Litri]"));
    SetTag(Label2, QStringLiteral("3003"));
    Txt_Capacita = AddControl<QLineEdit>(surface, "Txt_Capacita", 2760, 1680, 1215, 345);
    Label4 = AddLabel(surface, "Label4", TwipsRect(120, 2205, 2535, 255), QStringLiteral("Altezza Serbatoio [mm]"));
    SetTag(Label4, QStringLiteral("3004"));
    Txt_Altezza = AddControl<QLineEdit>(surface, "Txt_Altezza", 2760, 2160, 1215, 345);
    Label5 = AddLabel(surface, "Label5", TwipsRect(120, 2685, 2535, 255), QStringLiteral("Coefficente Gasolio"));
    SetTag(Label5, QStringLiteral("3005"));
    Txt_KGasolio = AddControl<QLineEdit>(surface, "Txt_KGasolio", 2760, 2640, 1215, 345);
    Label6 = AddLabel(surface, "Label6", TwipsRect(120, 3165, 2535, 255), QStringLiteral("K-sensore"));
    SetTag(Label6, QStringLiteral("3006"));
    Txt_Ksensore = AddControl<QLineEdit>(surface, "Txt_Ksensore", 2760, 3120, 1215, 345);
    Cmd_calcolaK =
        AddButton(surface, "Cmd_calcolaK", TwipsRect(4080, 3105, 2160, 375), QStringLiteral("Calcola K sensore"));
    SetTag(Cmd_calcolaK, QStringLiteral("3007"));

    Cmd_Aggiorna = AddPictureButton(surface, "Cmd_Aggiorna", 120, 3720, 1965, 615);
    Cmd_Inserisci = AddPictureButton(surface, "Cmd_Inserisci", 2190, 3720, 1965, 615);
    Cmd_Close = AddPictureButton(surface, "Cmd_Close", 4275, 3720, 1965, 615);

    Picture2 = AddControl<QLabel>(surface, "Picture2", 120, 4500, 3435, 810);
    SetBackground(Picture2, Qt::white);
    Picture2->setPixmap(QPixmap(AppPath(QStringLiteral("images/logo_main.bmp"))));

    connect(Cmd_menoLista, &QPushButton::clicked, this, [this] { Cmd_menoLista_Click(); });
    connect(Cmd_piuLista, &QPushButton::clicked, this, [this] { Cmd_piuLista_Click(); });
    connect(Cmd_Aggiorna, &QPushButton::clicked, this, [this] { Cmd_Aggiorna_Click(); });
    connect(Cmd_Inserisci, &QPushButton::clicked, this, [this] { Cmd_Inserisci_Click(); });
    connect(Cmd_calcolaK, &QPushButton::clicked, this, [this] { Cmd_calcolaK_Click(); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
}

void PelmoraAnagrafica::Form_Load()
{
    ApplyCurrentLanguage(this);
    LoadButtonFace(Cmd_Close, QStringLiteral("Close"));
    LoadButtonFace(Cmd_Aggiorna, QStringLiteral("update"));
    LoadButtonFace(Cmd_Inserisci, QStringLiteral("Insert"));
    LoadVehicles();
}

void PelmoraAnagrafica::LoadVehicles()
{
    NumeroVeicoli = 0;
    IndiceVeicolo = 0;
    const RegistryAction registry;
    if (!registry.IsOpen())
        return;
    const int64_t rows = Elenco.Load(registry.Rows());
    if (const auto& failure = registry.Rows().ReadError())
        ShowDatabaseError(*failure);
    else if (rows > kMaxVehicles)
        ShowMessage(QStringLiteral("L'anagrafica contiene") + NumberText(rows) +
                        QStringLiteral(" mezzi: sono mostrati solo i primi") + NumberText(kMaxVehicles) +
                        QStringLiteral("."),
                    MsgIcon::Exclamation);
    if (NumeroVeicoli > 0)
        ShowVehicle(0);
}

void PelmoraAnagrafica::ShowVehicle(int16_t i)
{
    const VehicleBoxTexts texts = VehicleTexts(Elenco.Entry(i));
    Txt_Targa->setText(texts.targa);
    Txt_MarcaModello->setText(texts.marcaModello);
    Txt_Capacita->setText(texts.capacita);
    Txt_Altezza->setText(texts.altezza);
    Txt_KGasolio->setText(texts.kGasolio);
    Txt_Ksensore->setText(texts.kSensore);
    Txt_AltreInfo->setText(texts.altreInfo);
}

VehicleBoxTexts PelmoraAnagrafica::BoxTexts() const
{
    return {Txt_Targa->text(),    Txt_MarcaModello->text(), Txt_Capacita->text(), Txt_Altezza->text(),
            Txt_KGasolio->text(), Txt_Ksensore->text(),     Txt_AltreInfo->text()};
}

std::optional<VehicleRecord> PelmoraAnagrafica::BoxVehicle(const QString& notDone) const
{
    BoxReading<VehicleRecord> read = ReadVehicleBoxes(BoxTexts());
    if (!read.value)
        Refuse(read.problem, notDone);
    return read.value;
}

VehicleRecord PelmoraAnagrafica::BlankEmptyTexts(const VehicleRecord& vehicle)
{
    VehicleRecord blanked = WithBlankTexts(vehicle);
    Txt_MarcaModello->setText(blanked.MarcaModello);
    Txt_AltreInfo->setText(blanked.AltreInfo);
    return blanked;
}

void PelmoraAnagrafica::Cmd_menoLista_Click()
{
    if (const std::optional<int16_t> previous = PreviousVehicleIndex(IndiceVeicolo)) {
        IndiceVeicolo = *previous;
        ShowVehicle(IndiceVeicolo);
    }
}

void PelmoraAnagrafica::Cmd_piuLista_Click()
{
    if (const std::optional<int16_t> next = NextVehicleIndex(IndiceVeicolo, NumeroVeicoli)) {
        IndiceVeicolo = *next;
        ShowVehicle(IndiceVeicolo);
    }
}

// The copy is left as loaded: it is read afresh at the next load.
void PelmoraAnagrafica::Cmd_Aggiorna_Click()
{
    const std::optional<VehicleRecord> read = BoxVehicle(QStringLiteral("Il mezzo non è stato aggiornato."));
    if (!read)
        return;
    if (ShowMessage(LanguageText(kUpdateQuestionId), MsgIcon::Question, MsgButtons::OkCancel,
                    QStringLiteral("Richiesta conferma")) != MsgResult::Ok)
        return;
    const VehicleRecord vehicle = BlankEmptyTexts(*read);
    const RegistryAction registry;
    if (registry.IsOpen())
        Funzioni::UpdateVehicleRecord(vehicle);
}

// Without a question; the new vehicle joins the copy at the next load.
void PelmoraAnagrafica::Cmd_Inserisci_Click()
{
    const QString notAdded = QStringLiteral("Il mezzo non è stato aggiunto.");
    const std::optional<VehicleRecord> read = BoxVehicle(notAdded);
    if (!read)
        return;
    const RegistryAction registry;
    if (!registry.IsOpen())
        return;
    if (registry.Rows().RecordCount() >= kMaxVehicles) {
        Refuse(QStringLiteral("L'anagrafica contiene già") + NumberText(kMaxVehicles) +
                   QStringLiteral(" mezzi, il massimo."),
               notAdded);
        return;
    }
    Funzioni::AddVehicleRecord(BlankEmptyTexts(*read));
}

void PelmoraAnagrafica::Cmd_calcolaK_Click()
{
    const BoxReading<QString> k = SensorConstantText(Txt_Capacita->text(), Txt_Altezza->text(), Txt_KGasolio->text());
    if (!k.value) {
        Refuse(k.problem, QStringLiteral("K sensore non calcolato."));
        return;
    }
    Txt_Ksensore->setText(*k.value);
}

