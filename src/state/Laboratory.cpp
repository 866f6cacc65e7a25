/*
 * Seeds and clears the features' stored data module by module or all at once, reports the outcome
 * in a toast and supplies the wording of the clear confirmations. The parts come from KeloState,
 * are put in module order and grouped into cards. Seeding runs straight through, while clearing
 * first passes a chain of preparation steps that may answer later, then clears, reloads and shows
 * the toast. A failing part is logged and does not stop the parts after it.
 */
#include "state/Laboratory.h"

#include "platform/Log.h"

#include <algorithm>
#include <memory>

namespace {

const QString kLogCategory = QStringLiteral("Laboratory");

// The position serves both as sort rank and as membership test: -1 means the key belongs to no
// listed module.
qsizetype moduleIndex(const QString &key)
{
    const QList<LaboratoryModule> &modules = laboratoryModules();
    for (qsizetype i = 0; i < modules.size(); ++i) {
        if (modules.at(i).key == key)
            return i;
    }
    return -1;
}

// Logs the step that failed; false.
bool failed(const QString &what, const QString &key)
{
    Log::failure(kLogCategory, what + QStringLiteral("失败: ") + key);
    return false;
}

// Runs the step and logs it when it fails; true when it went through.
bool run(const std::function<bool()> &step, const QString &what, const QString &key)
{
    // An empty step counts as a failure and is logged like one that returned false.
    return (step && step()) || failed(what, key);
}

// The features' steps before a clear, one after the other: ready[i] tells whether part i may
// clear. Then then(ready).
struct Preparation
{
    QList<KeloState::LaboratoryPart> parts;
    QList<bool> ready;
    std::function<void(const QList<bool> &ready)> then;
};

// Walks the parts until one has a step, then returns; that step's callback records the answer and
// resumes at the next index. With three parts where only the second has a step, the loop passes 0,
// stops at 1, and the callback goes on from 2 to the end and calls then. The callback's shared
// pointer keeps the lists alive meanwhile. Each step must call back exactly once: without the call
// the chain ends there, and a second call would run then again.
void prepareFrom(const std::shared_ptr<Preparation> &preparation, qsizetype index)
{
    for (; index < preparation->parts.size(); ++index) {
        const KeloState::LaboratoryPart &part = preparation->parts.at(index);
        if (part.beforeClear && part.viewModel) {
            part.beforeClear(*part.viewModel, [preparation, index](bool ready) {
                preparation->ready[index] = ready;
                prepareFrom(preparation, index + 1);
            });
            return;
        }
    }
    preparation->then(preparation->ready);
}

void prepareClear(const QList<KeloState::LaboratoryPart> &parts,
    std::function<void(const QList<bool> &ready)> then)
{
    // Every part starts as ready, so one without a step, or without a view model to run it on, is
    // cleared.
    prepareFrom(std::make_shared<Preparation>(
                    Preparation { parts, QList<bool>(parts.size(), true), std::move(then) }),
        0);
}

// Clears the parts that are ready; true when every part cleared.
bool clearParts(const QList<KeloState::LaboratoryPart> &parts, const QList<bool> &ready)
{
    bool ok = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const KeloState::LaboratoryPart &part = parts.at(i);
        const QString what = QStringLiteral("数据清空");
        // The old ok stands last on purpose: put first, an earlier failure would short-circuit and
        // leave the remaining parts uncleared.
        ok = (ready.at(i) ? run(part.part.clear, what, part.part.moduleKey)
                          : failed(what, part.part.moduleKey))
            && ok;
    }
    return ok;
}

} // namespace

Laboratory::Laboratory(KeloState &state)
    : m_state(state)
{ }

