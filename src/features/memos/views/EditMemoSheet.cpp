/*
 * Builds the form for the memo being edited and keeps the working copy of its tags and images in
 * m_tags and m_images; text, address and pin flag live in their widgets. loadEditingMemo fills
 * this state, currentEdit gathers it into one MemoEdit, and save, commitPendingEdits and
 * hasUnsavedEdits work from that. Changes to tags and images go through the two lists first, then
 * refreshTags or refreshImages rebuilds the widgets that show them. The buttons of those widgets
 * carry the tag or index they were built with, so a list change without its refresh leaves them
 * out of step.
 */
#include "features/memos/views/EditMemoSheet.h"

#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoImageFileDialog.h"
#include "features/memos/views/MemoPendingViews.h"
#include "features/memos/views/MemoTagGrid.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace {

// The input look of the sheet's editor and fields: the card colour, radius 6, a 1-point border,
// field inside it with padding.
QWidget *inputFrame(QWidget *field, QMargins padding, QWidget *parent)
{
    // The layout reparents the field to the frame, so the frame owns it from here on, whatever
    // parent it was created with.
    RoundedPanel *frame = RoundedPanel::card(6, parent);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(padding);
    layout->addWidget(field);
    return frame;
}

// A cell of the tag library: a circle or a ticked circle and the tag, at the leading edge.
class LibraryCell final : public QAbstractButton
{
public:
    LibraryCell(const QString &tag, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_tag(tag)
        , m_selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        // A click on a cell leaves the keyboard focus where it was, so picking tags does not
        // interrupt typing in a field.
        setFocusPolicy(Qt::NoFocus);
        setToolTip(tag);
    }

    QSize sizeHint() const override
    {
        const QSizeF text = Painting::textSize(m_tag, font11());
        // Left margin 8, symbol 11, gap 5, the text and right margin 8; the height is the taller
        // of text and symbol plus 10. A tag measuring 30 by 13 asks for 62 by 23. paintEvent uses
        // the same offsets, so change both together.
        return QSize(
            qCeil(8 + 11 + 5 + text.width() + 8), qCeil(std::max<qreal>(text.height(), 11) + 10));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        // The border is 0.8 wide and drawn centred on its path, so insetting by half of that keeps
        // the stroke inside the widget.
        Painting::paintRoundedRect(painter, frame.adjusted(0.4, 0.4, -0.4, -0.4), 5,
            m_selected ? Theme::accentSoft() : Theme::mutedSurface(),
            m_selected ? Painting::withOpacity(Theme::accent(), 0.5) : Theme::border(), 0.8);
        const QRectF symbol(8, (height() - 11) / 2.0, 11, 11);
        Painting::paintSymbol(painter, symbol,
            m_selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
            m_selected ? Theme::accent() : Theme::textTertiary());
        const QFont font = m_selected ? Painting::font(11, QFont::DemiBold) : font11();
        painter.setFont(font);
        painter.setPen(m_selected ? Theme::accent() : Theme::textPrimary());
        // The text gets what remains between the gap after the symbol and the right margin. In a
        // cell 100 wide that is 100 - 24 - 8 = 68, and a longer tag is elided to it; the tooltip
        // still has the full tag.
        const QRectF text(8 + 11 + 5, 0, width() - (8 + 11 + 5) - 8, height());
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(m_tag, font, text.width()));
    }

private:
    static QFont font11() { return Painting::font(11); }

    QString m_tag;
    // Fixed for the life of the cell. A changed selection is shown by refreshTags making new
    // cells, not by updating this one.
    bool m_selected;
};

} // namespace

