// How the tools look: their images (31 image keys, each drawn large and
// small), which tools show their caption beside the image under the
// "Selective Text on Right" style, and the button style of each caption
// style. Menus and toolbars share one QAction per tool, so an image set on a
// tool shows wherever the tool is placed; a toolbar's icon size picks the
// large (24 pixels) or the small (16 pixels) drawing.
#pragma once

#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QToolBar;

namespace toolbars {
class ToolCollection;
}

namespace ToolbarAppearance {

// The caption styles, in the order of the customise dialog's text options.
enum TextState { ShowTextLabels = 0, SelectiveTextOnRight = 1, NoTextLabels = 2 };

// The 31 image keys ("Add Line", "Cascade", ..., "Find").
const QStringList& ImageKeys();
// The image key of a tool (ID matched without regard to case); "" for a tool
// without an image. "ID_Sequence" has "Sequence" (and "Sequence-Hide" as the
// image of its switched-on state).
QString ImageKeyOf(const QString& toolId);

// The image of a key, 24 pixels (large) or 16 pixels; null for an unknown key.
QPixmap Image(const QString& key, bool large);
// Every image of one size by key: what the customise dialog shows.
QMap<QString, QPixmap> ToolbarImageList(bool large);
// Both sizes of a tool's image; "ID_Sequence" carries "Sequence-Hide" for its
// switched-on state. Null for a tool without an image.
QIcon ToolIcon(const QString& toolId);

// Whether a tool with an image shows its caption to the right of it under
// "Selective Text on Right" (the tool's own display style).
bool ShowsTextBeside(const QString& toolId);

// Gives every tool of the collection its image and its selective-text
// setting. Redraw is switched off meanwhile.
void ApplyImages(toolbars::ToolCollection& tools);

// The pixel size of the images: 24 large, 16 small.
int IconPixels(bool large);
// The button style of a caption style (any value but 0 and 1 is "No Text
// Labels"). Tools without an image always show their caption.
Qt::ToolButtonStyle ButtonStyle(int textState);

// Applies the image size and the caption style to one toolbar.
void ApplyToToolbar(QToolBar& bar, bool large, int textState);

}  // namespace ToolbarAppearance
