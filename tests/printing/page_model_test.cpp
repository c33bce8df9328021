/*
 * Checks how EasyPrint, a page model measured in millimetres from the sheet's corner, drives a
 * recording ReportPrinter whose own origin is the printable corner. Each test calls EasyPrint and
 * then reads back the items the printer recorded for the current page, turning printer positions
 * into page positions with OnSheet. The fixture's printer has uneven unprintable margins, so a
 * left/right or top/bottom mix-up shows up as a wrong number. Failures that EasyPrint reports to
 * the user land in the base fixture's messages, which several tests expect to stay empty.
 */
#include "page_items_of.h"
#include "support/app_folder_test.h"

#include "printing/easy_print.h"
#include "printing/print_error.h"
#include "printing/report_printer.h"

#include <QLabel>
#include <QPixmap>

#include <memory>

namespace {

// The sheet width in millimetres that paper size 9 yields, as the even-margin test confirms along
// with a height of 297.
constexpr float kA4Width = 210.0f;

// A PDF printer that cannot print within 100 dots (at 600 dots an inch) of
// the left edge, 120 of the top and 5 mm of the right and bottom edges, with
// its page model.
class PageModelTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first so its state exists before any printer or page model is
        // built.
        AppFolderTest::SetUp();
        // Margins in millimetres: 100 dots at 600 per inch is 100 * 25.4 / 600 ≈ 4.2333 mm on the
        // left, and 120 dots is 5.08 mm at the top.
        printer = std::make_unique<ReportPrinter>(QMarginsF(100 * 25.4 / 600, 120 * 25.4 / 600, 5, 5));
        printer->SetPaperSize(9);
        // The page model is built after the paper size is set, and later tests read PaperSize 9
        // back through it.
        page = std::make_unique<EasyPrint>(*printer);
    }

    // The list is rebuilt from the printer on every call, so tests call it again after further
    // output rather than keeping an old copy.
    template <class Item>
    std::vector<Item> Items() const
    {
        // Only the current page's items are returned; NewPage and KillDoc empty this list.
        return ItemsOf<Item>(printer->PageItems());
    }

    // Page-model positions of what the printer received.
    QPointF OnSheet(QPointF printerPoint) const { return printerPoint - QPointF(offsetX, offsetY); }

    // Every recorded text in drawing order, including empty lines, which shows how lines were
    // split, trimmed and shortened.
    QStringList PrintedTexts() const
    {
        QStringList texts;
        for (const PageText& t : Items<PageText>())
            texts.append(t.text);
        return texts;
    }

    // PrinterOffset(100, 600) is -4.2333 mm, so a page X of 20 reaches the printer as 15.7667, and
    // OnSheet adds the 4.2333 back.
    const float offsetX = PrinterOffset(100, 600);
    const float offsetY = PrinterOffset(120, 600);
    // The printer is declared before the page model, so the model, which is built on it, is
    // destroyed first.
    std::unique_ptr<ReportPrinter> printer;
    std::unique_ptr<EasyPrint> page;
};

// Positions pass through float millimetres and dot offsets, so exact equality is not expected.
constexpr double kTolerance = 1e-4;

TEST_F(PageModelTest, OffsetsComeFromTheUnprintableMarginInDots)
{
    // The offset is the unprintable margin turned into millimetres with its sign flipped: -(100 *
    // 25.4 / 600).
    EXPECT_EQ(PrinterOffset(100, 600), -4.2333331f);
    EXPECT_EQ(PrinterOffset(0, 600), 0.0f);
    // The printer reports its physical offsets in dots, unconverted.
    EXPECT_EQ(printer->PhysicalOffsetX(), 100);
    EXPECT_EQ(printer->PhysicalOffsetY(), 120);

    // A fresh page model stands at the corner of the sheet.
    EXPECT_EQ(page->CurrentX(), 0.0f);
    EXPECT_EQ(page->CurrentY(), 0.0f);
    EXPECT_EQ(page->SpaziaturaLinea(), 0.0f);
    // Page position 0 lies in the unprintable margin, a negative X to the printer.
    EXPECT_FLOAT_EQ(printer->CurrentX(), offsetX);

    page->SetCurrentX(20);
    page->SetCurrentY(30);
    EXPECT_FLOAT_EQ(page->CurrentX(), 20);
    EXPECT_FLOAT_EQ(page->CurrentY(), 30);
    // Each set position reaches the printer shifted by the same offset, with no rounding to dots.
    EXPECT_FLOAT_EQ(printer->CurrentX(), 20 + offsetX);
    EXPECT_FLOAT_EQ(printer->CurrentY(), 30 + offsetY);
}

