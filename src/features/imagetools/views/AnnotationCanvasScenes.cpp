/*
 * Builds a self-contained image editor canvas for each named scene and turns it into a still
 * picture. setUp() shows a stage holding a sample photo, its own view model and an
 * AnnotationCanvasView, then drives the canvas through its toolbar or controller to reach the
 * wanted state. subject() renders that stage, with an open popover, into a label, and leave()
 * takes everything down. The scene lives in three file-level pointers, so one scene exists at a
 * time and the calls go in that order. The event loop has to turn between setUp() and subject(),
 * because the canvas places its toolbar and text editor on a later turn.
 */
#include "features/imagetools/views/AnnotationCanvasScenes.h"

#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/AnnotationCanvasView.h"
#include "features/imagetools/views/AnnotationFloatingToolbar.h"
#include "features/imagetools/views/AnnotationPopovers.h"

#include "core/Theme.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <memory>

namespace AnnotationCanvasScenes {

namespace {

constexpr QSize kImage(1200, 800);
// Half of kImage in both directions, so an annotation at image point (400, 360) shows at (200,
// 180) on the canvas.
constexpr QSize kShown(600, 400);
// Room below and beside the photo for an open popover.
constexpr QSize kStage(760, 640);

QImage samplePhoto()
{
    QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, kImage.width(), kImage.height());
    gradient.setColorAt(0, QColor(0x6a, 0xb0, 0xd8));
    gradient.setColorAt(1, QColor(0x2c, 0x5d, 0x7c));
    p.fillRect(image.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255, 190));
    p.setPen(Qt::NoPen);
    // The disc is centred at (840, 280) in image units, with a radius of 144.
    p.drawEllipse(QPointF(kImage.width() * 0.7, kImage.height() * 0.35), 144, 144);
    // Stripes 20 wide repeat every 40 across the bottom quarter, from y 600 down. The mosaic and
    // blur areas, y 520 to 760, straddle that edge and so cover both plain gradient and hard
    // detail.
    for (int x = 0; x < kImage.width(); x += 40)
        p.fillRect(QRect(x, kImage.height() * 3 / 4, 20, kImage.height() / 4), QColor(30, 60, 40));
    return image;
}

// Both points are in image units, not in the halved points of the canvas. Kinds with further
// properties have them set by the caller before the element is added.
AnnotationElement element(EditorToolType tool, QPointF from, QPointF to, QColor colour)
{
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = from;
    e.endPoint = to;
    e.strokeColor = colour;
    e.strokeWidth = 4;
    return e;
}

void addOneOfEachKind(ImageToolsViewModel &vm)
{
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
    vm.addAnnotation(element(
        EditorToolType::circle, { 700, 80 }, { 900, 260 }, colorFromHex(QStringLiteral("1976D2"))));
    // Freehand kinds leave both end points at the origin and carry their path in points instead.
    AnnotationElement pencil = element(EditorToolType::pencil, {}, {}, red);
    AnnotationElement marker = element(EditorToolType::highlighter, {}, {}, QColor(255, 220, 0));
    for (int i = 0; i <= 20; ++i) {
        // Over the 21 samples x runs from 80 to 320 and y stays within 330 to 390. The marker line
        // runs from x 380 to 620, so the two do not meet.
        pencil.points.append(QPointF(80 + i * 12, 360 + 30 * std::sin(i / 2.0)));
        marker.points.append(QPointF(380 + i * 12, 400 + 10 * std::cos(i / 3.0)));
    }
    vm.addAnnotation(pencil);
    vm.addAnnotation(marker);
    AnnotationElement label = element(EditorToolType::text, { 960, 90 }, { 960, 90 }, Qt::white);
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
    // The copy brought the first badge's id along. Selection goes by id, so without a new one the
    // two badges could not be told apart.
    two.id = QUuid::createUuid();
    two.startPoint = two.endPoint = QPointF(740, 480);
    two.stepNumber = 2;
    vm.addAnnotation(two);
    // Each scene starts with nothing selected; those that need a toolbar select their annotation
    // afterwards.
    vm.selectAnnotation(std::nullopt);
}

// The photo with the canvas laid over it, on a page-coloured stage.
class Stage final : public QWidget
{
public:
    Stage()
        : m_photo(samplePhoto())
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setFixedSize(kStage);
        m_viewModel.setCurrentEditorImage(m_photo);
        // The canvas is a child widget, deleted by the QWidget destructor after m_viewModel is
        // already gone. The canvas therefore holds its view model through a QPointer.
        m_canvas = new AnnotationCanvasView(m_viewModel, this);
        m_canvas->setImageSize(QSizeF(kImage));
        m_canvas->setDisplayedSize(QSizeF(kShown));
        m_canvas->move(photoRect().topLeft());
        addOneOfEachKind(m_viewModel);
    }

    ImageToolsViewModel &viewModel() { return m_viewModel; }
    AnnotationCanvasView &canvas() { return *m_canvas; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Theme::panelBackground());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(photoRect(), m_photo);
    }

private:
    // The canvas and the painted photo both take their place from here, which keeps the
    // annotations in register with the picture. The photo ends at (680, 420), leaving 220 below it
    // for a popover.
    static QRect photoRect() { return QRect(QPoint(80, 20), kShown); }

    ImageToolsViewModel m_viewModel;
    QImage m_photo;
    AnnotationCanvasView *m_canvas;
};

