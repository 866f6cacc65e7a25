// kelo-probe's binary inspector, run as a person would from a shell: a file's kind, a window of
// it, its dump and strings, and the preview driven through paging, search, go-to and keys.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Runs the probe's binary verbs on a sample file with known bytes and checks the JSON that comes
// back. A test builds its bytes in memory, stores them through makeFile and hands the returned
// path to run, which starts one probe per call. The sample has a fixed name in the fixture's
// temporary home, so a second makeFile in one test would overwrite the first, while separate tests
// get separate homes.
class BinaryProbe : public ::testing::Test
{
protected:
    QTemporaryDir home;

    nlohmann::json run(const QStringList &args)
    {
        return TestSupport::probeJson(home.path(), QStringList { QStringLiteral("binary") } + args);
    }

    QString makeFile(const QByteArray &bytes)
    {
        const QString path = home.filePath(QStringLiteral("sample.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(BinaryProbe, ReadsAFilesKindWindowDumpAndStrings)
{
    // Zeros everywhere else leave one text run to find: the three letters inside the PNG signature
    // are too few to be listed, so the count below is 1.
    QByteArray bytes(5000, '\0');
    bytes.replace(0, 8, "\x89PNG\r\n\x1A\n");
    bytes.replace(100, 10, "hello text");
    const QString path = makeFile(bytes);

    const nlohmann::json kinds = run({ "detect", path, home.path() });
    EXPECT_EQ(kinds[0]["signature"]["name"], "PNG 图像");
    EXPECT_TRUE(kinds[1]["signature"].is_null());
    EXPECT_EQ(run({ "detect-bytes", "1F 8B" })[0]["signature"]["signatureHex"], "1F 8B");

    // An offset before the start is moved to 0 and the length stays 4, so the first four bytes
    // come back.
    const nlohmann::json window = run({ "read", path, "--offset", "-3", "--length", "4" });
    EXPECT_EQ(window["hex"], "89 50 4E 47");
    EXPECT_EQ(window["totalSize"], 5000);
    const nlohmann::json folder = run({ "read", home.path() });
    EXPECT_EQ(folder["errorMessage"], "不是普通文件");

    const nlohmann::json dump = run({ "dump", path, "--page", "2", "--page-size", "4096" });
    EXPECT_EQ(dump["baseOffset"], 4096);
    // Page 2 starts at 4096, and 5000 - 4096 leaves 904 bytes.
    EXPECT_EQ(dump["length"], 904);
    EXPECT_EQ(dump["text"].get<std::string>().substr(0, 10), "00001000  ");

    const nlohmann::json strings = run({ "strings", path });
    ASSERT_EQ(strings["count"], 1);
    EXPECT_EQ(strings["items"][0]["offset"], 100);
    EXPECT_EQ(strings["items"][0]["text"], "hello text");

    const nlohmann::json values = run({ "values", path, "--offset", "1" });
    EXPECT_EQ(values["byteHex"], "50");
    EXPECT_EQ(values["uint16BE"], 0x504E);
    // Offset 4999 is the last byte; a 16-bit value needs one more, so it is null.
    EXPECT_EQ(run({ "values", path, "--offset", "4999" })["int16LE"], nullptr);
}

TEST_F(BinaryProbe, DrivesThePreviewStepByStep)
{
    QByteArray bytes(5000, '\0');
    bytes.replace(4096 + 10, 2, "MZ");
    const QString path = makeFile(bytes);
    const nlohmann::json states = run({ "preview", path, "search-hex", "4d 5a", "next", "step",
        "+1", "goto", "5000", "goto", "0x10", "key", "ctrl+a", "key", "escape" });
    // Seven actions give eight states, because the first is the preview before any action.
    ASSERT_EQ(states.size(), 8u);
    EXPECT_EQ(states[0]["totalPages"], 2);
    EXPECT_EQ(states[0]["selectedRange"], nlohmann::json::array({ 0, 0 }));
    // The search covers the page on view: the bytes at 4106 are on page 2, so page 1 has no match
    // until "next".
    EXPECT_EQ(states[1]["matchCount"], 0);
    EXPECT_EQ(states[2]["currentPage"], 2);
    // Matches count from the start of the page: 4106 - 4096 = 10.
    EXPECT_EQ(states[2]["matches"], nlohmann::json::array({ 10 }));
    EXPECT_EQ(states[2]["offsetRange"], "0x00001000 - 0x00001387");
    EXPECT_EQ(states[2]["pager"]["next"], false);
    EXPECT_EQ(states[3]["counter"], "1/1");
    EXPECT_EQ(states[3]["selectedRange"], nlohmann::json::array({ 10, 10 }));
    // 5000 equals the file size, one past the last offset, so the go-to stays open with its input
    // kept.
    EXPECT_EQ(states[4]["gotoOpen"], true);
    EXPECT_EQ(states[4]["gotoInput"], "5000");
    EXPECT_EQ(states[5]["currentPage"], 1);
    EXPECT_EQ(states[5]["selectedRange"], nlohmann::json::array({ 16, 16 }));
    EXPECT_EQ(states[5]["gotoOpen"], false);
    // Three reads match the pages shown: 1, then 2, then 1 again.
    EXPECT_EQ(states[5]["reads"], 3);
    EXPECT_EQ(states[6]["selectedRange"], nlohmann::json::array({ 0, 4095 }));
    EXPECT_EQ(states[7]["closed"], true);
}

TEST_F(BinaryProbe, InspectorTellsTheCardsStatusAndCopiesOfASelection)
{
    QByteArray bytes(8192, '\0');
    // The explicit length keeps the zero byte, at which a plain C string would end.
    bytes.replace(4096 + 16, 3, QByteArray("Hi\0", 3));
    const QString path = makeFile(bytes);

    const nlohmann::json one = run({ "inspector", path, "--page", "2", "--select", "16" });
    EXPECT_EQ(one["appearance"], "byte");
    EXPECT_EQ(one["cards"][0]["value"], "0x00001010 (4112)");
    EXPECT_EQ(one["status"], "当前光标: 0x00001010");
    EXPECT_EQ(one["copyByteHex"]["toast"], "已复制字节 Hex: 48");
    // A single byte has its own copy entry, so the range copy is null.
    EXPECT_TRUE(one["copyHex"].is_null());

    const nlohmann::json range = run({ "inspector", path, "--page", "2", "--select", "16", "18" });
    EXPECT_EQ(range["appearance"], "range");
    EXPECT_EQ(range["cards"][2]["value"], "Hi.");
    EXPECT_EQ(range["copyHex"]["text"], "48 69 00");
    // The card shows the zero byte as a dot, but the copied text keeps the real byte.
    EXPECT_EQ(range["copyText"]["text"], std::string("Hi\0", 3));
    EXPECT_EQ(range["copyText"]["toast"], "已复制 3 字节解码文本");
}
