#pragma once

#include "core/ui/Popover.h"

class BinaryPreviewModel;
class PaintedButton;
class QLineEdit;

// The go-to form of the preview: an offset in hex (0x100, 1F) or decimal (256), confirmed with
// Return or "跳转". A valid offset inside the file jumps there and closes the popover with its
// field emptied; anything else does nothing and leaves the text as typed. Closed by a click
// outside, it keeps the text for the next opening.
class BinaryGotoPopover final : public Popover
{
    Q_OBJECT

public:
    explicit BinaryGotoPopover(BinaryPreviewModel &model, QWidget *parent = nullptr);

    // Opens the popover under anchor with the model's go-to text.
    void openFor(QWidget *anchor);

    QLineEdit *field() const { return m_field; }
    PaintedButton *goButton() const { return m_go; }

private:
    void submit();
    void sync();

    BinaryPreviewModel &m_model;
    QLineEdit *m_field = nullptr;
    PaintedButton *m_go = nullptr;
};
