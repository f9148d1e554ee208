// The template a new installation begins with: "tavo_def.tvt", a program of
// "MAIN" only with empty tables and the fifteen test-parameter rows. It ships
// in share/Templates and is placed into the templates folder when the program
// creates that folder.
#pragma once

#include <QString>

namespace modTemplates {

inline const QString DefaultTemplateName = QStringLiteral("tavo_def.tvt");

// share/Templates/tavo_def.tvt beside the executable.
QString ShippedTemplate();

// Builds the default program in memory as the open program (path: the name it
// is kept under). The caller closes it afterwards.
void BuildDefaultProgram(const QString& path);

// When the templates folder exists now but did not before (existedBefore),
// copies the shipped template into it. True when a copy was made.
bool PlaceDefaultTemplate(const QString& templatesFolder, bool existedBefore);

}  // namespace modTemplates
