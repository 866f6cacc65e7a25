#pragma once

#include "features/quickview/QuickViewViewModel.h"

#include <QList>
#include <QWidget>

namespace FormPieces {
class ColorSwatch;
class PathStatusLine;
class TextPicker;
} // namespace FormPieces
class PaintedButton;
class QFileDialog;
class QLabel;
class QLineEdit;

// The fields the add and edit sheets share: the name, the path with its browse button and
// status line, the category picker and the colour swatches.
class QuickFileFormView final : public QWidget
{
    Q_OBJECT

public:
    static const QStringList &availableCategories();
    static const QStringList &availableColors();

    // guessOnBrowse: a chosen file also fills the name and guesses the category (the add sheet).
    QuickFileFormView(const QuickFileForm &initial, bool guessOnBrowse, QWidget *parent = nullptr);

    QuickFileForm form() const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *pathField() const { return m_path; }
    PaintedButton *browseButton() const { return m_browse; }
    FormPieces::PathStatusLine *statusLine() const { return m_status; }
    // "这是一个文件夹，请选择文件" under the path, shown while the path names a folder.
    QLabel *folderNote() const { return m_folderNote; }
    FormPieces::TextPicker *categoryPicker() const { return m_category; }
    QList<FormPieces::ColorSwatch *> swatches() const { return m_swatches; }
    const QString &selectedColor() const { return m_color; }
    void setSelectedColor(const QString &hex);
    // Fills the fields from a chosen file as the browse button does.
    void applyChosenFile(const QString &path);
    // The file dialog the browse button opens (already open; tests answer it).
    QFileDialog *openFileDialog();

signals:
    void changed();

private:
    void refreshStatus();

    bool m_guessOnBrowse;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
    PaintedButton *m_browse = nullptr;
    QLabel *m_folderNote = nullptr;
    FormPieces::PathStatusLine *m_status = nullptr;
    FormPieces::TextPicker *m_category = nullptr;
    QList<FormPieces::ColorSwatch *> m_swatches;
    QString m_color;
};
