// The annotation canvas as the editor studio embeds it: its size, the display scale it keeps, the
// annotations it paints, the floating toolbar and the inline editors, driven with real input.
#include "features/imagetools/views/AnnotationCanvasView.h"
#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/AnnotationFloatingToolbar.h"
#include "features/imagetools/views/AnnotationTextEditorPanel.h"

#include "core/Theme.h"
#include "features/imagetools/views/AnnotationPopovers.h"
#include "support/Paths.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A sample photo under the canvas, as the studio shows it.
class ImageUnderCanvas final : public QWidget
{
public:
    explicit ImageUnderCanvas(QImage image)
        : m_image(std::move(image))
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Stretches the image over the whole widget, so a 1200 × 800 photo in a 600 × 400 host is
        // halved, the same factor the canvas on top uses for its annotations.
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
};

QImage samplePhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0x6a, 0xb0, 0xd8));
    gradient.setColorAt(1, QColor(0x2c, 0x5d, 0x7c));
    p.fillRect(image.rect(), gradient);
    p.setBrush(QColor(255, 255, 255, 190));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.7, height * 0.35), height * 0.18, height * 0.18);
    for (int x = 0; x < width; x += 40)
        p.fillRect(QRect(x, height * 3 / 4, 20, height / 4), QColor(30, 60, 40));
    return image;
}

