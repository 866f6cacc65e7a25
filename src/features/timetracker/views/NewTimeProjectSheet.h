#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <QStringList>

class KeloState;
class QLineEdit;
class StandardModalFooter;
class TimeTrackerViewModel;

// The sheet that creates a time project, or edits the view model's editingTimeProject: name,
// client and one of ten colours. It closes after the project was stored; when storing failed it
// stays open with the input (the failure is toasted).
class NewTimeProjectSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit NewTimeProjectSheet(KeloState &state, QWidget *parent = nullptr);

    static const QStringList &presetColors();

    bool isEditing() const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *clientField() const { return m_client; }
    const QString &selectedColorHex() const { return m_selectedColorHex; }
    void setSelectedColorHex(const QString &hex);
    StandardModalFooter *footerButtons() const { return m_footer; }

    void save();
    void close();

private:
    void refresh();

    TimeTrackerViewModel &m_viewModel;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_client = nullptr;
    QString m_selectedColorHex = QStringLiteral("D97B29");
    QList<QWidget *> m_swatches;
    StandardModalFooter *m_footer = nullptr;
};
