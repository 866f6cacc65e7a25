#pragma once

#include "core/ui/SheetModalTemplate.h"

class MindMapViewModel;
class PaintedButton;
class QLineEdit;
class QPlainTextEdit;
class StandardModalFooter;

// The sheet that turns a name and a Markdown outline into a new mind map. It opens with the name
// "导入的思维导图" and a sample outline; "粘贴剪贴板" replaces the outline with the clipboard's
// text; "立即生成导图" imports both texts as they stand and closes the sheet, whatever the import
// did (a blank outline imports nothing).
class MindMapImportSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    static QString sampleOutline();

    MindMapImportSheet(MindMapViewModel &viewModel, QWidget *parent = nullptr);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *outlineEditor() const { return m_outline; }
    PaintedButton *pasteButton() const { return m_paste; }
    StandardModalFooter *buttons() const { return m_footer; }

    void pasteClipboard();
    void generate();

private:
    MindMapViewModel &m_viewModel;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_outline = nullptr;
    PaintedButton *m_paste = nullptr;
    StandardModalFooter *m_footer = nullptr;
};
