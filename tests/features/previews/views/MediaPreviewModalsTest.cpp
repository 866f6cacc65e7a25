/*
 * Drives the PDF preview against files written on the spot: a twelve-page document for paging,
 * zoom and Escape, and two unreadable ones for the error text. Each test opens a path through the
 * shared state first and then shows a modal built on that state over a bare host widget. Loading
 * may still be running at that point, so the session is waited for before any label is read.
 */
#include "core/documents/PdfPreviewSession.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PdfPreviewModal.h"

#include "state/KeloState.h"

#include "core/ui/PaintedButton.h"
#include "core/ui/PdfPagesView.h"
#include "core/ui/StandardModalFooter.h"
#include "features/pdftools/PdfFixtures.h"
#include "support/Waiting.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MediaPreviewModalsTest : public ::testing::Test
{
protected:
    // The file is closed, and so flushed, when out leaves scope on return. ASSERT_TRUE would not
    // compile here, since it returns without a value.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // At 72 dots per inch one painter unit is one point, so the page is 300 units wide, the number
    // the zoom check multiplies by.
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
            // A writer starts on its first page, so a new one is due only from the second on;
            // otherwise the document would open with a blank page.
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

    // Members are destroyed from the last to the first: the host takes its modals with it before
    // the state they were built on goes, and the folder goes last.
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
    // 2 is the body of a loaded document; the unreadable files below expect 1.
    EXPECT_EQ(modal->shownBody(), 2);
    EXPECT_EQ(modal->pageIndicatorText(), QStringLiteral("第 1 / 12 页"));
    // The buttons stay enabled; at the first page the previous one leaves the page where it is.
    EXPECT_TRUE(modal->previousButton()->isEnabled());
    modal->previousButton()->click();
    EXPECT_EQ(modal->pageIndicatorText(), QStringLiteral("第 1 / 12 页"));
    EXPECT_TRUE(modal->session().isFitToWidth());
    // Fitted: the page is as wide as the viewport less its margins.
    EXPECT_NEAR(modal->session().zoom() * 300, modal->pagesView()->viewport()->width() - 32, 1.0);

    modal->nextButton()->click();
    modal->nextButton()->click();
    EXPECT_EQ(modal->pageIndicatorText(), QStringLiteral("第 3 / 12 页"));
    QScrollBar *bar = modal->pagesView()->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);

    // Here the scroll bar leads and the indicator follows; above, the buttons moved both.
    bar->setValue(bar->maximum());
    EXPECT_EQ(modal->pageIndicatorText(), QStringLiteral("第 12 / 12 页"));
    modal->nextButton()->click();
    EXPECT_EQ(modal->pageIndicatorText(), QStringLiteral("第 12 / 12 页"));
    bar->setValue(0);
    EXPECT_EQ(modal->pageIndicatorText(), QStringLiteral("第 1 / 12 页"));

    QTest::keyClick(modal, Qt::Key_Escape);
    EXPECT_FALSE(previews.isPdfPreviewModalOpen());
}

// A damaged PDF and one protected with qpdf show why they cannot be opened, not a spinner.
TEST_F(MediaPreviewModalsTest, AnUnreadablePdfShowsItsErrorInsteadOfASpinner)
{
    const QString locked = PdfFixtures::lockedCopy(
        pdf(QStringLiteral("open.pdf"), 2), folder.filePath(QStringLiteral("合同.pdf")), "pa55");
    const struct
    {
        QString path;
        QString error;
    } cases[] = {
        { file(QStringLiteral("bad.pdf"), "not a pdf"),
            QStringLiteral("无法打开此 PDF 文档: 文件已损坏或不是 PDF") },
        { locked, QStringLiteral("无法打开此 PDF 文档: 文件受密码保护") },
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.path.toStdString());
        state.openPreview(PreviewKind::pdf, expected.path);
        auto *pdfModal = show<PdfPreviewModal>();
        ASSERT_TRUE(TestSupport::waitFor([&] { return !pdfModal->session().isLoading(); }));
        ASSERT_TRUE(TestSupport::settle());
        EXPECT_EQ(pdfModal->shownBody(), 1);
        EXPECT_EQ(pdfModal->errorLabel()->text(), expected.error);
        EXPECT_TRUE(pdfModal->pageIndicatorText().isEmpty());
        // The host would otherwise keep this modal until the test ends, along with the next one.
        delete pdfModal;
    }
}
