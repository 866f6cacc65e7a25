#pragma once

#include "core/Theme.h"
#include "core/ui/Popover.h"

#include <QList>

class QAbstractButton;
class QLabel;

// The top bar's panel for choosing the appearance mode and the palette. Choices go straight to
// ThemeManager (which saves and applies them) and keep the panel open; "更多设置" closes the panel
// and emits settingsRequested() so the presenter switches to the settings page. A popover: a
// click outside or Escape closes it.
class ThemePickerPopover final : public Popover
{
    Q_OBJECT

public:
    explicit ThemePickerPopover(QWidget *parent = nullptr);

    // For tests and the presenter: the buttons in display order.
    QList<QAbstractButton *> modeButtons() const { return m_modeButtons; }
    QList<QAbstractButton *> paletteRows() const { return m_paletteRows; }
    QAbstractButton *moreSettingsButton() const { return m_moreSettings; }

signals:
    void settingsRequested();

private:
    QList<QAbstractButton *> m_modeButtons;
    QList<QAbstractButton *> m_paletteRows;
    QAbstractButton *m_moreSettings = nullptr;
};
