#pragma once

#include "features/binary/BinaryInspectorText.h"

#include <QList>
#include <QWidget>

class BinaryPreviewModel;
class PaintedButton;
class QLabel;
class QScrollArea;

// The selection inspector at the foot of the preview: for one byte a strip of value cards (no
// scroll bars), for a range its range, hex and text previews with two copy buttons; then the
// status line, always: the hint, the cursor's offset with "复制Hex" or the range, and the keys.
// The texts are BinaryInspectorText's; this only lays them out.
class BinaryInspectorView final : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryInspectorView(BinaryPreviewModel &model, QWidget *parent = nullptr);

    const BinaryInspectorText::Inspection &inspection() const { return m_inspection; }
    // Parts, for tests.
    QWidget *cardsRow() const { return m_cardsRow; }
    QWidget *rangeRow() const { return m_rangeRow; }
    PaintedButton *copyHexButton() const { return m_copyHex; }
    PaintedButton *copyTextButton() const { return m_copyText; }
    PaintedButton *copyByteHexButton() const { return m_copyByteHex; }
    QString statusText() const;

private:
    class Card;

    void refresh();

    BinaryPreviewModel &m_model;
    BinaryInspectorText::Inspection m_inspection;
    bool m_shownOnce = false;
    QWidget *m_cardsRow = nullptr;
    QScrollArea *m_cardsScroll = nullptr;
    QList<Card *> m_valueCards;
    QWidget *m_rangeRow = nullptr;
    QList<Card *> m_rangeCards;
    PaintedButton *m_copyHex = nullptr;
    PaintedButton *m_copyText = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_statusValue = nullptr;
    PaintedButton *m_copyByteHex = nullptr;
};
