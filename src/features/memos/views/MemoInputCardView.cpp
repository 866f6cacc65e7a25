/*
 * Builds the quick-capture card and keeps it in step with the draft, which the view model owns.
 * Typing, the toolbar, the tag popover and the remove crosses change the view model rather than
 * the widgets; draftChanged then runs refreshDraft, which updates the parts that differ from what
 * is shown. The last shown tags and images are kept for that comparison. The popover is created on
 * first use and refreshed on tag and memo changes. The send button, the editor and the window
 * shortcut all end in commitDraft.
 */
#include "features/memos/views/MemoInputCardView.h"

#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoCardView.h"
#include "features/memos/views/MemoImageFileDialog.h"
#include "features/memos/views/MemoPendingViews.h"
#include "features/memos/views/MemoTagPopover.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/EditableTextField.h"
#include "core/ui/MemoNativeEditor.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>

namespace {

constexpr qreal kInputCardRadius = 10;
constexpr int kEditorMinHeight = 88;
constexpr int kEditorMaxHeight = 180;
constexpr int kEditorPaddingH = 10;
constexpr int kEditorPaddingV = 8;

// A function rather than a constant, so the theme's shadow colour is read anew at each paint.
Painting::Shadow cardShadow()
{
    return Painting::Shadow { Theme::shadow(), 4, QPointF(0, 1) };
}

// The look shared by the tag, checklist, image and paste buttons.
MemoCapsuleButton::Look toolLook(const QString &symbol, qreal symbolSize, QFont::Weight weight,
    std::function<QString()> label, std::function<bool()> accented = {})
{
    // The captures are copies, since the returned look outlives this call. Label and accent are
    // functions and are asked again each time the look is evaluated, which is how the tag count
    // stays current. Without an accented function the button keeps its plain colours.
    return [=](const MemoCapsuleButton::State &) {
        const bool accent = accented && accented();
        Painting::Capsule capsule;
        capsule.text = label();
        capsule.font = Painting::font(12);
        capsule.symbol = symbol;
        capsule.symbolSize = symbolSize;
        capsule.symbolWeight = weight;
        capsule.spacing = 4;
        capsule.padding = QMarginsF(8, 5, 8, 5);
        capsule.radius = 5;
        capsule.textColor = accent ? Theme::accent() : Theme::textSecondary();
        capsule.fill
            = accent ? Theme::accentSoft() : Painting::withOpacity(Theme::mutedSurface(), 0.6);
        return capsule;
    };
}

// Keeps a painted toolbar strip behind its buttons.
class ToolbarStrip final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The tint follows the card's rounded bottom corners.
        QPainterPath tint;
        // The rounded rectangle starts one radius above the strip, so its upper corners fall
        // outside. For a strip 44 high it runs from -10 to 44, and the intersection keeps a square
        // top edge and rounded bottom corners.
        tint.addRoundedRect(QRectF(rect()).adjusted(0, -kInputCardRadius, 0, 0), kInputCardRadius,
            kInputCardRadius);
        QPainterPath strip;
        strip.addRect(QRectF(rect()));
        painter.fillPath(
            tint.intersected(strip), Painting::withOpacity(Theme::contentBackground(), 0.4));
        painter.fillRect(QRectF(0, 0, width(), 1), Painting::withOpacity(Theme::border(), 0.5));
    }
};

} // namespace

