#pragma once

#include "support/app_folder_test.h"

#include "core/settings.h"
#include "core/store/vehicle_registry.h"
#include "registry/pelmora_anagrafica.h"
#include "registry/vehicle_boxes.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const VehicleBoxTexts& t, std::ostream* os)
{
    *os << QStringList{t.targa, t.marcaModello, t.capacita, t.altezza, t.kGasolio, t.kSensore, t.altreInfo}
               .join(u'|')
               .toStdString();
}
inline void PrintTo(const VehicleRecord& v, std::ostream* os)
{
    *os << QStringList{v.Targa, v.MarcaModello, QString::number(v.Capacita), QString::number(v.Altezza),
                       QString::number(v.KGasolio, 'g', 17), QString::number(v.KSensore, 'g', 17), v.AltreInfo}
               .join(u'|')
               .toStdString();
}

// A decimal written with "." in the locale's format.
inline QString LocalDecimal(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint());
}

// A vehicle that differs from its neighbours in every field.
inline VehicleRecord SampleVehicle(int n)
{
    return {QString("AB%1CD").arg(100 + n), "Iveco Stralis " + QString::number(n), static_cast<int16_t>(300 + n),
            static_cast<int16_t>(500 + n), 0.75 + n / 8.0, 1.5 + n / 4.0, "note " + QString::number(n)};
}

// The registry window on a fresh application folder whose registry the test
// fills and reads back through the data store.
class RegistryTest : public AppFolderTest {
protected:
    void TearDown() override
    {
        Funzioni::CloseVehicleRegistry();
        AppFolderTest::TearDown();
    }

    void AddVehicles(int count)
    {
        ASSERT_TRUE(Funzioni::OpenVehicleRegistry(Funzioni::PathAnagrafica));
        for (int n = 0; n < count; ++n)
            ASSERT_TRUE(Funzioni::AddVehicleRecord(SampleVehicle(n)));
        Funzioni::CloseVehicleRegistry();
    }

    std::vector<VehicleRecord> Stored()
    {
        std::vector<VehicleRecord> rows;
        EXPECT_TRUE(Funzioni::OpenVehicleRegistry(Funzioni::PathAnagrafica));
        for (; Funzioni::AnagraficaRecordset && !Funzioni::AnagraficaRecordset->Eof();
             Funzioni::AnagraficaRecordset->MoveNext())
            rows.push_back(ReadVehicleRecord(*Funzioni::AnagraficaRecordset));
        Funzioni::CloseVehicleRegistry();
        return rows;
    }

    PelmoraAnagrafica& Open()
    {
        Form<PelmoraAnagrafica>().Show();
        return Form<PelmoraAnagrafica>();
    }

    static VehicleBoxTexts Shown(const PelmoraAnagrafica& w)
    {
        return {w.Txt_Targa->text(),    w.Txt_MarcaModello->text(), w.Txt_Capacita->text(), w.Txt_Altezza->text(),
                w.Txt_KGasolio->text(), w.Txt_Ksensore->text(),     w.Txt_AltreInfo->text()};
    }

    static void Type(PelmoraAnagrafica& w, const VehicleBoxTexts& texts)
    {
        w.Txt_Targa->setText(texts.targa);
        w.Txt_MarcaModello->setText(texts.marcaModello);
        w.Txt_Capacita->setText(texts.capacita);
        w.Txt_Altezza->setText(texts.altezza);
        w.Txt_KGasolio->setText(texts.kGasolio);
        w.Txt_Ksensore->setText(texts.kSensore);
        w.Txt_AltreInfo->setText(texts.altreInfo);
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};
