#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion, with scroll bars and menus drawn from the theme roles at
// paint time, so they follow the palette and the light or dark appearance everywhere, whatever
// palette a widget holds. Scroll bars: a slim rounded thumb on a quiet track, no arrow buttons.
// Menus, every one of them (ours and the text fields' own): the popup card of PopupLook, rows
// highlighted with rounded corners, the symbol of an entry before its text and the check mark of
// the current entry after it. A drop-down's list is as wide as its entries.
class ThemeStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    ThemeStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
        SubControl subControl, const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect comboListRect(const QStyleOptionComplex *option, const QWidget *widget) const;
};
