/*
 * Draws one memo as a rounded card and turns clicks on it into calls to the view model. The
 * header's badge and time are painted directly, while the action buttons and the memo's body are
 * child widgets placed by layoutParts(). Nothing here edits m_memo: a click passes it to the view
 * model, and setMemo() later brings in the changed value and refreshes what depends on it. Height
 * runs the other way: the content reports a change, the card calls updateGeometry() and passes the
 * signal on, and the resize that follows places the parts again. The tag popover and the delete
 * sheet are created on demand and held through QPointers, so each use checks for null first.
 */
#include "features/memos/views/MemoCardView.h"

#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCardContentView.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoTagPopover.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

namespace {

// heightForWidth(), layoutParts() and paintEvent() each work out positions from these values, so a
// spacing added in one of them has to be added in the others too.
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 14;
constexpr int kHeaderHeight = 24;
constexpr int kButtonSide = 24;
constexpr int kButtonSpacing = 4;
constexpr int kHeaderSpacing = 8;
constexpr qreal kRadius = 8;

Painting::Shadow cardShadow(bool pinnedLook)
{
    return Painting::Shadow { Theme::shadow(), pinnedLook ? 5.0 : 2.0, QPointF(0, 1) };
}

// Built again at each paint, so its colours follow the current theme.
Painting::Capsule pinnedBadge()
{
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("置顶");
    capsule.font = Painting::font(10, QFont::Bold);
    capsule.symbol = QStringLiteral("pin.fill");
    capsule.symbolSize = 9;
    capsule.spacing = 3;
    capsule.padding = QMarginsF(6, 2, 6, 2);
    capsule.radius = 4;
    capsule.textColor = Theme::accent();
    capsule.fill = Theme::accentSoft();
    return capsule;
}

QFont timeFont()
{
    return Fonts::monospaced(11);
}

// A card taller than this (a memo of hundreds of images) blurs its shadow only around the part
// being painted: one blurred picture of the whole card would take seconds and gigabytes.
constexpr qreal kWholeShadowLimit = 2400;
constexpr qreal kShadowBandStep = 512;

// Paints the whole shadow for a card up to kWholeShadowLimit high, and otherwise only a band of it
// that covers the exposed part.
void paintCardShadow(
    QPainter &painter, const QRectF &card, const QRect &exposed, const Painting::Shadow &shadow)
{
    if (card.height() <= kWholeShadowLimit) {
        Painting::paintShadow(painter, card, kRadius, shadow);
        return;
    }
    const QMarginsF reach = Painting::shadowMargins(shadow);
    // The band's cut ends fade out this far beyond the painted part, where nothing is painted.
    const qreal margin = 2 * std::max({ reach.top(), reach.bottom(), kRadius });
    // Whole steps, so scrolling reuses the blurred band of the same size.
    const qreal from = card.top()
        + std::floor(std::max(0.0, exposed.top() - margin - card.top()) / kShadowBandStep)
            * kShadowBandStep;
    // The start was rounded down by up to one step, so one step is added before rounding up, or
    // the band could end too early. With a margin of 16, a card top of 10 and an exposed part from
    // 3000 to 3600, the band starts at 10 + 5 * 512 = 2570 and is 3 * 512 = 1536 high. It ends at
    // 4106, beyond the 3616 needed.
    const qreal height
        = std::ceil((exposed.height() + 2 * margin) / kShadowBandStep + 1) * kShadowBandStep;
    // The band stops at the card's bottom edge, so the real end of the shadow is drawn there. An
    // exposed part far enough below the card gives a negative height, which the isEmpty() check
    // drops.
    const QRectF band(card.left(), from, card.width(), std::min(height, card.bottom() - from));
    if (!band.isEmpty())
        Painting::paintShadow(painter, band, kRadius, shadow);
}

QIcon cardMenuIcon(const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 16, Theme::textSecondary(), QFont::Normal, 2.0));
}

} // namespace

