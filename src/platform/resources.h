#pragma once
// The resource string table (Italian id, English id + 300) and our own icons and bitmaps,
// keyed by the resource numbers the system uses.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// The text of resource string `id`; an id the table lacks gives an empty text.
QString LoadResString(int id);
bool hasResString(int id);
// Every id the table holds, ascending.
QList<int> resStringIds();

QIcon resourceIcon(int id);
QPixmap resourceBitmap(int id);

} // namespace platform
