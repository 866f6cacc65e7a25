/*
 * Turns a memo into child widgets, stacked as up to three sections: text, images, then a footer of
 * tag chips and source button. setMemo calls rebuild when the shown parts differ and then
 * layoutSections, the one routine that both measures and places the children. Clicks go to the
 * view model, or to the app state for editing an image, and the card is redrawn when a changed
 * memo comes back through setMemo. Children whose size changes later ask for a new layout through
 * scheduleRelayout.
 */
#include "features/memos/views/MemoCardContentView.h"

#include "features/memos/MemoContentBlock.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoBodyTextView.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoImageThumbnail.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"
#include "state/KeloState.h"

#include <QMenu>
#include <QPointer>

namespace {

constexpr int kRowSpacing = 6; // between paragraphs and checklist rows
constexpr int kCheckboxSide = 14;
// Lowers the box from the top of its row, so a checklist row is at least 2 + 14 = 16 high.
constexpr int kCheckboxTop = 2;
constexpr int kCheckboxGap = 6;
constexpr int kImagesTop = 4;
constexpr int kGridSpacing = 8;
constexpr int kMinColumn = 100;
constexpr int kMaxColumn = 200;
constexpr int kFooterTop = 2;
constexpr int kFooterSpacing = 6;
// An only image may be up to 380 high, while images in a grid stop at 180; rebuild picks the pair
// of limits by the image count.
constexpr qreal kSingleMaxHeight = 380;
constexpr qreal kSinglePlaceholder = 120;
constexpr qreal kGridMaxHeight = 180;
constexpr qreal kGridPlaceholder = 100;

QIcon menuIcon(const QString &symbol)
{
    // The colour is baked into the pixmap. The menu is built again each time it opens, so its
    // icons take the theme of that moment.
    return QIcon(Symbols::pixmap(symbol, 16, Theme::textSecondary(), QFont::Normal, 2.0));
}

template<typename Widget> void retire(QList<Widget *> &widgets)
{
    // Later: a click handler of one of them may still be running.
    for (Widget *widget : widgets) {
        // Deletion waits for the event loop, so the old widgets are hidden now; otherwise they
        // would still show beside their replacements.
        widget->hide();
        widget->deleteLater();
    }
    widgets.clear();
}

} // namespace

