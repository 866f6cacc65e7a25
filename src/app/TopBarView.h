#pragma once

#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

class KeloState;
class ThemeButton;
class TimerChip;
class WindowButtons;
class WindowDragHandle;

// The 48-point bar across the top of the window: the application's icon and name, the
// running-timer chip and the palette and appearance picker, with the window buttons at the ends
// where the desktop places them. Wherever no control covers it, the bar moves the window and
// zooms it on a double click.
class TopBarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 48;

    explicit TopBarView(KeloState &state, QWidget *parent = nullptr);

    bool isThemePickerPresented() const;
    void setThemePickerPresented(bool presented);

    ThemeButton *themeButton() const { return m_themeButton; }
    TimerChip *timerChip() const { return m_timerChip; }
    // The window buttons before the title and after the actions; either may be hidden.
    WindowButtons *leadingButtons() const { return m_leadingButtons; }
    WindowButtons *trailingButtons() const { return m_trailingButtons; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void openTimeTracker();
    void placeWindowButtons();
    WindowButtons *makeWindowButtons(Qt::Edge edge);

    KeloState &m_state;
    WindowDragHandle *m_dragHandle = nullptr;
    WindowButtons *m_leadingButtons = nullptr;
    WindowButtons *m_trailingButtons = nullptr;
    TimerChip *m_timerChip = nullptr;
    ThemeButton *m_themeButton = nullptr;
    QPointer<QWidget> m_themePicker;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
