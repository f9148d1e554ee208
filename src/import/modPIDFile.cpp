// Applying an import plan to the open program.
#include "import/modPIDFile.h"
#include "import/PIDPlan.h"

#include "model/CColorTable.h"
#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/CSequenceTable.h"
#include "model/ImportAdmission.h"
#include "model/RefusedRows.h"
#include "model/modDeviceFiles.h"
#include "model/modGlobals.h"
#include "model/modNames.h"
#include "model/modPropertyRules.h"
#include "model/modSequenceList.h"
#include "platform/legacy.h"
#include "platform/numbers.h"
#include "platform/ports.h"
#include "platform/rowstore.h"
#include "platform/textcodec.h"
#include "programfile/FileLimits.h"
#include "programfile/modNetlists.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QVariantList>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace modPIDFile {

namespace {

const QString kFailure = QStringLiteral("Failure reading PID file at ");
const QString kLeftOutHeading = QStringLiteral("The PID file was imported; these lines of it were left out:");

void SetParams(const PlanStep& step)
{
    CParamList* list = modGlobals::g().ParamList.get();
    if (!list) return;
    for (const auto& [name, value] : step.params) list->SetFileProperty(name, value);
    for (const std::vector<Param>& row : step.rowParams)
        for (const auto& [name, value] : row) list->SetFileProperty(name, value);
}

// Replaces the rows of t: emptied, pre-sized, one row per accepted line,
// shrunk to the rows used. The pre-size bounds the rows a section fills; a
// section of fewer lines takes no more room than its lines.
void FillTable(CTable& t, const PlanStep& step, const std::function<bool(qint16, const QVariantList&)>& add)
{
    t.ReDimGrid(0, t.gridColumns);
    t.ReDimGrid(qint16(std::min<size_t>(size_t(PreSize(step.kind)), step.rows.size())), t.gridColumns);
    qint16 counter = 1;
    for (const QVariantList& r : step.rows)
        if (add(counter, r)) ++counter;
    t.ReDimGrid(qint16(counter - 1), t.gridColumns);
}

QString S(const QVariant& v) { return v.toString(); }
qint16 I(const QVariant& v) { return qint16(v.toInt()); }

// Applies one section to the program; the table it replaced, if any. The
// sections of a netlist's tables fill the current netlist: the one a netlist
// section made current, before any the netlist on screen.
CTable* Apply(const PlanStep& step)
{
    auto& g = modGlobals::g();
    CNetList* main = g.MainNetlist;
    CNetList* cur = g.CurrentNetlist ? g.CurrentNetlist : main;
    const qint32 zero = 0;
    const qint16 net = 0;
    switch (step.kind) {
    case Section::Netlist: {
        if (step.netlistName.isEmpty()) return nullptr;
        QString name = step.netlistName;
        const bool made = name != modNetlists::MainName && !NetlistExists(name);
        if (made) modNetlists::AddNetlist(name);
        else modNetlists::SelectNetlist(name);
        // The manual netlists' tab the file makes is made as the file
        // settings make it; one the program has keeps its fixture.
        if (step.netlistName == modNetlists::ManualName && g.CurrentNetlist) {
            if (made) modNetlists::SetUpManualNetlist(*g.CurrentNetlist);
            else g.CurrentNetlist->netlistType = 1;
        }
        SetParams(step);
        return nullptr;
    }
    case Section::Properties:
        SetParams(step);
        return nullptr;
    case Section::Header:
        // Each line the message of the number the reader gave it.
        FillTable(*main->MessageTable, step, [&](qint16 row, const QVariantList& r) {
            return main->MessageTable->AddRecord_v1(row, I(r[0]), S(r[1]), zero, net);
        });
        return main->MessageTable.get();
    case Section::Color:
        FillTable(*main->ColorTable, step, [&](qint16 row, const QVariantList& r) {
            return main->ColorTable->AddRecord_v1(row, I(r[0]), S(r[1]), zero, net);
        });
        return main->ColorTable.get();
    case Section::Wire:
        FillTable(*cur->WireTable, step, [&](qint16 row, const QVariantList& r) {
            QString base = S(r[1]), stripe = S(r[2]);
            cur->WireTable->AddRecord_v1(row, S(r[0]), base, zero, net, stripe);
            return true;
        });
        return cur->WireTable.get();
    case Section::Pin:
        FillTable(*cur->PinTable, step, [&](qint16 row, const QVariantList& r) {
            cur->PinTable->AddRecord_v1(row, S(r[0]), S(r[1]), S(r[2]), zero, net);
            return true;
        });
        return cur->PinTable.get();
    case Section::Splice:
        FillTable(*cur->SpliceTable, step, [&](qint16 row, const QVariantList& r) {
            cur->SpliceTable->AddRecord_v1(row, I(r[0]), S(r[1]), zero, net);
            return true;
        });
        return cur->SpliceTable.get();
    case Section::Component:
        FillTable(*cur->ComponentTable, step, [&](qint16 row, const QVariantList& r) {
            cur->ComponentTable->AddRecord_v1(row, S(r[0]), I(r[1]), S(r[2]), S(r[3]), 0, 0, 0,
                                              S(r[CComponentTable::colParameter]), zero, net);
            return true;
        });
        return cur->ComponentTable.get();
    case Section::Reversible:
        FillTable(*cur->ReverseTable, step, [&](qint16 row, const QVariantList& r) {
            cur->ReverseTable->AddRecord_v1(row, I(r[0]), S(r[1]), S(r[2]), S(r[3]), S(r[4]), zero, net);
            return true;
        });
        return cur->ReverseTable.get();
    case Section::Group:
        FillTable(*cur->GroupTable, step, [&](qint16 row, const QVariantList& r) {
            QString base = S(r[3]), stripe = S(r[4]);
            cur->GroupTable->AddRecord_v1(row, S(r[0]), S(r[1]), S(r[2]), base, zero, net, stripe);
            return true;
        });
        return cur->GroupTable.get();
    case Section::Connector:
        FillTable(*cur->ConnectorTable, step, [&](qint16 row, const QVariantList& r) {
            cur->ConnectorTable->AddRecord_v1(row, S(r[0]), I(r[1]), I(r[2]), I(r[3]), I(r[4]), S(r[5]), zero,
                                              net);
            return true;
        });
        SetParams(step);
        return cur->ConnectorTable.get();
    case Section::Fixture:
        FillTable(*cur->FixtureTable, step, [&](qint16 row, const QVariantList& r) {
            cur->FixtureTable->AddRecord_v1(row, S(r[0]), S(r[1]), S(r[2]), 0, 0);
            return true;
        });
        // A netlist with fixture rows of its own keeps them: it is no longer
        // linked to the fixture of "MAIN" (a linked fixture keeps no rows).
        if (!step.rows.empty()) cur->FixtureTable->gridMain = false;
        if (step.fixtureMain) cur->FixtureTable->gridMain = true;
        return cur->FixtureTable.get();
    case Section::Sequence:
        FillTable(*main->SequenceTable, step, [&](qint16 row, const QVariantList& r) {
            return main->SequenceTable->AddRecord_v1(row, I(r[0]), S(r[1]), S(r[2]), QString(),
                                                     QStringLiteral("0"), zero, net);
        });
        return main->SequenceTable.get();
    case Section::Message:
        FillTable(*main->MessageTable, step, [&](qint16 row, const QVariantList& r) {
            return main->MessageTable->AddRecord_v1(row, I(r[0]), S(r[1]), zero, net);
        });
        return main->MessageTable.get();
    case Section::TestParameter: {
        CTestParameterTable& t = *main->TestParameterTable;
        t.ReDimGrid(0, t.gridColumns);
        t.ReDimGrid(15, t.gridColumns);
        for (const QVariantList& r : step.rows) {
            // A set the admission refused keeps its place, empty.
            if (!r[0].isValid()) continue;
            const qint16 n = I(r[0]);
            t.AddRecord_v1(n, n, r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble(), zero, net);
        }
        t.ReDimGrid(15, t.gridColumns);
        return &t;
    }
    case Section::Switch:
        FillTable(*cur->SwitchesTable, step, [&](qint16 row, const QVariantList& r) {
            cur->SwitchesTable->AddRecord_v1(row, S(r[0]), S(r[1]), S(r[2]), zero, net);
            return true;
        });
        SetParams(step);
        return cur->SwitchesTable.get();
    case Section::Nets:
        // Only the manual netlist has a code table to fill.
        if (!cur || cur->netlistType == 0) return nullptr;
        FillTable(*cur->CodeTable, step, [&](qint16 row, const QVariantList& r) {
            cur->CodeTable->AddRecord_v1(row, S(r[0]), S(r[1]), S(r[2]), S(r[3]), zero, net);
            return true;
        });
        return cur->CodeTable.get();
    case Section::End:
        break;
    }
    return nullptr;
}

// The table a section fills, of MAIN (the rules of a table are those of
// every netlist's table of its kind); none for the sections of no table.
const CTable* TableOf(Section s)
{
    const CNetList* main = modGlobals::g().MainNetlist;
    if (!main) return nullptr;
    switch (s) {
    case Section::Header:
    case Section::Message: return main->MessageTable.get();
    case Section::Color: return main->ColorTable.get();
    case Section::Wire: return main->WireTable.get();
    case Section::Pin: return main->PinTable.get();
    case Section::Splice: return main->SpliceTable.get();
    case Section::Component: return main->ComponentTable.get();
    case Section::Reversible: return main->ReverseTable.get();
    case Section::Group: return main->GroupTable.get();
    case Section::Connector: return main->ConnectorTable.get();
    case Section::Fixture: return main->FixtureTable.get();
    case Section::Sequence: return main->SequenceTable.get();
    case Section::TestParameter: return main->TestParameterTable.get();
    case Section::Switch: return main->SwitchesTable.get();
    case Section::Nets: return main->CodeTable.get();
    default: return nullptr;
    }
}

// "Use UPPER CASE Only" as the program has it once the plan is applied.
bool UpperCaseAfter(const Plan& plan)
{
    CParamList* list = modGlobals::g().ParamList.get();
    QVariant value = list ? list->Val(QStringLiteral("UpperCase")) : QVariant();
    for (const PlanStep& step : plan.steps)
        for (const auto& [name, v] : step.params)
            if (name.compare(QLatin1String("UpperCase"), Qt::CaseInsensitive) == 0 &&
                modPropertyRules::CheckProperty(name, v).isEmpty())
                value = v;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    return legacy::TryCLng(value).value_or(0) != 0;
}

// The netlists whose fixture is linked to MAIN's once the plan is applied.
// The manual netlists' tab the file makes is linked as it is made; one the
// program has keeps its fixture as it is.
QStringList LinkedToMainAfter(const Plan& plan)
{
    QStringList linked, held;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items()) {
        if (!n) continue;
        held << n->NetlistName();
        if (n->FixtureTable && n->FixtureTable->gridMain) linked << n->NetlistName();
    }
    for (const PlanStep& step : plan.steps) {
        if (step.kind == Section::Netlist && !step.netlistName.isEmpty() && !modNames::HasName(held, step.netlistName)) {
            held << step.netlistName;
            if (step.netlistName == modNetlists::ManualName) linked << step.netlistName;
        }
        if (step.kind != Section::Fixture) continue;
        if (!step.rows.empty())
            linked.removeIf([&](const QString& n) { return modNames::SameName(n, step.netlist); });
        if (step.fixtureMain && !modNames::HasName(linked, step.netlist)) linked << step.netlist;
    }
    return linked;
}

