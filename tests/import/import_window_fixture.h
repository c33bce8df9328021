/*
 * Test fixture for the import window on a temporary application folder. SetUp registers two
 * vehicles and creates the empty logger folder. Window and Ready show the form, and Ready also
 * points it at that folder with a plate typed. Generate fills the folder with logger files. The
 * remaining helpers build the archive folder, yearly database and listings that tests compare
 * after an import.
 */
#pragma once

#include "import_test_support.h"
#include "support/app_folder_test.h"

#include "import/archive_folder.h"
#include "import/pelmoravin_import.h"
#include "tools/loggergen/logger_files.h"

#include "core/conversions.h"
#include "core/settings.h"
#include "core/store/vehicle_registry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

// What a list shows, line by line.
inline QStringList Lines(const QListWidget* list)
{
    // Item texts are collected in display order, so a comparison also checks the order of the
    // list.
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// The import window on a temporary application folder with two registered
// vehicles and an empty logger folder, "key".
class ImportWindowTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        // The registry is opened before records are added and closed again before any test shows
        // the window.
        ASSERT_TRUE(Funzioni::OpenVehicleRegistry(Funzioni::PathAnagrafica));
        // Both vehicles share every field except the plate.
        for (const QString plate : {"AB123CD", "XY987ZW"})
            ASSERT_TRUE(Funzioni::AddVehicleRecord({plate, "Truck", 400, 600, 1, 1, ""}));
        Funzioni::CloseVehicleRegistry();
        key = PathIn("key");
        QDir().mkpath(key);
    }

    PelmoravinImport& Window()
    {
        Form<PelmoravinImport>().Show();
        return Form<PelmoravinImport>();
    }

    // The window pointed at the logger's folder, with the plate chosen.
    PelmoravinImport& Ready(const QString& plate)
    {
        PelmoravinImport& w = Window();
        w.Dir->SetPath(key);
        w.Cmb_Targa->setEditText(plate);
        return w;
    }

    QStringList Generate(int tripsPerDay, int64_t maxLines)
    {
        LoggerOptions options;
        options.tripsPerDay = tripsPerDay;
        LoggerFileOptions files;
        files.folder = key;
        files.maxLinesPerFile = maxLines;
        const auto paths = WriteLoggerFiles(options, files);
        // EXPECT rather than ASSERT, because ASSERT cannot return from a function with a value; on
        // failure the names come back empty.
        EXPECT_TRUE(paths.has_value());
        QStringList names;
        for (const QString& path : paths.value_or(QStringList()))
            names.append(QFileInfo(path).fileName());
        return names;
    }

    QString Archive(const QString& plate, int n) const
    {
        // Archive folders live under DATA and are named from the plate, today's date and the
        // sequence number n of that day.
        return PathIn("DATA/" + ArchiveFolderName(plate, DateTime::Now(), n));
    }
    // One log database per plate and current year, directly in DATA.
    QString DbPath(const QString& plate) const { return PathIn("DATA/" + plate + "_" + NumberText(DateTime::Now().Year()) + ".mdb"); }
    QStringList DataEntries() const { return QDir(PathIn("DATA")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    // Only plain files in the logger folder, sorted by name so lists compare in a fixed order.
    QStringList KeyFiles() const { return QDir(key).entryList(QDir::Files, QDir::Name); }

    QString key;
};
