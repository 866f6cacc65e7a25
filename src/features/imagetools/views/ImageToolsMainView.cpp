/*
 * Draws the image tools page: a tab bar on top and, below it, one studio for the selected tab. The
 * view model holds the selected tab and is the link between the two: a press on the bar sets it
 * there, and the resulting signal repaints the bar and swaps the studio. The bar's painting, its
 * hit testing and the page's tabRect share one layout function, so they agree on where a tab lies.
 * The page also puts the editor hand-off question to the user and reports the answer to the view
 * model.
 */
#include "features/imagetools/views/ImageToolsMainView.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageToolsStudios.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kBarHeight = 44;
constexpr qreal kSide = 16;
constexpr qreal kSwitcherPadding = 3;
constexpr qreal kTabSpacing = 4;
constexpr qreal kIconSize = 11;
constexpr qreal kIconSpacing = 6;

QFont labelFont(bool selected)
{
    return Painting::font(12, selected ? QFont::Bold : QFont::Medium);
}

QFont badgeFont()
{
    // 10.5 points wide digits: the monospaced face, its size taken from the interface font's.
    QFont font = Fonts::monospaced(11, QFont::Bold);
    font.setPointSizeF(Painting::font(10.5, QFont::Bold).pointSizeF());
    return font;
}

// The bar's geometry: each tab's padded rectangle, the switcher around them and the badge.
struct BarLayout
{
    QRectF switcher;
    QList<QRectF> tabs;
    // Stays a null rectangle while badgeText is empty, so test the text before using it.
    QRectF badge;
    QString badgeText;
};

QString badgeTextOf(const ImageToolsViewModel &viewModel)
{
    // Only the selected tab's own list is counted, and the editor tab has no text. Three batch
    // pictures give "3 张排队中" on the batch tab and nothing on the editor tab.
    if (viewModel.selectedTab() == ImageToolTab::batch && !viewModel.batchItems().isEmpty())
        return QString::number(viewModel.batchItems().size()) + QStringLiteral(" 张排队中");
    if (viewModel.selectedTab() == ImageToolTab::stitch && !viewModel.stitchItems().isEmpty())
        return QString::number(viewModel.stitchItems().size()) + QStringLiteral(" 张拼接中");
    return QString();
}

// Worked out afresh on each call from the selection, the list sizes and the fonts, so there is no
// stored geometry to invalidate.
BarLayout barLayout(const ImageToolsViewModel &viewModel)
{
    BarLayout layout;
    qreal x = kSide + kSwitcherPadding;
    qreal tabHeight = 0;
    // Two passes are needed: the tallest tab must be known before any rectangle can be centred in
    // the bar.
    QList<qreal> widths;
    for (ImageToolTab tab : EnumText::values<ImageToolTab>()) {
        const bool selected = tab == viewModel.selectedTab();
        // Measured in the weight it is drawn with, so changing the selection can alter tab widths
        // and shift the tabs after them.
        const QSizeF text = Painting::textSize(EnumText::label(tab), labelFont(selected));
        // Padding, icon, gap, text, padding: a label 50 wide gives 12 + 11 + 6 + 50 + 12 = 91. The
        // first tab starts at 19, so the second starts at 19 + 91 + 4 = 114.
        widths.append(12 + kIconSize + kIconSpacing + text.width() + 12);
        tabHeight = std::max(tabHeight, 6 + std::max(text.height(), kIconSize) + 6);
    }
    const qreal tabTop = (kBarHeight - tabHeight) / 2;
    for (qreal width : widths) {
        layout.tabs.append(QRectF(x, tabTop, width, tabHeight));
        x += width + kTabSpacing;
    }
    // Takes back the gap added after the last tab, so the switcher ends one padding past that
    // tab's right edge.
    x -= kTabSpacing;
    layout.switcher = QRectF(kSide, tabTop - kSwitcherPadding, x + kSwitcherPadding - kSide,
        tabHeight + 2 * kSwitcherPadding);
    layout.badgeText = badgeTextOf(viewModel);
    if (!layout.badgeText.isEmpty()) {
        const QSizeF size
            = Painting::capsuleSize(layout.badgeText, badgeFont(), QMarginsF(7, 3, 7, 3));
        layout.badge = QRectF(layout.switcher.right() + 10, (kBarHeight - size.height()) / 2,
            size.width(), size.height());
    }
    return layout;
}

