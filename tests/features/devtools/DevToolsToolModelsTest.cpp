// The hash, JSON, URL and UUID tools' state: compare keys, the file flow, formatting and
// escapes, the two URL panes in step, parsing and the query as JSON, UUIDs and passwords.
#include "features/devtools/DevToolsService.h"
#include "features/devtools/DevToolsText.h"
#include "features/devtools/HashToolModel.h"
#include "features/devtools/JsonToolModel.h"
#include "features/devtools/UrlToolModel.h"
#include "features/devtools/UuidToolModel.h"

#include "support/Waiting.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Collects toast texts in arrival order, so a test can check the last one, the exact list, or that
// none came.
struct Toasts
{
    QStringList messages;
    // The returned callback holds a pointer to this object, not a copy of the list. The Toasts
    // must therefore stay in place and outlive every toast still to come, including one from work
    // that finishes after its model is gone.
    std::function<void(const QString &)> recorder()
    {
        return [this](const QString &message) { messages.append(message); };
    }
};

QString toolModelsClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The QFile closes when the function returns, so the bytes are written out before the caller
// passes the path on. The path is good only while the QTemporaryDir lives, since its destructor
// removes the folder.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(DevToolsToolModels, HashCompareKeyMarksMatchingRows)
{
    HashToolModel model;
    EXPECT_EQ(model.inputText(), QStringLiteral("kelo"));
    ASSERT_EQ(model.textRows().size(), 7);
    const QString md5 = model.textRows()[0].hashValue;
    const QString middle = model.textRows()[2].hashValue;
    // Pairs a compare key with the indexes of the text rows it must mark. Rows 0 and 1 hold the
    // same digest in different letter case, so one MD5 key marks both.
    struct Case
    {
        QString compare;
        QList<int> matching;
    };
    // Outer blanks and letter case are ignored, but a space or colon inside the digest is not
    // removed and stops the match. A blank key marks no row, so an unused compare field highlights
    // nothing.
    const Case cases[] = {
        { QStringLiteral("  ") + md5.toUpper() + QStringLiteral(" \n"), { 0, 1 } },
        { md5, { 0, 1 } },
        { middle, { 2 } },
        { md5.left(16) + QStringLiteral(" ") + md5.mid(16), {} },
        { md5.left(16) + QStringLiteral(":") + md5.mid(16), {} },
        { QStringLiteral("   "), {} },
        { QString(), {} },
    };
    for (const Case &c : cases) {
        model.setTargetCompareHash(c.compare);
        QList<int> matching;
        for (int i = 0; i < model.textRows().size(); ++i) {
            if (model.matches(model.textRows()[i]))
                matching.append(i);
        }
        EXPECT_EQ(matching, c.matching) << c.compare.toStdString();
    }

    // A single space already counts as an HMAC key and adds two rows. Unlike the compare key, it
    // is not trimmed to nothing; only the empty string takes the rows away again.
    model.setHmacKey(QStringLiteral(" "));
    EXPECT_EQ(model.textRows().size(), 9);
    model.setHmacKey(QString());
    EXPECT_EQ(model.textRows().size(), 7);
    // Empty text is hashed like other input instead of clearing the table: row 0 becomes the
    // well-known MD5 of zero bytes.
    model.setInputText(QString());
    EXPECT_EQ(model.textRows().size(), 7);
    EXPECT_EQ(model.textRows()[0].hashValue, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

    Toasts toasts;
    model.onShowToast = toasts.recorder();
    model.copyHash(QStringLiteral("ABC"), QStringLiteral("MD5 (32位大写)"));
    EXPECT_EQ(toolModelsClipboardText(), QStringLiteral("ABC"));
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已复制 MD5 (32位大写) 哈希值"));
}

TEST(DevToolsToolModels, HashLongTextIsHashedOffTheMainThread)
{
    HashToolModel model;
    // Ten characters past the limit push the text onto the background path. The rows may be read
    // only once isHashingText() turns false, and are then compared with the service's direct
    // result for the same text.
    const QString big(HashToolModel::kSynchronousTextLimit + 10, QLatin1Char('x'));
    model.setInputText(big);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isHashingText(); }));
    EXPECT_EQ(model.textRows()[4].hashValue,
        DevToolsService::computeTextHashes(big, QString())[4].hashValue);
}