// The order matters: buildContent creates the widgets that the styling loop and loadEditingMemo
// then use, so both must come after it.
EditMemoSheet::EditMemoSheet(MemosViewModel &viewModel, QWidget *parent)
    : SheetModalTemplate(Options { QStringLiteral("编辑笔记"), QStringLiteral("pencil.and.outline"),
                             480, 560, true, 20 },
        parent)
    , m_viewModel(viewModel)
{
    setContent(buildContent());
    setFooter(new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("保存修改"), false, false, {}, [this] { save(); }));
    // The casts give the list a single element type, which the differing pointer types would not
    // deduce.
    for (QWidget *field : { static_cast<QWidget *>(m_contentEditor),
             static_cast<QWidget *>(m_tagField), static_cast<QWidget *>(m_sourceField) })
        TextFieldLook::follow(field);
    Painting::repaintOnThemeChange(this);
    // A change in the memos can alter the tag library, so tags are redrawn. Text, images, pin flag
    // and address are not reloaded, which keeps what the user has entered so far.
    connect(&m_viewModel, &MemosViewModel::memosChanged, this, [this] { refreshTags(); });
    loadEditingMemo();
}

// Creates the widgets section by section and stores those needed later in members. The two
// counting labels start empty, because refreshTags and refreshImages write their text.
QWidget *EditMemoSheet::buildContent()
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const auto sectionLabel = [content](const QString &text) {
        auto *label = new QLabel(text, content);
        label->setFont(Painting::font(12, QFont::Bold));
        Painting::followThemeColor(label, [] { return Theme::textSecondary(); });
        return label;
    };
    const auto tertiary = [content](const QString &text) {
        auto *label = new QLabel(text, content);
        label->setFont(Painting::font(11));
        Painting::followThemeColor(label, [] { return Theme::textTertiary(); });
        return label;
    };

    // Text.
    auto *textSection = new QVBoxLayout;
    textSection->setSpacing(6);
    textSection->addWidget(sectionLabel(QStringLiteral("笔记正文")));
    m_contentEditor = new QPlainTextEdit(content);
    m_contentEditor->setFrameShape(QFrame::NoFrame);
    m_contentEditor->setFont(Painting::font(13));
    m_contentEditor->viewport()->setAutoFillBackground(false);
    m_contentEditor->setBackgroundVisible(false);
    // The frame's padding of 8 is then the whole distance between border and text; a document
    // margin would add to it.
    m_contentEditor->document()->setDocumentMargin(0);
    auto *editorFrame = inputFrame(m_contentEditor, QMargins(8, 8, 8, 8), content);
    editorFrame->setMinimumHeight(120);
    editorFrame->setMaximumHeight(180);
    editorFrame->setFixedHeight(140);
    textSection->addWidget(editorFrame);
    layout->addLayout(textSection);

    // Tags.
    auto *tagSection = new QVBoxLayout;
    tagSection->setSpacing(8);
    m_tagsLabel = sectionLabel(QString());
    tagSection->addWidget(m_tagsLabel);
    auto *tagRow = new QHBoxLayout;
    tagRow->setSpacing(8);
    m_noTags = tertiary(QStringLiteral("未设置标签"));
    // m_tagChipRow is null until this call and nothing else here assigns it; refreshTags later
    // fills that row with chips.
    m_tagChipScroll = pendingStrip(content, m_tagChipRow, 6);
    tagRow->addWidget(m_noTags);
    tagRow->addWidget(m_tagChipScroll, 1);
    // While the chip strip is hidden this spacer takes the free width and keeps the tag field at
    // the right edge. With the strip shown, its stretch factor of 1 takes that width instead.
    tagRow->addStretch();
    m_tagField = new QLineEdit(content);
    m_tagField->setFrame(false);
    m_tagField->setPlaceholderText(QStringLiteral("追加新标签回车..."));
    m_tagField->setFont(Painting::font(12));
    // Return adds the tag and stops there: it must not also press the sheet's default button.
    m_tagField->installEventFilter(this);
    auto *tagFrame = inputFrame(m_tagField, QMargins(8, 5, 8, 5), content);
    tagFrame->setFixedWidth(140);
    tagRow->addWidget(tagFrame);
    tagSection->addLayout(tagRow);
    m_libraryBox = new QWidget(content);
    auto *library = new QVBoxLayout(m_libraryBox);
    library->setContentsMargins(0, 0, 0, 0);
    library->setSpacing(6);
    library->addWidget(tertiary(QStringLiteral("已有标签库 (点击多选)：")));
    MemoTagGrid::Options grid;
    grid.minColumnWidth = 80;
    grid.maxColumnWidth = 130;
    grid.padding = QMargins(0, 2, 4, 2);
    grid.centred = false;
    m_library = new MemoTagGrid(grid, nullptr);
    m_libraryScroll = transparentScrollArea(m_library, m_libraryBox);
    showCardThrough({ m_libraryScroll, m_libraryScroll->viewport(), m_library });
    library->addWidget(m_libraryScroll);
    tagSection->addWidget(m_libraryBox);
    layout->addLayout(tagSection);

    // Images.
    auto *imageSection = new QVBoxLayout;
    imageSection->setSpacing(8);
    auto *imageHeader = new QHBoxLayout;
    m_imagesLabel = sectionLabel(QString());
    // The look ignores hover and press. It reads the accent colour inside the function, so each
    // call picks up the current theme.
    auto *addImages = new MemoCapsuleButton(
        [](const MemoCapsuleButton::State &) {
            Painting::Capsule capsule = Painting::symbolTextCapsule(QStringLiteral("plus"),
                QStringLiteral("添加图片"), 11, QFont::Medium, Theme::accent());
            capsule.symbolWeight = QFont::Medium;
            capsule.spacing = 4;
            return capsule;
        },
        content);
    connect(addImages, &QAbstractButton::clicked, this, &EditMemoSheet::addImages);
    imageHeader->addWidget(m_imagesLabel);
    imageHeader->addStretch();
    imageHeader->addWidget(addImages);
    imageSection->addLayout(imageHeader);
    m_imageScroll = pendingStrip(content, m_imageRow, 12);
    m_imageScroll->setFixedHeight(72);
    imageSection->addWidget(m_imageScroll);
    layout->addLayout(imageSection);

    // Source address.
    auto *sourceSection = new QVBoxLayout;
    sourceSection->setSpacing(6);
    sourceSection->addWidget(sectionLabel(QStringLiteral("来源网页 / 关联网址")));
    m_sourceField = new QLineEdit(content);
    m_sourceField->setFrame(false);
    m_sourceField->setPlaceholderText(QStringLiteral("例如: https://example.com/article..."));
    m_sourceField->setFont(Painting::font(13));
    sourceSection->addWidget(inputFrame(m_sourceField, QMargins(10, 8, 10, 8), content));
    layout->addLayout(sourceSection);

    m_pinBox = new QCheckBox(QStringLiteral("将此条笔记置顶显示"), content);
    m_pinBox->setFont(Painting::font(13));
    Painting::followThemeColor(m_pinBox, [] { return Theme::textPrimary(); });
    layout->addWidget(m_pinBox);
    layout->addStretch();
    return content;
}

