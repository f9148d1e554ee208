/*
 * Sets up a program of one netlist in the shared globals, and copies the shipped template file
 * into a templates folder that has just come into being.
 */
#include "shell/modTemplates.h"

#include "model/CNetList.h"
#include "model/modGlobals.h"
#include "model/modSequenceList.h"
#include "programfile/modFileManagement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modTemplates {

QString ShippedTemplate() { return modFileManagement::ProgramFolder() + QLatin1String("/Templates/") + DefaultTemplateName; }

void BuildDefaultProgram(const QString& path)
{
    auto& g = modGlobals::g();
    auto main = std::make_unique<CNetList>();
    main->setNetlistName(QStringLiteral("MAIN"));
    main->setNetlistIndex(0);
    main->InitMainTables();
    // The collection takes over ownership, so the pointer Add returns is used from here on; main
    // is empty after the move.
    CNetList* raw = g.NetlistCollection.Add(std::move(main), QStringLiteral("MAIN"));
    g.MainNetlist = raw;
    g.CurrentNetlist = raw;
    g.ProgramOpen = true;
    g.ProgramFilePath = path;
    modFileManagement::LoadSystemSequenceList(path);

    // Fifteen numbered parameter sets, each within the column rules.
    CTestParameterTable& t = *raw->TestParameterTable;
    constexpr int kRows = 15;
    t.ReDimGrid(kRows, t.gridColumns);
    // The seventh argument runs one behind the row: row 1 gets 0 and row 15 gets 14.
    for (int r = 1; r <= kRows; ++r) t.AddRecord_v1(r, qint16(r), 5.0, 0.5, 1.0, 5.0, r - 1, 0);
}

bool PlaceDefaultTemplate(const QString& templatesFolder, bool existedBefore)
{
    if (existedBefore || templatesFolder.isEmpty() || !QDir(templatesFolder).exists()) return false;
    const QString target = templatesFolder + QLatin1Char('/') + DefaultTemplateName;
    // A template already in the folder is kept, and a missing shipped file gives false before any
    // copy is tried.
    if (QFileInfo::exists(target) || !QFileInfo::exists(ShippedTemplate())) return false;
    return QFile::copy(ShippedTemplate(), target);
}

}  // namespace modTemplates
