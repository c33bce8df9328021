/*
 * Builds log databases and registry entries for the tests through the data store's own routines.
 * Rows become records spaced one second apart, a fresh copy of the template receives them, and
 * plates are added to the registry. Failing steps end the helper through gtest assertions.
 */
#include "log_fixture.h"

#include "core/store/log_table.h"
#include "core/settings.h"
#include "core/store/vehicle_registry.h"

#include <QFile>

#include <gtest/gtest.h>

std::vector<LogRecord> RecordsFrom(DateTime start, const std::vector<LogRow>& rows)
{
    std::vector<LogRecord> records;
    for (const LogRow& row : rows) {
        LogRecord r;
        // Each record's time is the start plus its index in seconds, so three rows from 08:05:07
        // get 07, 08 and 09.
        r.TimeDate = r.TimeDateLH = start.AddSeconds(static_cast<int64_t>(records.size()));
        r.DatoPT = row.pt;
        r.Dato2 = row.level;
        r.Dato3 = row.rpm;
        r.Dato5 = row.speed;
        r.Dato8 = row.flow;
        r.Dato10 = row.km;
        r.Dato11 = row.litres;
        records.push_back(r);
    }
    return records;
}

void WriteLogDatabase(const QString& path, const std::vector<LogRecord>& records)
{
    // QFile::copy does not overwrite an existing file, so any earlier database at the path is
    // removed first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(LogTemplatePath(0), path));
    // Owner write permission is set after the copy so the new database can be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Funzioni::OpenLogTable(path));
    {
        // The batch covers every insert and ends before the table is closed.
        LogWriteBatch batch;
        for (const LogRecord& record : records)
            ASSERT_EQ(Funzioni::AddLogRecord(record), 0);
    }
    Funzioni::CloseLogTable();
}

QString WriteVehicleDatabase(const QString& plate, const std::vector<LogRecord>& records)
{
    const QString path = LogDatabasePath(plate, Funzioni::AnnoCorrente);
    WriteLogDatabase(path, records);
    return path;
}

void RegisterVehicles(const QStringList& plates)
{
    ASSERT_TRUE(Funzioni::OpenVehicleRegistry(Funzioni::PathAnagrafica));
    for (const QString& plate : plates) {
        VehicleRecord vehicle;
        vehicle.Targa = plate;
        // Make-and-model and other info are set to a single space rather than left empty.
        vehicle.MarcaModello = vehicle.AltreInfo = QStringLiteral(" ");
        EXPECT_TRUE(Funzioni::AddVehicleRecord(vehicle));
    }
    Funzioni::CloseVehicleRegistry();
}