// Returning true ends the key press here, even when addNewTag adds nothing because the field is
// blank or the tag is already there. Both the main Return key and the keypad's Enter count; other
// keys and other objects go to the base class.
bool EditMemoSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tagField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addNewTag();
            return true;
        }
    }
    return SheetModalTemplate::eventFilter(watched, event);
}

// Overwrites what the sheet holds with the stored memo. Without a memo being edited it returns
// before touching a field. The two lists are set before the refresh calls, which read them.
void EditMemoSheet::loadEditingMemo()
{
    const auto &memo = m_viewModel.editingMemo();
    if (!memo)
        return;
    m_contentEditor->setPlainText(memo->content);
    // 4 points between lines, as in the card.
    QTextCursor cursor(m_contentEditor->document());
    // The format belongs to the paragraphs, so it is applied after setPlainText has created them.
    // Without the selection, the merge would reach just the paragraph the cursor stands in.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
    m_images = memo->images;
    m_tags = memo->tags;
    m_pinBox->setChecked(memo->isPinned);
    // A memo without an address shows an empty field, which hasUnsavedEdits does not count as a
    // change.
    m_sourceField->setText(memo->sourceUrl.value_or(QString()));
    refreshTags();
    refreshImages();
}

// A snapshot of the form as it stands: text and address are taken untrimmed. Comparing and saving
// share it, so a new editable value has to be added here, in loadEditingMemo and in
// hasUnsavedEdits.
MemoEdit EditMemoSheet::currentEdit() const
{
    MemoEdit edit;
    edit.content = m_contentEditor->toPlainText();
    edit.images = m_images;
    edit.tags = m_tags;
    edit.sourceUrl = m_sourceField->text();
    edit.isPinned = m_pinBox->isChecked();
    return edit;
}

