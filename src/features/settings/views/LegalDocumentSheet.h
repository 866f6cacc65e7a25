#pragma once

#include "core/ui/SheetModalTemplate.h"

class QTextBrowser;

// The sheet of one legal document (580 × 500): the title bar with its close button (Escape closes
// too) and the document in a transparent text browser whose stylesheet follows the appearance.
class LegalDocumentSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    LegalDocumentSheet(const QString &title, const QString &fileName, QWidget *parent = nullptr);

    QString fileName() const { return m_fileName; }
    QTextBrowser *browser() const { return m_browser; }

private:
    void load();

    QString m_fileName;
    QTextBrowser *m_browser = nullptr;
};
