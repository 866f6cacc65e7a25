/*
 * Switches one page between an import screen and the editor, depending on whether the view model
 * holds an image. The dialog, the clipboard button and drops all hand their input to the view
 * model, and its changed signal then leads to sync(), which picks the screen and shows or hides
 * the crop row. Both screens share one EditorStudioState, which carries the drop highlight from
 * the drag handlers to the import screen. The constructor builds both screens up front, so sync()
 * only ever switches between finished widgets. Key presses arrive through a PageKeyMonitor and are
 * judged in handleKey().
 */
#include "features/imagetools/views/ImageEditorStudioView.h"

#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/CropPanel.h"
#include "features/imagetools/views/ImageEditorBottomBar.h"
#include "features/imagetools/views/ImageEditorControls.h"
#include "features/imagetools/views/ImageEditorStage.h"
#include "features/imagetools/views/ImageEditorToolbar.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/ImageFileDialog.h"
#include "core/ui/PageKeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace ImageEditorControls;

namespace {

// kTitle and kDropTitle share one label, which picks between them by the drop flag each time its
// text is worked out.
const QString kTitle = QStringLiteral("导入单张图片开始编辑与标注");
const QString kDropTitle = QStringLiteral("松开鼠标即可载入图片");
const QString kSubtitle
    = QStringLiteral("支持裁剪、几何旋转、马赛克打码、高斯模糊遮蔽与箭头/方框/文字/步骤序号标注");
const QString kTip
    = QStringLiteral("提示：可在「批量处理工坊」中点击任意图片的画笔图标，直接无缝载入此处精修");

// The import page: the dashed drop frame, the badge, the texts, the two buttons and the tip.
class EmptyImport final : public QWidget
{
public:
    // Takes the state by reference and keeps it, so the state must live as long as this widget.
    // The drawing callbacks read the drop flag when they are called, which is why one refresh on
    // the changed signal is enough to swap the icon, title and colours.
    EmptyImport(EditorStudioState &state, QWidget *parent)
        : QWidget(parent)
        , m_state(state)
    {
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(24, 24, 24, 24);
        outer->addStretch(1);
        auto *badge = new PaintedButton(
            QSize(88, 88),
            [this](QPainter &painter, const QRectF &rect, bool) {
                const bool targeted = m_state.isTargetedForDrop();
                painter.setPen(Qt::NoPen);
                painter.setBrush(targeted ? Theme::accentSoft() : Theme::mutedSurface());
                painter.drawEllipse(rect);
                // Centres a 38 by 38 symbol in the 88 by 88 circle: the centre is at 44, so the
                // symbol starts at 44 - 19 = 25 on both axes.
                const QRectF symbol(rect.center() - QPointF(19, 19), QSizeF(38, 38));
                Painting::paintSymbol(painter, symbol,
                    targeted ? QStringLiteral("arrow.down.circle.fill")
                             : QStringLiteral("pencil.tip.crop.circle.badge.plus"),
                    targeted ? Theme::accent() : Theme::textTertiary());
            },
            this);
        // The badge is a button class used only for its drawing; without this it would take mouse
        // events as a button does.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        outer->addWidget(badge, 0, Qt::AlignHCenter);
        outer->addSpacing(20);
        m_title = dynamicText(
            [this] {
                return Painting::textCapsule(m_state.isTargetedForDrop() ? kDropTitle : kTitle,
                    editorFont(16, QFont::Bold), Theme::textPrimary());
            },
            this);
        outer->addWidget(m_title, 0, Qt::AlignHCenter);
        outer->addSpacing(6);
        outer->addWidget(dynamicText(
                             [] {
                                 return Painting::textCapsule(
                                     kSubtitle, editorFont(12.5), Theme::textSecondary());
                             },
                             this),
            0, Qt::AlignHCenter);
        outer->addSpacing(20);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addStretch(1);
        // The click callback is left empty here and on the paste button, because the page connects
        // both clicks itself after construction.
        open = button(
            [] {
                Painting::Capsule capsule;
                capsule.symbol = QStringLiteral("photo.on.rectangle");
                capsule.symbolSize = 12;
                capsule.spacing = 6;
                capsule.text = QStringLiteral("从文件管理器选择图片");
                capsule.font = editorFont(13, QFont::Medium);
                capsule.padding = QMarginsF(16, 8, 16, 8);
                capsule.radius = 6;
                capsule.textColor = QColor(Qt::white);
                capsule.fill = Theme::accent();
                return capsule;
            },
            {}, this);
        open->setObjectName(QStringLiteral("openImage"));
        buttons->addWidget(open);
        paste = button(
            [] {
                Painting::Capsule capsule;
                capsule.symbol = QStringLiteral("doc.on.clipboard");
                capsule.symbolSize = 12;
                capsule.spacing = 6;
                capsule.text = withShortcut(
                    QStringLiteral("从剪贴板粘贴"), QKeySequence(Qt::CTRL | Qt::Key_V));
                capsule.font = editorFont(13, QFont::Medium);
                capsule.padding = QMarginsF(16, 8, 16, 8);
                capsule.radius = 6;
                capsule.textColor = Theme::textPrimary();
                capsule.fill = Theme::cardBackground();
                capsule.border = Theme::border();
                capsule.borderWidth = 1;
                return capsule;
            },
            {}, this);
        paste->setObjectName(QStringLiteral("pasteImage"));
        buttons->addWidget(paste);
        buttons->addStretch(1);
        outer->addLayout(buttons);
        outer->addSpacing(20 + 10);
        auto *tip = new QHBoxLayout;
        tip->setSpacing(4);
        tip->addStretch(1);
        tip->addWidget(symbolLabel(
            QStringLiteral("lightbulb.fill"), 11, [] { return Theme::warning(); }, this));
        tip->addWidget(textLabel(
            kTip, editorFont(11.5), [] { return Theme::textTertiary(); }, this));
        tip->addStretch(1);
        outer->addLayout(tip);
        outer->addStretch(1);
        connect(&state, &EditorStudioState::changed, this, [this] { refreshControls(this); });
        Painting::repaintOnThemeChange(this);
    }

