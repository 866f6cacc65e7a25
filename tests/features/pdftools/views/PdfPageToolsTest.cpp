// The PDF-to-image and watermark pages on their shared frame: loading by drop, the file button,
// the run button, the progress block, the watermark switch, slider and menus, and the sketch.
#include "features/pdftools/views/PdfFileCard.h"
#include "features/pdftools/views/PdfImageModeCard.h"
#include "features/pdftools/views/PdfProgressBlock.h"
#include "features/pdftools/views/PdfToImageView.h"
#include "features/pdftools/views/PdfWatermarkSketch.h"
#include "features/pdftools/views/PdfWatermarkView.h"

#include "features/pdftools/PdfFixtures.h"
#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/PdfToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the PDF-to-image and watermark pages as shown widgets over one view model that lives in
// the fixture's state. Each test builds its own view on that view model, acts through the widgets
// or the view model, and then reads the other side. A menu, slider or typed key reaches the view
// model at once, while labels, titles and the sketch are read after refresh() or after the event
// loop has settled. Loading and export run in the background, so tests wait on idle() before they
// look at results.
class PdfPageTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty hook stands in here, so a call to it during a test has no outside effect.
        vm().onReveal = [](const QString &) {};
        // Only a visible toast is recorded, so a change that hides one adds nothing. The list
        // keeps earlier messages after a later toast has replaced them on screen.
        QObject::connect(&state, &KeloState::toastChanged, &state, [this] {
            if (state.isToastVisible())
                toasts << state.toastMessage();
        });
    }

    PdfToolsViewModel &vm() { return state.viewModel<PdfToolsViewModel>(); }
    // Callers wrap the result in ASSERT_TRUE, so a test stops when the wait fails instead of
    // reading half-finished state.
    bool idle()
    {
        return TestSupport::waitFor([this] { return vm().workInFlight() == 0; });
    }
    QUrl pdf(const QString &name, int pages)
    {
        return QUrl::fromLocalFile(PdfFixtures::makePdf(folder.path(), name, pages));
    }

    // Events go to the view itself, with the target giving only the position. With release set to
    // false the drag stays hovering, which lets a test look at the highlighted state.
    static void drop(QWidget *view, QWidget *target, const QList<QUrl> &urls, bool release = true)
    {
        // The events hold just a pointer to this stack object. That works because sendEvent
        // delivers before it returns.
        QMimeData data;
        data.setUrls(urls);
        // The target must lie inside the view for this mapping. A 200 × 40 button at (900, 600)
        // gives the point (999, 619).
        const QPoint at = target->mapTo(view, target->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &enter);
        if (!release)
            return;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &dropped);
    }

    // Declared before the state and so destroyed after it: the files outlast the view model that
    // reads them.
    QTemporaryDir folder;
    KeloState state { { PdfToolsFeature::model() } };
    QStringList toasts;
};

