/*
 * Builds the preview as one vertical column and keeps it in step with its model. Back, copy and
 * close call the model, whose changed signal leads through m_refresh to refresh(), which picks the
 * content page, fills the badge and passes on the toast message. In a view made by forState(),
 * closing runs from the model's closeRequested signal: a fading picture is left in the parent,
 * then the state is told to close. The first show event starts both the fade-in and the model's
 * work.
 */
#include "features/binary/views/BinaryPreviewView.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/views/BinaryBitView.h"
#include "features/binary/views/BinaryCopyToast.h"
#include "features/binary/views/BinaryGotoPopover.h"
#include "features/binary/views/BinaryHexTable.h"
#include "features/binary/views/BinaryInspectorView.h"
#include "features/binary/views/BinaryPageStateViews.h"
#include "features/binary/views/BinaryPagerPieces.h"
#include "features/binary/views/BinaryPreviewKeys.h"
#include "features/binary/views/BinarySearchRow.h"
#include "features/binary/views/BinaryStringsList.h"

#include "state/KeloState.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"

#include <QBoxLayout>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>

namespace {

constexpr int kIconSize = 22;
constexpr int kCloseSize = 24;

QString badgeColorHex()
{
    return QStringLiteral("0288D1");
}

// The fill comes as a function so that the colour is read from the theme when the panel asks for
// it, not fixed when the band is built.
RoundedPanel *band(std::function<QColor()> fill, QWidget *parent)
{
    return new RoundedPanel(
        0, std::move(fill), [] { return QColor(); }, parent, 0);
}

// The chip look of the back, copy and go-to buttons.
PaintedButton *chip(const QString &symbol, QFont::Weight symbolWeight, const QString &text,
    const QFont &font, const QMarginsF &padding, QWidget *parent)
{
    // The look is built by a function that outlives this call, so it captures by value: symbol,
    // text and font arrive as references that may be gone by the time it runs. The theme colours
    // are read inside it for the same reason, to be current at each run.
    return PaintedButton::forCapsule(
        [=] {
            Painting::Capsule look;
            look.text = text;
            look.font = font;
            look.symbol = symbol;
            look.symbolSize = 11;
            look.symbolWeight = symbolWeight;
            look.spacing = 4;
            look.padding = padding;
            look.radius = 5;
            look.textColor = Theme::textPrimary();
            look.fill = Theme::mutedSurface();
            return look;
        },
        parent);
}

// A still copy of the preview that fades out where it was, so that closing fades even though the
// preview itself is removed at once.
void fadeOutCopy(QWidget *preview)
{
    // The copy goes into the parent, not the preview, because it has to outlast the preview's
    // removal. Without a parent, or with the preview not on screen, there is nothing to fade and
    // closing is immediate.
    QWidget *host = preview->parentWidget();
    if (!host || !preview->isVisible())
        return;
    auto *ghost = new QLabel(host);
    ghost->setPixmap(preview->grab());
    // The copy and the preview share a parent, so the geometry carries over without mapping.
    ghost->setGeometry(preview->geometry());
    // Clicks during the fade reach the widgets underneath instead of the picture.
    ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *effect = new QGraphicsOpacityEffect(ghost);
    ghost->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", ghost);
    fade->setDuration(BinaryPreviewView::kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The effect and the animation both belong to the label, so deleting it at the end frees all
    // three; if the parent goes first, it takes them along.
    QObject::connect(fade, &QPropertyAnimation::finished, ghost, &QObject::deleteLater);
    ghost->show();
    ghost->raise();
    fade->start();
}

} // namespace

// The view-mode switch: three segments of a symbol and a title in a muted track, the chosen one
// raised on the card colour.
class BinaryPreviewView::ModeSwitch final : public QWidget
{
public:
    ModeSwitch(BinaryPreviewModel &model, QWidget *parent)
        : QWidget(parent)
        , m_model(model)
    {
        // The width is fixed, so segmentRect() only has to divide a known track; longer labels do
        // not widen the switch.
        setFixedSize(kModeSwitchWidth, 24);
        setCursor(Qt::PointingHandCursor);
        Painting::repaintOnThemeChange(this);
    }