// Types text as key presses that carry it (QTest::keyClicks takes only Latin-1 letters).
void type(QWidget *field, const QString &text)
{
    // The event goes straight to the field, whoever has the focus, and the character travels in
    // the event's text because the key code is unknown. One event carries one QChar, so a
    // character outside the basic plane would arrive in two halves.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

// Tests send input to the canvas, its toolbar, editors and popovers and read the outcome from vm,
// which belongs to the fixture and outlives the widgets a test builds. A canvas point divided by
// the display scale gives the image point; stage() shows 1200 × 800 at 600 × 400 by default, a
// scale of 0.5.
class CanvasView : public ::testing::Test
{
protected:
    ImageToolsViewModel vm;

    AnnotationElement element(EditorToolType tool, QPointF from, QPointF to, QColor colour)
    {
        // The points are image coordinates, not canvas points. Fields not set here keep their
        // defaults, and the caller adds what a kind needs, such as text and fontSize, or points
        // for a stroke.
        AnnotationElement e;
        e.tool = tool;
        e.startPoint = from;
        e.endPoint = to;
        e.strokeColor = colour;
        e.strokeWidth = 4;
        return e;
    }

    // One annotation of each kind on a 1200 × 800 image.
    void addOneOfEachKind()
    {
        // The order of the calls matters: tests pick elements by index, 2 for the censor bar, 4
        // for the rectangle and 8 for the text. A new kind belongs at the end, or those tests act
        // on another element.
        const QColor red = colorFromHex(QStringLiteral("D32F2F"));
        vm.addAnnotation(element(EditorToolType::mosaic, { 60, 520 }, { 300, 760 }, red));
        vm.addAnnotation(element(EditorToolType::blur, { 340, 520 }, { 560, 760 }, red));
        vm.addAnnotation(element(EditorToolType::censorBar, { 620, 640 }, { 900, 700 }, Qt::black));
        vm.addAnnotation(element(EditorToolType::arrow, { 80, 80 }, { 300, 260 }, red));
        AnnotationElement box = element(EditorToolType::rectangle, { 380, 90 }, { 640, 300 }, red);
        box.fillOpacity = 0.15;
        box.fillColor = red;
        box.borderCornerRadius = 12;
        vm.addAnnotation(box);
        vm.addAnnotation(element(EditorToolType::circle, { 700, 80 }, { 900, 260 },
            colorFromHex(QStringLiteral("1976D2"))));
        // Freehand strokes carry their path in points, so both corners stay empty. The loop gives
        // each 21 points: the pencil runs from x = 80 to 80 + 20 * 12 = 320, the marker from 380
        // to 620.
        AnnotationElement pencil = element(EditorToolType::pencil, {}, {}, red);
        AnnotationElement marker
            = element(EditorToolType::highlighter, {}, {}, QColor(255, 220, 0));
        for (int i = 0; i <= 20; ++i) {
            pencil.points.append(QPointF(80 + i * 12, 360 + 30 * std::sin(i / 2.0)));
            marker.points.append(QPointF(380 + i * 12, 400 + 10 * std::cos(i / 3.0)));
        }
        vm.addAnnotation(pencil);
        vm.addAnnotation(marker);
        AnnotationElement label
            = element(EditorToolType::text, { 960, 90 }, { 960, 90 }, Qt::white);
        label.text = QStringLiteral("这里是重点");
        label.fontSize = 40;
        vm.addAnnotation(label);
        AnnotationElement note
            = element(EditorToolType::textBox, { 940, 300 }, { 1160, 460 }, Qt::black);
        note.text = QStringLiteral("文字框会自动换行，\n第二段说明文字。");
        note.fontSize = 30;
        note.textBackgroundColor = colorFromHex(QStringLiteral("FBC02D"));
        note.textBackgroundOpacity = 0.85;
        vm.addAnnotation(note);
        AnnotationElement one = element(EditorToolType::stepBadge, { 660, 480 }, { 660, 480 }, red);
        vm.addAnnotation(one);
        AnnotationElement two = one;
        // The copy has the id of the first badge, and elements are selected by id, so it needs one
        // of its own to be told apart.
        two.id = QUuid::createUuid();
        two.startPoint = two.endPoint = QPointF(740, 480);
        two.stepNumber = 2;
        vm.addAnnotation(two);
        // Nothing stays selected, so the picture of all kinds shows no outline or toolbar.
        vm.selectAnnotation(std::nullopt);
    }

    // The photo at 600 × 400 with the canvas over it.
    struct Stage
    {
        // host owns the canvas as its Qt parent, so canvas is a plain pointer that is valid only
        // while the stage lives.
        std::unique_ptr<ImageUnderCanvas> host;
        AnnotationCanvasView *canvas;
    };
    Stage stage(QSize image = QSize(1200, 800), QSize shown = QSize(600, 400))
    {
        // The host takes its image from the view model, so this has to come first. Annotations
        // added earlier are kept, which lets tests call addOneOfEachKind() before stage().
        vm.setCurrentEditorImage(samplePhoto(image.width(), image.height()));
        Stage s { std::make_unique<ImageUnderCanvas>(vm.currentEditorImage()), nullptr };
        s.host->resize(shown);
        s.canvas = new AnnotationCanvasView(vm, s.host.get());
        s.canvas->setImageSize(QSizeF(image));
        s.canvas->setDisplayedSize(QSizeF(shown));
        s.host->show();
        // The mosaic and blur copies may arrive some time after the image is set, and a shot taken
        // earlier could lack them. EXPECT is used because ASSERT needs a function that returns
        // void.
        EXPECT_TRUE(TestSupport::waitFor(
            [&] { return !vm.mosaicBaseImage().isNull() && !vm.blurBaseImage().isNull(); }));
        EXPECT_TRUE(TestSupport::settle());
        return s;
    }

    // The stage with an open popover drawn where it floats (it is a window of its own), on a
    // margin that leaves room for it below the stage.
    void shootWithPopover(QWidget *host, QWidget *popover, const QString &name)
    {
        for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
            TestSupport::useAppearance(mode);
            TestSupport::settle();
            // The difference of the two global positions is the popover's place relative to the
            // host, and it can be negative. With an offset of (-20, 380) the joined area starts at
            // x = -20, and drawing everything shifted by -area.topLeft() puts the host at x = 20
            // and the popover at 0.
            const QPoint offset = popover->mapToGlobal(QPoint()) - host->mapToGlobal(QPoint());
            const QRect area = QRect(QPoint(), host->size()).united(QRect(offset, popover->size()));
            QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Theme::panelBackground());
            QPainter p(&image);
            p.drawPixmap(-area.topLeft(), host->grab());
            p.drawPixmap(offset - area.topLeft(), popover->grab());
            p.end();
            // Saving an image does not create folders, so the path has to exist first.
            QDir().mkpath(TestSupport::buildPath(QStringLiteral("screenshots")));
            image.save(TestSupport::buildPath(QStringLiteral("screenshots/") + name
                + (mode == AppearanceMode::dark ? QStringLiteral("-dark") : QString())
                + QStringLiteral(".png")));
        }
        // Back to light, so that the checks and shots that follow do not depend on this call.
        TestSupport::useAppearance(AppearanceMode::light);
    }

    // Selects the element at that index and opens the popover of that toolbar control.
    AnnotationPopover *openPopover(
        Stage &s, int index, AnnotationToolbarItem::Kind control, AnnotationPopover::Kind kind)
    {
        // The toolbar offers controls for the selected element, so the selection must settle
        // before a control is looked up. A missing button is reported and null is returned, so the
        // caller has to check the result before using it.
        vm.selectAnnotation(vm.annotations().at(index).id);
        EXPECT_TRUE(TestSupport::settle());
        QWidget *button = s.canvas->toolbar()->control(control);
        EXPECT_TRUE(button);
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        AnnotationPopover *popover = s.canvas->popover(kind);
        EXPECT_TRUE(popover && popover->isVisible());
        return popover;
    }

    void shoot(QWidget *widget, const QString &name)
    {
        for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
            TestSupport::useAppearance(mode);
            TestSupport::settle();
            TestSupport::saveScreenshot(widget,
                name + (mode == AppearanceMode::dark ? QStringLiteral("-dark") : QString()));
        }
        TestSupport::useAppearance(AppearanceMode::light);
    }
};

