#include "features/previews/SpreadsheetReaderService.h"

#include "core/text/BoundedFileRead.h"
#include "core/text/TextEncoding.h"
#include "core/text/TextEncodingDetector.h"
#include "core/text/TextEncodingOption.h"
#include "core/text/XmlStream.h"
#include "features/previews/SpreadsheetNumberFormat.h"
#include "platform/LibXml2.h"
#include "platform/LibZip.h"
#include "platform/RegularFile.h"
#include "platform/WorkerPool.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <memory>
#include <numeric>
#include <variant>

namespace SpreadsheetReaderService {

namespace {

// A failure of a workbook's structure, carried out of the strategies.
struct WorkbookFailure
{
    int code = -4;
    QString reason;
};

// The libraries a workbook is read with, loaded on the first workbook (readWorkbook checks them
// before any of the functions below runs).
const LibXml2::Functions &xml()
{
    return *LibXml2::functions();
}

const LibZip::Functions &libzip()
{
    return *LibZip::functions();
}

SpreadsheetReadResult failed(int code, const QString &message)
{
    SpreadsheetReadResult result;
    result.error = SpreadsheetReadError { errorDomain, code, message };
    return result;
}

SpreadsheetReadResult tooLarge()
{
    return failed(-5, QStringLiteral("表格文件过大，请使用「外部打开」查看"));
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// The system's failure to read the file, passed on under its own domain.
SpreadsheetReadResult readFailure(const QString &reason)
{
    SpreadsheetReadResult result;
    result.error = SpreadsheetReadError { QStringLiteral("FileReadError"), 0,
        QStringLiteral("无法读取该文件: ") + reason };
    return result;
}

// Reads the file's bytes, at most maxFileBytes; an error result when it cannot.
std::optional<SpreadsheetReadResult> readBytes(const QString &path, QByteArray &bytes)
{
    BoundedFileRead::Result read = BoundedFileRead::read(path, maxFileBytes);
    switch (read.status) {
    case BoundedFileRead::Status::ok:
        if (read.isTruncated)
            return tooLarge();
        bytes = std::move(read.bytes);
        return std::nullopt;
    case BoundedFileRead::Status::missing:
        return failed(-1, QStringLiteral("文件不存在: ") + path);
    case BoundedFileRead::Status::notReadable:
        return readFailure(RegularFile::notRegularFileText());
    case BoundedFileRead::Status::openFailed:
    case BoundedFileRead::Status::readFailed:
        break;
    }
    return readFailure(BoundedFileRead::systemErrorText(read.systemError));
}

UniversalTableData tableOf(
    const QString &name, const QStringList &columns, const QList<QStringList> &rows, bool trimCells)
{
    UniversalTableData table;
    table.name = name;
    table.columns = columns;
    table.rows.reserve(rows.size());
    // A name that stands over several columns (an HTML table's header) shows the value of its
    // last column in each of them.
    QHash<QString, qsizetype> lastColumnOf;
    lastColumnOf.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        lastColumnOf.insert(columns.at(i), i);
    const bool repeated = lastColumnOf.size() != columns.size();
    QList<qsizetype> lastOfName(repeated ? columns.size() : 0);
    for (qsizetype i = 0; i < lastOfName.size(); ++i)
        lastOfName[i] = lastColumnOf.value(columns.at(i));
    for (const QStringList &cells : rows) {
        QStringList row = cells;
        row.resize(columns.size());
        if (repeated) {
            for (qsizetype i = 0; i < row.size(); ++i)
                row[i] = row.at(lastOfName.at(i));
        }
        if (trimCells) {
            for (QString &cell : row)
                cell = cell.trimmed();
        }
        table.rows.append(UniversalTableRow(std::move(row)));
    }
    return table;
}

// XML through libxml2's streaming reader

QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// The text of a string libxml2 made for the caller, which it frees.
QString takeXml(xmlChar *text)
{
    QString out = fromXml(text);
    xml().free(text);
    return out;
}

// All text inside a node, joined.
void appendAllText(xmlNodePtr node, QString &out)
{
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            out += fromXml(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            appendAllText(child, out);
    }
}

QString allText(xmlNodePtr node)
{
    QString out;
    appendAllText(node, out);
    return out;
}

// The text of a node before its first child element.
QString leadingText(xmlNodePtr node)
{
    QString out;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            out += fromXml(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            break;
    }
    return out;
}

QByteArrayView nodeLocalName(xmlNodePtr node)
{
    return QByteArrayView(reinterpret_cast<const char *>(node->name));
}

void appendTextOfElementsEndingIn(xmlNodePtr node, QByteArrayView suffix, QString &out)
{
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (nodeLocalName(child).endsWith(suffix))
            out += leadingText(child);
        appendTextOfElementsEndingIn(child, suffix, out);
    }
}

// Walks every element of a document in order; visit gets the stream at each element's start
// and end, and returns true when it consumed the element's subtree (expanded it).
template<typename Visit> std::optional<QString> walk(const QByteArray &bytes, Visit &&visit)
{
    XmlStream stream(bytes, {});
    if (!stream.isOpen())
        return QStringLiteral("无法读取 XML");
    bool more = stream.read();
    while (more) {
        const bool consumed = (stream.isStart() || stream.isEnd()) && visit(stream);
        more = consumed ? stream.skip() : stream.read();
    }
    return stream.error();
}

// Office Open XML workbooks through libzip

struct Archive
{
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            libzip().discard(zip);
    }
};

// A member's bytes, counted while inflating: over maxMemberBytes is a failure of code -5.
std::optional<QByteArray> readMember(zip_t *zip, zip_int64_t index, WorkbookFailure &failure)
{
    zip_file_t *file = libzip().fopenIndex(zip, zip_uint64_t(index), 0);
    if (!file) {
        failure = { -4, QString::fromUtf8(libzip().strerror(zip)) };
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t count = libzip().fread(file, buffer, sizeof buffer);
        if (count < 0) {
            failure = { -4, QString::fromUtf8(libzip().fileStrerror(file)) };
            libzip().fclose(file);
            return std::nullopt;
        }
        if (count == 0)
            break;
        if (bytes.size() + count > maxMemberBytes) {
            failure = { -5, {} };
            libzip().fclose(file);
            return std::nullopt;
        }
        bytes.append(buffer, qsizetype(count));
    }
    libzip().fclose(file);
    return bytes;
}

// A member name made from a workbook's relationship target: inside the archive, ".." resolved,
// nothing when it leaves the archive's root.
std::optional<QString> memberOfTarget(const QString &target)
{
    QString path
        = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

// The last column of a sheet is XFD: a reference of more letters is no reference.
constexpr qsizetype kMaxColumnLetters = 3;

// The column number of a cell reference's letters ("AB12" -> 28, A = 1); 0 when it has none or
// more than kMaxColumnLetters (no column of a sheet).
int referencedColumn(const xmlChar *reference)
{
    int number = 0;
    int letters = 0;
    for (const xmlChar *c = reference; c && *c; ++c) {
        int position = 0;
        if (*c >= 'A' && *c <= 'Z')
            position = *c - 'A' + 1;
        else if (*c >= 'a' && *c <= 'z')
            position = *c - 'a' + 1;
        else
            continue;
        if (++letters > kMaxColumnLetters)
            return 0;
        number = number * 26 + position;
    }
    return number;
}

// A worksheet's rows as read: each row's cells by column (in the order columns were first seen),
// missing ones empty.
struct SheetRows
{
    QList<QStringList> rows;
    std::vector<int> columnNumbers; // A = 1, in the order first seen
};

// Columns, header and data rows of a worksheet's rows.
std::optional<UniversalTableData> sheetTable(const QString &name, const SheetRows &sheet)
{
    const QList<QStringList> &rows = sheet.rows;
    if (rows.isEmpty())
        return std::nullopt;
    // The columns in letter order, as positions among the cells.
    const std::vector<int> &numbers = sheet.columnNumbers;
    QList<qsizetype> order(qsizetype(numbers.size()));
    std::iota(order.begin(), order.end(), 0);
    if (!std::is_sorted(numbers.cbegin(), numbers.cend())) {
        std::stable_sort(order.begin(), order.end(),
            [&](qsizetype a, qsizetype b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
    }
    const auto cellsOf = [&](const QStringList &cells) {
        QStringList ordered;
        ordered.reserve(order.size());
        for (const qsizetype column : order)
            ordered.append(column < cells.size() ? cells.at(column) : QString());
        return ordered;
    };
    qsizetype header = 0;
    qsizetype best = 0;
    for (qsizetype r = 0; r < std::min<qsizetype>(rows.size(), 5); ++r) {
        const QStringList &cells = rows.at(r);
        const qsizetype filled = std::count_if(cells.cbegin(), cells.cend(),
            [](const QString &cell) { return !QStringView(cell).trimmed().isEmpty(); });
        if (filled > best) {
            best = filled;
            header = r;
        }
    }
    const QStringList columns = uniqueColumnNames(cellsOf(rows.at(header)));
    QList<QStringList> data;
    data.reserve(rows.size() - header - 1);
    for (qsizetype r = header + 1; r < rows.size(); ++r)
        data.append(cellsOf(rows.at(r)));
    return tableOf(name, columns, data, true);
}

// What a workbook's styles say about showing numbers: each cell format's number format (by the
// cell's s attribute), and the workbook's date system.
struct WorkbookStyles
{
    std::vector<std::optional<SpreadsheetNumberFormat>> cellFormats;
    SpreadsheetNumberFormat::DateSystem dateSystem = SpreadsheetNumberFormat::DateSystem::from1900;
};

// The cell formats of styles.xml (cellXfs, not the named styles of cellStyleXfs), each with the
// number format its numFmtId names: the workbook's own codes (numFmts) before the built-in ones.
std::optional<QString> readStyles(const QByteArray &bytes, WorkbookStyles &styles)
{
    QHash<int, QString> codes;
    QList<int> formatIds;
    bool inCellFormats = false;
    auto problem = walk(bytes, [&](XmlStream &stream) {
        const QByteArrayView name = stream.name();
        if (name.endsWith("cellXfs")) {
            inCellFormats = stream.isStart() && !stream.isEmptyElement();
            return false;
        }
        if (stream.isEnd())
            return false;
        if (name.endsWith("numFmt")) {
            bool ok = false;
            const int id = stream.attribute("numFmtId").value_or(QString()).toInt(&ok);
            if (ok)
                codes.insert(id, stream.attribute("formatCode").value_or(QString()));
        } else if (inCellFormats && name.endsWith("xf")) {
            formatIds.append(stream.attribute("numFmtId").value_or(QString()).toInt());
        }
        return false;
    });
    if (problem)
        return problem;
    QHash<int, std::optional<SpreadsheetNumberFormat>> made;
    styles.cellFormats.reserve(size_t(formatIds.size()));
    for (const int id : std::as_const(formatIds)) {
        auto format = made.constFind(id);
        if (format == made.cend()) {
            const auto code = codes.contains(id) ? std::optional(codes.value(id))
                                                 : SpreadsheetNumberFormat::builtInCode(id);
            format
                = made.insert(id, code ? SpreadsheetNumberFormat::fromCode(*code) : std::nullopt);
        }
        styles.cellFormats.push_back(*format);
    }
    return std::nullopt;
}

bool isTrueAttribute(const std::optional<QString> &value)
{
    return value && (*value == QLatin1String("1") || *value == QLatin1String("true"));
}

bool isFalseAttribute(const std::optional<QString> &value)
{
    return value && (*value == QLatin1String("0") || *value == QLatin1String("false"));
}

std::optional<QString> readSharedStrings(const QByteArray &bytes, QStringList &strings)
{
    return walk(bytes, [&](XmlStream &stream) {
        if (stream.isEnd() || !stream.name().endsWith("si"))
            return false;
        xmlNodePtr node = stream.expand();
        if (!node)
            return false;
        QString text;
        appendTextOfElementsEndingIn(node, "t", text);
        strings.append(text);
        return true;
    });
}

QString cellText(xmlNodePtr cell, const QStringList &sharedStrings, const WorkbookStyles &styles)
{
    const QString type = takeXml(xml().getProp(cell, BAD_CAST "t"));
    QString raw;
    for (xmlNodePtr child = cell->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const QByteArrayView name = nodeLocalName(child);
        if (name.endsWith("is"))
            raw = allText(child).trimmed();
        else if (name.endsWith("v"))
            raw = leadingText(child);
    }
    if (type == QLatin1String("s") && !raw.isEmpty()) {
        bool ok = false;
        const qlonglong index = raw.trimmed().toLongLong(&ok);
        return ok && index >= 0 && index < sharedStrings.size() ? sharedStrings.at(index)
                                                                : QString();
    }
    if (type == QLatin1String("inlineStr") && raw.isEmpty())
        return allText(cell).trimmed();
    // A number shows as its cell format has it: a date, a time or a percentage.
    if ((type.isEmpty() || type == QLatin1String("n")) && !raw.isEmpty()
        && !styles.cellFormats.empty()) {
        bool ok = false;
        const qsizetype style = takeXml(xml().getProp(cell, BAD_CAST "s")).toLongLong(&ok);
        if (ok && style >= 0 && style < qsizetype(styles.cellFormats.size())) {
            if (const auto &format = styles.cellFormats[size_t(style)]) {
                if (auto shown = format->format(raw, styles.dateSystem))
                    return std::move(*shown);
            }
        }
    }
    return raw;
}

std::optional<QString> readWorksheet(const QByteArray &bytes, const QStringList &sharedStrings,
    const WorkbookStyles &styles, SheetRows &sheet)
{
    bool inRow = false;
    bool rowHasCell = false;
    QStringList row;
    QHash<int, qsizetype> columnOf; // column number -> position among the cells
    int previousColumn = 0; // of the row's last cell
    auto finishRow = [&] {
        if (rowHasCell)
            sheet.rows.append(std::move(row));
        row = QStringList();
        inRow = false;
        rowHasCell = false;
    };
    auto problem = walk(bytes, [&](XmlStream &stream) {
        const QByteArrayView name = stream.name();
        if (stream.isEnd()) {
            if (inRow && name.endsWith("row"))
                finishRow();
            return false;
        }
        if (name.endsWith("row")) {
            if (inRow)
                finishRow();
            previousColumn = 0;
            inRow = !stream.isEmptyElement();
            row.reserve(qsizetype(sheet.columnNumbers.size()));
            return false;
        }
        if (!inRow || !name.endsWith("c"))
            return false;
        xmlNodePtr cell = stream.expand();
        if (!cell)
            return false;
        // A cell without its optional reference follows the one before it.
        xmlChar *reference = xml().getProp(cell, BAD_CAST "r");
        int number = referencedColumn(reference);
        xml().free(reference);
        if (number == 0)
            number = previousColumn + 1;
        previousColumn = number;
        auto column = columnOf.constFind(number);
        if (column == columnOf.cend()) {
            column = columnOf.insert(number, qsizetype(sheet.columnNumbers.size()));
            sheet.columnNumbers.push_back(number);
        }
        if (row.size() <= *column)
            row.resize(*column + 1);
        row[*column] = cellText(cell, sharedStrings, styles); // a repeated reference: the last one
        rowHasCell = true;
        return true;
    });
    if (inRow)
        finishRow();
    return problem;
}

struct SheetEntry
{
    QString name;
    int position = 0;
    QString relationshipId;
};

std::variant<QList<UniversalTableData>, WorkbookFailure> readOfficeWorkbook(zip_t *zip)
{
    const zip_int64_t count = libzip().numEntries(zip, 0);
    if (count > maxMembers)
        return WorkbookFailure { -5, {} };
    QHash<QString, zip_int64_t> members;
    QStringList worksheetMembers;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *entry = libzip().name(zip, zip_uint64_t(i), 0);
        if (!entry)
            continue;
        const QString name = QString::fromUtf8(entry);
        members.insert(name, i);
        if (name.startsWith(QLatin1String("xl/worksheets/sheet"))
            && name.endsWith(QLatin1String(".xml")))
            worksheetMembers.append(name);
    }
    WorkbookFailure failure;
    auto member = [&](const QString &name) -> std::optional<QByteArray> {
        return readMember(zip, members.value(name), failure);
    };

    QStringList sharedStrings;
    if (members.contains(QStringLiteral("xl/sharedStrings.xml"))) {
        const auto bytes = member(QStringLiteral("xl/sharedStrings.xml"));
        if (!bytes)
            return failure;
        if (auto problem = readSharedStrings(*bytes, sharedStrings))
            return WorkbookFailure { -4, *problem };
    }

    QHash<QString, QString> targets; // relationship id -> member
    QString stylesMember = QStringLiteral("xl/styles.xml");
    if (members.contains(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        const auto bytes = member(QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (!bytes)
            return failure;
        auto problem = walk(*bytes, [&](XmlStream &stream) {
            if (stream.isEnd() || !stream.name().endsWith("Relationship"))
                return false;
            const QString id = stream.attribute("Id").value_or(QString());
            const QString target = stream.attribute("Target").value_or(QString());
            if (const auto resolved = memberOfTarget(target)) {
                targets.insert(id, *resolved);
                if (stream.attribute("Type").value_or(QString()).endsWith(QLatin1String("/styles")))
                    stylesMember = *resolved;
            }
            return false;
        });
        if (problem)
            return WorkbookFailure { -4, *problem };
    }

    WorkbookStyles styles;
    if (members.contains(stylesMember)) {
        const auto bytes = member(stylesMember);
        if (!bytes)
            return failure;
        if (auto problem = readStyles(*bytes, styles))
            return WorkbookFailure { -4, *problem };
    }

    QList<SheetEntry> sheets;
    if (members.contains(QStringLiteral("xl/workbook.xml"))) {
        const auto bytes = member(QStringLiteral("xl/workbook.xml"));
        if (!bytes)
            return failure;
        auto problem = walk(*bytes, [&](XmlStream &stream) {
            if (stream.isStart() && stream.name().endsWith("workbookPr")) {
                using System = SpreadsheetNumberFormat::DateSystem;
                if (isTrueAttribute(stream.attribute("date1904")))
                    styles.dateSystem = System::from1904;
                else if (isFalseAttribute(stream.attribute("dateCompatibility")))
                    styles.dateSystem = System::from1900WithoutLeapDay;
                return false;
            }
            if (stream.isEnd() || !stream.name().endsWith("sheet"))
                return false;
            const auto name = stream.attribute("name");
            if (!name)
                return false;
            // The relationship id, whatever prefix its namespace has.
            SheetEntry entry { *name, int(sheets.size()) + 1,
                stream.attribute("id").value_or(QString()) };
            sheets.append(entry);
            return false;
        });
        if (problem)
            return WorkbookFailure { -4, *problem };
    }
    if (sheets.isEmpty()) {
        for (qsizetype i = 0; i < worksheetMembers.size(); ++i)
            sheets.append({ QStringLiteral("Sheet") + QString::number(i + 1), int(i) + 1, {} });
    }

    QList<UniversalTableData> tables;
    for (const SheetEntry &sheet : sheets) {
        QString name;
        const QString target = targets.value(sheet.relationshipId);
        if (!sheet.relationshipId.isEmpty() && members.contains(target)) {
            name = target;
        } else {
            name = QStringLiteral("xl/worksheets/sheet") + QString::number(sheet.position)
                + QStringLiteral(".xml");
            if (!members.contains(name)) {
                if (worksheetMembers.isEmpty())
                    continue;
                name = sheet.position <= worksheetMembers.size()
                    ? worksheetMembers.at(sheet.position - 1)
                    : worksheetMembers.first();
            }
        }
        const auto bytes = member(name);
        if (!bytes)
            return failure;
        SheetRows rows;
        if (auto problem = readWorksheet(*bytes, sharedStrings, styles, rows))
            return WorkbookFailure { -4, *problem };
        if (auto table = sheetTable(sheet.name, rows))
            tables.append(std::move(*table));
    }
    return tables;
}

// SpreadsheetML 2003

std::variant<QList<UniversalTableData>, WorkbookFailure> readSpreadsheetMl(const QByteArray &bytes)
{
    QList<UniversalTableData> tables;
    bool inSheet = false;
    bool inRow = false;
    QString sheetName;
    QList<QStringList> rows;
    QStringList row;
    auto finishSheet = [&] {
        if (!rows.isEmpty()) {
            QStringList columns = uniqueColumnNames(rows.first());
            tables.append(tableOf(sheetName, columns, rows.mid(1), false));
        }
        rows.clear();
        inSheet = false;
    };
    auto problem = walk(bytes, [&](XmlStream &stream) {
        const QByteArrayView name = stream.name();
        if (stream.isEnd()) {
            if (inRow && name.endsWith("Row")) {
                rows.append(row);
                inRow = false;
            } else if (inSheet && name.endsWith("Worksheet")) {
                finishSheet();
            }
            return false;
        }
        if (name.endsWith("Worksheet")) {
            // ss:Name, or a Name without a namespace.
            sheetName = stream.attribute("Name").value_or(QString());
            if (sheetName.isEmpty())
                sheetName = QStringLiteral("工作表");
            rows.clear();
            inSheet = true;
            if (stream.isEmptyElement())
                finishSheet();
            return false;
        }
        if (inSheet && name.endsWith("Row")) {
            row.clear();
            if (stream.isEmptyElement())
                rows.append(row);
            else
                inRow = true;
            return false;
        }
        if (inRow && name.endsWith("Cell")) {
            if (xmlNodePtr cell = stream.expand()) {
                row.append(allText(cell).trimmed());
                return true;
            }
        }
        return false;
    });
    if (problem)
        return WorkbookFailure { -4, *problem };
    return tables;
}

// HTML table

QString decodeCharacterReferences(const QString &text)
{
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString name = match.captured(1);
        char32_t code = 0;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1
                && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            const qulonglong value
                = hex ? name.mid(2).toULongLong(&ok, 16) : name.mid(1).toULongLong(&ok, 10);
            code = ok && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)
                ? char32_t(value)
                : 0xFFFD;
        } else if (const htmlEntityDesc *entity
            = xml().htmlEntityLookup(BAD_CAST name.toUtf8().constData())) {
            code = char32_t(entity->value);
        } else {
            out += match.captured(0);
            continue;
        }
        out += QString::fromUcs4(&code, 1);
    }
    out += QStringView(text).mid(last);
    return out;
}

std::optional<UniversalTableData> readHtmlTable(const QByteArray &bytes)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(
        QStringLiteral("<[^>]*>"), QRegularExpression::DotMatchesEverythingOption);
    const QString text = TextEncodingDetector::decodeWithReplacement(bytes, TextEncoding::utf8())
                             .text.remove(QChar(0xFFFD));
    QList<QStringList> rows;
    auto rowsFound = rowPattern.globalMatch(text);
    while (rowsFound.hasNext()) {
        const QString content = rowsFound.next().captured(1);
        QStringList cells;
        auto cellsFound = cellPattern.globalMatch(content);
        while (cellsFound.hasNext()) {
            QString cell = decodeCharacterReferences(cellsFound.next().captured(1));
            cells.append(cell.remove(tag).trimmed());
        }
        if (!cells.isEmpty())
            rows.append(cells);
    }
    if (rows.isEmpty())
        return std::nullopt;
    QStringList columns = rows.first();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).isEmpty())
            columns[i] = QStringLiteral("列") + QString::number(i + 1);
    }
    return tableOf(QStringLiteral("表格"), columns, rows.mid(1), false);
}

