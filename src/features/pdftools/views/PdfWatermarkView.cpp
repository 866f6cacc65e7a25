/*
 * Builds the watermark tool's page and keeps its controls in step with the view model, which holds
 * the values. The constructor fills the scrolling content and the option sections, then connects
 * the controls so that an edit goes straight to a view model setter. refreshPage carries values
 * the other way, from the view model into the controls and the sketch. Since both directions touch
 * the same widgets, the code depends on signals that fire for user edits only, on comparisons
 * before writing, and on a signal blocker to keep a refresh from changing what it reads.
 */
#include "features/pdftools/views/PdfWatermarkView.h"

#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfFileCard.h"
#include "features/pdftools/views/PdfPrivacyNote.h"
#include "features/pdftools/views/PdfWatermarkSketch.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace PdfPageToolTexts;

// Falls back to the first entry's label when no entry has these degrees, so the picker is given a
// label from its own list. The entry list must not be empty.
QString rotationLabel(int degrees)
{
    for (const auto &[label, value] : pageRotationEntries()) {
        if (value == degrees)
            return label;
    }
    return pageRotationEntries().first().first;
}

// A widget padded left and right inside a wrapper.
QWidget *padded(QWidget *widget, int side)
{
    // Has no parent yet: adding it to the column's layout gives it one, which then owns it along
    // with the padded widget.
    auto *wrapper = new QWidget;
    auto *row = new QHBoxLayout(wrapper);
    row->setContentsMargins(side, 0, side, 0);
    widget->setParent(wrapper);
    row->addWidget(widget);
    return wrapper;
}

} // namespace

PdfWatermarkView::PdfWatermarkView(PdfToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : PdfToolPageFrame(configFor(Page::watermark), viewModel, parent)
{
    // The loaded content: card, sketch and note in a scroll area; the sketch spans the padding so
    // its watermark may reach past the page card.
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(18);
    m_fileCard = new PdfFileCard(PdfFileCard::Kind::watermark, nullptr);
    m_sketch = new PdfWatermarkSketch(column);
    // The side padding equals PdfWatermarkSketch::bleed, so the file card and the note line up
    // with the page card drawn inside the full-width sketch. Change the two together.
    layout->addWidget(padded(m_fileCard, 20));
    layout->addWidget(m_sketch);
    layout->addWidget(padded(new PdfPrivacyNote(nullptr), 20));
    layout->addStretch(1);
    setLoadedContent(transparentScrollArea(column, nullptr));

    m_switch = new QCheckBox(QStringLiteral("开启防盗文字水印"));
    m_switch->setFont(Painting::font(11.5));
    Painting::followThemeColor(m_switch, [] { return Theme::textPrimary(); });
    m_text = new QLineEdit;
    m_text->setFont(Painting::font(12));
    m_text->setPlaceholderText(QStringLiteral("输入水印文字 (如仅供审核)"));
    // Dragged text is not inserted here; the field takes typed or pasted input.
    m_text->setAcceptDrops(false);
    m_textFrame = FormPieces::formFieldFrame(m_text, nullptr);
    addSection(QStringLiteral("shield"), QStringLiteral("文字水印"), { m_switch, m_textFrame });

    m_layout = FormPieces::enumPicker(m_viewModel.watermarkLayout(),
        [this](WatermarkLayout value) { m_viewModel.setWatermarkLayout(value); });
    // The section is kept so that refreshPage can hide it while the watermark is off. The text
    // section needs no such pointer: it holds the switch and stays, and only its field frame is
    // hidden.
    m_layoutSection = addSection(
        QStringLiteral("square.grid.3x3"), QStringLiteral("水印排版样式"), { m_layout });
    m_color = FormPieces::enumPicker(m_viewModel.watermarkColor(),
        [this](WatermarkColor value) { m_viewModel.setWatermarkColor(value); });
    m_colorSection
        = addSection(QStringLiteral("paintpalette"), QStringLiteral("水印色彩"), { m_color });

    auto *opacityRow = new QWidget;
    auto *opacityRowLayout = new QHBoxLayout(opacityRow);
    opacityRowLayout->setContentsMargins(0, 0, 0, 0);
    auto *opacityCaption = new QLabel(QStringLiteral("浓度占比"), opacityRow);
    opacityCaption->setFont(Painting::font(11.5));
    Painting::followThemeColor(opacityCaption, [] { return Theme::textSecondary(); });
    m_opacityLabel = new QLabel(opacityRow);
    QFont percentFont = Fonts::monospaced(12, QFont::Bold);
    m_opacityLabel->setFont(percentFont);
    Painting::followThemeColor(m_opacityLabel, [] { return Theme::accent(); });
    opacityRowLayout->addWidget(opacityCaption);
    opacityRowLayout->addStretch(1);
    opacityRowLayout->addWidget(m_opacityLabel);
    // Steps of 5 %: the value is the step ÷ 20, from 0.1 to 0.7.
    m_opacity = new QSlider(Qt::Horizontal);
    // Set before valueChanged is connected: raising the minimum moves the slider from 0 to 2,
    // which would otherwise write an opacity of 0.1 to the view model.
    m_opacity->setRange(2, 14);
    m_opacity->setSingleStep(1);
    m_opacity->setPageStep(1);
    m_opacitySection = addSection(QStringLiteral("circle.lefthalf.filled"),
        QStringLiteral("透明度"), { opacityRow, m_opacity });

    QStringList rotations;
    for (const auto &entry : pageRotationEntries())
        rotations << entry.first;
    m_rotation = new FormPieces::TextPicker(
        rotations, rotationLabel(m_viewModel.pageRotationDegrees()), nullptr);
    m_rotation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addSection(QStringLiteral("rotate.right"), QStringLiteral("页面旋转纠偏"), { m_rotation });

    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFont(Painting::font(12));
    m_password->setPlaceholderText(QStringLiteral("留空则不设密码"));
    m_password->setAcceptDrops(false);
    addSection(QStringLiteral("key.fill"), QStringLiteral("访问密码加密 (可选)"),
        { FormPieces::formFieldFrame(m_password, nullptr) });

    connect(m_switch, &QCheckBox::toggled, this,
        [this](bool on) { m_viewModel.setWatermarkEnabled(on); });
    // textEdited fires for the user's edits but not for setText, so the text refreshPage puts in
    // is not sent back. The password field relies on the same.
    connect(m_text, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setWatermarkText(text); });
    connect(m_opacity, &QSlider::valueChanged, this,
        [this](int step) { m_viewModel.setWatermarkOpacity(step / 20.0); });
    connect(
        m_rotation, &FormPieces::TextPicker::currentChanged, this, [this](const QString &label) {
            // The picker reports a label, so the degrees are looked up from the table that
            // supplied its labels. The labels must differ from each other, as every matching entry
            // is applied; an unknown label changes nothing.
            for (const auto &[text, degrees] : pageRotationEntries()) {
                if (text == label)
                    m_viewModel.setPageRotationDegrees(degrees);
            }
        });
    connect(m_password, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setPdfPassword(text); });
    refresh();
}