TEST(DevToolsToolModels, HashFileFlow)
{
    QTemporaryDir dir;
    const QString hello = writeFile(dir, QStringLiteral("hello.txt"), "hello world");
    // The context and the toasts are declared before the model, so they outlive it. The last step
    // relies on this when it destroys the model during a running hash and still expects the toast.
    QObject context;
    Toasts toasts;
    auto model = std::make_unique<HashToolModel>();
    model->onShowToast = toasts.recorder();
    model->outcomeContext = &context;
    model->setSubMode(1);
    // The MD5 of "hello world" in upper case, set before any file is hashed. The compare key
    // applies to file rows just as it does to text rows.
    model->setTargetCompareHash(QStringLiteral("5EB63BBBE01EEED093CB22BB8F5ACDC3"));

    model->calculateFileHash(hello);
    // The busy flag is up and the results are empty as soon as the call returns, so waiting for
    // the flag to drop cannot end before the work has started.
    EXPECT_TRUE(model->isCalculatingFile());
    EXPECT_TRUE(model->fileResults().isEmpty());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model->isCalculatingFile(); }));
    ASSERT_EQ(model->fileResults().size(), 4);
    EXPECT_TRUE(model->matches(model->fileResults()[0]));
    EXPECT_TRUE(model->matches(model->fileResults()[1]));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3} 秒$"))
                    .match(model->fileCalcDuration())
                    .hasMatch())
        << model->fileCalcDuration().toStdString();
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("文件哈希计算完毕"));
    EXPECT_EQ(HashToolModel::fileSizeText(hello), QStringLiteral("11 字节"));

    // A folder is refused with the reason; the duration of the last file no longer shows.
    model->calculateFileHash(dir.path());
    // Checked before the wait: the old duration goes when the new calculation starts, not when its
    // outcome arrives.
    EXPECT_TRUE(model->fileCalcDuration().isEmpty());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model->isCalculatingFile(); }));
    EXPECT_TRUE(model->fileResults().isEmpty());
    // The refused folder still becomes the selected path, although it yields no rows.
    EXPECT_EQ(model->selectedFile(), dir.path());
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("计算哈希失败: 只能计算普通文件的哈希"));

    // A second file supersedes the first: only its outcome arrives.
    const QString big
        = writeFile(dir, QStringLiteral("big.bin"), QByteArray(24 * 1024 * 1024, 'b'));
    toasts.messages.clear();
    model->calculateFileHash(big);
    model->calculateFileHash(hello);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model->isCalculatingFile(); }));
    // The flag drops with the second file's outcome. Settling gives a late outcome of the first
    // file time to show up, so the exact one-entry comparison below would catch it.
    TestSupport::settle();
    EXPECT_EQ(toasts.messages, QStringList { QStringLiteral("文件哈希计算完毕") });
    EXPECT_EQ(model->selectedFile(), hello);
    EXPECT_EQ(
        model->fileResults()[0].hashValue, QStringLiteral("5eb63bbbe01eeed093cb22bb8f5acdc3"));

    // Leaving the tool while a hash runs: it finishes and toasts, the tool is not touched.
    toasts.messages.clear();
    model->calculateFileHash(big);
    // From here on the model must not be touched, so the toast list is the only sign that the hash
    // has finished.
    model.reset();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.messages.isEmpty(); }));
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("文件哈希计算完毕"));
}

