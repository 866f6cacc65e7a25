#include "features/imagetools/views/ImageBatchOptionsPanel.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchLook.h"
#include "features/imagetools/views/ImageBatchRunArea.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>

namespace {

using ImageBatchStudio::NumberField;
using ImageBatchStudio::OptionSection;

QColor secondary()
{
    return Theme::textSecondary();
}

// A row of a symbol and a title, painted: the panel's header strip and each section's header.
class SymbolTitle final : public QWidget
{
public:
    SymbolTitle(QString symbol, qreal symbolSize, QString title, QFont font, QWidget *parent)
        : QWidget(parent)
        , m_symbol(std::move(symbol))
        , m_symbolSize(symbolSize)
        , m_title(std::move(title))
        , m_font(std::move(font))
    {
        const QSizeF text = Painting::textSize(m_title, m_font);
        setFixedHeight(int(std::ceil(std::max(text.height(), m_symbolSize))));
        setMinimumWidth(int(std::ceil(m_symbolSize + spacing() + text.width())));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal centre = height() / 2.0;
        Painting::paintSymbol(painter,
            QRectF(0, centre - m_symbolSize / 2, m_symbolSize, m_symbolSize), m_symbol,
            Theme::accent());
        painter.setFont(m_font);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(m_symbolSize + spacing(), 0, width(), height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }

private:
    qreal spacing() const { return m_symbolSize >= 12 ? 6 : 5; }

    QString m_symbol;
    qreal m_symbolSize;
    QString m_title;
    QFont m_font;
};

// One line of text elided in the middle, at the leading edge.
class ElidedLine final : public QWidget
{
public:
    ElidedLine(std::function<QString()> text, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
    {
        setFixedHeight(int(std::ceil(Painting::textSize(QStringLiteral("~"), font()).height())));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        Painting::repaintOnThemeChange(this);
    }

    static QFont font() { return ImageBatchLook::monospaced(11); }
    QString text() const { return m_text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(m_text(), font(), width(), Qt::ElideMiddle));
    }

private:
    std::function<QString()> m_text;
};

// A field with a rounded border around it.
QWidget *framedField(QLineEdit *field, const QFont &font, QWidget *parent)
{
    auto *frame = new RoundedPanel(
        5, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(7, 4, 7, 4);
    field->setParent(frame);
    TextFieldLook::plain(field, font);
    // Drops of files belong to the page, which queues them.
    field->setAcceptDrops(false);
    layout->addWidget(field);
    return frame;
}

QSlider *stepSlider(const int (&steps)[2], QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(steps[0], steps[1]);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setFocusPolicy(Qt::NoFocus);
    Painting::followThemeColor(slider, [] { return Theme::accent(); }, { QPalette::Highlight });
    return slider;
}

QLabel *readout(QWidget *parent)
{
    return ImageBatchLook::label(
        QString(), ImageBatchLook::monospaced(11.5, QFont::Bold), [] { return Theme::accent(); },
        parent);
}

QHBoxLayout *readoutRow(const QString &caption, QLabel *value, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ImageBatchLook::label(caption, Painting::font(11.5), secondary, parent));
    row->addStretch(1);
    row->addWidget(value);
    return row;
}

void showNumber(QLineEdit *field, double value)
{
    // While a person types, a text that does not read as a number stays as typed, and so does
    // one that reads as the stored value ("1920.0"); another value written meanwhile replaces it.
    if (field->hasFocus()) {
        const auto typed = ImageBatchStudio::numberFieldValue(field->text());
        if (!typed || *typed == value)
            return;
    }
    const QString text = ImageBatchStudio::numberFieldText(value);
    if (field->text() != text)
        field->setText(text);
}

} // namespace

ImageBatchOptionsPanel::ImageBatchOptionsPanel(ImageToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setAttribute(Qt::WA_StyledBackground, false);
    build();
    connect(&viewModel, &ImageToolsViewModel::batchChanged, this, [this] { sync(); });
    sync();
}

void ImageBatchOptionsPanel::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new RoundedPanel(
        0, [] { return Theme::cardBackground(); }, {}, this);
    header->setFixedHeight(46);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->addWidget(new SymbolTitle(QStringLiteral("slider.horizontal.3"), 12,
        QStringLiteral("批量处理配置"), Painting::font(13, QFont::Bold), header));
    headerRow->addStretch(1);
    column->addWidget(header);
    column->addWidget(new DividerLine(this));

    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(18);
    for (OptionSection section :
        { OptionSection::format, OptionSection::resize, OptionSection::quality,
            OptionSection::rename, OptionSection::privacy, OptionSection::exportFolder }) {
        QWidget *widget = makeSection(section, content);
        m_sections.insert(section, widget);
        sections->addWidget(widget);
    }
    sections->addStretch(1);
    auto *scroll = transparentScrollArea(content, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *scrollBack = new RoundedPanel(
        0, [] { return Theme::cardBackground(); }, {}, this);
    auto *scrollLayout = new QVBoxLayout(scrollBack);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->addWidget(scroll);
    column->addWidget(scrollBack, 1);
    column->addWidget(new DividerLine(this));
    m_runArea = new ImageBatchRunArea(m_viewModel, this);
    column->addWidget(m_runArea);
}

QWidget *ImageBatchOptionsPanel::makeSection(OptionSection section, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SymbolTitle(EnumText::icon(section), 10.5, EnumText::label(section),
        Painting::font(11.5, QFont::Bold), widget));

