#pragma once

#include "features/pdftools/views/PdfToolPageFrame.h"

namespace FormPieces {
class TextPicker;
}
class PdfFileCard;
class PdfImageModeCard;
class PdfProgressBlock;
class QLabel;

// The PDF-to-image tool on the page frame: the loaded file's card and the mode card; the output
// mode (with its hint), format and resolution menus, usable during a run; the progress block
// above the run button while the images are made.
class PdfToImageView final : public PdfToolPageFrame
{
    Q_OBJECT

public:
    PdfToImageView(PdfToolsViewModel &viewModel, KeloState &state, QWidget *parent = nullptr);

    PdfFileCard *fileCard() const { return m_fileCard; }
    PdfImageModeCard *modeCard() const { return m_modeCard; }
    FormPieces::TextPicker *modeMenu() const { return m_mode; }
    FormPieces::TextPicker *formatMenu() const { return m_format; }
    FormPieces::TextPicker *scaleMenu() const { return m_scale; }
    QLabel *modeHint() const { return m_modeHint; }
    PdfProgressBlock *progressBlock() const { return m_progress; }

protected:
    void refreshPage() override;

private:
    PdfFileCard *m_fileCard = nullptr;
    PdfImageModeCard *m_modeCard = nullptr;
    FormPieces::TextPicker *m_mode = nullptr;
    FormPieces::TextPicker *m_format = nullptr;
    FormPieces::TextPicker *m_scale = nullptr;
    QLabel *m_modeHint = nullptr;
    PdfProgressBlock *m_progress = nullptr;
};