void EditMemoSheet::save()
{
    // With no memo being edited there is nothing to write to, so the sheet simply closes.
    if (!m_viewModel.editingMemo()) {
        accept();
        return;
    }
    // The write ends later, in the callback below. A second press of the save button before that
    // is dropped instead of starting another write.
    if (m_isSaving)
        return;
    // Written on a worker: a database another program holds locked keeps the window going. A
    // failed save keeps the sheet and the user's edits; the view model has said why.
    m_isSaving = true;
    // The flag goes back to false for both outcomes, so after a failed write the user can press
    // save again. The sheet closes just for a stored one.
    m_viewModel.saveEditingMemoInBackground(currentEdit(), this, [this](bool stored) {
        m_isSaving = false;
        if (stored)
            accept();
    });
}

bool EditMemoSheet::hasUnsavedEdits() const
{
    const std::optional<KeloMemo> &memo = m_viewModel.editingMemo();
    // A sheet that is not on screen reports no edits, so commitPendingEdits then returns true
    // without saving.
    if (!memo || !isVisible())
        return false;
    const MemoEdit edit = currentEdit();
    // A blank source field keeps the address the memo has.
    const QString source = edit.sourceUrl.trimmed();
    // The lists are compared in order. Taking "a" off a memo tagged a, b and adding it again gives
    // b, a, which counts as a change. For the address, "  " trims to nothing and is no change, and
    // spaces around the stored address make no difference either.
    return edit.content != memo->content || edit.images != memo->images || edit.tags != memo->tags
        || edit.isPinned != memo->isPinned
        || (!source.isEmpty() && source != memo->sourceUrl.value_or(QString()));
}

// Unlike save, this calls the view model's form that returns the result directly, so the caller
// can decide at once whether to go on. With nothing changed the right-hand side is not run and the
// answer is true. It does not close the sheet.
bool EditMemoSheet::commitPendingEdits()
{
    return !hasUnsavedEdits() || m_viewModel.saveEditingMemo(currentEdit());
}

// A tag that trims to nothing or is already on the memo returns early and leaves the typed text in
// the field. The field is cleared once the tag has been added. The comparison is case-sensitive.
void EditMemoSheet::addNewTag()
{
    const QString tag = MemosViewModel::trimmedTag(m_tagField->text());
    if (tag.isEmpty() || m_tags.contains(tag))
        return;
    m_tags.append(tag);
    m_tagField->clear();
    refreshTags();
}

void EditMemoSheet::removeTag(const QString &tag)
{
    m_tags.removeAll(tag);
    refreshTags();
}

// wasSelected is the state the clicked cell was built with. Appending without looking for a
// duplicate relies on the methods that change m_tags calling refreshTags afterwards, so a cell's
// state matches the list.
void EditMemoSheet::toggleLibraryTag(const QString &tag, bool wasSelected)
{
    if (wasSelected)
        m_tags.removeAll(tag);
    else
        m_tags.append(tag);
    refreshTags();
}

