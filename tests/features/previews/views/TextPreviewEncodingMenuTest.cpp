// The text preview's encoding menu shows its header "当前检测编码: …" as text, as every menu
// section's header is drawn.
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/TextPreviewModal.h"

#include "state/KeloState.h"

#include "core/Theme.h"
#include "support/Ink.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(TextPreviewEncodingMenu, ItsHeaderIsDrawnAsText)
{
    // Set before any widget exists, so that the menu is drawn in the light colours the ink is
    // measured against.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("plain text\n");
    // The file object lives on to the end of the test, so it must be closed here for the bytes to
    // reach the disk before the read.
    out.close();

    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    auto &previews = state.viewModel<PreviewsViewModel>();
    state.openPreview(PreviewKind::text, path);
    ASSERT_TRUE(TestSupport::waitFor([&] { return previews.readsInFlight() == 0; }));
    QWidget host;
    host.resize(1200, 800);
    auto *modal = new TextPreviewModal(state, &host);
    modal->setGeometry(host.rect());
    // Showing the host shows the modal as well, as a child created before it.
    host.show();
    ASSERT_TRUE(TestSupport::settle());

    QMenu *menu = modal->openEncodingMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    TestSupport::settle();
    TestSupport::saveScreenshot(menu, QStringLiteral("text-preview-encoding-menu-light"));
    // value(0) gives null for an empty menu, where at(0) would be out of range.
    QAction *header = menu->actions().value(0);
    ASSERT_TRUE(header && header->isSeparator());
    EXPECT_EQ(header->text(), QStringLiteral("当前检测编码: UTF-8"));
    const QRect ink
        = TestSupport::inkBounds(menu, menu->actionGeometry(header), Theme::cardBackground());
    // A separator drawn as a bare line is only a pixel or two high; glyphs need more. The width
    // must also reach 60% of the text's own, which leaves room for a smaller header font.
    EXPECT_GE(ink.height(), 7) << "only a line where the header is";
    EXPECT_GT(ink.width(), QFontMetricsF(menu->font()).horizontalAdvance(header->text()) * 0.6);
    menu->close();
}
