/*
 * Checks the report layout of Funzioni_Stampa at two levels. The first is the page items the
 * printer records (texts, lines, boxes, arcs and pictures, placed in millimetres). The second,
 * where the poppler tools are present, is the PDF or picture those items become. The fixture loads
 * the main window, whose logo the header draws, and calls KillDoc after every test so no page
 * carries over. Each test sets up the page, prints the header and then a consumption or usage
 * body, and compares positions with the layout's margins.
 */
#include "page_items_of.h"
#include "pdf_words.h"
#include "printing_test.h"

#include "printing/funzioni_stampa.h"
#include "printing/print_device.h"

#include "core/conversions.h"
#include "core/date_time.h"

#include <QImage>
#include <QLabel>

using namespace Funzioni_Stampa;

namespace {

// Positions computed in floating point are compared to a thousandth of a millimetre.
constexpr double kTolerance = 1e-3;

// Every item of the page as a line of text, to compare two pages.
QStringList Describe(const std::vector<PageItem>& items)
{
    // Each kind of item gets its own prefix. Two pages therefore match only if the same items come
    // in the same order with the same positions, fonts and pens.
    QStringList lines;
    const auto pen = [](const PagePen& p) {
        return QStringLiteral("pen %1 %2 %3").arg(p.colour.name()).arg(p.style).arg(p.width);
    };
    const auto point = [](QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); };
    for (const PageItem& item : items) {
        if (const auto* t = std::get_if<PageText>(&item))
            lines << QStringLiteral("text %1 %2 %3").arg(point(t->topLeft), t->text, t->font.toString());
        else if (const auto* l = std::get_if<PageLine>(&item))
            lines << QStringLiteral("line %1 %2 ").arg(point(l->from), point(l->to)) + pen(l->pen);
        else if (const auto* b = std::get_if<PageBox>(&item))
            lines << QStringLiteral("box %1 %2 ").arg(point(b->corner1), point(b->corner2)) + pen(b->pen);
        else if (const auto* a = std::get_if<PageArc>(&item))
            lines << QStringLiteral("arc %1 %2 %3 %4 ").arg(point(a->centre)).arg(a->radius).arg(a->start).arg(a->end) +
                         pen(a->pen);
        else if (const auto* p = std::get_if<PagePicture>(&item))
            lines << QStringLiteral("picture %1 %2x%3").arg(point(p->place.topLeft())).arg(p->place.width()).arg(
                         p->place.height());
    }
    return lines;
}

class ReportLayoutTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        Form<PelmoravinMain>().Load();
    }
    void TearDown() override
    {
        // Runs after every test, passed or failed, before the base fixture's teardown.
        StampaReport().KillDoc();
        PrintingTest::TearDown();
    }

    template <class Item>
    static std::vector<Item> Items()
    {
        return ItemsOf<Item>(Printer().PageItems());
    }

    // Prints the usage report and returns its page drawn at 100 dots an inch.
    QImage UsagePage(const ActivityMap& cells)
    {
        // PrintReport runs the drawing steps and writes the PDF, reporting its path in a box that
        // ToldPdfPath reads back.
        PrintReport("AB123CD", [&] {
            SetupReportPage();
            PrintReportHeader();
            PrintUsageChart(cells, "AB123CD", "Maggio", "2013");
        });
        const QString pdf = ToldPdfPath();
        const QString png = PathIn(QStringLiteral("page.png"));
        EXPECT_TRUE(RenderPdfPage(pdf, png, 100));
        // The PDF is removed once it is drawn, so a second call in the same test starts as the
        // first did.
        QFile::remove(pdf);
        return QImage(png);
    }

    // The darkest grey level inside a place of the page, in millimetres.
    static int DarkestIn(const QImage& page, const MarkPlace& place)
    {
        // 100 dots an inch is about 3.937 dots a millimetre. The loops cover every pixel from the
        // place's top-left to its bottom-right corner inclusive; for example, x from 72.5 to 73.75
        // mm gives pixels 285 to 290.
        const double dots = 100 / 25.4;
        // 255 is white, so a place with nothing drawn in it returns 255.
        int darkest = 255;
        for (int y = static_cast<int>(place.y * dots); y <= static_cast<int>((place.y + place.height) * dots); ++y) {
            for (int x = static_cast<int>(place.x * dots); x <= static_cast<int>((place.x + place.width) * dots); ++x)
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
        }
        return darkest;
    }
};

