/*
 * Keeps an editable copy of the feature codes and turns it from and back into comma-separated
 * strings. Load fills the copy, the mark and rename commands change it, and ToList writes it out.
 * The grid rows and the keyed codes are two separate lists joined by name alone, so each command
 * that adds, deletes or renames a code must change both. Without a current code, marks go to a
 * loose set that ToList does not read.
 */
#include "zevwindows/FeatureCodes.h"

#include "model/CNetList.h"
#include "model/CNetlistCollection.h"
#include "model/modNames.h"
#include "platform/legacy.h"
#include "zev/ZevLists.h"

#include <QSet>

// With the key left empty, the item can be reached by position only, since a search for an empty
// key finds nothing.
netlist& Netlists::Add(const QString& name, const QString& key)
{
    auto item = std::make_unique<netlist>();
    item->Name = name;
    return Append(std::move(item), key);
}

Netlists& FeatureCode::GetNetlists()
{
    if (!netlists_) netlists_ = std::make_unique<Netlists>();
    return *netlists_;
}

FeatureCode& FeatureCodes::Add(const QString& name, std::unique_ptr<Netlists> set, const QString& key)
{
    auto item = std::make_unique<FeatureCode>();
    item->Name = name;
    item->SetNetlists(std::move(set));
    return Append(std::move(item), key);
}

void FeatureCodes::Rename(const QString& oldName, const QString& newName)
{
    // Checked before Take, so a refused name leaves the collection untouched; the code's own
    // present name is refused too.
    if (newName.isEmpty() || Contains(newName)) throw FeatureCodeError("the new name is present");
    std::unique_ptr<FeatureCode> code = Take(oldName);
    code->Name = newName;
    Append(std::move(code), newName);
}

// ---- The dialog without widgets ----

QStringList FeatureCodeEditor::NetlistRowsOf(const CNetlistCollection& netlists)
{
    QStringList rows;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        if (name.isEmpty() || seen.contains(modNames::NameKey(name))) return;
        // Names are compared through NameKey, but the first spelling met is the one listed.
        seen.insert(modNames::NameKey(name));
        rows << name;
    };
    const CNetList* manual = nullptr;
    for (const CNetList* n : netlists.Items()) {
        if (modNames::SameName(n->NetlistName(), QStringLiteral("MANUAL NETLISTS")))
            manual = n;
        else
            add(n->NetlistName());
    }
    // The manual names wait until the collection has been read, so they come last. Manual names
    // M1, M1, M2 give the rows M1, M2.
    if (manual && manual->CodeTable) {
        const RowStore& store = manual->CodeTable->gridarray;
        QString before;
        for (int r = 1; r <= store.UpperBound(1); ++r) {
            const QString name = legacy::ToText(store.Value(r, 0));
            if (!modNames::SameName(name, before)) add(name);
            before = name;
        }
    }
    return rows;
}

void FeatureCodeEditor::Load(const QStringList& featureCodeList, const QStringList& netlistRows)
{
    codes_.Clear();
    featureRows_.clear();
    Skipped.clear();
    netlistRows_ = netlistRows;
    // One loose mark per netlist row, so a row number checked against netlistRows_ is also valid
    // here.
    looseMarks_.assign(size_t(netlistRows_.size()), false);
    for (const QString& entry : featureCodeList) {
        const QString name = zev::FeatureCodeName(entry);
        if (name.isEmpty()) {
            Skipped << QStringLiteral("A feature code without a name (\"%1\").").arg(entry);
            continue;
        }
        if (codes_.Contains(name)) {
            Skipped << QStringLiteral("Feature code \"%1\" is stored twice; the first is kept.").arg(name);
            continue;
        }
        FeatureCode& code = codes_.Add(name, nullptr, name);
        featureRows_ << name;
        Netlists& set = code.GetNetlists();
        // A code selects a netlist whatever the letters it spells it in: it
        // is marked on the netlist's row, and saved in the netlist's spelling.
        for (const QString& piece : zev::FeatureCodeNetlists(entry)) {
            // The set is keyed by the row's own spelling, which lets Marked and SetMark look it up
            // by exact comparison.
            const qsizetype row = modNames::IndexOfName(netlistRows_, piece);
            if (row >= 0 && !set.Contains(netlistRows_[row])) set.Add(netlistRows_[row], netlistRows_[row]);
        }
    }
    current_ = featureRows_.isEmpty() ? -1 : 0;
}

