#include "features/downloads/views/DownloadCategoryFilterBar.h"

#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadStrip.h"
#include "state/KeloState.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/CrossFade.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

DownloadCategoryFilterBar::DownloadCategoryFilterBar(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadCategoryBar"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    const DownloadStrip strip = DownloadStrip::make(this);
    m_strip = strip.area;
    strip.row->setContentsMargins(16, 8, 16, 8);
    strip.row->setSpacing(8);
    for (DownloadCategory category : EnumText::values<DownloadCategory>()) {
        auto *chip
            = new PaintedButton([this, category] { return chipLook(category).size().toSize(); },
                [this, category](QPainter &painter, const QRectF &rect, bool) {
                    chipLook(category).paint(painter, rect);
                },
                strip.row->parentWidget());
        chip->setObjectName(QStringLiteral("category_") + EnumText::text(category));
        connect(chip, &QAbstractButton::clicked, this, [this, chip, category] {
            CrossFade::animate(
                chip, [this, category] { m_viewModel.setSelectedDownloadCategory(category); });
        });
        strip.row->addWidget(chip);
        m_chips.append(chip);
    }
    strip.row->addStretch(1);
    layout->addWidget(m_strip);
    refresh();
    setFixedHeight(m_chips.first()->sizeHint().height() + 16 + 1);
    Painting::repaintOnThemeChange(this);
    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadCategoryFilterBar::refresh);
}

PaintedButton *DownloadCategoryFilterBar::chip(DownloadCategory category) const
{
    return m_chips.value(EnumText::values<DownloadCategory>().indexOf(category));
}

DownloadChipLook DownloadCategoryFilterBar::chipLook(DownloadCategory category) const
{
    const bool selected = m_viewModel.selectedDownloadCategory() == category;
    DownloadChipLook look;
    look.symbol = EnumText::icon(category);
    look.symbolWeight = selected ? QFont::DemiBold : QFont::Normal;
    look.symbolColor = selected ? QColor(Qt::white) : DownloadEnums::color(category);
    look.text = EnumText::label(category);
    look.font = Painting::font(11, selected ? QFont::DemiBold : QFont::Medium);
    look.foreground = selected ? QColor(Qt::white) : Theme::textPrimary();
    look.badge = QString::number(m_counts.value(category));
    look.badgeFont = Fonts::monospaced(10, QFont::Bold);
    look.badgeText = selected ? Theme::accent() : Theme::textSecondary();
    look.badgeFill = selected ? Theme::cardBackground() : Theme::mutedSurface();
    look.spacing = 6;
    look.paddingH = 10;
    look.paddingV = 5;
    look.radius = 14;
    look.fill = selected ? Theme::accent() : Theme::cardBackground();
    look.outline = selected ? Theme::accent() : Theme::border();
    look.outlineWidth = 0.8;
    return look;
}

void DownloadCategoryFilterBar::refresh()
{
    m_counts = m_viewModel.categoryCounts();
    for (PaintedButton *chip : std::as_const(m_chips))
        chip->refresh();
}

void DownloadCategoryFilterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}
