// The images of the assembly order tree, drawn here: "Pattern0" to
// "Pattern50" for the stations, "NetlistOnly", "NetlistDescribed" and their
// part-of-MAIN forms with "+" for the netlists; and the two drag images.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace assemblyimages {

// The 55 keys of the image list, in list order.
QStringList Keys();
// The image of a key; a null icon for a key the list does not hold.
QIcon Image(const QString& key);
// The drag images: a node may be dropped here, or not.
QPixmap AllowedDrag();
QPixmap RefusedDrag();

}  // namespace assemblyimages
