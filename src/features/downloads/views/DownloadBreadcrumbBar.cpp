#include "features/downloads/views/DownloadBreadcrumbBar.h"

#include "features/downloads/views/DownloadStrip.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace {

PaintedButton *symbolItem(const QString &symbol, qreal size, std::function<QColor()> color,
    QFont::Weight weight, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [symbol, size, color, weight] {
            Painting::Capsule look = Painting::symbolCapsule(symbol, size, color());
            look.symbolWeight = weight;
            return look;
        },
        parent);
}

} // namespace

DownloadBreadcrumbBar::DownloadBreadcrumbBar(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadBreadcrumbBar"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 7);
    row->setSpacing(8);

    m_up = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look = Painting::symbolTextCapsule(QStringLiteral("chevron.backward"),
                QStringLiteral("返回上一级"), 11, QFont::Medium, Theme::accent());
            look.symbolWeight = QFont::Bold;
            look.spacing = 4;
            look.padding = QMarginsF(8, 4, 8, 4);
            look.radius = 5;
            look.fill = Painting::withOpacity(Theme::accentSoft(), 0.8);
            return look;
        },
        this);
    m_up->setObjectName(QStringLiteral("breadcrumbUp"));
    m_up->setToolTip(QStringLiteral("返回上一级文件夹"));
    connect(
        m_up, &QAbstractButton::clicked, this, [this] { m_viewModel.navigateToParentFolder(); });
    row->addWidget(m_up);
    auto *divider = new PaintedButton(
        QSize(1, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(rect, Theme::border());
        },
        this);
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(divider);

    const DownloadStrip strip = DownloadStrip::make(this);
    m_strip = strip.area;
    m_pathRow = strip.row;
    m_pathRow->setContentsMargins(0, 2, 0, 2);
    m_pathRow->setSpacing(4);
    m_pathRow->addStretch(1);
    row->addWidget(m_strip, 1);

    m_root = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look
                = Painting::symbolTextCapsule(QStringLiteral("arrow.uturn.backward"),
                    QStringLiteral("回根目录"), 10, QFont::Medium, Theme::textSecondary());
            look.spacing = 3;
            look.padding = QMarginsF(6, 3, 6, 3);
            look.radius = 4;
            look.fill = Theme::mutedSurface();
            return look;
        },
        this);
    m_root->setObjectName(QStringLiteral("breadcrumbRoot"));
    m_root->setToolTip(QStringLiteral("一键返回下载根目录"));
    connect(
        m_root, &QAbstractButton::clicked, this, [this] { m_viewModel.navigateToRootFolder(); });
    row->addWidget(m_root);

    m_fileManager = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look = Painting::symbolCapsule(
                QStringLiteral("arrow.up.forward.app"), 11, Theme::textSecondary());
            look.padding = QMarginsF(5, 5, 5, 5);
            look.radius = 4;
            look.fill = Theme::mutedSurface();
            return look;
        },
        this);
    m_fileManager->setObjectName(QStringLiteral("breadcrumbFileManager"));
    m_fileManager->setToolTip(QStringLiteral("在文件管理器中打开当前文件夹"));
    connect(m_fileManager, &QAbstractButton::clicked, this,
        [this] { m_viewModel.openFolderInFileManager(); });
    row->addWidget(m_fileManager);

    setFixedHeight(6 + 7 + 26);
    Painting::repaintOnThemeChange(this);
    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadBreadcrumbBar::refresh);
    refresh();
}

void DownloadBreadcrumbBar::refresh()
{
    const QList<DownloadBreadcrumbItem> items = m_viewModel.breadcrumbItems();
    m_root->setVisible(items.size() >= 3);
    if (items == m_shown)
        return;
    m_shown = items;
    for (QWidget *widget : std::as_const(m_path)) {
        m_pathRow->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    m_path.clear();
    QWidget *content = m_pathRow->parentWidget();
    int at = 0;
    for (const DownloadBreadcrumbItem &item : items) {
        PaintedButton *segment = nullptr;
        if (item.isCurrent) {
            segment = PaintedButton::forCapsule(
                [name = item.name] {
                    Painting::Capsule look = Painting::symbolTextCapsule(
                        QStringLiteral("folder.fill"), name, 11, QFont::Bold, Theme::textPrimary());
                    look.symbolColor = Theme::accent();
                    look.spacing = 4;
                    look.padding = QMarginsF(6, 3, 6, 3);
                    look.radius = 4;
                    look.fill = Painting::withOpacity(Theme::toolbarBackground(), 0.6);
                    return look;
                },
                content);
            segment->setAttribute(Qt::WA_TransparentForMouseEvents);
            segment->setObjectName(QStringLiteral("breadcrumbCurrent"));
        } else {
            segment = PaintedButton::forCapsule(
                [name = item.name] {
                    Painting::Capsule look;
                    look.text = name;
                    look.font = Painting::font(11);
                    look.symbol = QStringLiteral("folder");
                    look.symbolSize = 11;
                    look.spacing = 4;
                    look.padding = QMarginsF(4, 3, 4, 3);
                    look.textColor = Theme::textSecondary();
                    return look;
                },
                content);
            segment->setObjectName(QStringLiteral("breadcrumbSegment"));
            segment->setToolTip(QStringLiteral("跳转至: ") + item.name);
            connect(segment, &QAbstractButton::clicked, this,
                [this, url = item.url] { m_viewModel.navigateToFolder(url); });
        }
        m_pathRow->insertWidget(at++, segment);
        m_path.append(segment);
        if (!item.isCurrent) {
            PaintedButton *chevron = symbolItem(
                QStringLiteral("chevron.right"), 8, [] { return Theme::textTertiary(); },
                QFont::DemiBold, content);
            chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
            chevron->setObjectName(QStringLiteral("breadcrumbSeparator"));
            m_pathRow->insertWidget(at++, chevron);
            m_path.append(chevron);
        }
    }
}

void DownloadBreadcrumbBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Painting::withOpacity(Theme::contentBackground(), 0.85));
    painter.fillRect(
        QRectF(0, height() - 1, width(), 1), Painting::withOpacity(Theme::border(), 0.6));
}
