#pragma once

#include <QWidget>

class BinaryPreviewModel;
class QAbstractScrollArea;
class QLabel;
class QStackedLayout;

// The printable strings of the page: a header with the rule and "共提取 N 条字符串", then the
// loading state while they are extracted, the painted rows (offset, length, text cut to one
// line, "定位" and copy) or the empty state. "定位" jumps to the string's first byte in the hex
// table; copy puts its whole text on the clipboard with "已复制字符串".
class BinaryStringsList final : public QWidget
{
    Q_OBJECT

public:
    enum class Body { loading, list, empty };

    struct Metrics
    {
        static constexpr int rowHeight = 28;
        static constexpr qreal inset = 14;
        static constexpr qreal spacing = 12;
        static constexpr qreal offsetBox = 90;
        static constexpr qreal lengthBox = 50;
        static constexpr qreal copySymbol = 12;
    };

    explicit BinaryStringsList(BinaryPreviewModel &model, QWidget *parent = nullptr);

    Body body() const;
    QString countText() const;
    QAbstractScrollArea *rows() const;
    // The buttons of row i in the rows' viewport.
    QRect locateButtonRect(int row) const;
    QRect copyButtonRect(int row) const;

private:
    class Rows;

    void refresh();

    BinaryPreviewModel &m_model;
    QLabel *m_count = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    Rows *m_rows = nullptr;
    QWidget *m_empty = nullptr;
};