    switch (section) {
    case OptionSection::format: {
        auto *menu = FormPieces::enumPicker(
            EnumText::values<TargetImageFormat>().first(),
            [this](TargetImageFormat format) {
                write([format](BatchProcessOptions &o) { o.targetFormat = format; });
            },
            widget);
        m_menus.insert(Menu::format, menu);
        layout->addWidget(menu);
        break;
    }
    case OptionSection::resize: {
        addResizeControls(layout, widget);
        break;
    }
    case OptionSection::quality: {
        m_qualityReadout = readout(widget);
        layout->addLayout(readoutRow(QStringLiteral("压缩质量"), m_qualityReadout, widget));
        m_qualitySlider = stepSlider(ImageBatchStudio::kQualitySteps, widget);
        connect(m_qualitySlider, &QSlider::valueChanged, this, [this](int step) {
            write([step](BatchProcessOptions &o) {
                o.compressionQuality = ImageBatchStudio::qualityFromSliderStep(step);
            });
        });
        layout->addWidget(m_qualitySlider);
        break;
    }
    case OptionSection::rename: {
        auto *menu = FormPieces::enumPicker(
            EnumText::values<BatchRenameRule>().first(),
            [this](BatchRenameRule rule) {
                write([rule](BatchProcessOptions &o) { o.renameRule = rule; });
            },
            widget);
        m_menus.insert(Menu::rename, menu);
        layout->addWidget(menu);
        m_renameField = new QLineEdit;
        m_renameField->setPlaceholderText(QStringLiteral("前缀 / 后缀 / 命名词"));
        m_renameFrame = framedField(m_renameField, Painting::font(12), widget);
        connect(m_renameField, &QLineEdit::textEdited, this, [this](const QString &text) {
            write([&text](BatchProcessOptions &o) { o.renameText = text; });
        });
        layout->addWidget(m_renameFrame);
        break;
    }
    case OptionSection::privacy: {
        m_metadataBox = new QCheckBox(QStringLiteral("剥除 EXIF 与 GPS 拍摄地点元数据"), widget);
        m_metadataBox->setFont(Painting::font(11.5));
        Painting::followThemeColor(m_metadataBox, [] { return Theme::textPrimary(); });
        connect(m_metadataBox, &QCheckBox::toggled, this,
            [this](bool on) { write([on](BatchProcessOptions &o) { o.stripExifMetadata = on; }); });
        layout->addWidget(m_metadataBox);
        break;
    }
    case OptionSection::exportFolder: {
        auto *box = new RoundedPanel(
            6, [] { return Theme::mutedSurface(); }, {}, widget);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(10, 6, 10, 6);
        auto *line = new ElidedLine(
            [this] { return ImageBatchStudio::exportFolderLine(m_viewModel.batchItems().size()); },
            box);
        m_exportLine = line;
        boxLayout->addWidget(line);
        layout->addWidget(box);
        break;
    }
    }
    return widget;
}