MemoInputCardView::MemoInputCardView(MemosViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    // With a fixed vertical policy the card is as high as its size hint, so the later
    // updateGeometry calls are what let it grow and shrink.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QMargins margins = MemoCardView::shadowMargins();
    auto *layout = new QVBoxLayout(this);
    // paintEvent takes the same margins off again to find the card; the two must stay equal or the
    // content would not line up with it.
    layout->setContentsMargins(margins);
    layout->setSpacing(0);

    // Editor.
    m_editor = new MemoNativeEditor(this);
    m_editor->setPlaceholder(placeholderText());
    // The editor is filled before its signals are connected, so this first text is not written
    // back to the view model.
    m_editor->setText(m_viewModel.newMemoText());
    m_editorFrame = new QWidget(this);
    auto *editorLayout = new QVBoxLayout(m_editorFrame);
    editorLayout->setContentsMargins(
        kEditorPaddingH, kEditorPaddingV, kEditorPaddingH, kEditorPaddingV);
    editorLayout->addWidget(m_editor);
    layout->addWidget(m_editorFrame);
    // The frame, padding included, grows with the text from its smallest to its largest height
    // and only then scrolls.
    m_editor->setGrowthRange(
        kEditorMinHeight - 2 * kEditorPaddingV, kEditorMaxHeight - 2 * kEditorPaddingV);
    connect(m_editor, &MemoNativeEditor::heightFitted, this, [this] { updateGeometry(); });
    connect(m_editor, &MemoNativeEditor::textEdited, this,
        [this](const QString &text) { m_viewModel.setNewMemoText(text); });
    // The flag selects the border that paintEvent draws, hence the repaint.
    connect(m_editor, &MemoNativeEditor::focusChanged, this, [this](bool focused) {
        m_editorFocused = focused;
        update();
    });
    connect(m_editor, &MemoNativeEditor::commitRequested, this, &MemoInputCardView::commitDraft);

    // Strips of pending tags and images.
    m_tagScroll = pendingStrip(this, m_tagRow, 6, QMargins(14, 0, 14, 8));
    m_imageScroll = pendingStrip(this, m_imageRow, 10, QMargins(14, 0, 14, 10));
    // The width follows the card, while the height is set by refreshDraft from the first item in
    // the strip.
    for (QScrollArea *strip : { m_tagScroll, m_imageScroll })
        strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_tagScroll);
    layout->addWidget(m_imageScroll);
    // Hidden explicitly, because refreshDraft touches a strip only when its list changed, and an
    // empty draft equals the initially empty m_shownTags and m_shownImages.
    m_tagScroll->hide();
    m_imageScroll->hide();

    // Toolbar (its top line is the divider).
    m_toolbar = new ToolbarStrip(this);
    auto *toolbar = new QHBoxLayout(m_toolbar);
    toolbar->setContentsMargins(14, 10, 14, 10);
    toolbar->setSpacing(8);
    m_tagButton = new MemoCapsuleButton(
        toolLook(
            QStringLiteral("number"), 13, QFont::Bold,
            [this] {
                const qsizetype count = m_viewModel.newMemoSelectedTags().size();
                // No tags gives the bare label, two tags give "标签 (2)".
                return count == 0 ? QStringLiteral("标签") : QStringLiteral("标签 (%1)").arg(count);
            },
            [this] { return !m_viewModel.newMemoSelectedTags().isEmpty(); }),
        m_toolbar);
    m_checklistButton
        = new MemoCapsuleButton(toolLook(QStringLiteral("checkmark.square"), 13, QFont::Normal,
                                    [] { return QStringLiteral("待办"); }),
            m_toolbar);
    m_checklistButton->setToolTip(QStringLiteral("插入待办项: - [ ] "));
    m_imageButton = new MemoCapsuleButton(
        toolLook(QStringLiteral("photo"), 13, QFont::Normal, [] { return QStringLiteral("图片"); }),
        m_toolbar);
    m_imageButton->setToolTip(QStringLiteral("从文件选取图片集中存储并插入笔记"));
    m_pasteButton
        = new MemoCapsuleButton(toolLook(QStringLiteral("doc.on.clipboard"), 12, QFont::Normal,
                                    [] { return QStringLiteral("粘贴图片"); }),
            m_toolbar);
    m_pasteButton->setToolTip(QStringLiteral("从系统剪贴板粘贴图片附件"));
    auto *hint = new QLabel(keyHintText(), m_toolbar);
    hint->setFont(Fonts::monospaced(11, QFont::Medium));
    m_sendButton = new MemoCapsuleButton(
        [](const MemoCapsuleButton::State &) {
            Painting::Capsule capsule = Painting::symbolTextCapsule(
                QStringLiteral("arrow.up.circle.fill"), QStringLiteral("记录"), 13, QFont::DemiBold,
                Painting::textColorOn(Theme::accent()));
            capsule.spacing = 4;
            capsule.padding = QMarginsF(14, 6, 14, 6);
            capsule.radius = 6;
            capsule.fill = Theme::accent();
            return capsule;
        },
        m_toolbar);
    toolbar->addWidget(m_tagButton);
    toolbar->addWidget(m_checklistButton);
    toolbar->addWidget(m_imageButton);
    toolbar->addWidget(m_pasteButton);
    // The stretch takes the spare width, which keeps the tools at the left and the hint and send
    // button at the right.
    toolbar->addStretch();
    toolbar->addWidget(hint);
    toolbar->addWidget(m_sendButton);
    layout->addWidget(m_toolbar);

    connect(m_tagButton, &QAbstractButton::clicked, this, &MemoInputCardView::toggleTagPopover);
    connect(m_checklistButton, &QAbstractButton::clicked, this,
        &MemoInputCardView::insertChecklistItem);
    connect(m_imageButton, &QAbstractButton::clicked, this, &MemoInputCardView::pickImageFiles);
    connect(m_pasteButton, &QAbstractButton::clicked, this,
        &MemoInputCardView::pasteImageFromClipboard);
    connect(m_sendButton, &QAbstractButton::clicked, this, &MemoInputCardView::commitDraft);
    // The send button's Ctrl+Return: anywhere in the window unless another text field is being
    // edited (the editor reports its own Ctrl+Return).
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        // With no focused widget, or a focused one that is not an editable field, such as a
        // button, the commit goes ahead.
        QWidget *focused = QApplication::focusWidget();
        if (focused && focused != m_editor->textView() && isEditableTextField(focused))
            return;
        commitDraft();
    });

    Painting::followThemeColor(hint, [] { return Theme::textTertiary(); });
    Painting::repaintOnThemeChange(this);
    // The editor's fixed dark text would vanish on the dark card: keep it legible.
    TextFieldLook::follow(m_editor->textView(), [] {
        return Painting::legibleOn(colorFromHex(QStringLiteral("231F1C")), Theme::cardBackground());
    });
    connect(&m_viewModel, &MemosViewModel::draftChanged, this, &MemoInputCardView::refreshDraft);
    // The popover lists the tags of the memos, so a change of the memos can change its content
    // even when the draft stays the same.
    connect(
        &m_viewModel, &MemosViewModel::memosChanged, this, &MemoInputCardView::refreshTagPopover);
    // The view model may already hold tags and images; this first pass builds their strips without
    // waiting for a signal.
    refreshDraft();
}