UniversalTableData binaryWorkbookNotice(const QString &path)
{
    UniversalTableData table;
    table.name = QStringLiteral("格式说明");
    table.columns
        = { QStringLiteral("文件名"), QStringLiteral("格式说明"), QStringLiteral("建议操作") };
    table.rows = { UniversalTableRow({
        QFileInfo(path).fileName(),
        QStringLiteral("早期 Excel 97-2003 纯二进制复合文档 (BIFF8)"),
        QStringLiteral("检测为老旧二进制 Excel 文档，可使用右上角「外部打开」直接调用 "
                       "LibreOffice Calc 或 Excel 展开查看并另存为 .xlsx"),
    }) };
    return table;
}

SpreadsheetReadResult workbookResult(const QString &path, const QString &strategy,
    std::variant<QList<UniversalTableData>, WorkbookFailure> outcome)
{
    if (auto *failure = std::get_if<WorkbookFailure>(&outcome)) {
        if (failure->code == -5)
            return tooLarge();
        return failed(-4, QStringLiteral("结构解析错误: ") + failure->reason);
    }
    SpreadsheetReadResult result;
    result.strategy = strategy;
    result.tables = std::get<QList<UniversalTableData>>(std::move(outcome));
    if (result.tables.isEmpty()) {
        result.tables = { { baseName(path), { QStringLiteral("提示") },
            { UniversalTableRow({ QStringLiteral("该工作簿为空或不含有效数据行") }) }, {} } };
    }
    return result;
}

} // namespace

