#include "features/servicemonitor/views/ServiceLogsSheet.h"

#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>

#include <cmath>

namespace {

constexpr int kNumberColumn = 36;
constexpr int kLogsPadding = 14;

// The console: lines numbered in a 36-point column at its left.
class LogConsole final : public QPlainTextEdit
{
public:
    explicit LogConsole(QWidget *parent)
        : QPlainTextEdit(parent)
        , m_numbers(new Numbers(this))
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setFrameShape(QFrame::NoFrame);
        setFont(Fonts::monospaced(12));
        setCursorWidth(0); // read-only: no caret, selection still works
        setViewportMargins(
            kLogsPadding + kNumberColumn + 8, kLogsPadding, kLogsPadding, kLogsPadding);
        connect(this, &QPlainTextEdit::updateRequest, m_numbers, [this] { m_numbers->update(); });
        applyColors();
        Painting::onThemeChange(this, [this] { applyColors(); });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        m_numbers->setGeometry(0, 0, kLogsPadding + kNumberColumn, height());
    }

private:
    class Numbers final : public QWidget
    {
    public:
        explicit Numbers(LogConsole *console)
            : QWidget(console)
            , m_console(console)
        { }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), Theme::chromeBackground());
            painter.setFont(Fonts::monospaced(11));
            painter.setPen(Painting::withOpacity(Theme::chromeSecondaryText(), 0.6));
            QTextBlock block = m_console->firstVisibleBlock();
            const QPointF offset = m_console->contentOffset();
            while (block.isValid()) {
                const QRectF box = m_console->blockBoundingGeometry(block).translated(offset);
                const qreal top = box.top() + kLogsPadding;
                if (top > height())
                    break;
                painter.drawText(QRectF(0, top, kLogsPadding + kNumberColumn, box.height()),
                    Qt::AlignRight | Qt::AlignVCenter, QString::number(block.blockNumber() + 1));
                block = block.next();
            }
        }

    private:
        LogConsole *m_console;
    };

    void applyColors()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, Theme::chromeBackground());
        palette.setColor(QPalette::Window, Theme::chromeBackground());
        palette.setColor(QPalette::Text, Theme::chromeText());
        palette.setColor(QPalette::Highlight, Painting::withOpacity(Theme::accent(), 0.45));
        palette.setColor(QPalette::HighlightedText, Theme::chromeText());
        setPalette(palette);
        viewport()->setPalette(palette);
        setAutoFillBackground(true);
        viewport()->setAutoFillBackground(true);
        m_numbers->update();
    }

    Numbers *m_numbers;
};

// The console's empty state.
class EmptyConsole final : public QWidget
{
public:
    explicit EmptyConsole(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::chromeBackground());
        const QColor secondary = Theme::chromeSecondaryText();
        qreal y = 80;
        Painting::paintSymbol(painter, QRectF(width() / 2.0 - 13, y, 26, 26),
            QStringLiteral("terminal"), Painting::withOpacity(secondary, 0.5));
        y += 26 + 8;
        const auto line = [&](const QString &text, qreal size, const QColor &color) {
            const QFont font = Painting::font(size);
            const qreal height = Painting::textSize(text, font).height();
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(
                QRectF(0, y, width(), height), Qt::AlignHCenter | Qt::AlignVCenter, text);
            y += height + 8;
        };
        line(QStringLiteral("暂无控制台日志输出"), 12, secondary);
        line(QStringLiteral("服务启动后的 stdout 和 stderr 输出将实时呈现在此处"), 11,
            Painting::withOpacity(secondary, 0.7));
    }
};

PaintedButton *footerButton(const QString &symbol, const QString &text, bool secondaryText,
    qreal horizontal, qreal vertical, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [=] {
            Painting::Capsule capsule = Painting::symbolTextCapsule(symbol, text, 12, QFont::Medium,
                secondaryText ? Theme::textSecondary() : Theme::textPrimary());
            capsule.spacing = 4;
            capsule.padding = QMarginsF(horizontal, vertical, horizontal, vertical);
            capsule.radius = 5;
            capsule.fill = Theme::cardBackground();
            capsule.border = Theme::border();
            capsule.borderWidth = 1;
            return capsule;
        },
        parent);
}

} // namespace

ServiceLogsSheet::ServiceLogsSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QString(),
                             .icon = QStringLiteral("terminal.fill"),
                             .width = 680,
                             .height = 520,
                             .isScrollable = false,
                             .contentPadding = 0 },
        parent)
    , m_state(state)
    , m_viewModel(state.viewModel<ServiceMonitorViewModel>())
{
    m_stack = new QStackedWidget;
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_console = new LogConsole(m_stack);
    m_empty = new EmptyConsole(m_stack);
    m_stack->addWidget(m_console);
    m_stack->addWidget(m_empty);
    setContent(m_stack);

    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *refreshButton = footerButton(
        QStringLiteral("arrow.clockwise"), QStringLiteral("刷新输出"), false, 10, 5, footer);
    m_clear = footerButton(QStringLiteral("trash"), QStringLiteral("清空"), true, 10, 5, footer);
    auto *copy = footerButton(
        QStringLiteral("doc.on.doc"), QStringLiteral("复制日志"), false, 12, 5.5, footer);
    auto *done = new QPushButton(QStringLiteral("完成"), footer);
    done->setDefault(true);
    done->setAutoDefault(true);
    row->addWidget(refreshButton);
    row->addWidget(m_clear);
    row->addStretch(1);
    row->addWidget(copy);
    row->addWidget(done);
    setFooter(footer);

    connect(refreshButton, &QAbstractButton::clicked, this,
        [this] { m_viewModel.refreshServiceLogs(); });
    connect(m_clear, &QAbstractButton::clicked, this, &ServiceLogsSheet::clearAll);
    connect(copy, &QAbstractButton::clicked, this, &ServiceLogsSheet::copyAll);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_viewModel, &ServiceMonitorViewModel::changed, this, &ServiceLogsSheet::refresh);
    refresh();
    // The last lines first.
    m_console->verticalScrollBar()->setValue(m_console->verticalScrollBar()->maximum());
    m_console->moveCursor(QTextCursor::End);
}

bool ServiceLogsSheet::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

void ServiceLogsSheet::refresh()
{
    const auto &service = m_viewModel.activeLogService();
    const QStringList &lines = m_viewModel.selectedServiceLogs();
    setTitle((service ? service->name : QStringLiteral("服务"))
        + QStringLiteral(" - 运行输出日志 (") + QString::number(lines.size())
        + QStringLiteral(" 行)"));
    m_clear->setVisible(service.has_value());
    if (lines != m_shown) {
        const int scroll = m_console->verticalScrollBar()->value();
        m_console->setPlainText(lines.join(QLatin1Char('\n')));
        m_console->verticalScrollBar()->setValue(scroll);
        m_shown = lines;
    }
    m_stack->setCurrentWidget(lines.isEmpty() ? m_empty : static_cast<QWidget *>(m_console));
}

void ServiceLogsSheet::copyAll()
{
    QApplication::clipboard()->setText(m_viewModel.selectedServiceLogs().join(QLatin1Char('\n')));
    m_state.showToast(QStringLiteral("已复制全部日志到剪贴板"));
}

void ServiceLogsSheet::clearAll()
{
    m_viewModel.clearServiceLogs();
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(QStringLiteral("已清空服务日志"), ToastKind::success);
}
