/*
 * Shows the title, count, search box, gallery switch and refresh button above the memos, all
 * derived from the view model. User actions go to the view model first, and refresh() then copies
 * its state back into the widgets. The constructor makes no connection to the view model's
 * changes, so refresh() has to be called after them. The gallery count is the one shown value held
 * here, handed in through setGalleryCount(). Several parts are painted by hand, so their layout
 * margins must match the painted positions.
 */
#include "features/memos/views/MemosHeaderBar.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoTextLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// "清除过滤" followed by its icon, on the muted surface.
class ClearFilterChip final : public QAbstractButton
{
public:
    explicit ClearFilterChip(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override
    {
        const QSizeF text = Painting::textSize(label(), font());
        // Left margin 6, text, gap 3, icon 11, right margin 6: a text 44 wide gives 70.
        // paintEvent() draws at the same offsets, so both must change together.
        return QSize(
            qCeil(6 + text.width() + 3 + 11 + 6), qCeil(std::max<qreal>(text.height(), 11) + 4));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), 4, Theme::mutedSurface());
        const qreal textWidth = Painting::textSize(label(), font()).width();
        painter.setFont(font());
        painter.setPen(Theme::textSecondary());
        painter.drawText(
            QRectF(6, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label());
        Painting::paintSymbol(painter, QRectF(6 + textWidth + 3, (height() - 11) / 2.0, 11, 11),
            QStringLiteral("xmark.circle.fill"), Theme::textSecondary());
    }

private:
    static QString label() { return QStringLiteral("清除过滤"); }
    // Hides QWidget::font(), so that measuring and painting use this one font whatever font the
    // widget has been given.
    static QFont font() { return Painting::font(11); }
};

// The search box's frame: card fill, outline in the accent while the field has the focus.
class SearchFrame final : public QWidget
{
public:
    SearchFrame(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    // Set after construction, because the field is created as a child of this frame. Until then it
    // is null and the frame paints as unfocused.
    QLineEdit *field = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The focus belongs to the field, so the frame gets no repaint of its own when it changes;
        // the header's event filter asks for one.
        const bool focused = field && field->hasFocus();
        Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::cardBackground(),
            focused ? Painting::withOpacity(Theme::accent(), 0.8) : Theme::border(), 1);
        Painting::paintSymbol(painter, QRectF(8, (height() - 11) / 2.0, 11, 11),
            QStringLiteral("magnifyingglass"), focused ? Theme::accent() : Theme::textTertiary());
    }
};

// The refresh icon on a card-coloured rounded square with an outline.
class RefreshButton final : public QAbstractButton
{
public:
    explicit RefreshButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(23, 23);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 6, Theme::cardBackground(), Theme::border(), 1);
        // The icon sits in the middle of the fixed size: 6 + 11 + 6 = 23.
        Painting::paintSymbol(painter, QRectF(6, 6, 11, 11), QStringLiteral("arrow.clockwise"),
            Theme::textSecondary());
    }
};

} // namespace