TEST_F(ReportLayoutTest, TheA4PageHasAUsableWidthOf180Millimetres)
{
    SetupReportPage();
    // Paper size code 9 with a 210 mm width; 15 mm margins on both sides leave 180 mm.
    EXPECT_EQ(StampaReport().PaperSize(), 9);
    EXPECT_FLOAT_EQ(StampaReport().PageWidth(), 210);
    EXPECT_FLOAT_EQ(MargineSinistro, 15);
    EXPECT_FLOAT_EQ(LarghezzaUtile, 180);
}

TEST_F(ReportLayoutTest, TheHeaderDrawsTheLogoTitleDateRulesAndFrame)
{
    SetupReportPage();
    const DateTime before = DateTime::Now();
    PrintReportHeader();
    const DateTime after = DateTime::Now();

    const auto pictures = Items<PagePicture>();
    ASSERT_EQ(pictures.size(), 1u);
    // The main window's 229 x 54 pixel logo at its natural size.
    EXPECT_EQ(pictures[0].place.topLeft(), QPointF(15, 15));
    // Pixels become millimetres at 96 dots an inch: 229 px is about 60.59 mm and 54 px about 14.29
    // mm.
    EXPECT_NEAR(pictures[0].place.width(), 229 * 25.4 / 96, kTolerance);
    EXPECT_NEAR(pictures[0].place.height(), 54 * 25.4 / 96, kTolerance);

    const auto texts = Items<PageText>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, " - REPORT CONSUMI-");
    EXPECT_EQ(texts[0].topLeft, QPointF(80, 22));
    EXPECT_EQ(texts[0].font.family(), "Arial");
    EXPECT_EQ(texts[0].font.pointSizeF(), 14);
    EXPECT_TRUE(texts[0].font.italic());
    EXPECT_FALSE(texts[0].font.bold());

    const QString today = PrintedOnText(before, QLocale::system());
    // The clock may pass midnight between before and after, so the text for either date is
    // accepted.
    EXPECT_TRUE(texts[1].text == today || texts[1].text == PrintedOnText(after, QLocale::system()));
    EXPECT_EQ(texts[1].topLeft.y(), 23);
    EXPECT_EQ(texts[1].font.pointSizeF(), 10);
    EXPECT_TRUE(texts[1].font.italic());
    EXPECT_FALSE(texts[1].font.bold());

    // Double rule at 30 and 31, inner rules at 48 and 262: from 15 to 195.
    const auto rules = Items<PageBox>();
    ASSERT_EQ(rules.size(), 4u);
    const double ruleY[] = {30, 31, 48, 262};
    const int16_t ruleWidth[] = {1, 1, 2, 2};
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].corner1, QPointF(15, ruleY[i])) << i;
        EXPECT_EQ(rules[i].corner2, QPointF(195, ruleY[i])) << i;
        EXPECT_EQ(rules[i].pen.style, 0) << i;
        EXPECT_EQ(rules[i].pen.width, ruleWidth[i]) << i;
    }
    // The frame from 35 to 275 with corners of 1 mm, three dots wide.
    const auto edges = Items<PageLine>();
    ASSERT_EQ(edges.size(), 4u);
    // Each edge stops 1 mm short of a corner, where the arcs go: the top starts at X 16, the right
    // edge ends at Y 274, the bottom starts at X 194 and the left edge starts at Y 274.
    EXPECT_EQ(edges[0].from, QPointF(16, 35));
    EXPECT_EQ(edges[1].to, QPointF(195, 274));
    EXPECT_EQ(edges[2].from, QPointF(194, 275));
    EXPECT_EQ(edges[3].from, QPointF(15, 274));
    EXPECT_EQ(edges[0].pen.width, 3);
    EXPECT_EQ(Items<PageArc>().size(), 4u);

    // What the header leaves for the body: Arial 14 bold italic.
    EXPECT_EQ(StampaReport().FontName(), "Arial");
    EXPECT_EQ(StampaReport().FontSize(), 14);
    EXPECT_TRUE(StampaReport().FontBold());
    EXPECT_TRUE(StampaReport().FontItalic());

    // The date line, measured in its own font, ends on the right margin.
    StampaReport().SetFontBold(false);
    StampaReport().SetFontSize(10);
    EXPECT_NEAR(texts[1].topLeft.x() + StampaReport().TextWidth(texts[1].text), 195, kTolerance);
}

