#include "platform/reportengine/ReportOutput.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace reportengine {

QString DrawingFamily(const QString& family)
{
    if (family.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
        static const bool liberation = QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"));
        if (liberation) return QStringLiteral("Liberation Sans");
    }
    return family;
}

double FitScale(const Document& doc, double availableWidthTwips, double availableHeightTwips)
{
    double s = 1.0;
    if (doc.layoutWidth > 0 && availableWidthTwips < doc.layoutWidth) s = availableWidthTwips / doc.layoutWidth;
    if (doc.layoutHeight > 0 && availableHeightTwips < doc.layoutHeight)
        s = std::min(s, availableHeightTwips / doc.layoutHeight);
    return std::max(s, 0.01);
}

namespace {

int Flags(Align a)
{
    const int h = a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop | Qt::TextSingleLine;
}

}  // namespace

void PaintPage(QPainter& painter, const Document& doc, std::size_t index, double dpiX, double dpiY,
               double availableWidth, double availableHeight)
{
    if (index >= doc.pages.size() || dpiX <= 0 || dpiY <= 0) return;
    const Page& page = doc.pages[index];
    const double scale = FitScale(doc, availableWidth * TwipsPerInch / dpiX, availableHeight * TwipsPerInch / dpiY);
    painter.save();
    painter.scale(dpiX / TwipsPerInch * scale, dpiY / TwipsPerInch * scale);
    for (const RuleItem& r : page.rules) {
        QPen pen(r.color);
        pen.setWidthF(r.weight * TwipsPerWeight);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(r.x1, r.y), QPointF(r.x2, r.y));
    }
    painter.setPen(Qt::black);
    for (const TextItem& t : page.texts) {
        if (t.text.isEmpty()) continue;
        QFont f(DrawingFamily(t.family));
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(t.pointSize * TwipsPerPoint))));
        f.setBold(t.bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(f);
        const int flags = Flags(t.align) | (t.clip ? 0 : int(Qt::TextDontClip));
        painter.drawText(QRectF(t.left, t.top, t.width, t.height), flags, t.text);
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

namespace {

// Paints every page onto a device whose painter has begun.
bool PaintPages(QPainter& painter, QPagedPaintDevice& device, const Document& doc, double dpiX, double dpiY,
                const QRectF& paintRect)
{
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        PaintPage(painter, doc, i, dpiX, dpiY, paintRect.width(), paintRect.height());
    }
    return true;
}

}  // namespace

void PaintDocument(QPrinter& printer, const Document& doc)
{
    QPainter painter;
    if (!painter.begin(&printer)) throw PrintFailure(QStringLiteral("The printer could not be started."));
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const bool pages = PaintPages(painter, printer, doc, printer.logicalDpiX(), printer.logicalDpiY(), area);
    painter.end();
    if (!pages || printer.printerState() == QPrinter::Error)
        throw PrintFailure(QStringLiteral("The printer reported an error; the report was not printed."));
}

bool WritePdf(const Document& doc, const QString& path, const QString& title, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("TAVO"));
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
        const bool pages = PaintPages(painter, writer, doc, writer.resolution(), writer.resolution(), area);
        if (!painter.end() || !pages) return fail(QStringLiteral("The PDF file could not be written."));
    }
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

namespace {

std::shared_ptr<Output>& installed()
{
    static std::shared_ptr<Output> out;
    return out;
}

}  // namespace

Output& output()
{
    static QtOutput qt;
    return installed() ? *installed() : qt;
}

void installOutput(std::shared_ptr<Output> out) { installed() = std::move(out); }

void QtOutput::Preview(const Document& doc, const QString& windowTitle, bool modal, QWidget* parent)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    SetUpPrinter(*printer, doc);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(windowTitle);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [doc](QPrinter* p) {
        try {
            PaintDocument(*p, doc);
        } catch (const PrintFailure&) {
            // The preview shows what could be drawn.
        }
    });
    QObject::connect(dialog, &QObject::destroyed, [printer]() { delete printer; });
    if (modal) {
        dialog->exec();
        delete dialog;
    } else {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }
}

PrintResult QtOutput::Print(const Document& doc, const QString& title, bool showDialog, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    SetUpPrinter(printer, doc);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
    } else {
        // Straight to the default printer: without one nothing may pass for printed.
        if (QPrinterInfo::availablePrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull())
            throw PrintFailure(QStringLiteral("No printer is installed."));
        if (!printer.isValid()) throw PrintFailure(QStringLiteral("The default printer is not available."));
    }
    PaintDocument(printer, doc);
    return PrintResult::Printed;
}

}  // namespace reportengine
