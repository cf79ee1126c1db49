#pragma once
// The resource string table (Italian id, English id + 300), keyed by the resource numbers the
// system uses. The icons and bitmaps are in platform/pictures.h.
#include <QList>
#include <QString>

namespace platform {

// The text of resource string `id`; an id the table lacks gives an empty text.
QString LoadResString(int id);
bool hasResString(int id);
// Every id the table holds, ascending.
QList<int> resStringIds();

} // namespace platform
