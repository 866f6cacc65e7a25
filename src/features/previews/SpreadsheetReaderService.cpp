#include "features/previews/SpreadsheetReaderService.h"

#include "core/text/BoundedFileRead.h"
#include "core/text/TextEncoding.h"
#include "core/text/TextEncodingDetector.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <libxml/HTMLparser.h>
#include <libxml/xmlreader.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <variant>

namespace SpreadsheetReaderService {

namespace {

// A failure of a workbook's structure, carried out of the strategies.
struct WorkbookFailure
{
    int code = -4;
    QString reason;
};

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
        if (!read.isRegularFile)
            return readFailure(QStringLiteral("不是普通文件"));
        if (read.isTruncated)
            return tooLarge();
        bytes = std::move(read.bytes);
        return std::nullopt;
    case BoundedFileRead::Status::missing:
        return failed(-1, QStringLiteral("文件不存在: ") + path);
    case BoundedFileRead::Status::notReadable:
        return readFailure(QStringLiteral("不是普通文件"));
    case BoundedFileRead::Status::openFailed:
    case BoundedFileRead::Status::statFailed:
    case BoundedFileRead::Status::readFailed:
        break;
    }
    return readFailure(BoundedFileRead::systemErrorText(read.systemError));
}

UniversalTableData tableOf(const QString &name, const QStringList &columns,
    const QList<QStringList> &rows, bool trimCells)
{
    UniversalTableData table;
    table.name = name;
    table.columns = columns;
    table.rows.reserve(rows.size());
    for (const QStringList &cells : rows) {
        UniversalTableRow row;
        row.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString cell = i < cells.size() ? cells.at(i) : QString();
            row.insert(columns.at(i), trimCells ? cell.trimmed() : cell);
        }
        table.rows.append(std::move(row));
    }
    return table;
}

// ---- XML through libxml2's streaming reader ----

QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// The text of a string libxml2 made for the caller, which it frees.
QString takeXml(xmlChar *text)
{
    QString out = fromXml(text);
    xmlFree(text);
    return out;
}

QString localName(xmlTextReaderPtr reader)
{
    return fromXml(xmlTextReaderConstLocalName(reader));
}

using Reader = std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)>;

Reader readerFor(const QByteArray &bytes)
{
    // No network, no entity substitution, no DTD loading: the member is only read.
    return Reader(xmlReaderForMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeTextReader);
}

QString lastXmlError(const QString &fallback)
{
    const xmlError *error = xmlGetLastError();
    if (error && error->message)
        return QString::fromUtf8(error->message).trimmed();
    return fallback;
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

QString nodeLocalName(xmlNodePtr node)
{
    return fromXml(node->name);
}

void appendTextOfElementsEndingIn(xmlNodePtr node, const QString &suffix, QString &out)
{
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (nodeLocalName(child).endsWith(suffix))
            out += leadingText(child);
        appendTextOfElementsEndingIn(child, suffix, out);
    }
}

// Walks every element of a document in order; visit gets the reader at each element's start
// and returns true when it consumed the element's subtree (expanded it).
template<typename Visit> std::optional<QString> walk(const QByteArray &bytes, Visit &&visit)
{
    xmlResetLastError();
    Reader reader = readerFor(bytes);
    if (!reader)
        return QStringLiteral("无法读取 XML");
    int status = xmlTextReaderRead(reader.get());
    while (status == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        const bool consumed = (type == XML_READER_TYPE_ELEMENT
                                  || type == XML_READER_TYPE_END_ELEMENT)
            && visit(reader.get());
        status = consumed ? xmlTextReaderNext(reader.get()) : xmlTextReaderRead(reader.get());
    }
    if (status < 0)
        return lastXmlError(QStringLiteral("XML 格式错误"));
    return std::nullopt;
}

bool isEndElement(xmlTextReaderPtr reader)
{
    return xmlTextReaderNodeType(reader) == XML_READER_TYPE_END_ELEMENT;
}

// ---- Office Open XML workbooks through libzip ----

