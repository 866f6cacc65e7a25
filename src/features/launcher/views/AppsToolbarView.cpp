#include "features/launcher/views/AppsToolbarView.h"

#include "features/launcher/ApplicationsViewModel.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// A box painted behind the search field: the muted rounded fill, its outline and the magnifier.
class SearchBox final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6,
            Painting::withOpacity(Theme::mutedSurface(), 0.6), Theme::border(), 0.5);
        Painting::paintSymbol(painter, QRectF(10, (height() - 11) / 2.0, 11, 11),
            QStringLiteral("magnifyingglass"), Theme::textTertiary());
    }
};

PaintedButton *label(std::function<QSize()> size, PaintedButton::Paint paint, QWidget *parent)
{
    auto *button = new PaintedButton(std::move(size), std::move(paint), parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

} // namespace

AppsToolbarView::AppsToolbarView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<ApplicationsViewModel>())
{
    Painting::repaintOnThemeChange(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(14);

    auto *title = label([] { return QSize(260, 36); },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, QRectF(rect.left(), rect.top() + 2, 14, 14),
                QStringLiteral("square.grid.3x3.fill"), Theme::accent(), QFont::Bold);
            painter.setFont(Painting::font(14, QFont::Bold));
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(rect.left() + 20, rect.top(), rect.width() - 20, 18),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("全部应用"));
            painter.setFont(Painting::font(10));
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(rect.left(), rect.top() + 20, rect.width(), 14),
                Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("应用启动器 · 右键可上下移至常用"));
        },
        this);
    row->addWidget(title);
    row->addStretch(1);

    auto *box = new SearchBox(this);
    box->setFixedSize(240, 26);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(27, 0, 8, 0);
    boxRow->setSpacing(6);
    m_search = new QLineEdit(box);
    TextFieldLook::plain(m_search, Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索应用 (名称、拼音、关键词)..."));
    boxRow->addWidget(m_search, 1);
    m_clear = new PaintedButton(
        QSize(14, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(1.5, 1.5, -1.5, -1.5),
                QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        box);
    m_clear->setCursor(Qt::PointingHandCursor);
    boxRow->addWidget(m_clear);
    row->addWidget(box);
    connect(m_search, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setAppSearchText(text); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_viewModel.setAppSearchText({}); });

    m_counts = label(
        [this] {
            const QSizeF text = Painting::textSize(countText(), Painting::font(11, QFont::Medium));
            return QSize(qCeil(text.width()) + 24, 22);
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 6, Theme::mutedSurface());
            const QString total = QStringLiteral("总数 %1").arg(m_viewModel.installedApps().size());
            const QString favorites
                = QStringLiteral("%1 常用").arg(m_viewModel.favoriteApps().size());
            const QFont regular = Painting::font(11, QFont::Medium);
            const QFont bold = Painting::font(11, QFont::Bold);
            qreal x = rect.left() + 10;
            painter.setFont(regular);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(x, rect.top(), rect.width(), rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, total);
            x += Painting::textSize(total, regular).width() + 6;
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(x, rect.top(), rect.width(), rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("·"));
            x += Painting::textSize(QStringLiteral("·"), regular).width() + 6;
            painter.setFont(bold);
            painter.setPen(Theme::accent());
            painter.drawText(QRectF(x, rect.top(), rect.width(), rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, favorites);
        },
        this);
    row->addWidget(m_counts);

    auto *divider = label([] { return QSize(1, 18); },
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(rect, Theme::border());
        },
        this);
    row->addWidget(divider);

    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { m_rescan->update(); });
    m_rescan = new PaintedButton([] { return QSize(92, 26); },
        [this](QPainter &painter, const QRectF &rect, bool hovered) {
            const bool scanning = m_viewModel.isScanningApps();
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                hovered && !scanning ? Theme::hoverBackground() : Theme::cardBackground(),
                Theme::border(), 1);
            const QColor color = scanning ? Theme::accent() : Theme::textPrimary();
            const QString text
                = scanning ? QStringLiteral("扫描中...") : QStringLiteral("重新扫描");
            const QFont font = Painting::font(11.5, QFont::Medium);
            const qreal textWidth = Painting::textSize(text, font).width();
            const qreal left = rect.center().x() - (11 + 4 + textWidth) / 2;
            const QRectF symbol(left, rect.center().y() - 5.5, 11, 11);
            painter.save();
            if (scanning) {
                painter.translate(symbol.center());
                painter.rotate(m_spin->currentValue().toReal());
                painter.translate(-symbol.center());
            }
            Painting::paintSymbol(painter, symbol,
                scanning ? QStringLiteral("arrow.triangle.2.circlepath")
                         : QStringLiteral("arrow.clockwise"),
                color, QFont::Medium);
            painter.restore();
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(QRectF(left + 15, rect.top(), textWidth + 2, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
        },
        this);
    m_rescan->setToolTip(QStringLiteral("重新扫描电脑上的所有已安装应用程序"));
    m_rescan->setCursor(Qt::PointingHandCursor);
    connect(m_rescan, &QAbstractButton::clicked, this, [this] { m_viewModel.loadApps(); });
    row->addWidget(m_rescan);

    connect(&m_viewModel, &ApplicationsViewModel::changed, this, &AppsToolbarView::refresh);
    refresh();
}

QString AppsToolbarView::countText() const
{
    return QStringLiteral("总数 %1 · %2 常用")
        .arg(m_viewModel.installedApps().size())
        .arg(m_viewModel.favoriteApps().size());
}

void AppsToolbarView::refresh()
{
    if (m_search->text() != m_viewModel.appSearchText())
        m_search->setText(m_viewModel.appSearchText());
    m_clear->setVisible(!m_viewModel.appSearchText().isEmpty());
    const bool scanning = m_viewModel.isScanningApps();
    m_rescan->setEnabled(!scanning);
    if (scanning && m_spin->state() != QAbstractAnimation::Running)
        m_spin->start();
    else if (!scanning && m_spin->state() == QAbstractAnimation::Running)
        m_spin->stop();
    m_counts->refresh();
    m_counts->update();
    m_rescan->update();
}

void AppsToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}