MemoInputCardView::~MemoInputCardView()
{
    // Deleted while the card's members still exist, since the slots connected to the popover use
    // them. If it was never opened the pointer is null and the delete does nothing.
    delete m_tagPopover;
}

QString MemoInputCardView::placeholderText()
{
    // Takes the key text from keyHintText, so the placeholder and the toolbar hint name the same
    // shortcut.
    return QStringLiteral("写点什么灵感、想法、计划或笔记... (按 ") + keyHintText()
        + QStringLiteral(" 快速记录)");
}

QString MemoInputCardView::keyHintText()
{
    return shortcutText(Qt::CTRL | Qt::Key_Return);
}

QWidget *MemoInputCardView::tagStrip() const
{
    return m_tagScroll;
}

QWidget *MemoInputCardView::imageStrip() const
{
    return m_imageScroll;
}

void MemoInputCardView::refreshDraft()
{
    // After a keystroke both texts already agree, so the editor is not rewritten while someone
    // types. Changes made elsewhere, such as an inserted checklist marker, do differ and are
    // copied in.
    if (m_editor->text() != m_viewModel.newMemoText())
        m_editor->setText(m_viewModel.newMemoText());

    const QStringList tags = m_viewModel.newMemoSelectedTags();
    // A draft change that only concerns the text leaves the chips alone instead of recreating them
    // on each keystroke.
    if (tags != m_shownTags) {
        m_shownTags = tags;
        // Capturing tags by reference is fine here because replacePendingViews calls the function
        // before it returns. The inner connection outlives this call and therefore captures only
        // this.
        replacePendingViews(m_tagRow, m_tagChips, tags.size(), [this, &tags](qsizetype i) {
            auto *chip = new MemoPendingTagChip(tags.at(i), 8, 3, m_tagScroll->widget());
            connect(chip, &MemoPendingTagChip::removeRequested, this,
                [this](const QString &removed) { m_viewModel.removeNewMemoTag(removed); });
            return chip;
        });
        m_tagScroll->setVisible(!tags.isEmpty());
        // The 8 is the strip's bottom padding from the constructor. The first chip is asked only
        // when there is one; calling first() on an empty list is not allowed.
        m_tagScroll->setFixedHeight(
            tags.isEmpty() ? 0 : m_tagChips.first()->sizeHint().height() + 8);
        // The label carries the tag count and may have changed its width, so the toolbar has to
        // lay the button out again as well as repaint it.
        m_tagButton->updateGeometry();
        m_tagButton->update();
        refreshTagPopover();
    }

    const QStringList images = m_viewModel.newMemoImages();
    if (images != m_shownImages) {
        m_shownImages = images;
        replacePendingViews(m_imageRow, m_images, images.size(), [this, &images](qsizetype i) {
            auto *image = new MemoPendingImage(m_viewModel.imagePath(images.at(i)),
                MemoPendingImage::Placeholder::mutedWithSymbol, m_imageScroll->widget());
            // The index is captured, not the name. It stays right because any change to the list
            // rebuilds the views: after image 0 of three is removed, the former image 1 gets a new
            // view with index 0.
            connect(image, &MemoPendingImage::removeRequested, this,
                [this, i] { m_viewModel.removeNewMemoImage(int(i)); });
            return image;
        });
        m_imageScroll->setVisible(!images.isEmpty());
        // One image is 68 high (64 plus the 4 its cross sticks out), so with the bottom padding of
        // 10 the strip is 78 high.
        m_imageScroll->setFixedHeight(
            images.isEmpty() ? 0 : m_images.first()->sizeHint().height() + 10);
    }
    updateGeometry();
}

void MemoInputCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(MemoCardView::shadowMargins()));
    // Fill and shadow come first and the border is a separate pass on top, so the focus look
    // changes only the outline.
    Painting::paintRoundedRect(
        painter, card, kInputCardRadius, Theme::cardBackground(), QColor(), 0, cardShadow());
    if (m_editorFocused)
        Painting::paintRoundedRect(painter, card, kInputCardRadius, QColor(),
            Painting::withOpacity(Theme::accent(), 0.6), 1.5);
    else
        Painting::paintRoundedRect(painter, card, kInputCardRadius, QColor(), Theme::border(), 1);
}

// Nothing is passed along because typed text has already reached the view model through
// textEdited. The focus is looked up through the window, so it is taken from whichever widget
// holds it there, not just from the editor.
void MemoInputCardView::commitDraft()
{
    m_viewModel.createMemo();
    // The editor gives up the focus in every case, so the focus border goes.
    if (QWidget *focused = window()->focusWidget())
        focused->clearFocus();
}

// Appends an open item at the end of the draft, wherever the cursor is, and on a line of its own:
// an empty draft becomes "- [ ] ", while both "a" and "a" with a line break become "a", a line
// break and "- [ ] ".
void MemoInputCardView::insertChecklistItem()
{
    const QString text = m_viewModel.newMemoText();
    const QString marker = QStringLiteral("- [ ] ");
    if (text.isEmpty())
        m_viewModel.setNewMemoText(marker);
    else if (text.endsWith(QLatin1Char('\n')))
        m_viewModel.setNewMemoText(text + marker);
    else
        m_viewModel.setNewMemoText(text + QLatin1Char('\n') + marker);
    // The editor must already show the new text, which refreshDraft puts there on draftChanged;
    // otherwise the cursor would stop before the marker.
    m_editor->textView()->moveCursor(QTextCursor::End);
    // Set directly, so the focus border does not depend on the editor's own report arriving first.
    m_editorFocused = true;
    m_editor->setFocused(true);
    update();
}

