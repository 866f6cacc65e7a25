/*
 * Lays out one laboratory module as a painted card and passes on the clicks on its two pills. The
 * constructor fills in icon, title and description from the given Laboratory::Card, while the
 * statistics line starts empty and gets its text through setStatistics, which
 * LaboratorySection::refreshCounts calls. The card changes no data itself: its seed and clear
 * signals leave that to the section.
 */
#include "features/settings/views/LaboratoryModuleCard.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// The module's symbol on a muted rounded square.
class ModuleIcon final : public QWidget
{
public:
    // The size is fixed at 32, and the symbol rectangle in paintEvent relies on it: 9 + 14 + 9 =
    // 32 centres the symbol.
    ModuleIcon(const QString &symbol, QWidget *parent)
        : QWidget(parent)
        , m_symbol(symbol)
    {
        setFixedSize(32, 32);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, rect(), 8, Theme::mutedSurface());
        Painting::paintSymbol(painter, QRectF(9, 9, 14, 14), m_symbol, Theme::accent());
    }

private:
    QString m_symbol;
};

// The lambda copies its captures because the button calls it after this function has returned.
// Both colour functions are called each time the capsule is built, so they must not be empty and
// always answer for the current theme.
PaintedButton *pill(const QString &symbol, const QString &text, qreal horizontalPadding,
    std::function<QColor()> fill, std::function<QColor()> color, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [=] {
            Painting::Capsule capsule
                = Painting::symbolTextCapsule(symbol, text, 11, QFont::Medium, color());
            capsule.spacing = 4;
            capsule.padding = QMarginsF(horizontalPadding, 5, horizontalPadding, 5);
            capsule.radius = 6;
            capsule.fill = fill();
            return capsule;
        },
        parent);
}

} // namespace

// The card data is copied into m_card, so the caller's object may go away once the constructor
// returns.
LaboratoryModuleCard::LaboratoryModuleCard(const Laboratory::Card &card, QWidget *parent)
    : QWidget(parent)
    , m_card(card)
{
    // The module key tells the cards apart. The names given to the label and the pills below are
    // the same in every card, so a lookup by those names has to start from one card.
    setObjectName(QStringLiteral("laboratoryModuleCard_") + card.module.key);
    Painting::repaintOnThemeChange(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new ModuleIcon(card.module.icon, this), 0, Qt::AlignVCenter);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(3);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(Painting::themedLabel(
        card.module.title, Painting::font(13, QFont::DemiBold), [] { return Theme::textPrimary(); },
        this));
    m_statistics = Painting::themedLabel(
        QString(), Painting::latinMonospacedFont(11), [] { return Theme::textSecondary(); }, this);
    m_statistics->setObjectName(QStringLiteral("laboratoryStatistics"));
    titleRow->addWidget(m_statistics);
    titleRow->addStretch(1);
    heading->addLayout(titleRow);
    QLabel *description = Painting::themedLabel(
        card.module.description, Painting::font(11),
        [] { return Painting::withOpacity(Theme::textSecondary(), 0.85); }, this);
    description->setMinimumWidth(0);
    // Ignored takes the length of the text out of the width calculation, so a long description
    // cannot widen the card or push the pills out.
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    heading->addWidget(description);
    // Only the text column stretches; the pills keep their width at the right edge.
    row->addLayout(heading, 1);

    m_seedButton = pill(
        QStringLiteral("plus.circle.fill"), QStringLiteral("生成数据"), 10,
        [] { return Theme::accentSoft(); }, [] { return Theme::accent(); }, this);
    m_seedButton->setObjectName(QStringLiteral("laboratorySeedButton"));
    m_clearButton = pill(
        QStringLiteral("trash"), QStringLiteral("清空"), 9, [] { return Theme::mutedSurface(); },
        [] { return Theme::textSecondary(); }, this);
    m_clearButton->setObjectName(QStringLiteral("laboratoryClearButton"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_seedButton);
    buttons->addWidget(m_clearButton);
    row->addLayout(buttons);
    // Signal to signal: the checked flag of clicked is dropped, and whoever listens decides
    // whether to ask first.
    connect(m_seedButton, &QAbstractButton::clicked, this, &LaboratoryModuleCard::seedRequested);
    connect(m_clearButton, &QAbstractButton::clicked, this, &LaboratoryModuleCard::clearRequested);
}

QString LaboratoryModuleCard::statistics() const
{
    return m_statistics->text();
}

// refreshCounts calls this for every card at each state change, so a line that stayed the same is
// left alone.
void LaboratoryModuleCard::setStatistics(const QString &statistics)
{
    if (m_statistics->text() != statistics)
        m_statistics->setText(statistics);
}

// Fill and border are drawn here, beneath the child widgets; the layout margins of 12 keep the
// children clear of the border.
void LaboratoryModuleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, rect(), 10, Theme::cardBackground(), Theme::strongBorder(), 1);
}