QStringList uniqueColumnNames(const QStringList &headerCells)
{
    QStringList names;
    names.reserve(headerCells.size());
    QHash<QString, int> uses;
    for (qsizetype i = 0; i < headerCells.size(); ++i) {
        QString name = headerCells.at(i).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("列") + QString::number(i + 1);
        auto use = uses.find(name);
        if (use == uses.end()) {
            uses.insert(name, 1);
            names.append(name);
        } else {
            ++*use;
            names.append(name + QLatin1Char('_') + QString::number(*use));
        }
    }
    return names;
}

QChar detectDelimiter(const QString &text)
{
    qsizetype commas = 0;
    qsizetype tabs = 0;
    qsizetype semicolons = 0;
    int pieces = 1;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            if (++pieces > 5)
                break;
            continue;
        }
        if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(';'))
            ++semicolons;
    }
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    if (semicolons > commas && semicolons > tabs)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

namespace {

// The records of one stretch of text that starts at a record's beginning.
QList<QStringList> parseRecords(QStringView text, char16_t separator)
{
    // A field is a run of pieces: plain text up to a quote, a delimiter or a line break, and
    // quoted text up to its closing quote ("" inside stands for one quote). A field of one piece
    // (nearly all) is copied from the text once; only a field of several is put together.
    const char16_t *const data = text.utf16();
    const qsizetype size = text.size();
    QList<QStringList> records;
    QStringList record;
    qsizetype lastWidth = 0;
    qsizetype i = 0;
    const auto startRecord = [&] {
        record = QStringList();
        record.reserve(lastWidth);
    };
    startRecord();
    while (i < size) {
        QString field;
        for (;;) {
            if (data[i] == u'"') {
                qsizetype start = ++i;
                for (;;) {
                    while (i < size && data[i] != u'"')
                        ++i;
                    if (i + 1 < size && data[i + 1] == u'"') {
                        field.append(QStringView(data + start, i + 1 - start)); // with one quote
                        i += 2;
                        start = i;
                        continue;
                    }
                    field.append(QStringView(data + start, i - start));
                    if (i < size)
                        ++i; // the closing quote
                    break;
                }
            } else {
                const qsizetype start = i;
                while (i < size) {
                    const char16_t c = data[i];
                    if (c == separator || c == u'\n' || c == u'\r' || c == u'"')
                        break;
                    ++i;
                }
                field.append(QStringView(data + start, i - start));
            }
            if (i >= size)
                break;
            const char16_t next = data[i];
            if (next == separator || next == u'\n' || next == u'\r')
                break;
        }
        if (i >= size) {
            if (!field.isEmpty() || !record.isEmpty()) {
                record.append(std::move(field));
                records.append(std::move(record));
            }
            return records;
        }
        const char16_t c = data[i++];
        record.append(std::move(field));
        if (c == separator)
            continue;
        // A line break ends the record (CR LF as one).
        if (c == u'\r' && i < size && data[i] == u'\n')
            ++i;
        lastWidth = record.size();
        records.append(std::move(record));
        startRecord();
    }
    // The text ended right after a delimiter or a line break.
    if (!record.isEmpty()) {
        record.append(QString());
        records.append(std::move(record));
    }
    return records;
}

// Where the text can be cut into stretches parsed apart: after a line feed outside quotes. Every
// quote opens or closes a quoted piece ("" inside is two of them), so a line feed is outside
// quotes exactly when an even number of quotes comes before it. One cut follows the start of
// each of pieces equal blocks (fewer when a quoted piece spans blocks).
std::vector<qsizetype> recordCuts(QStringView text, int pieces)
{
    const qsizetype size = text.size();
    const char16_t *const data = text.utf16();
    std::vector<qsizetype> blockStart;
    for (int k = 0; k < pieces; ++k)
        blockStart.push_back(size * k / pieces);
    std::vector<qsizetype> quotesBefore(blockStart.size(), 0);
    {
        // Quotes in each block, counted in parallel, then summed up to each block's start.
        std::vector<int> blocks(blockStart.size());
        std::iota(blocks.begin(), blocks.end(), 0);
        const std::vector<qsizetype> counts = QtConcurrent::blockingMapped<std::vector<qsizetype>>(
            WorkerPool::shared(), blocks, [&](int k) {
                const qsizetype from = blockStart[size_t(k)];
                const qsizetype to
                    = size_t(k) + 1 < blockStart.size() ? blockStart[size_t(k) + 1] : size;
                return qsizetype(std::count(data + from, data + to, u'"'));
            });
        for (size_t k = 1; k < blockStart.size(); ++k)
            quotesBefore[k] = quotesBefore[k - 1] + counts[k - 1];
    }
    std::vector<qsizetype> cuts { 0 };
    for (size_t k = 1; k < blockStart.size(); ++k) {
        qsizetype i = blockStart[k];
        bool inQuotes = quotesBefore[k] % 2 != 0;
        if (i < cuts.back()) {
            // The block starts behind the last cut: go on from there (it is outside quotes).
            i = cuts.back();
            inQuotes = false;
        }
        for (; i < size; ++i) {
            if (data[i] == u'"')
                inQuotes = !inQuotes;
            else if (data[i] == u'\n' && !inQuotes)
                break;
        }
        if (i + 1 >= size)
            break;
        cuts.push_back(i + 1);
    }
    cuts.push_back(size);
    return cuts;
}

} // namespace

