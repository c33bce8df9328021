/*
 * Drives the consumption and usage analysis forms through their print buttons and checks the PDF
 * each click leaves in REPORT, read back with the pdftotext helpers. The fixture shows the main
 * window first and opens a form on demand. PrintAndRead removes each PDF after reading it, so
 * OnlyReportPdf sees a single file on the next click. The tests compare the body text below the
 * header with what the form's labels and lists hold. They also check the box that reports the
 * saved path or a write failure, and some keep a page picture through SaveShot.
 */
#include "pdf_words.h"
#include "printing_test.h"

#include "analysis/consumption/pelmora_analisi_consumi.h"
#include "analysis/usage/pelmora_analisi_utilizzo2.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PrintButtonsTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // Every test here reads the printed page back.
        ASSERT_TRUE(HavePdfTools());
        Form<PelmoravinMain>().Show();
    }

    // Shows the consumption form and returns the same instance Form<> hands out, so tests set its
    // widgets directly.
    PelmoraAnalisiConsumi& Consumption()
    {
        Form<PelmoraAnalisiConsumi>().Show();
        return Form<PelmoraAnalisiConsumi>();
    }

    // Prints and reads the page; the PDF is removed, so the next print is
    // the only one in REPORT again.
    std::vector<PdfWord> PrintAndRead(QPushButton* print)
    {
        QTest::mouseClick(print, Qt::LeftButton);
        const QString pdf = OnlyReportPdf();
        // EXPECT and not ASSERT, so a wrong page count still lets the words be read and compared.
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const std::vector<PdfWord> words = ReadPdfWords(pdf);
        QFile::remove(pdf);
        return words;
    }

    // The words of the page body, below the header's date line.
    static QString BodyText(const std::vector<PdfWord>& words)
    {
        std::vector<PdfWord> body;
        for (const PdfWord& w : words) {
            // 35 mm is the top edge of the page frame. The title at 22 mm, the date at 23 mm and
            // the rules at 30 and 31 mm all lie above it, so only the body remains.
            if (w.top > 35)
                body.push_back(w);
        }
        return PdfText(body);
    }
};

TEST_F(PrintButtonsTest, ConsumptionPrintBeforeAnyAnalysisShowsTheDesignCaptionsInOrder)
{
    PelmoraAnalisiConsumi& w = Consumption();
    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    const QString pdf = OnlyReportPdf();
    // With no printer installed the print goes to a PDF, and the box gives its full path after a
    // CRLF. This is an ASSERT because the checks that follow rely on this being the only message.
    ASSERT_EQ(MessageTexts(), QStringList({"Nessuna stampante installata: la stampa è stata salvata nel file\r\n" + pdf}));
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    // With nothing chosen, the plate list shows "- - -", and that text goes into the file name as
    // it stands.
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith("Stampa_- - -_"));
    const auto words = ReadPdfWords(pdf);
    // Before any analysis the labels hold only their captions, so the body is the captions in
    // layout order with no values.
    EXPECT_EQ(BodyText(words), "Automezzo: - - - Data inizio analisi : Data fine analisi : "
                               "Tempo motore acceso : Tempo in marcia : Litri gasolio consumati : "
                               "Litri gasolio in marcia : Consumo medio marcia Velocità media marcia : "
                               "Kilometri iniziali cruscotto: Kilometri finali cruscotto: "
                               "Kilometri percorsi cruscotto:");
    const PdfWord title = FindWord(words, "REPORT");
    // pdftotext splits the title into words and drops its leading blank.
    EXPECT_EQ(PdfText(LineOf(words, title)), "- REPORT CONSUMI-");
    // The title must sit above the first row of the body.
    EXPECT_LT(title.top, FindWord(words, "Automezzo:").top);
    // The blanks on both sides make sure "Stampato" is matched as a whole word.
    EXPECT_TRUE(PdfText(words).contains(" Stampato "));
    SaveShot(pdf, "print_consumption.png");
}

TEST_F(PrintButtonsTest, ConsumptionPrintTakesTheLabelsAndTypedPlateAsTheyStand)
{
    PelmoraAnalisiConsumi& w = Consumption();
    // This is text typed into the plate list's edit field rather than a chosen item. The print
    // must use it and leave it in place.
    w.Cmb_Targa->setEditText("XY 999 ZZ");
    w.Lbl_StartDate->setText("Data inizio analisi : 07/05/2013 08:00:00");
    w.Lbl_CamionAcceso->setText("Tempo motore acceso : 10:59:59");
    w.Lbl_KmPercorsiCrusco->setText("Kilometri percorsi cruscotto: 421.5");
    // A label the report does not print.
    w.Llb_NumeroAccensioni->setText("Numero accensioni : 3");
    const QString body = BodyText(PrintAndRead(w.Cmd_Print));
    // Labels that were not set keep their bare captions, so "Data fine analisi :" appears with no
    // value between labels that were set.
    EXPECT_TRUE(body.startsWith("Automezzo: XY 999 ZZ Data inizio analisi : 07/05/2013 08:00:00 "
                                "Data fine analisi : Tempo motore acceso : 10:59:59 Tempo in marcia :"))
        << qPrintable(body);
    EXPECT_TRUE(body.endsWith("Kilometri percorsi cruscotto: 421.5")) << qPrintable(body);
    // The unprinted label's text must be absent from the whole body.
    EXPECT_FALSE(body.contains("accensioni"));
    EXPECT_EQ(w.Cmb_Targa->currentText(), "XY 999 ZZ");
}