// Paints the tabs and the badge by hand, without child widgets. It keeps no selection of its own,
// and its owner must call update() when the tab or a list changes.
class ImageToolsBar final : public QWidget
{
public:
    ImageToolsBar(ImageToolsViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        setFixedHeight(int(kBarHeight));
        setCursor(Qt::ArrowCursor);
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override { return QSize(400, int(kBarHeight)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::cardBackground());
        const BarLayout layout = barLayout(m_viewModel);
        Painting::paintRoundedRect(painter, layout.switcher, 7, Theme::mutedSurface());
        const QList<ImageToolTab> tabs = EnumText::values<ImageToolTab>();
        for (int i = 0; i < tabs.size(); ++i) {
            const ImageToolTab tab = tabs.at(i);
            const bool selected = tab == m_viewModel.selectedTab();
            const QRectF rect = layout.tabs.at(i);
            if (selected)
                Painting::paintRoundedRect(painter, rect, 5, Theme::cardBackground(), QColor(), 0,
                    Painting::Shadow { QColor(0, 0, 0, 15), 2, QPointF(0, 1) });
            const QFont font = labelFont(selected);
            const QRectF icon(
                rect.left() + 12, rect.center().y() - kIconSize / 2, kIconSize, kIconSize);
            Painting::paintSymbol(painter, icon, EnumText::icon(tab),
                selected ? Theme::accent() : Theme::textSecondary(),
                selected ? QFont::Bold : QFont::Medium);
            // What remains between icon and right padding is the measured label width; these
            // offsets must match the width sum in barLayout.
            const QRectF text(icon.right() + kIconSpacing, rect.top(),
                rect.right() - 12 - icon.right() - kIconSpacing, rect.height());
            painter.setFont(font);
            painter.setPen(selected ? Theme::accent() : Theme::textPrimary());
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, EnumText::label(tab));
        }
        if (!layout.badgeText.isEmpty()) {
            Painting::Capsule badge;
            badge.text = layout.badgeText;
            badge.font = badgeFont();
            // Same padding and font as in barLayout, where the capsule was measured; change both
            // together or the text no longer fits its rectangle.
            badge.padding = QMarginsF(7, 3, 7, 3);
            badge.radius = 4;
            badge.textColor = Theme::accent();
            badge.fill = Theme::accentSoft();
            Painting::paintCapsule(painter, layout.badge, badge);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const BarLayout layout = barLayout(m_viewModel);
        const QList<ImageToolTab> tabs = EnumText::values<ImageToolTab>();
        for (int i = 0; i < tabs.size(); ++i) {
            // A press in a gap or beside the tabs matches no rectangle and goes on to the base
            // class.
            if (layout.tabs.at(i).contains(event->position())) {
                m_viewModel.setSelectedTab(tabs.at(i));
                return;
            }
        }
        QWidget::mousePressEvent(event);
    }

private:
    // Held by reference, so the view model must outlive the bar.
    ImageToolsViewModel &m_viewModel;
};

} // namespace

ImageToolsMainView::ImageToolsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<ImageToolsViewModel>())
{
    setAutoFillBackground(false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = new ImageToolsBar(m_viewModel, this);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(new DividerLine(this));
    m_studioTab = m_viewModel.selectedTab();
    showStudio();
    connect(&m_viewModel, &ImageToolsViewModel::selectedTabChanged, this, [this] {
        m_bar->update();
        // The signal rebuilds the studio only if the tab really differs from the one shown, so a
        // repeated selection keeps the current widget and its page state.
        if (m_viewModel.selectedTab() != m_studioTab || !m_studio)
            showStudio();
    });
    // The badge text depends on both list sizes, so either list changing needs a repaint.
    connect(&m_viewModel, &ImageToolsViewModel::batchChanged, m_bar, [this] { m_bar->update(); });
    connect(&m_viewModel, &ImageToolsViewModel::stitchChanged, m_bar, [this] { m_bar->update(); });
    connect(&m_viewModel, &ImageToolsViewModel::editorHandOffChanged, this,
        [this] { askAboutHandOff(); });
    Painting::onThemeChange(this, [this] { update(); });
    // Catches a question already pending before this page was connected to the signal.
    askAboutHandOff();
}

ConfirmationSheet *ImageToolsMainView::handOffQuestion() const
{
    return m_handOffQuestion;
}

void ImageToolsMainView::askAboutHandOff()
{
    // One sheet at a time: further signals are ignored while a question is up.
    if (!m_viewModel.isEditorHandOffAsked() || m_handOffQuestion)
        return;
    const ImageToolsViewModel::LossQuestion question = ImageToolsViewModel::editorHandOffQuestion();
    auto *sheet = new ConfirmationSheet(
        { question.title, question.message, question.confirmTitle }, window());
    m_handOffQuestion = sheet;
    // The sheet's parent is the window, not this page; with this page as context, both connections
    // end when the page is destroyed.
    connect(
        sheet, &ConfirmationSheet::confirmed, this, [this] { m_viewModel.confirmEditorHandOff(); });
    // Any other way out keeps the editor's work.
    connect(sheet, &QObject::destroyed, this, [this] { m_viewModel.cancelEditorHandOff(); });
    sheet->open();
}

void ImageToolsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

void ImageToolsMainView::showStudio()
{
    // The old studio goes at once, before its successor is built, so anything that must survive a
    // tab change belongs in the view model or the state.
    if (m_studio)
        delete m_studio;
    m_studioTab = m_viewModel.selectedTab();
    // Each case must assign m_studio, since the layout call below uses it; a new tab value needs
    // its own case here.
    switch (m_studioTab) {
    case ImageToolTab::batch:
        m_studio = ImageToolsStudios::makeBatchStudio(m_viewModel, m_state, this);
        break;
    case ImageToolTab::editor:
        m_studio = ImageToolsStudios::makeEditorStudio(m_viewModel, m_state, this);
        break;
    case ImageToolTab::stitch:
        m_studio = ImageToolsStudios::makeStitchStudio(m_viewModel, m_state, this);
        break;
    }
    // Stretch 1 gives the studio all the height left under the fixed bar and the divider.
    m_layout->addWidget(m_studio, 1);
}

QRectF ImageToolsMainView::tabRect(ImageToolTab tab) const
{
    // A tab missing from the enumerated values has index -1, for which value() returns a null
    // rectangle.
    return barLayout(m_viewModel).tabs.value(int(EnumText::values<ImageToolTab>().indexOf(tab)));
}

QString ImageToolsMainView::badgeText() const
{
    return badgeTextOf(m_viewModel);
}
