/*
 * Checks the conversion of office documents to PDF, mostly against small shell scripts that take
 * the place of LibreOffice. The fixture points PATH at a temporary folder, and a test installs a
 * script there before it converts. The scripts leave traces in that folder (arguments, runs,
 * process ids), which the tests read back to learn what was started and how. Conversions answer
 * through a callback, so the fixture's convert waits for the answer and returns it. The last test
 * stands outside the fixture and needs a real LibreOffice on the normal PATH.
 */
#include "core/documents/OfficeDocumentConverter.h"

#include "core/pdf/PdfPages.h"
#include "platform/RegularFile.h"

#include "support/Paths.h"
#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder on PATH holding a stand-in for soffice: it records its arguments, one a line, and
// writes a PDF named after the document into --outdir (or sleeps, with a child, when asked).
class OfficeDocumentConverterTest : public ::testing::Test
{
protected:
    // PATH is replaced, not extended, so an installed LibreOffice cannot be found by accident. The
    // members are built before this body runs, so the tests rely on the program being looked up
    // later than the converter's construction.
    OfficeDocumentConverterTest()
    {
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        // The PDF that the scripts copy as their result. The painter is declared after the writer
        // and so is destroyed first, which finishes the file before any test body runs.
        QPdfWriter writer(bin.filePath(QStringLiteral("sample.pdf")));
        QPainter painter(&writer);
        painter.drawText(QPointF(20, 40), QStringLiteral("converted"));
    }
    // The environment belongs to the whole process: left changed, it would hide LibreOffice from
    // the tests that run after this one.
    ~OfficeDocumentConverterTest() override { qputenv("PATH", m_oldPath); }

    void installProgram(const QString &name, const QByteArray &body)
    {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script sets a PATH of its own because the one it inherits holds only the test's
        // folder, where cp, basename and the like are not found.
        script.write("#!/bin/sh\nPATH=/usr/bin:/bin\n" + body);
        // Closed before anything runs it: the text has to be written out, and Linux refuses to
        // execute a file still open for writing.
        script.close();
        script.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    }

    // The script overwrites args.txt, so it describes the latest run, and adds a line to runs.txt,
    // so that one counts them all. It takes the value after --outdir as the target folder and the
    // last argument as the document, then swaps the extension: slides.pptx gives slides.pdf.
    void installConverter(const QString &name = QStringLiteral("soffice"))
    {
        const QByteArray folder = QFile::encodeName(bin.path());
        installProgram(name,
            "printf '%s\\n' \"$@\" > '" + folder
                + "/args.txt'\n"
                  "echo run >> '"
                + folder
                + "/runs.txt'\n"
                  "out=''; last=''\n"
                  "while [ $# -gt 0 ]; do\n"
                  "  if [ \"$1\" = --outdir ]; then shift; out=\"$1\"; fi\n"
                  "  last=\"$1\"; shift\n"
                  "done\n"
                  "base=$(basename \"$last\"); base=\"${base%.*}\"\n"
                  "cp '"
                + folder + "/sample.pdf' \"$out/$base.pdf\"\n");
    }