struct Archive
{
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

// A member's bytes, counted while inflating: over maxMemberBytes is a failure of code -5.
std::optional<QByteArray> readMember(zip_t *zip, zip_int64_t index, WorkbookFailure &failure)
{
    zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file) {
        failure = { -4, QString::fromUtf8(zip_strerror(zip)) };
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t count = zip_fread(file, buffer, sizeof buffer);
        if (count < 0) {
            failure = { -4, QString::fromUtf8(zip_file_strerror(file)) };
            zip_fclose(file);
            return std::nullopt;
        }
        if (count == 0)
            break;
        if (bytes.size() + count > maxMemberBytes) {
            failure = { -5, {} };
            zip_fclose(file);
            return std::nullopt;
        }
        bytes.append(buffer, qsizetype(count));
    }
    zip_fclose(file);
    return bytes;
}

// A member name made from a workbook's relationship target: inside the archive, ".." resolved,
// nothing when it leaves the archive's root.
std::optional<QString> memberOfTarget(const QString &target)
{
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                       : QStringLiteral("xl/") + target;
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

int columnNumber(const QString &letters)
{
    int number = 0;
    for (const QChar c : letters) {
        const int position = c.toUpper().unicode() - 'A' + 1;
        number = number * 26 + position;
    }
    return number;
}

QString cellLetters(const QString &reference)
{
    QString letters;
    for (const QChar c : reference) {
        if (c.isLetter())
            letters += c;
    }
    return letters;
}

using SheetRow = QHash<QString, QString>;

// Columns, header and data rows of a worksheet's rows.
std::optional<UniversalTableData> sheetTable(
    const QString &name, const QList<SheetRow> &rows, const QStringList &keysInOrder)
{
    if (rows.isEmpty())
        return std::nullopt;
    QStringList keys = keysInOrder;
    std::stable_sort(keys.begin(), keys.end(),
        [](const QString &a, const QString &b) { return columnNumber(a) < columnNumber(b); });
    qsizetype header = 0;
    qsizetype best = 0;
    for (qsizetype r = 0; r < std::min<qsizetype>(rows.size(), 5); ++r) {
        qsizetype filled = 0;
        for (const QString &key : keys) {
            if (!rows.at(r).value(key).trimmed().isEmpty())
                ++filled;
        }
        if (filled > best) {
            best = filled;
            header = r;
        }
    }
    QStringList headerCells;
    for (const QString &key : keys)
        headerCells.append(rows.at(header).value(key));
    const QStringList columns = uniqueColumnNames(headerCells);
    QList<QStringList> data;
    for (qsizetype r = header + 1; r < rows.size(); ++r) {
        QStringList cells;
        for (const QString &key : keys)
            cells.append(rows.at(r).value(key));
        data.append(cells);
    }
    return tableOf(name, columns, data, true);
}

std::optional<QString> readSharedStrings(const QByteArray &bytes, QStringList &strings)
{
    return walk(bytes, [&](xmlTextReaderPtr reader) {
        if (isEndElement(reader) || !localName(reader).endsWith(QLatin1String("si")))
            return false;
        xmlNodePtr node = xmlTextReaderExpand(reader);
        if (!node)
            return false;
        QString text;
        appendTextOfElementsEndingIn(node, QStringLiteral("t"), text);
        strings.append(text);
        return true;
    });
}

QString cellText(xmlNodePtr cell, const QStringList &sharedStrings)
{
    const QString type = takeXml(xmlGetProp(cell, BAD_CAST "t"));
    QString raw;
    for (xmlNodePtr child = cell->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const QString name = nodeLocalName(child);
        if (name.endsWith(QLatin1String("is")))
            raw = allText(child).trimmed();
        else if (name.endsWith(QLatin1Char('v')))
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
    return raw;
}

std::optional<QString> readWorksheet(const QByteArray &bytes, const QStringList &sharedStrings,
    QList<SheetRow> &rows, QStringList &keys)
{
    bool inRow = false;
    bool rowHasCell = false;
    SheetRow row;
    QSet<QString> known;
    auto finishRow = [&] {
        if (rowHasCell)
            rows.append(row);
        row.clear();
        inRow = false;
        rowHasCell = false;
    };
    auto problem = walk(bytes, [&](xmlTextReaderPtr reader) {
        const QString name = localName(reader);
        if (isEndElement(reader)) {
            if (inRow && name.endsWith(QLatin1String("row")))
                finishRow();
            return false;
        }
        if (name.endsWith(QLatin1String("row"))) {
            if (inRow)
                finishRow();
            inRow = !xmlTextReaderIsEmptyElement(reader);
            return false;
        }
        if (!inRow || !name.endsWith(QLatin1Char('c')))
            return false;
        xmlNodePtr cell = xmlTextReaderExpand(reader);
        if (!cell)
            return false;
        const QString letters = cellLetters(takeXml(xmlGetProp(cell, BAD_CAST "r")));
        row.insert(letters, cellText(cell, sharedStrings));
        rowHasCell = true;
        if (!known.contains(letters)) {
            known.insert(letters);
            keys.append(letters);
        }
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
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count > maxMembers)
        return WorkbookFailure { -5, {} };
    QHash<QString, zip_int64_t> members;
    QStringList worksheetMembers;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *entry = zip_get_name(zip, zip_uint64_t(i), 0);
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
    if (members.contains(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        const auto bytes = member(QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (!bytes)
            return failure;
        auto problem = walk(*bytes, [&](xmlTextReaderPtr reader) {
            if (isEndElement(reader) || !localName(reader).endsWith(QLatin1String("Relationship")))
                return false;
            const QString id = takeXml(xmlTextReaderGetAttribute(reader, BAD_CAST "Id"));
            const QString target = takeXml(xmlTextReaderGetAttribute(reader, BAD_CAST "Target"));
            if (const auto resolved = memberOfTarget(target))
                targets.insert(id, *resolved);
            return false;
        });
        if (problem)
            return WorkbookFailure { -4, *problem };
    }

    QList<SheetEntry> sheets;
    if (members.contains(QStringLiteral("xl/workbook.xml"))) {
        const auto bytes = member(QStringLiteral("xl/workbook.xml"));
        if (!bytes)
            return failure;
        auto problem = walk(*bytes, [&](xmlTextReaderPtr reader) {
            if (isEndElement(reader) || !localName(reader).endsWith(QLatin1String("sheet")))
                return false;
            xmlChar *name = xmlTextReaderGetAttribute(reader, BAD_CAST "name");
            if (!name)
                return false;
            SheetEntry entry { fromXml(name), int(sheets.size()) + 1, {} };
            xmlFree(name);
            // The relationship id, whatever prefix its namespace has.
            if (xmlTextReaderMoveToFirstAttribute(reader) == 1) {
                do {
                    if (localName(reader) == QLatin1String("id"))
                        entry.relationshipId = fromXml(xmlTextReaderConstValue(reader));
                } while (xmlTextReaderMoveToNextAttribute(reader) == 1);
                xmlTextReaderMoveToElement(reader);
            }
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
        QList<SheetRow> rows;
        QStringList keys;
        if (auto problem = readWorksheet(*bytes, sharedStrings, rows, keys))
            return WorkbookFailure { -4, *problem };
        if (auto table = sheetTable(sheet.name, rows, keys))
            tables.append(std::move(*table));
    }
    return tables;
}

// ---- SpreadsheetML 2003 ----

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
    auto problem = walk(bytes, [&](xmlTextReaderPtr reader) {
        const QString name = localName(reader);
        if (isEndElement(reader)) {
            if (inRow && name.endsWith(QLatin1String("Row"))) {
                rows.append(row);
                inRow = false;
            } else if (inSheet && name.endsWith(QLatin1String("Worksheet"))) {
                finishSheet();
            }
            return false;
        }
        if (name.endsWith(QLatin1String("Worksheet"))) {
            xmlChar *spreadsheetName = xmlTextReaderGetAttributeNs(reader, BAD_CAST "Name",
                BAD_CAST "urn:schemas-microsoft-com:office:spreadsheet");
            xmlChar *plainName = xmlTextReaderGetAttribute(reader, BAD_CAST "Name");
            sheetName = fromXml(spreadsheetName);
            if (sheetName.isEmpty())
                sheetName = plainName ? fromXml(plainName) : QStringLiteral("工作表");
            xmlFree(spreadsheetName);
            xmlFree(plainName);
            rows.clear();
            inSheet = true;
            if (xmlTextReaderIsEmptyElement(reader))
                finishSheet();
            return false;
        }
        if (inSheet && name.endsWith(QLatin1String("Row"))) {
            row.clear();
            if (xmlTextReaderIsEmptyElement(reader))
                rows.append(row);
            else
                inRow = true;
            return false;
        }
        if (inRow && name.endsWith(QLatin1String("Cell"))) {
            if (xmlNodePtr cell = xmlTextReaderExpand(reader)) {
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

// ---- HTML table ----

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
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            const qulonglong value = hex ? name.mid(2).toULongLong(&ok, 16) : name.mid(1).toULongLong(&ok, 10);
            code = ok && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)
                ? char32_t(value)
                : 0xFFFD;
        } else if (const htmlEntityDesc *entity = htmlEntityLookup(BAD_CAST name.toUtf8().constData())) {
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
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"),
        QRegularExpression::DotMatchesEverythingOption);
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
    table.columns = { QStringLiteral("文件名"), QStringLiteral("格式说明"), QStringLiteral("建议操作") };
    table.rows = { {
        { QStringLiteral("文件名"), QFileInfo(path).fileName() },
        { QStringLiteral("格式说明"), QStringLiteral("早期 Excel 97-2003 纯二进制复合文档 (BIFF8)") },
        { QStringLiteral("建议操作"),
            QStringLiteral("检测为老旧二进制 Excel 文档，可使用右上角「外部打开」直接调用 "
                           "LibreOffice Calc 或 Excel 展开查看并另存为 .xlsx") },
    } };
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
            { { { QStringLiteral("提示"), QStringLiteral("该工作簿为空或不含有效数据行") } } } } };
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

QList<QStringList> parseDelimitedRecords(const QString &text, QChar delimiter)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == delimiter) {
            record.append(std::move(field));
            field = QString();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            record.append(std::move(field));
            field = QString();
            records.append(std::move(record));
            record = QStringList();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !record.isEmpty()) {
        record.append(std::move(field));
        records.append(std::move(record));
    }
    return records;
}

SpreadsheetReadResult readDelimitedText(const QString &path, std::optional<QChar> delimiter)
{
    QByteArray bytes;
    if (auto failure = readBytes(path, bytes))
        return *failure;
    std::optional<QString> text;
    for (const char *name : { "UTF-8", "GB18030", "UTF-16", "ISO-8859-1" }) {
        text = TextEncodingDetector::decode(bytes, TextEncoding::fromName(name));
        if (text)
            break;
    }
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
        for (qsizetype r = 1; r < records.size(); ++r) {
            const QStringList &cells = records.at(r);
            const bool blank = std::all_of(cells.begin(), cells.end(),
                [](const QString &cell) { return cell.trimmed().isEmpty(); });
            if (blank)
                continue;
            UniversalTableRow row;
            row.reserve(table.columns.size());
            for (qsizetype i = 0; i < table.columns.size(); ++i)
                row.insert(table.columns.at(i), i < cells.size() ? cells.at(i) : QString());
            table.rows.append(std::move(row));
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

    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zipError);
    if (source) {
        Archive archive;
        archive.zip = zip_open_from_source(source, ZIP_RDONLY, &zipError);
        if (archive.zip) {
            zip_error_fini(&zipError);
            return workbookResult(path, QStringLiteral("xlsx"), readOfficeWorkbook(archive.zip));
        }
        zip_source_free(source);
        if (zip_error_code_zip(&zipError) != ZIP_ER_NOZIP) {
            const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
            zip_error_fini(&zipError);
            return failed(-4, QStringLiteral("结构解析错误: ") + reason);
        }
    }
    zip_error_fini(&zipError);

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
    if (!QFileInfo::exists(path))
        return failed(-1, QStringLiteral("文件不存在: ") + path);
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("csv"))
        return readDelimitedText(path, std::nullopt);
    if (extension == QLatin1String("tsv"))
        return readDelimitedText(path, QLatin1Char('\t'));
    return readWorkbook(path);
}

} // namespace SpreadsheetReaderService
