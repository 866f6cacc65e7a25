/*
 * Builds the report's top bar, from the title block through the search field to the copy, resample
 * and done buttons, and paints its background. The bar does none of the work behind its controls:
 * search text and clicks leave as signals, and the owner answers through the machine line and the
 * loading state. Loading drives a single animation that writes an angle, which the resample
 * button's painter reads to rotate its arrow. The constructor creates everything the other methods
 * use, so they need no null checks.
 */
#include "features/systeminfo/views/SystemReportHeaderBar.h"

#include "features/systeminfo/views/SystemReportLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// Sizes shared by the layout, the painting and the animation. Some belong together: ten turns of
// 800 ms let the arrow spin for 8 s at most, and controlRadius rounds the search field and all
// three buttons alike.
struct HeaderBarMetrics
{
    static constexpr int paddingH = 20;
    static constexpr int paddingV = 12;
    static constexpr int spacing = 14;
    static constexpr qreal badgeSide = 32;
    static constexpr qreal badgeRadius = 8;
    static constexpr qreal badgeSymbol = 15;
    static constexpr qreal titleSize = 16;
    static constexpr qreal chipSize = 11.5;
    static constexpr qreal machineSize = 11;
    static constexpr int searchWidth = 260;
    static constexpr qreal fieldSize = 12;
    static constexpr qreal controlRadius = 6;
    static constexpr int resampleSide = 28;
    static constexpr int turnMs = 800;
    static constexpr int turns = 10;
    static constexpr int restMs = 350;
};

// The badge, the title with its chip, and the machine line under them.
class TitleBlock final : public QWidget
{
public:
    // With a fixed vertical policy the layout takes the block's height from sizeHint, which
    // therefore has to cover both text lines and the badge.
    explicit TitleBlock(QWidget *parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setMachineLine(const QString &line)
    {
        m_machineLine = line;
        // The line's width and height feed into sizeHint, so the layout has to ask again; update
        // alone would repaint within the old size.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QSizeF title = Painting::textSize(kTitle, titleFont());
        // The margins must match those of the capsule in paintEvent and in minimumSizeHint, or the
        // chip is painted at a size other than the one reserved.
        const QSizeF chip = Painting::capsuleSize(kChip, monoChip(), QMarginsF(6, 1.5, 6, 1.5));
        const QSizeF machine
            = Painting::textSize(m_machineLine, Painting::font(HeaderBarMetrics::machineSize));
        // The wider of the two lines decides, but the machine line counts for 360 at most, so a
        // long one cannot push the controls aside. With a title of 96 and a chip of 120 the first
        // line needs 224; a machine line of 500 counts as 360, and the block asks for 32 + 14 +
        // 360 = 406.
        const qreal textWidth
            = std::max(title.width() + 8 + chip.width(), std::min<qreal>(machine.width(), 360));
        // The two lines with a gap of 2 between them, yet never less than the badge.
        const qreal height
            = std::max(std::max(title.height(), chip.height()) + 2 + machine.height(),
                HeaderBarMetrics::badgeSide);
        return QSize(
            int(std::ceil(HeaderBarMetrics::badgeSide + HeaderBarMetrics::spacing + textWidth)),
            int(std::ceil(height)));
    }
    // Leaves the machine line's width out because that line can be elided, while title and chip
    // are painted in full and need their room.
    QSize minimumSizeHint() const override
    {
        const QSizeF title = Painting::textSize(kTitle, titleFont());
        const QSizeF chip = Painting::capsuleSize(kChip, monoChip(), QMarginsF(6, 1.5, 6, 1.5));
        return QSize(int(std::ceil(HeaderBarMetrics::badgeSide + HeaderBarMetrics::spacing
                         + title.width() + 8 + chip.width())),
            sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor blue = SystemReportLook::blue();
        // Centred on the block's height, independently of the text lines beside it.
        const QRectF badge(0, (height() - HeaderBarMetrics::badgeSide) / 2,
            HeaderBarMetrics::badgeSide, HeaderBarMetrics::badgeSide);
        Painting::paintRoundedRect(
            painter, badge, HeaderBarMetrics::badgeRadius, Painting::withOpacity(blue, 0.12));
        const qreal s = HeaderBarMetrics::badgeSymbol;
        Painting::paintSymbol(painter, QRectF(badge.center() - QPointF(s / 2, s / 2), QSizeF(s, s)),
            QStringLiteral("list.bullet.rectangle.portrait.fill"), blue, QFont::DemiBold);

        const qreal x = HeaderBarMetrics::badgeSide + HeaderBarMetrics::spacing;
        const QFont title = titleFont();
        const QSizeF titleSize = Painting::textSize(kTitle, title);
        const QSizeF chipSize = Painting::capsuleSize(kChip, monoChip(), QMarginsF(6, 1.5, 6, 1.5));
        const QFont machine = Painting::font(HeaderBarMetrics::machineSize);
        const QSizeF machineSize = Painting::textSize(m_machineLine, machine);
        const qreal lineHeight = std::max(titleSize.height(), chipSize.height());
        // Centres both lines as one group: at a height of 40 with lines of 20 and 14, the top is
        // (40 - 20 - 2 - 14) / 2 = 2. The offsets and the gap of 2 follow sizeHint, so a change to
        // one needs the other.
        const qreal top = (height() - lineHeight - 2 - machineSize.height()) / 2;
        painter.setFont(title);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(x, top, titleSize.width() + 1, lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, kTitle);
        Painting::Capsule chip;
        chip.text = kChip;
        chip.font = monoChip();
        chip.padding = QMarginsF(6, 1.5, 6, 1.5);
        chip.radius = 4;
        chip.textColor = Theme::textTertiary();
        chip.fill = Theme::mutedSurface();
        Painting::paintCapsule(painter,
            QRectF(QPointF(x + titleSize.width() + 8, top + (lineHeight - chipSize.height()) / 2),
                chipSize),
            chip);
        painter.setFont(machine);
        painter.setPen(Theme::textSecondary());
        // The real width counts here, not the 360 of sizeHint, so a block that is given more room
        // shows more of the line before eliding it.
        const qreal available = width() - x;
        painter.drawText(QRectF(x, top + lineHeight + 2, available, machineSize.height()),
            Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(m_machineLine, machine, available));
    }

private:
    static QFont titleFont() { return Painting::font(HeaderBarMetrics::titleSize, QFont::Bold); }
    static QFont monoChip()
    {
        return SystemReportLook::font(HeaderBarMetrics::chipSize, QFont::DemiBold, true);
    }

    // Both measuring and painting read these strings, so a changed text resizes the block without
    // further edits.
    const QString kTitle = QStringLiteral("系统详细报告");
    const QString kChip = QStringLiteral("System Information");
    QString m_machineLine;
};

// The rounded white field behind the search row.
class SearchFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The line edit and the clear button are children and appear on top of this. The symbol covers
    // x from 10 to 22, the space the layout's left margin keeps free.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, rect(), HeaderBarMetrics::controlRadius,
            Theme::cardBackground(), Theme::border(), 1);
        const qreal side = 12;
        Painting::paintSymbol(painter, QRectF(10, (height() - side) / 2, side, side),
            QStringLiteral("magnifyingglass"), Theme::textTertiary());
    }
};

