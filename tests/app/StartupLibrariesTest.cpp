// What the window maps by its first frame: the libraries that only some features use (archives,
// workbooks' XML, digests, HEIF images, PDF documents, media, the web engine of the EPUB reader's
// chapters) are opened when first used, never at every start.
#include "support/Paths.h"
#include "support/ProbeProcess.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using TestSupport::waitForLine;

TEST(StartupLibraries, TheFirstFrameMapsNoLibraryThatOnlySomeFeaturesUse)
{
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    window.setProcessEnvironment(environment);
    window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
    ASSERT_TRUE(waitForLine(window, "first-paint")) << window.readAllStandardError().toStdString();

    QFile maps(QStringLiteral("/proc/%1/maps").arg(window.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library : { "libzip.so", "libxml2.so", "libcrypto.so", "libheif.so",
             "libQt6Pdf.so", "libqpdf.so", "libkelo-pdf.so", "libQt6Multimedia.so",
             "libkelo-media.so", "libQt6WebEngineCore.so", "libkelo-epub.so" })
        EXPECT_FALSE(mapped.contains(library)) << library << " is mapped at start";

    window.write("close\n");
    EXPECT_TRUE(window.waitForFinished(120000));
}

} // namespace