MemoCardContentView::MemoCardContentView(
    KeloState &state, MemosViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(viewModel)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool MemoCardContentView::isEmpty() const
{
    // Judged by the widgets built, not by the memo: blank text, no images, no tags and no address
    // leave nothing to show. Ask after setMemo, since before it the answer is true.
    return m_rows.isEmpty() && m_thumbnails.isEmpty() && m_tagChips.isEmpty() && !m_sourceButton;
}

void MemoCardContentView::setMemo(const KeloMemo &memo)
{
    // m_built makes the first memo go through even if it equals the default m_memo. The id is
    // compared too, so another memo with the same contents is built anew.
    const bool sameBody = m_built && memo.content == m_memo.content && memo.images == m_memo.images
        && memo.tags == m_memo.tags && memo.sourceUrl == m_memo.sourceUrl && memo.id == m_memo.id;
    // Stored even when the widgets stay, because the checkbox and source handlers read m_memo at
    // the time of the click. The comparison above must therefore come first.
    m_memo = memo;
    if (sameBody)
        return;
    rebuild();
    // The children are placed before the signal, so a receiver finds them in their new positions.
    layoutSections(width(), true);
    emit heightChanged();
}

// Replaces the children for the current m_memo but gives them no geometry; that is left to
// layoutSections.
void MemoCardContentView::rebuild()
{
    m_built = true;
    // The checkboxes are held in both m_rows and m_checkboxes. They are retired here through the
    // rows, and the second list is merely cleared. The texts, also held twice, are retired through
    // m_texts.
    for (TextRow &row : m_rows) {
        if (row.checkbox) {
            row.checkbox->hide();
            row.checkbox->deleteLater();
        }
    }
    m_rows.clear();
    m_checkboxes.clear();
    retire(m_texts);
    retire(m_thumbnails);
    retire(m_tagChips);
    if (m_sourceButton) {
        m_sourceButton->hide();
        m_sourceButton->deleteLater();
        // isEmpty and layoutSections take a null pointer to mean there is no source button.
        m_sourceButton = nullptr;
    }

    // Text: as stored, or as paragraphs and checklist rows.
    if (!m_memo.content.trimmed().isEmpty()) {
        // A memo without checklist lines stays in one text view, so a selection can run through
        // all its paragraphs. With checklist lines there is one view per block, and a selection
        // ends at the block.
        if (!MemoContentBlock::hasChecklistLines(m_memo.content)) {
            auto *text = new MemoBodyTextView(this);
            connect(text, &MemoBodyTextView::wholeTextShown, this,
                &MemoCardContentView::scheduleRelayout);
            text->setText(m_memo.content);
            m_texts.append(text);
            m_rows.append(TextRow { nullptr, text });
        } else {
            for (const MemoContentBlock &block : MemoContentBlock::blocks(m_memo)) {
                auto *text = new MemoBodyTextView(this);
                connect(text, &MemoBodyTextView::wholeTextShown, this,
                    &MemoCardContentView::scheduleRelayout);
                // Just a ticked checklist line is shown as done; a paragraph passes false whatever
                // its isDone holds.
                text->setText(
                    block.text, block.kind == MemoContentBlock::Kind::todo && block.isDone);
                m_texts.append(text);
                TextRow row { nullptr, text };
                if (block.kind == MemoContentBlock::Kind::todo) {
                    // Copied out of the block, as is the line index below, because the block is
                    // gone when the button is painted or clicked.
                    const bool done = block.isDone;
                    auto *checkbox = new MemoIconButton(
                        QSize(kCheckboxSide, kCheckboxSide),
                        [done] {
                            return MemoIconButton::Look { done
                                    ? QStringLiteral("checkmark.square.fill")
                                    : QStringLiteral("square"),
                                13, done ? Theme::success() : Theme::textTertiary() };
                        },
                        this);
                    const int line = block.lineIndex;
                    // The line index refers to the content this widget was built from. A change of
                    // content rebuilds the checkboxes, which keeps the index in step with m_memo.
                    connect(checkbox, &QAbstractButton::clicked, this,
                        [this, line] { m_viewModel.toggleChecklistLine(m_memo, line); });
                    m_checkboxes.append(checkbox);
                    row.checkbox = checkbox;
                }
                m_rows.append(row);
            }
        }
    }

    // Images.
    const bool single = m_memo.images.size() == 1;
    // Looked up once for the whole list instead of per image, and not at all for a memo without
    // images.
    const QString directory
        = m_memo.images.isEmpty() ? QString() : m_viewModel.memoRepo().attachmentsDirectory();
    for (const QString &name : std::as_const(m_memo.images)) {
        auto *thumbnail
            = new MemoImageThumbnail(name, MemoRepository::attachmentPathIn(directory, name),
                single ? kSingleMaxHeight : kGridMaxHeight,
                single ? kSinglePlaceholder : kGridPlaceholder, this);
        thumbnail->setToolTip(single ? QStringLiteral("点击放大全屏预览，右键可复制或保存图片")
                                     : QStringLiteral("点击放大预览，右键可复制或保存图片"));
        connect(thumbnail, &QAbstractButton::clicked, this,
            [this, name] { m_viewModel.openImagePreview(name); });
        connect(thumbnail, &MemoImageThumbnail::contextMenuRequested, this,
            &MemoCardContentView::showImageMenu);
        connect(thumbnail, &MemoImageThumbnail::sizeChanged, this,
            &MemoCardContentView::scheduleRelayout);
        m_thumbnails.append(thumbnail);
    }

    // Footer: tag chips and the source link.
    for (const QString &tag : std::as_const(m_memo.tags)) {
        // The tag is captured by value, as the function outlives the loop. The colours are read
        // inside it, so they follow the theme.
        auto *chip = new MemoCapsuleButton(
            [tag](const MemoCapsuleButton::State &) {
                Painting::Capsule capsule;
                capsule.text = QStringLiteral("#") + tag;
                capsule.font = Painting::font(11, QFont::Medium);
                capsule.padding = QMarginsF(6, 2, 6, 2);
                capsule.radius = 4;
                capsule.textColor = Theme::accent();
                capsule.fill = Painting::withOpacity(Theme::accentSoft(), 0.8);
                return capsule;
            },
            this);
        connect(chip, &QAbstractButton::clicked, this,
            [this, tag] { m_viewModel.toggleTagFilter(tag); });
        m_tagChips.append(chip);
    }
    // Both a missing address and one of blanks leave the button out.
    if (m_memo.sourceUrl && !m_memo.sourceUrl->trimmed().isEmpty()) {
        m_sourceButton = new MemoCapsuleButton(
            [](const MemoCapsuleButton::State &) {
                Painting::Capsule capsule;
                capsule.text = QStringLiteral("来源");
                capsule.font = Painting::font(11, QFont::DemiBold);
                capsule.symbol = QStringLiteral("safari");
                capsule.symbolSize = 10;
                capsule.spacing = 3;
                capsule.padding = QMarginsF(7, 3, 7, 3);
                capsule.radius = 4;
                capsule.textColor = Theme::accent();
                capsule.fill = Theme::accentSoft();
                capsule.border = Painting::withOpacity(Theme::accent(), 0.3);
                capsule.borderWidth = 0.8;
                return capsule;
            },
            this);
        m_sourceButton->setToolTip(
            QStringLiteral("点击在默认浏览器中打开来源网址: ") + *m_memo.sourceUrl);
        connect(m_sourceButton, &QAbstractButton::clicked, this,
            [this] { m_viewModel.openSourceUrl(m_memo); });
    }

    // Children made after the card was shown start hidden.
    for (MemoBodyTextView *text : std::as_const(m_texts))
        text->show();
    for (MemoIconButton *checkbox : std::as_const(m_checkboxes))
        checkbox->show();
    for (MemoImageThumbnail *thumbnail : std::as_const(m_thumbnails))
        thumbnail->show();
    for (MemoCapsuleButton *chip : std::as_const(m_tagChips))
        chip->show();
    if (m_sourceButton)
        m_sourceButton->show();
    updateGeometry();
}

// Walks the sections from the top and returns the total height. With apply false it moves nothing,
// which lets heightForWidth run the very same arithmetic as the real placement. Set geometry just
// under apply, or a height question would move children.
int MemoCardContentView::layoutSections(int width, bool apply) const
{
    width = std::max(1, width);
    int y = 0;
    bool first = true;
    // The spacing goes between sections, the padding on top of each one. Images below a text 100
    // high start at 100 + kSectionSpacing + 4; without text they start at 4.
    const auto beginSection = [&](int paddingTop) {
        if (!first)
            y += kSectionSpacing;
        first = false;
        y += paddingTop;
    };

    if (!m_rows.isEmpty()) {
        beginSection(0);
        for (int i = 0; i < m_rows.size(); ++i) {
            if (i > 0)
                y += kRowSpacing;
            const TextRow &row = m_rows.at(i);
            if (row.checkbox) {
                const int textX = kCheckboxSide + kCheckboxGap;
                // The text starts at x 20 and is no wider than it needs. At a width of 300, a
                // natural width of 150 stays 150 and one of 500 becomes 280. The lower bound of 1
                // covers a width of 20 or less.
                const int textWidth = std::max(
                    1, std::min(MemoBodyTextView::naturalWidth(row.text->text()), width - textX));
                const int textHeight = row.text->heightForWidth(textWidth);
                if (apply) {
                    row.checkbox->setGeometry(0, y + kCheckboxTop, kCheckboxSide, kCheckboxSide);
                    row.text->setGeometry(textX, y, textWidth, textHeight);
                }
                // A short text still leaves room for the checkbox, which reaches 16 below the top
                // of the row.
                y += std::max(kCheckboxTop + kCheckboxSide, textHeight);
            } else {
                const int textHeight = row.text->heightForWidth(width);
                if (apply)
                    row.text->setGeometry(0, y, width, textHeight);
                y += textHeight;
            }
        }
    }

    if (!m_thumbnails.isEmpty()) {
        beginSection(kImagesTop);
        if (m_thumbnails.size() == 1) {
            const QSize size = m_thumbnails.first()->sizeForWidth(width, true);
            if (apply)
                m_thumbnails.first()->setGeometry(QRect(QPoint(0, y), size));
            y += size.height();
        } else {
            const int columns = std::min<int>(3, int(m_thumbnails.size()));
            // Five images at a width of 340 give three columns of (340 - 16) / 3 = 108. At 700 the
            // result of 228 is cut to 200.
            const int columnWidth = std::clamp(
                (width - kGridSpacing * (columns - 1)) / columns, kMinColumn, kMaxColumn);
            int rowHeight = 0;
            for (int i = 0; i < m_thumbnails.size(); ++i) {
                const int column = i % columns;
                // A new row starts below the last one: with three columns this happens at images
                // 3, 6 and so on.
                if (column == 0 && i > 0) {
                    y += rowHeight + kGridSpacing;
                    rowHeight = 0;
                }
                // Cells of a row share its height; pictures sit centred in their column.
                const int rowStart = i - column;
                // The row's height is found at its first cell, because centring that cell already
                // needs the tallest picture of the row. The inner bound stops at the last image
                // when the row is not full.
                if (column == 0) {
                    for (int j = rowStart;
                         j < std::min<int>(rowStart + columns, int(m_thumbnails.size())); ++j)
                        rowHeight = std::max(rowHeight,
                            m_thumbnails.at(j)->sizeForWidth(columnWidth, false).height());
                }
                const QSize size = m_thumbnails.at(i)->sizeForWidth(columnWidth, false);
                if (apply) {
                    // In column 1 of 108-wide columns, a picture 80 wide lands at 116 + 14 = 130.
                    // Vertically, one 90 high in a row of 120 sits 15 down.
                    const int x
                        = column * (columnWidth + kGridSpacing) + (columnWidth - size.width()) / 2;
                    m_thumbnails.at(i)->setGeometry(
                        x, y + (rowHeight - size.height()) / 2, size.width(), size.height());
                }
            }
            // The loop adds a row's height when the next row begins, so the last row is added
            // here.
            y += rowHeight;
        }
    }

    if (!m_tagChips.isEmpty() || m_sourceButton) {
        beginSection(kFooterTop);
        const QSize source = m_sourceButton ? m_sourceButton->sizeHint() : QSize();
        // Without a source button this starts at -1, the height of a default QSize. The section is
        // entered with at least one chip in that case, and the loop below raises it.
        int rowHeight = source.height();
        for (const MemoCapsuleButton *chip : m_tagChips)
            rowHeight = std::max(rowHeight, chip->sizeHint().height());
        // Room for the source button is kept free in each chip row, not just the first: at a width
        // of 300 with a button 50 wide, the chips get 244.
        const int available = width - (m_sourceButton ? source.width() + kFooterSpacing : 0);
        int x = 0;
        int rowY = y;
        for (MemoCapsuleButton *chip : m_tagChips) {
            const QSize size = chip->sizeHint();
            // Chips 100 wide in 244 sit at 0 and 106; the third would end at 312, so it starts a
            // new row. The x > 0 test keeps a chip that is too wide from wrapping out of an empty
            // row; it is narrowed to the available width instead.
            if (x > 0 && x + size.width() > available) {
                x = 0;
                rowY += rowHeight + kFooterSpacing;
            }
            if (apply)
                chip->setGeometry(x, rowY + (rowHeight - size.height()) / 2,
                    std::min(size.width(), available), size.height());
            x += size.width() + kFooterSpacing;
        }
        // The button stays in the first chip row at the right edge, since it uses y while wrapped
        // chips move rowY.
        if (m_sourceButton && apply)
            m_sourceButton->setGeometry(width - source.width(),
                y + (rowHeight - source.height()) / 2, source.width(), source.height());
        y = rowY + rowHeight;
    }
    return y;
}

void MemoCardContentView::scheduleRelayout()
{
    // Thousands of image shapes may arrive in one turn: one layout for all of them.
    m_relayout.request();
}

int MemoCardContentView::heightForWidth(int width) const
{
    return layoutSections(width, false);
}

QSize MemoCardContentView::sizeHint() const
{
    // A widget narrower than 300 still hints at 300 and the height for that width; a wider one
    // hints at its present width.
    const int width = std::max(this->width(), 300);
    return QSize(width, heightForWidth(width));
}

void MemoCardContentView::resizeEvent(QResizeEvent *)
{
    // A new width wraps the texts and divides the image columns differently, so the children are
    // placed again.
    layoutSections(width(), true);
}

void MemoCardContentView::showImageMenu(const QString &fileName, const QPoint &globalPosition)
{
    auto *menu = new QMenu(this);
    // The menu is created for this one use and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<QString> path = m_viewModel.imagePath(fileName);
    // An image without a path gives an empty URL, and the edit action then does nothing.
    const QUrl url = path ? QUrl::fromLocalFile(*path) : QUrl();
    // The menu stays open after this method returns, so the actions check that the view model
    // still exists before using it. The file name and URL are captured by value for the same
    // reason.
    QPointer<MemosViewModel> viewModel(&m_viewModel);
    menu->addAction(menuIcon(QStringLiteral("pencil.tip.crop.circle")), QStringLiteral("编辑图片"),
        this, [this, url] {
            if (!url.isEmpty())
                m_state.openImageInEditor(url);
        });
    menu->addSeparator();
    menu->addAction(
        menuIcon(QStringLiteral("doc.on.doc")), QStringLiteral("复制图片"), this, [viewModel, url] {
            if (viewModel)
                viewModel->copyImageToClipboard(url);
        });
    menu->addAction(menuIcon(QStringLiteral("arrow.down.circle")), QStringLiteral("保存到下载"),
        this, [viewModel, url] {
            if (viewModel)
                viewModel->saveImageToDownloads(url);
        });
    menu->addSeparator();
    menu->addAction(menuIcon(QStringLiteral("arrow.up.left.and.arrow.down.right")),
        QStringLiteral("全屏预览"), this, [viewModel, fileName] {
            if (viewModel)
                viewModel->openImagePreview(fileName);
        });
    menu->addAction(menuIcon(QStringLiteral("folder")), QStringLiteral("在文件管理器中显示原图"),
        this, [viewModel, fileName] {
            if (viewModel)
                viewModel->revealImageInFileManager(fileName);
        });
    // popup returns at once and the chosen action runs later from the event loop.
    menu->popup(globalPosition);
}