// The resting look of the resample button, matching the search field's fill, border and radius.
void paintControlFrame(QPainter &painter, const QRectF &rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, rect, HeaderBarMetrics::controlRadius,
        Theme::cardBackground(), Theme::border(), 1);
}

} // namespace

SystemReportHeaderBar::SystemReportHeaderBar(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(HeaderBarMetrics::paddingH, HeaderBarMetrics::paddingV,
        HeaderBarMetrics::paddingH, HeaderBarMetrics::paddingV);
    row->setSpacing(HeaderBarMetrics::spacing);

    m_titleBlock = new TitleBlock(this);
    row->addWidget(m_titleBlock, 0, Qt::AlignVCenter);
    // Takes up the spare width, which keeps the title at the leading edge and the controls at the
    // trailing one.
    row->addStretch(1);

    auto *frame = new SearchFrame(this);
    frame->setFixedWidth(HeaderBarMetrics::searchWidth);
    auto *field = new QHBoxLayout(frame);
    // The left margin is the symbol's inset of 10, its side of 12 and a gap of 6, so typing starts
    // at 28, clear of the magnifying glass. It has to change together with the numbers in
    // SearchFrame.
    field->setContentsMargins(10 + 12 + 6, 6, 10, 6);
    field->setSpacing(6);
    m_search = new QLineEdit(frame);
    TextFieldLook::plain(m_search, Painting::font(HeaderBarMetrics::fieldSize));
    m_search->setPlaceholderText(QStringLiteral("搜索任何参数、UUID、IP、核心..."));
    field->addWidget(m_search, 1);
    m_clear = new PaintedButton(
        QSize(11, 11),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        frame);
    m_clear->setCursor(Qt::PointingHandCursor);
    // The field starts empty and textChanged fires only on a change, so the button has to be
    // hidden by hand once.
    m_clear->hide();
    field->addWidget(m_clear);
    row->addWidget(frame, 0, Qt::AlignVCenter);
    // textChanged also fires for changes made by code, so clearing through the button takes the
    // same path as typing: the button hides itself and listeners receive an empty text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        emit searchTextChanged(text);
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_search->clear(); });

    // The capsule comes from a function and not as a fixed value, so each call picks up the theme
    // colours of that moment.
    m_copy = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("导出 Markdown 报告");
            capsule.font = Painting::font(11.5, QFont::Medium);
            capsule.symbol = QStringLiteral("doc.on.doc");
            capsule.symbolSize = 11;
            capsule.spacing = 5;
            capsule.padding = QMarginsF(10, 6, 10, 6);
            capsule.radius = HeaderBarMetrics::controlRadius;
            capsule.textColor = Theme::textPrimary();
            capsule.fill = Theme::cardBackground();
            capsule.border = Theme::border();
            capsule.borderWidth = 1;
            return capsule;
        },
        this);
    m_copy->setToolTip(QStringLiteral("将全部硬件与系统参数复制为 Markdown 格式"));
    m_copy->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    // One signal is wired straight to another; the bar itself copies nothing.
    connect(m_copy, &QAbstractButton::clicked, this, &SystemReportHeaderBar::copyRequested);

    m_resample = new PaintedButton(
        QSize(HeaderBarMetrics::resampleSide, HeaderBarMetrics::resampleSide),
        [this](QPainter &painter, const QRectF &rect, bool) {
            paintControlFrame(painter, rect);
            const qreal side = 12;
            // The frame is already painted and stays upright. Moving the origin to the centre
            // before rotating makes the arrow turn on the spot; without that it would swing around
            // the button's corner. Restoring hands the painter back unrotated.
            painter.save();
            painter.translate(rect.center());
            painter.rotate(m_angle);
            Painting::paintSymbol(painter, QRectF(-side / 2, -side / 2, side, side),
                QStringLiteral("arrow.clockwise"), Theme::textSecondary(), QFont::DemiBold);
            painter.restore();
        },
        this);
    m_resample->setToolTip(QStringLiteral("重新检测与刷新系统参数"));
    m_resample->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_resample, 0, Qt::AlignVCenter);
    connect(m_resample, &QAbstractButton::clicked, this, &SystemReportHeaderBar::resampleRequested);

    m_done = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("完成");
            capsule.font = Painting::font(12, QFont::DemiBold);
            capsule.padding = QMarginsF(14, 6, 14, 6);
            capsule.radius = HeaderBarMetrics::controlRadius;
            capsule.textColor = Qt::white;
            capsule.fill = SystemReportLook::blue();
            return capsule;
        },
        this);
    m_done->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_done, 0, Qt::AlignVCenter);
    connect(m_done, &QAbstractButton::clicked, this, &SystemReportHeaderBar::doneRequested);

    m_turn = new QVariantAnimation(this);
    // Each step repaints the one button that shows the angle and not the whole bar.
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        m_resample->update();
    });
    Painting::repaintOnThemeChange(this);
}