TEST(DevToolsToolModels, JsonToolFormatsOnEveryChange)
{
    Toasts toasts;
    JsonToolModel model;
    model.onShowToast = toasts.recorder();
    EXPECT_EQ(JsonToolModel::kSample.size(), 81);
    model.appear();
    const QString pretty = model.outputJsonText();
    // Formatting sorts the keys, puts a space on both sides of the colon and keeps 1.0 from
    // turning into 1.
    EXPECT_EQ(pretty,
        QStringLiteral(
            "{\n  \"active\" : true,\n  \"name\" : \"kelo\",\n  \"tools\" : [\n    \"timestamp\",\n"
            "    \"base64\",\n    \"hash\"\n  ],\n  \"version\" : 1.0\n}"));
    // Changing the indent formats the current input again without an edit. With 4 spaces, the
    // entries of the nested array sit two levels deep, at 8.
    model.setIndentSpaces(4);
    EXPECT_TRUE(model.outputJsonText().contains(QStringLiteral("\n    \"active\" : true")));
    EXPECT_TRUE(model.outputJsonText().contains(QStringLiteral("\n        \"timestamp\"")));
    model.setIndentSpaces(2);
    EXPECT_EQ(model.outputJsonText(), pretty);

    // A bare value is accepted as a whole document; it need not be an object or array.
    model.setInputJsonText(QStringLiteral("42"));
    EXPECT_EQ(model.outputJsonText(), QStringLiteral("42"));
    EXPECT_FALSE(model.errorMessage());
    model.setInputJsonText(QStringLiteral("[1,2,]"));
    EXPECT_EQ(model.outputJsonText(), QStringLiteral("42")); // the previous output stays
    // An assertion that stops the test, because the next line dereferences the message.
    ASSERT_TRUE(model.errorMessage());
    EXPECT_TRUE(model.errorMessage()->startsWith(QStringLiteral("JSON 语法错误: ")));
    model.setInputJsonText(QStringLiteral("[1,2]"));
    EXPECT_FALSE(model.errorMessage());

    model.setInputJsonText(JsonToolModel::kSample);
    model.minifyInput();
    EXPECT_EQ(model.outputJsonText(),
        QStringLiteral(
            R"({"active":true,"name":"kelo","tools":["timestamp","base64","hash"],"version":1.0})"));
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已压缩为单行 JSON"));
    // The extra blank makes the text differ from the current input, so this is a real edit. It
    // brings the formatted output back in place of the minified one, which had not changed the
    // input.
    model.setInputJsonText(JsonToolModel::kSample + QStringLiteral(" "));
    EXPECT_EQ(model.outputJsonText(), pretty);
    // Minifying broken input reports through the same error field as formatting, with its own
    // prefix.
    model.setInputJsonText(QStringLiteral("{"));
    model.minifyInput();
    EXPECT_TRUE(model.errorMessage()->startsWith(QStringLiteral("压缩失败: ")));

    model.clearAll();
    EXPECT_TRUE(model.outputJsonText().isEmpty());
    EXPECT_FALSE(model.errorMessage());
    const qsizetype before = toasts.messages.size();
    // On empty input, minifying does nothing and stays silent, while escaping still runs and
    // toasts with an empty result.
    model.minifyInput();
    EXPECT_EQ(toasts.messages.size(), before);
    model.escapeInput();
    EXPECT_TRUE(model.outputJsonText().isEmpty());
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已完成字符串转义"));

    // A large input is formatted off the main thread.
    QString big = QStringLiteral("[");
    while (big.size() <= JsonToolModel::kSynchronousLimit)
        big += QStringLiteral("\"/path/segment\",");
    big += QStringLiteral("1]");
    model.setInputJsonText(big);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isFormatting(); }));
    // The formatter writes each slash as \/, unlike escapeJson, which leaves slashes alone.
    EXPECT_TRUE(model.outputJsonText().startsWith(QStringLiteral("[\n  \"\\/path\\/segment\",")));
}

