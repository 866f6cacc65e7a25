#pragma once

#include "core/ui/HoverButton.h"
#include <QColor>
#include <QFont>

#include <functional>

// One row of the to-do sub-sidebar (a smart filter, a list or a tag): a leading symbol or "#",
// the title, and at the trailing end a count badge or plain count. Painted from a look asked for
// at paint time; the whole row is the hit area.
class TodoSidebarRow final : public HoverButton
{
    Q_OBJECT

public:
    struct Look
    {
        QString symbol; // symbol name, or empty with leadingText
        QString leadingText; // "#" of a tag row
        QFont leadingFont;
        qreal symbolSize = 13;
        QFont::Weight symbolWeight = QFont::DemiBold;
        QColor symbolColor;
        qreal leadingWidth = 18;
        qreal spacing = 10;
        QString title;
        QFont titleFont;
        QColor titleColor;
        QColor background; // invalid: none
        int count = 0; // shown when > 0
        bool countAsBadge = true; // false: a plain number (tag rows)
        QFont countFont;
        QColor countColor;
        QColor countBackground;
        int height = 30;
        qreal trailingReserve = 0; // room kept free at the right (the list row's menu button)
    };

    using LookProvider = std::function<Look(const TodoSidebarRow &row)>;

    explicit TodoSidebarRow(LookProvider look, QWidget *parent = nullptr);

    Look look() const { return m_look(*this); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LookProvider m_look;
};