MemoCardView::MemoCardView(
    KeloState &state, MemosViewModel &viewModel, const KeloMemo &memo, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_memo(memo)
{
    // The height follows from the width through heightForWidth(), so a layout should not stretch
    // the card vertically.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Makes Qt repaint the card when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);

    const auto tint = [this](bool highlighted) {
        return highlighted ? Theme::mutedSurface() : QColor(Qt::transparent);
    };
    // The array is indexed by Action, whose order is also the order of the buttons from left to
    // right. Each look is a function that reads the card's state when called, so a changed pin or
    // hover state needs only a repaint of the button.
    m_actions[pin] = new MemoIconButton(
        QSize(kButtonSide, kButtonSide),
        [this, tint] {
            const bool pinned = m_memo.isPinned;
            return MemoIconButton::Look {
                pinned ? QStringLiteral("pin.slash.fill") : QStringLiteral("pin"), 11,
                pinned ? Theme::accent() : Theme::textTertiary(), QFont::Normal, tint(m_hovered)
            };
        },
        this);
    m_actions[tags] = new MemoIconButton(
        QSize(kButtonSide, kButtonSide),
        [this, tint] {
            // The highlight stays while the popover is open, even when the pointer has left the
            // card. The pointer is null until the popover is first opened.
            return MemoIconButton::Look { QStringLiteral("tag"), 11, Theme::textTertiary(),
                QFont::Normal, tint(m_hovered || (m_tagPopover && m_tagPopover->isVisible())) };
        },
        this);
    m_actions[copy] = new MemoIconButton(
        QSize(kButtonSide, kButtonSide),
        [this, tint] {
            return MemoIconButton::Look { QStringLiteral("doc.on.doc"), 11, Theme::textTertiary(),
                QFont::Normal, tint(m_hovered) };
        },
        this);
    m_actions[edit] = new MemoIconButton(
        QSize(kButtonSide, kButtonSide),
        [this, tint] {
            return MemoIconButton::Look { QStringLiteral("pencil"), 11, Theme::textTertiary(),
                QFont::Normal, tint(m_hovered) };
        },
        this);
    m_actions[remove] = new MemoIconButton(
        QSize(kButtonSide, kButtonSide),
        [this, tint] {
            return MemoIconButton::Look { QStringLiteral("trash"), 11,
                Painting::withOpacity(Theme::danger(), 0.8), QFont::Normal, tint(m_hovered) };
        },
        this);
    m_actions[tags]->setToolTip(QStringLiteral("增删标签"));
    m_actions[copy]->setToolTip(QStringLiteral("复制笔记内容"));
    m_actions[edit]->setToolTip(QStringLiteral("编辑笔记"));
    m_actions[remove]->setToolTip(QStringLiteral("删除此条笔记"));
    // Reads m_memo at the time of the click, so the connection stays right after setMemo() has
    // replaced the memo.
    connect(m_actions[pin], &QAbstractButton::clicked, this,
        [this] { m_viewModel.toggleMemoPin(m_memo); });
    connect(m_actions[tags], &QAbstractButton::clicked, this, &MemoCardView::toggleTagPopover);
    connect(
        m_actions[copy], &QAbstractButton::clicked, this, &MemoCardView::copyContentToClipboard);
    connect(
        m_actions[edit], &QAbstractButton::clicked, this, [this] { m_viewModel.editMemo(m_memo); });
    connect(m_actions[remove], &QAbstractButton::clicked, this, &MemoCardView::confirmDelete);

    m_content = new MemoCardContentView(state, viewModel, this);
    connect(m_content, &MemoCardContentView::heightChanged, this, [this] {
        updateGeometry();
        emit heightChanged();
    });
    m_content->setMemo(m_memo);

    // The pinned look depends on the tag filter; the popover lists the stored tags.
    connect(&m_viewModel, &MemosViewModel::filterChanged, this, [this] { update(); });
    connect(&m_viewModel, &MemosViewModel::memosChanged, this, [this] { refreshTagPopover(); });
    Painting::repaintOnThemeChange(this);
    // Sets the first opacity and the pin button's tooltip, which depends on the memo and is
    // missing from the fixed tooltips above.
    updateActions();
}

MemoCardView::~MemoCardView()
{
    // The sheet is created on window() rather than on the card, so it is deleted here explicitly.
    // A QPointer whose object is already gone is null, and deleting null does nothing.
    delete m_tagPopover;
    delete m_deleteConfirmation;
}

QMargins MemoCardView::shadowMargins()
{
    // Measured with the deeper pinned shadow for every card, so pinning or choosing a filter
    // changes the shadow but not the card's size or position.
    const QMarginsF margins = Painting::shadowMargins(cardShadow(true));
    return QMargins(qCeil(margins.left()), qCeil(margins.top()), qCeil(margins.right()),
        qCeil(margins.bottom()));
}

bool MemoCardView::isPinnedLook() const
{
    // Only the badge, outline and shadow follow this. The pin button and the menu entry read
    // isPinned itself, so they still offer unpinning while a tag filter is selected.
    return m_memo.isPinned && !m_viewModel.selectedMemoTag();
}

// A different id closes the popover and the sheet, which belong to the old memo. A new value under
// the same id leaves them open and refreshes the parts.
void MemoCardView::setMemo(const KeloMemo &memo)
{
    if (memo.id != m_memo.id) {
        // Another memo: the card's own state starts again.
        if (m_tagPopover) {
            m_tagPopover->hide();
            m_tagPopover->field()->clear();
        }
        if (m_deleteConfirmation)
            m_deleteConfirmation->reject();
    }
    // Compared before the assignment, which would make the two equal. The assignment then comes
    // before the refreshes, because refreshTagPopover() and updateActions() read m_memo.
    const bool same = memo == m_memo;
    m_memo = memo;
    if (same)
        return;
    m_content->setMemo(memo);
    refreshTagPopover();
    updateActions();
    update();
}

QRect MemoCardView::cardRect() const
{
    return rect().marginsRemoved(shadowMargins());
}

// Must add up the same parts that layoutParts() places. A body 100 high gives 14 + 24 + 10 + 100 +
// 14 = 162 plus the shadow margins. An empty body also drops the section spacing, leaving 52 plus
// the margins.
int MemoCardView::heightForWidth(int width) const
{
    const QMargins margins = shadowMargins();
    const int inner = width - margins.left() - margins.right() - 2 * kPaddingX;
    int height = kPaddingY + kHeaderHeight;
    if (!m_content->isEmpty())
        height += MemoCardContentView::kSectionSpacing + m_content->heightForWidth(inner);
    return height + kPaddingY + margins.top() + margins.bottom();
}

QSize MemoCardView::sizeHint() const
{
    // A card that has not been laid out yet may be very narrow, so the hint assumes a width of at
    // least 480.
    const int width = std::max(this->width(), 480);
    return QSize(width, heightForWidth(width));
}

void MemoCardView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void MemoCardView::layoutParts()
{
    const QRect card = cardRect();
    const int headerTop = card.top() + kPaddingY;
    // QRect::right() is left + width - 1, hence the + 1. For a card at 0 with a width of 400, the
    // last button starts at 399 + 1 - 16 - 24 = 360 and ends 16 before the edge. The others follow
    // leftwards at 332, 304, 276 and 248.
    int x = card.right() + 1 - kPaddingX - kButtonSide;
    for (int i = int(m_actions.size()) - 1; i >= 0; --i) {
        m_actions[i]->move(x, headerTop);
        x -= kButtonSide + kButtonSpacing;
    }
    const int inner = card.width() - 2 * kPaddingX;
    const int contentTop = headerTop + kHeaderHeight + MemoCardContentView::kSectionSpacing;
    m_content->setGeometry(card.left() + kPaddingX, contentTop, inner,
        m_content->isEmpty() ? 0 : m_content->heightForWidth(inner));
}

void MemoCardView::updateActions()
{
    m_actions[pin]->setToolTip(
        m_memo.isPinned ? QStringLiteral("取消置顶") : QStringLiteral("置顶笔记"));
    // The buttons of an unpinned card are dimmed until the pointer is over it.
    const qreal opacity = (m_memo.isPinned || m_hovered) ? 1.0 : 0.6;
    for (MemoIconButton *button : m_actions) {
        button->setContentOpacity(opacity);
        button->update();
    }
}

QString MemoCardView::timeText() const
{
    return m_memo.relativeTimeText();
}

void MemoCardView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pinnedLook = isPinnedLook();
    const QRectF card(cardRect());
    // The shadow goes first, so the card's background covers the part that lies beneath it.
    paintCardShadow(painter, card, event->rect(), cardShadow(pinnedLook));
    Painting::paintRoundedRect(painter, card, kRadius, Theme::cardBackground(),
        pinnedLook ? Painting::withOpacity(Theme::accent(), 0.4) : Theme::border(),
        pinnedLook ? 1.2 : 0.8);

    // Header: badge and time, centred on the row of buttons.
    qreal x = card.left() + kPaddingX;
    const qreal rowCentre = card.top() + kPaddingY + kHeaderHeight / 2.0;
    if (pinnedLook) {
        const Painting::Capsule badge = pinnedBadge();
        const QSizeF size = Painting::capsuleSize(badge);
        Painting::paintCapsule(
            painter, QRectF(QPointF(x, rowCentre - size.height() / 2), size), badge);
        // Without a badge the time starts at the left padding itself.
        x += size.width() + kHeaderSpacing;
    }
    const QFont font = timeFont();
    const QString time = timeText();
    const QSizeF size = Painting::textSize(time, font);
    painter.setFont(font);
    painter.setPen(Theme::textTertiary());
    painter.drawText(QRectF(QPointF(x, rowCentre - size.height() / 2), size),
        Qt::AlignLeft | Qt::AlignVCenter, time);
}

