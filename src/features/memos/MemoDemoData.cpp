#include "features/memos/MemoDemoData.h"

#include "features/memos/MemoRepository.h"
#include "platform/Uuid.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace MemoDemoData {

namespace {

struct Entry
{
    const char *content;
    QStringList tags;
    double hoursAgo;
    bool pinned = false;
    const char *source = nullptr;
    bool picture = false;
};

// A sunset-like gradient with a horizon, drawn here so no image file ships with the program.
QImage picture()
{
    QImage image(960, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor(0x3B, 0x5B, 0x92));
    sky.setColorAt(0.55, QColor(0xF2, 0x9E, 0x6B));
    sky.setColorAt(1, QColor(0xF7, 0xD0, 0x8A));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xE3, 0xA8));
    painter.drawEllipse(QPointF(620, 360), 70, 70);
    painter.setBrush(QColor(0x2E, 0x3A, 0x4F));
    painter.drawRect(0, 400, 960, 140);
    return image;
}

} // namespace

bool seed(const MemoRepository &repository)
{
    const Entry entries[] = {
        { "💡 #想法 个人深度工作与时间颗粒度管理：\n把一天切成 2-3 个 90 "
          "分钟的专注区，专注区里关掉所有即时消息，集中攻坚高认知负荷的任务。",
            { QStringLiteral("想法"), QStringLiteral("效率") }, 1.5, true },
        { "📋 本周清单：\n- [x] 完成卡片交互调优\n- [x] 整理季度阅读书单\n- [ ] "
          "写设计模式复盘手记\n- [ ] 给周会准备演示",
            { QStringLiteral("计划"), QStringLiteral("工作流") }, 3 },
        { "傍晚在江边拍到的晚霞，留作下个版本的封面备选。",
            { QStringLiteral("摄影"), QStringLiteral("生活") }, 5, false, nullptr, true },
        { "读《设计心理学》：示能告诉人能做什么，意符告诉人该在哪里做。好设计让两者一致。",
            { QStringLiteral("阅读") }, 9 },
        { "SQLite 在 WAL 模式下读写可以并发，但一定要设置 busy_timeout，否则多进程写入会偶发 "
          "database is locked。",
            { QStringLiteral("技术沉淀"), QStringLiteral("架构") }, 20 },
        { "排查内存上涨：图片缓存没按解码后的字节数淘汰，改成按成本计算后稳定在 200 MB 以内。",
            { QStringLiteral("调试") }, 27 },
        { "收藏：一篇讲本地优先软件的长文，关于离线可用与多端同步的取舍写得很清楚。",
            { QStringLiteral("阅读"), QStringLiteral("架构") }, 30, false,
            "https://www.inkandswitch.com/local-first/" },
        { "晨跑 5 公里，配速 5'40\"，比上周快了 10 秒。", { QStringLiteral("运动") }, 44 },
        { "周会结论：先交付最小可用版本，收集两周反馈再决定是否做同步功能。",
            { QStringLiteral("计划"), QStringLiteral("工作流") }, 50 },
        { "新买的手冲豆子：埃塞俄比亚水洗，花香明显，酸度偏高，水温降到 88 度更好喝。",
            { QStringLiteral("生活") }, 70 },
        { "灵感：用热力图展示每天记录的频次，一眼看出自己的节奏。", { QStringLiteral("想法") },
            75 },
        { "整理了常用的正则表达式，放进片段库：邮箱、手机号、日期、十六进制颜色。",
            { QStringLiteral("技巧") }, 96 },
    };
    const Date now = Date::now();
    bool ok = true;
    for (const Entry &entry : entries) {
        KeloMemo memo;
        memo.id = Uuid::upperCase();
        memo.content = QString::fromUtf8(entry.content);
        memo.tags = entry.tags;
        memo.isPinned = entry.pinned;
        if (entry.source)
            memo.sourceUrl = QString::fromUtf8(entry.source);
        if (entry.picture) {
            if (const auto name = repository.savePastedImage(picture()))
                memo.images = { *name };
            else
                ok = false;
        }
        memo.createdAt = now.addingSeconds(-entry.hoursAgo * 3600);
        memo.updatedAt = memo.createdAt;
        ok = repository.insertMemo(memo) && ok;
    }
    return ok;
}

} // namespace MemoDemoData
