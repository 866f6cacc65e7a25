#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class CalendarViewModel;
class DocumentSearchField;
class KeloState;
class MonthCardView;
class PaintedButton;
class QHBoxLayout;
class QMenu;
class QScrollArea;

namespace CalendarPage {
class CategoryChipRow;
class SummaryStrip;
class YearLabel;
} // namespace CalendarPage

// The calendar page, the year plan: on the left a header bar (year switcher and "今天", the
// category chips, "分类管理", the search field) over a scrolling area with the year's summary and
// twelve month cards, four to a row; on the right the day inspector, 300 points wide. A click on
// the left column that no control takes clears the selected day. When the header is too narrow
// for all of it (the smallest window), "分类管理" shows its symbol alone and the search field
// narrows, so the year, "今天" and the whole "全部" chip always keep their room.
class CalendarMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarMainView(KeloState &state, QWidget *parent = nullptr);

    CalendarViewModel &viewModel() const { return m_viewModel; }
    const QList<MonthCardView *> &monthCards() const { return m_cards; }
    PaintedButton *previousYearButton() const { return m_previous; }
    PaintedButton *nextYearButton() const { return m_next; }
    PaintedButton *todayButton() const { return m_today; }
    PaintedButton *manageCategoriesButton() const { return m_manage; }
    CalendarPage::YearLabel *yearLabel() const { return m_yearLabel; }
    CalendarPage::CategoryChipRow *chipRow() const { return m_chips; }
    QScrollArea *chipScroll() const { return m_chipScroll; }
    bool isHeaderCompact() const { return m_compactHeader; }
    DocumentSearchField *searchField() const { return m_search; }
    QWidget *inspector() const { return m_inspector; }

    static constexpr int searchWidth = 170;
    static constexpr int narrowestSearchWidth = 110;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fitHeader();

    CalendarViewModel &m_viewModel;
    QHBoxLayout *m_bar = nullptr;
    bool m_compactHeader = false;
    int m_fullManageWidth = 0;
    int m_compactManageWidth = 0;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
    PaintedButton *m_today = nullptr;
    PaintedButton *m_manage = nullptr;
    CalendarPage::YearLabel *m_yearLabel = nullptr;
    CalendarPage::CategoryChipRow *m_chips = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    DocumentSearchField *m_search = nullptr;
    CalendarPage::SummaryStrip *m_summary = nullptr;
    QList<MonthCardView *> m_cards;
    QWidget *m_inspector = nullptr;
};

namespace CalendarPage {

// The category filter chips: "全部" then one per category with the year's counts, painted as one
// widget. A click picks a chip; the context menu of a category chip moves it, opens the category
// sheet or deletes it after a confirmation.
class CategoryChipRow final : public QWidget
{
    Q_OBJECT

public:
    explicit CategoryChipRow(CalendarViewModel &viewModel, QWidget *parent = nullptr);

    // The chips' rectangles: "全部" first, then the categories in order.
    QList<QRectF> chipRects() const;
    // Clicks a chip as a person would (index into chipRects()).
    void clickChip(int index);
    // The context menu of a category chip (index into chipRects(), at least 1), built now.
    QMenu *menuForChip(int index);
    // Deletes the category with its events.
    void deleteCategory(int index);

    void refresh();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The row scrolls sideways with the wheel: it has no scroll bar.
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Chip
    {
        std::optional<QString> id; // nothing: all categories
        QString symbol;
        QString title;
        int count = 0;
        QColor tint;
        bool selected = false;
    };
    QList<Chip> chips() const;
    QSizeF chipSize(const Chip &chip) const;
    int chipAt(QPointF point) const;

    CalendarViewModel &m_viewModel;
};

// The year's summary above the month cards: the title, the number of visible events, the
// releases among them and a hint.
class SummaryStrip final : public QWidget
{
public:
    explicit SummaryStrip(CalendarViewModel &viewModel, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarViewModel &m_viewModel;
};

// "2026 年" between the year buttons.
class YearLabel final : public QWidget
{
public:
    explicit YearLabel(CalendarViewModel &viewModel, QWidget *parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarViewModel &m_viewModel;
};

} // namespace CalendarPage
