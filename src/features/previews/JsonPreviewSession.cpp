/*
 * Runs one opening of the JSON preview. It waits for the previews' read, has a worker parse, and
 * then keeps the resulting document, tables, figures and code text for the views to read. Control
 * starts in previewsChanged, which starts the load once; the worker's LoadOutcome comes back
 * through the completion callback into apply, which ends in refreshRows when there is a document.
 * The rows are a snapshot of the document's expansion and the search text, so a change to either
 * has to rebuild them. The code text is held apart from the tree: its operations replace the text
 * and leave the document alone.
 */
#include "features/previews/JsonPreviewSession.h"

#include "features/previews/PreviewsViewModel.h"

#include "core/JsonText.h"
#include "core/text/TextPreview.h"
#include "platform/RegularFile.h"
#include "platform/WorkerPool.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace {

// Carries everything from the worker lambda to the completion lambda, so the worker writes no
// member of the session.
struct LoadOutcome
{
    JsonDocumentModel::LoadResult result;
    std::optional<QString> textRead; // the file text when the load read it itself
};

} // namespace

JsonPreviewSession::JsonPreviewSession(PreviewsViewModel &previews, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_previews(previews)
    , m_hooks(std::move(hooks))
{
    // The two hooks below get defaults when left empty. showToast gets none and is called without
    // a check, so the caller has to supply it.
    if (!m_hooks.copyText) {
        m_hooks.copyText = [](const QString &text) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(text);
        };
    }
    if (!m_hooks.later) {
        // The session is the timer's context object, so a pending timer does not fire once the
        // session is gone.
        m_hooks.later = [this](int milliseconds, std::function<void()> work) {
            QTimer::singleShot(milliseconds, this, std::move(work));
        };
    }
    connect(&m_previews, &PreviewsViewModel::jsonPreviewChanged, this,
        &JsonPreviewSession::previewsChanged);
    // The read may have finished before this object connected, in which case no further signal
    // need come; checking once by hand starts the load then.
    previewsChanged();
}

JsonPreviewSession::~JsonPreviewSession()
{
    // A large document and its tables take a while to free: a worker does it, not the closing
    // window.
    if (m_document || m_selectedDocument || !m_tables.isEmpty()) {
        WorkerPool::shared()->start(
            [document = std::move(m_document), selected = std::move(m_selectedDocument),
                tables = std::move(m_tables)]() mutable {
                // Released inside the job's body, so the freeing happens on the worker. Both
                // pointers may hold the same document; the second reset then drops the session's
                // last hold on it.
                document.reset();
                selected.reset();
                tables = {};
            });
    }
}

bool JsonPreviewSession::isTooLarge() const
{
    return m_previews.isJsonPreviewTooLarge();
}

QString JsonPreviewSession::tooLargeMessage()
{
    // Counts decimal megabytes with integer division: a limit of 5,500,000 bytes would read as 5
    // MB.
    return QStringLiteral("文件超过 %1 MB，只读取了开头部分，无法完整解析")
        .arg(PreviewsViewModel::jsonPreviewLimitBytes / 1'000'000);
}

bool JsonPreviewSession::isLoading() const
{
    // Two stages in a row: the previews' read first, then this session's own work, which may
    // include a read.
    return m_previews.isJsonPreviewLoading() || m_loads.isBusy();
}

// The previews' read delivers the text (or ends without one): the load starts then, once.
void JsonPreviewSession::previewsChanged()
{
    if (!m_loadStarted && m_previews.previewingJsonItem() && !m_previews.isJsonPreviewLoading()) {
        m_loadStarted = true;
        const QString &text = m_previews.previewingJsonContent();
        // An empty text means the previews delivered nothing usable, so the worker reads the file
        // itself first.
        startLoad(text, text.isEmpty());
    }
    emit changed();
}

