/*
 * Draws the two vehicle reports, consumption and monthly usage, through the one page model that
 * StampaReport makes on first use on top of Printer(). A report runs SetupReportPage, then
 * PrintReportHeader, then one body, which closes the job with EndDoc. SetupReportPage sets
 * MargineSinistro and LarghezzaUtile, and the header and bodies place text and rules from them.
 * PrintReport wraps those calls, drops the job and tells the user when a PrintError escapes, and
 * reports the PDF file when no printer took the job.
 */
#include "funzioni_stampa.h"

#include "print_error.h"
#include "print_device.h"

#include "core/conversions.h"
#include "core/date_time.h"
#include "core/ui/form_window.h"
#include "core/message_box.h"
#include "core/ui/pelmoravin_main.h"

#include <QLabel>

namespace Funzioni_Stampa {

// Both stay zero until SetupReportPage runs, so a header drawn before it would sit on the page's
// left edge with no width.
float MargineSinistro = 0.0f;
float LarghezzaUtile = 0.0f;

namespace {

// Codes as ReportPrinter documents them: quality -4 high, colour mode 1 monochrome, paper 9 A4,
// orientation 1 portrait, draw style 0 solid and 2 dot.
constexpr int16_t kHighQuality = -4;
constexpr int16_t kMonochrome = 1;
constexpr int16_t kA4 = 9;
constexpr int16_t kPortrait = 1;
constexpr int16_t kSolid = 0;
constexpr int16_t kDotted = 2;

const QString kTitle = QStringLiteral(" - REPORT CONSUMI-");
const QString kVehicle = QStringLiteral("Automezzo: ");

// Left-aligned text at a position in millimetres, with the same fixed trailing arguments every
// time.
void Text(float x, float y, QString text) { StampaReport().PrintLeft(x, y, text, 0.0f, 0); }

void Shape(float x, float y, float width, float height, float radius)
{
    StampaReport().PrintShape(x, y, width, height, radius);
}

// The vehicle, date and month lines use this font, and Plain10 goes back to upright regular at the
// same size for the rows below them.
void BoldItalic10()
{
    StampaReport().SetFontBold(true);
    StampaReport().SetFontItalic(true);
    StampaReport().SetFontSize(10);
}

void Plain10()
{
    StampaReport().SetFontBold(false);
    StampaReport().SetFontItalic(false);
    StampaReport().SetFontSize(10);
}

} // namespace

EasyPrint& StampaReport()
{
    // Kept to the end of the process, like the printer it draws on.
    static EasyPrint* stampaReport = nullptr;
    if (!stampaReport)
        stampaReport = new EasyPrint(Printer());
    return *stampaReport;
}

void SetupReportPage()
{
    EasyPrint& page = StampaReport();
    page.SetPrintQuality(kHighQuality);
    page.SetColorMode(kMonochrome);
    page.SetPaperSize(kA4);
    page.SetOrientation(kPortrait);
    MargineSinistro = 15.0f;
    // The same 15 mm is kept free on the right, so a page 210 mm wide gives a usable width of 180.
    LarghezzaUtile = page.PageWidth() - 15.0f - MargineSinistro;
}

QString PrintedOnText(DateTime date, const QLocale& locale)
{
    return QStringLiteral("Stampato ") + LongDateText(date, locale);
}

void PrintReportHeader()
{
    EasyPrint& page = StampaReport();
    // The picture goes in the top-left corner, and the title at X 80 sits to its right.
    page.PrintPicture(MargineSinistro, 15.0f, Form<PelmoravinMain>().Picture2, 0.0f, 0.0f);

    page.SetFontItalic(false);
    page.SetFontBold(true);
    page.SetFontSize(24);
    page.SetFontName(QStringLiteral("Arial"));
    page.SetFontBold(false);
    page.SetFontSize(14);
    page.SetFontItalic(true);
    Text(80.0f, 22.0f, kTitle);

    page.SetFontItalic(true);
    page.SetFontSize(10);
    QString printedOn = PrintedOnText(DateTime::Now(), QLocale::system());
    // The right edge of the text is the right margin, 15 + 180 = 195 on a 210 mm page.
    page.PrintRight(MargineSinistro + LarghezzaUtile, 23.0f, printedOn, 0.0f, 0);

    page.SetDrawStyle(kSolid);
    page.SetDrawWidth(1);
    // A double thin rule at Y 30 and 31, then a thick frame from Y 35 to 275 with corners of
    // radius 1.
    Shape(MargineSinistro, 30.0f, LarghezzaUtile, 0.0f, 0.0f);
    Shape(MargineSinistro, 31.0f, LarghezzaUtile, 0.0f, 0.0f);
    page.SetDrawWidth(3);
    Shape(MargineSinistro, 35.0f, LarghezzaUtile, 240.0f, 1.0f);
    page.SetDrawWidth(2);
    // Two rules cross the frame at Y 48 and 262.
    Shape(MargineSinistro, 48.0f, LarghezzaUtile, 0.0f, 0.0f);
    Shape(MargineSinistro, 262.0f, LarghezzaUtile, 0.0f, 0.0f);
    page.SetDrawWidth(1);
    // The header ends with dotted lines one dot wide, so a body that draws shapes has to set its
    // own line style.
    page.SetDrawStyle(kDotted);

    page.SetFontBold(true);
    page.SetFontItalic(true);
    page.SetFontSize(10);
    page.SetFontBold(true);
    page.SetFontSize(14);
}

void PrintConsumptionReport(const ConsumptionReportTexts& texts)
{
    BoldItalic10();
    Text(75.0f, 40.0f, kVehicle + texts.plate);
    Text(MargineSinistro, 50.0f, texts.startDate);
    Text(MargineSinistro, 60.0f, texts.endDate);
    Plain10();
    float y = 80.0f;
    // One row every 10 mm from Y 80, so the nine results end at Y 160.
    for (const QString& result : texts.results) {
        Text(MargineSinistro, y, result);
        y += 10.0f;
    }
    // Ends the job that the header's first output opened.
    StampaReport().EndDoc();
}

MarkPlace UsageMarkPlace(int day, int hour, int quarter)
{
    constexpr float kQuarterWidth = 5.0f / 4.0f;
    // Day 1, hour 2, quarter 3 gives X 20 + 10 + 3.75 = 33.75, Y 60 + 6 + 0.5 = 66.5, and a mark
    // 1.25 mm wide and 3 mm tall. The extra 0.5 keeps the mark inside the day's 6 mm row.
    return MarkPlace{20.0f + 5.0f * static_cast<float>(hour) + kQuarterWidth * static_cast<float>(quarter),
                     60.0f + 6.0f * static_cast<float>(day) + 0.5f, kQuarterWidth, 3.0f};
}

void PrintUsageChart(const ActivityMap& ActivityCells, const QString& plate, const QString& month,
                     const QString& year)
{
    EasyPrint& page = StampaReport();
    BoldItalic10();
    Text(75.0f, 40.0f, kVehicle + plate);
    Text(MargineSinistro, 40.0f, month);
    Text(MargineSinistro, 45.0f, year);
    Plain10();
    // The hour labels share X with the marks' hour origins, on the line just above day 1's row.
    for (int hour = 0; hour <= 24; ++hour)
        Text(20.0f + 5.0f * static_cast<float>(hour), 60.0f, NumberText(hour));

    // The marks are solid, whatever line the header left.
    page.SetDrawStyle(kSolid);
    page.SetDrawWidth(1);
    for (int day = 1; day <= 31; ++day) {
        // The day label shares the row's Y, and the day's marks sit 0.5 mm lower.
        Text(MargineSinistro, 60.0f + 6.0f * static_cast<float>(day), NumberText(day));
        for (int hour = 0; hour <= 24; ++hour) {
            for (int quarter = 0; quarter <= 4; ++quarter) {
                // Indexed day, then hour, then quarter, and only cells that are set draw a mark.
                if (!ActivityCells[day][hour][quarter])
                    continue;
                const MarkPlace mark = UsageMarkPlace(day, hour, quarter);
                Shape(mark.x, mark.y, mark.width, mark.height, 0.0f);
            }
        }
    }
    page.EndDoc();
}

void PrintReport(const QString& plate, const std::function<void()>& calls)
{
    // Set before the calls so that the body's EndDoc uses the plate to name the spooled job and
    // the PDF file.
    Printer().SetDocumentName(plate);
    try {
        calls();
    } catch (const PrintError& error) {
        // Drops what the job recorded so far, so the next report does not start on a half-drawn
        // page.
        StampaReport().KillDoc();
        ShowMessage(QStringLiteral("La stampa non è riuscita.\r\n") + error.description, MsgIcon::Exclamation);
        return;
    }
    // Reached only when the calls finished, and taking the path clears it, so one PDF is announced
    // once.
    if (const std::optional<QString> pdf = Printer().TakeWrittenPdf()) {
        ShowMessage(QStringLiteral("Nessuna stampante installata: la stampa è stata salvata nel file\r\n") + *pdf,
                    MsgIcon::Information);
    }
}

} // namespace Funzioni_Stampa
