#pragma once

#include "features/imagetools/AnnotationPopoverModels.h"

#include "core/ui/Popover.h"

#include <functional>
#include <utility>

class QAbstractButton;
class FlowLayout;
class QBoxLayout;
class QSlider;
class QLabel;

// The popovers of the floating annotation toolbar. Each shows its model of the selected
// annotation (AnnotationPopoverModels) and reports every change as an action; it keeps no state
// and is given the element again after every change. Colour wells open the colour dialog with
// opacity, whose "Pick Screen Color" is the eyedropper.
class AnnotationPopover : public Popover
{
    Q_OBJECT

public:
    enum class Kind { border, font, censor, background };

    // The popover of that kind; displayScale converts the font sizes.
    static AnnotationPopover *make(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }
    virtual void setElement(const AnnotationElement &element, qreal displayScale) = 0;
    // The chip, swatch or button with that label (tests and the probe press them).
    QAbstractButton *button(const QString &label) const;

signals:
    void actionRequested(const CanvasAction &action);

protected:
    AnnotationPopover(Kind kind, int cardWidth, QWidget *parent);

    // Building blocks, each reading its look from a getter at every paint.
    QAbstractButton *chip(std::function<PopoverChip()> get, qreal fontSize, QMarginsF padding,
        bool fillWidth = false, std::function<QFont::Weight()> weight = {});
    QAbstractButton *swatch(std::function<PopoverSwatch()> get, int diameter, bool grows = false);
    QAbstractButton *preset(std::function<PopoverPreset()> get, int square, bool themedOutline);
    QAbstractButton *colourWell(
        std::function<QColor()> get, CanvasAction::Op op, int size, const QString &help);
    QSlider *slider(int minimum, int maximum, std::function<void(int)> changed);
    QLabel *caption(const QString &text);
    QLabel *label(
        qreal size, QFont::Weight weight, std::function<QColor()> colour, bool monospaced = false);
    QWidget *divider();
    FlowLayout *flow(int spacing);
    void registerButton(QAbstractButton *button, std::function<QString()> label);
    // Reads every look again, and the text colour of labels whose colour follows the element.
    void refreshLooks();

    QBoxLayout *m_column;

private:
    Kind m_kind;
    int m_cardWidth = 0;
    QList<FlowLayout *> m_flows;
    QList<std::pair<QAbstractButton *, std::function<QString()>>> m_buttons;
    QList<std::pair<QLabel *, std::function<QColor()>>> m_labels;
};