TEST(DevToolsToolModels, JsonEscapeAndUnescape)
{
    // Both expectations start from the same input: one is the result of escaping it, the other of
    // unescaping it. They are not inverses of each other.
    struct Case
    {
        const char *input;
        const char *escaped;
        const char *unescaped;
    };
    const Case cases[] = {
        { "a\"\nb", "a\\\"\\nb", "a\"\nb" },
        { "\\n", "\\\\n", "\n" },
        { "\\\\n", "\\\\\\\\n", "\\\n" }, // two backslashes and n: one backslash, a line feed
        { "\"quoted\"", "\\\"quoted\\\"", "quoted" },
        { "\"", "\\\"", "\"" },
        { "\"\"", "\\\"\\\"", "" },
        { "tab\there\r", "tab\\there\\r", "tab\there\r" },
        { "\\u0041/", "\\\\u0041/", "\\u0041/" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(
            DevToolsText::escapeJson(QString::fromUtf8(c.input)), QString::fromUtf8(c.escaped));
        EXPECT_EQ(
            DevToolsText::unescapeJson(QString::fromUtf8(c.input)), QString::fromUtf8(c.unescaped));
    }
    // The round trip holds here because the text starts with a letter, so its inner quotes are not
    // taken for an enclosing pair.
    EXPECT_EQ(DevToolsText::unescapeJson(DevToolsText::escapeJson(QStringLiteral("a \"b\" c\n"))),
        QStringLiteral("a \"b\" c\n"));
}

TEST(DevToolsToolModels, UrlPanesStayInStep)
{
    Toasts toasts;
    UrlToolModel model;
    model.onShowToast = toasts.recorder();
    model.appear();
    // The default mode keeps the URL's structure: colon, slash, question mark, ampersand and
    // equals sign stay, while # becomes %23.
    EXPECT_EQ(model.encodedUrlText(),
        QStringLiteral("https://nas.local/"
                       "search?q=%E8%8B%B9%E6%9E%9C%20&%20%E6%A9%99%E5%AD%90&category=%E6%B0%B4%E6%"
                       "9E%9C%23top"));
    model.setEncodeAllSpecial(true);
    EXPECT_TRUE(model.encodedUrlText().startsWith(
        QStringLiteral("https%3A%2F%2Fnas.local%2Fsearch%3Fq%3D")));
    // Back to the default mode, which the expectations below depend on.
    model.setEncodeAllSpecial(false);

    // An edit in the encoded pane is decoded into the raw pane and then encoded again, so the
    // typed text is itself normalised: "a b" turns into "a%20b".
    model.setEncodedUrlText(QStringLiteral("a b"));
    EXPECT_EQ(model.rawUrlText(), QStringLiteral("a b"));
    EXPECT_EQ(model.encodedUrlText(), QStringLiteral("a%20b"));
    // A plus sign is literal and not a space, so "%2B+" decodes to two plus signs.
    model.setEncodedUrlText(QStringLiteral("%2B+"));
    EXPECT_EQ(model.rawUrlText(), QStringLiteral("++"));
    // A percent sign without two hex digits is kept as it is, and encoding it again gives
    // "100%25".
    model.setEncodedUrlText(QStringLiteral("100%"));
    EXPECT_EQ(model.rawUrlText(), QStringLiteral("100%"));
    EXPECT_EQ(model.encodedUrlText(), QStringLiteral("100%25"));

    model.setRawUrlText(QStringLiteral("a%20b"));
    // After a swap the encoded pane holds the former raw text and the raw pane its decoded form.
    // The encoded pane is not normalised here, so "x y" keeps its space, unlike after a direct
    // edit.
    model.swap();
    EXPECT_EQ(model.rawUrlText(), QStringLiteral("a b"));
    EXPECT_EQ(model.encodedUrlText(), QStringLiteral("a%20b"));
    model.setRawUrlText(QStringLiteral("x y"));
    model.swap();
    EXPECT_EQ(model.rawUrlText(), QStringLiteral("x y"));
    EXPECT_EQ(model.encodedUrlText(), QStringLiteral("x y"));

    model.clear();
    EXPECT_TRUE(model.rawUrlText().isEmpty());
    EXPECT_TRUE(model.encodedUrlText().isEmpty());
    // Covers all steps so far: edits, mode changes, swaps and clearing raise no toast. Copying
    // does, even with an empty pane.
    EXPECT_TRUE(toasts.messages.isEmpty());
    model.copyEncoded();
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已复制 URL 编码结果"));
    QGuiApplication::clipboard()->setText(QStringLiteral("a&b"));
    model.pasteRaw();
    EXPECT_EQ(model.encodedUrlText(), QStringLiteral("a&b"));
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已粘贴剪贴板内容"));
}

TEST(DevToolsToolModels, UrlParseAndQueryAsJson)
{
    Toasts toasts;
    UrlToolModel model;
    model.onShowToast = toasts.recorder();
    auto result = model.parse();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->scheme, QStringLiteral("https"));
    EXPECT_EQ(result->host, QStringLiteral("api.example.com"));
    EXPECT_EQ(result->path, QStringLiteral("/v2/items"));
    // A port the URL does not spell out stays empty; the scheme's default is not filled in.
    EXPECT_TRUE(result->port.isEmpty());
    EXPECT_TRUE(result->fragment.isEmpty());
    ASSERT_EQ(result->queryParams.size(), 5);
    EXPECT_EQ(result->queryParams[2].value, QStringLiteral("Qt+Linux"));
    model.copyValue(result->queryParams[0]);
    EXPECT_EQ(toolModelsClipboardText(), QStringLiteral("1"));
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已复制 参数 [page] 的值"));
    // The query object has sorted keys, and its values are strings throughout, so page is "1" and
    // not a number.
    model.copyQueryJson();
    EXPECT_EQ(toolModelsClipboardText(),
        QStringLiteral(
            "{\n  \"active\" : \"true\",\n  \"keyword\" : \"Qt+Linux\",\n  \"page\" : \"1\",\n"
            "  \"size\" : \"20\",\n  \"token\" : \"qTm8ZwXp4L\"\n}"));
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已复制 Query JSON"));

    // A repeated name keeps its last value: a=1 followed by a=2 gives "2".
    model.setInputUrlForParse(QStringLiteral("https://h/?a=1&a=2&p=/x"));
    model.copyQueryJson();
    EXPECT_EQ(
        toolModelsClipboardText(), QStringLiteral("{\n  \"a\" : \"2\",\n  \"p\" : \"\\/x\"\n}"));
    model.setInputUrlForParse(QStringLiteral("https://h/path"));
    EXPECT_TRUE(model.parse()->queryParams.isEmpty());
    model.copyQueryJson();
    EXPECT_EQ(toolModelsClipboardText(), QStringLiteral("{}"));
    // A missing host is not a failure: the parse still returns a result, with the host empty.
    model.setInputUrlForParse(QStringLiteral("file:///tmp/x"));
    EXPECT_TRUE(model.parse()->host.isEmpty());
    // Text without a scheme is read as http, so "nas.local" lands in the host and not in the path.
    model.setInputUrlForParse(QStringLiteral("nas.local"));
    EXPECT_EQ(model.parse()->scheme, QStringLiteral("http"));
    EXPECT_EQ(model.parse()->host, QStringLiteral("nas.local"));
    model.setInputUrlForParse(QStringLiteral("   "));
    EXPECT_FALSE(model.parse());
}