QString LineName(qsizetype line, const QString& section)
{
    return QStringLiteral("Line %1 of the PID file (section %2)").arg(QString::number(line), section);
}

// Why a row or setting the admission refused is not imported.
QString Why(const importadmission::Refusal& f, const QString& setting)
{
    if (!setting.isEmpty()) return QStringLiteral("%1 %2 is refused: %3").arg(setting, f.value, f.why);
    // The table's own words.
    if (f.overLimit) return f.why;
    if (f.NamesConnector())
        return f.connectorRefused
                   ? QStringLiteral("it names the connector \"%1\", whose line is not imported.").arg(f.connector)
                   : QStringLiteral("it names the connector \"%1\", which the netlist does not hold.").arg(f.connector);
    if (f.missing) return QStringLiteral("a required value is missing: %1").arg(f.why);
    return QStringLiteral("the value %1 is refused: %2").arg(f.value, f.why);
}

// Why a header line is refused for the message number its place gives it:
// the highest message number, and so the most lines a header section takes.
QString HeaderNumberWhy(const importadmission::Refusal& f)
{
    const CFieldDef& rule = modGlobals::g().MainNetlist->MessageTable->FieldDefs.at(0);
    const int highest = legacy::TryCLng(rule.MaxValue).value_or(0);
    return QStringLiteral("its place would make it message %1, and messages are numbered up to %2: a header "
                          "section takes at most %3 lines (messages %4 to %2).")
        .arg(f.value, QString::number(highest), QString::number(highest - kFirstHeaderMessage + 1),
             QString::number(kFirstHeaderMessage));
}

