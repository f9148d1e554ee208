// The report engine: pages laid out from bands, the scale that fits a
// narrower paper, PDF output and a print that cannot reach a printer.
#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportOutput.h"

#include "support/pdfreading.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace reportengine;

namespace {

BandedReport Rows(int count, int columns = 1)
{
    BandedReport r;
    r.pageHeader.height = 1440;
    TextItem number;
    number.field = Field::PageNumber;
    number.name = "n";
    TextItem total;
    total.field = Field::PageCount;
    total.name = "m";
    r.pageHeader.texts = {number, total};
    r.detailHeight = 300;  // (14400 - 1440) / 300 = 43 rows a column
    r.columns = columns;
    for (int i = 1; i <= count; ++i) {
        Band b;
        TextItem t;
        t.name = "row";
        t.text = QString::number(i);
        t.left = 100;
        b.texts = {t};
        r.rows.push_back(b);
    }
    return r;
}

}  // namespace

TEST(ReportLayout, RowsFillThePagesAndThePagesAreNumbered)
{
    struct Case {
        int rows;
        int columns;
        std::vector<int> perPage;
    };
    const Case cases[] = {{0, 1, {0}}, {43, 1, {43}}, {44, 1, {43, 1}}, {86, 2, {86}}, {87, 2, {86, 1}}};
    for (const Case& c : cases) {
        const Document doc = Layout(Rows(c.rows, c.columns));
        EXPECT_EQ(doc.rowsOnPage, c.perPage) << c.rows << "/" << c.columns;
        for (std::size_t p = 0; p < doc.pages.size(); ++p) {
            EXPECT_EQ(doc.pages[p].find("n").at(0)->text, QString::number(p + 1));
            EXPECT_EQ(doc.pages[p].find("m").at(0)->text, QString::number(doc.pages.size()));
        }
    }
    // Two columns: down the left column first, the right one 5400 further.
    const Document doc = Layout(Rows(50, 2));
    const auto rows = doc.pages[0].find("row");
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[42]->text, "43");
    EXPECT_EQ(rows[42]->left, 100);
    EXPECT_EQ(rows[42]->top, 1440 + 42 * 300);
    EXPECT_EQ(rows[43]->text, "44");
    EXPECT_EQ(rows[43]->left, 5500);
    EXPECT_EQ(rows[43]->top, 1440);
}

// The layouts need Letter's width; a narrower printable area (A4, or a
// printer's larger margins) scales the whole page down to fit.
TEST(ReportLayout, ANarrowerPageIsScaledToFit)
{
    Document portrait;
    portrait.layoutWidth = 10800;
    portrait.layoutHeight = 14400;
    Document landscape;
    landscape.layoutWidth = 14220;
    landscape.layoutHeight = 10800;
    const double a4w = 8.27 * 1440 - 1440, a4h = 11.69 * 1440 - 1440;
    EXPECT_DOUBLE_EQ(FitScale(portrait, 10800, 14400), 1.0);
    EXPECT_DOUBLE_EQ(FitScale(portrait, 12000, 20000), 1.0);
    EXPECT_NEAR(FitScale(portrait, a4w, a4h), a4w / 10800, 1e-9);
    // A4 landscape is wide enough but not tall enough.
    EXPECT_NEAR(FitScale(landscape, a4h, a4w), a4w / 10800, 1e-9);
}

