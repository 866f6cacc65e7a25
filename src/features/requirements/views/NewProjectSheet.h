#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <QStringList>

class KeloState;
class QLineEdit;
class RequirementsViewModel;
class StandardModalFooter;

// "新建项目 (Project)": key (trimmed of spaces and tabs, upper-cased), name (trimmed), a one-line
// description (as typed) and one of seven colours. "创建项目" is enabled once key and name hold
// more than spaces; a key another project has keeps the sheet open with the failure toast.
class NewProjectSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit NewProjectSheet(KeloState &state, QWidget *parent = nullptr);

    static const QStringList &availableColors();

    QLineEdit *keyField() const { return m_key; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *descriptionField() const { return m_description; }
    StandardModalFooter *footer() const { return m_footer; }
    QString selectedColor() const { return m_color; }
    void selectColor(const QString &hex);
    bool isIncomplete() const;

    bool create();

private:
    RequirementsViewModel &m_viewModel;
    QLineEdit *m_key = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    StandardModalFooter *m_footer = nullptr;
    QWidget *m_swatches = nullptr;
    QString m_color = QStringLiteral("D97B29");
};
