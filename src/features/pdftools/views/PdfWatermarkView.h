#pragma once

#include "features/pdftools/views/PdfToolPageFrame.h"

namespace FormPieces {
class TextPicker;
}
class PdfFileCard;
class PdfWatermarkSketch;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

// The watermark and protection tool on the page frame: the loaded file's card, the sketch of the
// watermark and the privacy note; the switch (which removes the text field and the layout,
// colour and opacity sections while off, their values kept), the page rotation menu and the
// password field (its text never shown).
class PdfWatermarkView final : public PdfToolPageFrame
{
    Q_OBJECT

public:
    PdfWatermarkView(PdfToolsViewModel &viewModel, KeloState &state, QWidget *parent = nullptr);

    PdfFileCard *fileCard() const { return m_fileCard; }
    PdfWatermarkSketch *sketch() const { return m_sketch; }
    QCheckBox *watermarkSwitch() const { return m_switch; }
    QLineEdit *textField() const { return m_text; }
    QWidget *textFieldFrame() const { return m_textFrame; }
    QWidget *layoutSection() const { return m_layoutSection; }
    QWidget *colorSection() const { return m_colorSection; }
    QWidget *opacitySection() const { return m_opacitySection; }
    FormPieces::TextPicker *layoutMenu() const { return m_layout; }
    FormPieces::TextPicker *colorMenu() const { return m_color; }
    FormPieces::TextPicker *rotationMenu() const { return m_rotation; }
    QSlider *opacitySlider() const { return m_opacity; }
    QLabel *opacityLabel() const { return m_opacityLabel; }
    QLineEdit *passwordField() const { return m_password; }

protected:
    void refreshPage() override;

private:
    PdfFileCard *m_fileCard = nullptr;
    PdfWatermarkSketch *m_sketch = nullptr;
    QCheckBox *m_switch = nullptr;
    QLineEdit *m_text = nullptr;
    QWidget *m_textFrame = nullptr;
    QWidget *m_layoutSection = nullptr;
    QWidget *m_colorSection = nullptr;
    QWidget *m_opacitySection = nullptr;
    FormPieces::TextPicker *m_layout = nullptr;
    FormPieces::TextPicker *m_color = nullptr;
    FormPieces::TextPicker *m_rotation = nullptr;
    QSlider *m_opacity = nullptr;
    QLabel *m_opacityLabel = nullptr;
    QLineEdit *m_password = nullptr;
};
