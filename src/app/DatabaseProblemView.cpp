#include "app/DatabaseProblemView.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalTableCapsule.h"

namespace {

constexpr qreal kSubtitleInset = 48;
constexpr qreal kRetrySpacing = 18;

} // namespace

DatabaseProblemView::DatabaseProblemView(QWidget *parent)
    : EmptyStateView([this] { return problemLook(); }, parent)
{
    setObjectName(QStringLiteral("databaseProblemView"));
    setBackground([] { return Theme::panelBackground(); });
    m_retry = new UniversalTableCapsuleButton(
        [](bool pressed, bool hovered) {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("重试");
            capsule.font = Painting::font(13, QFont::Medium);
            capsule.symbol = QStringLiteral("arrow.clockwise");
            capsule.symbolSize = 12;
            capsule.spacing = 5;
            capsule.padding = QMarginsF(14, 6, 14, 6);
            capsule.radius = 6;
            QColor fill = Theme::accent();
            if (pressed)
                fill = fill.darker(115);
            else if (hovered)
                fill = fill.lighter(108);
            capsule.fill = fill;
            capsule.textColor = Painting::textColorOn(fill);
            return capsule;
        },
        this);
    m_retry->setObjectName(QStringLiteral("databaseRetryButton"));
    connect(m_retry, &QAbstractButton::clicked, this, &DatabaseProblemView::retryRequested);
    setAccessory(m_retry, kRetrySpacing);
    Painting::repaintOnThemeChange(this);
}

void DatabaseProblemView::setProblem(const DatabaseProblem &problem)
{
    m_problem = problem;
    refresh();
}

EmptyStateView::Look DatabaseProblemView::problemLook() const
{
    Look look;
    const bool busy = m_problem.kind == DatabaseProblem::Kind::busy;
    look.symbol
        = busy ? QStringLiteral("lock.fill") : QStringLiteral("exclamationmark.triangle.fill");
    look.symbolSize = 40;
    look.symbolColor = busy ? Theme::warning() : Theme::danger();
    look.title = m_problem.title();
    look.titleFont = Painting::font(16, QFont::Bold);
    look.titleColor = Theme::textPrimary();
    look.subtitle = m_problem.message();
    look.subtitleFont = Painting::font(13);
    look.subtitleColor = Theme::textSecondary();
    look.subtitleFit = Look::Fit::wrap;
    look.subtitleInset = kSubtitleInset;
    return look;
}
