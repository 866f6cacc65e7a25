// One opening of the JSON preview: loading after the previews' read, rows, copies and their
// reset, the code text's operations, the table choice and the footer.
#include "features/previews/JsonPreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/SpreadsheetReaderService.h"

#include "support/Waiting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class JsonPreviewSessionTest : public ::testing::Test
{
protected:
    PreviewFile file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        return PreviewFile::atPath(path);
    }

    // Opens the file and a session on it, and waits until both reads and the load are over.
    std::unique_ptr<JsonPreviewSession> opened(const PreviewFile &item)
    {
        previews.openJsonPreview(item);
        auto session = std::make_unique<JsonPreviewSession>(previews, hooks());
        EXPECT_TRUE(session->isParsing());
        EXPECT_TRUE(TestSupport::waitFor([&] {
            return previews.readsInFlight() == 0 && session->loadsInFlight() == 0
                && !session->isParsing();
        }));
        return session;
    }

    JsonPreviewSession::Hooks hooks()
    {
        JsonPreviewSession::Hooks hooks;
        hooks.showToast = [this](const QString &message) { toasts.append(message); };
        hooks.copyText = [this](const QString &text) { clipboard = text; };
        hooks.later = [this](int milliseconds, std::function<void()> work) {
            EXPECT_EQ(milliseconds, 1500);
            resets.push_back(std::move(work));
        };
        return hooks;
    }

    QTemporaryDir folder;
    PreviewsViewModel previews { &SpreadsheetReaderService::readSpreadsheet };
    QStringList toasts;
    QString clipboard;
    std::vector<std::function<void()>> resets;
};

} // namespace

TEST_F(JsonPreviewSessionTest, OpeningParsesOnceTheReadIsInWithTwoLevelsOpen)
{
    const auto session = opened(file(QStringLiteral("a.json"),
        R"({"data": [{"name": "n0", "tags": {"t": 1}}, {"name": "n1"}], "meta": {"v": 2}})"));
    EXPECT_FALSE(session->parseErrorMessage().has_value());
    ASSERT_TRUE(session->rootNode().has_value());
    QStringList paths;
    for (const JsonFlattenedRow &row : session->flattenedRows())
        paths.append(session->rowNode(row).fullPath());
    EXPECT_EQ(
        paths, QStringList({ "$", "$.data", "$.data[0]", "$.data[1]", "$.meta", "$.meta.v" }));
    EXPECT_EQ(session->statistics().totalNodes, 10);
    EXPECT_EQ(session->statistics().formattedSize, previews.previewingJsonItem()->formattedSize());
    EXPECT_GT(session->statistics().parseDurationMs, 0);
    EXPECT_EQ(session->extractedTables().size(), 1);
    EXPECT_EQ(session->selectedTableIndex(), 0);
    // The code text stays UTF-8 until something asks for it as text, then only text is kept.
    ASSERT_NE(session->formattedCodeUtf8(), nullptr);
    const QByteArray utf8 = *session->formattedCodeUtf8();
    EXPECT_TRUE(session->formattedCodeText().startsWith(QStringLiteral("{\n  \"data\" : [")));
    EXPECT_EQ(session->formattedCodeText(), QString::fromUtf8(utf8));
    EXPECT_EQ(session->formattedCodeUtf8(), nullptr);
    EXPECT_EQ(session->footerPath(), QStringLiteral("$"));
}

TEST_F(JsonPreviewSessionTest, BrokenAndEmptyFilesShowTheirMessage)
{
    struct Case
    {
        QByteArray bytes;
        const char *message;
    };
    const QList<Case> cases {
        { "   ", "JSON 文件内容为空" },
        { "{\"a\": tru}", "语法错误: " },
    };
    int n = 0;
    for (const Case &each : cases) {
        const auto session = opened(file(QStringLiteral("f%1.json").arg(n++), each.bytes));
        EXPECT_TRUE(session->parseErrorMessage().value_or(QString()).startsWith(
            QString::fromUtf8(each.message)));
        EXPECT_FALSE(session->rootNode().has_value());
        EXPECT_EQ(session->footerPath(), QStringLiteral("未选中节点"));
        // The error view's way to the source clears the message.
        session->switchToCodeMode();
        EXPECT_EQ(session->viewMode(), JsonPreviewViewMode::code);
        EXPECT_FALSE(session->parseErrorMessage().has_value());
        previews.closeJsonPreview();
    }
}

