#include "features/requirements/views/RequirementsForm.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace RequirementsForm {

QLabel *label(const QString &text, const QFont &font, std::function<QColor()> color,
    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    const auto apply = [label, color] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color());
        label->setPalette(palette);
    };
    apply();
    Painting::onThemeChange(label, apply);
    return label;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    return label(text, Painting::font(12, QFont::Bold), [] { return Theme::textSecondary(); }, parent);
}

QWidget *outlinedLineEdit(const QString &placeholder, const QFont &font, int paddingH,
    int paddingV, qreal radius, std::function<QColor()> outline, QLineEdit **field,
    QWidget *parent)
{
    auto *box = new RoundedPanel(radius, [] { return Theme::cardBackground(); }, std::move(outline),
        parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(paddingH, paddingV, paddingH, paddingV);
    auto *edit = new QLineEdit(box);
    TextFieldLook::plain(edit, font);
    edit->setPlaceholderText(placeholder);
    layout->addWidget(edit);
    *field = edit;
    return box;
}

QComboBox *picker(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setFont(Painting::font(13));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

void selectValue(QComboBox *picker, const QVariant &value)
{
    picker->setCurrentIndex(picker->findData(value));
}

PaintedButton *iconButton(const IconTile &tile, const QString &toolTip, QWidget *parent)
{
    auto *button = new PaintedButton(QSize(int(tile.side), int(tile.side)),
        [tile](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, tile.radius, tile.fill());
            QRectF glyph(0, 0, tile.glyph, tile.glyph);
            glyph.moveCenter(rect.center());
            Painting::paintSymbol(painter, glyph, tile.symbol, tile.glyphColor(), tile.weight);
        },
        parent);
    button->setToolTip(toolTip);
    return button;
}

} // namespace RequirementsForm