    // Each segment as wide as its label and an equal share of the room left.
    QRect segmentRect(int segment) const
    {
        // Widths are measured with the unchosen look; choosing a segment changes only its text
        // colour, so the segments do not shift when the mode changes.
        qreal widths[3];
        qreal total = 0;
        for (int i = 0; i < 3; ++i) {
            widths[i] = Painting::capsuleSize(label(i, false)).width();
            total += widths[i];
        }
        // The 4 is the margin of 2 at both ends. With labels 80, 90 and 70 wide in a track of 320,
        // 76 is left and each segment gains about 25.3, so segment 1 starts at 2 + 80 + 25.3 =
        // 107.3 and is 115.3 wide. The share stops at 0, so labels too wide for the track never
        // give a negative one.
        const qreal share = std::max<qreal>(0, width() - 4 - total) / 3;
        qreal left = 2;
        for (int i = 0; i < segment; ++i)
            left += widths[i] + share;
        return QRectF(left, 2, widths[segment] + share, height() - 4).toRect();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::mutedSurface());
        for (int i = 0; i < 3; ++i) {
            // The chosen segment is read from the model at each paint and no copy is kept here,
            // which is why refresh() has to call update() on the switch after a change.
            const bool chosen = mode(i) == m_model.viewMode();
            const QRectF segment = segmentRect(i);
            if (chosen) {
                Painting::paintRoundedRect(painter, segment, 5, Theme::cardBackground(),
                    Theme::border(), 0.5,
                    Painting::Shadow { Painting::withOpacity(Theme::shadow(), 0.12), 2, { 0, 1 } });
            }
            Painting::paintCapsule(painter, segment, label(i, chosen));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Hit testing uses the same rectangles as painting, so the two cannot drift apart. A press
        // in the margin around the segments matches none and changes nothing.
        for (int i = 0; i < 3; ++i) {
            if (segmentRect(i).contains(event->position().toPoint())) {
                m_model.setViewMode(mode(i));
                return;
            }
        }
    }

private:
    static BinaryViewMode mode(int segment)
    {
        // The segment number is an index into the enum's value list, so the order of that list is
        // the order on screen, and modeSegmentRect() callers depend on it too.
        return EnumText::values<BinaryViewMode>().value(segment);
    }

    static Painting::Capsule label(int segment, bool chosen)
    {
        Painting::Capsule look = Painting::symbolTextCapsule(EnumText::icon(mode(segment)),
            EnumText::label(mode(segment)), 11, QFont::Medium,
            chosen ? Theme::textPrimary() : Theme::textSecondary());
        look.spacing = 4;
        look.padding = QMarginsF(4, 0, 4, 0);
        return look;
    }

    BinaryPreviewModel &m_model;
};

// The recognised kind: sparkles, name · category in 0288D1 on the same colour at 12 %, outlined
// at 30 %; its help names the description and the magic bytes.
class BinaryPreviewView::SignatureBadge final : public QWidget
{
public:
    explicit SignatureBadge(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    void setText(const QString &text)
    {
        m_text = text;
        // A new text changes sizeHint(), so the layout has to be told; update() is still needed
        // for a text that happens to have the same size.
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }

    // toSize() rounds to the nearest integer and could cut off a fraction: a width of 93.4 becomes
    // 93, and the extra 1 makes it 94, enough for the whole capsule.
    QSize sizeHint() const override { return Painting::capsuleSize(look()).toSize() + QSize(1, 1); }
    // The minimum equals the preferred size, so a tight header does not squeeze the badge and clip
    // its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintCapsule(painter, QRectF(rect()), look());
    }

private:
    Painting::Capsule look() const
    {
        // Text, fill and outline derive from this one colour, at full strength, 12 % and 30 %, so
        // a change of badgeColorHex() moves all three together.
        const QColor color = colorFromHex(badgeColorHex());
        Painting::Capsule capsule;
        capsule.text = m_text;
        capsule.font = Painting::font(11, QFont::Medium);
        capsule.symbol = QStringLiteral("sparkles");
        capsule.symbolSize = 10;
        capsule.symbolWeight = QFont::Bold;
        capsule.spacing = 4;
        capsule.padding = QMarginsF(8, 3, 8, 3);
        capsule.radius = 5;
        capsule.textColor = color;
        capsule.fill = Painting::withOpacity(color, 0.12);
        capsule.border = Painting::withOpacity(color, 0.3);
        capsule.borderWidth = 1;
        return capsule;
    }

