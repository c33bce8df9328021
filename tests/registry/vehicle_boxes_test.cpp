#include "support/scoped_locale.h"

#include "registry/sensor_constant.h"
#include "registry/vehicle_boxes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The boxes read and show numbers through the system's number format.
class VehicleBoxesTest : public ::testing::TestWithParam<QLocale> {
protected:
    bool Comma() const { return GetParam().decimalPoint() == ","; }
    // A decimal in the locale's format: "0.5" under a decimal-point locale.
    QString Local(const char* text) const
    {
        QString local = QString::fromLatin1(text);
        return Comma() ? local.replace(u'.', u',') : local;
    }

private:
    ScopedDefaultLocale locale_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Locales, VehicleBoxesTest, ::testing::Values(DecimalPointLocale(), DecimalCommaLocale()),
                         [](const auto& info) { return info.param.decimalPoint() == "." ? "DecimalPoint" : "DecimalComma"; });

VehicleBoxTexts Boxes(const char* capacita, const char* altezza, const QString& kGasolio, const QString& kSensore)
{
    return {"AB123CD", "Iveco", capacita, altezza, kGasolio, kSensore, "rimorchio"};
}

} // namespace

TEST_P(VehicleBoxesTest, CapacityAndHeightStopAtACommaAndRoundHalvesToEven)
{
    struct Case {
        const char* text;
        std::optional<int16_t> value;
    };
    const Case cases[] = {
        {"250,5", 250}, {"250.5", 250},   {"251.5", 252},       {" 2 5 1 ", 251},      {"-2.5", -2},
        {"abc", 0},     {"", 0},          {"32767.4", 32767},   {"32767.5", std::nullopt},
        {"-32768.5", -32768},             {"-32769", std::nullopt}, {"1E6", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxReading<VehicleRecord> read = ReadVehicleBoxes(Boxes(c.text, "500", Local("1"), Local("0.5")));
        ASSERT_EQ(read.value.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(read.value->Capacita, *c.value);
            EXPECT_TRUE(read.problem.isEmpty());
        } else {
            EXPECT_TRUE(read.problem.startsWith("Capacità Serbatoio [Litri]:")) << qPrintable(read.problem);
        }
    }
    const BoxReading<VehicleRecord> height = ReadVehicleBoxes(Boxes("250", "40000", Local("1"), Local("0.5")));
    EXPECT_FALSE(height.value);
    EXPECT_TRUE(height.problem.startsWith("Altezza Serbatoio [mm]:")) << qPrintable(height.problem);
}

TEST_P(VehicleBoxesTest, CoefficientsNeedANumberInTheLocalesFormat)
{
    const BoxReading<VehicleRecord> read = ReadVehicleBoxes(Boxes("250", "500", Local("0.85"), Local("-1.25")));
    ASSERT_TRUE(read.value);
    EXPECT_DOUBLE_EQ(read.value->KGasolio, 0.85);
    EXPECT_DOUBLE_EQ(read.value->KSensore, -1.25);

    for (const char* bad : {"", "abc", "0.5x", "1..5"}) {
        SCOPED_TRACE(bad);
        const BoxReading<VehicleRecord> gasolio = ReadVehicleBoxes(Boxes("250", "500", Local(bad), Local("1")));
        EXPECT_FALSE(gasolio.value);
        EXPECT_TRUE(gasolio.problem.startsWith("Coefficente Gasolio:")) << qPrintable(gasolio.problem);
        EXPECT_TRUE(gasolio.problem.contains(QString("\"%1\"").arg(GetParam().decimalPoint())));
        const BoxReading<VehicleRecord> sensore = ReadVehicleBoxes(Boxes("250", "500", Local("1"), Local(bad)));
        EXPECT_FALSE(sensore.value);
        EXPECT_TRUE(sensore.problem.startsWith("K-sensore:")) << qPrintable(sensore.problem);
    }
}

// What the window shows of a stored vehicle must read back as that vehicle,
// or an update of an untouched vehicle would be refused or change it.
TEST_P(VehicleBoxesTest, ShownVehicleReadsBackUnchanged)
{
    const VehicleRecord vehicles[] = {
        {"AB123CD", "Iveco Stralis", 250, 500, 0.85, 0.588, "note"},
        {"ZZ999ZZ", " ", -32768, 32767, 1234567.125, -0.001, " "},
        {"", "", 0, 0, 0, 0, ""},
        {"X", "Y", 1, 2, 1e-7, 3.5e20, "Z"},
    };
    for (const VehicleRecord& vehicle : vehicles) {
        SCOPED_TRACE(qPrintable(vehicle.Targa));
        const VehicleBoxTexts shown = VehicleTexts(vehicle);
        const BoxReading<VehicleRecord> read = ReadVehicleBoxes(shown);
        ASSERT_TRUE(read.value) << qPrintable(read.problem);
        EXPECT_EQ(*read.value, vehicle);
    }
}

TEST_P(VehicleBoxesTest, ShowsIntegersPlainAndDoublesWithTheLocalesSeparator)
{
    const VehicleBoxTexts shown = VehicleTexts({"AB123CD", "Iveco", 250, -5, 1.5, 0.588, "note"});
    EXPECT_EQ(shown, (VehicleBoxTexts{"AB123CD", "Iveco", "250", "-5", Local("1.5"), Local("0.588"), "note"}));
    // The blank mask: empty texts and "0" in the four number boxes.
    EXPECT_EQ(VehicleTexts({}), (VehicleBoxTexts{"", "", "0", "0", "0", "0", ""}));
}

TEST_P(VehicleBoxesTest, SensorConstantHasThreeDecimalsInTheLocalesFormat)
{
    struct Case {
        const char *capacita, *altezza, *kGasolio, *k;
    };
    const Case cases[] = {
        {"250", "500", "1", "0.500"},
        {"300", "600", "0.85", "0.588"},
        {"250.5", "499.5", "1", "0.500"}, // 250 / 500: halves to even
        {"-250", "500", "2", "-0.250"},
        {"1000", "3", "1", "333.333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const BoxReading<QString> k = SensorConstantText(QString(c.capacita), QString(c.altezza), Local(c.kGasolio));
        ASSERT_TRUE(k.value) << qPrintable(k.problem);
        EXPECT_EQ(*k.value, Local(c.k));
    }
}

TEST_P(VehicleBoxesTest, SensorConstantRefusesWhatDoesNotConvertOrDividesByZero)
{
    struct Case {
        const char *capacita, *altezza, *kGasolio, *problemStart;
    };
    const Case cases[] = {
        {"250", "0", "1", "Altezza Serbatoio e Coefficente Gasolio"},
        {"250", "0.4", "1", "Altezza Serbatoio e Coefficente Gasolio"}, // rounds to 0
        {"250", "500", "0", "Altezza Serbatoio e Coefficente Gasolio"},
        {"250", "500", "x", "Coefficente Gasolio:"},
        {"40000", "500", "1", "Capacità Serbatoio [Litri]:"},
        {"250", "-40000", "1", "Altezza Serbatoio [mm]:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacita << " / " << c.altezza << " / " << c.kGasolio);
        const BoxReading<QString> k = SensorConstantText(QString(c.capacita), QString(c.altezza), Local(c.kGasolio));
        EXPECT_FALSE(k.value);
        EXPECT_TRUE(k.problem.startsWith(c.problemStart)) << qPrintable(k.problem);
    }
}

TEST(VehicleBoxes, EmptyMakeAndNotesBecomeOneBlank)
{
    const VehicleRecord blanked = WithBlankTexts({"AB123CD", "", 250, 500, 1, 0.5, ""});
    EXPECT_EQ(blanked, (VehicleRecord{"AB123CD", " ", 250, 500, 1, 0.5, " "}));
    const VehicleRecord kept = WithBlankTexts({"", "Iveco", 0, 0, 0, 0, "  note"});
    EXPECT_EQ(kept, (VehicleRecord{"", "Iveco", 0, 0, 0, 0, "  note"}));
}
