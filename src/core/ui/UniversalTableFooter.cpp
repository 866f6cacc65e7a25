/*
 * Lays out the strip under the table: the page size on the left, counts and a usage hint in the
 * middle, and page controls or a full-display notice on the right. Clicks go straight to the
 * model, and the strip follows only when refresh() reads the model again. Texts are taken from the
 * model while painting, so refresh() mainly has to renew visibility, enabled states and geometry.
 * A page size below 1 means that all rows are shown, and the code here tests for it that way
 * throughout.
 */
#include "core/ui/UniversalTableFooter.h"

#include "core/Theme.h"
#include "core/table/UniversalTableModel.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTablePaginationButton.h"
#include "core/ui/UniversalTableStyle.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kUniversalTableFooterPaddingH = 16;
constexpr int kUniversalTableFooterPaddingV = 7;
constexpr int kUniversalTableFooterSpacing = 14;
constexpr int kPickerWidth = 95;
constexpr int kPickerHeight = 22;

// "3" in bold and "/ 12" beside it.
class PageIndicator final : public QWidget
{
public:
    PageIndicator(UniversalTableModel &model, QWidget *parent)
        : QWidget(parent)
        , m_model(model)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        Painting::repaintOnThemeChange(this);
    }

    QString pageText() const { return m_model.numberText(m_model.currentPage()); }
    QString totalText() const
    {
        return QStringLiteral("/ %1").arg(m_model.numberText(m_model.totalPages()));
    }

    QSize sizeHint() const override
    {
        const QSizeF page = Painting::textSize(pageText(), pageFont());
        const QSizeF total = Painting::textSize(totalText(), totalFont());
        // The 12 is the 6 pixel margin on both sides and the 2 is the gap between the texts;
        // paintEvent() uses the same offsets, so change them together. Widths of 7.2 and 28.8 give
        // 38, and 50 with the margins.
        return QSize(int(std::ceil(page.width() + 2 + total.width())) + 12,
            int(std::ceil(std::max(page.height(), total.height()))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal pageWidth = Painting::textSize(pageText(), pageFont()).width();
        painter.setFont(pageFont());
        painter.setPen(Theme::textPrimary());
        // One spare pixel in width keeps the last digit from being clipped when the measured width
        // is fractional.
        painter.drawText(
            QRectF(6, 0, pageWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, pageText());
        painter.setFont(totalFont());
        painter.setPen(Theme::textTertiary());
        // The rectangle may run past the right edge; the text is left-aligned, so only its start
        // matters.
        painter.drawText(QRectF(6 + pageWidth + 2, 0, width(), height()),
            Qt::AlignLeft | Qt::AlignVCenter, totalText());
    }

private:
    // With a monospaced font the indicator keeps its width from page to page as long as the number
    // of characters stays the same.
    static QFont pageFont() { return UniversalTableStyle::monospaced(11, QFont::Bold); }
    static QFont totalFont() { return UniversalTableStyle::monospaced(11); }

    UniversalTableModel &m_model;
};

// The pop-up button of the page size: the current entry and an up-down chevron.
class PageSizePicker final : public QAbstractButton
{
public:
    PageSizePicker(UniversalTableModel &model, QWidget *parent)
        : QAbstractButton(parent)
        , m_model(model)
    {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(kPickerWidth, kPickerHeight);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel puts the one-pixel border on pixel centres, so it is drawn sharp. One
        // more pixel is left free at the bottom for the shadow, which is offset by 1: the 95 by 22
        // button gets a box of 94 by 20.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
        // Pressed is tested before hovered, because a button held down is normally under the mouse
        // as well.
        const QColor fill = isDown() ? Theme::mutedSurface()
            : underMouse()           ? Theme::hoverBackground()
                                     : Theme::cardBackground();
        Painting::paintRoundedRect(painter, box, 5, fill, Theme::border(), 1,
            { Painting::withOpacity(QColor(Qt::black), 0.05), 1, QPointF(0, 1) });
        const QFont font = Painting::font(11);
        painter.setFont(font);
        painter.setPen(Theme::textPrimary());
        // The 22 pixels on the right are kept for the chevron, which starts 16 from the box edge
        // and so leaves a gap of 6. Of the 94 pixels of the box, 63 remain for the title, and a
        // longer one is elided.
        const QRectF text = box.adjusted(9, 0, -22, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            Painting::elided(
                UniversalTableFooter::pageSizeTitle(m_model.pageSize()), font, text.width()));
        const QRectF chevron(box.right() - 16, box.center().y() - 5, 10, 10);
        Painting::paintSymbol(painter, chevron, QStringLiteral("chevron.up.chevron.down"),
            Theme::textSecondary(), QFont::DemiBold);
    }

private:
    UniversalTableModel &m_model;
};

QHBoxLayout *row(QWidget *holder, int spacing)
{
    auto *layout = new QHBoxLayout(holder);
    // A new layout brings the margins of the style with it; nested rows must not add those to the
    // footer's own padding.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

UniversalTableFooter::UniversalTableFooter(UniversalTableModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = row(this, kUniversalTableFooterSpacing);
    // Replaces the zero margins that row() has set.
    layout->setContentsMargins(kUniversalTableFooterPaddingH, kUniversalTableFooterPaddingV,
        kUniversalTableFooterPaddingH, kUniversalTableFooterPaddingV);

    // Page size: label and pop-up menu.
    auto *pageSize = new QWidget(this);
    auto *pageSizeRow = row(pageSize, 6);
    pageSizeRow->addWidget(new UniversalTableCapsuleLabel(
        [] {
            return Painting::textCapsule(
                QStringLiteral("每页显示:"), Painting::font(11), Theme::textSecondary());
        },
        pageSize));
    m_pageSizeButton = new PageSizePicker(m_model, pageSize);
    m_pageSizeButton->setObjectName(QStringLiteral("pageSizeButton"));
    m_pageSizeButton->setAccessibleName(QStringLiteral("每页显示"));
    connect(m_pageSizeButton, &QAbstractButton::clicked, this, [this] { showPageSizeMenu(); });
    pageSizeRow->addWidget(m_pageSizeButton);
    layout->addWidget(pageSize);

    // The menu is built once and reused; its check marks are set each time it opens, in
    // showPageSizeMenu().
    m_menu = new QMenu(this);
    for (const UniversalTablePageSizeOption &option : UniversalTableModel::pageSizeMenu()) {
        QAction *action = m_menu->addAction(option.title);
        action->setCheckable(true);
        action->setData(option.value);
        // Copied so that the lambda holds the number itself and not a reference to the loop
        // variable.
        const int value = option.value;
        connect(action, &QAction::triggered, this, [this, value] { m_model.setPageSize(value); });
    }

    // Counts and the usage hint.
    auto *counts = new QWidget(this);
    auto *countsRow = row(counts, 8);
    m_counts = new UniversalTableCapsuleLabel(
        [this] {
            const bool all = m_model.pageSize() < 1;
            return Painting::textCapsule(m_model.footerCountsText(),
                Painting::font(11, all ? QFont::Medium : QFont::Normal),
                all ? Theme::textPrimary() : Theme::textSecondary());
        },
        counts);
    m_counts->setObjectName(QStringLiteral("footerCounts"));
    countsRow->addWidget(m_counts);
    auto *hint = new UniversalTableCapsuleLabel(
        [] {
            return Painting::textCapsule(
                QStringLiteral("· 💡 双击单元格查看完整内容 (支持 JSON 格式化) · 拖动手柄调整列宽"),
                Painting::font(10), Theme::textTertiary());
        },
        counts);
    // Ignored takes the long hint out of the width calculation: it gets just the room left beside
    // the counts and is cut when that is short. With its natural width it would compete with the
    // counts for space.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hint->setMinimumWidth(0);
    countsRow->addWidget(hint, 1);
    // The stretch takes up the spare width and so pushes what follows to the right edge.
    layout->addWidget(counts, 1);

    // Page controls.
    m_pageControls = new QWidget(this);
    m_pageControls->setObjectName(QStringLiteral("pageControls"));
    auto *controls = row(m_pageControls, 6);
    m_first = new UniversalTablePaginationButton(QStringLiteral("backward.end.fill"), 9,
        QFont::Normal, QStringLiteral("首页"), m_pageControls);
    m_previous = new UniversalTablePaginationButton(QStringLiteral("chevron.left"), 10,
        QFont::DemiBold, QStringLiteral("上一页"), m_pageControls);
    m_indicator = new PageIndicator(m_model, m_pageControls);
    m_next = new UniversalTablePaginationButton(QStringLiteral("chevron.right"), 10,
        QFont::DemiBold, QStringLiteral("下一页"), m_pageControls);
    m_last = new UniversalTablePaginationButton(QStringLiteral("forward.end.fill"), 9,
        QFont::Normal, QStringLiteral("末页"), m_pageControls);
    // The casts give the list one common element type, without which the loop would not compile.
    for (QWidget *widget : { static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_previous),
             m_indicator, static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_last) })
        controls->addWidget(widget);
    // The handlers check no limits here; refresh() disables the buttons that lead nowhere from the
    // current page.
    connect(m_first, &QAbstractButton::clicked, this, [this] { m_model.goToFirstPage(); });
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_model.goToPreviousPage(); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_model.goToNextPage(); });
    connect(m_last, &QAbstractButton::clicked, this, [this] { m_model.goToLastPage(); });
    layout->addWidget(m_pageControls);

    // Full-display notice.
    m_fullDisplay = new QWidget(this);
    m_fullDisplay->setObjectName(QStringLiteral("fullDisplayNotice"));
    auto *notice = row(m_fullDisplay, 6);
    notice->addWidget(new UniversalTableCapsuleLabel(
        [] {
            return Painting::textCapsule(
                QStringLiteral("当前处于全量展示状态"), Painting::font(11), Theme::textTertiary());
        },
        m_fullDisplay));
    // The hover flag is ignored, so only pressing changes the look, by fading the accent colour.
    m_restore = new UniversalTableCapsuleButton(
        [](bool pressed, bool) {
            return Painting::textCapsule(QStringLiteral("切回分页"), Painting::font(11),
                pressed ? Painting::withOpacity(Theme::accent(), 0.6) : Theme::accent());
        },
        m_fullDisplay);
    m_restore->setObjectName(QStringLiteral("footerRestoreButton"));
    connect(m_restore, &QAbstractButton::clicked, this, [this] { m_model.restorePaging(); });
    notice->addWidget(m_restore);
    layout->addWidget(m_fullDisplay);

    Painting::repaintOnThemeChange(this);
    // Sets visibility and enabled states from the model before the footer is first shown.
    refresh();
}

