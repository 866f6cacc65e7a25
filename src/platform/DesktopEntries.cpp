/*
 * Finds an application's .desktop file and hands out its values. An id goes through find(), which
 * walks the folders in order of priority; the path then goes to read(), which checks the file and
 * leaves the scan to parse(). parse() keeps the bytes and records offsets into them, so the
 * accessors locate a line through field() and decode its value at each call. Nothing is cached
 * here: applicationName() searches again on every call and reads the file it finds.
 * defaultApplication() yields an id, not a path, which find() can resolve.
 */
#include "platform/DesktopEntries.h"

#include "platform/BoundedCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A folder named twice keeps its first position, since the order decides which entry file wins.
// Cleaning comes before the comparison, so "/usr/share//applications" and
// "/usr/share/applications" count as one.
void appendFolder(QStringList &folders, const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!clean.isEmpty() && !folders.contains(clean))
        folders.append(clean);
}

// name ("kde-konsole.desktop") in folder, each "-" of it possibly a subfolder.
std::optional<QString> findIn(const QString &folder, const QString &name)
{
    const QString direct = folder + QLatin1Char('/') + name;
    if (QFileInfo(direct).isFile())
        return direct;
    // The shortest prefix is tried first, and the rest of the name is searched the same way:
    // a-b-c.desktop is looked for as a/b-c.desktop, a/b/c.desktop, then a-b/c.desktop. Each step
    // down shortens the name, so the recursion ends. A dash at the very start ends the loop, as it
    // would name an empty subfolder.
    for (qsizetype dash = name.indexOf(u'-'); dash > 0; dash = name.indexOf(u'-', dash + 1)) {
        const QString subfolder = folder + QLatin1Char('/') + name.left(dash);
        if (QFileInfo(subfolder).isDir()) {
            if (std::optional<QString> found = findIn(subfolder, name.mid(dash + 1)))
                return found;
        }
    }
    return std::nullopt;
}

// Decodes in one pass from left to right, so a backslash produced by "\\" is not taken as the
// start of another escape. An unknown escape keeps both its characters, and a lone backslash at
// the end stays.
QString unescaped(const QString &raw, bool keepSemicolonEscape)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'\\' || i + 1 >= raw.size()) {
            out.append(c);
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(u' ');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case '\\':
            out.append(u'\\');
            break;
        case ';':
            // list() splits after this pass and needs the backslash to tell an escaped ";" from a
            // separator.
            if (keepSemicolonEscape)
                out.append(u'\\');
            out.append(u';');
            break;
        default:
            out.append(u'\\');
            out.append(next);
        }
    }
    return out;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString &path)
{
    // A regular file of a sane size only: a FIFO named *.desktop would hold the reader, a huge
    // file its memory. Desktop entries are a few kilobytes; the largest translated ones ~200 KB.
    constexpr qint64 kLargestEntry = 4 * 1024 * 1024;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestEntry)
        return std::nullopt;
    // The file may grow after the size check; asking for one byte more than the limit shows that
    // it did.
    const QByteArray text = file.read(kLargestEntry + 1);
    if (text.size() > kLargestEntry)
        return std::nullopt;
    return parse(text);
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &text)
{
    DesktopEntry entry;
    // Shares the bytes that begin points into, so offsets taken from begin hold for m_text too.
    // Being offsets and not pointers, they also stay right when the entry is copied or moved.
    entry.m_text = text;
    const char *const begin = text.constData();
    bool inGroup = false;
    bool found = false;
    qsizetype start = 0;
    // The last line needs no line feed: end becomes the text's size, and start then lies one past
    // it, which ends the loop.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = QByteArrayView(text).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (found && inGroup)
                break; // the group ended
            inGroup = line == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        // The first "=" divides the line, so a value may contain more of them. A line without a
        // key is skipped, while an empty value is recorded and makes contains() true.
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        // In "[Desktop Entry]\nName=A" the key lies at 16 with length 4, the value at 21 with
        // length 1.
        entry.m_fields.append(
            { key.data() - begin, key.size(), value.data() - begin, value.size() });
    }
    if (!found)
        return std::nullopt;
    return entry;
}

const DesktopEntry::Field *DesktopEntry::field(QStringView key, QLatin1StringView suffix) const
{
    // The key is compared as its text (as QString::fromUtf8 would decode it), without making
    // one. UTF-8 never takes fewer bytes than UTF-16 code units, and an ASCII suffix is its bytes.
    const qsizetype least = key.size() + suffix.size();
    for (const Field &candidate : m_fields) {
        // Besides saving the comparison, this guarantees that the suffix can be chopped off below.
        // "Name" with "[zh_CN]" needs at least 11 bytes.
        if (candidate.keyLength < least)
            continue;
        const QByteArrayView raw(m_text.constData() + candidate.key, candidate.keyLength);
        if (!suffix.isEmpty() && !raw.endsWith(QByteArrayView(suffix.data(), suffix.size())))
            continue;
        // The whole remainder must match: asked for "Name" without a suffix, a "Name[de]" line is
        // passed over.
        if (QAnyStringView::equal(QUtf8StringView(raw.chopped(suffix.size())), key))
            return &candidate;
    }
    return nullptr;
}