TEST_F(PdfPageTools, DropsLoadOneFileEachAndTheLastGoodOneStays)
{
    PdfToImageView view(vm(), state);
    view.resize(1100, 700);
    view.show();
    // Waiting for exposure gives the widgets their real geometry, which drop() needs to work out
    // its position.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.isLoaded());
    EXPECT_EQ(view.fileButtonText(), QStringLiteral("选取 PDF..."));
    EXPECT_FALSE(view.runButton()->isEnabled());
    EXPECT_EQ(view.runButton()->fillColor(), Theme::textTertiary());

    // Over the options column: the drop zone lights up.
    drop(&view, view.runButton(), { pdf(QStringLiteral("a.pdf"), 2) }, false);
    EXPECT_TRUE(view.dropZone()->isTargeted());
    // The .txt path sits between two PDFs and is not created on disk. It must raise the toast
    // without stopping c.pdf behind it from loading.
    drop(&view, view.runButton(),
        { pdf(QStringLiteral("a.pdf"), 2),
            QUrl::fromLocalFile(folder.path() + QStringLiteral("/b.txt")),
            pdf(QStringLiteral("c.pdf"), 3) });
    // Checked before the wait: the highlight ends with the drop, not with the end of loading.
    EXPECT_FALSE(view.dropZone()->isTargeted());
    ASSERT_TRUE(idle());
    TestSupport::settle();
    EXPECT_EQ(vm().pdfToImageSourceItem()->fileName, QStringLiteral("c.pdf"));
    EXPECT_TRUE(toasts.contains(QStringLiteral("请选择有效的 .pdf 格式文件")));
    EXPECT_TRUE(view.isLoaded());
    EXPECT_EQ(view.fileButtonText(), QStringLiteral("更换文档..."));
    // Only the first two texts are compared. The count of 3 also tells c.pdf from a.pdf, which has
    // 2 pages.
    EXPECT_EQ(view.fileCard()->infoTexts().mid(0, 2),
        (QStringList { QStringLiteral("c.pdf"), QStringLiteral("3 页待转换") }));
    EXPECT_TRUE(view.runButton()->isEnabled());
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("导出所有页面图片"));

    // The mode menu changes the hint, the card and the title at once.
    view.modeMenu()->setCurrent(QStringLiteral("纵向拼接为一幅长图"));
    EXPECT_EQ(vm().pdfImageMode(), PdfImageMode::stitchedLongImage);
    view.refresh();
    EXPECT_EQ(view.modeHint()->text(), QStringLiteral("所有页面自动对齐并无缝拼为长图"));
    EXPECT_EQ(view.modeCard()->mode(), PdfImageMode::stitchedLongImage);
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("导出无缝长图"));
    view.scaleMenu()->setCurrent(QStringLiteral("超清 (216 DPI - 印刷级)"));
    EXPECT_EQ(vm().pdfRenderScale(), PdfRenderScale::ultra);
}

TEST_F(PdfPageTools, TheProgressBlockShowsWhileImagesAreMade)
{
    PdfToImageView view(vm(), state);
    view.resize(1100, 700);
    view.show();
    EXPECT_TRUE(view.progressBlock()->isHidden());
    vm().loadPdfToImageSource(pdf(QStringLiteral("a.pdf"), 3));
    ASSERT_TRUE(idle());
    vm().exportPdfToImages();
    // No event loop runs between the export call and the checks below, so results delivered
    // through it cannot move the figure from 0% yet.
    ASSERT_TRUE(vm().isConvertingToImage());
    view.refresh();
    EXPECT_FALSE(view.progressBlock()->isHidden());
    EXPECT_EQ(view.progressBlock()->percentText(), QStringLiteral("0%"));
    EXPECT_EQ(view.runButton()->look().title, QStringLiteral("正在生成..."));
    EXPECT_TRUE(view.runButton()->isSpinnerShown());
    EXPECT_FALSE(view.runButton()->isEnabled());
    // The menus stay usable during the run.
    EXPECT_TRUE(view.formatMenu()->isEnabled());
    // Progress is set by hand to get a known figure. 42.7 % must show as 42%, so the fraction is
    // cut off, not rounded up to 43.
    vm().updateImageConversionProgress(0.427);
    view.refresh();
    EXPECT_EQ(view.progressBlock()->percentText(), QStringLiteral("42%"));
    TestSupport::saveScreenshot(&view, QStringLiteral("pdftools-pdfToImage-progress"));
    ASSERT_TRUE(idle());
    TestSupport::settle();
    // No refresh() comes before this: the view has to notice the end of the run by itself.
    EXPECT_TRUE(view.progressBlock()->isHidden());
    EXPECT_TRUE(view.runButton()->isEnabled());
}