void EditMemoSheet::addImages()
{
    // open returns at once and the choice arrives later through filesSelected. A cancelled dialog
    // does not emit that signal, so the images stay as they are.
    QFileDialog *dialog = createMemoImageFileDialog(this);
    connect(dialog, &QFileDialog::filesSelected, this, &EditMemoSheet::addImageFiles);
    dialog->open();
}

void EditMemoSheet::addImageFiles(const QStringList &paths)
{
    // The new names join the list when the callback delivers them, after those already there.
    // Until then the thumbnails and the count are unchanged.
    m_viewModel.copyImagesForEditing(paths, this, [this](const QStringList &names) {
        m_images += names;
        refreshImages();
    });
}

void EditMemoSheet::removeImage(int position)
{
    // The position comes from a thumbnail's captured index; one outside the list is ignored. After
    // removing 1 of 0, 1, 2, the last image moves to 1, and the refresh gives its new thumbnail
    // that index.
    if (position < 0 || position >= m_images.size())
        return;
    // Only the name goes; the file stays in the attachments folder.
    m_images.removeAt(position);
    refreshImages();
}

// Brings the count, the chips and the library into line with m_tags. The library cells are made
// anew each time, because both their look and their click handler depend on whether the tag is
// selected.
void EditMemoSheet::refreshTags()
{
    m_tagsLabel->setText(QStringLiteral("所属标签 (%1)").arg(m_tags.size()));
    replacePendingViews(m_tagChipRow, m_tagChips, m_tags.size(), [this](qsizetype i) {
        auto *chip = new MemoPendingTagChip(m_tags.at(i), 8, 4, m_tagChipScroll->widget());
        connect(chip, &MemoPendingTagChip::removeRequested, this, &EditMemoSheet::removeTag);
        return chip;
    });
    m_noTags->setVisible(m_tags.isEmpty());
    m_tagChipScroll->setVisible(!m_tags.isEmpty());
    // The strip takes its height from the first chip. The check is needed because first() must not
    // be called on an empty list.
    if (!m_tagChips.isEmpty())
        m_tagChipScroll->setFixedHeight(m_tagChips.first()->sizeHint().height());

    const QStringList library = m_viewModel.memoTags();
    QList<QPair<QString, QAbstractButton *>> cells;
    for (const QString &tag : library) {
        const bool selected = m_tags.contains(tag);
        auto *cell = new LibraryCell(tag, selected, m_library);
        // Tag and state are captured by value, since the loop's reference and the local list are
        // gone by the time of a click.
        connect(cell, &QAbstractButton::clicked, this,
            [this, tag, selected] { toggleLibraryTag(tag, selected); });
        cells.append({ tag, cell });
    }
    m_library->setCells(cells);
    m_libraryBox->setVisible(!library.isEmpty());
    // The content column is the sheet's width less its padding (and room for a scroll bar).
    const int width = m_libraryScroll->isVisible() ? m_libraryScroll->viewport()->width()
                                                   : 480 - 2 * contentPadding() - 12;
    // The library grows with its rows up to 88, then scrolls: a grid 60 high gets 60, one 200 high
    // gets 88.
    m_libraryScroll->setFixedHeight(std::min(88, m_library->heightForWidth(width)));
}

void EditMemoSheet::refreshImages()
{
    m_imagesLabel->setText(QStringLiteral("关联图片 (%1 张)").arg(m_images.size()));
    // Each thumbnail's remove handler holds its index in m_images, so the thumbnails are rebuilt
    // after an insertion or removal, not patched.
    replacePendingViews(m_imageRow, m_thumbnails, m_images.size(), [this](qsizetype i) {
        auto *thumbnail = new MemoPendingImage(m_viewModel.imagePath(m_images.at(i)),
            MemoPendingImage::Placeholder::plainCard, m_imageScroll->widget());
        connect(thumbnail, &MemoPendingImage::removeRequested, this,
            [this, i] { removeImage(int(i)); });
        return thumbnail;
    });
    m_imageScroll->setVisible(!m_images.isEmpty());
}