TEST_F(CanvasView, TakesExactlyTheDisplayedSizeAndKeepsTheDisplayScale)
{
    AnnotationCanvasView canvas(vm);
    canvas.setImageSize(QSizeF(800, 600));
    canvas.setDisplayedSize(QSizeF(400, 300));
    canvas.show();
    EXPECT_EQ(canvas.size(), QSize(400, 300));
    // 400 / 800 = 0.5. setDisplayedSize() passes the scale on to the view model, and the second
    // call makes it 200 / 800 = 0.25.
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.5);
    canvas.setDisplayedSize(QSizeF(200, 150));
    EXPECT_EQ(canvas.size(), QSize(200, 150));
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.25);
}

TEST_F(CanvasView, AMouseDragDrawsACensorBarThatIsPainted)
{
    AnnotationCanvasView canvas(vm);
    canvas.setImageSize(QSizeF(800, 600));
    canvas.setDisplayedSize(QSizeF(400, 300));
    canvas.show();
    vm.setActiveTool(EditorToolType::censorBar);
    vm.assignSelectedColor(QColor(20, 160, 40));
    // At scale 0.5 a canvas point is doubled to get the image point: the release at (120, 110)
    // ends the bar at (240, 220).
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&canvas, QPoint(120, 110));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(120, 110));
    ASSERT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().endPoint, QPointF(240, 220));
    ASSERT_TRUE(TestSupport::settle());
    // (85, 80) is the middle of the dragged area from (50, 50) to (120, 110).
    EXPECT_EQ(TestSupport::pixel(&canvas, QPoint(85, 80)), QColor(20, 160, 40));
    // Away from the annotations the canvas is fully transparent; a background of its own would
    // hide the photo beneath it.
    EXPECT_EQ(TestSupport::pixel(&canvas, QPoint(200, 200)).alpha(), 0);
}

TEST_F(CanvasView, ADragThatLosesTheFocusEndsCancelledAndCreatesNothing)
{
    AnnotationCanvasView canvas(vm);
    canvas.setImageSize(QSizeF(800, 600));
    canvas.setDisplayedSize(QSizeF(400, 300));
    canvas.show();
    vm.setActiveTool(EditorToolType::rectangle);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&canvas, QPoint(150, 120));
    // Checked first, because without a drag under way the idle mode and the empty list below would
    // prove nothing.
    ASSERT_EQ(rawValue(canvas.controller().interactionMode()), QStringLiteral("drawing"));
    QFocusEvent lost(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&canvas, &lost);
    EXPECT_EQ(rawValue(canvas.controller().interactionMode()), QStringLiteral("idle"));
    EXPECT_FALSE(canvas.controller().currentPreviewElement());
    // The button is still down when the focus goes, so its release arrives afterwards and must
    // find no drag to finish.
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_TRUE(vm.annotations().isEmpty());
}

