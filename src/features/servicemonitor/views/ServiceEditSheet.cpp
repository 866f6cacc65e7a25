#include "features/servicemonitor/views/ServiceEditSheet.h"

#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/servicemonitor/views/ServiceCardLook.h"
#include "features/servicemonitor/views/ServiceFormView.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool isRunning(const std::optional<MonitoredService> &service)
{
    return service && service->status == ServiceRunStatus::running;
}

SheetModalTemplate::Options optionsFor(const std::optional<MonitoredService> &editing)
{
    if (!editing)
        return { .title = QStringLiteral("添加后台监控服务"),
            .icon = QStringLiteral("cpu.fill"),
            .width = 540,
            .height = 540,
            .isScrollable = true,
            .contentPadding = 20 };
    return { .title = QStringLiteral("编辑后台监控服务"),
        .icon = QStringLiteral("pencil.circle.fill"),
        .width = 540,
        .height = isRunning(editing) ? 600 : 560,
        .isScrollable = true,
        .contentPadding = 20 };
}

// The warning strip of a running service.
class RunningHint final : public QWidget
{
public:
    explicit RunningHint(QWidget *parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Painting::repaintOnThemeChange(this);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(
            Painting::wrappedTextSize(text(), Painting::font(11.5), width - 20 - 21).height()
            + 16));
    }
    QSize sizeHint() const override { return QSize(500, heightForWidth(500)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 6, Painting::withOpacity(Theme::warning(), 0.1));
        Painting::paintSymbol(painter, QRectF(10, 9, 13, 13),
            QStringLiteral("exclamationmark.circle"), Theme::warning());
        Painting::paintWrappedText(painter, QRectF(31, 8, width() - 41, height() - 16), text(),
            Painting::font(11.5), Theme::textSecondary());
    }

private:
    static QString text()
    {
        return QStringLiteral("该服务当前正处于运行中。更新配置后建议在面板中点击「重启」，以便让最"
                              "新的命令或端口生效。");
    }
};

} // namespace

ServiceEditSheet::ServiceEditSheet(
    KeloState &state, std::optional<MonitoredService> editing, QWidget *parent)
    : SheetModalTemplate(optionsFor(editing), parent)
    , m_viewModel(state.viewModel<ServiceMonitorViewModel>())
    , m_editing(std::move(editing))
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    if (isRunning(m_editing))
        stack->addWidget(new RunningHint(content));
    m_form = new ServiceFormView(
        m_editing ? ServiceForm::from(*m_editing) : ServiceForm(), !m_editing, content);
    stack->addWidget(m_form);
    if (m_editing) {
        auto *divider = new QWidget(content);
        divider->setFixedHeight(1);
        Painting::followThemeColor(divider, [] { return Theme::border(); });
        stack->addSpacing(4);
        stack->addWidget(divider);
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(QStringLiteral("移除此监控服务"), content);
        title->setFont(Painting::font(12, QFont::DemiBold));
        Painting::followThemeColor(title, [] { return Theme::danger(); });
        auto *subtitle
            = new QLabel(QStringLiteral("从监控列表中移除，并安全退出正在运行的进程"), content);
        subtitle->setFont(Painting::font(11));
        Painting::followThemeColor(subtitle, [] { return Theme::textTertiary(); });
        texts->addWidget(title);
        texts->addWidget(subtitle);
        row->addLayout(texts);
        row->addStretch(1);
        auto *remove = PaintedButton::forCapsule(
            [] {
                Painting::Capsule capsule;
                capsule.text = QStringLiteral("移除服务");
                capsule.font = Painting::font(12, QFont::Medium);
                capsule.padding = QMarginsF(10, 5, 10, 5);
                capsule.radius = 5;
                capsule.textColor = Theme::danger();
                capsule.fill = Painting::withOpacity(Theme::danger(), 0.08);
                return capsule;
            },
            content);
        connect(remove, &QAbstractButton::clicked, this, &ServiceEditSheet::askToRemove);
        row->addWidget(remove);
        stack->addLayout(row);
    }
    setContent(content);
    m_buttons = new StandardModalFooter(QStringLiteral("取消"),
        m_editing ? QStringLiteral("保存修改") : QStringLiteral("添加服务"), true, false, {},
        [this] { confirm(); });
    setFooter(m_buttons);
    const auto follow = [this] { m_buttons->setConfirmDisabled(!m_form->form().canConfirm()); };
    connect(m_form, &ServiceFormView::changed, this, follow);
    follow();
}

void ServiceEditSheet::confirm()
{
    const ServiceForm form = m_form->form();
    if (!form.canConfirm())
        return;
    const bool written = m_editing ? m_viewModel.updateService(form.applied(*m_editing))
                                   : m_viewModel.addService(form.applied(MonitoredService()));
    if (written)
        accept();
}

void ServiceEditSheet::askToRemove()
{
    if (!m_editing)
        return;
    auto *sheet = new ConfirmationSheet(
        { QStringLiteral("确定删除该监控服务吗？"), ServiceCardLook::deleteMessage(*m_editing),
            QStringLiteral("确认删除") },
        this);
    const QString id = m_editing->id;
    connect(sheet, &ConfirmationSheet::confirmed, this, [this, id] {
        m_viewModel.deleteService(id);
        accept();
    });
    sheet->open();
}