QByteArrayView DesktopEntry::rawValue(const Field &field) const
{
    // A view into m_text, valid only while this entry keeps those bytes.
    return QByteArrayView(m_text.constData() + field.value, field.valueLength);
}

QString DesktopEntry::decoded(const Field *field) const
{
    if (!field)
        return {};
    const QByteArrayView raw = rawValue(*field);
    const QString text = QString::fromUtf8(raw);
    // Most values hold no escape and skip the second pass.
    return raw.contains('\\') ? unescaped(text, false) : text;
}

QString DesktopEntry::string(const QString &key) const
{
    return decoded(field(key));
}

QString DesktopEntry::chineseString(const QString &key) const
{
    for (const QLatin1StringView suffix :
        { QLatin1StringView("[zh_CN]"), QLatin1StringView("[zh]") }) {
        const QString value = decoded(field(key, suffix));
        // A translation that is present but empty counts as missing, so the next key is tried.
        if (!value.isEmpty())
            return value;
    }
    return string(key);
}

bool DesktopEntry::boolean(const QString &key) const
{
    const Field *found = field(key);
    return found && rawValue(*found) == "true";
}

QStringList DesktopEntry::list(const QString &key) const
{
    const Field *found = field(key);
    if (!found)
        return {};
    // Escapes are decoded before the split: "a\;b;;c" keeps its "\;" here and becomes "a;b" and
    // "c" below.
    const QString raw = unescaped(QString::fromUtf8(rawValue(*found)), true);
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\\' && i + 1 < raw.size() && raw.at(i + 1) == u';') {
            item.append(u';');
            ++i;
        } else if (c == u';') {
            if (!item.isEmpty())
                items.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    // The closing ";" of a list is optional.
    if (!item.isEmpty())
        items.append(item);
    return items;
}

std::optional<QStringList> DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    // Tracked apart from current being empty, so that a quoted "" yields an empty argument. Quotes
    // may also begin inside an argument: a"b c"d is the single argument ab cd.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()
                && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else {
                current.append(c);
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else {
            // Outside quotes a backslash is an ordinary character, and field codes such as %f pass
            // through for the caller to handle.
            current.append(c);
            inArgument = true;
        }
    }
    // A quote was never closed. An empty or blank value, by contrast, gives an empty list.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

namespace DesktopEntries {

QStringList applicationFolders()
{
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    // The user's own folder comes first, so an entry there hides one with the same id further
    // down.
    appendFolder(folders, dataHome + QStringLiteral("/applications"));
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share/:/usr/share/");
    // An empty part, as in "a::b", would otherwise add "/applications" at the root.
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        appendFolder(folders, dir + QStringLiteral("/applications"));
    for (const QString &extra : { dataHome + QStringLiteral("/flatpak/exports/share/applications"),
             QStringLiteral("/var/lib/flatpak/exports/share/applications"),
             QStringLiteral("/var/lib/snapd/desktop/applications") }) {
        if (QFileInfo(extra).isDir())
            appendFolder(folders, extra);
    }
    return folders;
}

std::optional<QString> find(const QString &desktopId, const QStringList &folders)
{
    if (desktopId.isEmpty() || desktopId.contains(u'/') || desktopId.startsWith(u'.'))
        return std::nullopt;
    const QString name = desktopId.endsWith(QLatin1String(".desktop"))
        ? desktopId
        : desktopId + QStringLiteral(".desktop");
    // A folder is searched with its subfolders before the next one is looked at, so
    // kde/konsole.desktop in an earlier folder beats kde-konsole.desktop in a later one.
    for (const QString &folder : folders) {
        if (std::optional<QString> found = findIn(folder, name))
            return found;
    }
    return std::nullopt;
}

QString applicationName(const QString &desktopId, const QStringList &folders)
{
    const std::optional<QString> path = find(desktopId, folders);
    if (!path)
        return {};
    // Only the first match is read: when it cannot be parsed the name is empty, and later folders
    // are not tried.
    const std::optional<DesktopEntry> entry = DesktopEntry::read(*path);
    return entry ? entry->chineseString(QStringLiteral("Name")) : QString();
}

std::optional<QString> defaultApplication(const QString &mimeType)
{
    // xdg-mime is a shell script that asks the desktop's own tools; it normally answers at once.
    constexpr int kTimeoutMs = 3000;
    const BoundedCommand::Result result = BoundedCommand::run(
        { QStringLiteral("xdg-mime"),
            { QStringLiteral("query"), QStringLiteral("default"), mimeType } },
        kTimeoutMs);
    // Blocks the calling thread until the program ends or the time-out passes.
    if (!result.finished() || result.exitCode != 0)
        return std::nullopt;
    const QString id = QString::fromUtf8(result.output).section(QLatin1Char('\n'), 0, 0).trimmed();
    // Empty output fails here as well. Only the form of the id is checked, not whether an entry
    // file exists for it.
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/')))
        return std::nullopt;
    return id;
}

} // namespace DesktopEntries
