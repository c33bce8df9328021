#include "analysis/consumption/consumption_report.h"
#include "analysis/consumption/period_captions.h"
#include "analysis/consumption/period_input.h"

#include "consumption/log_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SecondiToTime, WritesHoursMinutesAndSecondsWithoutFoldingDays)
{
    const std::pair<double, const char*> cases[] = {{3725, "  1h :  2min :  5sec"},
                                                    {0, "  0h :  0min :  0sec"},
                                                    {90000, "  25h :  0min :  0sec"},
                                                    {3000, "  0h :  50min :  0sec"},
                                                    {59, "  0h :  0min :  59sec"},
                                                    {3600 * 2500 + 61, "  2500h :  1min :  1sec"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SecondiToTime(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(ReportBlocks, TripBlockOfTheThirdTripReadsToTheCharacter)
{
    const RunningFigures trip{3725, 3000, 150000, 88, 2};
    const QStringList lines = TripBlockLines(3, At(2013, 6, 17, 8, 0, 0), At(2013, 6, 17, 9, 2, 4), trip, 80);
    const QStringList expected = {
        QStringLiteral("Viaggio :  3 Dal : 17/06/2013 08:00:00    Al: 17/06/2013 09:02:04"),
        QStringLiteral("Tempo Motore Acceso    :   1h :  2min :  5sec"),
        QStringLiteral("Tempo in marcia        :   0h :  50min :  0sec"),
        QStringLiteral("Km percorsi calcolati  :  41.667 Km"),
        QStringLiteral("Velocità media calcolata:  50Km/h"),
        QStringLiteral("Velocita Massima viaggio:  88 Km/h"),
        QStringLiteral("N° volte velocità > 80 Km/h : 2")};
    EXPECT_EQ(lines, expected);
}

TEST(ReportBlocks, ShortTripsAndStandingTimeReadAsTheyShould)
{
    // 30 s at 60 km/h: no zero before the point.
    const QStringList moving = TripBlockLines(1, {}, {}, {30, 30, 1800, 60, 1}, 0);
    EXPECT_EQ(moving[3], "Km percorsi calcolati  :  .5 Km");
    EXPECT_EQ(moving[4], "Velocità media calcolata:  60Km/h");

    const QStringList standing = TripBlockLines(0, {}, {}, {40, 0, 0, 0, 0}, 25);
    EXPECT_EQ(standing[0], "Viaggio :  0 Dal : 30/12/1899 00:00:00    Al: 30/12/1899 00:00:00");
    EXPECT_EQ(standing[4], "Velocità media calcolata: Non calcolabile");
    EXPECT_EQ(standing[6], "N° volte velocità > 25 Km/h : 0");

    const QStringList final = FinalBlockLines(2, At(2013, 6, 17, 8), At(2013, 6, 17, 8, 0, 39), {40, 0, -3, 0, 0}, -5);
    const QStringList expected = {QStringLiteral("Viaggio :  2 Dal : 17/06/2013 08:00:00 Al: 17/06/2013 08:00:39"),
                                  QString(),
                                  QStringLiteral("Report totale :"),
                                  QStringLiteral("Tempo Motore Acceso :   0h :  0min :  40sec"),
                                  QStringLiteral("Tempo in marcia     :   0h :  0min :  0sec"),
                                  QStringLiteral("Kilometri percorsi calcolati: -.001 Km"),
                                  QStringLiteral("Velocità media calcolata: Non calcolabile"),
                                  QStringLiteral("Velocita Massima periodo:  0 Km/h"),
                                  QStringLiteral("N° volte velocità >-5 Km/h : 0")};
    EXPECT_EQ(final, expected);
}

TEST(ReportBlocks, FileNameAndHeaderCarryThePlateAndTheClock)
{
    const DateTime run = At(2013, 6, 17, 14, 35, 7);
    EXPECT_TRUE(ReportFilePath(QStringLiteral("XY000ZZ"), run).endsWith("/REPORT/Report_XY000ZZ_2013-06-17 14-35-07.txt"));
    EXPECT_TRUE(ReportFilePath(QStringLiteral("- - -"), run).endsWith("/REPORT/Report_- - -_2013-06-17 14-35-07.txt"));
    EXPECT_EQ(ReportHeaderLine(run.AddSeconds(1), QStringLiteral("- - -")),
              "File Output Report 2013-06-17 14:35:08 Identificato da : - - -");
}

TEST(PeriodCaptions, EveryLabelReadsAsDesigned)
{
    PeriodTotals t;
    t.tripCount = 3;
    t.recordCount = 7200;
    t.period = {7000, 3600, 180000, 97, 4};
    t.fuelSum = 1000000;       // 13.888... litres
    t.fuelMovingSum = 720000;  // 10 litres
    t.kmInit = 125000.25;
    t.kmFinal = 125050.757;
    t.litriInit = 41000.1;
    t.litriFinal = 41023.7;
    const PeriodCaptions c = CaptionsFor(t, 80);
    EXPECT_EQ(c.NumeroAccensioni, "Numero accensioni = Numero Viaggi :  3");
    EXPECT_EQ(c.GasolioConsumato, "Litri gasolio consumato :  13.89");
    EXPECT_EQ(c.GasolioConsumatoMarcia, "Litri gasolio in marcia :  10");
    EXPECT_EQ(c.CamionAcceso, "Tempo motore acceso :   1h :  56min :  40sec");
    EXPECT_EQ(c.CamionAccesoMarcia, "Tempo in marcia :   1h :  0min :  0sec");
    EXPECT_EQ(c.KmPercorsi, "Kilometri percorsi calcolati:  50 Km");
    EXPECT_EQ(c.velocitamedia, "Velocità media in marcia :  50 Km/h");
    EXPECT_EQ(c.VelocitaMax_Periodo, "Velocita Massima periodo:  97 Km/h");
    EXPECT_EQ(c.NVelocitaallerta, "N° volte velocità > 80 Km/h : 4");
    EXPECT_EQ(c.ConsumoMedMarcia, "Consumo medio in marcia :  5 Km/L");
    EXPECT_EQ(c.KmInitCrusco, "Kilometri iniziali cruscotto :  125000.25");
    EXPECT_EQ(c.KmFinCrusco, "Kilometri finali cruscotto :  125050.757");
    EXPECT_EQ(c.KmPercorsiCrusco, "Kilometri percorsi cruscotto :  50.51");
    // Not rounded: as many digits as the conversion gives.
    EXPECT_EQ(c.LitriConsumatiCrusco, "Litri consumati cruscotto :  23.5999999999985");
    EXPECT_EQ(c.Lfinalicrusco, "ContaLitri finali cruscotto :  41023.7");
    EXPECT_EQ(c.Linizialicrusco, "ContaLitri iniziali cruscotto :  41000.1");
}

TEST(PeriodCaptions, MeansWithoutMovingTimeOrLitresAreNotComputable)
{
    PeriodTotals t;
    t.period = {10, 0, 0, 0, 0};
    t.fuelMovingSum = -2;
    const PeriodCaptions c = CaptionsFor(t, 0);
    EXPECT_EQ(c.velocitamedia, "Velocità media in marcia : Non calcolabile");
    EXPECT_EQ(c.ConsumoMedMarcia, "Consumo medio in marcia : Non calcolabile");
    EXPECT_EQ(c.GasolioConsumatoMarcia, "Litri gasolio in marcia :  0");
}

TEST(TankLevelLines, AnomalyAndRefuelLinesReadToTheCharacter)
{
    EXPECT_EQ(AnomalyLine(At(2013, 6, 17, 14, 35, 7), 80, 40, 1234),
              "17/06/2013 14:35:07 Iniziale:  80% Finale:  40%  El:1234");
    EXPECT_EQ(AnomalyLine(At(2013, 6, 17), 60, 30, 1234567), "17/06/2013 00:00:00 Iniziale:  60% Finale:  30%  El:1234567");
    EXPECT_EQ(RefuelLine(At(2013, 6, 17, 6, 0, 1), 0, 70), "17/06/2013 06:00:01 Iniziale: 0% Finale:  70");
}

TEST(PeriodInput, ArrowsWrapAroundAtBothEnds)
{
    struct Case {
        int16_t value;
        int step;
        int16_t last;
        int16_t stepped;
    };
    const Case cases[] = {{0, -1, kLastHour, 23},   {23, +1, kLastHour, 0},    {5, +1, kLastHour, 6},
                          {59, +1, kLastMinute, 0}, {0, -1, kLastMinute, 59}, {30, -1, kLastMinute, 29}};
    for (const Case& c : cases)
        EXPECT_EQ(StepWrapped(c.value, c.step, c.last), c.stepped) << c.value << " " << c.step;
}

TEST(PeriodInput, BoxesHoldWholeNumbersInRange)
{
    EXPECT_EQ(ReadPeriodBox(u" 8", kLastHour), 8);
    EXPECT_EQ(ReadPeriodBox(u"08 ", kLastHour), 8);
    EXPECT_EQ(ReadPeriodBox(u"00", kLastMinute), 0);
    EXPECT_EQ(ReadPeriodBox(u"23", kLastHour), 23);
    EXPECT_EQ(ReadPeriodBox(u"59", kLastMinute), 59);
    for (const char16_t* bad : {u"24", u"60", u"-1", u"", u" ", u"abc", u"1.5", u"1e1", u"9 9", u"99999999999999999999"})
        EXPECT_FALSE(ReadPeriodBox(bad, bad == std::u16string_view(u"60") ? kLastMinute : kLastHour))
            << QString::fromUtf16(bad).toStdString();
}

} // namespace