// A FIFO named like a document (nobody writes into it) or a device has no text to parse: the
// preview says what it is instead of a syntax error, at once.
TEST_F(JsonPreviewSessionTest, WhatIsNoRegularFileIsSaidAsSuch)
{
    const QString pipe = folder.filePath(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : { pipe, QStringLiteral("/dev/zero") }) {
        const auto session = opened(PreviewFile::atPath(path));
        EXPECT_EQ(session->parseErrorMessage(), QStringLiteral("不是普通文件"))
            << path.toStdString();
        EXPECT_FALSE(session->rootNode().has_value());
        previews.closeJsonPreview();
    }
}

// A valid document of 26 MB is read to 25,000,000 bytes: the error view names that cause first,
// in place of a syntax error at the cut, and the source view shows the beginning that was read.
TEST_F(JsonPreviewSessionTest, AFilePastWhatThePreviewReadsSaysSoFirst)
{
    const PreviewFile big
        = file(QStringLiteral("big.json"), "[\"" + QByteArray(26'000'000, 'x') + "\"]");
    const auto session = opened(big);
    EXPECT_TRUE(session->isTooLarge());
    EXPECT_EQ(session->parseErrorMessage(),
        QStringLiteral("文件超过 25 MB，只读取了开头部分，无法完整解析"));
    EXPECT_FALSE(session->rootNode().has_value());
    EXPECT_TRUE(previews.isJsonPreviewModalOpen());
    EXPECT_FALSE(previews.isTextPreviewModalOpen());
    session->switchToCodeMode();
    const QString &code = session->formattedCodeText();
    EXPECT_TRUE(code.startsWith(QStringLiteral("[\"xxx")));
    EXPECT_FALSE(code.endsWith(u']'));
    EXPECT_EQ(code.size(), 25'000'000);
    previews.closeJsonPreview();

    const auto small = opened(file(QStringLiteral("small.json"), "[1]"));
    EXPECT_FALSE(small->isTooLarge());
    EXPECT_FALSE(small->parseErrorMessage().has_value());
}

TEST_F(JsonPreviewSessionTest, ALoadAfterTheCloseOrForAnotherSessionPublishesNothing)
{
    previews.openJsonPreview(file(QStringLiteral("late.json"), "[1, 2, 3]"));
    auto session = std::make_unique<JsonPreviewSession>(previews, hooks());
    previews.closeJsonPreview();
    ASSERT_TRUE(TestSupport::waitFor([&] { return previews.readsInFlight() == 0; }));
    EXPECT_EQ(session->loadsInFlight(), 0);
    EXPECT_TRUE(session->isParsing()); // the loading view stays: no file, no load
    EXPECT_FALSE(session->rootNode().has_value());
}

TEST_F(JsonPreviewSessionTest, SearchExpansionAndSelectionWorkOnTheRows)
{
    const auto session = opened(file(QStringLiteral("s.json"),
        R"({"user": {"name": "Ann", "deep": {"name": "Bo"}}, "items": [1, 2]})"));
    session->setSearchText(QStringLiteral(" NAME "));
    EXPECT_EQ(session->matchText(), QStringLiteral("找到 1 处匹配")); // the deep one is closed
    session->setAllExpanded(true);
    EXPECT_EQ(session->matchText(), QStringLiteral("找到 2 处匹配"));
    session->setSearchText(QStringLiteral("nothing"));
    EXPECT_EQ(session->matchText(), QStringLiteral("无匹配项"));
    session->clearSearch();
    EXPECT_EQ(session->matchText(), QString());

    // Rows: $, items, [0], [1], user, deep, deep.name, name (keys by code point).
    const JsonNode user = session->rowNode(session->flattenedRows().at(4));
    ASSERT_EQ(user.fullPath(), QStringLiteral("$.user"));
    session->selectNode(user);
    session->setAllExpanded(false);
    EXPECT_EQ(session->flattenedRows().size(), 1u);
    EXPECT_EQ(session->selectedNode(), user); // collapsing keeps the selection
    EXPECT_EQ(session->footerPath(), user.fullPath());
    session->toggleExpanded(*session->rootNode());
    EXPECT_EQ(session->flattenedRows().size(), 3u);
    session->expandToSecondLevel();
    EXPECT_EQ(session->flattenedRows().size(), 7u); // user.deep is closed again
}