// The resize mode with the controls of each mode (only the chosen one shows).
void ImageBatchOptionsPanel::addResizeControls(QVBoxLayout *layout, QWidget *widget)
{
    auto *menu = FormPieces::enumPicker(
        EnumText::values<ResizeMode>().first(),
        [this](ResizeMode mode) { write([mode](BatchProcessOptions &o) { o.resizeMode = mode; }); },
        widget);
    m_menus.insert(Menu::resize, menu);
    layout->addWidget(menu);

    auto *none = ImageBatchLook::label(
        QStringLiteral("保持原图分辨率不变"), Painting::font(11), secondary, widget);
    m_resizeControls.insert(ResizeMode::none, none);
    layout->addWidget(none);

    auto *scale = new QWidget(widget);
    auto *scaleColumn = new QVBoxLayout(scale);
    scaleColumn->setContentsMargins(0, 0, 0, 0);
    scaleColumn->setSpacing(4);
    m_scaleReadout = readout(scale);
    scaleColumn->addLayout(readoutRow(QStringLiteral("缩放百分比"), m_scaleReadout, scale));
    m_scaleSlider = stepSlider(ImageBatchStudio::kScaleSteps, scale);
    connect(m_scaleSlider, &QSlider::valueChanged, this, [this](int step) {
        write([step](BatchProcessOptions &o) {
            o.scalePercentage = ImageBatchStudio::scaleFromSliderStep(step);
        });
    });
    scaleColumn->addWidget(m_scaleSlider);
    m_resizeControls.insert(ResizeMode::scale, scale);
    layout->addWidget(scale);
    layout->addWidget(makeBoundsControl(widget));
    layout->addWidget(makeFixedSizeControl(widget));

    for (NumberField field : EnumText::values<NumberField>()) {
        QLineEdit *edit = m_numberFields.value(field);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            BatchProcessOptions options = m_viewModel.batchOptions();
            if (ImageBatchStudio::writeNumberField(options, field, text))
                write([&options](BatchProcessOptions &o) { o = options; });
        });
        // Once the editing ends, the field shows the stored value again.
        connect(edit, &QLineEdit::editingFinished, this, [this, field, edit] {
            edit->setText(ImageBatchStudio::numberFieldText(
                ImageBatchStudio::fieldValue(m_viewModel.batchOptions(), field)));
        });
    }
}

// The longest side in pixels, typed or from the presets.
QWidget *ImageBatchOptionsPanel::makeBoundsControl(QWidget *widget)
{
    auto *bounds = new QWidget(widget);
    auto *boundsColumn = new QVBoxLayout(bounds);
    boundsColumn->setContentsMargins(0, 0, 0, 0);
    boundsColumn->setSpacing(4);
    boundsColumn->addWidget(ImageBatchLook::label(
        QStringLiteral("最长边限制 (保持原始宽高比)"), Painting::font(11.5), secondary, bounds));
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    auto *longest = new QLineEdit;
    longest->setPlaceholderText(QStringLiteral("像素"));
    m_numberFields.insert(NumberField::maxBoundLength, longest);
    fieldRow->addWidget(framedField(longest, ImageBatchLook::monospaced(12), bounds), 1);
    fieldRow->addWidget(
        ImageBatchLook::label(QStringLiteral("px"), Painting::font(12), secondary, bounds));
    boundsColumn->addLayout(fieldRow);
    auto *presetRow = new QHBoxLayout;
    presetRow->setSpacing(6);
    for (int preset : ImageBatchStudio::boundPresets()) {
        PaintedButton *button = ImageBatchLook::capsuleButton(
            [preset] {
                Painting::Capsule look;
                look.text = QString::number(preset);
                look.font = ImageBatchLook::monospaced(10.5);
                look.padding = QMarginsF(6, 2, 6, 2);
                look.radius = 4;
                look.textColor = Theme::textPrimary();
                look.fill = Theme::mutedSurface();
                return look;
            },
            bounds);
        connect(button, &QAbstractButton::clicked, this, [this, preset] {
            write([preset](BatchProcessOptions &o) { o.maxBoundLength = preset; });
        });
        m_presets.append(button);
        presetRow->addWidget(button);
    }
    presetRow->addStretch(1);
    boundsColumn->addLayout(presetRow);
    m_resizeControls.insert(ResizeMode::fitBounds, bounds);
    return bounds;
}