QList<KeloState::LaboratoryPart> Laboratory::orderedParts() const
{
    QList<KeloState::LaboratoryPart> parts;
    for (const KeloState::LaboratoryPart &part : m_state.laboratoryParts()) {
        // Parts with an unknown module key drop out here, so seedAll() and clearAll() pass over
        // them too.
        if (moduleIndex(part.part.moduleKey) >= 0)
            parts.append(part);
    }
    // Module order decides first, then place within the module; equal places keep the order of the
    // features.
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
        // A module appears only with its full number of parts: with a partCount of 2 and one part
        // present there is no card, though seedAll() and clearAll() still reach that part.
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
    // A known module without a complete card comes back with no parts, which seed() and clear()
    // report as a failure.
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
    // Without this start value a card with no parts would report success, since the loop would run
    // nothing.
    bool ok = !card.parts.isEmpty();
    for (const KeloState::LaboratoryPart &part : card.parts)
        ok = run(part.part.seed, QStringLiteral("测试数据生成"), card.module.key) && ok;
    // Reloads after a failure as well, because other parts may have stored their data.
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

void Laboratory::clear(const Card &card, std::function<void()> finished)
{
    // Only the state is used once the features are ready: the laboratory itself may be gone.
    KeloState *state = &m_state;
    // The card is captured by value, as a preparation step may answer after the caller's card is
    // gone. When no part has such a step, all of this runs before clear() returns.
    prepareClear(card.parts, [state, card, finished](const QList<bool> &ready) {
        const bool ok = !card.parts.isEmpty() && clearParts(card.parts, ready);
        for (const KeloState::LaboratoryPart &part : card.parts) {
            if (part.part.reload && part.viewModel)
                part.part.reload(*part.viewModel);
        }
        if (ok)
            state->showToast(card.module.clearedToast);
        else
            state->showToast(
                QStringLiteral("清空「%1」数据失败").arg(card.module.key), ToastKind::warning);
        if (finished)
            finished();
    });
}

void Laboratory::seedAll()
{
    bool ok = true;
    for (const KeloState::LaboratoryPart &part : orderedParts())
        ok = run(part.part.seed, QStringLiteral("测试数据生成"), part.part.moduleKey) && ok;
    // This reloads every feature, not just those with parts, and leaves loadRemainingData()
    // nothing to do.
    m_state.reloadAllData();
    if (ok)
        m_state.showToast(QStringLiteral("已成功为所有模块生成完整测试数据"));
    else
        m_state.showToast(QStringLiteral("部分模块测试数据生成失败"), ToastKind::warning);
}

void Laboratory::clearAll(std::function<void()> finished)
{
    KeloState *state = &m_state;
    // One list serves preparation and clearing, so that ready[i] and parts[i] mean the same part.
    const QList<KeloState::LaboratoryPart> parts = orderedParts();
    prepareClear(parts, [state, parts, finished](const QList<bool> &ready) {
        const bool ok = clearParts(parts, ready);
        state->reloadAllData();
        if (ok)
            state->showToast(QStringLiteral("已清空所有模块本地数据"));
        else
            state->showToast(QStringLiteral("部分模块数据清空失败"), ToastKind::warning);
        if (finished)
            finished();
    });
}

// Builds the wording only; clear() does not check that anything was confirmed.
Laboratory::Confirmation Laboratory::moduleClearConfirmation(const QString &cardTitle)
{
    return { QStringLiteral("确认清空「%1」数据？").arg(cardTitle),
        QStringLiteral("清空后该模块的本地数据将被彻底删除，恢复为空白无数据状态。\n\n⚠"
                       "️"
                       " "
                       "此操作不可撤销，确定要清空吗？"),
        QStringLiteral("确认清空"), QStringLiteral("取消") };
}

Laboratory::Confirmation Laboratory::clearAllConfirmation()
{
    // The module names are written out in the message, so a change to laboratoryModules() does not
    // reach it.
    return { QStringLiteral("确认清空所有模块数据？"),
        QStringLiteral(
            "此操作将清空本地笔记、待办、日历、需求、思维导图、流程图、工时追踪、思维白板"
            "、UI设计、快捷工具、数据库源、服务监控等全部业务与测试数据，应用将还原为纯净零"
            "数据状态。\n\n⚠️ "
            "清空后数据不可撤销，确定要清空全部数据吗？"),
        QStringLiteral("清空全部数据"), QStringLiteral("取消") };
}
