#pragma once

#include "features/imagetools/AnnotationVocabulary.h"

#include <QPointer>
#include <QWidget>

class EditorStudioState;
class ImageEditorBorderPopover;
class ImageEditorFontPopover;
class PaintedButton;
class QHBoxLayout;
class QMenu;

// The editor's tool row: the twelve annotation tools, the crop mode button, the colour palette
// with its colour well, the border and fill launcher, the font launcher, the text background
// menu (in text context), and delete, undo, redo and clear. The launchers open their popovers
// while the page's flags say so; closing a popover clears its flag.
class ImageEditorToolbar final : public QWidget
{
    Q_OBJECT

public:
    ImageEditorToolbar(EditorStudioState &state, QWidget *parent);

    PaintedButton *toolButton(EditorToolType tool) const;
    PaintedButton *cropButton() const { return m_cropButton; }
    PaintedButton *borderLauncher() const { return m_borderLauncher; }
    PaintedButton *fontLauncher() const { return m_fontLauncher; }
    PaintedButton *textBackgroundLauncher() const { return m_textBackground; }
    PaintedButton *deleteButton() const { return m_delete; }
    ImageEditorBorderPopover *borderPopover() const;
    ImageEditorFontPopover *fontPopover() const;

    // The text background menu's entries for an opacity (the launcher builds them on a click).
    static void fillTextBackgroundMenu(QMenu &menu, EditorStudioState &state);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTools();
    void buildStyles();
    void buildActions();

    void sync();
    void syncPopovers();
    void arrange(bool force = false);

    EditorStudioState &m_state;
    QHBoxLayout *m_firstRow = nullptr;
    QHBoxLayout *m_secondRow = nullptr;
    QWidget *m_tools = nullptr;
    QWidget *m_styles = nullptr;
    QWidget *m_stylesDivider = nullptr;
    QWidget *m_actions = nullptr;
    int m_stacked = -1;
    QList<PaintedButton *> m_toolButtons;
    PaintedButton *m_cropButton = nullptr;
    PaintedButton *m_borderLauncher = nullptr;
    PaintedButton *m_fontLauncher = nullptr;
    QWidget *m_textBackgroundDivider = nullptr;
    PaintedButton *m_textBackground = nullptr;
    PaintedButton *m_delete = nullptr;
    QPointer<ImageEditorBorderPopover> m_borderPopover;
    QPointer<ImageEditorFontPopover> m_fontPopover;
};
