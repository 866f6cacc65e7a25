#pragma once

#include "features/previews/JsonDocument.h"

#include "core/ToastKind.h"
#include "platform/BackgroundWork.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PreviewsViewModel;

// The state of one opening of the JSON preview and every operation of it that is not a widget:
// loading (on a worker, once the previews' read has delivered), the tree rows with expansion,
// search and selection, the copies, the code text's operations, the chosen table, the match
// counter and the footer path. Made by the modal when it opens and discarded with it, so every
// opening starts from the defaults. Main thread; emits changed() after every change.
class JsonPreviewSession final : public QObject
{
    Q_OBJECT

public:
    static constexpr int copiedResetMs = 1500;

    struct Hooks
    {
        ToastCallback showToast;
        // Puts a text on the clipboard as plain text; the general clipboard when not given.
        std::function<void(const QString &)> copyText;
        // Runs work after a delay on the main thread; a timer when not given.
        std::function<void(int milliseconds, std::function<void()> work)> later;
    };

    JsonPreviewSession(PreviewsViewModel &previews, Hooks hooks, QObject *parent = nullptr);
    ~JsonPreviewSession() override;

    // State.
    JsonPreviewViewMode viewMode() const { return m_viewMode; }
    void selectViewMode(JsonPreviewViewMode mode);
    // The document shown, if any; its nodes stay valid while the session holds it.
    const JsonDocument *document() const { return m_document.get(); }
    std::optional<JsonNode> rootNode() const;
    const std::vector<JsonFlattenedRow> &flattenedRows() const { return m_rows; }
    // The node of one of the rows.
    JsonNode rowNode(const JsonFlattenedRow &row) const { return m_document->node(row.node); }
    const JsonStatisticsInfo &statistics() const { return m_statistics; }
    const QList<UniversalTableData> &extractedTables() const { return m_tables; }
    int selectedTableIndex() const { return m_selectedTableIndex; }
    void selectTable(int index);
    // The table the panel shows: the selected one, the first when the index is out of range.
    const UniversalTableData *shownTable() const;
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<JsonNode> &selectedNode() const { return m_selectedNode; }
    void selectNode(const std::optional<JsonNode> &node);
    bool isSoftWrap() const { return m_isSoftWrap; }
    void setSoftWrap(bool wrap);
    bool showLineNumbers() const { return m_showLineNumbers; }
    void setShowLineNumbers(bool show);
    int indentSpaces() const { return m_indentSpaces; }
    // The picker: a change re-formats the code text.
    void setIndentSpaces(int spaces);
    bool isCopied() const { return m_isCopied; }
    const QString &formattedCodeText() const;
    // The code text as UTF-8 while nothing has asked for it as text (as a load writes a
    // document's), else nothing.
    const QByteArray *formattedCodeUtf8() const;
    const std::optional<QString> &parseErrorMessage() const { return m_parseErrorMessage; }
    bool isParsing() const { return m_isParsing; }
    // The file is past what the preview reads: nothing is parsed, the error view says so
    // (tooLargeMessage) and the source view shows the beginning that was read.
    bool isTooLarge() const;
    static QString tooLargeMessage();
    // Changes with every rebuild of the rows that found a document.
    quint64 treeRefreshId() const { return m_treeRefreshId; }
    // The previews' read of the file, or this session's own, is under way.
    bool isLoading() const;
    int loadsInFlight() const { return m_loads.inFlight(); }

    // Tree.
    void refreshRows();
    void setAllExpanded(bool expanded);
    void expandToSecondLevel();
    void clearSearch();
    void toggleExpanded(const JsonNode &node);
    qsizetype matchCount() const;
    // "找到 N 处匹配", "无匹配项", or empty without a search text.
    QString matchText() const;

    // Copies: the clipboard, the toast "已复制 " + label, isCopied for 1.5 s (each copy its own
    // reset).
    void copyToPasteboard(const QString &text, const QString &label);
    void copyFullJson();
    void copyPath(const JsonNode &node);
    void copyValue(const JsonNode &node);
    void copySubtree(const JsonNode &node);
    // The footer: the path shown, "$" with a document and no selection, else "未选中节点".
    QString footerPath() const;
    void copyFooterPath();

    // Code text.
    void reformatCodeText();
    void minifyCodeText();
    void escapeCodeText();
    void unescapeCodeText();
    void switchToCodeMode();

signals:
    void changed();

private:
    void previewsChanged();
    void startLoad(const QString &text, bool readFileFirst);
    void apply(JsonDocumentModel::LoadResult result);
    void setCodeText(const QString &text, const QString &toast);
    // The file text as loaded: the previews' read, or this session's own.
    QString sourceText() const;

    PreviewsViewModel &m_previews;
    Hooks m_hooks;
    JsonPreviewViewMode m_viewMode = JsonPreviewViewMode::tree;
    std::shared_ptr<JsonDocument> m_document;
    std::vector<JsonFlattenedRow> m_rows;
    JsonStatisticsInfo m_statistics;
    QList<UniversalTableData> m_tables;
    int m_selectedTableIndex = 0;
    QString m_searchText;
    std::optional<JsonNode> m_selectedNode;
    std::shared_ptr<JsonDocument> m_selectedDocument; // keeps the selected node alive
    bool m_isSoftWrap = true;
    bool m_showLineNumbers = true;
    int m_indentSpaces = 2;
    bool m_isCopied = false;
    // The code text: as the load or an operation left it, and as text once asked for.
    mutable JsonCodeText m_code;
    mutable QString m_formattedCodeText;
    std::optional<QString> m_parseErrorMessage;
    bool m_isParsing = true;
    quint64 m_treeRefreshId = 0;
    bool m_loadStarted = false;
    quint64 m_loadGeneration = 0;
    QString m_ownText; // the file text when this session read it itself
    BackgroundWork m_loads;
};
