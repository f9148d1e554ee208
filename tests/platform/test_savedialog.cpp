// The save dialog: a name typed without an extension takes the extension of
// the file type chosen, and follows a change of the type.
#include "platform/ports.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SaveDialog, TheChosenFileTypeGivesTheExtension)
{
    struct Case { const char* filter; const char* suffix; };
    // A filter with several patterns yields one suffix, so "*.pdf *.PDF" gives "pdf"; a bare "*"
    // names no extension and gives an empty one.
    for (const Case& c : {Case{"TAVO Files (*.tvf)", "tvf"}, Case{"TAVO-ZEV Files (*.zev)", "zev"},
                          Case{"PDF (*.pdf *.PDF)", "pdf"}, Case{"All Files (*)", ""}})
        EXPECT_EQ(ports::SuffixOfFilter(QString::fromLatin1(c.filter)), QString::fromLatin1(c.suffix)) << c.filter;

    QTemporaryDir dir;
    ports::FileDialogRequest r;
    r.title = QStringLiteral("Save As");
    // Labels and patterns alternate between the bars: these four parts become the two name filters
    // expected below, each label already carrying its pattern.
    r.filter = QStringLiteral("TAVO Files (*.tvf)|*.tvf|TAVO-ZEV Files (*.zev)|*.zev");
    r.directory = dir.path();
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    ports::ConfigureSaveDialog(d, r);
    EXPECT_EQ(d.windowTitle(), "Save As");
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.nameFilters(), (QStringList{"TAVO Files (*.tvf)", "TAVO-ZEV Files (*.zev)"}));
    EXPECT_EQ(d.defaultSuffix(), "tvf");
    d.selectNameFilter(QStringLiteral("TAVO-ZEV Files (*.zev)"));
    // Selecting a filter from code does not emit this signal, which Qt keeps for a user's choice,
    // so the test emits it.
    emit d.filterSelected(QStringLiteral("TAVO-ZEV Files (*.zev)"));
    EXPECT_EQ(d.defaultSuffix(), "zev");
}
