#pragma once

#include "features/pdftools/views/PdfListToolView.h"

// The merge tool: the PDFs to join in their order, the output name, the totals and the merge
// button. The list, the name and the busy flag are the view model's.
class PdfMergeView final : public PdfListToolView
{
    Q_OBJECT

public:
    PdfMergeView(PdfToolsViewModel &viewModel, KeloState &state, QWidget *parent = nullptr);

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
};
