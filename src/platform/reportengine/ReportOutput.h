// Painting a laid-out report and the ways it reaches the user: a modal or
// modeless preview window, a printer (with or without the printer dialog)
// and a PDF file. The window layer reaches them through output(); tests
// install a recording output in its place.
#pragma once

#include "platform/reportengine/ReportDocument.h"

#include <QFont>
#include <QPageRanges>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QPrintDialog;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace reportengine {

// The family the layouts name ("Arial") is drawn with a metric-compatible free
// font when one is installed ("Liberation Sans"), so that widths match.
QString DrawingFamily(const QString& family);
// The font a text item is drawn with, its size in twips.
QFont DrawingFont(const TextItem& item);

// The scale that fits the layout (layoutWidth by layoutHeight twips) into a
// printable area of the given size in twips: 1 when it fits, else smaller.
double FitScale(const Document& doc, double availableWidthTwips, double availableHeightTwips);

// Draws one page with the painter, whose device is dpiX by dpiY and whose
// origin is the top-left corner of the printable area of availableWidth by
// availableHeight device pixels.
void PaintPage(QPainter& painter, const Document& doc, std::size_t page, double dpiX, double dpiY,
               double availableWidth, double availableHeight);

// The pages printed, in order (indices from 0): those of a report of
// pageCount pages in the ranges (1-based; empty: every page), copies times,
// collated (1 2 3 1 2 3) or each page repeated (1 1 2 2 3 3).
std::vector<std::size_t> PrintedPages(std::size_t pageCount, const QPageRanges& ranges, int copies, bool collate);

// Draws the document onto a printer that is set up already (begins and ends
// its own painter): the pages and the number of copies the printer dialog
// chose (copies the printer makes itself are left to it). Throws
// PrintFailure when no page is chosen, the painter does not begin or the
// printer ends in an error state.
void PaintDocument(QPrinter& printer, const Document& doc);
// Draws the pages given (indices from 0, in order) onto the printer.
void PaintDocumentPages(QPrinter& printer, const Document& doc, const std::vector<std::size_t>& pages);

// Tells the printer dialog the report's pages (from 1 to the page count,
// all of them chosen) and offers the page range and collated copies.
void SetUpPrintDialog(QPrintDialog& dialog, const Document& doc);

// Sets a printer up for the document: its orientation and half-inch margins
// (the printer may keep larger ones; the page is then scaled to fit).
void SetUpPrinter(QPrinter& printer, const Document& doc);

class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// Writes the document as a PDF on Letter paper with its fonts embedded.
// Returns false with the reason in *error; no half-written file is left.
bool WritePdf(const Document& doc, const QString& path, const QString& title, QString* error = nullptr);

enum class PrintResult { Printed, Cancelled };

class Output {
public:
    virtual ~Output() = default;
    // Opens the preview window titled windowTitle; modal: returns when the
    // user has closed it.
    virtual void Preview(const Document& doc, const QString& windowTitle, bool modal, QWidget* parent) = 0;
    // Prints the document: showDialog brings up the printer dialog first
    // (Cancel: Cancelled), else it goes to the default printer at once.
    // Throws PrintFailure when nothing was printed for another reason.
    virtual PrintResult Print(const Document& doc, const QString& title, bool showDialog, QWidget* parent) = 0;
};

// The installed output; the Qt windows and printers until another is
// installed (a null one puts them back).
Output& output();
void installOutput(std::shared_ptr<Output> out);

// The Qt output (preview dialog, printer dialog, system printers).
class QtOutput : public Output {
public:
    void Preview(const Document& doc, const QString& windowTitle, bool modal, QWidget* parent) override;
    PrintResult Print(const Document& doc, const QString& title, bool showDialog, QWidget* parent) override;
};

}  // namespace reportengine