    QString m_text;
};

BinaryPreviewView::BinaryPreviewView(BinaryPreviewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // The model must not be null. It becomes a child before the pieces below are built, since they
    // take it by reference and need it for as long as the view lives.
    m_model->setParent(this);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    Painting::repaintOnThemeChange(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(new DividerLine(this));
    column->addWidget(makeToolbar());
    column->addWidget(new DividerLine(this));

    m_content = new QStackedWidget(this);
    m_loading = new BinaryLoadingView(m_content);
    m_error = new BinaryErrorView(*m_model, m_content);
    m_hex = new BinaryHexTable(*m_model, m_content);
    m_bits = new BinaryBitView(*m_model, m_content);
    m_strings = new BinaryStringsList(*m_model, m_content);
    for (QWidget *page : { static_cast<QWidget *>(m_loading), static_cast<QWidget *>(m_error),
             static_cast<QWidget *>(m_hex), static_cast<QWidget *>(m_bits),
             static_cast<QWidget *>(m_strings) })
        m_content->addWidget(page);
    // Only the content has a stretch factor, so it takes the spare height while the bands and the
    // inspector keep theirs.
    column->addWidget(m_content, 1);
    column->addWidget(new DividerLine(this));
    m_inspector = new BinaryInspectorView(*m_model, this);
    column->addWidget(m_inspector);

    // The toast is left out of the column so that it can float over the other parts; resizeEvent()
    // positions it instead.
    m_toast = new BinaryCopyToast(this);
    installBinaryPreviewKeys(this, *m_model);
    connect(m_model, &BinaryPreviewModel::changed, this, [this] { m_refresh.request(); });
    // The first state is set directly, because no changed signal has come yet and the stack would
    // otherwise show the page that was added first.
    refresh();
}

BinaryPreviewView *BinaryPreviewView::forState(KeloState &state, QWidget *parent)
{
    auto *view = new BinaryPreviewView(new BinaryPreviewModel(state.binaryPreview()), parent);
    // The state may be destroyed before the view, so the handler holds a guarded pointer and skips
    // the call once it is null.
    const QPointer<KeloState> owner(&state);
    connect(view->m_model, &BinaryPreviewModel::closeRequested, view, [view, owner] {
        // The picture has to be taken first: closing the state's preview may remove this view, and
        // fadeOutCopy() needs it visible and in place.
        fadeOutCopy(view);
        if (owner)
            owner->closeBinaryPreview();
    });
    return view;
}

QWidget *BinaryPreviewView::makeHeader()
{
    auto *header = band([] { return Theme::toolbarBackground(); }, this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    m_back = chip(QStringLiteral("chevron.left"), QFont::Bold, QStringLiteral("返回"),
        Painting::font(12, QFont::Medium), QMarginsF(9, 5, 9, 5), header);
    m_back->setToolTip(withShortcut(QStringLiteral("返回文件列表"), QKeySequence(Qt::Key_Escape)));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model->closePreview(); });
    row->addWidget(m_back);

    // With no file the icon, name and size are left out and m_fileName stays null, so fileName()
    // can return null.
    if (const auto &file = m_model->file()) {
        auto *icon = new QLabel(header);
        icon->setFixedSize(kIconSize, kIconSize);
        icon->setPixmap(
            QFileIconProvider().icon(QFileInfo(file->path)).pixmap(kIconSize, kIconSize));
        row->addWidget(icon);
        auto *fileRow = new QHBoxLayout;
        fileRow->setSpacing(6);
        m_fileName = new QLabel(file->name, header);
        // A label guesses the format by default, and a file name that looks like markup would be
        // rendered as rich text; plain text shows it letter for letter.
        m_fileName->setTextFormat(Qt::PlainText);
        m_fileName->setFont(Painting::font(13, QFont::Bold));
        Painting::followThemeColor(m_fileName, [] { return Theme::textPrimary(); });
        fileRow->addWidget(m_fileName);
        // Copied out so that the look function owns its text and does not depend on the model's
        // file record.
        const QString sizeText = file->sizeText;
        auto *size = PaintedButton::forCapsule(
            [sizeText] {
                Painting::Capsule look;
                look.text = sizeText;
                look.font = Fonts::monospaced(10, QFont::Medium);
                look.padding = QMarginsF(5, 1, 5, 1);
                look.radius = 4;
                look.textColor = Theme::textSecondary();
                look.fill = Theme::mutedSurface();
                return look;
            },
            header);
        // The size uses a button only for its capsule look; ignoring the mouse keeps it from
        // reacting to hover or clicks.
        size->setAttribute(Qt::WA_TransparentForMouseEvents);
        size->setVisible(!sizeText.isEmpty());
        fileRow->addWidget(size);
        row->addLayout(fileRow);
    }

    m_badge = new SignatureBadge(header);
    row->addWidget(m_badge);
    // The stretch holds the file and badge to the left and pushes the mode switch, copy and close
    // to the right edge, whatever the length of the name.
    row->addStretch();

    m_modeSwitch = new ModeSwitch(*m_model, header);
    row->addWidget(m_modeSwitch);

    m_copyDump = chip(QStringLiteral("doc.on.doc"), QFont::Normal, QStringLiteral("复制 Dump"),
        Painting::font(11, QFont::Medium), QMarginsF(8, 4, 8, 4), header);
    m_copyDump->setToolTip(QStringLiteral("将当前页的标准 Hex Dump 文本复制到系统剪贴板"));
    connect(m_copyDump, &QAbstractButton::clicked, this, [this] { m_model->copyPageHexDump(); });
    row->addWidget(m_copyDump);

    m_close = new PaintedButton(
        QSize(kCloseSize, kCloseSize),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::mutedSurface());
            painter.drawEllipse(rect);
            // Taking 6.5 off each side leaves an 11 × 11 cross in the middle of a 24 × 24 circle.
            Painting::paintSymbol(painter, rect.adjusted(6.5, 6.5, -6.5, -6.5),
                QStringLiteral("xmark"), Theme::textSecondary(), QFont::Bold);
        },
        header);
    m_close->setToolTip(withShortcut(QStringLiteral("关闭"), QKeySequence(Qt::Key_Escape)));
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_model->closePreview(); });
    row->addWidget(m_close);
    return header;
}

