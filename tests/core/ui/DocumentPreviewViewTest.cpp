/*
 * Tests the preview from setUrl() to the pages on view, with a shell script standing in for the
 * converter program. The view asks the converter for a PDF, the converter runs the script found on
 * PATH, and the script copies a PDF made beforehand. The result arrives later, so the tests wait
 * until the view has settled before they check it. The script's log tells how often a conversion
 * really ran.
 */
#include "core/ui/DocumentPreviewView.h"

#include "core/documents/OfficeDocumentConverter.h"
#include "core/documents/PdfPreviewSession.h"

#include "support/Waiting.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A stand-in for soffice on PATH: it counts its runs and writes a PDF of as many pages as the
// document's name says ("three.docx": 3); a name holding "slow" hangs until killed.
class DocumentPreviewViewTest : public ::testing::Test
{
protected:
    DocumentPreviewViewTest()
    {
        m_oldPath = qgetenv("PATH");
        // Replaces PATH instead of extending it, so an installed soffice cannot be picked up. It
        // applies to the whole process, hence the restore in the destructor.
        qputenv("PATH", bin.path().toLocal8Bit());
        for (int pages : { 1, 3 })
            writePdf(bin.filePath(QStringLiteral("%1.pdf").arg(pages)), pages);
        const QByteArray folder = QFile::encodeName(bin.path());
        QFile script(bin.filePath(QStringLiteral("soffice")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The script takes the word after --outdir as the folder and the last argument as the
        // document. For "three.docx" the base is "three", so 3.pdf is copied to three.pdf in that
        // folder. It sets its own PATH first, because the test's PATH has no basename, sleep or
        // cp.
        script.write("#!/bin/sh\nPATH=/usr/bin:/bin\necho run >> '" + folder
            + "/runs.txt'\n"
              "out=''; last=''\n"
              "while [ $# -gt 0 ]; do\n"
              "  if [ \"$1\" = --outdir ]; then shift; out=\"$1\"; fi\n"
              "  last=\"$1\"; shift\n"
              "done\n"
              "base=$(basename \"$last\"); base=\"${base%.*}\"\n"
              "case \"$base\" in *slow*) sleep 600;; esac\n"
              "pages=1; case \"$base\" in *three*) pages=3;; esac\n"
              "cp '"
            + folder + "/'$pages.pdf \"$out/$base.pdf\"\n");
        script.close();
        // A newly written file is not executable, so the script could not be started without this.
        script.setPermissions(QFile::ExeOwner | QFile::ReadOwner);
    }
    ~DocumentPreviewViewTest() override { qputenv("PATH", m_oldPath); }

    static void writePdf(const QString &path, int pages)
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // The writer starts with a page already open; a break before the first would leave a
            // blank one. Three pages take two breaks.
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(20, 40), QStringLiteral("Page %1").arg(page + 1));
        }
    }

    // The content is no real document, as the script looks only at the name.
    QUrl document(const QString &name)
    {
        const QString path = docs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("document");
        return QUrl::fromLocalFile(path);
    }

    int runs() const
    {
        QFile file(bin.filePath(QStringLiteral("runs.txt")));
        // The script creates the log on its first run, so no file means no runs.
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // Both end states count, so a failed conversion ends the wait at once instead of running into
    // the timeout.
    static bool settled(const DocumentPreviewView &view)
    {
        return view.shown() == DocumentPreviewView::Shown::pages
            || view.shown() == DocumentPreviewView::Shown::message;
    }

    QTemporaryDir bin;
    QTemporaryDir docs;
    // Declared after the folders and so destroyed before them, while its files still exist.
    OfficeDocumentConverter converter;

private:
    QByteArray m_oldPath;
};

} // namespace

TEST_F(DocumentPreviewViewTest, ConvertsThenShowsThePagesAndTheSameUrlAgainDoesNothing)
{
    DocumentPreviewView view(converter);
    view.resize(600, 500);
    view.show();
    EXPECT_EQ(view.shown(), DocumentPreviewView::Shown::nothing);
    const QUrl url = document(QStringLiteral("three.docx"));
    view.setUrl(url);
    EXPECT_EQ(view.shown(), DocumentPreviewView::Shown::converting);
    ASSERT_TRUE(TestSupport::waitFor([&] { return settled(view); }));
    EXPECT_EQ(view.shown(), DocumentPreviewView::Shown::pages);
    EXPECT_EQ(view.session().pageCount(), 3);

    // Created after the pages are shown, so it counts only what the repeated setUrl() causes.
    QSignalSpy shownChanges(&view, &DocumentPreviewView::shownChanged);
    view.setUrl(url);
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(shownChanges.count(), 0);
    EXPECT_EQ(view.shown(), DocumentPreviewView::Shown::pages);
    EXPECT_EQ(runs(), 1);
}

TEST_F(DocumentPreviewViewTest, OnlyTheUrlStillShownGetsItsPagesAndTheEarlierRunIsStopped)
{
    DocumentPreviewView view(converter);
    view.setUrl(document(QStringLiteral("slow one.docx")));
    // Without this wait the second document could arrive before there is a run to stop.
    ASSERT_TRUE(TestSupport::waitFor([&] { return converter.runningProcessId() != 0; }));
    const qint64 slow = converter.runningProcessId();
    const QUrl second = document(QStringLiteral("three.pptx"));
    view.setUrl(second);
    ASSERT_TRUE(TestSupport::waitFor([&] { return settled(view); }));
    EXPECT_EQ(view.shown(), DocumentPreviewView::Shown::pages);
    // The path ties the pages to the second document, which their mere presence would not.
    EXPECT_EQ(view.session().path(), OfficeDocumentConverter::cachedPdfPath(second.toLocalFile()));
    EXPECT_NE(converter.runningProcessId(), slow);
}

TEST_F(DocumentPreviewViewTest, WhatCannotBeConvertedShowsTheMessage)
{
    qputenv("PATH", docs.path().toLocal8Bit()); // no LibreOffice
    DocumentPreviewView view(converter);
    view.setUrl(document(QStringLiteral("report.docx")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return settled(view); }));
    EXPECT_EQ(view.message(), OfficeDocumentConverter::missingProgramMessage());
}
