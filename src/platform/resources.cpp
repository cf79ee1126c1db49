#include "platform/resources.h"
#include "platform/string_table.h"

#include <QFile>
#include <QtDebug>

// The string table is compiled into the platform's core library. A static library's resources
// are only linked in when something names them, so register them by name (outside any
// namespace, as the macro requires) before the first read.
static void registerCompiledResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace platform {

namespace {

bool isWholeNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString unescape(QStringView raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\' || i + 1 == raw.size()) {
            text += c;
            continue;
        }
        const QChar next = raw[i + 1];
        if (next == u'\\')
            text += u'\\';
        else if (next == u't')
            text += u'\t';
        else if (next == u'n')
            text += u'\n';
        else if (next == u'r')
            text += u'\r';
        else {
            // Not one of our escapes: keep it as written.
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

QMap<int, QString> loadCompiledTable()
{
    registerCompiledResources();
    QFile file(QStringLiteral(":/strings.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("resource string table missing from the program");
        return {};
    }
    return parseStringTable(file.readAll());
}

// Read once, at the first lookup; the table never changes while the program runs.
const QMap<int, QString> &stringTable()
{
    static const QMap<int, QString> table = loadCompiledTable();
    return table;
}

} // namespace

QMap<int, QString> parseStringTable(const QByteArray &data)
{
    QMap<int, QString> table;
    const QString all = QString::fromUtf8(data);
    int lineNumber = 0;
    for (QStringView line : QStringView(all).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1); // a line end written as CR LF; a CR inside a text is escaped
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0 || !isWholeNumber(line.left(tab))) {
            qWarning("resource string table: line %d is not \"id<TAB>text\"", lineNumber);
            continue;
        }
        const int id = line.left(tab).toInt();
        if (table.contains(id)) {
            qWarning("resource string table: id %d repeated on line %d", id, lineNumber);
            continue;
        }
        table.insert(id, unescape(line.mid(tab + 1)));
    }
    return table;
}

QString LoadResString(int id)
{
    return stringTable().value(id);
}

bool hasResString(int id)
{
    return stringTable().contains(id);
}

QList<int> resStringIds()
{
    return stringTable().keys();
}

} // namespace platform