// Copies the view model's state into the controls. It uses the pointers set in the constructor
// without checks, so no refresh may come before all of them exist.
void PdfWatermarkView::refreshPage()
{
    m_fileCard->setItem(m_viewModel.watermarkSourceItem());
    const bool enabled = m_viewModel.isWatermarkEnabled();
    // toggled fires only if the state really changes, and its handler then hands back the value
    // just read.
    m_switch->setChecked(enabled);
    m_textFrame->setVisible(enabled);
    m_layoutSection->setVisible(enabled);
    m_colorSection->setVisible(enabled);
    m_opacitySection->setVisible(enabled);
    // Written only when different, because setText moves the cursor to the end: someone typing in
    // the middle of the text would lose their place at each refresh.
    if (m_text->text() != m_viewModel.watermarkText())
        m_text->setText(m_viewModel.watermarkText());
    m_layout->setCurrent(EnumText::label(m_viewModel.watermarkLayout()));
    m_color->setCurrent(EnumText::label(m_viewModel.watermarkColor()));
    const double opacity = m_viewModel.watermarkOpacity();
    // Rounds to the nearest step: 0.25 gives 5, and 0.33 gives 6.6 and so 7.
    const int step = int(std::lround(opacity * 20));
    if (m_opacity->value() != step) {
        // Without the blocker, showing a stored 0.33 at step 7 would write 0.35 back to the view
        // model. The label and the sketch below use the stored opacity, not the slider's step.
        const QSignalBlocker block(m_opacity);
        m_opacity->setValue(step);
    }
    m_opacityLabel->setText(percentText(opacity));
    m_rotation->setCurrent(rotationLabel(m_viewModel.pageRotationDegrees()));
    if (m_password->text() != m_viewModel.pdfPassword())
        m_password->setText(m_viewModel.pdfPassword());
    // The braces fill Look in the order its fields are declared, so a field added or moved there
    // must be matched here. The angle comes from the view model alone; this page has no control
    // for it.
    m_sketch->setLook({ enabled, m_viewModel.watermarkText(), m_viewModel.watermarkLayout(),
        m_viewModel.watermarkColor(), opacity, m_viewModel.watermarkAngle() });
}
