/*
 * Runs the vehicle registry window. CreateControls lays out the boxes and buttons and wires each
 * click to its handler; Form_Load applies the language, loads the button faces and fills Elenco
 * from the registry. The list buttons move IndiceVeicolo and show that entry of Elenco. Aggiorna
 * and Inserisci read the boxes into a VehicleRecord, refuse with a message on the first bad box,
 * and write through Funzioni. Each database action opens the registry through a RegistryAction and
 * closes it when that scope ends, so no table stays open between clicks.
 */
#include "pelmora_anagrafica.h"

#include "sensor_constant.h"
#include "vehicle_navigation.h"

#include "core/app_folder.h"
#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/store/db_messages.h"
#include "core/store/fleet_list.h"
#include "core/language.h"
#include "core/ui/window_language.h"
#include "core/message_box.h"
#include "core/store/plate_names.h"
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
    // The constructor opens the registry. The destructor closes it only if the open succeeded, so
    // an early return in a handler still closes the table.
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
    // Refers to the program-wide recordset, so use it only while IsOpen is true and this object
    // lives.
    Recordset& Rows() const { return *Funzioni::AnagraficaRecordset; }

private:
    bool open_;
};

// A caption, with its language tag, and the text box it names, on one row.
struct FieldRow {
    const char* labelName;
    const char* caption;
    const char* tag;
    const char* boxName;
    int top, labelWidth, boxLeft, boxWidth;
};

// The caption always starts at left 120, sits 45 twips lower than its box, and is 255 high against
// the box's 345.
void AddField(QWidget* parent, const FieldRow& row, QLabel*& label, QLineEdit*& box)
{
    label = AddLabel(parent, row.labelName, TwipsRect(120, row.top + 45, row.labelWidth, 255),
                     QString::fromUtf8(row.caption));
    SetTag(label, QString::fromLatin1(row.tag));
    box = AddControl<QLineEdit>(parent, row.boxName, row.boxLeft, row.top, row.boxWidth, 345);
}

void Refuse(const QString& problem, const QString& notDone)
{
    // The problem and what was not done appear on two lines of one exclamation box.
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

    // The plate row is built apart from the table below because the - and + buttons share its row
    // at top 120.
    AddField(surface, {"Lbl_DB", "Targa:", "3000", "Txt_Targa", 120, 1695, 1920, 2055}, Lbl_DB, Txt_Targa);
    Cmd_menoLista = AddButton(surface, "Cmd_menoLista", TwipsRect(4080, 120, 495, 345), QStringLiteral("-"));
    Cmd_piuLista = AddButton(surface, "Cmd_piuLista", TwipsRect(4620, 120, 495, 345), QStringLiteral("+"));
    // Each row carries the addresses of the members that AddField fills, so the loop sets Label3,
    // Txt_MarcaModello and the rest.
    const std::pair<FieldRow, std::pair<QLabel**, QLineEdit**>> fields[] = {
        {{"Label3", "Marca - Modello", "3001", "Txt_MarcaModello", 600, 1695, 1920, 4320},
         {&Label3, &Txt_MarcaModello}},
        {{"Label7", "Altre info", "3002", "Txt_AltreInfo", 1080, 1695, 1920, 4320}, {&Label7, &Txt_AltreInfo}},
        {{"Label2", "Capacità Serbatoio [Litri]", "3003", "Txt_Capacita", 1680, 2535, 2760, 1215},
         {&Label2, &Txt_Capacita}},
        {{"Label4", "Altezza Serbatoio [mm]", "3004", "Txt_Altezza", 2160, 2535, 2760, 1215}, {&Label4, &Txt_Altezza}},
        {{"Label5", "Coefficente Gasolio", "3005", "Txt_KGasolio", 2640, 2535, 2760, 1215}, {&Label5, &Txt_KGasolio}},
        {{"Label6", "K-sensore", "3006", "Txt_Ksensore", 3120, 2535, 2760, 1215}, {&Label6, &Txt_Ksensore}},
    };
    for (const auto& [row, members] : fields)
        AddField(surface, row, *members.first, *members.second);
    Cmd_calcolaK =
        AddButton(surface, "Cmd_calcolaK", TwipsRect(4080, 3105, 2160, 375), QStringLiteral("Calcola K sensore"));
    SetTag(Cmd_calcolaK, QStringLiteral("3007"));

    // These buttons get their faces in Form_Load, after the controls exist.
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
    // Reset before the registry opens, so a failed open leaves NumeroVeicoli at 0 and the list at
    // entry 0.
    NumeroVeicoli = 0;
    IndiceVeicolo = 0;
    const RegistryAction registry;
    if (!registry.IsOpen())
        return;
    QStringList rangeProblems;
    const int64_t rows = Elenco.Load(registry.Rows(), rangeProblems);
    // Every out-of-range value is reported in one box, one per line, before any read error.
    if (!rangeProblems.isEmpty())
        ShowMessage(rangeProblems.join(QStringLiteral(".\r\n")) +
                        QStringLiteral(".\r\nIl valore è mostrato com'è e va corretto prima di aggiornare il mezzo."),
                    MsgIcon::Exclamation);
    // A read error replaces the too-many notice. With more rows than kMaxVehicles and no error,
    // Load has copied only the first kMaxVehicles.
    if (const auto& failure = registry.Rows().ReadError())
        ShowDatabaseError(*failure);
    else if (rows > kMaxVehicles)
        ShowMessage(QStringLiteral("L'anagrafica contiene") + NumberText(rows) +
                        QStringLiteral(" mezzi: sono mostrati solo i primi") + NumberText(kMaxVehicles) +
                        QStringLiteral("."),
                    MsgIcon::Exclamation);
    // With no vehicles, the boxes keep their previous texts.
    if (NumeroVeicoli > 0)
        ShowVehicle(0);
}