// Holds every row and setting of the plan to its rules (importadmission):
// the plan keeps what passes, as it is stored. The lines refused, the
// reader's among them, are named line by line in file order; the netlists
// the sequence names that the program will not hold are returned, and the
// program's rows that leave with the connectors the plan takes away (named
// in one message once the import is stored) are put in programRows; notes
// gets the number of lines kept that are named (a branch's).
QStringList AdmitPlan(Plan& plan, std::vector<importadmission::ProgramRow>& programRows, QStringList& switchNetlists,
                      int& notes)
{
    importadmission::Intake intake;
    std::vector<RowStore> stores;
    stores.reserve(plan.steps.size());
    std::vector<size_t> stepOfTable;
    std::vector<std::pair<size_t, size_t>> paramOfSetting;
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        PlanStep& step = plan.steps[i];
        if (step.kind == Section::Properties) {
            for (size_t k = 0; k < step.params.size(); ++k) {
                intake.settings.push_back({step.params[k].first, step.params[k].second,
                                           LineName(step.paramLines.at(k), step.header)});
                paramOfSetting.emplace_back(i, k);
            }
            continue;
        }
        const CTable* table = TableOf(step.kind);
        // A connector section with no lines empties the table: the rows
        // that name its connectors are held to none.
        if (!table || (step.rows.empty() && step.kind != Section::Connector)) continue;
        RowStore& rows = stores.emplace_back();
        rows.ReDim(1, int(step.rows.size()), 0, table->gridColumns - 1);
        importadmission::Rows brought;
        brought.table = table;
        brought.netlist = step.netlist;
        brought.rows = &rows;
        brought.keepPlaces = step.kind == Section::TestParameter;
        brought.zerosAreSets = step.kind == Section::TestParameter;
        for (size_t r = 0; r < step.rows.size(); ++r) {
            const QVariantList& row = step.rows[r];
            for (int c = 0; c < row.size() && c < table->gridColumns; ++c)
                if (row[c].isValid()) rows.SetValue(int(r) + 1, c, row[c]);
            brought.origins << LineName(step.rowLines.at(r), step.header);
            // What the row sets when it is kept (a switch line turns switch
            // programming on), in its place among the file's settings.
            if (r < step.rowParams.size())
                for (const auto& [name, value] : step.rowParams[r])
                    intake.rowSettings.push_back(
                        {int(intake.tables.size()), int(r) + 1, name, value, intake.settings.size()});
        }
        intake.tables.push_back(std::move(brought));
        stepOfTable.push_back(i);
    }
    intake.upperCase = UpperCaseAfter(plan);
    intake.unknownCommandsKept = true;
    intake.linkedToMain = LinkedToMainAfter(plan);
    const modNetlistNames::HeldNames& held = plan.held;
    intake.namesNetlist = [&held](const QString& name) {
        return (!held.Netlist(name).isEmpty() && !modNames::SameName(name, modNetlists::ManualName)) ||
               held.SpellsManualNetlist(name);
    };
    const importadmission::Outcome out = importadmission::Admit(intake);

    std::vector<LineRefusal> named = plan.refused;
    for (const importadmission::Refusal& f : out.refusals) {
        if (f.table < 0) {
            const auto [i, k] = paramOfSetting[size_t(f.row)];
            const PlanStep& step = plan.steps[i];
            named.push_back({step.paramLines[k], step.header, Why(f, step.params[k].first)});
        } else {
            const PlanStep& step = plan.steps[stepOfTable[size_t(f.table)]];
            named.push_back({step.rowLines.at(size_t(f.row - 1)), step.header,
                             step.kind == Section::Header && f.column == 0 ? HeaderNumberWhy(f) : Why(f, QString())});
        }
    }
    // The rows that passed, as they are stored, with their lines and
    // parameters.
    for (size_t j = 0; j < intake.tables.size(); ++j) {
        const importadmission::Rows& t = intake.tables[j];
        PlanStep& step = plan.steps[stepOfTable[j]];
        std::vector<QVariantList> rows;
        std::vector<qsizetype> lines;
        std::vector<std::vector<Param>> params;
        std::vector<QString> written;
        for (size_t k = 0; k < t.keptFrom.size(); ++k) {
            const size_t was = size_t(t.keptFrom[k] - 1);
            if (was < step.parametersWritten.size()) written.push_back(step.parametersWritten[was]);
            QVariantList row;
            for (int c = 0; c < step.rows[was].size(); ++c)
                row << (c < t.rows->ColumnCount() ? t.rows->Value(int(k) + 1, c) : QVariant());
            rows.push_back(row);
            lines.push_back(step.rowLines.at(was));
            params.push_back(step.rowParams.at(was));
        }
        for (const importadmission::Branch& b : out.branchesMoved)
            if (b.table == int(j)) {
                // The branch as the file writes it, and what it names now; a
                // branch naming no line is stored as the rows had it, which
                // is not as the file writes it where the file numbers its
                // lines otherwise than by their places.
                const size_t was = size_t(t.keptFrom.at(size_t(b.line - 1)) - 1);
                const QString target = legacy::Trim(step.rows[was][2].toString());
                const QString written = was < step.parametersWritten.size()
                                            ? legacy::Trim(step.parametersWritten[was])
                                            : target;
                const QString fate =
                    modGridSupport::LeftOutBranchFate(b.nowNames, written != target ? b.brought : QString());
                named.push_back({lines.at(size_t(b.line - 1)), step.header,
                                 QStringLiteral("its branch %1 named a line not imported: %2.")
                                     .arg(legacy::Trim(legacy::Trim(step.rows[was][1].toString()) + QLatin1Char(' ') +
                                                       written),
                                          fate),
                                 true, b.named >= 1 ? step.rowLines.at(size_t(b.named - 1)) : 0});
            }
        // A line kept whose branch the file could not place, or that names a
        // line the sequence does not have, quoted as it is stored (unless
        // the note on a line not imported named it).
        const auto in = [j](const std::vector<importadmission::Branch>& branches, int line) {
            return std::any_of(branches.begin(), branches.end(), [j, line](const importadmission::Branch& b) {
                return b.table == int(j) && b.line == line;
            });
        };
        for (size_t k = 0; k < t.keptFrom.size(); ++k) {
            const int line = int(k) + 1;
            if (in(out.branchesMoved, line)) continue;
            const size_t was = size_t(t.keptFrom[k] - 1);
            const auto unplaced =
                std::find_if(step.unplacedBranches.begin(), step.unplacedBranches.end(),
                             [was](const PlanStep::UnplacedBranch& u) { return u.row == was; });
            const bool nowhere = in(out.branchesNowhere, line);
            if (!nowhere && unplaced == step.unplacedBranches.end()) continue;
            const QString stored = CSequenceTable::LineText(*t.rows, line);
            named.push_back({lines.at(k), step.header,
                             QStringLiteral("sequence line %1.")
                                 .arg(nowhere ? CSequenceTable::BranchToNoLineWords(stored)
                                              : CSequenceTable::NumberedByPlaceWords(stored, unplaced->repeated)),
                             true, lines.at(k)});
        }
        step.rows = std::move(rows);
        step.rowLines = std::move(lines);
        step.rowParams = std::move(params);
        step.parametersWritten = std::move(written);
    }
    // The settings that passed: a value box's text is kept as the number it
    // writes (the dwell time in single precision).
    for (size_t n = intake.settings.size(); n-- > 0;) {
        const auto [i, k] = paramOfSetting[n];
        PlanStep& step = plan.steps[i];
        if (intake.settings[n].refused) {
            step.params.erase(step.params.begin() + qsizetype(k));
            step.paramLines.erase(step.paramLines.begin() + qsizetype(k));
            continue;
        }
        const auto box = modPropertyRules::BoxOf(step.params[k].first);
        if (!box) continue;
        const std::optional<double> d = numbers::Read(step.params[k].second.toString(), numbers::Real);
        if (!d) continue;
        step.params[k].second =
            *box == modPropertyRules::ValueBox::DwellTime ? QVariant::fromValue(float(*d)) : QVariant(*d);
    }
    // In file order; a branch's note follows the refusal of the line it
    // named.
    const auto order = [](const LineRefusal& r) {
        return std::make_tuple(r.kept ? r.after : r.line, r.kept, r.line);
    };
    std::stable_sort(named.begin(), named.end(),
                     [&order](const LineRefusal& a, const LineRefusal& b) { return order(a) < order(b); });
    notes = int(std::count_if(named.begin(), named.end(), [](const LineRefusal& r) { return r.kept; }));
    for (const LineRefusal& r : named)
        refusedrows::Refuse(r.section, (r.kept ? QStringLiteral("%1: %2") : QStringLiteral("%1 is not imported: %2"))
                                           .arg(LineName(r.line, r.section), r.why));
    programRows = out.programRows;
    switchNetlists = out.switchNetlists;
    return out.netlistsNotHeld;
}