QList<QStringList> parseDelimitedRecords(const QString &text, QChar delimiter)
{
    // Big texts are cut into stretches of whole records, parsed on several threads.
    constexpr qsizetype kStretch = 1 << 20;
    const int threads = std::max(1, WorkerPool::shared()->maxThreadCount());
    const int pieces = int(std::min<qsizetype>(threads * 2, text.size() / kStretch));
    if (pieces < 2)
        return parseRecords(text, delimiter.unicode());
    const std::vector<qsizetype> cuts = recordCuts(text, pieces);
    std::vector<QStringView> stretches;
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
        stretches.push_back(QStringView(text).sliced(cuts[k], cuts[k + 1] - cuts[k]));
    std::vector<QList<QStringList>> parsed
        = QtConcurrent::blockingMapped<std::vector<QList<QStringList>>>(WorkerPool::shared(),
            stretches, [separator = delimiter.unicode()](QStringView stretch) {
                return parseRecords(stretch, separator);
            });
    qsizetype total = 0;
    for (const QList<QStringList> &records : parsed)
        total += records.size();
    QList<QStringList> records;
    records.reserve(total);
    for (QList<QStringList> &part : parsed) {
        for (QStringList &record : part)
            records.append(std::move(record));
        part = QList<QStringList>();
    }
    return records;
}

