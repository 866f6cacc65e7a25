/*
 * Declares a view that holds no tool state of its own beyond a guard flag: texts, options and
 * image live in the model, which is a child object of the view. Edits go to the model, and its
 * change signal brings them back through the private refresh. The accessors hand out widgets that
 * stay owned by the view, so their pointers must not be kept longer than the view itself.
 */
#pragma once

#include <QWidget>

// Only pointers and references to these types appear below, so the header does not need their
// definitions.
class Base64ToolModel;
class KeloState;
class PaintedButton;
class QCheckBox;
class QLabel;
class QStackedWidget;

namespace DevToolsLook {
class Editor;
class ModeSwitch;
} // namespace DevToolsLook

// The Base64 tool: text mode (two panes, URL-safe and live-sync options, encode and decode) and
// image mode (a picture and its data URI). The widgets only show the model and pass edits on.
class Base64ToolView final : public QWidget
{
    Q_OBJECT

public:
    // The state is held by reference and must outlive the view.
    explicit Base64ToolView(KeloState &state, QWidget *parent = nullptr);

    Base64ToolModel &model() { return *m_model; }
    DevToolsLook::ModeSwitch *modeSwitch() const { return m_modeSwitch; }
    DevToolsLook::Editor *plainEditor() const { return m_plainEditor; }
    DevToolsLook::Editor *base64Editor() const { return m_base64Editor; }
    DevToolsLook::Editor *dataUriEditor() const { return m_dataUriEditor; }
    QLabel *plainCount() const { return m_plainCount; }
    QLabel *base64Count() const { return m_base64Count; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QCheckBox *urlSafeBox() const { return m_urlSafe; }
    QCheckBox *syncBox() const { return m_sync; }
    QWidget *dropArea() const { return m_dropArea; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    PaintedButton *copyMarkdownButton() const { return m_copyMarkdown; }
    PaintedButton *copyHtmlButton() const { return m_copyHtml; }
    PaintedButton *copyDataUriButton() const { return m_copyDataUri; }
    PaintedButton *copyPlainButton() const { return m_copyPlain; }
    PaintedButton *copyBase64Button() const { return m_copyBase64; }

    // The file filter of the image chooser: the formats Qt reads.
    static QString imageFileFilter();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Each builder returns a page without a parent; the constructor gives it to the stack.
    QWidget *buildTextMode();
    QWidget *buildImageMode();
    void refresh();

    KeloState &m_state;
    // Deleted with the view through Qt's parent link, not by hand.
    Base64ToolModel *m_model;
    // The widget pointers are null only during construction. refresh uses them unchecked.
    DevToolsLook::ModeSwitch *m_modeSwitch = nullptr;
    QWidget *m_options = nullptr;
    QCheckBox *m_urlSafe = nullptr;
    QCheckBox *m_sync = nullptr;
    QStackedWidget *m_content = nullptr;
    DevToolsLook::Editor *m_plainEditor = nullptr;
    DevToolsLook::Editor *m_base64Editor = nullptr;
    QLabel *m_plainCount = nullptr;
    QLabel *m_base64Count = nullptr;
    QLabel *m_errorLabel = nullptr;
    PaintedButton *m_copyPlain = nullptr;
    PaintedButton *m_copyBase64 = nullptr;
    // A plain QWidget is enough here, as refresh only asks it to repaint.
    QWidget *m_dropArea = nullptr;
    QLabel *m_sizeLabel = nullptr;
    DevToolsLook::Editor *m_dataUriEditor = nullptr;
    QLabel *m_dataUriCount = nullptr;
    PaintedButton *m_copyDataUri = nullptr;
    PaintedButton *m_copyMarkdown = nullptr;
    PaintedButton *m_copyHtml = nullptr;
    // True only while refresh writes to the widgets; the editors' change handlers do nothing then.
    bool m_refreshing = false;
};