TEST(ReportPdf, WritesLetterPagesAndLeavesNoFileOnFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Document doc = Layout(Rows(44));
    const QString path = dir.filePath("out.pdf");
    QString error;
    ASSERT_TRUE(WritePdf(doc, path, "Rows", &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page(?!s)")), 2);

    const QString missing = dir.filePath("no/such/folder/out.pdf");
    EXPECT_FALSE(WritePdf(doc, missing, "Rows", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

// Straight to the default printer with none installed: a failure, never a
// silent success.
TEST(ReportPrint, WithoutAPrinterThePrintFails)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    const Document doc = Layout(Rows(3));
    try {
        QtOutput().Print(doc, "Rows", false, nullptr);
        FAIL() << "printed without a printer";
    } catch (const PrintFailure& e) {
        EXPECT_EQ(e.text(), "No printer is installed.");
    }
}

// The pages and copies a print takes: the range chosen (every page when
// none), each copy whole in turn when collated, else each page repeated.
TEST(ReportPrint, PrintedPagesFollowTheRangeAndTheCopies)
{
    struct Case {
        const char* name;
        QPageRanges ranges;
        int copies;
        bool collate;
        std::vector<std::size_t> pages;
    };
    QPageRanges oneToTwo;
    oneToTwo.addRange(1, 2);
    QPageRanges threeToNine;
    threeToNine.addRange(3, 9);
    QPageRanges beyond;
    beyond.addRange(5, 6);
    const Case cases[] = {
        {"all", {}, 1, true, {0, 1, 2, 3}},
        {"1 to 2", oneToTwo, 1, true, {0, 1}},
        {"3 to 9 of 4", threeToNine, 1, true, {2, 3}},
        {"beyond the last", beyond, 1, true, {}},
        {"two copies collated", oneToTwo, 2, true, {0, 1, 0, 1}},
        {"two copies uncollated", oneToTwo, 2, false, {0, 0, 1, 1}},
        {"no copies counts as one", {}, 0, true, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintedPages(4, c.ranges, c.copies, c.collate), c.pages) << c.name;
}

// Printed through a printer to a file: pages 1 to 2 of 4, two copies, give
// four pages, 1 2 1 2; the printer dialog is told the report's page count.
TEST(ReportPrint, ThePagesAndCopiesChosenInThePrinterDialogAreThePrinted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    BandedReport report = Rows(43 * 3 + 1);
    for (Band& row : report.rows) row.texts[0].width = 2000;
    const Document doc = Layout(report);
    ASSERT_EQ(doc.pages.size(), 4u);
    const QString path = dir.filePath("chosen.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    SetUpPrinter(printer, doc);
    {
        QPrintDialog dialog(&printer);
        SetUpPrintDialog(dialog, doc);
        EXPECT_EQ(dialog.minPage(), 1);
        EXPECT_EQ(dialog.maxPage(), 4);
        EXPECT_EQ(dialog.fromPage(), 1);
        EXPECT_EQ(dialog.toPage(), 4);
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    }
    // What the dialog leaves in the printer for "Pages from 1 to 2", Copies 2.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(1, 2);
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    PaintDocument(printer, doc);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page(?!s)")), 4);
    f.close();
    const QStringList firstRows = {"1", "44", "1", "44"};
    for (int p = 1; p <= 4; ++p) {
        const QString text = testsupport::PdfText(path, {"-f", QString::number(p), "-l", QString::number(p)});
        ASSERT_FALSE(text.isNull()) << "pdftotext (poppler-utils) is needed";
        EXPECT_EQ(text.split('\n', Qt::SkipEmptyParts).value(0).trimmed(), firstRows[p - 1]) << "page " << p;
    }
}

// The preview's own Print button asks through a printer dialog that knows
// the report's page count.
TEST(ReportPrint, ThePreviewsPrintButtonTellsTheDialogThePageCount)
{
    const Document doc = Layout(Rows(43 * 3 + 1));
    QtOutput().Preview(doc, "Rows", false, nullptr);
    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(w); p && p->isVisible()) preview = p;
    ASSERT_NE(preview, nullptr);
    QAction* print = nullptr;
    for (QAction* a : preview->findChildren<QAction*>())
        if (a->text() == QPrintPreviewDialog::tr("Print")) print = a;
    ASSERT_NE(print, nullptr);
    int maxPage = -1;
    QTimer::singleShot(0, [&maxPage] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        maxPage = d->maxPage();
        d->reject();
    });
    print->trigger();
    EXPECT_EQ(maxPage, 4);
    preview->close();
    QApplication::processEvents();
}

// The preview opens wide enough for its whole toolbar, the Print button (its
// last) shown on it rather than behind the toolbar's extension arrow, and
// within the screen.
TEST(ReportPrint, ThePreviewShowsItsWholeToolbarOnTheScreen)
{
    const Document doc = Layout(Rows(10));
    QtOutput().Preview(doc, "Rows", false, nullptr);
    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(w); p && p->isVisible()) preview = p;
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    auto* bar = preview->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* print = nullptr;
    for (QAction* a : preview->findChildren<QAction*>())
        if (a->text() == QPrintPreviewDialog::tr("Print")) print = a;
    ASSERT_NE(print, nullptr);
    QWidget* button = bar->widgetForAction(print);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // Still a page's room below the toolbar.
    EXPECT_GT(preview->height(), 3 * bar->height());
    EXPECT_TRUE(preview->screen()->availableGeometry().contains(preview->frameGeometry()))
        << preview->width() << "x" << preview->height();
    preview->close();
    QApplication::processEvents();
}
