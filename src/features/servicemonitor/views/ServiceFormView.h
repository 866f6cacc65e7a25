#pragma once

#include "features/servicemonitor/ServiceForm.h"

#include <QList>
#include <QWidget>

class QFileDialog;
class QLabel;
class QLineEdit;

namespace FormPieces {
class ColorSwatch;
class TextPicker;
} // namespace FormPieces

// The field block of the add and edit sheets: name, description, folder with its browse button,
// command, port with its range hint, category and colour.
class ServiceFormView final : public QWidget
{
    Q_OBJECT

public:
    // fillNameFromFolder: a chosen folder names an unnamed service (the add sheet).
    ServiceFormView(const ServiceForm &initial, bool fillNameFromFolder, QWidget *parent = nullptr);

    ServiceForm form() const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *descriptionField() const { return m_description; }
    QLineEdit *folderField() const { return m_folder; }
    QLineEdit *commandField() const { return m_command; }
    QLineEdit *portField() const { return m_port; }
    QLabel *portHint() const { return m_portHint; }
    void setSelectedColor(const QString &hex);
    void applyChosenFolder(const QString &path);
    QFileDialog *openFolderDialog();

signals:
    void changed();

private:
    bool m_fillNameFromFolder = false;
    QString m_color;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_command = nullptr;
    QLineEdit *m_port = nullptr;
    QLabel *m_portHint = nullptr;
    FormPieces::TextPicker *m_category = nullptr;
    QList<FormPieces::ColorSwatch *> m_swatches;
};