void MemoInputCardView::pickImageFiles()
{
    QFileDialog *dialog = createMemoImageFileDialog(window(), QStringLiteral("选取图片"),
        QStringLiteral("所选图片将自动集中存储于 ~/Kelo/attachments/"));
    connect(dialog, &QFileDialog::filesSelected, this,
        [this](const QStringList &files) { m_viewModel.addImageFilesToNewMemo(files); });
    // open() returns at once, and the files come later through filesSelected. A cancelled dialog
    // does not emit it, so the draft stays as it was.
    dialog->open();
}

void MemoInputCardView::pasteImageFromClipboard()
{
    m_viewModel.pasteClipboardImageIntoNewMemo();
}

void MemoInputCardView::toggleTagPopover()
{
    // The pointer is still null on the first click. When the answer is false, the click ends here
    // and nothing is created, refreshed or shown.
    if (!MemoTagPopover::clickShouldOpen(m_tagPopover))
        return;
    // Built once and then reused. The pointer clears itself if the popover is destroyed, in which
    // case the next opening builds a new one.
    if (!m_tagPopover) {
        MemoTagPopover::Options options;
        options.width = 320;
        options.padding = 14;
        options.title = QStringLiteral("添加笔记标签 (不写入正文)");
        options.fieldFontSize = 12;
        options.emptyHint = QStringLiteral("暂无已有标签，可在上方输入新标签后点击添加。");
        options.emptyHintPadding = 8;
        options.caption = QStringLiteral("点击自由多选已有标签：");
        options.maxGridHeight = 140;
        options.minColumnWidth = 64;
        options.maxColumnWidth = 100;
        m_tagPopover = new MemoTagPopover(options, this);
        connect(m_tagPopover, &MemoTagPopover::tagClicked, this, [this](const QString &tag) {
            // The view model's current selection decides between adding and removing, not the
            // state the popover displays.
            if (m_viewModel.newMemoSelectedTags().contains(tag))
                m_viewModel.removeNewMemoTag(tag);
            else
                m_viewModel.addNewMemoTag(tag);
        });
        connect(m_tagPopover, &MemoTagPopover::submitted, this, &MemoInputCardView::addCustomTag);
    }
    // Comes before showing, because refreshTagPopover did nothing while there was no popover and a
    // new one still has no tags.
    refreshTagPopover();
    m_tagPopover->showBelow(m_tagButton);
}

void MemoInputCardView::refreshTagPopover()
{
    if (m_tagPopover)
        m_tagPopover->setTags(m_viewModel.memoTags(), m_viewModel.newMemoSelectedTags());
}

// Spaces and tabs alone leave the field as it is; anything else goes to the view model, which
// trims "#" and blanks as every tag field does, and empties the field whether or not a tag came of
// it (a lone "#" adds none).
void MemoInputCardView::addCustomTag(const QString &text)
{
    // This copy only serves the test for emptiness; a lone tab followed by spaces ends up empty
    // and returns with the field untouched.
    QString trimmed = text;
    while (!trimmed.isEmpty()
        && (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty()
        && (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return;
    // The original text is handed over, not the trimmed copy: " idea " arrives with its spaces.
    m_viewModel.addNewMemoTag(text);
    if (m_tagPopover)
        m_tagPopover->field()->clear();
}
