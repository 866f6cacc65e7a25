#pragma once

#include <QWidget>

class MemoInputCardView;
class MemoStreamView;
class MemosViewModel;

// The memos section's page as far as the memos core goes: the memo stream with the input card
// on top and a short empty state. The full page (sub-sidebar, header, statistics, gallery)
// builds on the same stream.
class MemosPage final : public QWidget
{
    Q_OBJECT

public:
    explicit MemosPage(MemosViewModel &viewModel, QWidget *parent = nullptr);

    MemoStreamView *stream() const { return m_stream; }
    MemoInputCardView *inputCard() const { return m_inputCard; }

private:
    MemoStreamView *m_stream = nullptr;
    MemoInputCardView *m_inputCard = nullptr;
};