MemosHeaderBar::MemosHeaderBar(MemosViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the line that paintEvent() draws along the
    // lower edge.
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = new MemoTextLabel(
        QString(), Painting::font(16, QFont::Bold), [] { return Theme::textPrimary(); }, this);
    titleRow->addWidget(m_title);
    m_count = new MemoTextLabel(
        QString(), Fonts::monospaced(12, QFont::Bold), [] { return Theme::accent(); }, this);
    titleRow->addWidget(m_count);
    m_clearChip = new ClearFilterChip(this);
    connect(static_cast<QAbstractButton *>(m_clearChip), &QAbstractButton::clicked, this,
        [this] { m_viewModel.showAllMemos(); });
    titleRow->addWidget(m_clearChip);
    row->addLayout(titleRow);
    row->addStretch(1);

    auto *frame = new SearchFrame(this);
    m_searchBox = frame;
    auto *search = new QHBoxLayout(frame);
    // The left margin of 25 leaves room for the magnifying glass, which SearchFrame paints at 8
    // with a size of 11, and a gap of 6.
    search->setContentsMargins(8 + 11 + 6, 5, 8, 5);
    search->setSpacing(6);
    m_searchField = new QLineEdit(frame);
    frame->field = m_searchField;
    m_searchField->setFrame(false);
    m_searchField->setFixedWidth(150);
    m_searchField->setFont(Painting::font(12));
    // Turns off the native macOS focus ring; the frame's accent outline shows the focus instead.
    m_searchField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_searchField->installEventFilter(this);
    search->addWidget(m_searchField);
    m_searchClear = new MemoIconButton(
        QSize(13, 13),
        [] {
            return MemoIconButton::Look(
                QStringLiteral("xmark.circle.fill"), 11, Theme::textTertiary());
        },
        frame);
    search->addWidget(m_searchClear);
    // The 10 covers the layout's top and bottom margins of 5. A fixed height also keeps the box
    // from changing size when the clear button comes and goes.
    frame->setFixedHeight(
        qCeil(Painting::textSize(QStringLiteral("搜"), Painting::font(12)).height()) + 10);
    row->addWidget(frame, 0, Qt::AlignVCenter);
    // textEdited reports only changes made by the user. With textChanged, the setText() in
    // refresh() would come back here and load the memos again. The search text is stored before
    // the load is requested.
    connect(m_searchField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_viewModel.setMemoSearchText(text);
        m_viewModel.loadMemos();
    });
    connect(m_searchField, &QLineEdit::returnPressed, this, &MemosHeaderBar::dismissSearchFocus);
    // The field itself is not touched here. It is emptied when refresh() finds that its text
    // differs from the view model's.
    connect(m_searchClear, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setMemoSearchText(QString());
        m_viewModel.loadMemos();
        dismissSearchFocus();
    });

    // The look is computed from the current mode whenever the button asks for it, so nothing has
    // to be stored in the button, but refresh() must tell it when the mode may have changed.
    m_gallerySwitch = new MemoCapsuleButton(
        [this](const MemoCapsuleButton::State &) {
            const bool gallery = m_viewModel.memoSubViewMode() == MemoSubViewMode::gallery;
            Painting::Capsule look;
            look.text = QStringLiteral("图片浏览");
            look.font = Painting::font(11, gallery ? QFont::Bold : QFont::Medium);
            look.padding = QMarginsF(8, 5, 8, 5);
            look.symbol = gallery ? QStringLiteral("photo.fill")
                                  : QStringLiteral("photo.on.rectangle.angled");
            look.symbolSize = 11;
            look.spacing = 4;
            look.radius = 6;
            look.textColor = gallery ? Theme::accent() : Theme::textSecondary();
            look.fill = gallery ? Theme::accentSoft() : Theme::cardBackground();
            look.border = gallery ? Painting::withOpacity(Theme::accent(), 0.8) : Theme::border();
            look.borderWidth = 1;
            return look;
        },
        this);
    connect(m_gallerySwitch, &QAbstractButton::clicked, this, [this] {
        // From the statistics this leads to the gallery as well, and the next click leads to the
        // stream, not back to the statistics.
        m_viewModel.setMemoSubViewMode(m_viewModel.memoSubViewMode() == MemoSubViewMode::gallery
                ? MemoSubViewMode::stream
                : MemoSubViewMode::gallery);
    });
    row->addWidget(m_gallerySwitch, 0, Qt::AlignVCenter);

    m_refresh = new RefreshButton(this);
    m_refresh->setToolTip(QStringLiteral("刷新笔记与统计"));
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { m_viewModel.loadMemos(); });
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);

    TextFieldLook::follow(m_searchField);
    Painting::repaintOnThemeChange(this);
    // Must come last, as refresh() uses all the widgets created above.
    refresh();
}

MemosHeaderBar::~MemosHeaderBar() = default;

void MemosHeaderBar::setGalleryCount(int count)
{
    // The number is kept in every mode but is shown only in the gallery, where refresh() reads it.
    if (count == m_galleryCount)
        return;
    m_galleryCount = count;
    refresh();
}

