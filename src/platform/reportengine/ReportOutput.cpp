/*
 * Turns a finished layout into ink: on a printer, in a preview window or in a PDF. All three
 * routes meet in PaintPages, which calls PaintPage for each index in a page list, and PaintPage
 * scales the painter so that one drawing unit is one twip. The device must therefore be set up
 * (orientation, margins, resolution) before its painter begins, because the printable area is
 * measured from it. The preview and direct printing share SetUpPrinter, SetUpPrintDialog and
 * PaintDocument. The one lasting shared state is the installed output, which output() prefers over
 * the built-in Qt one.
 */
#include "platform/reportengine/ReportOutput.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>

namespace reportengine {

QString DrawingFamily(const QString& family)
{
    if (family.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
        // Looked up once and kept for the life of the process, so a font installed later goes
        // unnoticed. Families other than Arial pass through unchanged.
        static const bool liberation = QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"));
        if (liberation) return QStringLiteral("Liberation Sans");
    }
    return family;
}

QFont DrawingFont(const TextItem& item)
{
    QFont f(DrawingFamily(item.family));
    // The painter's unit is a twip, so the pixel size is the size in twips: 9 points become 180. A
    // point size would be converted through the device's resolution and then scaled again. Qt
    // needs a pixel size above 0, hence the floor of 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(item.pointSize * TwipsPerPoint))));
    f.setBold(item.bold);
    // Hinting fits glyphs to the pixel grid of one device, which would make text widths differ
    // between screen, printer and PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double FitScale(const Document& doc, double availableWidthTwips, double availableHeightTwips)
{
    // The tighter direction decides, and one factor serves both so the proportions hold. A layout
    // 14220 wide in an area 10800 wide gives 10800 / 14220, about 0.76; it is never enlarged past
    // 1.
    double s = 1.0;
    if (doc.layoutWidth > 0 && availableWidthTwips < doc.layoutWidth) s = availableWidthTwips / doc.layoutWidth;
    if (doc.layoutHeight > 0 && availableHeightTwips < doc.layoutHeight)
        s = std::min(s, availableHeightTwips / doc.layoutHeight);
    // An area of zero or negative size still gives a positive scale, so the painter's transform
    // can be inverted.
    return std::max(s, 0.01);
}

namespace {

int Flags(Align a)
{
    const int h = a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

}  // namespace

void PaintPage(QPainter& painter, const Document& doc, std::size_t index, double dpiX, double dpiY,
               double availableWidth, double availableHeight)
{
    // An index past the end draws nothing, and the resolution check guards the divisions below.
    if (index >= doc.pages.size() || dpiX <= 0 || dpiY <= 0) return;
    const Page& page = doc.pages[index];
    // Device pixels become twips to compare with the layout: 4500 pixels at 600 dpi are 4500 *
    // 1440 / 600 = 10800 twips.
    const double scale = FitScale(doc, availableWidth * TwipsPerInch / dpiX, availableHeight * TwipsPerInch / dpiY);
    painter.save();
    painter.scale(dpiX / TwipsPerInch * scale, dpiY / TwipsPerInch * scale);
    for (const RuleItem& r : page.rules) {
        QPen pen(r.color);
        pen.setWidthF(r.weight * TwipsPerWeight);
        // Qt's default square cap would carry the rule half its thickness past x1 and x2.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(r.x1, r.y), QPointF(r.x2, r.y));
    }
    painter.setPen(Qt::black);
    for (const TextItem& t : page.texts) {
        if (t.text.isEmpty()) continue;
        painter.setFont(DrawingFont(t));
        // A text the layout broke into lines is drawn in them, any other on one line.
        const int flags = Flags(t.align) | (t.clip ? 0 : int(Qt::TextDontClip)) |
                          (t.lines.isEmpty() ? int(Qt::TextSingleLine) : 0);
        // The line breaks take effect only because the single-line flag is left out when lines is
        // filled; with it, drawText would treat them as spaces.
        const QString text = t.lines.isEmpty() ? t.text : t.lines.join(QLatin1Char('\n'));
        painter.drawText(QRectF(t.left, t.top, t.width, t.height), flags, text);
    }
    painter.restore();
}

void SetUpPrinter(QPrinter& printer, const Document& doc)
{
    printer.setPageOrientation(doc.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QMarginsF margins(doc.page.marginLeft / double(TwipsPerInch), doc.page.marginTop / double(TwipsPerInch),
                            doc.page.marginRight / double(TwipsPerInch), doc.page.marginBottom / double(TwipsPerInch));
    // A printer with larger hardware margins keeps its own.
    printer.setPageMargins(margins, QPageLayout::Inch);
}

std::vector<std::size_t> PrintedPages(std::size_t pageCount, const QPageRanges& ranges, int copies, bool collate)
{
    std::vector<std::size_t> chosen;
    // Ranges count from 1 and indices from 0: range 2-3 of a five-page report chooses indices 1
    // and 2. Pages asked for beyond the end simply drop out.
    for (std::size_t i = 0; i < pageCount; ++i)
        if (ranges.isEmpty() || ranges.contains(int(i + 1))) chosen.push_back(i);
    std::vector<std::size_t> out;
    // A copy count of zero or less counts as one.
    const int n = std::max(1, copies);
    if (collate) {
        for (int c = 0; c < n; ++c) out.insert(out.end(), chosen.begin(), chosen.end());
    } else {
        for (std::size_t page : chosen) out.insert(out.end(), std::size_t(n), page);
    }
    return out;
}

namespace {

// Paints the pages given (indices into doc.pages, in order) onto a device
// whose painter has begun.
bool PaintPages(QPainter& painter, QPagedPaintDevice& device, const Document& doc, double dpiX, double dpiY,
                const QRectF& paintRect, const std::vector<std::size_t>& pages)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Beginning the painter has already opened the first page, so a new one is asked for only
        // between pages; doing it first would leave a blank sheet in front.
        if (i > 0 && !device.newPage()) return false;
        PaintPage(painter, doc, pages[i], dpiX, dpiY, paintRect.width(), paintRect.height());
    }
    return true;
}

std::vector<std::size_t> AllPages(const Document& doc) { return PrintedPages(doc.pages.size(), {}, 1, true); }

}  // namespace

void PaintDocumentPages(QPrinter& printer, const Document& doc, const std::vector<std::size_t>& pages)
{
    QPainter painter;
    if (!painter.begin(&printer)) throw PrintFailure(QStringLiteral("The printer could not be started."));
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const bool painted = PaintPages(painter, printer, doc, printer.logicalDpiX(), printer.logicalDpiY(), area, pages);
    // The job is ended before the state is read, so that an error while finishing it counts too.
    painter.end();
    if (!painted || printer.printerState() == QPrinter::Error)
        throw PrintFailure(QStringLiteral("The printer reported an error; the report was not printed."));
}

void PaintDocument(QPrinter& printer, const Document& doc)
{
    // The pages and copies chosen in the printer dialog; a printer that makes
    // its copies itself is sent one (a file gets every copy).
    const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    // With three copies chosen, a printer that repeats the job itself gets each page once, while a
    // PDF from the printer dialog gets the pages three times over. Counting in both places would
    // give nine.
    const bool printerCopies = printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies();
    const int copies = printerCopies ? 1 : printer.copyCount();
    const std::vector<std::size_t> pages = PrintedPages(doc.pages.size(), ranges, copies, printer.collateCopies());
    // Checked before the painter begins, so no empty job reaches the printer. A document without
    // pages ends here as well.
    if (pages.empty()) throw PrintFailure(QStringLiteral("The pages chosen are not in the report."));
    PaintDocumentPages(printer, doc, pages);
}

bool WritePdf(const Document& doc, const QString& path, const QString& title, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so each early
    // return below leaves an existing file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    {
        // The inner block ends the painter and then the writer before the file is committed, since
        // both may still write to it.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("TAVO"));
        // Set before the painter begins and before the paint area is read, so that the area and
        // the dpi given to PaintPages agree.
        writer.setResolution(1200);
        QPageLayout layout(QPageSize(QPageSize::Letter),
                           doc.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(doc.page.marginLeft, doc.page.marginTop, doc.page.marginRight,
                                     doc.page.marginBottom) / TwipsPerInch,
                           QPageLayout::Inch);
        if (!writer.setPageLayout(layout)) return fail(QStringLiteral("The PDF page could not be set up."));
        QPainter painter;
        if (!painter.begin(&writer)) return fail(QStringLiteral("The PDF file could not be started."));
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        const bool pages =
            PaintPages(painter, writer, doc, writer.resolution(), writer.resolution(), area, AllPages(doc));
        // end() stands first so that it runs even when a page failed.
        if (!painter.end() || !pages) return fail(QStringLiteral("The PDF file could not be written."));
    }
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

namespace {

// An empty pointer means the Qt output is in use.
std::shared_ptr<Output>& installed()
{
    static std::shared_ptr<Output> out;
    return out;
}

// A shown preview made wide enough for its whole toolbar, as far as the
// screen allows. Left to itself a window opens at most two thirds of the
// screen wide, and on a small screen the toolbar's last button, Print, goes
// behind its extension arrow.
void WidenForToolbar(QDialog& dialog)
{
    auto* bar = dialog.findChild<QToolBar*>();
    if (!bar) return;
    const QMargins m = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    int width = bar->sizeHint().width() + m.left() + m.right();
    if (width <= dialog.width()) return;
    QScreen* screen = dialog.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // resize() sets the size without the window frame, so the frame's share comes off the room:
    // 1366 available with a frame adding 16 allows 1350.
    if (screen) width = std::min(width, room.width() - (dialog.frameGeometry().width() - dialog.width()));
    if (width <= dialog.width()) return;
    dialog.resize(width, dialog.height());
    // Kept on the screen: moved left as far as it now reaches past its edge.
    if (screen) {
        const int over = dialog.frameGeometry().right() - room.right();
        // The left edge of the screen is the limit.
        if (over > 0) dialog.move(std::max(room.left(), dialog.x() - over), dialog.y());
    }
}

}  // namespace

Output& output()
{
    // The reference returned for an installed output holds only while something still owns that
    // output; installOutput releases the previous one.
    static QtOutput qt;
    return installed() ? *installed() : qt;
}

void installOutput(std::shared_ptr<Output> out) { installed() = std::move(out); }

void SetUpPrintDialog(QPrintDialog& dialog, const Document& doc)
{
    // A document without pages still gives the dialog a valid range, 1 to 1.
    const int last = std::max(1, int(doc.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, last);
    dialog.setFromTo(1, last);
    // With all pages selected, PaintDocument ignores the from and to values until the user picks a
    // range.
    if (QPrinter* printer = dialog.printer()) printer->setPrintRange(QPrinter::AllPages);
}

void QtOutput::Preview(const Document& doc, const QString& windowTitle, bool modal, QWidget* parent)
{
    // On the heap because a modeless preview outlives this call; it is deleted once the dialog has
    // been destroyed.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    SetUpPrinter(*printer, doc);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(windowTitle);
    // The preview shows every page once; its Print button prints what the
    // printer dialog chooses.
    auto printing = std::make_shared<bool>(false);
    // The document is captured by value for the same reason, and the flag is shared with the Print
    // action below.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [doc, printing](QPrinter* p) {
        try {
            if (*printing)
                PaintDocument(*p, doc);
            else
                PaintDocumentPages(*p, doc, AllPages(doc));
        } catch (const PrintFailure&) {
            // The preview shows what could be drawn.
        }
    });
    auto* widget = dialog->findChild<QPrintPreviewWidget*>();
    for (QAction* action : dialog->findChildren<QAction*>()) {
        // The button is found by its translated caption, so this works in whichever language Qt
        // shows. Without the preview widget the dialog keeps its own Print action.
        if (!widget || action->text() != QPrintPreviewDialog::tr("Print")) continue;
        // The printer dialog of the Print button is told the page count.
        QObject::disconnect(action, &QAction::triggered, dialog, nullptr);
        QObject::connect(action, &QAction::triggered, dialog, [dialog, widget, printer, doc, printing] {
            QPrintDialog chooser(printer, dialog);
            SetUpPrintDialog(chooser, doc);
            if (chooser.exec() != QDialog::Accepted) return;
            *printing = true;
            // This emits paintRequested before it returns, so the handler above sees the flag set
            // and honours the chosen pages and copies.
            widget->print();
            *printing = false;
            dialog->accept();
        });
    }
    QObject::connect(dialog, &QObject::destroyed, [printer]() { delete printer; });
    if (modal) {
        // exec() blocks until the dialog closes, so the widening is queued to run inside its event
        // loop, when the window has its real size. The modeless branch can call it right after
        // show().
        QTimer::singleShot(0, dialog, [dialog] { WidenForToolbar(*dialog); });
        dialog->exec();
        delete dialog;
    } else {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        WidenForToolbar(*dialog);
    }
}

PrintResult QtOutput::Print(const Document& doc, const QString& title, bool showDialog, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    SetUpPrinter(printer, doc);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        SetUpPrintDialog(dialog, doc);
        // Cancelling returns before a painter has begun, so nothing is sent.
        if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
    } else {
        // Straight to the default printer: without one nothing may pass for printed.
        if (QPrinterInfo::availablePrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull())
            throw PrintFailure(QStringLiteral("No printer is installed."));
        if (!printer.isValid()) throw PrintFailure(QStringLiteral("The default printer is not available."));
    }
    // Throws on failure, so Printed is returned only when the painting went through.
    PaintDocument(printer, doc);
    return PrintResult::Printed;
}

}  // namespace reportengine