TEST_F(ReportLayoutTest, ASecondReportGetsTheSameHeaderWhateverTheFirstLeft)
{
    SetupReportPage();
    PrintReportHeader();
    const QStringList first = Describe(Printer().PageItems());
    // The first document is ended before the font, pen and paper are changed, so the second report
    // starts from those leftovers.
    StampaReport().KillDoc();

    StampaReport().SetFontName("Courier");
    StampaReport().SetFontSize(30);
    StampaReport().SetFontItalic(false);
    StampaReport().SetDrawWidth(5);
    StampaReport().SetDrawStyle(1);
    StampaReport().SetPaperSize(11);
    SetupReportPage();
    PrintReportHeader();
    // The header must set every state it uses, so the described items match one for one.
    EXPECT_EQ(Describe(Printer().PageItems()), first);
}

TEST_F(ReportLayoutTest, TheDateLineHasTwoDigitDaysAndTheLocalesNames)
{
    // Day 7 checks the leading zero. The weekday and month names follow the given locale, while
    // "Stampato" stays the same.
    const DateTime seventh = *DateTime::FromParts(2016, 3, 7);
    EXPECT_EQ(PrintedOnText(seventh, QLocale(QLocale::Italian, QLocale::Italy)), "Stampato lunedì, 07 marzo 2016");
    EXPECT_EQ(PrintedOnText(seventh, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "Stampato Monday, 07 March 2016");
    EXPECT_EQ(PrintedOnText(*DateTime::FromParts(2013, 12, 25), QLocale(QLocale::Spanish, QLocale::Spain)),
              "Stampato miércoles, 25 diciembre 2013");
}

TEST_F(ReportLayoutTest, TheConsumptionPageHoldsItsTextsWhereTheLayoutPutsThem)
{
    ASSERT_TRUE(HavePdfTools());
    ConsumptionReportTexts texts{"AB123CD", "Data inizio analisi : 07/05/2013 08:00:00",
                                 "Data fine analisi : 07/05/2013 18:59:59", {}};
    // Results Riga1 to Riga9 carry i * 1.5, so Riga4 holds 4.5 and Riga5 holds 6.
    for (int i = 0; i < 9; ++i)
        texts.results[i] = QStringLiteral("Riga%1 :").arg(i + 1) + NumberText(i * 1.5);
    PrintReport(texts.plate, [&] {
        SetupReportPage();
        PrintReportHeader();
        PrintConsumptionReport(texts);
    });
    const QString pdf = OnlyReportPdf();
    // The path the box gives is the one file in REPORT, named after the plate.
    EXPECT_EQ(ToldPdfPath(), pdf);
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith("Stampa_AB123CD_"));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const auto words = ReadPdfWords(pdf);

    const PdfWord vehicle = FindWord(words, "Automezzo:");
    // The vehicle stands at X 75, Y 40 and the dates at 50 and 60 mm on the left margin. Result i
    // stands at 80 + 10 i, so Riga9 is at 160 mm.
    EXPECT_NEAR(vehicle.left, 75, kPdfTolerance);
    EXPECT_NEAR(vehicle.top, 40, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "AB123CD").top, 40, kPdfTolerance);
    const PdfWord start = FindWord(words, "inizio");
    EXPECT_NEAR(start.top, 50, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "fine").top, 60, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "Data").left, 15, kPdfTolerance);
    for (int i = 0; i < 9; ++i) {
        const PdfWord row = FindWord(words, QStringLiteral("Riga%1").arg(i + 1));
        EXPECT_NEAR(row.left, 15, kPdfTolerance) << i;
        EXPECT_NEAR(row.top, 80 + 10 * i, kPdfTolerance) << i;
    }
    EXPECT_TRUE(PdfText(words).contains("Riga4 : 4.5 Riga5 : 6"));
    // The date line ends on the right margin.
    EXPECT_NEAR(LineOf(words, FindWord(words, "Stampato")).back().right, 195, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "REPORT").top, 22, kPdfTolerance);
}