void JsonPreviewSession::startLoad(const QString &text, bool readFileFirst)
{
    const std::optional<PreviewFile> &item = m_previews.previewingJsonItem();
    if (!item)
        return;
    m_isParsing = true;
    m_parseErrorMessage.reset();
    // Each load takes the next number, and its completion compares that number with the current
    // one. If load 2 starts while load 1 runs, the result of load 1 is dropped.
    const quint64 generation = ++m_loadGeneration;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The worker gets copies of all it needs, isTooLarge() included, because the previews' model
    // and this session's members belong to the main thread.
    m_loads.run(
        this,
        [text, readFileFirst, tooLarge = isTooLarge(), started, path = item->path,
            name = item->name, size = item->formattedSize(), indent = m_indentSpaces] {
            LoadOutcome outcome;
            // A FIFO or device named like a document has no text to parse: said as it is.
            if (const RegularFile::Status status = RegularFile::status(path);
                status.exists && !status.isRegularFile) {
                outcome.result.parseErrorMessage = RegularFile::notRegularFileText();
                return outcome;
            }
            QString source = text;
            bool truncated = tooLarge;
            if (readFileFirst) {
                TextPreviewResult read
                    = loadTextPreview(path, PreviewsViewModel::jsonPreviewLimitBytes);
                source = std::move(read.content);
                // This session's own read decides anew whether the text is cut off, replacing what
                // the previews reported.
                truncated = read.isTruncated;
                // Handed back because sourceText needs it later for copying, reformatting and
                // minifying.
                outcome.textRead = source;
            }
            // The beginning of a longer file is no document, even where it happens to parse:
            // the error says why first, and the source view shows what was read.
            if (truncated) {
                outcome.result.codeText = JsonCodeText(JsonDocumentModel::preparedText(source));
                outcome.result.parseErrorMessage = tooLargeMessage();
                return outcome;
            }
            // The duration counts from the start of the load, read included.
            outcome.result = JsonDocumentModel::load(
                source, name, size, indent, double(started->nsecsElapsed()) / 1e6);
            return outcome;
        },
        [this, generation](LoadOutcome outcome) {
            if (generation != m_loadGeneration)
                return;
            // Stored before apply, which emits changed(): a listener may ask for the source text
            // at once.
            if (outcome.textRead)
                m_ownText = *outcome.textRead;
            apply(std::move(outcome.result));
        });
    emit changed();
}

void JsonPreviewSession::apply(JsonDocumentModel::LoadResult result)
{
    m_isParsing = false;
    m_code = std::move(result.codeText);
    // A null cache tells formattedCodeText to build the text again from m_code; without this,
    // views would keep showing the previous code.
    m_formattedCodeText.clear();
    if (!result.document) {
        // The previous document, if any, stays.
        m_parseErrorMessage = result.parseErrorMessage;
        emit changed();
        return;
    }
    // The selected node keeps its document alive until another node is selected.
    m_document = std::move(result.document);
    m_statistics = result.statistics;
    // The old tables are freed on a worker, as in the destructor. The move takes them out of
    // m_tables before the new ones are assigned.
    if (!m_tables.isEmpty())
        WorkerPool::shared()->start([old = std::move(m_tables)]() mutable { old = {}; });
    m_tables = std::move(result.tables);
    m_selectedTableIndex = 0;
    m_parseErrorMessage.reset();
    // A new tree opens its levels 0 and 1 as it is built (expanding it to depth 2 here would walk
    // every node on the main thread for nothing); the rows are the expanded ones only.
    refreshRows();
}

void JsonPreviewSession::selectViewMode(JsonPreviewViewMode mode)
{
    if (m_viewMode == mode)
        return;
    m_viewMode = mode;
    emit changed();
}

void JsonPreviewSession::selectTable(int index)
{
    m_selectedTableIndex = index;
    emit changed();
}

const UniversalTableData *JsonPreviewSession::shownTable() const
{
    if (m_tables.isEmpty())
        return nullptr;
    // The index is stored unchecked by selectTable, so it is checked here: index 3 with two tables
    // shows the first.
    if (m_selectedTableIndex >= 0 && m_selectedTableIndex < m_tables.size())
        return &m_tables.at(m_selectedTableIndex);
    return &m_tables.first();
}

