#pragma once

#include <QWidget>

class JsonToolModel;
class KeloState;
class PaintedButton;
class QComboBox;
class QLabel;

namespace DevToolsLook {
class Editor;
} // namespace DevToolsLook

// The JSON tool: a toolbar (indentation, format, minify, escape, unescape) over the input pane
// and the result pane with the error above it.
class JsonToolView final : public QWidget
{
    Q_OBJECT

public:
    explicit JsonToolView(KeloState &state, QWidget *parent = nullptr);

    JsonToolModel &model() { return *m_model; }
    DevToolsLook::Editor *inputEditor() const { return m_input; }
    DevToolsLook::Editor *outputEditor() const { return m_output; }
    QLabel *errorLabel() const { return m_error; }
    QComboBox *indentPicker() const { return m_indent; }
    PaintedButton *copyButton() const { return m_copy; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    KeloState &m_state;
    JsonToolModel *m_model;
    QComboBox *m_indent = nullptr;
    DevToolsLook::Editor *m_input = nullptr;
    DevToolsLook::Editor *m_output = nullptr;
    QLabel *m_error = nullptr;
    PaintedButton *m_copy = nullptr;
    bool m_refreshing = false;
};
