// Shared by the program-file tests: a fresh program of "MAIN", netlists,
// hand-made record streams and a shell port that records what it was asked.
#pragma once

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "platform/legacy.h"
#include "programfile/ProgramFileShell.h"
#include "programfile/RecordStream.h"
#include "programfile/modFileManagement.h"
#include "programfile/modNetlists.h"
#include "support/fakeports.h"
#include "zev/ZevLists.h"
#include "support/netlists.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pftest {

class RecordingShell : public programfile::ShellPort {
public:
    bool ShowOldZEVNotice() override
    {
        ++notices;
        return convert;
    }
    QString RenameNetlistDialog(const QString&) override { return typed.isEmpty() ? QString() : typed.takeFirst(); }
    programfile::NetlistNameAnswer AddNetlistDialog(const QString& proposed) override
    {
        proposals << proposed;
        return {typed.isEmpty() ? QString() : typed.takeFirst(), link};
    }
    QString DeleteNetlistDialog(const QStringList& choices) override
    {
        offered = choices;
        return deleteAnswer;
    }
    void EnableNetlistTabTools() override { tabTools = true; }
    void DisableNetlistTabTools() override { tabTools = false; }

    bool convert = false;
    int notices = 0;
    QStringList typed;
    QStringList proposals;
    bool link = true;
    QStringList offered;
    QString deleteAnswer;
    bool tabTools = false;
};

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program of "MAIN" alone with empty tables, open at path.
inline void NewProgram(const QString& path)
{
    auto& g = modGlobals::g();
    testsupport::MakeMainNetlist();
    g.ProgramOpen = true;
    g.ProgramFilePath = path;
    modFileManagement::LoadSystemSequenceList(path);
}

inline CNetList* AddNetlist(const QString& name)
{
    QString n = name;
    modNetlists::AddNetlist(n);
    return modNetlists::GetNetlist(n);
}

// Sets one row of a table's store (the store grows to hold it).
inline void SetRow(RowStore& store, int columns, int row, const QVariantList& cells)
{
    if (store.UpperBound(1) < row) store.ReDim(1, row, 0, columns - 1);
    for (int c = 0; c < cells.size(); ++c) store.SetValue(row, c, cells[c]);
}
inline void SetRow(CTable& t, int row, const QVariantList& cells) { SetRow(t.gridarray, t.gridColumns, row, cells); }

// The file header with the given version text.
inline QByteArray FileHeader(const QString& version = "2")
{
    QByteArray out;
    programfile::RecordWriter w(out);
    w.String("TAVO 6.0");
    w.String(version);
    w.Integer(0);
    w.Double(0);
    w.Integer(0);
    w.String("");
    return out;
}

// Fixture for tests that need a fresh state, scripted ports and a folder.
class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modGlobals::ResetState();
        ports.reset(new testsupport::FakePorts);
        shellPort = std::make_shared<RecordingShell>();
        programfile::installShell(shellPort);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        programfile::installShell(nullptr);
        ports.reset();
        modGlobals::ResetState();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The texts shown, a message telling a list of refusals in one (as a
    // table copy tells the rows it refused) given as each refusal.
    QStringList Shown() const { return ports->prompts->TextsListedOut(); }

    QTemporaryDir dir;
    std::unique_ptr<testsupport::FakePorts> ports;
    std::shared_ptr<RecordingShell> shellPort;
};

}  // namespace pftest