std::optional<QString> decodeDelimitedText(QByteArrayView bytes)
{
    if (auto text = TextEncodingDetector::decode(bytes, TextEncoding::utf8())) {
        if (text->startsWith(QChar(0xFEFF))) // a byte order mark begins no column name
            text->remove(0, 1);
        return text;
    }
    // A long UTF-8 table with a stray byte stays UTF-8, that byte shown as U+FFFD.
    if (auto tolerant = TextEncodingDetector::decodeMostlyUtf8(bytes))
        return std::move(tolerant->text);
    if (auto text = TextEncodingDetector::decode(bytes, TextEncodingOption::gb18030().encoding))
        return text;
    // UTF-16 only by its byte order mark or its zero bytes: almost any bytes of an even length
    // decode as UTF-16, and a Latin-1 table would read as Chinese or not by its length.
    const auto marked = TextEncodingDetector::detectBOM(bytes);
    if (marked
        && (marked->mark == TextEncodingDetector::ByteOrderMark::utf16LE
            || marked->mark == TextEncodingDetector::ByteOrderMark::utf16BE)) {
        if (auto text = TextEncodingDetector::decode(
                marked->rest, TextEncodingDetector::encodingOf(marked->mark)))
            return text;
    }
    if (auto found = TextEncodingDetector::detectUTF16WithoutBOM(bytes))
        return std::move(found->text);
    return TextEncodingDetector::decode(bytes, TextEncodingOption::isoLatin1().encoding);
}