TEST_F(CanvasView, EveryKindOnThePhotoAndASelectedRectangleWithItsToolbar)
{
    addOneOfEachKind();
    Stage s = stage();
    shoot(s.host.get(), QStringLiteral("annotation-canvas-kinds"));
    // The mosaic area shows the mosaic copy: blocks of one colour.
    const QImage shot = s.host->grab().toImage();
    EXPECT_EQ(shot.pixelColor(QPoint(40, 300)), shot.pixelColor(QPoint(41, 301)));

    const AnnotationElement box = vm.annotations().at(4);
    vm.selectAnnotation(box.id);
    ASSERT_TRUE(TestSupport::settle());
    AnnotationFloatingToolbar *toolbar = s.canvas->toolbar();
    ASSERT_TRUE(toolbar->isVisible());
    shoot(s.host.get(), QStringLiteral("annotation-canvas-selected-rectangle"));

    // The border toggle turns the border off as one undo step.
    QWidget *toggle = toolbar->control(AnnotationToolbarItem::Kind::borderToggle);
    ASSERT_TRUE(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(vm.selectedAnnotation()->hasBorder);
    ASSERT_TRUE(TestSupport::settle());
    // The width control is offered only while the element has a border, and the toolbar needs the
    // settle() above to catch up with the change.
    EXPECT_FALSE(toolbar->control(AnnotationToolbarItem::Kind::widthValue));
    // One undo is enough, and the rectangle is still selected afterwards, which the check through
    // selectedAnnotation() relies on.
    vm.undo();
    EXPECT_TRUE(vm.selectedAnnotation()->hasBorder);

    // Crop mode hides the outline and the toolbar.
    vm.setIsCropModeActive(true);
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_FALSE(toolbar->isVisible());
}

TEST_F(CanvasView, ANewTextIsTypedInPlaceAndReturnCommitsIt)
{
    Stage s = stage();
    vm.setActiveTool(EditorToolType::text);
    QTest::mouseClick(s.canvas, Qt::LeftButton, {}, QPoint(120, 100));
    ASSERT_TRUE(TestSupport::settle());
    AnnotationTextEditorPanel *panel = s.canvas->textEditorPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("新建文字"));
    // The focus may reach the field a little after the panel is shown, so the test waits for it
    // instead of checking once.
    ASSERT_TRUE(TestSupport::waitFor([&] { return panel->lineField()->hasFocus(); }));
    type(panel->lineField(), QStringLiteral("  重点  "));
    shoot(s.host.get(), QStringLiteral("annotation-canvas-text-editor"));
    QTest::keyClick(panel->lineField(), Qt::Key_Return);
    ASSERT_EQ(vm.annotations().size(), 1);
    // The spaces typed around the word are trimmed on commit. Committing also leaves the text tool
    // and brings up the toolbar for the new element.
    EXPECT_EQ(vm.annotations().first().text, QStringLiteral("重点"));
    EXPECT_EQ(vm.activeTool(), EditorToolType::select);
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(s.canvas->toolbar()->isVisible());
}