// Widgets must not outlive the QApplication, so leave() has to empty these before the application
// ends.
std::unique_ptr<Stage> s_stage;
std::unique_ptr<QLabel> s_picture;
// Not owned: the popover belongs to the canvas, and this pointer clears itself when the canvas is
// destroyed.
QPointer<AnnotationPopover> s_popover;

// Gives the first annotation with that tool, or the list's first if there is none, so the list
// must not be empty. Callers read the id at once and do not keep the reference.
const AnnotationElement &annotationOf(EditorToolType tool)
{
    for (const AnnotationElement &e : s_stage->viewModel().annotations()) {
        if (e.tool == tool)
            return e;
    }
    return s_stage->viewModel().annotations().first();
}

void openPopover(
    EditorToolType tool, AnnotationToolbarItem::Kind control, AnnotationPopover::Kind kind)
{
    s_stage->viewModel().selectAnnotation(annotationOf(tool).id);
    // The toolbar is placed on the next turn of the event loop.
    QCoreApplication::processEvents();
    // Null when the selected annotation's toolbar lacks this control. The click is then skipped
    // and the popover stays unopened.
    QWidget *button = s_stage->canvas().toolbar()->control(control);
    if (auto *clickable = qobject_cast<QAbstractButton *>(button))
        clickable->click();
    // The canvas creates the popover during the click itself, so it can be fetched here without
    // another turn of the event loop.
    s_popover = s_stage->canvas().popover(kind);
}

// Plays a click with the text tool: a drag that starts and ends on one point, followed by the
// typed text. The point is in canvas points, so (470, 250) means (940, 500) in the image, just
// below the sample text box that ends at y 460.
void openEditor(EditorToolType tool, QPointF at, const QString &text)
{
    AnnotationCanvasController &controller = s_stage->canvas().controller();
    s_stage->viewModel().setActiveTool(tool);
    controller.handleDragChanged(at, at);
    controller.handleDragEnded(at);
    controller.setTempText(text);
}

} // namespace

QStringList names()
{
    return { QStringLiteral("kinds"), QStringLiteral("selected"), QStringLiteral("border-popover"),
        QStringLiteral("font-popover"), QStringLiteral("censor-popover"),
        QStringLiteral("background-popover"), QStringLiteral("text-editor"),
        QStringLiteral("textbox-editor") };
}

void setUp(const QString &name)
{
    using Kind = AnnotationToolbarItem::Kind;
    using Popover = AnnotationPopover::Kind;
    // Replacing the stage also destroys the previous scene's canvas and popover. A name without a
    // branch below, "kinds" among them, shows the plain annotations.
    s_stage = std::make_unique<Stage>();
    s_stage->show();
    ImageToolsViewModel &vm = s_stage->viewModel();
    if (name == QLatin1String("selected"))
        vm.selectAnnotation(annotationOf(EditorToolType::rectangle).id);
    else if (name == QLatin1String("border-popover"))
        openPopover(EditorToolType::rectangle, Kind::borderFill, Popover::border);
    else if (name == QLatin1String("font-popover"))
        openPopover(EditorToolType::text, Kind::fontSize, Popover::font);
    else if (name == QLatin1String("censor-popover"))
        openPopover(EditorToolType::censorBar, Kind::censorColor, Popover::censor);
    else if (name == QLatin1String("background-popover"))
        openPopover(EditorToolType::textBox, Kind::textBackground, Popover::background);
    else if (name == QLatin1String("text-editor"))
        openEditor(EditorToolType::text, QPointF(200, 180), QStringLiteral("注意这里"));
    else if (name == QLatin1String("textbox-editor"))
        openEditor(
            EditorToolType::textBox, QPointF(470, 250), QStringLiteral("第一行说明\n第二行补充"));
}

QWidget *subject()
{
    if (!s_stage)
        return nullptr;
    QPixmap picture = s_stage->grab();
    // grab() renders the stage with its child widgets but not a separate window, so the popover is
    // grabbed by itself. It is drawn at the distance between the two global origins: a popover at
    // (300, 400) over a stage at (100, 50) lands at (200, 350). Whatever reaches past the stage is
    // cut off.
    if (s_popover && s_popover->isVisible()) {
        QPainter p(&picture);
        p.drawPixmap(
            s_popover->mapToGlobal(QPoint()) - s_stage->mapToGlobal(QPoint()), s_popover->grab());
    }
    s_picture = std::make_unique<QLabel>();
    s_picture->setPixmap(picture);
    // On a screen with a pixel ratio of 2 the pixmap is 1520 by 1280 pixels, but the label must
    // still be 760 by 640.
    s_picture->setFixedSize(picture.deviceIndependentSize().toSize());
    // The label stays owned here and is valid until the next subject() or leave().
    return s_picture.get();
}

void leave()
{
    // Hidden while its canvas and controller still exist; the popover itself is deleted with the
    // stage.
    if (s_popover)
        s_popover->hide();
    s_picture.reset();
    s_stage.reset();
}

} // namespace AnnotationCanvasScenes