    // Calling it again with the same name replaces the content, which is how a test changes a
    // document. The file is flushed and closed as the function returns, before a conversion can
    // read it.
    QString document(const QString &name, const QByteArray &bytes = "document")
    {
        const QString path = docs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // If no answer comes in time the test is marked as failed and a default result is returned, so
    // the caller goes on without reading an empty optional.
    OfficeDocumentConverter::Result convert(const QString &path)
    {
        std::optional<OfficeDocumentConverter::Result> got;
        converter.convert(path, &context,
            [&got](const OfficeDocumentConverter::Result &result) { got = result; });
        EXPECT_TRUE(TestSupport::waitFor([&got] { return got.has_value(); }));
        return got.value_or(OfficeDocumentConverter::Result {});
    }

    // One line is one run. No file means that the script never ran, which counts as 0 and is not
    // an error.
    int runs() const
    {
        QFile file(bin.filePath(QStringLiteral("runs.txt")));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // Splits at line breaks, so it holds for arguments that contain none, and empty arguments are
    // dropped.
    QStringList arguments() const
    {
        QFile file(bin.filePath(QStringLiteral("args.txt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir bin;
    QTemporaryDir docs;
    QObject context;
    OfficeDocumentConverter converter;

private:
    QByteArray m_oldPath;
};

} // namespace

TEST_F(OfficeDocumentConverterTest, WithoutLibreOfficeTheMessageNamesThePackages)
{
    // The folder on PATH holds only sample.pdf at this point, so neither program name can be
    // found.
    EXPECT_TRUE(OfficeDocumentConverter::findProgram().isEmpty());
    const auto result = convert(document(QStringLiteral("report.docx")));
    EXPECT_TRUE(result.pdfPath.isEmpty());
    EXPECT_EQ(result.error, OfficeDocumentConverter::missingProgramMessage());
    EXPECT_TRUE(result.error.contains(QStringLiteral("libreoffice-writer-nogui")));
}

TEST_F(OfficeDocumentConverterTest, ConvertsOnceThenAnswersFromTheCacheUntilTheFileChanges)
{
    installConverter(QStringLiteral("libreoffice")); // soffice missing: the other name serves
    const QString path = document(QStringLiteral("slides.pptx"));
    auto result = convert(path);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_FALSE(result.fromCache);
    EXPECT_TRUE(QFileInfo::exists(result.pdfPath));
    EXPECT_EQ(result.pdfPath, OfficeDocumentConverter::cachedPdfPath(path));
    EXPECT_TRUE(
        result.pdfPath.startsWith(QDir::homePath() + QStringLiteral("/.cache/Kelo/documents/")));
    const QStringList args = arguments();
    // Stops the test here if there are fewer, since the reads by index below need the entries to
    // exist.
    ASSERT_GE(args.size(), 10);
    EXPECT_EQ(
        args.mid(0, 4), (QStringList { "--headless", "--norestore", "--nolockcheck", "--nologo" }));
    EXPECT_TRUE(args.at(4).startsWith(QStringLiteral("-env:UserInstallation=file:///")));
    // A profile of this conversion's own, gone with its temporary folder.
    EXPECT_TRUE(args.at(4).contains(QStringLiteral("/.cache/Kelo/documents/convert-")));
    EXPECT_TRUE(args.at(4).endsWith(QStringLiteral("/profile")));
    EXPECT_EQ(args.last(), path);
    // Nothing is left beside the cached PDF.
    EXPECT_EQ(QDir(QFileInfo(result.pdfPath).absolutePath())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                  .size(),
        1);

    result = convert(path);
    EXPECT_TRUE(result.fromCache);
    // The second answer has to come without starting the program: the count stays at 1.
    EXPECT_EQ(runs(), 1);

    // The length changes too, from 8 bytes to 26, so the change can be seen even if both writes
    // fall on the same timestamp.
    document(QStringLiteral("slides.pptx"), "a longer, changed document");
    result = convert(path);
    EXPECT_FALSE(result.fromCache);
    EXPECT_EQ(runs(), 2);
}

TEST_F(OfficeDocumentConverterTest, AFileNameIsOnlyEverAnArgument)
{
    installConverter();
    // If a shell ever read this name, the quotes would break it up and one of the touch commands
    // would leave a file behind.
    const QString path
        = document(QStringLiteral("it's \"q\" $(touch pwned) ; touch pwned2 `touch pwned3`.docx"));
    const auto result = convert(path);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(arguments().last(), path);
    // The commands name relative paths, so a file would land in the working directory of whatever
    // ran them; the documents' folder and the test's own directory are both looked at.
    for (const char *name : { "pwned", "pwned2", "pwned3" }) {
        EXPECT_FALSE(QFileInfo::exists(docs.filePath(QString::fromLatin1(name))));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QString::fromLatin1(name))));
    }
}

TEST_F(OfficeDocumentConverterTest, ConversionsOfTwoProgramsAtOnceEachHaveAProfileOfTheirOwn)
{
    // As LibreOffice does, the stand-in refuses a profile another instance holds; each holds its
    // own until both have started, so the two runs overlap.
    const QByteArray folder = QFile::encodeName(bin.path());
    // Making the .busy folder is the lock: mkdir fails if it exists, and the script then exits
    // with 81. It is never removed, so sharing a profile fails even when the runs do not overlap.
    // Each run then waits for two lines in started.txt, for at most 200 * 0.05 = 10 seconds, so a
    // lone run still ends.
    installProgram(QStringLiteral("soffice"),
        "out=''; last=''; profile=''\n"
        "while [ $# -gt 0 ]; do\n"
        "  case \"$1\" in -env:UserInstallation=file://*) "
        "profile=\"${1#-env:UserInstallation=file://}\";; esac\n"
        "  if [ \"$1\" = --outdir ]; then shift; out=\"$1\"; fi\n"
        "  last=\"$1\"; shift\n"
        "done\n"
        "mkdir -p \"$(dirname \"$profile\")\"\n"
        "mkdir \"$profile.busy\" || exit 81\n"
        "echo started >> '"
            + folder
            + "/started.txt'\n"
              "for i in $(seq 200); do\n"
              "  [ \"$(wc -l < '"
            + folder
            + "/started.txt')\" -ge 2 ] && break; sleep 0.05\n"
              "done\n"
              "base=$(basename \"$last\"); base=\"${base%.*}\"\n"
              "cp '"
            + folder + "/sample.pdf' \"$out/$base.pdf\"\n");
    // Two converters stand for the window and kelo-probe, each running one at a time.
    OfficeDocumentConverter other;
    std::optional<OfficeDocumentConverter::Result> first;
    std::optional<OfficeDocumentConverter::Result> second;
    // Both are started before either is waited for. The fixture's convert would wait for the first
    // to end, and the runs would never meet.
    converter.convert(document(QStringLiteral("a.docx")), &context,
        [&first](const OfficeDocumentConverter::Result &result) { first = result; });
    other.convert(document(QStringLiteral("b.docx")), &context,
        [&second](const OfficeDocumentConverter::Result &result) { second = result; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return first && second; }));
    EXPECT_TRUE(first->error.isEmpty()) << first->error.toStdString();
    EXPECT_TRUE(second->error.isEmpty()) << second->error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first->pdfPath));
    EXPECT_TRUE(QFileInfo::exists(second->pdfPath));
}