TEST_F(PageModelTest, ThePageIsThePrintableAreaAndTwiceTheLeftOrTopMargin)
{
    const float left = 100 * 25.4f / 600;
    // Printable width: 210 - 4.2333 - 5 = 200.7667 mm.
    EXPECT_NEAR(printer->ScaleWidth(), kA4Width - left - 5, kTolerance);
    // The page adds twice the left margin, not left plus right: 200.7667 + 8.4667 = 205.2333,
    // which equals 210 - 5 + 4.2333.
    EXPECT_NEAR(page->PageWidth(), kA4Width - 5 + left, kTolerance);

    // Equal margins on both sides give the sheet.
    const double margin = 100 * 25.4 / 600;
    ReportPrinter even(QMarginsF(margin, margin, margin, margin));
    even.SetPaperSize(9);
    EXPECT_NEAR(even.ScaleWidth(), kA4Width - 2 * margin, kTolerance);
    // With equal margins the same rule gives 210 - 2m + 2m, the whole sheet.
    EXPECT_NEAR(EasyPrint(even).PageWidth(), kA4Width, kTolerance);
    EXPECT_NEAR(EasyPrint(even).PageHeight(), 297, kTolerance);
}

TEST_F(PageModelTest, SettingsPassThroughToThePrinter)
{
    // A negative line spacing is stored as 1; zero and positive values are kept as given.
    for (const auto& [set, kept] : {std::pair{-0.5f, 1.0f}, {0.0f, 0.0f}, {2.5f, 2.5f}}) {
        page->SetSpaziaturaLinea(set);
        EXPECT_EQ(page->SpaziaturaLinea(), kept) << set;
    }

    // FontSize reads the printer's size back rounded half to even: 10.5 gives 10 and 11.5 gives
    // 12.
    for (const auto& [points, read] : {std::pair{10.5f, 10}, {11.5f, 12}, {14.0f, 14}}) {
        printer->SetFontSize(points);
        EXPECT_EQ(page->FontSize(), read) << points;
    }

    page->SetFontName("Arial");
    page->SetFontBold(true);
    page->SetFontItalic(true);
    page->SetFontUnderline(true);
    EXPECT_EQ(page->FontName(), "Arial");
    EXPECT_TRUE(page->FontBold() && page->FontItalic() && page->FontUnderline());
    page->SetForeColor(0x0000FF);
    EXPECT_EQ(page->ForeColor(), 0x0000FF);
    page->SetCopies(2);
    EXPECT_EQ(page->Copies(), 2);

    // A name or colour the printer refuses: the font stays, the colour goes
    // black, and nobody is told.
    page->SetFontName("  ");
    EXPECT_EQ(page->FontName(), "Arial");
    page->SetForeColor(-5);
    EXPECT_EQ(page->ForeColor(), 0);
    // Neither refusal reaches the user as a message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PageModelTest, ASettingOutsideSixteenBitsOrRefusedIsRaisedAndChangesNothing)
{
    EXPECT_EQ(page->PaperSize(), 9);
    // Both values lie outside the signed 16-bit range of -32768 to 32767, so they fail with
    // kOverflow before the printer sees them.
    for (int32_t code : {40000, -40000}) {
        try {
            page->SetPaperSize(code);
            ADD_FAILURE() << code;
        } catch (const PrintError& error) {
            EXPECT_EQ(error.number, PrintErrorNumber::kOverflow);
        }
    }
    EXPECT_EQ(page->PaperSize(), 9);
    EXPECT_THROW(page->SetOrientation(70000), PrintError);
    // These values fit in 16 bits but the printer refuses them, and they are raised as well.
    EXPECT_THROW(page->SetPaperSize(4711), PrintError);
    EXPECT_THROW(page->SetDrawWidth(0), PrintError);
    EXPECT_THROW(page->SetDrawStyle(7), PrintError);
    EXPECT_THROW(page->SetColorMode(3), PrintError);
    page->SetPaperSize(11);
    EXPECT_EQ(page->PaperSize(), 11);
    // Raised errors go to the caller and show no message, unlike failed output later on.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PageModelTest, PrintLeftPlacesEachLineAndLeavesThePositionBelowTheLast)
{
    QString text = QStringLiteral("Tempo motore acceso :");
    // Arguments are X, Y, text, an indent added to the first line only, and a maximum width where
    // 0 means no limit.
    page->PrintLeft(20, 30, text, 5, 0);
    const float height = page->TextHeight(text);
    ASSERT_EQ(Items<PageText>().size(), 1u);
    const QPointF first = OnSheet(Items<PageText>()[0].topLeft);
    EXPECT_NEAR(first.x(), 25, kTolerance);
    EXPECT_NEAR(first.y(), 30, kTolerance);
    // After printing, the printer's own X is left at 0, its printable edge, whatever the page X
    // was.
    EXPECT_FLOAT_EQ(printer->CurrentX(), 0);
    EXPECT_NEAR(page->CurrentY(), 30 + height, kTolerance);

    page->SetSpaziaturaLinea(1);
    QString twoLines = QStringLiteral("A\r\nB");
    page->PrintLeft(20, 100, twoLines, 5, 0);
    auto texts = Items<PageText>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(OnSheet(texts[1].topLeft).x(), 25, kTolerance);
    EXPECT_NEAR(OnSheet(texts[1].topLeft).y(), 100, kTolerance);
    EXPECT_NEAR(OnSheet(texts[2].topLeft).x(), 20, kTolerance);
    // Lines after the first start at the plain X, one text height plus the line spacing (1 here)
    // below the one before.
    EXPECT_NEAR(OnSheet(texts[2].topLeft).y(), 100 + height + 1, kTolerance);

    // No Y: from the current one, one text height a line, no spacing. No X:
    // the first line from the current X, the next from the printable edge.
    page->SetCurrentX(50);
    page->SetCurrentY(200);
    // -1 for X or Y means not given.
    page->PrintLeft(-1, -1, twoLines, 5, 0);
    texts = Items<PageText>();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_NEAR(OnSheet(texts[3].topLeft).x(), 50, kTolerance);
    EXPECT_NEAR(OnSheet(texts[3].topLeft).y(), 200, kTolerance);
    // Read raw, not through OnSheet, because this line starts at the printer's 0.
    EXPECT_NEAR(texts[4].topLeft.x(), 0, kTolerance);
    EXPECT_NEAR(OnSheet(texts[4].topLeft).y(), 200 + height, kTolerance);
    // The caller's text is not rewritten when no maximum width is given.
    EXPECT_EQ(twoLines, "A\r\nB");
}

TEST_F(PageModelTest, PrintRightEndsAndPrintCentreCentresEveryLine)
{
    // A bare CR splits lines just as CR LF does.
    QString text = QStringLiteral("first\rsecond line");
    page->PrintRight(190, 23, text, 5, 0);
    page->PrintCentre(105, 50, text, 0);
    const auto texts = Items<PageText>();
    ASSERT_EQ(texts.size(), 4u);
    const auto right = [&](const PageText& t) { return OnSheet(t.topLeft).x() + page->TextWidth(t.text); };
    const auto middle = [&](const PageText& t) { return OnSheet(t.topLeft).x() + page->TextWidth(t.text) / 2; };
    // The indent 5 pulls only the first line's end in from 190 to 185.
    EXPECT_NEAR(right(texts[0]), 185, kTolerance);
    EXPECT_NEAR(right(texts[1]), 190, kTolerance);
    EXPECT_NEAR(middle(texts[2]), 105, kTolerance);
    EXPECT_NEAR(middle(texts[3]), 105, kTolerance);
    // The separator is never printed as part of a line.
    EXPECT_EQ(texts[1].text, "second line");
}

TEST_F(PageModelTest, MaxWidthShortensEachLineAndWritesBackAOneLineText)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_GT(page->TextWidth(alphabet), 30);

    QString left = alphabet;
    // With a maximum width, PrintLeft keeps the longest leading part that fits and writes it back
    // into the argument.
    page->PrintLeft(20, 30, left, 0, 20);
    EXPECT_TRUE(alphabet.startsWith(left));
    EXPECT_LE(page->TextWidth(left), 20);
    // One more character would overflow, so the cut is as late as it can be.
    EXPECT_GT(page->TextWidth(alphabet.left(left.size() + 1)), 20);

    QString right = alphabet;
    // PrintRight instead keeps the longest trailing part that fits.
    page->PrintRight(190, 40, right, 0, 20);
    EXPECT_TRUE(alphabet.endsWith(right));
    EXPECT_LE(page->TextWidth(right), 20);
    EXPECT_GT(page->TextWidth(alphabet.right(right.size() + 1)), 20);

    QString twoLines = alphabet + u'\r' + alphabet;
    page->PrintLeft(20, 50, twoLines, 0, 20);
    // Each line of a multi-line text is still shortened, as the printed texts show, but the
    // argument is left as it was.
    EXPECT_EQ(twoLines, alphabet + u'\r' + alphabet);

    // Narrower than any character: an empty line that still moves down.
    QString narrow = QStringLiteral("WWW");
    page->PrintLeft(20, 70, narrow, 0, 1);
    EXPECT_EQ(narrow, QString());
    // Order: the left cut, the right cut, both shortened lines, then the empty line.
    EXPECT_EQ(PrintedTexts(), QStringList({left, right, left, left, QString()}));
    EXPECT_NEAR(page->CurrentY(), 70 + page->TextHeight(QString()), kTolerance);
}

TEST_F(PageModelTest, BlanksStayOnAOneLineTextOnlyAndATrailingCrMovesDown)
{
    QString one = QStringLiteral(" A ");
    QString two = QStringLiteral(" A \r\n  B ");
    QString trailing = QStringLiteral("C\r");
    page->PrintLeft(20, 30, one, 0, 0);
    page->PrintLeft(20, 40, two, 0, 0);
    page->PrintLeft(20, 60, trailing, 0, 0);
    // A one-line text keeps its outer blanks; each line of a multi-line text is trimmed; the CR at
    // the end adds an empty line.
    EXPECT_EQ(PrintedTexts(), QStringList({" A ", "A", "B", "C", ""}));
    // Two lines of the trailing text, so the position ends two text heights below 60.
    EXPECT_NEAR(page->CurrentY(), 60 + 2 * page->TextHeight("C"), kTolerance);
}

TEST_F(PageModelTest, PrintShapeDrawsBoxesRulesAndRoundedFrames)
{
    float radius = 1;
    // Arguments are X, Y, width, height and a radius passed by reference, which may be clamped and
    // written back.
    page->PrintShape(15, 35, 180, 240, radius);
    EXPECT_EQ(radius, 1);
    auto lines = Items<PageLine>();
    auto arcs = Items<PageArc>();
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(arcs.size(), 4u);
    // Straight edges stop one radius short of each corner: 15 + 1 = 16 and 195 - 1 = 194.
    EXPECT_NEAR(OnSheet(lines[0].from).x(), 16, kTolerance);
    EXPECT_NEAR(OnSheet(lines[0].to).x(), 194, kTolerance);
    EXPECT_NEAR(OnSheet(lines[2].from).y(), 275, kTolerance);
    // Bottom edge at 35 + 240 = 275, so a lower corner arc is centred one radius above it, at 274.
    EXPECT_NEAR(OnSheet(arcs[1].centre).y(), 274, kTolerance);
    // The position is left at the bottom-right corner, (15 + 180, 35 + 240).
    EXPECT_NEAR(page->CurrentX(), 195, kTolerance);
    EXPECT_NEAR(page->CurrentY(), 275, kTolerance);

    radius = 0;
    page->PrintShape(15, 30, 180, 0, radius);
    // With no radius the shape is recorded as a single box, even when it is flat.
    const auto boxes = Items<PageBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(OnSheet(boxes[0].corner1).x(), 15, kTolerance);
    EXPECT_NEAR(OnSheet(boxes[0].corner2).x(), 195, kTolerance);
    EXPECT_NEAR(OnSheet(boxes[0].corner2).y(), 30, kTolerance);

    radius = 5;
    page->PrintShape(0, 0, 10, 4, radius);
    // The radius is clamped to half the shorter side: 4 / 2 = 2.
    EXPECT_EQ(radius, 2);

    // A positive radius on a flat box: clamped to 0, and the edges make a rule.
    radius = 10;
    page->PrintShape(10, 65, 230, 0, radius);
    EXPECT_EQ(radius, 0);
    lines = Items<PageLine>();
    // Four lines from each of the three rounded or clamped shapes, so this shape's edges start at
    // index 8.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_NEAR(OnSheet(lines[8].from).x(), 10, kTolerance);
    EXPECT_NEAR(OnSheet(lines[8].to).x(), 240, kTolerance);
    EXPECT_NEAR(OnSheet(lines[8].to).y(), 65, kTolerance);
    EXPECT_NEAR(page->CurrentX(), 240, kTolerance);
    EXPECT_NEAR(page->CurrentY(), 65, kTolerance);
}

TEST_F(PageModelTest, PicturesAtNaturalSizeOrAtTheSidesGiven)
{
    // 96 by 48 screen pixels: 25.4 by 12.7 mm.
    QLabel source;
    source.setPixmap(QPixmap(96, 48));
    struct Case {
        float height, width;
        double paintedWidth, paintedHeight;
    };
    // Fields are height then width, as PrintPicture takes them; 0 or a negative side keeps the
    // natural size, and a given side replaces only that side without keeping the aspect ratio.
    const std::vector<Case> cases = {
        {0, 0, 25.4, 12.7}, {20, 0, 25.4, 20}, {0, 30, 30, 12.7}, {20, -1, 25.4, 12.7}, {20, 30, 30, 20},
    };
    for (const Case& c : cases)
        page->PrintPicture(15, 15, &source, c.height, c.width);
    const auto pictures = Items<PagePicture>();
    ASSERT_EQ(pictures.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(OnSheet(pictures[i].place.topLeft()).x(), 15, kTolerance) << i;
        EXPECT_NEAR(pictures[i].place.width(), cases[i].paintedWidth, kTolerance) << i;
        EXPECT_NEAR(pictures[i].place.height(), cases[i].paintedHeight, kTolerance) << i;
    }
}

TEST_F(PageModelTest, AFailedOutputIsShownUnderEasyPrintAndTheNextCallPrints)
{
    QLabel empty;
    QObject noPicture;
    // Three failures: no object (error 91), an object that is not a label (438), and a label
    // without a pixmap (481).
    page->PrintPicture(15, 15, nullptr, 0, 0);
    page->PrintPicture(15, 15, &noPicture, 0, 0);
    page->PrintPicture(15, 15, &empty, 0, 0);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "Errore nella routine di stampa\r\nErrore numero: 91\r\nVariabile oggetto non impostata");
    EXPECT_EQ(messages[0].title, "EasyPrint");
    // Each failure shows one critical message titled EasyPrint with only an OK button, and nothing
    // is raised to the caller.
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(messages[1].text.contains("Errore numero: 438\r\n"));
    EXPECT_TRUE(messages[2].text.contains("Errore numero: 481\r\n"));

    QString text = QStringLiteral("next");
    page->PrintLeft(20, 30, text, 0, 0);
    EXPECT_EQ(PrintedTexts(), QStringList({"next"}));
    // The failed calls recorded no pictures, and the next text prints normally.
    EXPECT_TRUE(Items<PagePicture>().empty());

    EXPECT_EQ(PrintErrorMessage(5),
              "Errore nella routine di stampa\r\nErrore numero: 5\r\nChiamata di routine o argomento non valido");
    // Any number is formatted, including negative ones.
    EXPECT_TRUE(PrintErrorMessage(-3).contains("Errore numero: -3\r\n"));
}

TEST_F(PageModelTest, AJobOpensWithTheFirstOutputAndKillDocDropsIt)
{
    // Nothing is recorded before the first output opens a job.
    EXPECT_TRUE(printer->PageItems().empty());
    QString text = QStringLiteral("A");
    page->PrintLeft(20, 30, text, 0, 0);
    EXPECT_EQ(page->Page(), 1);
    page->NewPage();
    EXPECT_EQ(page->Page(), 2);
    // NewPage advances the page number and starts an empty item list.
    EXPECT_TRUE(printer->PageItems().empty());
    page->PrintLeft(20, 30, text, 0, 0);
    page->KillDoc();
    EXPECT_TRUE(printer->PageItems().empty());
    // KillDoc drops the recorded items and sets the page number back to 1.
    EXPECT_EQ(page->Page(), 1);
    // Nothing is written for a job that was dropped, nor by an end without a job.
    page->EndDoc();
    EXPECT_TRUE(messages.empty());
}

} // namespace
