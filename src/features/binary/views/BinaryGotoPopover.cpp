/*
 * A small card with a text field and a button that sends a typed offset to the preview model. The
 * model holds the input text and the open flag; typing writes to it, and its changed signal runs
 * sync, which brings the field and the card's visibility back in line. Parsing and the jump itself
 * are left to the model's performGoto.
 */
#include "features/binary/views/BinaryGotoPopover.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCardWidth = 260;
constexpr int kFieldWidth = 180;

} // namespace

BinaryGotoPopover::BinaryGotoPopover(BinaryPreviewModel &model, QWidget *parent)
    : Popover(parent)
    , m_model(model)
{
    setCardWidth(kCardWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("跳转到文件偏移量"), this);
    title->setFont(Painting::font(12, QFont::Bold));
    Painting::followThemeColor(title, [] { return Theme::textPrimary(); });
    column->addWidget(title);
    auto *hint
        = new QLabel(QStringLiteral("支持十六进制 (如 0x100 或 100) 或十进制 (如 256):"), this);
    hint->setFont(Painting::font(10));
    hint->setWordWrap(true);
    Painting::followThemeColor(hint, [] { return Theme::textSecondary(); });
    column->addWidget(hint);

    auto *row = new QHBoxLayout;
    m_field = new QLineEdit(this);
    m_field->setFont(Fonts::monospaced(11));
    m_field->setPlaceholderText(QStringLiteral("例如 0x40 或 1024"));
    m_field->setFixedWidth(kFieldWidth);
    TextFieldLook::follow(m_field);
    // textEdited fires for the user's typing but not for setText, so the text sync writes into the
    // field isn't sent back to the model.
    connect(m_field, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_model.setGotoOffsetInput(text); });
    connect(m_field, &QLineEdit::returnPressed, this, &BinaryGotoPopover::submit);
    row->addWidget(m_field);
    m_go = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look;
            look.text = QStringLiteral("跳转");
            look.font = Painting::font(11, QFont::Medium);
            look.padding = QMarginsF(10, 3, 10, 3);
            look.radius = 5;
            look.fill = Theme::accent();
            look.textColor = Painting::textColorOn(Theme::accent());
            return look;
        },
        this);
    connect(m_go, &QAbstractButton::clicked, this, &BinaryGotoPopover::submit);
    row->addWidget(m_go);
    column->addLayout(row);

    // Keeps the model's flag in step when the popover closes by itself.
    connect(this, &Popover::closed, this, [this] { m_model.setGotoPopoverOpen(false); });
    connect(&m_model, &BinaryPreviewModel::changed, this, &BinaryGotoPopover::sync);
}

void BinaryGotoPopover::openFor(QWidget *anchor)
{
    // The flag is set before the card is shown, because sync hides a visible card whose flag is
    // false.
    m_model.setGotoPopoverOpen(true);
    m_field->setText(m_model.gotoOffsetInput());
    showFor(anchor);
    m_field->setFocus(Qt::PopupFocusReason);
}

void BinaryGotoPopover::submit()
{
    // Hands over the field's text once more, so the jump uses exactly what is on show.
    m_model.setGotoOffsetInput(m_field->text());
    m_model.performGoto();
}

void BinaryGotoPopover::sync()
{
    // setText moves the cursor to the end, so equal text is left alone; otherwise a digit typed in
    // the middle of "0x100" would throw the cursor off its place.
    if (m_field->text() != m_model.gotoOffsetInput())
        m_field->setText(m_model.gotoOffsetInput());
    // The model closes the card by clearing its flag; the next changed signal then hides it here.
    if (!m_model.isGotoPopoverOpen() && isVisible())
        hide();
}
