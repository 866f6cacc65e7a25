/*
 * Builds the run controls as a column and keeps them in step with the view model. The batchChanged
 * signal leads to sync, which shows, enables and repaints the parts, while the painting code asks
 * the view model again for the current progress and button state. The run button paints its symbol
 * and caption itself, but its spinner is a child widget, so placeSpinner has to repeat the
 * painter's arithmetic to land in the gap left for it.
 */
#include "features/imagetools/views/ImageBatchRunArea.h"

#include "features/imagetools/ImageBatchStudio.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchLook.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kBarHeight = 4;
// The width the caption leaves for the spinner while busy, and the least height of the button's
// content. Painter and placeSpinner both use it.
constexpr qreal kRunSpinnerFrame = 14;
constexpr qreal kRunSpinnerScale = 0.7;

QFont runFont()
{
    return Painting::font(13, QFont::Bold);
}

// The progress block: the bar, then "正在处理图片..." and the percentage.
class ProgressBlock final : public QWidget
{
public:
    ProgressBlock(ImageToolsViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        // The bar, 4 points of gap and one text line, rounded up so the line is not cut.
        // paintEvent uses the same sum to place the text.
        setFixedHeight(int(std::ceil(kBarHeight + 4 + lineHeight())));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(0, 0, width(), kBarHeight);
        Painting::paintRoundedRect(painter, track, kBarHeight / 2, Theme::mutedSurface());
        // Keeps the bar inside its track whatever value the view model reports.
        const double progress = std::clamp(m_viewModel.batchOverallProgress(), 0.0, 1.0);
        if (progress > 0)
            Painting::paintRoundedRect(painter,
                QRectF(0, 0, std::max(kBarHeight, track.width() * progress), kBarHeight),
                kBarHeight / 2, Theme::accent());
        const QRectF line(0, kBarHeight + 4, width(), lineHeight());
        painter.setFont(Painting::font(11));
        painter.setPen(Theme::textSecondary());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("正在处理图片..."));
        painter.setFont(ImageBatchLook::monospaced(11, QFont::Bold));
        painter.setPen(Theme::accent());
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
            ImageBatchStudio::progressText(m_viewModel.batchOverallProgress()));
    }

private:
    // The caption and the percentage share a line but use different fonts, so the taller of the
    // two decides.
    static qreal lineHeight()
    {
        return std::max(Painting::textSize(QStringLiteral("正"), Painting::font(11)).height(),
            Painting::textSize(QStringLiteral("0%"), ImageBatchLook::monospaced(11, QFont::Bold))
                .height());
    }

    ImageToolsViewModel &m_viewModel;
};

} // namespace