void MemoCardView::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateActions();
    QWidget::enterEvent(event);
}

void MemoCardView::leaveEvent(QEvent *event)
{
    // Qt sends the card no leave event when the pointer moves onto one of its child buttons, so
    // they stay highlighted while being used.
    m_hovered = false;
    updateActions();
    QWidget::leaveEvent(event);
}

QMenu *MemoCardView::createContextMenu()
{
    auto *menu = new QMenu(this);
    // Each call makes a new menu, which deletes itself once closed. popup() returns at once, so
    // the menu has to outlive the function that opens it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(cardMenuIcon(QStringLiteral("doc.on.doc")), QStringLiteral("复制笔记内容"),
        this, &MemoCardView::copyContentToClipboard);
    menu->addAction(cardMenuIcon(QStringLiteral("pencil")), QStringLiteral("编辑笔记"), this,
        [this] { m_viewModel.editMemo(m_memo); });
    // Both branches call the same toggle and differ only in icon and label.
    if (m_memo.isPinned)
        menu->addAction(cardMenuIcon(QStringLiteral("pin.slash")), QStringLiteral("取消置顶"), this,
            [this] { m_viewModel.toggleMemoPin(m_memo); });
    else
        menu->addAction(cardMenuIcon(QStringLiteral("pin")), QStringLiteral("置顶笔记"), this,
            [this] { m_viewModel.toggleMemoPin(m_memo); });
    menu->addSeparator();
    QAction *remove = menu->addAction(
        QIcon(Symbols::pixmap(QStringLiteral("trash"), 16, Theme::danger(), QFont::Normal, 2.0)),
        QStringLiteral("删除笔记"), this, &MemoCardView::confirmDelete);
    remove->setData(QStringLiteral("destructive"));
    return menu;
}

