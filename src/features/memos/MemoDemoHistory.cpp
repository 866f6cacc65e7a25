#include "features/memos/MemoDemoHistory.h"

#include "features/memos/MemoRepository.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace MemoDemoHistory {

namespace {

constexpr int kDays = 240;
constexpr int kPictures = 14;

struct Entry
{
    const char *text;
    const char *tags[2];
};

const Entry kEntries[] = {
    { "读完《系统之美》第三章：反馈回路比单个事件更值得关注。", { "阅读", "思考" } },
    { "晨跑 5 公里，配速 5'40\"，状态不错。", { "运动", nullptr } },
    { "把构建脚本的缓存目录挪到 SSD 上，冷启动快了一倍。", { "技巧", "效率" } },
    { "周会结论：先交付最小可用版本，再收集反馈。", { "计划", "工作流" } },
    { "试了新的手冲豆子，花香明显，酸度偏高。", { "生活", nullptr } },
    { "排查内存泄漏：图片缓存没有按成本淘汰，已修复。", { "调试", "技术沉淀" } },
    { "灵感：用热力图展示每天的记录频次，一眼看出节奏。", { "想法", nullptr } },
    { "整理了常用的正则表达式，放进片段库。", { "技巧", nullptr } },
    { "- [x] 备份照片\n- [x] 清理下载文件夹\n- [ ] 更新密码管理器", { "计划", "生活" } },
    { "拍到一张很好看的晚霞。", { "摄影", "生活" } },
    { "复盘：需求评审时多问一句「为什么」，能省下一周返工。", { "思考", "工作流" } },
    { "SQLite 的 WAL 模式下读写可以并发，记得设置 busy_timeout。", { "技术沉淀", "架构" } },
};

QColor hue(int index, int saturation, int value)
{
    return QColor::fromHsv((index * 47 + 20) % 360, saturation, value);
}

// A small landscape-like picture: a gradient sky, a sun and two hills.
QImage picture(int index)
{
    const QSize size
        = index % 3 == 0 ? QSize(960, 640) : (index % 3 == 1 ? QSize(720, 720) : QSize(640, 880));
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, hue(index, 120, 250));
    sky.setColorAt(1, hue(index + 3, 90, 200));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 244, 214, 230));
    const int sun = size.width() / 6;
    painter.drawEllipse(QPoint(size.width() * (2 + index % 4) / 7, size.height() / 3), sun, sun);
    painter.setBrush(hue(index + 5, 150, 140));
    painter.drawEllipse(
        QRect(-size.width() / 4, size.height() * 3 / 5, size.width(), size.height()));
    painter.setBrush(hue(index + 7, 170, 110));
    painter.drawEllipse(
        QRect(size.width() / 3, size.height() * 2 / 3, size.width(), size.height()));
    return image;
}

} // namespace

bool seed(const MemoRepository &repository)
{
    QRandomGenerator random(20240517);
    const QDateTime now = QDateTime::currentDateTime();
    int pictureIndex = 0;
    int entryIndex = 0;
    bool ok = true;
    // Newest days are busiest; some days stay empty.
    for (int daysAgo = kDays; daysAgo >= 1; --daysAgo) {
        const int roll = int(random.bounded(100));
        const int busy = daysAgo < 60 ? 55 : 30;
        if (roll >= busy)
            continue;
        const int count = roll < 6 ? 4 : (roll < 16 ? 2 + int(random.bounded(2)) : 1);
        for (int n = 0; n < count; ++n) {
            const Entry &entry = kEntries[entryIndex++ % std::size(kEntries)];
            KeloMemo memo;
            memo.id = Uuid::upperCase();
            memo.content = QString::fromUtf8(entry.text);
            for (const char *tag : entry.tags) {
                if (tag)
                    memo.tags.append(QString::fromUtf8(tag));
            }
            const QDateTime created = now.addDays(-daysAgo).addSecs(-int(random.bounded(8 * 3600)));
            memo.createdAt = Date::fromDateTime(created);
            memo.updatedAt = memo.createdAt;
            const bool withPicture = pictureIndex < kPictures
                && (memo.tags.contains(QStringLiteral("摄影")) || random.bounded(100) < 12);
            if (withPicture) {
                if (const auto name = repository.savePastedImage(picture(pictureIndex++))) {
                    memo.images.append(*name);
                    if (const auto path = repository.attachmentPath(*name)) {
                        QFile file(*path);
                        if (file.open(QIODevice::ReadWrite))
                            file.setFileTime(created, QFileDevice::FileModificationTime);
                    }
                } else {
                    ok = false;
                }
            }
            ok = repository.insertMemo(memo) && ok;
        }
    }
    return ok;
}

} // namespace MemoDemoHistory