// The width and the height in pixels.
QWidget *ImageBatchOptionsPanel::makeFixedSizeControl(QWidget *widget)
{
    auto *fixed = new QWidget(widget);
    auto *fixedRow = new QHBoxLayout(fixed);
    fixedRow->setContentsMargins(0, 0, 0, 0);
    fixedRow->setSpacing(8);
    const auto sizeColumn = [this, fixed](const QString &caption, const QString &placeholder,
                                NumberField field) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(ImageBatchLook::label(caption, Painting::font(11), secondary, fixed));
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(placeholder);
        m_numberFields.insert(field, edit);
        column->addWidget(framedField(edit, ImageBatchLook::monospaced(12), fixed));
        return column;
    };
    fixedRow->addLayout(
        sizeColumn(QStringLiteral("宽 (W)"), QStringLiteral("宽"), NumberField::fixedWidth), 1);
    auto *times = new QVBoxLayout;
    times->setContentsMargins(0, 14, 0, 0);
    times->addWidget(ImageBatchLook::label(
        QStringLiteral("×"), Painting::font(13), [] { return Theme::textTertiary(); }, fixed));
    fixedRow->addLayout(times);
    fixedRow->addLayout(
        sizeColumn(QStringLiteral("高 (H)"), QStringLiteral("高"), NumberField::fixedHeight), 1);
    m_resizeControls.insert(ResizeMode::fixed, fixed);
    return fixed;
}

void ImageBatchOptionsPanel::write(const std::function<void(BatchProcessOptions &)> &edit)
{
    BatchProcessOptions options = m_viewModel.batchOptions();
    edit(options);
    if (!(options == m_viewModel.batchOptions()))
        m_viewModel.setBatchOptions(options);
}

void ImageBatchOptionsPanel::sync()
{
    const BatchProcessOptions &o = m_viewModel.batchOptions();
    {
        const QSignalBlocker format(m_menus.value(Menu::format));
        m_menus.value(Menu::format)->setCurrent(EnumText::label(o.targetFormat));
        const QSignalBlocker resize(m_menus.value(Menu::resize));
        m_menus.value(Menu::resize)->setCurrent(EnumText::label(o.resizeMode));
        const QSignalBlocker rename(m_menus.value(Menu::rename));
        m_menus.value(Menu::rename)->setCurrent(EnumText::label(o.renameRule));
    }
    for (ResizeMode mode : EnumText::values<ResizeMode>())
        m_resizeControls.value(mode)->setVisible(mode == o.resizeMode);
    m_sections.value(OptionSection::quality)
        ->setVisible(ImageBatchStudio::showsQualitySection(o.targetFormat));
    m_scaleReadout->setText(ImageBatchStudio::scaleReadout(o));
    m_qualityReadout->setText(ImageBatchStudio::qualityReadout(o));
    // A slider being dragged owns its knob.
    if (!m_scaleSlider->isSliderDown()) {
        const QSignalBlocker blocker(m_scaleSlider);
        m_scaleSlider->setValue(ImageBatchStudio::scaleSliderStep(o.scalePercentage));
    }
    if (!m_qualitySlider->isSliderDown()) {
        const QSignalBlocker blocker(m_qualitySlider);
        m_qualitySlider->setValue(ImageBatchStudio::qualitySliderStep(o.compressionQuality));
    }
    for (NumberField field : EnumText::values<NumberField>())
        showNumber(m_numberFields.value(field), ImageBatchStudio::fieldValue(o, field));
    m_renameFrame->setVisible(o.renameRule != BatchRenameRule::keep);
    if (m_renameField->text() != o.renameText)
        m_renameField->setText(o.renameText);
    {
        const QSignalBlocker blocker(m_metadataBox);
        m_metadataBox->setChecked(o.stripExifMetadata);
    }
    m_exportLine->update();
}

QList<OptionSection> ImageBatchOptionsPanel::shownSections() const
{
    QList<OptionSection> shown;
    for (OptionSection section :
        { OptionSection::format, OptionSection::resize, OptionSection::quality,
            OptionSection::rename, OptionSection::privacy, OptionSection::exportFolder }) {
        if (!m_sections.value(section)->isHidden())
            shown.append(section);
    }
    return shown;
}

QString ImageBatchOptionsPanel::scaleReadoutText() const
{
    return m_scaleReadout->text();
}

QString ImageBatchOptionsPanel::qualityReadoutText() const
{
    return m_qualityReadout->text();
}

QString ImageBatchOptionsPanel::exportLineText() const
{
    return static_cast<ElidedLine *>(m_exportLine)->text();
}