ImageBatchRunArea::ImageBatchRunArea(ImageToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    m_progress = new ProgressBlock(viewModel, this);
    column->addWidget(m_progress);

    // Asked at each paint, so the button keeps no copy of its state. The painting lambda holds its
    // own copy of this one, because the local is gone once the constructor returns.
    const auto state = [this] {
        return ImageBatchStudio::runButton(
            m_viewModel.batchItems().size(), m_viewModel.isProcessingBatch());
    };
    m_run = new PaintedButton(
        [] {
            // The width is only a hint, as the Expanding policy below stretches the button over
            // the column. The height is the taller of caption and spinner with 9 points above and
            // below.
            return QSize(100,
                int(std::ceil(9
                    + std::max(Painting::textSize(QStringLiteral("开"), runFont()).height(),
                        kRunSpinnerFrame)
                    + 9)));
        },
        [state](QPainter &painter, const QRectF &rect, bool) {
            const ImageBatchStudio::RunButton button = state();
            Painting::paintRoundedRect(painter, rect, 7, ImageBatchLook::color(button.background));
            const qreal text = Painting::textSize(button.text, runFont()).width();
            // The caption starts after a 14 point spinner or a 12 point bolt, then 6 points, and
            // the whole group is centred. With an 80 point caption while busy it starts (14 + 6 +
            // 80) / 2 = 50 points left of the centre.
            const qreal lead = button.busy ? kRunSpinnerFrame : 12;
            const qreal left = rect.center().x() - (lead + 6 + text) / 2;
            if (!button.busy)
                Painting::paintSymbol(painter, QRectF(left, rect.center().y() - 6, 12, 12),
                    QStringLiteral("bolt.fill"), Qt::white);
            painter.setFont(runFont());
            painter.setPen(Qt::white);
            painter.drawText(QRectF(left + lead + 6, rect.top(), text + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, button.text);
        },
        this);
    m_run->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spinner = new ActivitySpinner(kRunSpinnerScale, m_run);
    m_spinner->setColor([] { return QColor(Qt::white); });
    // The layout resizes the button without involving this class, so its resize events are watched
    // to move the spinner along. The spinner exists by now, which placeSpinner relies on.
    m_run->installEventFilter(this);
    connect(m_run, &QAbstractButton::clicked, this, [this] { m_viewModel.startBatchProcessing(); });
    column->addWidget(m_run);

    m_openFolder = ImageBatchLook::capsuleButton(
        [] {
            Painting::Capsule look;
            look.text = QStringLiteral("打开导出文件夹");
            look.font = Painting::font(11.5, QFont::Medium);
            look.symbol = QStringLiteral("folder.badge.gearshape");
            look.symbolSize = 11;
            look.spacing = 4;
            look.textColor = Theme::accent();
            return look;
        },
        this);
    connect(m_openFolder, &QAbstractButton::clicked, this,
        [this] { m_viewModel.openBatchOutputFolder(); });
    column->addWidget(m_openFolder, 0, Qt::AlignHCenter);

    connect(&viewModel, &ImageToolsViewModel::batchChanged, this, [this] { sync(); });
    // Sets the first state, since the signal reports only later changes.
    sync();
}

void ImageBatchRunArea::sync()
{
    const ImageBatchStudio::RunButton button = ImageBatchStudio::runButton(
        m_viewModel.batchItems().size(), m_viewModel.isProcessingBatch());
    m_progress->setVisible(m_viewModel.isProcessingBatch());
    // A block that is already visible is not repainted by setVisible, so new progress needs this
    // call.
    m_progress->update();
    m_run->setEnabled(button.enabled);
    m_run->setCursor(button.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_spinner->setVisible(button.busy);
    placeSpinner();
    m_run->update();
    // Hidden until the view model has an export folder to open; a hidden button takes no room in
    // the column.
    m_openFolder->setVisible(m_viewModel.lastExportFolderURL().has_value());
}

// Repeats the sum of the button's painter for the busy state. The caption measured here has to
// equal the one shown while busy, or the spinner drifts out of its gap.
void ImageBatchRunArea::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    const qreal text = Painting::textSize(QStringLiteral("正在执行中..."), runFont()).width();
    const qreal left = m_run->width() / 2.0 - (kRunSpinnerFrame + 6 + text) / 2;
    // The spinner is centred on its frame at its own size: one 20 points wide starts (14 - 20) / 2
    // = -3, that is 3 points left of the frame.
    m_spinner->setGeometry(int(std::round(left + (kRunSpinnerFrame - size.width()) / 2)),
        int(std::round((m_run->height() - size.height()) / 2.0)), size.width(), size.height());
}

bool ImageBatchRunArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_run && event->type() == QEvent::Resize)
        placeSpinner();
    // The resize is only observed, not consumed, so the button still handles it.
    return QWidget::eventFilter(watched, event);
}

void ImageBatchRunArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}

QString ImageBatchRunArea::progressText() const
{
    return ImageBatchStudio::progressText(m_viewModel.batchOverallProgress());
}

QString ImageBatchRunArea::runButtonText() const
{
    return ImageBatchStudio::runButton(
        m_viewModel.batchItems().size(), m_viewModel.isProcessingBatch())
        .text;
}
