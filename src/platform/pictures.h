#pragma once
// Our own icons and bitmaps, keyed by the resource numbers the system uses.
#include <QIcon>
#include <QPixmap>

namespace platform {

QIcon resourceIcon(int id);
QPixmap resourceBitmap(int id);

} // namespace platform