void SystemReportHeaderBar::setMachineLine(const QString &line)
{
    // The cast holds because the constructor always puts a TitleBlock here; the type is local to
    // this file, so the member is not declared with it.
    static_cast<TitleBlock *>(m_titleBlock)->setMachineLine(line);
}

void SystemReportHeaderBar::setLoading(bool loading)
{
    // Stopping first lets a new range, duration and loop count apply to a fresh run. Calling this
    // with true while the arrow already spins starts the ten turns over from 0.
    m_turn->stop();
    if (loading) {
        // One turn of 0.8 s, linear, ten times at most.
        m_turn->setStartValue(0.0);
        // 360 degrees looks the same as 0, so the loops join without a visible jump.
        m_turn->setEndValue(360.0);
        m_turn->setDuration(HeaderBarMetrics::turnMs);
        m_turn->setEasingCurve(QEasingCurve::Linear);
        m_turn->setLoopCount(HeaderBarMetrics::turns);
    } else {
        // The arrow goes back from wherever it stands: stopped at 200 degrees, it turns back from
        // 200 to 0 within 350 ms. The loop count must return to 1, both to end there and because
        // isTurning relies on it.
        m_turn->setStartValue(m_angle);
        m_turn->setEndValue(0.0);
        m_turn->setDuration(HeaderBarMetrics::restMs);
        m_turn->setEasingCurve(QEasingCurve::InOutQuad);
        m_turn->setLoopCount(1);
    }
    m_turn->start();
}

bool SystemReportHeaderBar::isTurning() const
{
    // The running state alone is not enough, since the way back to rest runs too; only the loading
    // spin has more than one loop. Once the ten turns are over this is false, even if no
    // setLoading(false) has come.
    return m_turn->state() == QAbstractAnimation::Running && m_turn->loopCount() > 1;
}

void SystemReportHeaderBar::paintEvent(QPaintEvent *)
{
    // The temporary painter is destroyed at the end of the statement, which finishes painting
    // before the handler returns.
    QPainter(this).fillRect(rect(), Theme::cardBackground());
}