void JsonPreviewSession::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    refreshRows();
}

std::optional<JsonNode> JsonPreviewSession::rootNode() const
{
    if (!m_document)
        return std::nullopt;
    return m_document->root();
}

void JsonPreviewSession::selectNode(const std::optional<JsonNode> &node)
{
    m_selectedNode = node;
    // JsonNode is only a pointer and an id, so the document has to be held beside it. The node
    // must come from the document shown now, since that is the one held.
    m_selectedDocument = node ? m_document : nullptr;
    emit changed();
}

void JsonPreviewSession::setSoftWrap(bool wrap)
{
    m_isSoftWrap = wrap;
    emit changed();
}

void JsonPreviewSession::setShowLineNumbers(bool show)
{
    m_showLineNumbers = show;
    emit changed();
}

void JsonPreviewSession::setIndentSpaces(int spaces)
{
    if (m_indentSpaces == spaces)
        return;
    m_indentSpaces = spaces;
    reformatCodeText();
    emit changed();
}

void JsonPreviewSession::refreshRows()
{
    if (m_document) {
        std::vector<JsonFlattenedRow> rows;
        JsonDocumentModel::flattenTree(
            m_document->root(), JsonDocumentModel::searchQuery(m_searchText), rows);
        m_rows = std::move(rows);
        // Counts up only when a document was there, so a view can compare ids to learn that the
        // rows were rebuilt.
        ++m_treeRefreshId;
    } else {
        m_rows.clear();
    }
    emit changed();
}

void JsonPreviewSession::setAllExpanded(bool expanded)
{
    if (m_document) {
        JsonDocumentModel::setExpandedRecursively(*m_document, expanded);
        refreshRows();
    }
}

void JsonPreviewSession::expandToSecondLevel()
{
    if (m_document) {
        JsonDocumentModel::expandToDepth(*m_document, 2);
        refreshRows();
    }
}

void JsonPreviewSession::clearSearch()
{
    m_searchText.clear();
    refreshRows();
}

void JsonPreviewSession::toggleExpanded(const JsonNode &node)
{
    // Ids are positions within one document. A node of an earlier document, still alive through
    // the selection, could have id 7 and would otherwise toggle whatever node is number 7 here.
    if (!m_document || node.document() != m_document.get())
        return;
    m_document->setExpanded(node.id(), !node.isExpanded());
    refreshRows();
}

qsizetype JsonPreviewSession::matchCount() const
{
    // Counts visible rows only, so a match inside a collapsed branch is not included until the
    // branch is opened.
    return std::count_if(
        m_rows.cbegin(), m_rows.cend(), [](const JsonFlattenedRow &row) { return row.isMatched; });
}

QString JsonPreviewSession::matchText() const
{
    if (m_searchText.isEmpty())
        return {};
    const qsizetype count = matchCount();
    return count > 0 ? QStringLiteral("找到 %1 处匹配").arg(count) : QStringLiteral("无匹配项");
}

void JsonPreviewSession::copyToPasteboard(const QString &text, const QString &label)
{
    m_hooks.copyText(text);
    m_hooks.showToast(QStringLiteral("已复制 ") + label, ToastKind::success);
    m_isCopied = true;
    emit changed();
    // Each copy resets the mark after its own delay; none is cancelled.
    m_hooks.later(copiedResetMs, [self = QPointer<JsonPreviewSession>(this)] {
        // A supplied later hook knows nothing of the session's lifetime, so the work may run after
        // the session is destroyed.
        if (!self)
            return;
        self->m_isCopied = false;
        emit self->changed();
    });
}

void JsonPreviewSession::copyFullJson()
{
    const QString &code = formattedCodeText();
    // Copies the code text in its current form, minified or escaped if it was left so; the file's
    // own text stands in when there is no code text.
    const QString text = code.isEmpty() ? sourceText() : code;
    copyToPasteboard(text, QStringLiteral("完整 JSON 文本"));
}

