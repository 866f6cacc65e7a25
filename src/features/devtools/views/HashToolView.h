#pragma once

#include <QList>
#include <QWidget>

class HashToolModel;
class KeloState;
class PaintedButton;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace DevToolsLook {
class FileDropArea;
class ModeSwitch;
} // namespace DevToolsLook

// The hash tool: text mode (input, samples, HMAC key, rows) and file mode (drop zone or chooser,
// the file's rows and duration), with the compare field in the header marking matching rows.
class HashToolView final : public QWidget
{
    Q_OBJECT

public:
    explicit HashToolView(KeloState &state, QWidget *parent = nullptr);

    HashToolModel &model() { return *m_model; }
    DevToolsLook::ModeSwitch *modeSwitch() const { return m_modeSwitch; }
    QLineEdit *compareField() const { return m_compare; }
    QLineEdit *inputField() const { return m_input; }
    QLineEdit *keyField() const { return m_key; }
    DevToolsLook::FileDropArea *fileZone() const { return m_fileZone; }
    // The rows on screen of the current mode, as (matching, value) pairs.
    QList<QWidget *> rowWidgets() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildTextMode();
    QWidget *buildFileMode();
    void refresh();
    void chooseFile();

    KeloState &m_state;
    HashToolModel *m_model;
    DevToolsLook::ModeSwitch *m_modeSwitch = nullptr;
    QLineEdit *m_compare = nullptr;
    PaintedButton *m_clearCompare = nullptr;
    QStackedWidget *m_content = nullptr;
    QLineEdit *m_input = nullptr;
    QLineEdit *m_key = nullptr;
    QVBoxLayout *m_textRows = nullptr;
    QList<QWidget *> m_textRowWidgets;
    DevToolsLook::FileDropArea *m_fileZone = nullptr;
    QStackedWidget *m_fileContent = nullptr;
    QLabel *m_fileName = nullptr;
    QLabel *m_fileSize = nullptr;
    QLabel *m_fileDuration = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_fileRowsArea = nullptr;
    QVBoxLayout *m_fileRows = nullptr;
    QList<QWidget *> m_fileRowWidgets;
    QString m_shownTextIds;
    QString m_shownFileIds;
};