// The colours the wire and group rows of the file name, once its colours
// are in (a colour section may follow them): each written as the colour
// table spells it, and those the table lacks added to it, as a paste adds
// them on OK. filled: the tables the file filled; the colour table joins
// them when it took any.
CColorTable::Added TakeImportedColors(QList<CTable*>& filled)
{
    CColorTable* colors = CColorTable::OfProgram();
    if (!colors) return {};
    std::vector<std::pair<qint16, RowStore*>> tables;
    for (CTable* t : filled)
        if (t->TableIndex == tblWire || t->TableIndex == tblGroups) tables.emplace_back(t->TableIndex, &t->gridarray);
    CColorTable::Added added = colors->TakeImportedColors(tables);
    if (!added.added.isEmpty() && !filled.contains(colors)) filled << colors;
    return added;
}

// The colours the import added to the colour table, and those it could not.
void TellColors(const CColorTable::Added& colors)
{
    QStringList parts;
    if (!colors.added.isEmpty())
        parts << QStringLiteral("The wire and group lines of the PID file name colors the color table did not hold; "
                                "they were added to it:\r\n   ") +
                     colors.added.join(QStringLiteral(", "));
    if (!colors.refused.empty())
        parts << QStringLiteral("These colors they name could not be added to the color table (the rows keep "
                                "them):\r\n   ") +
                     colors.RefusedLines().join(QStringLiteral("\r\n   "));
    if (!parts.isEmpty())
        ports::MsgBox(parts.join(QStringLiteral("\r\n\r\n")), ports::Buttons::OK, ports::Icon::Information);
}

