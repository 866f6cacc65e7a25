#pragma once

#include "core/Theme.h"
#include "core/ui/HoverButton.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class ThemeCardRow;

// One colour sample of a palette row: a 14-point dot with a ring, its tooltip naming the role.
class MiniPaletteDot final : public QWidget
{
public:
    MiniPaletteDot(std::function<QColor()> color, const QString &tooltip, QWidget *parent);

    QColor color() const { return m_color(); }
    QSize sizeHint() const override { return QSize(14, 14); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_color;
};

// One palette of the palette card: its swatch with its glyph, its name (with the "当前激活"
// badge when selected), its five sample dots and the selection mark. The whole row is a button.
class ThemeCardRow final : public HoverButton
{
    Q_OBJECT

public:
    ThemeCardRow(AppThemeType theme, QWidget *parent);

    AppThemeType theme() const { return m_theme; }
    bool isSelected() const;
    QList<MiniPaletteDot *> dots() const { return m_dots; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppThemeType m_theme;
    QList<MiniPaletteDot *> m_dots;
};

// The appearance tab: the mode card (follow the system, light, dark) and the palette card (the
// six palettes). It keeps nothing itself: what is selected is read from ThemeManager, and a
// choice is assigned to it.
class AppearanceSettingsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit AppearanceSettingsSection(QWidget *parent = nullptr);

    QList<QAbstractButton *> modeButtons() const { return m_modeButtons; }
    QList<ThemeCardRow *> themeRows() const { return m_themeRows; }
    QString modeNote() const;

private:
    QList<QAbstractButton *> m_modeButtons;
    QList<ThemeCardRow *> m_themeRows;
};