QWidget *BinaryPreviewView::makeToolbar()
{
    auto *toolbar
        = band([] { return Painting::withOpacity(Theme::contentBackground(), 0.6); }, this);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);
    row->addWidget(new BinaryOffsetRangeLabel(*m_model, toolbar));
    row->addStretch();
    row->addWidget(new BinarySearchRow(*m_model, toolbar));
    auto *divider = new DividerLine(toolbar, Qt::Vertical);
    divider->setFixedHeight(16);
    row->addWidget(divider);

    m_goto = chip(QStringLiteral("arrow.right.to.line"), QFont::Normal, QStringLiteral("跳转偏移"),
        Painting::font(11), QMarginsF(8, 4, 8, 4), toolbar);
    // The popover must exist before the button can be clicked, since the handler uses it without a
    // null check.
    m_gotoPopover = new BinaryGotoPopover(*m_model, this);
    connect(m_goto, &QAbstractButton::clicked, this, [this] {
        // The model's flag, not the popover's visibility, decides between opening and closing. On
        // closing, both are reset together, or the next click would take the wrong branch.
        if (m_model->isGotoPopoverOpen()) {
            m_gotoPopover->hide();
            m_model->setGotoPopoverOpen(false);
        } else {
            m_gotoPopover->openFor(m_goto);
        }
    });
    row->addWidget(m_goto);
    row->addWidget(new BinaryPageSizeMenu(*m_model, toolbar));
    row->addWidget(new BinaryPager(*m_model, toolbar));
    return toolbar;
}

QWidget *BinaryPreviewView::modeSwitch() const
{
    // Defined here and not in the header, where ModeSwitch is only declared: turning its pointer
    // into a QWidget pointer needs the complete class. The same holds for signatureBadge() and
    // modeSegmentRect().
    return m_modeSwitch;
}

QWidget *BinaryPreviewView::signatureBadge() const
{
    return m_badge;
}

QRect BinaryPreviewView::modeSegmentRect(int segment) const
{
    return m_modeSwitch->segmentRect(segment);
}

QWidget *BinaryPreviewView::shownContent() const
{
    return m_content->currentWidget();
}

void BinaryPreviewView::refresh()
{
    // The order sets the priority: loading hides an error message that is still set, and an error
    // hides the data views in any mode. The hex table is the fallback for the remaining mode.
    if (m_model->isLoading())
        m_content->setCurrentWidget(m_loading);
    else if (m_model->errorMessage())
        m_content->setCurrentWidget(m_error);
    else if (m_model->viewMode() == BinaryViewMode::binary)
        m_content->setCurrentWidget(m_bits);
    else if (m_model->viewMode() == BinaryViewMode::strings)
        m_content->setCurrentWidget(m_strings);
    else
        m_content->setCurrentWidget(m_hex);

    // The badge is hidden, not emptied, when no kind is recognised, so it takes no room in the
    // header row.
    if (const auto &signature = m_model->detectedSignature()) {
        m_badge->setText(signature->name + QStringLiteral(" · ") + signature->category);
        m_badge->setToolTip(signature->description + u'\n' + QStringLiteral("魔数特征: ")
            + signature->signatureHex);
        m_badge->show();
    } else {
        m_badge->hide();
    }
    m_modeSwitch->update();
    // Passed on at every refresh, with an empty string standing for no message, so that a message
    // the model has dropped is withdrawn here too.
    m_toast->setMessage(m_model->copyToastMessage().value_or(QString()));
}

void BinaryPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The toolbar band is only 60 % opaque, so this fill shows through it; it also covers the page
    // the preview lies on.
    painter.fillRect(rect(), Theme::cardBackground());
}

void BinaryPreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_toast->place();
}

void BinaryPreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again, for example when a minimised window is restored. The flag keeps
    // those from repeating the fade and calling the model a second time.
    if (m_appeared)
        return;
    m_appeared = true;
    fadeIn();
    m_model->previewAppeared();
}

void BinaryPreviewView::fadeIn()
{
    auto *effect = new QGraphicsOpacityEffect(this);
    // Set to 0 before the animation starts, so that the view is not painted once at full strength.
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, this, [this, fade] {
        // Removing the effect also deletes it and ends the detour of painting the whole view
        // through an offscreen image. The animation is a child of the view and would stay until
        // closing, and it is still emitting here, hence deleteLater().
        setGraphicsEffect(nullptr);
        fade->deleteLater();
    });
    fade->start();
}