SpreadsheetReadResult readDelimitedText(const QString &path, std::optional<QChar> delimiter)
{
    QByteArray bytes;
    if (auto failure = readBytes(path, bytes))
        return *failure;
    std::optional<QString> text = decodeDelimitedText(bytes);
    bytes = QByteArray();
    if (!text || text->isEmpty())
        return failed(-2, QStringLiteral("无法以支持的文本编码解析该表格文件"));
    const QChar separator = delimiter.value_or(detectDelimiter(*text));
    QList<QStringList> records = parseDelimitedRecords(*text, separator);
    text.reset();
    SpreadsheetReadResult result;
    result.strategy = separator == QLatin1Char('\t') && delimiter ? QStringLiteral("tsv")
                                                                  : QStringLiteral("csv");
    UniversalTableData table;
    table.name = baseName(path);
    if (!records.isEmpty()) {
        table.columns = uniqueColumnNames(records.first());
        table.rows.reserve(records.size() - 1);
        const qsizetype width = table.columns.size();
        for (qsizetype r = 1; r < records.size(); ++r) {
            QStringList &cells = records[r];
            const bool blank = std::all_of(cells.cbegin(), cells.cend(),
                [](const QString &cell) { return QStringView(cell).trimmed().isEmpty(); });
            if (blank)
                continue;
            cells.resize(width);
            table.rows.append(UniversalTableRow(std::move(cells)));
        }
    }
    result.tables = { std::move(table) };
    return result;
}

