#pragma once

#include "features/pdftools/views/PdfListToolView.h"

namespace FormPieces {
class TextPicker;
}
class QLabel;

// The images-to-PDF tool: the images in their order, the output name, the page size and the
// build button. The list, the options and the busy flag are the view model's.
class ImageToPdfView final : public PdfListToolView
{
    Q_OBJECT

public:
    ImageToPdfView(PdfToolsViewModel &viewModel, KeloState &state, QWidget *parent = nullptr);

    // The page-size menu's label of an option and the description shown under it.
    static QString pageSizeDescription(PdfPageSizeOption option);

    FormPieces::TextPicker *pageSizeMenu() const { return m_pageSize; }
    QLabel *pageSizeDescriptionLabel() const { return m_pageSizeDescription; }

protected:
    QList<QUuid> itemIds() const override;
    std::optional<PdfListRowLook> rowLook(qsizetype index, const QUuid &id) const override;
    void addFiles(const QList<QUrl> &urls) override;
    QFileDialog *createFilePanel() override;
    void clearItems() override;
    void moveItem(qsizetype from, qsizetype to) override;
    void removeItem(const QUuid &id) override;
    QString outputName() const override;
    void setOutputName(const QString &name) override;
    void refreshOptions() override;

private:
    FormPieces::TextPicker *m_pageSize = nullptr;
    QLabel *m_pageSizeDescription = nullptr;
};