void ShowFailure(const QString& position)
{
    ports::MsgBox(kFailure + position, ports::Buttons::OK, ports::Icon::Critical, kAbortTitle);
}

// The netlists applying the plan would make: the names of its netlist
// sections that no netlist has yet, each once.
int NewNetlistCount(const Plan& plan)
{
    QSet<QString> held;
    for (const CNetList* n : modGlobals::g().NetlistCollection.Items())
        if (n) held.insert(modNames::NameKey(n->NetlistName()));
    QSet<QString> made;
    for (const PlanStep& step : plan.steps) {
        if (step.kind != Section::Netlist || step.netlistName.isEmpty()) continue;
        const QString name = modNames::NameKey(step.netlistName);
        if (step.netlistName == modNetlists::MainName || held.contains(name)) continue;
        made.insert(name);
    }
    return int(made.size());
}

}  // namespace

bool LoadSupportLists(const QString& programPath)
{
    try {
        if (modFileManagement::LoadSystemSequenceList(programPath) == 7) return false;
        auto& g = modGlobals::g();
        if (g.DeviceList.isEmpty()) modFileManagement::LoadDeviceList();
        if (g.MacroList.isEmpty()) modFileManagement::LoadMacroList();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

qint16 ImportPIDFile(const QString& path, QList<CTable*>* replaced)
{
    auto& g = modGlobals::g();
    if (replaced) replaced->clear();
    // Lines refused while reading and filling: one message at the end.
    refusedrows::Batch refusals(refusedrows::Telling::OneMessage);

    // Without an open program there is no "MAIN" to fill: make one, and take
    // it away again unless the import succeeds.
    CNetList* madeMain = nullptr;
    if (!g.MainNetlist) {
        auto n = std::make_unique<CNetList>();
        n->setNetlistName(modNetlists::MainName);
        n->setNetlistIndex(0);
        n->InitMainTables();
        madeMain = g.NetlistCollection.Add(std::move(n), modNetlists::MainName);
        g.MainNetlist = madeMain;
        g.CurrentNetlist = madeMain;
    }
    const auto dropMadeMain = [&] {
        if (!madeMain) return;
        madeMain->Destroy();
        if (g.CurrentNetlist == madeMain) g.CurrentNetlist = nullptr;
        g.MainNetlist = nullptr;
        g.NetlistCollection.Take(madeMain).reset();
    };

    // The command list belongs to the program, so it is built for the
    // program's own path (a ".zev" program keeps its pattern commands).
    const QString programPath = g.ProgramFilePath.isEmpty() ? path : g.ProgramFilePath;
    if (!LoadSupportLists(programPath)) {
        dropMadeMain();
        return NotImported;
    }

    Plan plan;
    {
        ports::BusyCursor busy;
        try {
            plan = ReadPlan(path);
        } catch (const ReadFailure& f) {
            ShowFailure(f.position);
            dropMadeMain();
            return NotImported;
        } catch (const ReadCancelled&) {
            dropMadeMain();
            return NotImported;
        } catch (const std::exception&) {
            ShowFailure(QStringLiteral("Opening"));
            dropMadeMain();
            return NotImported;
        }
    }

    // A file that names more netlists than the program can take is refused
    // before anything is applied.
    if (const int adding = NewNetlistCount(plan); adding > modNetlists::NetlistRoom()) {
        ports::MsgBox(modNetlists::TooManyNetlistsText(adding), ports::Buttons::OK, ports::Icon::Critical, kAbortTitle);
        dropMadeMain();
        return NotImported;
    }

    // The whole file has been read: its rows and settings meet their rules
    // before anything is applied, and what is refused is named.
    std::vector<importadmission::ProgramRow> programRows;
    QStringList switchNetlists;
    int notes = 0;
    const QStringList netlistsNotHeld = AdmitPlan(plan, programRows, switchNetlists, notes);

    // Apply it. The manual netlists its rows replace leave the ZEV lists, as
    // a manual netlist whose last row is deleted does.
    ports::BusyCursor busy;
    g.ChangedSinceCompile = true;
    QList<CTable*> tables;
    CColorTable::Added colors;
    const QStringList manualBefore = modNetlists::ManualNetlistNames();
    const auto followManual = [&] {
        modNetlists::FollowManualNetlists(manualBefore, modNetlists::ManualNetlistNames());
    };
    try {
        for (const PlanStep& step : plan.steps)
            if (CTable* t = Apply(step); t && !tables.contains(t)) tables << t;
        colors = TakeImportedColors(tables);
        // The rows the program held of the connectors the file took away.
        for (CTable* t : importadmission::TakeOutProgramRows(programRows))
            if (!tables.contains(t)) tables << t;
        // The switch rows the connectors lack, made as the Connectors window
        // makes them, under the settings the file left.
        for (CTable* t : importadmission::MakeMissingSwitchRows(switchNetlists))
            if (!tables.contains(t)) tables << t;
        // The message lines of the sequence show the texts of the messages
        // the file brought, in whichever order its sections came.
        if (tables.contains(g.MainNetlist->MessageTable.get())) {
            g.MainNetlist->SequenceTable->UpdateMessages();
            if (!tables.contains(g.MainNetlist->SequenceTable.get())) tables << g.MainNetlist->SequenceTable.get();
        }
        followManual();

        if (CParamList* params = g.ParamList.get()) {
            const QDateTime now = QDateTime::currentDateTime();
            const QString old = legacy::ToText(params->Val(QStringLiteral("Notes")));
            const QString notes = old + QStringLiteral("\r\nImported from .PID file on ") +
                                  QLocale::system().toString(now.date(), QLocale::ShortFormat) +
                                  QStringLiteral(" at ") + QLocale::c().toString(now.time(), QStringLiteral("hh:mm AP")) +
                                  QLatin1Char('.');
            // Notes as long as a program file holds keep no room for the note.
            if (programfile::TextFits(notes) && textcodec::CanStore(notes)) params->SetVal(QStringLiteral("Notes"), notes);
        }
        QString mainName = modNetlists::MainName;
        modNetlists::SelectNetlist(mainName);
    } catch (const std::exception&) {
        followManual();
        ShowFailure(QStringLiteral("Closing"));
        if (replaced) *replaced = tables;
        return NotImported;
    }
    if (replaced) *replaced = tables;
    // Lines kept and named alone are said to be kept.
    refusals.ShowAll(refusals.HeldCount() > notes
                         ? QStringLiteral("The PID file was imported, but the program refused lines of it:")
                         : QStringLiteral("The PID file was imported; these lines of it are kept as noted:"));
    importadmission::TellDeletedProgramRows(programRows);
    TellColors(colors);
    // Lines naming a netlist the program does not hold are kept (one may be
    // added; the compile refuses them until then): the user is told which.
    if (!netlistsNotHeld.isEmpty())
        ports::MsgBox(QStringLiteral("The sequence of the PID file names netlists that this program does not hold "
                                     "(their lines are kept):\r\n   ") +
                          netlistsNotHeld.join(QStringLiteral(", ")),
                      ports::Buttons::OK, ports::Icon::Information);
    if (!plan.netlistOnScreen.isEmpty()) {
        // A file that names no netlist for its first sections filled the
        // netlist on screen: the closing message says which.
        QString text = QStringLiteral("The PID file was imported into the netlist \"%1\", the netlist on screen: its "
                                      "sections before any netlist section filled that netlist's tables.")
                           .arg(plan.netlistOnScreen);
        if (!plan.leftOut.isEmpty())
            text += QStringLiteral("\r\n\r\nThese lines of it were left out:\r\n\r\n") +
                    plan.leftOut.join(QStringLiteral("\r\n"));
        ports::MsgBox(text, ports::Buttons::OK, ports::Icon::Information);
    } else if (!plan.leftOut.isEmpty()) {
        ports::MsgBox(kLeftOutHeading + QStringLiteral("\r\n\r\n") + plan.leftOut.join(QStringLiteral("\r\n")),
                      ports::Buttons::OK, ports::Icon::Information);
    }
    return Imported;
}

}  // namespace modPIDFile