void JsonPreviewSession::copyPath(const JsonNode &node)
{
    copyToPasteboard(node.fullPath(), QStringLiteral("JSONPath 路径"));
}

void JsonPreviewSession::copyValue(const JsonNode &node)
{
    // For a branch this is the short "{ N keys }" form, not its content; copySubtree gives the
    // JSON.
    copyToPasteboard(node.displayValue(), QStringLiteral("节点值"));
}

void JsonPreviewSession::copySubtree(const JsonNode &node)
{
    copyToPasteboard(node.jsonString(), QStringLiteral("子树 JSON"));
}

QString JsonPreviewSession::footerPath() const
{
    if (m_selectedNode)
        return m_selectedNode->fullPath();
    return m_document ? QStringLiteral("$") : QStringLiteral("未选中节点");
}

void JsonPreviewSession::copyFooterPath()
{
    copyToPasteboard(footerPath(), QStringLiteral("JSONPath 路径"));
}

QString JsonPreviewSession::sourceText() const
{
    const QString &content = m_previews.previewingJsonContent();
    return content.isEmpty() ? m_ownText : content;
}

const QString &JsonPreviewSession::formattedCodeText() const
{
    // Made on first use, on the main thread: a large document's text stays UTF-8 until shown.
    if (m_code.isUtf8()) {
        m_formattedCodeText = m_code.toString();
        // Drops the UTF-8 bytes so the text is not kept twice. From here on formattedCodeUtf8
        // returns nullptr, and bytes reached through a pointer it gave earlier are gone.
        m_code = JsonCodeText(m_formattedCodeText);
    } else if (m_formattedCodeText.isNull()) {
        m_formattedCodeText = m_code.toString();
    }
    return m_formattedCodeText;
}

const QByteArray *JsonPreviewSession::formattedCodeUtf8() const
{
    return m_code.isUtf8() ? &m_code.utf8() : nullptr;
}

void JsonPreviewSession::setCodeText(const QString &text, const QString &toast)
{
    m_code = JsonCodeText(text);
    // Both members are set together; setting m_code alone would leave the old text in the cache.
    m_formattedCodeText = text;
    m_hooks.showToast(toast, ToastKind::success);
    emit changed();
}

void JsonPreviewSession::reformatCodeText()
{
    const QString source = sourceText();
    if (source.trimmed().isEmpty())
        return;
    // Starts from the file's text, not the code shown, so it also undoes an earlier minify or
    // escape. When formatting fails, the shown code stays as it is.
    const JsonText::Outcome formatted = JsonText::format(source, m_indentSpaces);
    if (formatted.error)
        return;
    setCodeText(formatted.text, QStringLiteral("已重新美化格式"));
}

void JsonPreviewSession::minifyCodeText()
{
    const JsonText::Outcome minified = JsonText::minify(sourceText());
    if (minified.error)
        return;
    setCodeText(minified.text, QStringLiteral("已单行压缩"));
}

void JsonPreviewSession::escapeCodeText()
{
    QString text = formattedCodeText();
    // Backslashes go first because the later steps insert new ones. a"b becomes a\"b; with the
    // quote replaced first, the added backslash would be doubled, giving a\\"b.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    setCodeText(text, QStringLiteral("已完成字符串转义"));
}

void JsonPreviewSession::unescapeCodeText()
{
    QString text = formattedCodeText();
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // Strips one surrounding pair of quotes. The size test matters for a lone quote, which both
    // starts and ends the text but is no pair.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    setCodeText(text, QStringLiteral("已去除字符串转义"));
}

void JsonPreviewSession::switchToCodeMode()
{
    m_viewMode = JsonPreviewViewMode::code;
    // Clears the error so that the code can be shown in its place. selectViewMode would not do: it
    // leaves the error set and emits nothing when the mode is already code.
    m_parseErrorMessage.reset();
    emit changed();
}