TEST_F(PrintButtonsTest, TwoPrintsInARowMakeTwoOnePageJobsWithTheSameHeader)
{
    PelmoraAnalisiConsumi& w = Consumption();
    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    // Two files are expected even if both clicks fall in the same second.
    const QStringList pdfs = ReportPdfs();
    ASSERT_EQ(pdfs.size(), 2);
    ASSERT_EQ(messages.size(), 2u);
    std::vector<QString> texts;
    for (const QString& name : pdfs) {
        const QString pdf = PathIn("REPORT/" + name);
        EXPECT_EQ(PdfPageCount(pdf), 1);
        texts.push_back(PdfText(ReadPdfWords(pdf)));
    }
    // Identical texts show that the second job starts from the same state as the first; a body
    // printed twice would show up as a second "Automezzo:".
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[0].count("Automezzo:"), 1);
}

TEST_F(PrintButtonsTest, APdfThatCannotBeWrittenIsToldAndTheNextPrintStartsClean)
{
    PelmoraAnalisiConsumi& w = Consumption();
    // A plain file put in place of the REPORT folder makes writing the PDF inside it fail.
    const QString report = PathIn("REPORT");
    ASSERT_TRUE(QDir(report).removeRecursively());
    QFile blocker(report);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    // The failure box names the path it tried, which is REPORT followed by a "Stampa_" file name.
    EXPECT_TRUE(messages[0].text.startsWith("La stampa non è riuscita.\r\nImpossibile scrivere il file della stampa:\r\n" +
                                            report + "/Stampa_"))
        << qPrintable(messages[0].text);
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);

    // Restores REPORT as a folder and clears the recorded boxes, so the next print is judged
    // alone. Its page must hold one body and one title, with nothing left over from the failed
    // job.
    ASSERT_TRUE(QFile::remove(report));
    ASSERT_TRUE(QDir().mkpath(report));
    messages.clear();
    const auto words = PrintAndRead(w.Cmd_Print);
    EXPECT_EQ(PdfText(words).count("Automezzo:"), 1);
    EXPECT_EQ(PdfText(words).count("REPORT"), 1);
}

TEST_F(PrintButtonsTest, UsagePrintShowsTheListsAsTheyStandAndTheWindowsMap)
{
    Form<PelmoraAnalisiUtilizzo2>().Show();
    PelmoraAnalisiUtilizzo2& w = Form<PelmoraAnalisiUtilizzo2>();
    // The chosen year entry is expected to print as "2013".
    w.Cmb_mese->setCurrentIndex(4);
    w.Cmb_anno->setCurrentIndex(3);
    // Fills all four quarters of hours 8 to 11 on day 3, plus single quarters on days 7 and 31.
    // These print as marks, not as words.
    for (int h = 8; h < 12; ++h) {
        for (int q = 0; q < 4; ++q)
            w.ActivityCells[3][h][q] = true;
    }
    w.ActivityCells[7][10][0] = true;
    w.ActivityCells[31][23][3] = true;

    QTest::mouseClick(w.Cmd_Print, Qt::LeftButton);
    const QString pdf = OnlyReportPdf();
    const auto words = ReadPdfWords(pdf);
    // The month and year lists' texts, and the plate's nothing-chosen text.
    const PdfWord month = FindWord(words, w.Cmb_mese->currentText());
    // Month and year stand in the left column at 40 and 45 mm, on the 15 mm margin.
    EXPECT_NEAR(month.left, 15, kPdfTolerance);
    EXPECT_NEAR(month.top, 40, kPdfTolerance);
    const PdfWord year = FindWord(words, "2013");
    EXPECT_NEAR(year.left, 15, kPdfTolerance);
    EXPECT_NEAR(year.top, 45, kPdfTolerance);
    // The plate shows "- - -" because none was chosen, and the hour scale follows it.
    EXPECT_TRUE(BodyText(words).contains("Automezzo: - - - 0 1 2 3 4")) << qPrintable(BodyText(words));
    // The text ends with the last hours of the scale, then the days 1 to 31 down the side.
    EXPECT_TRUE(BodyText(words).endsWith("23 24 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
                                         "28 29 30 31"))
        << qPrintable(BodyText(words));
    SaveShot(pdf, "print_usage.png");
}

} // namespace