TEST_F(CanvasView, TheTextBoxEditorTakesLineBreaksAndCommitsWithCtrlReturnOrCancelsWithEscape)
{
    Stage s = stage();
    vm.setActiveTool(EditorToolType::textBox);
    QTest::mouseClick(s.canvas, Qt::LeftButton, {}, QPoint(200, 150));
    ASSERT_TRUE(TestSupport::settle());
    AnnotationTextEditorPanel *panel = s.canvas->textEditorPanel();
    ASSERT_TRUE(TestSupport::waitFor([&] { return panel->boxField()->hasFocus(); }));
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("新建文字框"));
    type(panel->boxField(), QStringLiteral("第一行"));
    // Plain Return is a line break here, while in the single-line field it commits; the list
    // therefore stays empty until Ctrl+Return.
    QTest::keyClick(panel->boxField(), Qt::Key_Return);
    type(panel->boxField(), QStringLiteral("第二行"));
    EXPECT_TRUE(vm.annotations().isEmpty());
    shoot(s.host.get(), QStringLiteral("annotation-canvas-textbox-editor"));
    QTest::keyClick(panel->boxField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().text, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(vm.annotations().first().startPoint, QPointF(400, 300));

    // Reopened from the toolbar; Escape leaves the text as it was.
    ASSERT_TRUE(TestSupport::settle());
    QWidget *edit = s.canvas->toolbar()->control(AnnotationToolbarItem::Kind::editText);
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::settle());
    // One panel serves new and existing boxes, and its title tells which of the two is being
    // edited.
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("编辑文字框"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return panel->boxField()->hasFocus(); }));
    type(panel->boxField(), QStringLiteral("追加"));
    // What is typed stays in the field until a commit, so Escape drops it and the annotation keeps
    // its two lines.
    QTest::keyClick(panel->boxField(), Qt::Key_Escape);
    EXPECT_EQ(vm.annotations().first().text, QStringLiteral("第一行\n第二行"));
    EXPECT_FALSE(s.canvas->controller().isEditingText());
}

TEST_F(CanvasView, EachPopoverShowsTheSelectedElementAndRestylesIt)
{
    using Kind = AnnotationToolbarItem::Kind;
    using Popover = AnnotationPopover::Kind;
    addOneOfEachKind();
    Stage s = stage();

    // Border and fill of the rectangle (index 4).
    AnnotationPopover *border = openPopover(s, 4, Kind::borderFill, Popover::border);
    ASSERT_TRUE(border);
    EXPECT_TRUE(s.canvas->controller().isShowingBorderSettingsPopover());
    shootWithPopover(s.host.get(), border, QStringLiteral("annotation-canvas-border-popover"));
    // Buttons are looked up by these strings, so a changed caption has to be changed here too.
    QTest::mouseClick(border->button(QStringLiteral("虚线")), Qt::LeftButton);
    EXPECT_EQ(vm.selectedAnnotation()->borderLineStyle, BorderLineStyle::dashed);
    QTest::mouseClick(border->button(QStringLiteral("8.0")), Qt::LeftButton);
    // The preset 8.0 is stored as it is, unlike the font size further down, which is divided by
    // the display scale.
    EXPECT_EQ(vm.selectedAnnotation()->strokeWidth, 8);
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_TRUE(border->isVisible()); // the popover stays while the element changes
    border->hide();
    // The controller's flag follows the popover: true while it is open, false once it is hidden,
    // even when hide() is called from outside.
    EXPECT_FALSE(s.canvas->controller().isShowingBorderSettingsPopover());

    // The censor bar (index 2).
    AnnotationPopover *censor = openPopover(s, 2, Kind::censorColor, Popover::censor);
    ASSERT_TRUE(censor);
    shootWithPopover(s.host.get(), censor, QStringLiteral("annotation-canvas-censor-popover"));
    QTest::mouseClick(censor->button(QStringLiteral("纯白遮条 (白底无痕涂改)")), Qt::LeftButton);
    // The bar's colour is kept in strokeColor, so that is the field the white preset changes.
    EXPECT_EQ(vm.selectedAnnotation()->strokeColor, QColor(Qt::white));
    censor->hide();

    // The text (index 8): font and plate.
    AnnotationPopover *font = openPopover(s, 8, Kind::fontSize, Popover::font);
    ASSERT_TRUE(font);
    shootWithPopover(s.host.get(), font, QStringLiteral("annotation-canvas-font-popover"));
    QTest::mouseClick(font->button(QStringLiteral("36")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(vm.selectedAnnotation()->fontSize, 72); // 36 points at scale 0.5
    font->hide();
    AnnotationPopover *plate = openPopover(s, 8, Kind::textBackground, Popover::background);
    ASSERT_TRUE(plate);
    shootWithPopover(s.host.get(), plate, QStringLiteral("annotation-canvas-background-popover"));
    QTest::mouseClick(plate->button(QStringLiteral("85% 深色")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(vm.selectedAnnotation()->textBackgroundOpacity, 0.85);
    plate->hide();
    EXPECT_FALSE(s.canvas->controller().isShowingBgSettingsPopover());
}

} // namespace
