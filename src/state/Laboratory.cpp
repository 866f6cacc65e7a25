#include "state/Laboratory.h"

#include "platform/Log.h"

#include <algorithm>

namespace {

const QString kLogCategory = QStringLiteral("Laboratory");

qsizetype moduleIndex(const QString &key)
{
    const QList<LaboratoryModule> &modules = laboratoryModules();
    for (qsizetype i = 0; i < modules.size(); ++i) {
        if (modules.at(i).key == key)
            return i;
    }
    return -1;
}

// Runs the step and logs it when it fails; true when it went through.
bool run(const std::function<bool()> &step, const QString &what, const QString &key)
{
    if (step && step())
        return true;
    Log::failure(kLogCategory, what + QStringLiteral("失败: ") + key);
    return false;
}

} // namespace

Laboratory::Laboratory(KeloState &state)
    : m_state(state)
{
}

QList<KeloState::LaboratoryPart> Laboratory::orderedParts() const
{
    QList<KeloState::LaboratoryPart> parts;
    for (const KeloState::LaboratoryPart &part : m_state.laboratoryParts()) {
        if (moduleIndex(part.part.moduleKey) >= 0)
            parts.append(part);
    }
    std::stable_sort(parts.begin(), parts.end(),
        [](const KeloState::LaboratoryPart &a, const KeloState::LaboratoryPart &b) {
            const qsizetype left = moduleIndex(a.part.moduleKey);
            const qsizetype right = moduleIndex(b.part.moduleKey);
            return left != right ? left < right : a.part.place < b.part.place;
        });
    return parts;
}

QList<Laboratory::Card> Laboratory::cards() const
{
    const QList<KeloState::LaboratoryPart> parts = orderedParts();
    QList<Card> cards;
    for (const LaboratoryModule &module : laboratoryModules()) {
        Card card { module, {} };
        for (const KeloState::LaboratoryPart &part : parts) {
            if (part.part.moduleKey == module.key)
                card.parts.append(part);
        }
        if (card.parts.size() >= module.partCount)
            cards.append(card);
    }
    return cards;
}

Laboratory::Card Laboratory::card(const QString &key) const
{
    for (const Card &card : cards()) {
        if (card.module.key == key)
            return card;
    }
    const LaboratoryModule *module = laboratoryModule(key);
    return { module ? *module : LaboratoryModule {}, {} };
}

QString Laboratory::statistics(const Card &card) const
{
    QList<qsizetype> counts;
    for (const KeloState::LaboratoryPart &part : card.parts) {
        if (part.part.counts && part.viewModel)
            counts += part.part.counts(*part.viewModel);
    }
    return laboratoryStatistics(card.module, counts);
}

void Laboratory::seed(const Card &card)
{
    bool ok = !card.parts.isEmpty();
    for (const KeloState::LaboratoryPart &part : card.parts)
        ok = run(part.part.seed, QStringLiteral("测试数据生成"), card.module.key) && ok;
    for (const KeloState::LaboratoryPart &part : card.parts) {
        if (part.part.reload && part.viewModel)
            part.part.reload(*part.viewModel);
    }
    if (ok)
        m_state.showToast(card.module.seededToast);
    else
        m_state.showToast(
            QStringLiteral("「%1」测试数据生成失败").arg(card.module.key), ToastKind::warning);
}

void Laboratory::clear(const Card &card)
{
    bool ok = !card.parts.isEmpty();
    for (const KeloState::LaboratoryPart &part : card.parts)
        ok = run(part.part.clear, QStringLiteral("数据清空"), card.module.key) && ok;
    for (const KeloState::LaboratoryPart &part : card.parts) {
        if (part.part.reload && part.viewModel)
            part.part.reload(*part.viewModel);
    }
    if (ok)
        m_state.showToast(card.module.clearedToast);
    else
        m_state.showToast(
            QStringLiteral("清空「%1」数据失败").arg(card.module.key), ToastKind::warning);
}

void Laboratory::seedAll()
{
    bool ok = true;
    for (const KeloState::LaboratoryPart &part : orderedParts())
        ok = run(part.part.seed, QStringLiteral("测试数据生成"), part.part.moduleKey) && ok;
    m_state.reloadAllData();
    if (ok)
        m_state.showToast(QStringLiteral("已成功为所有模块生成完整测试数据"));
    else
        m_state.showToast(QStringLiteral("部分模块测试数据生成失败"), ToastKind::warning);
}

void Laboratory::clearAll()
{
    bool ok = true;
    for (const KeloState::LaboratoryPart &part : orderedParts())
        ok = run(part.part.clear, QStringLiteral("数据清空"), part.part.moduleKey) && ok;
    m_state.reloadAllData();
    if (ok)
        m_state.showToast(QStringLiteral("已清空所有模块本地数据"));
    else
        m_state.showToast(QStringLiteral("部分模块数据清空失败"), ToastKind::warning);
}

Laboratory::Confirmation Laboratory::moduleClearConfirmation(const QString &cardTitle)
{
    return { QStringLiteral("确认清空「%1」数据？").arg(cardTitle),
        QStringLiteral("清空后该模块的本地数据将被彻底删除，恢复为空白无数据状态。\n\n⚠️ "
                       "此操作不可撤销，确定要清空吗？"),
        QStringLiteral("确认清空"), QStringLiteral("取消") };
}

Laboratory::Confirmation Laboratory::clearAllConfirmation()
{
    return { QStringLiteral("确认清空所有模块数据？"),
        QStringLiteral("此操作将清空本地笔记、待办、日历、需求、思维导图、流程图、工时追踪、思维白板"
                       "、UI设计、快捷工具、数据库源、服务监控等全部业务与测试数据，应用将还原为纯净零"
                       "数据状态。\n\n⚠️ 清空后数据不可撤销，确定要清空全部数据吗？"),
        QStringLiteral("清空全部数据"), QStringLiteral("取消") };
}
