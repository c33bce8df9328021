#include "vehicle_registry.h"

#include "db_messages.h"
#include "core/conversions.h"
#include "core/message_box.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Funzioni {

std::unique_ptr<Connection> AnagraficaConnection;
std::unique_ptr<Recordset> AnagraficaRecordset;

} // namespace Funzioni

using namespace Funzioni;

namespace {

const std::array<QString, kVehicleFieldCount> kVehicleFieldNames = {
    QStringLiteral("Targa"),    QStringLiteral("MarcaModello"), QStringLiteral("Capacita"), QStringLiteral("Altezza"),
    QStringLiteral("KGasolio"), QStringLiteral("KSensore"),     QStringLiteral("AltreInfo")};

// The fields of a row in their order.
std::array<DbValue, kVehicleFieldCount> VehicleValues(const VehicleRecord& vehicle)
{
    return {vehicle.Targa,    vehicle.MarcaModello, int64_t{vehicle.Capacita}, int64_t{vehicle.Altezza},
            vehicle.KGasolio, vehicle.KSensore,     vehicle.AltreInfo};
}

bool RegistryOpen()
{
    if (AnagraficaRecordset)
        return true;
    ShowDatabaseError(NotOpenError());
    return false;
}

// Moves to the first row whose plate is the given one; false when none is.
bool FindPlate(Recordset& rows, const QString& plate)
{
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
        if (rows.FieldText(kTarga) == plate)
            return true;
    return false;
}

// Only a value beyond even 32 bits is brought to its nearest end, which is as
// far outside 16 bits as the stored one.
int32_t WholeField(const Recordset& registry, int pos)
{
    return static_cast<int32_t>(std::clamp<int64_t>(registry.FieldInt(pos), std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool FitsInt16(int32_t value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

} // namespace

QStringList VehicleRangeProblems(const VehicleRecord& vehicle)
{
    QStringList problems;
    const std::pair<QString, int32_t> fields[] = {{kVehicleFieldNames[kCapacita], vehicle.Capacita},
                                                  {kVehicleFieldNames[kAltezza], vehicle.Altezza}};
    for (const auto& [name, value] : fields) {
        if (!FitsInt16(value))
            problems.append(QStringLiteral("Mezzo ") + vehicle.Targa + QStringLiteral(": ") + name + u' ' +
                            PlainNumberText(int64_t{value}) + QStringLiteral(" fuori dall'intervallo da -32768 a 32767"));
    }
    return problems;
}

VehicleRecord ReadVehicleRecord(const Recordset& registry)
{
    return {registry.FieldText(kTarga),
            registry.FieldText(kMarcaModello),
            WholeField(registry, kCapacita),
            WholeField(registry, kAltezza),
            registry.FieldDouble(kKGasolio),
            registry.FieldDouble(kKSensore),
            registry.FieldText(kAltreInfo)};
}

namespace Funzioni {

bool OpenVehicleRegistry(const QString& dbPath)
{
    CloseVehicleRegistry();
    auto connection = std::make_unique<Connection>();
    auto recordset = std::make_unique<Recordset>(*connection);
    DbResult opened = connection->Open(dbPath);
    if (opened)
        opened = recordset->Open({QStringLiteral("Anagrafica"), QStringLiteral("rowid"),
                                  QStringList(kVehicleFieldNames.begin(), kVehicleFieldNames.end()), std::nullopt,
                                  std::nullopt});
    if (!opened) {
        ShowCannotOpenDatabase(dbPath, opened.Error().description);
        return false;
    }
    AnagraficaConnection = std::move(connection);
    AnagraficaRecordset = std::move(recordset);
    return true;
}

void CloseVehicleRegistry()
{
    AnagraficaRecordset.reset();
    AnagraficaConnection.reset();
}

bool UpdateVehicleRecord(const VehicleRecord& vehicle)
{
    if (!RegistryOpen())
        return false;
    Recordset& rows = *AnagraficaRecordset;
    if (!FindPlate(rows, vehicle.Targa)) {
        ShowMessage(QStringLiteral("Nessun mezzo con targa ") + vehicle.Targa
                        + QStringLiteral(" in anagrafica: nulla è stato modificato."),
                    MsgIcon::Exclamation);
        return false;
    }
    // Targa stays as it is: it is how the row was found.
    const std::array<DbValue, kVehicleFieldCount> values = VehicleValues(vehicle);
    DbResult written;
    for (int pos = kMarcaModello; pos < kVehicleFieldCount && written; ++pos)
        written = rows.SetField(pos, values[pos]);
    if (written)
        written = rows.Update();
    if (!written) {
        rows.CancelUpdate();
        ShowDatabaseError(written.Error());
        return false;
    }
    return true;
}

bool AddVehicleRecord(const VehicleRecord& vehicle)
{
    if (!RegistryOpen())
        return false;
    const DbResult added = AnagraficaRecordset->AddNew(kVehicleFieldNames, VehicleValues(vehicle));
    if (added)
        return true;
    if (added.Error().number == kMultipleStepError)
        ShowMessage(QStringLiteral("La targa ") + vehicle.Targa
                        + QStringLiteral(" è già presente in anagrafica: il mezzo non è stato aggiunto."),
                    MsgIcon::Exclamation);
    else
        ShowDatabaseError(added.Error());
    return false;
}

} // namespace Funzioni