TEST_F(JsonPreviewSessionTest, CopiesConfirmAndEachResetsAfterItsOwnDelay)
{
    const auto session = opened(file(QStringLiteral("c.json"), R"({"a": {"s": "q\"t"}})"));
    const JsonNode string = session->rowNode(session->flattenedRows().at(2));
    ASSERT_EQ(string.fullPath(), QStringLiteral("$.a.s"));
    session->copyPath(string);
    EXPECT_EQ(clipboard, QStringLiteral("$.a.s"));
    EXPECT_TRUE(session->isCopied());
    session->copyValue(string);
    EXPECT_EQ(clipboard, QStringLiteral("q\"t"));
    session->copySubtree(string);
    EXPECT_EQ(clipboard, QStringLiteral("\"q\\\"t\""));
    session->copyFooterPath();
    EXPECT_EQ(clipboard, QStringLiteral("$"));
    session->copyFullJson();
    EXPECT_EQ(clipboard, session->formattedCodeText());
    EXPECT_EQ(toasts,
        QStringList({ "已复制 JSONPath 路径", "已复制 节点值", "已复制 子树 JSON",
            "已复制 JSONPath 路径", "已复制 完整 JSON 文本" }));
    // The first copy's reset ends the mark although later copies were made; none is cancelled.
    ASSERT_EQ(resets.size(), 5u);
    resets.front()();
    EXPECT_FALSE(session->isCopied());
    session->copyPath(string);
    EXPECT_TRUE(session->isCopied());
    resets.at(1)();
    EXPECT_FALSE(session->isCopied());
}

TEST_F(JsonPreviewSessionTest, CodeOperationsFollowTheirOrders)
{
    const auto session = opened(file(QStringLiteral("k.json"), R"({"b": "x\ty", "a": [1]})"));
    session->setIndentSpaces(4);
    EXPECT_EQ(session->formattedCodeText(),
        QStringLiteral("{\n    \"a\" : [\n        1\n    ],\n    \"b\" : \"x\\ty\"\n}"));
    session->minifyCodeText();
    EXPECT_EQ(session->formattedCodeText(), QStringLiteral(R"({"a":[1],"b":"x\ty"})"));
    session->escapeCodeText();
    EXPECT_EQ(session->formattedCodeText(), QStringLiteral(R"({\"a\":[1],\"b\":\"x\\ty\"})"));
    // The replacements run one after another: "\\t" becomes a backslash and a tab.
    session->unescapeCodeText();
    EXPECT_EQ(session->formattedCodeText(), QStringLiteral("{\"a\":[1],\"b\":\"x\\\ty\"}"));
    session->reformatCodeText();
    EXPECT_TRUE(session->formattedCodeText().startsWith(QStringLiteral("{\n    \"a\"")));
    EXPECT_EQ(toasts,
        QStringList({ "已重新美化格式", "已单行压缩", "已完成字符串转义", "已去除字符串转义",
            "已重新美化格式" }));
}

TEST_F(JsonPreviewSessionTest, UnescapingDropsOneOuterPairOfQuotes)
{
    struct Case
    {
        QByteArray file;
        QString unescaped;
    };
    const QList<Case> cases {
        { R"("quoted")", QStringLiteral("quoted") },
        { R"("\"")", QStringLiteral("\"") },
        // A backslash and n in the shown text: the line-feed step runs before the backslash one.
        { R"("a\\nb")", QStringLiteral("a\\\nb") },
    };
    int n = 0;
    for (const Case &each : cases) {
        const auto session = opened(file(QStringLiteral("u%1.json").arg(n++), each.file));
        session->unescapeCodeText();
        EXPECT_EQ(session->formattedCodeText(), each.unescaped) << each.file.constData();
        previews.closeJsonPreview();
    }
}

TEST_F(JsonPreviewSessionTest, ARepairedFileKeepsItsSourceUnformatted)
{
    const auto session = opened(file(QStringLiteral("r.json"), "[1, 2,]"));
    ASSERT_TRUE(session->rootNode().has_value());
    EXPECT_EQ(session->formattedCodeText(), QStringLiteral("[1, 2,]"));
    toasts.clear();
    session->reformatCodeText();
    session->minifyCodeText();
    session->setIndentSpaces(4);
    EXPECT_EQ(session->formattedCodeText(), QStringLiteral("[1, 2,]"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(JsonPreviewSessionTest, TheShownTableIsTheSelectedOneOrTheFirst)
{
    const auto session
        = opened(file(QStringLiteral("t.json"), R"({"a": [{"x": 1}], "b": [{"y": 2}, {"y": 3}]})"));
    ASSERT_EQ(session->extractedTables().size(), 2);
    session->selectTable(1);
    EXPECT_EQ(session->shownTable()->name, QStringLiteral("b"));
    session->selectTable(7);
    EXPECT_EQ(session->shownTable()->name, QStringLiteral("a"));
}