    // Public so that the page can take the two buttons over for its own accessors and connections.
    PaintedButton *open = nullptr;
    PaintedButton *paste = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_state.isTargetedForDrop() ? Theme::accent() : Theme::border(), 2);
        pen.setDashPattern({ 3, 2 }); // 6 on, 4 off at a width of 2
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The inset of 25 is the layout margin of 24 plus half of the 2 wide pen, so the outer
        // edge of the dashes falls exactly on the margin.
        painter.drawRoundedRect(QRectF(rect()).adjusted(25, 25, -25, -25), 12, 12);
    }

private:
    EditorStudioState &m_state;
    PaintedButton *m_title = nullptr;
};

// Walks up from the widget because the focus can sit on an inner part of a field, such as the line
// edit within a spin box. The search ends at the window, which is itself still tested. A null
// widget, meaning nothing has the focus, gives false.
bool isTextField(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

ImageEditorStudioView::ImageEditorStudioView(ImageToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_state(new EditorStudioState(viewModel, this))
{
    setAcceptDrops(true);
    // A stacked layout makes the first widget added to it current, so the import screen is
    // selected until sync() runs.
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    auto *empty = new EmptyImport(*m_state, this);
    m_empty = empty;
    m_openButton = empty->open;
    m_pasteButton = empty->paste;
    // The buttons report to the page and not to the import screen, since the page owns the view
    // model reference and the dialog code.
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { openImagePanel(); });
    connect(m_pasteButton, &QAbstractButton::clicked, this,
        [this] { m_viewModel.pasteEditorImageFromClipboard(); });
    m_stack->addWidget(m_empty);

    m_editor = new QWidget(this);
    auto *layout = new QVBoxLayout(m_editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new ImageEditorToolbar(*m_state, m_editor);
    layout->addWidget(m_toolbar);
    layout->addWidget(new DividerLine(m_editor));
    m_cropPanel = new CropPanel(*m_state, m_editor);
    layout->addWidget(m_cropPanel);
    m_cropDivider = new DividerLine(m_editor);
    layout->addWidget(m_cropDivider);
    m_stage = new ImageEditorStage(*m_state, m_editor);
    layout->addWidget(m_stage, 1);
    layout->addWidget(new DividerLine(m_editor));
    m_bottomBar = new ImageEditorBottomBar(*m_state, m_editor);
    layout->addWidget(m_bottomBar);
    m_stack->addWidget(m_editor);

    m_keys = new PageKeyMonitor(this, [this](QKeyEvent *event) { return handleKey(event); });
    connect(&viewModel, &ImageToolsViewModel::changed, this, [this] { sync(); });
    connect(m_state, &EditorStudioState::changed, this, [this] { update(); });
    Painting::repaintOnThemeChange(this);
    // Needed once by hand: the view model may already hold an image or be in crop mode, and the
    // signal connected above only reports later changes.
    sync();
}

// Deletes nothing by hand: the state and both screens have this widget as their Qt parent and go
// with it.
ImageEditorStudioView::~ImageEditorStudioView() = default;

bool ImageEditorStudioView::showsEditor() const
{
    return m_stack->currentWidget() == m_editor;
}

// Derives everything from the view model and keeps no flag of its own, so it can be called at any
// time and repeated calls give the same result.
void ImageEditorStudioView::sync()
{
    const bool hasImage = !m_viewModel.currentEditorImage().isNull();
    QWidget *shown = hasImage ? m_editor : m_empty;
    if (m_stack->currentWidget() != shown)
        m_stack->setCurrentWidget(shown);
    const bool crop = m_viewModel.isCropModeActive();
    // The divider follows the panel; left visible alone it would sit directly under the toolbar's
    // divider as a second line.
    m_cropPanel->setVisible(crop);
    m_cropDivider->setVisible(crop);
}

// Keeps order and duplicates. A local file, a web URL and a second local file give a list of the
// two files; with no local file the list is empty and a drop loads nothing.
QList<QUrl> ImageEditorStudioView::droppedFiles(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void ImageEditorStudioView::openImagePanel()
{
    QFileDialog *dialog = createImageFileDialog(this, ImageFileDialogFiles::one);
    connect(dialog, &QFileDialog::fileSelected, this,
        [this](const QString &path) { m_viewModel.loadImage(QUrl::fromLocalFile(path)); });
    // open() returns at once, so the choice arrives later through fileSelected. Cancelling emits
    // no such signal and leaves the current image alone.
    dialog->open();
}

void ImageEditorStudioView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

void ImageEditorStudioView::dragEnterEvent(QDragEnterEvent *event)
{
    // Refused drags return before the highlight is set, because Qt sends no leave event for them
    // that would clear it again.
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    m_state->setTargetedForDrop(true);
    event->acceptProposedAction();
}

void ImageEditorStudioView::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void ImageEditorStudioView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_state->setTargetedForDrop(false);
}

void ImageEditorStudioView::dropEvent(QDropEvent *event)
{
    // Qt sends a drop in place of a leave event, so the highlight has to be cleared here as well.
    m_state->setTargetedForDrop(false);
    for (const QUrl &url : droppedFiles(event->mimeData()->urls()))
        m_viewModel.loadImage(url);
    event->acceptProposedAction();
}

// Returns true only when the key was used for deleting; each false leaves the event to its normal
// receiver. The checks run from the event itself to the page state, so other keys never reach the
// focus lookup.
bool ImageEditorStudioView::handleKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace)
        return false;
    // Masks out the keypad flag, so Delete on the numeric keypad counts too, while Ctrl+Delete or
    // Shift+Backspace still has a bit left and is passed on.
    if (event->modifiers() & ~(Qt::KeypadModifier))
        return false;
    // With a text field focused the key must edit the text, not remove the annotation.
    if (!showsEditor() || isTextField(QApplication::focusWidget()))
        return false;
    m_viewModel.deleteSelectedAnnotation();
    return true;
}