QString MemosHeaderBar::titleText() const
{
    return m_title->text();
}

QString MemosHeaderBar::countText() const
{
    // isHidden() tells whether the label was hidden explicitly. isVisible() would also be false
    // while the window is not yet shown, and the count would wrongly read as empty.
    return m_count->isHidden() ? QString() : m_count->text();
}

void MemosHeaderBar::refresh()
{
    const MemoSubViewMode mode = m_viewModel.memoSubViewMode();
    const auto &tag = m_viewModel.selectedMemoTag();
    QString title;
    // Empty means that no count is shown, which differs from 0, shown as "(0)". In the stream, a
    // selected tag "work" with three memos gives "#work" and "(3)"; the statistics leave it empty.
    std::optional<int> count;
    switch (mode) {
    case MemoSubViewMode::stream:
        title = tag ? QStringLiteral("#") + *tag : QStringLiteral("全部笔记");
        count = int(m_viewModel.memos().size());
        break;
    case MemoSubViewMode::stats:
        title = QStringLiteral("记录统计全景");
        break;
    case MemoSubViewMode::gallery:
        title = QStringLiteral("笔记图片集中浏览");
        count = m_galleryCount;
        break;
    }
    m_title->setText(title);
    m_count->setText(
        count ? QStringLiteral("(") + QString::number(*count) + QStringLiteral(")") : QString());
    m_count->setVisible(count.has_value());
    // The tag may stay selected in the other modes, but the chip appears only in the stream, where
    // the title names the tag.
    m_clearChip->setVisible(mode == MemoSubViewMode::stream && tag.has_value());
    m_searchBox->setVisible(mode != MemoSubViewMode::stats);
    m_searchField->setPlaceholderText(mode == MemoSubViewMode::gallery
            ? QStringLiteral("搜索图片或所属笔记...")
            : QStringLiteral("搜索笔记内容..."));
    // Setting the text moves the cursor to the end and drops the undo history, so it is done only
    // when the texts differ. While the user types in the middle of a word they are normally equal
    // already.
    if (m_searchField->text() != m_viewModel.memoSearchText())
        m_searchField->setText(m_viewModel.memoSearchText());
    m_searchClear->setVisible(!m_viewModel.memoSearchText().isEmpty());
    const bool gallery = mode == MemoSubViewMode::gallery;
    m_gallerySwitch->setToolTip(gallery ? QStringLiteral("切回手记流列表")
                                        : QStringLiteral("浏览所有笔记的图片 (网格画廊模式)"));
    // The bold weight and the other symbol change the button's width, so the layout must measure
    // it again besides the repaint.
    m_gallerySwitch->updateGeometry();
    m_gallerySwitch->update();
    m_searchBox->update();
}

void MemosHeaderBar::dismissSearchFocus()
{
    // Any text view of this window gives up the focus, not only the search field.
    QWidget *focused = QApplication::focusWidget();
    // Limited to this window, so that a text being edited in another one keeps its focus.
    if (focused && focused->window() == window())
        focused->clearFocus();
    // Needed besides the call above: while the application is inactive, focusWidget() is null, yet
    // the window can still remember the field and would give it the focus again on activation.
    m_searchField->clearFocus();
    m_searchBox->update();
}

bool MemosHeaderBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Escape only leaves the field and keeps the search text. Returning true ends the
            // event here, so neither the field nor its parents see the key.
            dismissSearchFocus();
            return true;
        }
        // Only schedules a repaint of the outline and icon. The event continues to the field,
        // which still has to handle its own focus change.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            m_searchBox->update();
    }
    return QWidget::eventFilter(watched, event);
}

void MemosHeaderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Painting::withOpacity(Theme::contentBackground(), 0.5));
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::border());
}

void MemosHeaderBar::mousePressEvent(QMouseEvent *event)
{
    // Presses on the title and count also arrive here, since MemoTextLabel lets the mouse through,
    // while the buttons handle their own.
    dismissSearchFocus();
    QWidget::mousePressEvent(event);
}
