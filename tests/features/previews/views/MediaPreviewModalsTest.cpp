#include "features/previews/ImagePreviewSession.h"
#include "features/previews/PdfPreviewSession.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/ImagePreviewModal.h"
#include "features/previews/views/PdfPreviewModal.h"

#include "state/KeloState.h"

#include "core/ui/PaintedButton.h"
#include "support/Waiting.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MediaPreviewModalsTest : public ::testing::Test
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QString pdf(const QString &name, int pageCount)
    {
        const QString path = folder.filePath(name);
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(
            QPageSize(QSizeF(300, 400), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(20, 40), QStringLiteral("Page %1").arg(page + 1));
        }
        painter.end();
        return path;
    }

    template<typename Modal, typename... More> Modal *show(More... more)
    {
        host.resize(1200, 800);
        auto *modal = new Modal(state, more..., &host);
        modal->setGeometry(host.rect());
        host.show();
        modal->show();
        modal->setFocus();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    QWidget host;
};

} // namespace

TEST_F(MediaPreviewModalsTest, PdfPagesFollowTheButtonsAndTheScroll)
{
    state.openPreview(PreviewKind::pdf, pdf(QStringLiteral("twelve.pdf"), 12));
    auto *modal = show<PdfPreviewModal>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !modal->session().isLoading(); }));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(modal->shownBody(), 2);
    EXPECT_EQ(modal->pageLabel()->text(), QStringLiteral("1 / 12"));
    EXPECT_FALSE(modal->previousButton()->isEnabled());
    EXPECT_TRUE(modal->session().isFitToWidth());
    // Fitted: the page is as wide as the viewport less its margins.
    EXPECT_NEAR(modal->session().zoom() * 300,
        modal->scrollArea()->viewport()->width() - 32, 1.0);

    modal->nextButton()->click();
    modal->nextButton()->click();
    EXPECT_EQ(modal->pageLabel()->text(), QStringLiteral("3 / 12"));
    EXPECT_TRUE(modal->previousButton()->isEnabled());
    QScrollBar *bar = modal->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);

    bar->setValue(bar->maximum());
    EXPECT_EQ(modal->pageLabel()->text(), QStringLiteral("12 / 12"));
    EXPECT_FALSE(modal->nextButton()->isEnabled());
    bar->setValue(0);
    EXPECT_EQ(modal->pageLabel()->text(), QStringLiteral("1 / 12"));

    QTest::keyClick(modal, Qt::Key_Escape);
    EXPECT_FALSE(previews.isPdfPreviewModalOpen());
}

TEST_F(MediaPreviewModalsTest, UnreadableFilesShowTheirErrorInsteadOfASpinner)
{
    state.openPreview(PreviewKind::pdf, file(QStringLiteral("bad.pdf"), "not a pdf"));
    auto *pdfModal = show<PdfPreviewModal>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !pdfModal->session().isLoading(); }));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(pdfModal->shownBody(), 1);
    EXPECT_TRUE(pdfModal->errorLabel()->text().startsWith(QStringLiteral("无法打开此 PDF 文档: ")));
    delete pdfModal;

    state.openPreview(PreviewKind::image, file(QStringLiteral("bad.png"), "not a picture"));
    auto *imageModal = show<ImagePreviewModal>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !imageModal->session().isLoading(); }));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(imageModal->shownBody(), 1);
    EXPECT_EQ(imageModal->errorLabel()->text(), QStringLiteral("无法读取此图片"));
}

TEST_F(MediaPreviewModalsTest, ImageShowsItsSizeZoomsOnDoubleClickAndClosesOnEscape)
{
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    state.openPreview(PreviewKind::image, path);
    auto *modal = show<ImagePreviewModal>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !modal->session().isLoading(); }));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(modal->shownBody(), 2);
    EXPECT_TRUE(modal->infoLabel()->text().startsWith(QStringLiteral("120 × 80")));
    EXPECT_EQ(modal->picture()->minimumSize(), QSize(120, 80));

    QTest::mouseDClick(modal->picture(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(modal->session().zoom(), 2.0);
    EXPECT_EQ(modal->picture()->minimumSize(), QSize(240, 160));

    QTest::keyClick(modal, Qt::Key_Escape);
    EXPECT_FALSE(previews.isGalleryImagePreviewOpen());
}

TEST_F(MediaPreviewModalsTest, ADocumentShowsThePagesLibreOfficeMadeOrWhyNot)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir bin;
    qputenv("PATH", bin.path().toLocal8Bit());

    // No LibreOffice: the message naming the packages, with 外部打开.
    state.openPreview(PreviewKind::document, file(QStringLiteral("合同.docx"), "docx"));
    auto *missing = show<PdfPreviewModal>(PreviewKind::document);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !missing->isConverting(); }));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(missing->shownBody(), 1);
    EXPECT_TRUE(missing->errorLabel()->text().startsWith(QStringLiteral("未安装 LibreOffice")));
    delete missing;

    // A stand-in converter that writes a three-page PDF.
    const QString made = pdf(QStringLiteral("made.pdf"), 3);
    QFile script(bin.filePath(QStringLiteral("soffice")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nout=''; last=''\n"
                 "while [ $# -gt 0 ]; do\n  if [ \"$1\" = --outdir ]; then shift; out=\"$1\"; fi\n"
                 "  last=\"$1\"; shift\ndone\nbase=$(basename \"$last\"); base=\"${base%.*}\"\n"
                 "cp '" + QFile::encodeName(made) + "' \"$out/$base.pdf\"\n");
    script.close();
    script.setPermissions(QFile::ExeOwner | QFile::ReadOwner);
    state.openPreview(PreviewKind::presentation, file(QStringLiteral("发布会.pptx"), "pptx"));
    auto *modal = show<PdfPreviewModal>(PreviewKind::presentation);
    if (modal->isConverting()) {
        EXPECT_EQ(modal->loadingLabel()->text(), QStringLiteral("正在生成文档预览..."));
        EXPECT_EQ(modal->shownBody(), 0);
    }
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return !modal->isConverting() && !modal->session().isLoading(); }));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(modal->shownBody(), 2);
    EXPECT_EQ(modal->pageLabel()->text(), QStringLiteral("1 / 3"));
    QTest::keyClick(modal, Qt::Key_Escape);
    EXPECT_FALSE(previews.isPptPreviewModalOpen());
    qputenv("PATH", oldPath);
}
