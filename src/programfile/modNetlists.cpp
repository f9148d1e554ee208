/*
 * Finds, selects, creates, renames and deletes the open program's netlists, and keeps the places
 * that name them in step: the collection, the netlist table of the main netlist, the sequence, the
 * ZEV lists and the tabs. The state is shared through modGlobals::g(), and the tabs and dialogs
 * are reached through programfile::shell(). The prompts return a decided name and change no
 * netlist, so a command asks first and then calls RenameNetlist or RemoveNetlist with the answer.
 * Manual netlists are mere names in code table rows, so FollowManualNetlists works out from the
 * names before and after an edit what the ZEV lists must do.
 */
#include "programfile/modNetlists.h"

#include "model/CNetList.h"
#include "model/CParamList.h"
#include "model/ITableWindow.h"
#include "model/modNames.h"
#include "model/modGlobals.h"
#include "platform/legacy.h"
#include "platform/ports.h"
#include "platform/textcodec.h"
#include "programfile/ProgramFileShell.h"
#include "programfile/modNetlistNames.h"
#include "zev/ZevLists.h"

#include <algorithm>

namespace modNetlists {

bool IsManualName(const QString& name) { return modNames::SameName(name, ManualName); }

namespace {
bool IsReserved(const QString& candidate) { return IsManualName(candidate); }

void Notice(const QString& text, ports::Icon icon)
{
    ports::MsgBox(text, ports::Buttons::OK, icon, ports::applicationTitle());
}

// Tells which feature codes deleting the netlist changed: those that still
// select other netlists and those removed for selecting no other.
void TellFeatureCodeChanges(const QString& netlistName, bool manualNetlists, const zev::FeatureCodeChanges& changes)
{
    // One deletion can pass the same changes through several zev::RemoveNetlist calls, so a code
    // may be kept by one call and removed by a later one. With a code that selects X1 and X2,
    // taking out X1 keeps it and taking out X2 removes it; it is then listed as removed alone.
    // Repeats are dropped from both lists.
    QStringList kept;
    for (const QString& code : changes.kept)
        if (!kept.contains(code) && !changes.removed.contains(code)) kept << code;
    QStringList removed;
    for (const QString& code : changes.removed)
        if (!removed.contains(code)) removed << code;
    if (kept.isEmpty() && removed.isEmpty()) return;
    const QString sep = QStringLiteral(", ");
    QString text = manualNetlists ? QStringLiteral("The manual netlists of '") + netlistName +
                                        QStringLiteral("' have been taken out of the feature codes that selected them.")
                                  : QStringLiteral("Netlist '") + netlistName +
                                        QStringLiteral("' has been taken out of the feature codes that selected it.");
    if (!kept.isEmpty()) text += QStringLiteral("\r\nStill selecting other netlists: ") + kept.join(sep);
    if (!removed.isEmpty())
        text += QStringLiteral("\r\nRemoved, as they selected no other netlist: ") + removed.join(sep);
    Notice(text, ports::Icon::Information);
}
}  // namespace

bool IsNetlistTable(qint16 tableId) { return CNetList::IsNetlistTable(tableId); }
bool IsNetlistTable(const CTable& table) { return CNetList::IsNetlistTable(table.TableIndex); }

CNetList* GetNetlist(const QString& name)
{
    return modGlobals::g().NetlistCollection.Find(name);
}

// When the name is not found the current netlist and its windows stay as they were, though the
// caller's variable is already in capitals. A caller that still needs its own spelling must pass a
// copy.
void SelectNetlist(QString& name)
{
    auto& g = modGlobals::g();
    if (name != MainName) name = legacy::UCase(legacy::Trim(name));
    CNetList* n = GetNetlist(name);
    if (!n) {
        ports::MsgBox(QStringLiteral("Netlist Not Found!"), ports::Buttons::OK, ports::Icon::None,
                      ports::applicationTitle());
        return;
    }
    // The old netlist's windows are hidden before the pointer moves on, as afterwards nothing here
    // leads back to them. The pointer is null when RemoveNetlist has just cleared it, and then
    // there is nothing to hide.
    if (g.CurrentNetlist) g.CurrentNetlist->HideVisibleTables();
    g.CurrentNetlist = n;
    n->ShowVisibleTables();
    const int tab = GetNetlistTabIndex(name);
    auto& shell = programfile::shell();
    if (tab >= 0) shell.SelectTab(tab);
    // Type 1 is the manual netlist: it gets its own windows and tab colour, with the table and tab
    // tools disabled. For the other types the tab tools depend on the name, since the reserved
    // netlists can be neither renamed nor deleted.
    if (n->netlistType != 1) {
        shell.SetTabManualColour(false);
        shell.EnableTableWindowTools();
        if (n->NetlistName() == ManualName || n->NetlistName() == MainName) shell.DisableNetlistTabTools();
        else shell.EnableNetlistTabTools();
    } else {
        shell.ShowManualNetlistWindows(*n);
        shell.SetTabManualColour(true);
        shell.DisableTableWindowTools();
        shell.DisableNetlistTabTools();
    }
    // The window tools follow the windows now on screen, the manual tab's
    // own windows among them.
    if (n->VisibleCount() < 1) modGlobals::DisableWindowTools();
    else modGlobals::EnableWindowTools();
}

int GetNetlistTabIndex(const QString& name)
{
    const QString key = modNames::NameKey(name);
    const auto& shell = programfile::shell();
    const int count = shell.TabCount();
    auto carries = [&](int i) { return modNames::NameKey(shell.TabCaption(i)) == key; };
    // The tabs follow the netlists' order, and no two netlists share a name:
    // the netlist's own place is tried first.
    auto& coll = modGlobals::g().NetlistCollection;
    if (const CNetList* n = coll.FindByKey(key)) {
        // Collection positions count from 1 and tabs from 0, so position 3 is tried as tab 2. The
        // caption is checked before the guess is believed; if the tabs are out of step, the scan
        // below still finds the right one.
        const int guess = coll.PositionOf(n) - 1;
        if (guess >= 0 && guess < count && carries(guess)) return guess;
    }
    for (int i = 0; i < count; ++i)
        if (carries(i)) return i;
    return -1;
}

// An empty name asks for a new netlist, any other for a new name for that netlist. The loop ends
// with an allowed name, with nothing chosen, or with the name of a manual netlist; any other
// refusal is shown and the dialog opens again.
QString PromptNewNetlistName(QString& name)
{
    auto& g = modGlobals::g();
    auto& shell = programfile::shell();
    for (;;) {
        QString candidate;
        if (!name.isEmpty()) {
            // A name that differs from the old one just in case or outer blanks comes back empty,
            // so it ends the command as if nothing had been typed.
            candidate = RenameNetlistResult(name, shell.RenameNetlistDialog(name));
        } else {
            // The count includes MAIN, so a program with MAIN and two more netlists is offered
            // "Netlist3". The number may already be in use after a deletion; the decision below
            // then refuses it like any typed name.
            QString proposed = QStringLiteral("Netlist") + QString::number(g.NetlistCollection.Count());
            if (NamesInCapitals()) proposed = proposed.toUpper();
            const programfile::NetlistNameAnswer a = shell.AddNetlistDialog(proposed);
            g.LinkFixtureToMain = a.linkFixtureToMain;
            candidate = legacy::Trim(a.name);
        }
        if (candidate.isEmpty()) return QString();
        // The held names are gathered anew on each pass. Passing name as the netlist being renamed
        // keeps its own present name from counting as taken; for a new netlist it is empty.
        const modNetlistNames::Decision d =
            modNetlistNames::ForNetlist(modNetlistNames::HeldNames::OfProgram(), candidate, name);
        switch (d.refusal) {
        case modNetlistNames::Refusal::None:
            return candidate;
        case modNetlistNames::Refusal::Reserved:
            Notice(QStringLiteral("Netlist Name is Reserved!"), ports::Icon::Exclamation);
            continue;
        case modNetlistNames::Refusal::Netlist:
            Notice(QStringLiteral("Netlist Exists!"), ports::Icon::Exclamation);
            continue;
        case modNetlistNames::Refusal::ManualNetlist:
        case modNetlistNames::Refusal::OtherLetters:
            // The name of a manual netlist ends the command.
            modNetlistNames::ShowDuplicateName();
            return QString();
        // A bad character or too long a name arrives here, and the decision's own sentence tells
        // the user which it was.
        default:
            Notice(d.Text(), ports::Icon::Exclamation);
            continue;
        }
    }
}

QString DeleteNetlist()
{
    const QString chosen = programfile::shell().DeleteNetlistDialog(DeleteNetlistChoices());
    if (chosen.isEmpty()) return QString();
    const QString name = chosen;
    // The dialog's choices already leave out both reserved names; this check holds whatever the
    // shell returns.
    if (IsReserved(name) || legacy::UCase(legacy::Trim(name)) == MainName) {
        if (IsReserved(name))
            Notice(QStringLiteral("Manual Netlist must be deselected in File|Properties!"), ports::Icon::Exclamation);
        return QString();
    }
    if (!modNetlistNames::ForRemoval(modNetlistNames::HeldNames::OfProgram(), name).Allowed()) {
        ports::MsgBox(modNetlistNames::SequenceStillNamesText(name), ports::Buttons::OK, ports::Icon::None,
                      ports::applicationTitle());
        return QString();
    }
    return name;
}

// Table rows and netlists besides MAIN are counted apart and the larger count is taken, so the
// limit holds even where the two differ: with 6 rows and 5 other netlists, 6 places are used. The
// result does not go below zero.
int NetlistRoom()
{
    const auto& g = modGlobals::g();
    const int rows = g.MainNetlist ? g.MainNetlist->gridarray.RowCount() : 0;
    const int others = std::max(0, g.NetlistCollection.Count() - 1);
    return std::max(0, CNetList::MaxNetlistRows - std::max(rows, others));
}

QString TooManyNetlistsText(int adding)
{
    const QString limit = QStringLiteral("a program holds at most ") + QString::number(CNetList::MaxNetlistRows) +
                          QStringLiteral(" netlists besides MAIN");
    if (adding <= 1) return QStringLiteral("No more netlists can be added: ") + limit + QStringLiteral(".");
    // Taking the room from the limit gives back the number of places used, by the same count that
    // refused the addition.
    const int held = CNetList::MaxNetlistRows - NetlistRoom();
    return QString::number(adding) + QStringLiteral(" netlists cannot be added: ") + limit +
           QStringLiteral(", and this one has ") + QString::number(held) + QStringLiteral(".");
}

bool RoomForNetlists(int adding)
{
    if (adding <= NetlistRoom()) return true;
    Notice(TooManyNetlistsText(adding), ports::Icon::Exclamation);
    return false;
}

void AddNetlist(QString& name)
{
    if (modGlobals::hooks().AddNetlist) modGlobals::hooks().AddNetlist(name);
    else AddNetlistHeadless(name);
}

// The name is not checked for being taken or reserved, so callers decide that beforehand. The
// collection owns the new netlist; the pointer returned is for use, not for deleting.
CNetList* CreateNetlist(QString& name)
{
    auto& g = modGlobals::g();
    name = legacy::Trim(name);
    CNetList* main = g.MainNetlist;
    if (!main) return nullptr;
    if (!RoomForNetlists(1)) return nullptr;
    // The row comes first because its index identifies the new netlist. An index of zero or less
    // means no row was made, and nothing is created.
    const qint16 index = main->AddToNetlistTable(name);
    if (index <= 0) return nullptr;
    std::unique_ptr<CNetList> n = main->GetNewNetlist(index);
    n->setNetlistName(name);
    n->setNetlistIndex(index);
    // "MANUAL NETLISTS" is the manual netlist from the start, whoever adds it.
    if (IsReserved(name)) n->netlistType = 1;
    return g.NetlistCollection.Add(std::move(n), name);
}

void SetUpManualNetlist(CNetList& n)
{
    n.netlistType = 1;
    if (n.FixtureTable) n.FixtureTable->gridMain = true;
}

void AddNetlistHeadless(QString& name)
{
    if (!CreateNetlist(name)) return;
    if (!IsReserved(name)) programfile::shell().EnableNetlistTabTools();
    // SelectNetlist puts its argument in capitals, so it gets a copy; the caller's name is trimmed
    // but keeps its letters.
    QString select = name;
    SelectNetlist(select);
}

bool RenameNetlist(const QString& oldName, const QString& newName)
{
    auto& g = modGlobals::g();
    CNetList* n = g.NetlistCollection.Find(oldName);
    if (!n || n == g.MainNetlist || IsReserved(n->NetlistName())) return false;
    const QString name = legacy::Trim(newName);
    // A change of case alone keeps the netlist under its own key.
    if (!modNetlistNames::ForNetlist(modNetlistNames::HeldNames::OfProgram(), name, n->NetlistName()).Allowed())
        return false;

    // The old name is copied before the netlist changes, because the netlist table, the sequence
    // and the ZEV lists are each searched by it below.
    const QString previous = n->NetlistName();
    n->setNetlistName(name);
    g.NetlistCollection.Rekey(n, name);
    if (CNetList* main = g.MainNetlist) {
        main->RenameNetlist(previous, name);
        if (main->SequenceTable) main->SequenceTable->RenameNetlist(previous, name);
    }
    zev::RenameNetlist(previous, name);
    // Its open windows name it anew.
    for (qint16 id = 1; id <= 15; ++id)
        if (CTable* t = n->GetTable(id); t && t->TableForm && t->TableForm->IsLoaded()) t->TableForm->NetlistRenamed();
    modGlobals::SetDataChanged();
    return true;
}

// Whether the sequence still names the netlist is not asked here; DeleteNetlist asks it, and any
// other caller must do so first.
bool RemoveNetlist(const QString& name)
{
    auto& g = modGlobals::g();
    CNetList* n = g.NetlistCollection.Find(name);
    // "MAIN" holds the program-wide tables and is never deleted.
    if (!n || n == g.MainNetlist) return false;
    const bool wasCurrent = n == g.CurrentNetlist;
    const QString netlistName = n->NetlistName();

    // The manual netlists of "MANUAL NETLISTS" go with it, from the ZEV
    // lists as well.
    const bool manual = IsReserved(netlistName);
    // The names are gathered now because the code table is destroyed below. The netlist's own name
    // comes first and each manual netlist is added once, however many rows carry it.
    QStringList zevNames{netlistName};
    if (manual && n->CodeTable) {
        const RowStore& rows = n->CodeTable->gridarray;
        for (int r = 1; r <= rows.UpperBound(1); ++r) {
            const QString m = legacy::Trim(legacy::ToText(rows.Value(r, 0)));
            if (!m.isEmpty() && !modNames::HasName(zevNames, m)) zevNames << m;
        }
    }

    n->HideVisibleTables();
    // The row is found by the netlist's index, so it is deleted while the netlist still exists.
    if (g.MainNetlist) g.MainNetlist->DeleteFromNetlistTable(n->netlistIndex());
    n->Destroy();
    zev::FeatureCodeChanges changes;
    for (const QString& zevName : std::as_const(zevNames)) zev::RemoveNetlist(zevName, &changes);
    // The current netlist never points at a netlist that is gone.
    if (wasCurrent) g.CurrentNetlist = nullptr;
    // Take hands over ownership and reset frees the netlist, so n must not be used from here on.
    // What follows works with the copied name and flags.
    g.NetlistCollection.Take(n).reset();
    modGlobals::SetDataChanged();

    if (wasCurrent) {
        // SelectNetlist may write to its argument, so the constant is passed as a local copy.
        QString main = MainName;
        SelectNetlist(main);
    }
    TellFeatureCodeChanges(netlistName, manual, changes);
    return true;
}

QStringList ManualNetlistNames(const CTable& codeTable)
{
    QStringList names;
    const RowStore& rows = codeTable.gridarray;
    for (int r = rows.LowerBound(1); r <= rows.UpperBound(1); ++r) {
        const QString name = legacy::Trim(legacy::ToText(rows.Value(r, 0)));
        if (!name.isEmpty() && !modNames::HasName(names, name)) names << name;
    }
    return names;
}

QStringList ManualNetlistNames()
{
    const CNetList* manual = GetNetlist(ManualName);
    return manual && manual->CodeTable ? ManualNetlistNames(*manual->CodeTable) : QStringList();
}

// Works in three passes: a true rename moves the ZEV records, names merely spelt differently are
// respelt, and names no row carries any more are removed. From X1 and X2 to X1 alone, with no
// rename given, X2 is removed.
void FollowManualNetlists(const QStringList& before, const QStringList& after, const QString& renamedFrom,
                          const QString& renamedTo)
{
    // Names compared as modNames compares them; except, when given, is a
    // name of the list left out (the same name in other letters is not).
    auto holds = [](const QStringList& names, const QString& name, const QString& except = QString()) {
        return std::any_of(names.begin(), names.end(), [&](const QString& n) {
            return n != except && modNames::SameName(n, name);
        });
    };
    QStringList gone;
    for (const QString& name : before)
        if (!holds(after, name) && !holds(gone, name)) gone << name;

    const QString from = legacy::Trim(renamedFrom);
    const QString to = legacy::Trim(renamedTo);
    // contains compares letter by letter, holds as modNames does. X1 to Y1 is a rename if no row
    // keeps X1 and Y1 was not there before. If Y1 was there, the two merge: the test fails, X1
    // stays in gone and its records are removed. If some rows keep X1, nothing moves. X1 to x1
    // passes too, because the except argument leaves out the other spelling of the same name.
    const bool renamed = !from.isEmpty() && !to.isEmpty() && from != to && before.contains(from) &&
                         !after.contains(from) && after.contains(to) && !holds(after, from, to) &&
                         !holds(before, to, from);
    if (renamed) {
        gone.removeIf([&](const QString& n) { return modNames::SameName(n, from); });
        if (zev::RenameNetlist(from, to) > 0) modGlobals::SetDataChanged();
    }
    // A manual netlist the rows now spell in other letters (an import or a
    // copy bringing "x1" for X1) keeps its ZEV records under its new spelling.
    for (const QString& name : before) {
        // The rename above has already moved these records, so they are not handled twice.
        if (renamed && modNames::SameName(name, from)) continue;
        const qsizetype at = modNames::IndexOfName(after, name);
        if (at < 0 || after[at] == legacy::Trim(name)) continue;
        if (zev::RenameNetlist(name, after[at]) > 0) modGlobals::SetDataChanged();
    }
    for (const QString& name : std::as_const(gone)) {
        zev::FeatureCodeChanges changes;
        // A return of zero means the ZEV lists had nothing to change, so the program is neither
        // marked changed nor a message shown.
        if (zev::RemoveNetlist(name, &changes) == 0) continue;
        modGlobals::SetDataChanged();
        TellFeatureCodeChanges(name, false, changes);
    }
}

QString RenameNetlistResult(const QString& name, const QString& typed)
{
    if (!legacy::Trim(typed).isEmpty() && !modNames::SameName(typed, name)) return legacy::Trim(typed);
    return QString();
}

bool IsNameCharacter(QChar c)
{
    return textcodec::CanEnter(c) && c != QLatin1Char('!') && c != QLatin1Char('"') && c != QLatin1Char('\'') &&
           c != QLatin1Char(',') && c != QLatin1Char('~');
}

int FilterNameKey(int code, bool upperCase)
{
    // Zero stands for a refused key: 32 and "!" give 0, while "a" (97) gives 65 with upperCase and
    // 97 without.
    if (code == 32 || !IsNameCharacter(QChar(code))) return 0;
    // Any letter is turned into its capital as the table columns turn it,
    // an accented one too.
    if (upperCase) return legacy::UCase(QChar(code)).unicode();
    return code;
}

// A missing parameter list, a missing parameter or a value that is no number counts as false.
bool NamesInCapitals()
{
    const auto& p = modGlobals::g().ParamList;
    if (!p || !p->Find(QStringLiteral("UpperCase"))) return false;
    return legacy::TryCLng(p->Find(QStringLiteral("UpperCase"))->Value).value_or(0) == 1;
}

QStringList DeleteNetlistChoices()
{
    QStringList out;
    const auto items = modGlobals::g().NetlistCollection.Items();
    // Starts at the second item, and the name test still leaves out MAIN and the manual netlists'
    // tab wherever they stand.
    for (size_t i = 1; i < items.size(); ++i) {
        const QString n = items[i]->NetlistName();
        if (IsReserved(n) || n == MainName) continue;
        out.append(n);
    }
    return out;
}

}  // namespace modNetlists