// Any index from 0 to kMaxVehicles - 1 works. Entry NumeroVeicoli and those after it hold empty
// texts and zeros, which form the blank mask.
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
    // Only the first box that fails is reported, and the boxes after it are not read.
    BoxReading<VehicleRecord> read = ReadVehicleBoxes(BoxTexts());
    if (!read.value)
        Refuse(read.problem, notDone);
    return read.value;
}

// The boxes get the blank too, so they match what is written.
VehicleRecord PelmoraAnagrafica::BlankEmptyTexts(const VehicleRecord& vehicle)
{
    VehicleRecord blanked = WithBlankTexts(vehicle);
    Txt_MarcaModello->setText(blanked.MarcaModello);
    Txt_AltreInfo->setText(blanked.AltreInfo);
    return blanked;
}

void PelmoraAnagrafica::Cmd_menoLista_Click()
{
    // At entry 0 the button does nothing.
    if (const std::optional<int16_t> previous = PreviousVehicleIndex(IndiceVeicolo)) {
        IndiceVeicolo = *previous;
        ShowVehicle(IndiceVeicolo);
    }
}

void PelmoraAnagrafica::Cmd_piuLista_Click()
{
    // Can step to entry NumeroVeicoli, the blank mask, but not past it.
    if (const std::optional<int16_t> next = NextVehicleIndex(IndiceVeicolo, NumeroVeicoli)) {
        IndiceVeicolo = *next;
        ShowVehicle(IndiceVeicolo);
    }
}

// The copy is left as loaded: it is read afresh at the next load.
void PelmoraAnagrafica::Cmd_Aggiorna_Click()
{
    // The boxes are checked before the question, so the user is never asked to confirm a write
    // that cannot happen.
    const std::optional<VehicleRecord> read = BoxVehicle(QStringLiteral("Il mezzo non è stato aggiornato."));
    if (!read)
        return;
    // Any answer but Ok leaves both the boxes and the registry untouched.
    if (ShowMessage(LanguageText(kUpdateQuestionId), MsgIcon::Question, MsgButtons::OkCancel,
                    QStringLiteral("Richiesta conferma")) != MsgResult::Ok)
        return;
    const VehicleRecord vehicle = BlankEmptyTexts(*read);
    const RegistryAction registry;
    // Elenco is not updated, so moving away and back shows the values from before the write until
    // the next load.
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
    // A vehicle whose plate cannot name its files could never be imported.
    if (const QString problem = PlateNameProblem(read->Targa); !problem.isEmpty()) {
        Refuse(problem, notAdded);
        return;
    }
    const RegistryAction registry;
    if (!registry.IsOpen())
        return;
    // The limit counts the registry's rows now, not NumeroVeicoli, so vehicles added since the
    // load count too.
    if (registry.Rows().RecordCount() >= kMaxVehicles) {
        Refuse(QStringLiteral("L'anagrafica contiene già") + NumberText(kMaxVehicles) +
                   QStringLiteral(" mezzi, il massimo."),
               notAdded);
        return;
    }
    // Blanking happens only after every check has passed, so a refused insert leaves empty boxes
    // empty.
    Funzioni::AddVehicleRecord(BlankEmptyTexts(*read));
}

void PelmoraAnagrafica::Cmd_calcolaK_Click()
{
    // Reads the boxes as they stand, not the stored vehicle.
    const BoxReading<QString> k = SensorConstantText(Txt_Capacita->text(), Txt_Altezza->text(), Txt_KGasolio->text());
    if (!k.value) {
        Refuse(k.problem, QStringLiteral("K sensore non calcolato."));
        return;
    }
    // Only the box changes. The constant reaches the registry only through Aggiorna or Inserisci.
    Txt_Ksensore->setText(*k.value);
}