TEST_F(OfficeDocumentConverterTest, ATimeoutKillsTheWholeGroupAndSaysSo)
{
    const QByteArray folder = QFile::encodeName(bin.path());
    // The program and a helper it starts both hang; each writes its process id.
    installProgram(QStringLiteral("soffice"),
        "sleep 600 & echo $! > '" + folder + "/child.txt'\necho $$ > '" + folder
            + "/parent.txt'\nwait\n");
    // Far below the 600 seconds of the sleep, so only the time limit can end this run. The
    // script's closing wait keeps the shell itself alive beside its child.
    converter.setTimeoutMs(300);
    const auto result = convert(document(QStringLiteral("slow.docx")));
    EXPECT_EQ(result.error, QStringLiteral("文档预览生成失败: 转换超时"));
    EXPECT_FALSE(converter.isBusy());
    // The child is the telling case: ending only the started shell would leave the sleep running.
    for (const char *name : { "child.txt", "parent.txt" }) {
        QFile file(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
        // Text that is no number reads as 0, and kill with 0 would address the test's own process
        // group, not one process. Signal 0 below sends nothing and only asks whether the process
        // exists.
        ASSERT_GT(pid, 0);
        // Gone (a zombie of the test's own child is reaped by QProcess).
        EXPECT_TRUE(TestSupport::waitFor([pid] { return ::kill(pid, 0) != 0; }, 10000)) << name;
    }
}

// A FIFO named like a document would hold LibreOffice till the time limit: it never runs. A name
// in GBK bytes cannot be an argument: LibreOffice is given a link of the conversion's own.
TEST_F(OfficeDocumentConverterTest, AFifoIsRefusedAndANameInGbkIsReadThroughALink)
{
    installConverter();
    const QString pipe = docs.filePath(QStringLiteral("pipe.docx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(convert(pipe).error, QStringLiteral("文档预览生成失败: 不是普通文件"));
    // The refusal comes before any program is started, not from a run that failed.
    EXPECT_EQ(runs(), 0);

    // Kept as raw bytes because they are not valid UTF-8. The file is first made under a plain
    // name and then renamed with the system call, since Qt's own file names could not express the
    // new one.
    const QByteArray native = QFile::encodeName(docs.path()) + "/\xb1\xa8\xb8\xe6.docx";
    ASSERT_EQ(::rename(QFile::encodeName(document(QStringLiteral("made.docx"))).constData(),
                  native.constData()),
        0);
    const QString path = RegularFile::decodeName(native);
    const auto result = convert(path);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The cache goes by the document's own path and not by the link's, so the second conversion of
    // the same path finds it.
    EXPECT_EQ(result.pdfPath, OfficeDocumentConverter::cachedPdfPath(path));
    // The link keeps the extension of the document.
    EXPECT_TRUE(arguments().last().endsWith(QStringLiteral("/source.docx")));
    EXPECT_TRUE(convert(path).fromCache);
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

TEST_F(OfficeDocumentConverterTest, AFailedRunGivesTheReason)
{
    // The reason is printed to standard output; the expected message is the general prefix
    // followed by that line.
    installProgram(
        QStringLiteral("soffice"), "echo 'Error: source file could not be loaded'\nexit 1\n");
    const auto result = convert(document(QStringLiteral("broken.docx")));
    EXPECT_EQ(
        result.error, QStringLiteral("文档预览生成失败: Error: source file could not be loaded"));
    EXPECT_TRUE(result.pdfPath.isEmpty());
}

// LibreOffice itself, on a document and a presentation it made (tests/fixtures/previews): one
// conversion each, and the document's second preview from the cache.
TEST(OfficeDocumentConversionTest, LibreOfficeConvertsADocumentAndAPresentation)
{
    // Needs the normal PATH, which the fixture's destructor puts back after each of its tests.
    ASSERT_FALSE(OfficeDocumentConverter::findProgram().isEmpty())
        << "LibreOffice is missing: scripts/install-deps.sh installs it";
    QTemporaryDir folder;
    OfficeDocumentConverter converter;
    QObject context;
    const auto convert = [&](const QString &path) {
        std::optional<OfficeDocumentConverter::Result> got;
        converter.convert(path, &context,
            [&got](const OfficeDocumentConverter::Result &result) { got = result; });
        // A real conversion takes far longer than the script's, hence a limit of two minutes.
        EXPECT_TRUE(TestSupport::waitFor([&got] { return got.has_value(); }, 120'000));
        return got.value_or(OfficeDocumentConverter::Result {});
    };
    struct Case
    {
        const char *name;
        int pages;
    };
    for (const Case &test : { Case { "report.docx", 1 }, Case { "slides.pptx", 2 } }) {
        const QString name = QString::fromLatin1(test.name);
        // A name with a space, as a download often has.
        const QString path = folder.filePath(QStringLiteral("my ") + name);
        ASSERT_TRUE(
            QFile::copy(TestSupport::fixturePath(QStringLiteral("previews/") + name), path));
        const auto result = convert(path);
        ASSERT_TRUE(result.error.isEmpty()) << test.name << ": " << result.error.toStdString();
        EXPECT_FALSE(result.fromCache);
        const PdfPages::Document pdf(result.pdfPath);
        EXPECT_EQ(pdf.pageCount(), test.pages) << test.name;
        // By the time the answer is given, the converter no longer reports a running process.
        EXPECT_EQ(converter.runningProcessId(), 0);
    }
    const auto again = convert(folder.filePath(QStringLiteral("my report.docx")));
    EXPECT_TRUE(again.fromCache);
    EXPECT_TRUE(again.error.isEmpty());

    // A name in Latin-1 bytes: LibreOffice reads it through the link it is given.
    const QByteArray native = QFile::encodeName(folder.path()) + "/r\xe9sum\xe9.docx";
    ASSERT_EQ(
        ::rename(QFile::encodeName(folder.filePath(QStringLiteral("my report.docx"))).constData(),
            native.constData()),
        0);
    const auto odd = convert(RegularFile::decodeName(native));
    ASSERT_TRUE(odd.error.isEmpty()) << odd.error.toStdString();
    EXPECT_EQ(PdfPages::Document(odd.pdfPath).pageCount(), 1);
    ::unlink(native.constData());
}