TEST_F(PdfPageTools, TheWatermarkSwitchRemovesItsSectionsAndKeepsTheirValues)
{
    PdfWatermarkView view(vm(), state);
    view.resize(1100, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.watermarkSwitch()->isChecked());
    EXPECT_EQ(view.opacityLabel()->text(), QStringLiteral("25%"));
    EXPECT_EQ(view.passwordField()->echoMode(), QLineEdit::Password);

    // The colour is chosen before switching off, so there is a picked value to find again when the
    // sections return.
    view.colorMenu()->setCurrent(QStringLiteral("警示红"));
    EXPECT_EQ(vm().watermarkColor(), WatermarkColor::red);
    view.watermarkSwitch()->click();
    EXPECT_FALSE(vm().isWatermarkEnabled());
    view.refresh();
    for (QWidget *section :
        { view.textFieldFrame(), view.layoutSection(), view.colorSection(), view.opacitySection() })
        EXPECT_TRUE(section->isHidden());
    EXPECT_TRUE(view.sketch()->copyCentres().isEmpty());
    view.watermarkSwitch()->click();
    view.refresh();
    EXPECT_FALSE(view.colorSection()->isHidden());
    EXPECT_EQ(view.colorMenu()->current(), QStringLiteral("警示红"));
    EXPECT_EQ(view.sketch()->copyCentres().size(), 12);
    // rgb() leaves the opacity out, so the hue and the alpha are checked separately. The tolerance
    // below allows for rounding: 0.25 held in eight bits is 64/255, about 0.251.
    EXPECT_EQ(view.sketch()->textColor().rgb(), QColor(0xD3, 0x2F, 0x2F).rgb());
    EXPECT_NEAR(view.sketch()->textColor().alphaF(), 0.25, 0.01);

    // The slider moves in steps of 5 % between 10 % and 70 %.
    view.opacitySlider()->setValue(view.opacitySlider()->minimum());
    view.refresh();
    EXPECT_DOUBLE_EQ(vm().watermarkOpacity(), 0.1);
    EXPECT_EQ(view.opacityLabel()->text(), QStringLiteral("10%"));
    view.opacitySlider()->setValue(view.opacitySlider()->maximum());
    view.refresh();
    EXPECT_DOUBLE_EQ(vm().watermarkOpacity(), 0.7);
    EXPECT_EQ(view.opacityLabel()->text(), QStringLiteral("70%"));

    // The rotation menu stores its degrees; the sketch ignores them.
    view.rotationMenu()->setCurrent(QStringLiteral("逆时针旋转 90°"));
    // A quarter turn anticlockwise is stored as its clockwise equal, 360 − 90 = 270.
    EXPECT_EQ(vm().pageRotationDegrees(), 270);
    view.rotationMenu()->setCurrent(QStringLiteral("倒转 180°"));
    EXPECT_EQ(vm().pageRotationDegrees(), 180);

    // One centred copy; an empty text draws none.
    view.layoutMenu()->setCurrent(QStringLiteral("单水印居中覆盖"));
    view.refresh();
    EXPECT_EQ(view.sketch()->copyCentres().size(), 1);
    view.textField()->clear();
    QTest::keyClicks(view.textField(), QStringLiteral("A"));
    EXPECT_EQ(vm().watermarkText(), QStringLiteral("A"));
    // The watermark is still switched on here, so the empty text alone must clear the sketch.
    vm().setWatermarkText(QString());
    view.refresh();
    EXPECT_TRUE(view.sketch()->copyCentres().isEmpty());
    QTest::keyClicks(view.passwordField(), QStringLiteral("secret"));
    EXPECT_EQ(vm().pdfPassword(), QStringLiteral("secret"));
}

TEST_F(PdfPageTools, PicturesOfTheWatermarkPage)
{
    vm().loadWatermarkSource(pdf(QStringLiteral("季度报告.pdf"), 4));
    ASSERT_TRUE(idle());
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        ThemeManager::shared().setAppearanceMode(mode);
        const QString suffix
            = mode == AppearanceMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        // The values are set before the view exists, so the constructor has to pick them up from
        // the view model.
        vm().setWatermarkLayout(WatermarkLayout::center);
        vm().setWatermarkColor(WatermarkColor::red);
        vm().setWatermarkOpacity(0.5);
        PdfWatermarkView view(vm(), state);
        view.resize(1100, 760);
        view.show();
        TestSupport::settle();
        TestSupport::saveScreenshot(
            &view, QStringLiteral("pdftools-watermark-centre-red-") + suffix);
    }
    // The theme manager is shared by the whole process, so later tests would inherit dark mode
    // without this. The one assertion that can leave the test early comes before the first mode
    // change.
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}

} // namespace
