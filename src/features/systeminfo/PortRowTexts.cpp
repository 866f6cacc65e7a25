#include "features/systeminfo/PortRowTexts.h"

namespace PortRowTexts {

QString copyTooltip(const ListeningPortItem &item)
{
    return QStringLiteral("复制端口号 :%1").arg(item.port);
}

QString openTooltip(const ListeningPortItem &item)
{
    return QStringLiteral("在浏览器中打开 http://localhost:%1").arg(item.port);
}

QString terminateTooltip(const ListeningPortItem &item)
{
    return QStringLiteral("强行终止进程 %1 (PID: %2) 释放端口").arg(item.processName).arg(item.pid);
}

QString copiedToast(const ListeningPortItem &item)
{
    return QStringLiteral("已复制端口 :%1").arg(item.port);
}

QString openingToast(const ListeningPortItem &item)
{
    return QStringLiteral("正在浏览器打开 http://localhost:%1").arg(item.port);
}

TerminationQuestion terminationQuestion(const ListeningPortItem &item)
{
    return { QStringLiteral("确定终止该进程吗？"),
        QStringLiteral("进程「%1」(PID: %2) 正在监听端口 :%3。终止后它将收到 SIGTERM，0.8 "
                       "秒后仍未退出则被强制结束。")
            .arg(item.processName)
            .arg(item.pid)
            .arg(item.port),
        QStringLiteral("终止进程") };
}

QString pidText(const ListeningPortItem &item)
{
    return item.pid > 0 ? QStringLiteral("PID: %1").arg(item.pid) : QStringLiteral("PID: —");
}

QString emptyText(bool anyPortListed, bool listingDone)
{
    if (anyPortListed)
        return QStringLiteral("无匹配端口");
    return listingDone ? QStringLiteral("没有端口在监听") : QStringLiteral("正在检测端口监听...");
}

} // namespace PortRowTexts
