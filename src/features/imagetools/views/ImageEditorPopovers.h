#pragma once

#include "core/ui/Popover.h"

class EditorStudioState;
class QSlider;
class QVBoxLayout;

// The toolbar's two style popovers. Each holds nothing of its own: it shows the effective style
// (the selected annotation's, else the style for new annotations) and every control calls one
// view-model operation, so it follows undo, redo and selection changes while it is open.

// The shapes' border (switch, width, line style, corners), fill (colour, opacity) and the ten
// style presets; 300 points wide.
class ImageEditorBorderPopover final : public Popover
{
    Q_OBJECT

public:
    ImageEditorBorderPopover(EditorStudioState &state, QWidget *parent = nullptr);

    QSlider *widthSlider() const { return m_widthSlider; }
    QSlider *opacitySlider() const { return m_opacitySlider; }
    QWidget *borderBlocks() const { return m_borderBlocks; }
    QWidget *hiddenNote() const { return m_hiddenNote; }

private:
    QVBoxLayout *buildBorderSection();
    QVBoxLayout *buildFillSection();
    QVBoxLayout *buildPresetSection();

    void sync();

    EditorStudioState &m_state;
    QSlider *m_widthSlider = nullptr;
    QSlider *m_opacitySlider = nullptr;
    QWidget *m_borderBlocks = nullptr;
    QWidget *m_hiddenNote = nullptr;
};

// The text's size (slider and presets), family, weight and the eight text presets; 290 points
// wide.
class ImageEditorFontPopover final : public Popover
{
    Q_OBJECT

public:
    ImageEditorFontPopover(EditorStudioState &state, QWidget *parent = nullptr);

    QSlider *sizeSlider() const { return m_sizeSlider; }

private:
    void sync();

    EditorStudioState &m_state;
    QSlider *m_sizeSlider = nullptr;
};
