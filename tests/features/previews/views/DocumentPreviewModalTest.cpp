/*
 * Tests the Word and PowerPoint previews over a window that also holds a text field. The fixture
 * points PATH at its temporary folder, so no converter is found and a file that exists ends in the
 * view's message about LibreOffice. A test first opens the preview in the state and then builds a
 * modal for the same kind. The key test sends its keys to the text field and not to the modal, to
 * show which of them the modal takes from the whole window.
 */
#include "features/previews/views/DocumentPreviewModal.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"

#include "state/KeloState.h"

#include "core/ui/DocumentPreviewView.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The window's previews over a host holding a text field, with no LibreOffice on PATH (the
// conversion itself is DocumentPreviewView's and the converter's test).
class DocumentPreviewModalTest : public ::testing::Test
{
protected:
    // The members exist before this body runs, so the folder can serve as PATH. The old value is
    // read before it is replaced, and the destructor puts it back for the tests that follow in the
    // same process.
    DocumentPreviewModalTest()
    {
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", folder.path().toLocal8Bit());
        host.resize(1200, 800);
        field = new QLineEdit(&host);
        host.show();
        field->setFocus();
        // Keyboard focus belongs to the active window, so the host is made active for the field to
        // really have it.
        QApplication::setActiveWindow(&host);
    }
    ~DocumentPreviewModalTest() override { qputenv("PATH", m_oldPath); }

    // The content is no real Office file; it only has to exist, as no conversion gets as far as
    // reading it.
    QString file(const QString &name)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("document");
        return path;
    }

    // Only builds and shows the modal: the caller must already have opened a preview of the same
    // kind in the state.
    DocumentPreviewModal *show(PreviewKind kind)
    {
        auto *modal = new DocumentPreviewModal(state, kind, &host);
        modal->setGeometry(host.rect());
        modal->show();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    QWidget host;
    QLineEdit *field = nullptr;

private:
    QByteArray m_oldPath;
};

// Counts the Escape presses that reach a widget.
class EscapeCounter final : public QObject
{
public:
    // The counter is a child of the widget it watches and is deleted with it.
    explicit EscapeCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    // Returns false so that the widget still gets the event. A press that is taken before it
    // reaches the widget does not arrive here, and so is not counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

} // namespace

TEST_F(DocumentPreviewModalTest, BothKindsShowTheFileOrTheirMissingNotice)
{
    struct Case
    {
        PreviewKind kind;
        const char *name;
        bool onDisk;
        const char *missing;
    };
    for (const Case &test : {
             Case { PreviewKind::document, "Report.docx", true, "Word 文档不存在或已被移动" },
             Case { PreviewKind::presentation, "deck.pps", true, "PPT 演示文稿不存在或已被移动" },
             Case { PreviewKind::document, "gone.docx", false, "Word 文档不存在或已被移动" },
             Case { PreviewKind::presentation, "gone.pptx", false, "PPT 演示文稿不存在或已被移动" },
         }) {
        const QString name = QString::fromUtf8(test.name);
        // For a file that is not on disk only the path is formed; nothing is written there.
        const QString path = test.onDisk ? file(name) : folder.filePath(name);
        state.openPreview(test.kind, path);
        DocumentPreviewModal *modal = show(test.kind);
        // The wording depends on the kind alone, so it is the same whether or not the file exists.
        EXPECT_EQ(modal->modalLook().missingMessage, QString::fromUtf8(test.missing));
        if (test.onDisk) {
            ASSERT_NE(modal->documentView(), nullptr) << test.name;
            EXPECT_EQ(modal->documentView()->url().toLocalFile(), path);
            // The view needs a moment to find out that it cannot convert, so its message is waited
            // for.
            ASSERT_TRUE(TestSupport::waitFor([&] {
                return modal->documentView()->shown() == DocumentPreviewView::Shown::message;
            }));
            EXPECT_TRUE(
                modal->documentView()->message().startsWith(QStringLiteral("未安装 LibreOffice")));
        } else {
            // Without a file no document view is made at all; the notice takes its place and names
            // the full path in one of its labels.
            EXPECT_EQ(modal->documentView(), nullptr) << test.name;
            EXPECT_TRUE(modal->missingNotice()->isVisible());
            const QList<QLabel *> labels = modal->missingNotice()->findChildren<QLabel *>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                [&](QLabel *label) { return label->text() == path; }));
        }
        // Closing clears both the open flag and the item in the view model but leaves the widget
        // to the test, which deletes it so that the next case starts with an empty host.
        modal->closePreview();
        EXPECT_FALSE(previews.isPreviewOpen(test.kind));
        EXPECT_FALSE(previews.previewItem(test.kind).has_value());
        delete modal;
    }
}

TEST_F(DocumentPreviewModalTest, CopyingThePathPutsThePlainPathOnTheClipboardForAWhile)
{
    const QString path = file(QStringLiteral("合同 v2.docx"));
    state.openPreview(PreviewKind::document, path);
    DocumentPreviewModal *modal = show(PreviewKind::document);
    modal->copyButton()->click();
    // The name has a space in it, yet the clipboard must hold the bare path, with no quotes and no
    // file URL.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
    EXPECT_TRUE(modal->isCopied());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已复制文件路径"));
    // The copied mark goes off by itself after a while; nothing here resets it.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !modal->isCopied(); }));
}

// Escape is taken from the whole window while a document preview shows, whatever has the focus
// and with any modifiers; other keys pass.
TEST_F(DocumentPreviewModalTest, EscapeClosesFromAnywhereAndOtherKeysPass)
{
    auto *escapes = new EscapeCounter(field);
    for (const Qt::KeyboardModifiers modifiers :
        { Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
            Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier) }) {
        state.openPreview(PreviewKind::presentation, file(QStringLiteral("deck.pptx")));
        DocumentPreviewModal *modal = show(PreviewKind::presentation);
        EXPECT_TRUE(modal->keyMonitor()->isMonitoring());
        field->setFocus();
        // The field outlives the rounds: without this, the second round would read "abab".
        field->clear();
        QTest::keyClicks(field, QStringLiteral("ab"));
        EXPECT_EQ(field->text(), QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_Escape, modifiers);
        EXPECT_FALSE(previews.isPptPreviewModalOpen());
        // Zero means that the field did not see the key at all, not merely that it ignored it.
        EXPECT_EQ(escapes->count, 0);
        // Hiding alone must end the monitoring, before the modal is deleted.
        modal->hide();
        EXPECT_FALSE(modal->keyMonitor()->isMonitoring());
        delete modal;
    }

    // Once closed, Escape reaches the field again.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    // This also proves the counter works: without it, the zeros above could come from a filter
    // that sees nothing.
    EXPECT_EQ(escapes->count, 1);
}
