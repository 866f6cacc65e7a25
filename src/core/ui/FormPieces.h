#pragma once

#include "core/EnumText.h"
#include "core/ui/HoverButton.h"
#include "core/ui/PaintedButton.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <type_traits>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;

// Small pieces of the forms in sheets that pick a file and describe it (the quick view's and the
// service monitor's): captions, framed fields, the browse button, the line saying whether a path
// exists, colour swatches and the entries of a text picker.
namespace FormPieces {

// A caption above a field: 12 pt bold in the secondary text colour.
QLabel *formCaption(const QString &text, QWidget *parent);
// A block in parent: the caption above body (which it takes), spacing apart, no margins.
QWidget *captionedBlock(QWidget *parent, const QString &caption, QWidget *body, int spacing = 6);

// The field in a card: plain text field, padded 10 by 8, card background, radius 6, 1-point
// border. Returns the frame (the field is placed in it).
QWidget *formFieldFrame(QLineEdit *field, QWidget *parent);

// The content of the browse button: its symbol and its text.
struct BrowseButtonLabel
{
    QString symbol;
    QString text;
};
BrowseButtonLabel browseButtonLabel();

// The browse button: the label 12 pt medium on the content background, radius 6, bordered.
PaintedButton *browseButton(QWidget *parent);

// One entry of a text picker's menu: the text, checked when it is the current value; choosing it
// hands the text to choose.
QAction *textPickerOption(QMenu &menu, const QString &text, const QString &current,
    const std::function<void(const QString &)> &choose);

// A picker of one text among several, shown as its current value with a chevron; the menu lists
// the options (a current value outside them stays shown until another is chosen).
class TextPicker final : public PaintedButton
{
    Q_OBJECT

public:
    TextPicker(QStringList options, QString current, QWidget *parent);
    const QString &current() const { return m_current; }
    void setCurrent(const QString &value);
    const QStringList &options() const { return m_options; }

signals:
    void currentChanged(const QString &value);

private:
    QStringList m_options;
    QString m_current;
};

// A text picker of options, as wide as its layout lets it be, showing current; choosing an
// option hands its index in options to choose.
TextPicker *choicePicker(const QStringList &options, const QString &current,
    std::function<void(qsizetype)> choose, QWidget *parent = nullptr);

// A text picker of an enumeration's cases by their names, showing current's; choosing one hands
// its case to choose.
template<typename Enum>
TextPicker *enumPicker(const QList<Enum> &cases, Enum current, QString (*name)(Enum),
    std::type_identity_t<std::function<void(Enum)>> choose, QWidget *parent = nullptr)
{
    QStringList names;
    for (Enum value : cases)
        names << name(value);
    return choicePicker(
        names, name(current),
        [cases, choose = std::move(choose)](qsizetype index) { choose(cases[index]); }, parent);
}

// The same of every case of the enumeration's table, by their labels.
template<EnumText::Described Enum>
TextPicker *enumPicker(
    Enum current, std::type_identity_t<std::function<void(Enum)>> choose, QWidget *parent = nullptr)
{
    return enumPicker(
        EnumText::values<Enum>(), current, +[](Enum value) { return EnumText::label(value); },
        std::move(choose), parent);
}

// Whether the path typed names something: a check mark and "文件已找到，支持实时高亮读取" in
// the success colour, or a warning and "提示: 指定路径文件当前不存在".
class PathStatusLine final : public QWidget
{
public:
    explicit PathStatusLine(QWidget *parent);
    void setExists(bool exists);
    bool exists() const { return m_exists; }
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_exists = false;
};

// A colour choice: a circle of the colour (20 points unless told), ringed while it is the chosen
// one.
class ColorSwatch final : public QAbstractButton
{
public:
    ColorSwatch(QString hex, std::function<bool()> isSelected, QWidget *parent, int diameter = 20);
    const QString &hex() const { return m_hex; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hex;
    std::function<bool()> m_isSelected;
};

} // namespace FormPieces
