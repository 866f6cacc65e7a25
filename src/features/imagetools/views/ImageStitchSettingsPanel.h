#pragma once

#include "features/imagetools/StitchStudioState.h"

#include <QList>
#include <QWidget>

#include <functional>

class ImageStitchImageList;
class PaintedButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;

// The right-hand column of the stitching studio: the header with "清空全部", then in a scroll
// view the layout direction, the grid's columns or the smart collage's canvas (with the custom
// size fields) and fit, the spacing sliders and shadow, the background, and the image list with
// its add button. Every control writes one setting through the studio state, which rebuilds the
// preview as the settings ask (sliders once, when let go).
class ImageStitchSettingsPanel final : public QWidget
{
    Q_OBJECT

public:
    ImageStitchSettingsPanel(
        StitchStudioState &state, std::function<void()> openImagePanel, QWidget *parent);

    void refresh();
    // Scrolls the settings down to the image list.
    void scrollToList();

    // For tests and pictures.
    PaintedButton *clearButton() const { return m_clear; }
    PaintedButton *directionTile(StitchLayoutDirection direction) const;
    PaintedButton *columnButton(int columns) const; // 2, 3 or 4
    PaintedButton *presetTile(SmartCollagePreset preset) const;
    // The fit-mode buttons of the grid (grid true) or the smart collage section.
    PaintedButton *fitButton(StitchFitMode mode, bool grid) const;
    PaintedButton *swatch(int index) const { return m_swatches.value(index); }
    QSlider *slider(StitchStudioState::Slider slider) const;
    QLabel *sliderValueLabel(StitchStudioState::Slider slider) const;
    QCheckBox *shadowToggle() const { return m_shadow; }
    QCheckBox *transparencyToggle() const { return m_transparent; }
    QLineEdit *customField(StitchStudioState::CustomSide side) const;
    QLabel *canvasSizeLabel() const { return m_canvasSize; }
    QLabel *columnsValueLabel() const { return m_columnsValue; }
    QLabel *listTitle() const { return m_listTitle; }
    QWidget *listHint() const { return m_listHint; }
    QWidget *gridSection() const { return m_gridSection; }
    QWidget *smartSection() const { return m_smartSection; }
    QWidget *customFields() const { return m_customFields; }
    QWidget *swatchRow() const { return m_swatchRow; }
    ImageStitchImageList *imageList() const { return m_list; }
    PaintedButton *addButton() const { return m_add; }

private:
    QWidget *buildDirectionSection();
    QWidget *buildGridSection();
    QWidget *buildSmartSection();
    QWidget *buildSpacingSection();
    QWidget *buildBackgroundSection();
    QWidget *buildListSection(std::function<void()> openImagePanel);
    QWidget *fitRow(bool grid, QWidget *parent);

    StitchStudioState &m_state;
    QScrollArea *m_scroll = nullptr;
    PaintedButton *m_clear = nullptr;
    QList<PaintedButton *> m_directionTiles;
    QList<PaintedButton *> m_columnButtons;
    QList<PaintedButton *> m_presetTiles;
    QList<PaintedButton *> m_gridFitButtons;
    QList<PaintedButton *> m_smartFitButtons;
    QList<PaintedButton *> m_swatches;
    QList<QSlider *> m_sliders;
    QList<QLabel *> m_sliderValues;
    QCheckBox *m_shadow = nullptr;
    QCheckBox *m_transparent = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLabel *m_canvasSize = nullptr;
    QLabel *m_columnsValue = nullptr;
    QLabel *m_listTitle = nullptr;
    QWidget *m_listHint = nullptr;
    QWidget *m_gridSection = nullptr;
    QWidget *m_gridDivider = nullptr;
    QWidget *m_smartSection = nullptr;
    QWidget *m_smartDivider = nullptr;
    QWidget *m_customFields = nullptr;
    QWidget *m_swatchRow = nullptr;
    ImageStitchImageList *m_list = nullptr;
    PaintedButton *m_add = nullptr;
};
