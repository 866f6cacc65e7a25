#pragma once

#include <QList>
#include <QWidget>

class KeloState;
class PaintedButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class UrlToolModel;

namespace DevToolsLook {
class Editor;
class ModeSwitch;
} // namespace DevToolsLook

// The URL tool: encode and decode (two panes in step, the strict option, swap) and parse (the
// URL's components and its query table, copyable values and the query as JSON).
class UrlToolView final : public QWidget
{
    Q_OBJECT

public:
    explicit UrlToolView(KeloState &state, QWidget *parent = nullptr);

    UrlToolModel &model() { return *m_model; }
    DevToolsLook::Editor *rawEditor() const { return m_raw; }
    DevToolsLook::Editor *encodedEditor() const { return m_encoded; }
    QLineEdit *parseField() const { return m_parseField; }
    QWidget *parseResult() const { return m_result; }
    QLabel *queryCount() const { return m_count; }
    // The component cards on screen as "label: value".
    QStringList componentTexts() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildEncodeMode();
    QWidget *buildParseMode();
    void refresh();
    void refreshParse();

    KeloState &m_state;
    UrlToolModel *m_model;
    DevToolsLook::ModeSwitch *m_modeSwitch = nullptr;
    QCheckBox *m_strict = nullptr;
    QStackedWidget *m_content = nullptr;
    DevToolsLook::Editor *m_raw = nullptr;
    DevToolsLook::Editor *m_encoded = nullptr;
    QLineEdit *m_parseField = nullptr;
    QWidget *m_result = nullptr;
    QVBoxLayout *m_resultColumn = nullptr;
    QLabel *m_count = nullptr;
    QList<QWidget *> m_parseWidgets;
    QString m_shownParse;
    bool m_refreshing = false;
};