void FeatureCodeEditor::SetCurrent(int row)
{
    current_ = row >= 0 && row < featureRows_.size() ? row : -1;
}

bool FeatureCodeEditor::HasCurrentCode() const
{
    // Callers test this before codes_.Item, which throws for an absent name.
    return current_ >= 0 && !featureRows_[current_].isEmpty() && codes_.Contains(featureRows_[current_]);
}

bool FeatureCodeEditor::Marked(int netlistRow) const
{
    if (netlistRow < 0 || netlistRow >= netlistRows_.size()) return false;
    if (!HasCurrentCode()) return looseMarks_[size_t(netlistRow)];
    FeatureCode& code = codes_.Item(featureRows_[current_]);
    return code.GetNetlists().Contains(netlistRows_[netlistRow]);
}

bool FeatureCodeEditor::SetMark(int netlistRow, bool marked)
{
    if (netlistRow < 0 || netlistRow >= netlistRows_.size()) return false;
    if (!HasCurrentCode()) {
        looseMarks_[size_t(netlistRow)] = marked;
        // A loose mark belongs to no code, so the program counts as unchanged.
        return false;
    }
    Netlists& set = codes_.Item(featureRows_[current_]).GetNetlists();
    const QString& name = netlistRows_[netlistRow];
    // Also keeps Add from throwing on a key already present. A new mark goes to the end of the
    // set, so the saved order is the order of marking.
    if (marked == set.Contains(name)) return false;
    if (marked)
        set.Add(name, name);
    else
        set.Remove(name);
    return true;
}

void FeatureCodeEditor::CheckAll()
{
    if (!HasCurrentCode()) return;
    Netlists& set = codes_.Item(featureRows_[current_]).GetNetlists();
    // Emptied first because Add throws on a present key; afterwards the netlists stand in row
    // order. The rows must be distinct.
    set.Clear();
    for (const QString& name : netlistRows_) set.Add(name, name);
}

void FeatureCodeEditor::UncheckAll()
{
    if (!HasCurrentCode()) return;
    codes_.Item(featureRows_[current_]).GetNetlists().Clear();
}

QString FeatureCodeEditor::AddNew()
{
    // With the rows X and FeatureCode3, n starts at 3, is taken, and becomes 4.
    int n = int(featureRows_.size()) + 1;
    while (featureRows_.contains(QStringLiteral("FeatureCode%1").arg(n)) ||
           codes_.Contains(QStringLiteral("FeatureCode%1").arg(n)))
        ++n;
    const QString name = QStringLiteral("FeatureCode%1").arg(n);
    featureRows_ << name;
    codes_.Add(name, nullptr, name);
    current_ = int(featureRows_.size()) - 1;
    return name;
}

bool FeatureCodeEditor::DeleteCurrent()
{
    if (current_ < 0) return false;
    const QString name = featureRows_[current_];
    if (codes_.Contains(name)) codes_.Remove(name);
    featureRows_.removeAt(current_);
    // After the last row is deleted the row before it becomes current; when no row remains this
    // gives -1.
    if (current_ >= featureRows_.size()) current_ = int(featureRows_.size()) - 1;
    return true;
}

FeatureCodeEditor::RenameResult FeatureCodeEditor::Rename(int row, const QString& newText)
{
    if (row < 0 || row >= featureRows_.size()) return RenameResult::Unchanged;
    const QString oldName = featureRows_[row];
    if (newText.isEmpty()) return RenameResult::Restored;
    if (newText == oldName) return RenameResult::Unchanged;
    // Exact comparison, so a change of case alone is accepted. These checks come first because
    // codes_.Rename throws on an empty or present name.
    if (featureRows_.contains(newText)) return RenameResult::Duplicate;
    // The comma separates a code from its netlists in the stored strings.
    if (newText.contains(QLatin1Char(','))) return RenameResult::Comma;
    // The code moves to the end of codes_ while its row stays in place: renaming A to D in A, B, C
    // gives rows D, B, C but codes B, C, D, the order ToList writes.
    codes_.Rename(oldName, newText);
    featureRows_[row] = newText;
    return RenameResult::Renamed;
}

QStringList FeatureCodeEditor::ToList() const
{
    QStringList list;
    for (FeatureCode& code : codes_) {
        QString entry = code.Name;
        // A code without netlists yields its bare name with no comma; one with x1 and x2 yields
        // "name,x1,x2".
        for (const netlist& n : code.GetNetlists()) entry += QLatin1Char(',') + n.Name;
        list << entry;
    }
    return list;
}