TEST(DevToolsToolModels, UuidsAndPasswords)
{
    Toasts toasts;
    UuidToolModel model;
    model.onShowToast = toasts.recorder();
    model.appear();
    ASSERT_EQ(model.generatedUUIDs().size(), 5);
    // The fixed 4 is the UUID version, and 8, 9, a or b at the start of the fourth group is the
    // RFC variant.
    const QRegularExpression v4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (const QString &uuid : model.generatedUUIDs())
        EXPECT_TRUE(v4.match(uuid).hasMatch()) << uuid.toStdString();
    EXPECT_EQ(model.generatedPassword().size(), 16);
    EXPECT_EQ(model.passwordStrength().label, QStringLiteral("极高强度 (Very Strong)"));

    const QStringList before = model.generatedUUIDs();
    model.setWithHyphens(false);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(model.generatedUUIDs()[0])
                    .hasMatch());
    EXPECT_NE(model.generatedUUIDs(), before);
    model.setUppercase(true);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))
                    .match(model.generatedUUIDs()[0])
                    .hasMatch());
    model.setUuidCount(20);
    ASSERT_EQ(model.generatedUUIDs().size(), 20);
    model.copyAllUUIDs();
    // Splitting gives back exactly the list, so the copied text has line feeds between entries and
    // none at the end.
    EXPECT_EQ(toolModelsClipboardText().split(QLatin1Char('\n')), model.generatedUUIDs());
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已复制 全部 20 个 UUID"));
    // The count is clamped to 1 through 100, so asking for 0 still gives one UUID.
    EXPECT_EQ(DevToolsText::uuids(1000, false, true).size(), 100);
    EXPECT_EQ(DevToolsText::uuids(0, false, true).size(), 1);
    model.copyUUID(model.generatedUUIDs()[3]);
    EXPECT_EQ(toolModelsClipboardText(), model.generatedUUIDs()[3]);

    // Classes, the empty pool and the strength table.
    model.setIncludeUpper(false);
    model.setIncludeLower(false);
    model.setIncludeSymbols(false);
    model.setPasswordLength(6);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$"))
                    .match(model.generatedPassword())
                    .hasMatch());
    EXPECT_EQ(model.passwordStrength().label, QStringLiteral("较弱 (Weak)"));
    model.setPasswordLength(8);
    EXPECT_EQ(model.passwordStrength().label, QStringLiteral("中等 (Medium)"));
    // With the last class off there is nothing to draw from, and the password becomes empty
    // instead of keeping its old value. Copying it still toasts.
    model.setIncludeNumbers(false);
    EXPECT_TRUE(model.generatedPassword().isEmpty());
    model.copyPassword();
    EXPECT_EQ(toasts.messages.last(), QStringLiteral("已复制 随机密码"));
    struct Strength
    {
        int length;
        int classes;
        const char *label;
    };
    // Both length and variety count: 20 characters from 2 classes stay Strong, and with 3 classes
    // 15 is Strong but 16 is Very Strong. Without a class, 8 characters rate Medium and 7 Weak.
    for (const Strength &s :
        { Strength { 12, 2, "高强度 (Strong)" }, Strength { 20, 2, "高强度 (Strong)" },
            Strength { 15, 3, "高强度 (Strong)" }, Strength { 16, 3, "极高强度 (Very Strong)" },
            Strength { 8, 0, "中等 (Medium)" }, Strength { 7, 0, "较弱 (Weak)" } }) {
        // Switches the classes on in field order until the wanted number is reached; with 2, the
        // first two flags are true and the others false.
        DevToolsText::PasswordOptions options { s.length, s.classes > 0, s.classes > 1,
            s.classes > 2, s.classes > 3 };
        EXPECT_EQ(DevToolsText::passwordStrength(options).label, QString::fromUtf8(s.label))
            << s.length << " " << s.classes;
    }
    DevToolsText::PasswordOptions all;
    EXPECT_EQ(DevToolsText::passwordPool(all).size(), 88);
    // An oversized length is cut to 256 characters, not refused.
    all.length = 1000;
    EXPECT_EQ(DevToolsText::password(all).size(), 256);

    // Draws are uniform: each of 10 digits about a tenth of 20,000 draws.
    int counts[10] = {};
    for (int i = 0; i < 20000; ++i)
        ++counts[DevToolsText::uniformIndex(10)];
    for (int count : counts) {
        // About 2,000 draws per digit are expected, with a standard deviation near 42. The margin
        // of 300 is about seven deviations, so chance alone should practically never fail the
        // test.
        EXPECT_GT(count, 1700);
        EXPECT_LT(count, 2300);
    }
}