TEST_F(ReportLayoutTest, TheUsagePageHasTheHourScaleAndAllThirtyOneDays)
{
    ASSERT_TRUE(HavePdfTools());
    // An empty map draws no marks, leaving only the scale's texts.
    ActivityMap none{};
    PrintReport("AB123CD", [&] {
        SetupReportPage();
        PrintReportHeader();
        PrintUsageChart(none, "- - -", "Febbraio", "- - -");
    });
    const QString pdf = OnlyReportPdf();
    const auto words = ReadPdfWords(pdf);
    // The nothing-chosen texts as the lists show them.
    EXPECT_TRUE(PdfText(words).contains("Febbraio - - -")) << qPrintable(PdfText(words));
    EXPECT_TRUE(PdfText(words).contains("Automezzo: - - -")) << qPrintable(PdfText(words));
    EXPECT_NEAR(FindWord(words, "Febbraio").left, 15, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "Febbraio").top, 40, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "Automezzo:").left, 75, kPdfTolerance);
    EXPECT_NEAR(FindWord(words, "Automezzo:").top, 40, kPdfTolerance);

    // Hours 0 to 24 along Y 60, each after one blank from X 20 + 5 h; days 1
    // to 31 down X 15, each after one blank from Y 60 + 6 d.
    const double blank = StampaReport().TextWidth(" ");
    std::vector<PdfWord> hours, days;
    for (const PdfWord& w : words) {
        // Hours share the row at 60 mm. Days lie below the scale (over 62 mm) and above 250 mm,
        // past day 31 at 246 mm.
        if (std::abs(w.top - 60) < kPdfTolerance)
            hours.push_back(w);
        else if (w.top > 62 && w.top < 250)
            days.push_back(w);
    }
    ASSERT_EQ(hours.size(), 25u);
    ASSERT_EQ(days.size(), 31u);
    for (int h = 0; h <= 24; ++h) {
        EXPECT_EQ(hours[h].text, QString::number(h));
        // For example, hour 10 starts at 20 + 50 = 70 mm plus a blank.
        EXPECT_NEAR(hours[h].left, 20 + 5 * h + blank, kPdfTolerance) << h;
    }
    for (int d = 1; d <= 31; ++d) {
        EXPECT_EQ(days[d - 1].text, QString::number(d));
        EXPECT_NEAR(days[d - 1].left, 15 + blank, kPdfTolerance) << d;
        // Day d stands at 60 + 6 d, so day 31 is at 246 mm.
        EXPECT_NEAR(days[d - 1].top, 60 + 6 * d, kPdfTolerance) << d;
    }
    SaveShot(pdf, "print_usage_empty.png");
}

TEST_F(ReportLayoutTest, EachQuarterHourWithRecordsGetsOneMarkOnTheScale)
{
    // Hour h from X 20 + 5 h, a quarter 1.25 mm; inside day d's text line.
    const MarkPlace mark = UsageMarkPlace(3, 10, 2);
    // Hour 10, quarter 2 starts at X 20 + 50 + 2.5 = 72.5. Day 3's line is at 60 + 18 = 78 mm, and
    // the 3 mm mark starts 0.5 mm inside it.
    EXPECT_FLOAT_EQ(mark.x, 72.5f);
    EXPECT_FLOAT_EQ(mark.width, 1.25f);
    EXPECT_FLOAT_EQ(mark.y, 78.5f);
    EXPECT_FLOAT_EQ(mark.height, 3);
    // The last quarter of hour 23 ends at 20 + 115 + 3.75 + 1.25 = 140, the right end of the
    // scale.
    EXPECT_FLOAT_EQ(UsageMarkPlace(31, 23, 3).x + UsageMarkPlace(31, 23, 3).width, 140);

    ASSERT_TRUE(HavePdfTools());
    ActivityMap cells{};
    cells[3][10][2] = true;
    cells[31][23][3] = true;
    // The same page is printed with and without the two marks. A place that is white on the plain
    // page and darker than 160 on the marked one holds the mark.
    const QImage marked = UsagePage(cells);
    const QImage plain = UsagePage(ActivityMap{});
    ASSERT_FALSE(marked.isNull());
    ASSERT_FALSE(plain.isNull());
    for (const MarkPlace& place : {UsageMarkPlace(3, 10, 2), UsageMarkPlace(31, 23, 3)}) {
        EXPECT_EQ(DarkestIn(plain, place), 255);
        EXPECT_LT(DarkestIn(marked, place), 160);
    }
    // Another quarter of the same hour and the same quarter on the next day stay white, so each
    // mark covers only its own cell.
    EXPECT_EQ(DarkestIn(marked, UsageMarkPlace(3, 10, 0)), 255);
    EXPECT_EQ(DarkestIn(marked, UsageMarkPlace(4, 10, 2)), 255);
}

} // namespace