void MemoCardView::contextMenuEvent(QContextMenuEvent *event)
{
    createContextMenu()->popup(event->globalPos());
    event->accept();
}

void MemoCardView::copyContentToClipboard()
{
    m_viewModel.copyMemoContent(m_memo);
}

void MemoCardView::confirmDelete()
{
    // The QPointer turns null when the sheet is destroyed, so no second sheet opens while the
    // first exists.
    if (m_deleteConfirmation)
        return;
    auto *sheet = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该笔记？"),
            .message = QStringLiteral("删除后将无法恢复，且集中存储的关联附件也将同步移除。"),
            .confirmTitle = QStringLiteral("删除") },
        window());
    // The id is copied when the sheet opens and compared on confirmation. If the card has changed
    // from memo "a" to memo "b" by then, nothing is deleted. If "a" was merely reloaded, its
    // current value is passed on.
    const QString id = m_memo.id;
    connect(sheet, &ConfirmationSheet::confirmed, this, [this, id] {
        if (m_memo.id == id)
            m_viewModel.deleteMemo(m_memo);
    });
    m_deleteConfirmation = sheet;
    sheet->open();
}

void MemoCardView::toggleTagPopover()
{
    if (!MemoTagPopover::clickShouldOpen(m_tagPopover))
        return;
    // Built on the first opening and then reused, so the signals are connected once and a click on
    // a tag is handled once.
    if (!m_tagPopover) {
        MemoTagPopover::Options options;
        options.width = 260;
        options.padding = 12;
        options.title = QStringLiteral("增删标签");
        options.fieldFontSize = 11;
        options.emptyHint = QStringLiteral("暂无已有标签，可在上方输入新标签后回车添加。");
        options.emptyHintPadding = 6;
        options.caption = QStringLiteral("点击自由增删已有标签：");
        options.maxGridHeight = 120;
        options.minColumnWidth = 70;
        options.maxColumnWidth = 110;
        m_tagPopover = new MemoTagPopover(options, this);
        connect(m_tagPopover, &MemoTagPopover::tagClicked, this,
            [this](const QString &tag) { m_viewModel.toggleMemoTag(m_memo, tag); });
        connect(m_tagPopover, &MemoTagPopover::submitted, this, &MemoCardView::addNewTag);
        // Repaints the button, whose highlight depends on the popover being visible.
        connect(m_tagPopover, &MemoTagPopover::closed, this, [this] { m_actions[tags]->update(); });
    }
    // Fills in the current tags before the popover is shown.
    refreshTagPopover();
    m_tagPopover->showBelow(m_actions[tags]);
    m_actions[tags]->update();
}

void MemoCardView::refreshTagPopover()
{
    if (!m_tagPopover)
        return;
    // Every stored tag and the memo's own, each once, in plain string order.
    QStringList all = m_viewModel.memoTags();
    for (const QString &tag : std::as_const(m_memo.tags)) {
        if (!all.contains(tag))
            all.append(tag);
    }
    // The loop above adds no repeats, but the stored list may hold some of its own. Stored tags b,
    // a and memo tags c, a give b, a, c, which is sorted to a, b, c.
    all.removeDuplicates();
    // This comparison is case-sensitive and ignores the locale, so "Z" comes before "a".
    std::sort(all.begin(), all.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    m_tagPopover->setTags(all, m_memo.tags);
}

void MemoCardView::addNewTag(const QString &text)
{
    const QString tag = MemosViewModel::trimmedTag(text);
    // Blank input changes nothing and leaves the field as it is; the field is cleared only after a
    // tag has been passed on.
    if (tag.isEmpty())
        return;
    m_viewModel.toggleMemoTag(m_memo, tag);
    if (m_tagPopover)
        m_tagPopover->field()->clear();
}
