#include "features/memos/MemoStatisticsModel.h"

#include "features/memos/MemosViewModel.h"
#include "platform/BackgroundWork.h"

#include <QDateTime>

MemoStatisticsModel::MemoStatisticsModel(MemosViewModel &viewModel, QObject *parent)
    : QObject(parent)
    , m_viewModel(viewModel)
    , m_statistics(MemoStatistics::compute({}, 0, kMiniHeatmapLength))
    , m_counted(inputsNow())
{
    connect(&m_viewModel, &MemosViewModel::memosChanged, this, [this] {
        if (m_wanted)
            refresh();
    });
}

const MemoStatistics &MemoStatisticsModel::statistics()
{
    if (!m_wanted) {
        m_wanted = true;
        refresh();
    }
    return m_statistics;
}

MemoStatisticsModel::~MemoStatisticsModel()
{
    // A count still going on stops soon: the program need not wait for it to end.
    m_stop->store(true);
}

MemoStatisticsModel::Inputs MemoStatisticsModel::inputsNow() const
{
    return Inputs { m_viewModel.memosRevision(), QDate::currentDate() };
}

bool MemoStatisticsModel::isCurrent() const
{
    return m_counted == inputsNow();
}

void MemoStatisticsModel::refresh()
{
    m_wanted = true;
    const Inputs inputs = inputsNow();
    if (m_counted == inputs || m_requested == inputs)
        return;
    m_requested = inputs;
    const quint64 request = ++m_request;
    m_stop->store(true); // an older count is no longer wanted
    m_stop = std::make_shared<std::atomic<bool>>(false);
    // The list is shared with the view model, not copied.
    runInBackground(
        this,
        [memos = m_viewModel.allMemos(), tagCount = int(m_viewModel.memoTags().size()),
            stop = m_stop] {
            return MemoStatistics::compute(
                memos, tagCount, kMiniHeatmapLength, QDateTime::currentDateTime(), stop.get());
        },
        [this, request, inputs](const MemoStatistics &statistics) {
            // A count overtaken by a newer one is dropped.
            if (request != m_request)
                return;
            m_requested.reset();
            m_statistics = statistics;
            m_counted = inputs;
            emit changed();
        });
}

MemoStatistics MemoStatisticsModel::current()
{
    const Inputs inputs = inputsNow();
    if (m_counted == inputs)
        return m_statistics;
    ++m_request; // a count going on is no longer needed
    m_stop->store(true);
    m_requested.reset();
    m_statistics = MemoStatistics::compute(
        m_viewModel.allMemos(), int(m_viewModel.memoTags().size()), kMiniHeatmapLength);
    m_counted = inputs;
    emit changed();
    return m_statistics;
}
