#pragma once

#include "features/imagetools/ImageBatchStudio.h"

#include <QHash>
#include <QWidget>

#include <functional>

class ImageBatchRunArea;
class ImageToolsViewModel;
class PaintedButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;

namespace FormPieces {
class TextPicker;
}

// The batch options column: a header strip, the scrolling sections (output format, resizing
// with the controls of its mode, quality for the lossy formats, renaming, metadata, the export
// folder line) and the run area fixed under them. Every control writes the view model's batch
// options at once; the panel keeps nothing of its own, so the options outlive the page.
class ImageBatchOptionsPanel final : public QWidget
{
    Q_OBJECT

public:
    enum class Menu { format, resize, rename };

    ImageBatchOptionsPanel(ImageToolsViewModel &viewModel, QWidget *parent);

    FormPieces::TextPicker *menu(Menu which) const { return m_menus.value(which); }
    QSlider *scaleSlider() const { return m_scaleSlider; }
    QSlider *qualitySlider() const { return m_qualitySlider; }
    QLineEdit *numberField(ImageBatchStudio::NumberField field) const
    {
        return m_numberFields.value(field);
    }
    QLineEdit *renameField() const { return m_renameField; }
    QCheckBox *metadataBox() const { return m_metadataBox; }
    const QList<PaintedButton *> &presetButtons() const { return m_presets; }
    // The section's widget; shown or hidden as the options ask.
    QWidget *section(ImageBatchStudio::OptionSection section) const
    {
        return m_sections.value(section);
    }
    // The sections a person sees now, in order.
    QList<ImageBatchStudio::OptionSection> shownSections() const;
    // The controls of the resize mode on screen.
    QWidget *resizeControls(ResizeMode mode) const { return m_resizeControls.value(mode); }
    QString scaleReadoutText() const;
    QString qualityReadoutText() const;
    QString exportLineText() const;
    ImageBatchRunArea *runArea() const { return m_runArea; }

private:
    void build();
    QWidget *makeSection(ImageBatchStudio::OptionSection section, QWidget *parent);
    void addResizeControls(QVBoxLayout *layout, QWidget *widget);
    QWidget *makeBoundsControl(QWidget *widget);
    QWidget *makeFixedSizeControl(QWidget *widget);

    void write(const std::function<void(BatchProcessOptions &)> &edit);
    void sync();

    ImageToolsViewModel &m_viewModel;
    QHash<Menu, FormPieces::TextPicker *> m_menus;
    QHash<ImageBatchStudio::OptionSection, QWidget *> m_sections;
    QHash<ResizeMode, QWidget *> m_resizeControls;
    QHash<ImageBatchStudio::NumberField, QLineEdit *> m_numberFields;
    QSlider *m_scaleSlider = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QLabel *m_scaleReadout = nullptr;
    QLabel *m_qualityReadout = nullptr;
    QLineEdit *m_renameField = nullptr;
    QWidget *m_renameFrame = nullptr;
    QCheckBox *m_metadataBox = nullptr;
    QList<PaintedButton *> m_presets;
    QWidget *m_exportLine = nullptr;
    ImageBatchRunArea *m_runArea = nullptr;
};