SpreadsheetReadResult readWorkbook(const QString &path)
{
    QByteArray bytes;
    if (auto failure = readBytes(path, bytes))
        return *failure;
    if (!LibZip::functions() || !LibXml2::functions())
        return failed(-4, QStringLiteral("结构解析错误: 无法加载读取工作簿所需的库"));

    zip_error_t zipError;
    libzip().errorInit(&zipError);
    zip_source_t *source
        = libzip().sourceBufferCreate(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zipError);
    if (source) {
        Archive archive;
        archive.zip = libzip().openFromSource(source, ZIP_RDONLY, &zipError);
        if (archive.zip) {
            libzip().errorFini(&zipError);
            return workbookResult(path, QStringLiteral("xlsx"), readOfficeWorkbook(archive.zip));
        }
        libzip().sourceFree(source);
        if (libzip().errorCodeZip(&zipError) != ZIP_ER_NOZIP) {
            const QString reason = QString::fromUtf8(libzip().errorStrerror(&zipError));
            libzip().errorFini(&zipError);
            return failed(-4, QStringLiteral("结构解析错误: ") + reason);
        }
    }
    libzip().errorFini(&zipError);

    const QByteArray head = bytes.left(4096);
    if (head.trimmed().startsWith("<?xml") || head.contains("<Workbook"))
        return workbookResult(path, QStringLiteral("spreadsheetml"), readSpreadsheetMl(bytes));
    const QByteArray lowerHead = head.toLower();
    if (lowerHead.contains("<table") || lowerHead.contains("<html")) {
        if (auto table = readHtmlTable(bytes)) {
            SpreadsheetReadResult result;
            result.tables = { std::move(*table) };
            result.strategy = QStringLiteral("html");
            return result;
        }
    }
    SpreadsheetReadResult result;
    result.tables = { binaryWorkbookNotice(path) };
    result.strategy = QStringLiteral("notice");
    return result;
}

SpreadsheetReadResult readSpreadsheet(const QString &path)
{
    const RegularFile::Status status = RegularFile::status(path);
    if (!status.exists)
        return failed(-1, QStringLiteral("文件不存在: ") + RegularFile::displayText(path));
    // A FIFO or device named like a workbook is said at once, never read nor converted.
    if (!status.isRegularFile)
        return readFailure(RegularFile::notRegularFileText());
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("csv"))
        return readDelimitedText(path, std::nullopt);
    if (extension == QLatin1String("tsv"))
        return readDelimitedText(path, QLatin1Char('\t'));
    return readWorkbook(path);
}

} // namespace SpreadsheetReaderService