QString UniversalTableFooter::pageSizeTitle(int pageSize)
{
    for (const UniversalTablePageSizeOption &option : UniversalTableModel::pageSizeMenu()) {
        // Any two values below 1 count as the same entry, so a page size of -1 also finds a menu
        // entry stored as 0.
        if (option.value == pageSize || (pageSize < 1 && option.value < 1))
            return option.title;
    }
    // A default page size outside the menu.
    return QStringLiteral("%1 条").arg(pageSize);
}

QString UniversalTableFooter::pageIndicatorText() const
{
    // The member is a plain QWidget pointer because PageIndicator is local to this source; the
    // cast holds as long as the constructor puts nothing else there. The result reads like "3 /
    // 12".
    const auto *indicator = static_cast<const PageIndicator *>(m_indicator);
    return indicator->pageText() + QLatin1Char(' ') + indicator->totalText();
}

void UniversalTableFooter::refresh()
{
    const auto trailing = m_model.footerTrailing();
    // The two comparisons exclude each other, so at most one of the widgets shows, and any further
    // value hides both.
    m_pageControls->setVisible(trailing == UniversalTableModel::FooterTrailing::pageControls);
    m_fullDisplay->setVisible(trailing == UniversalTableModel::FooterTrailing::fullDisplayNotice);
    m_first->setEnabled(m_model.canGoBack());
    m_previous->setEnabled(m_model.canGoBack());
    m_next->setEnabled(m_model.canGoForward());
    m_last->setEnabled(m_model.canGoForward());
    // The text can get wider, as from page 9 to 10, so the layout has to ask for the size hint
    // again; a repaint alone would keep the old width.
    m_indicator->updateGeometry();
    m_indicator->update();
    m_counts->refresh();
    // The picker has a fixed size, so a repaint is enough to show a new page size.
    m_pageSizeButton->update();
}

void UniversalTableFooter::showPageSizeMenu()
{
    // Marks are set anew at each opening, because triggering a checkable action flips its own mark
    // and the page size can also change without the menu. Choosing the current entry again would
    // otherwise leave it unchecked.
    for (QAction *action : m_menu->actions()) {
        const int value = action->data().toInt();
        action->setChecked(value == m_model.pageSize() || (value < 1 && m_model.pageSize() < 1));
    }
    // Opens at the lower left corner of the button, in screen coordinates as popup() expects. The
    // call does not wait for a choice; that arrives through the triggered connections.
    m_menu->popup(m_pageSizeButton->mapToGlobal(QPoint(0, m_pageSizeButton->height())));
}

void UniversalTableFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
