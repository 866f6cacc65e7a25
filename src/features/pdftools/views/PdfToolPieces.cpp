#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <memory>

namespace {

// The monospaced face at a size in points of the interface font.
QFont monospacedFont(qreal size, QFont::Weight weight = QFont::Normal)
{
    QFont font = Fonts::monospaced(int(std::lround(size)), weight);
    const QFont sized = Painting::font(size, weight);
    if (sized.pointSizeF() > 0)
        font.setPointSizeF(sized.pointSizeF());
    return font;
}

QFont dropTitleFont()
{
    return Painting::font(15, QFont::Bold);
}

QFont dropDescriptionFont()
{
    return Painting::font(12);
}

QFont chooseButtonFont()
{
    return Painting::font(12, QFont::DemiBold);
}

Painting::Capsule chooseButtonCapsule(const QString &text, const QString &symbol)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.symbol = symbol;
    capsule.symbolSize = 12;
    capsule.spacing = 6;
    capsule.font = chooseButtonFont();
    capsule.padding = QMarginsF(16, 7, 16, 7);
    capsule.radius = 6;
    capsule.textColor = Qt::white;
    capsule.fill = Theme::accent();
    return capsule;
}

constexpr qreal kDropDescriptionWidth = 440;

QFont sectionTitleFont()
{
    return Painting::font(11.5, QFont::Bold);
}

QFont runFont()
{
    return Painting::font(13, QFont::Bold);
}

QFont locationFont()
{
    return monospacedFont(11);
}

QFont figureLabelFont()
{
    return Painting::font(11.5);
}

QFont figureFont()
{
    return monospacedFont(11.5, QFont::DemiBold);
}

QFont rowNumberFont()
{
    return monospacedFont(11, QFont::Bold);
}

QFont rowNameFont()
{
    return Painting::font(12, QFont::DemiBold);
}

QFont infoFont(const PdfListRowLook::InfoPart &part)
{
    return part.monospaced ? monospacedFont(11, part.weight) : Painting::font(11, part.weight);
}

constexpr qreal kRowNumberWidth = 20;
constexpr qreal kRowSpacing = 12;
constexpr qreal kRowButtonSpacing = 4;
constexpr qreal kInfoSpacing = 8;
constexpr qreal kTextSpacing = 3;

} // namespace

namespace PdfToolPieces {

QColor color(Tint tint)
{
    switch (tint) {
    case Tint::primary:
        return Theme::textPrimary();
    case Tint::secondary:
        return Theme::textSecondary();
    case Tint::tertiary:
        return Theme::textTertiary();
    case Tint::accent:
        return Theme::accent();
    }
    return Theme::textPrimary();
}

PaintedButton *headerButton(
    const QString &symbol, const QString &text, bool danger, QWidget *parent)
{
    auto *button = PaintedButton::forCapsule(
        [symbol, text, danger] {
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(12, danger ? QFont::Normal : QFont::Medium);
            capsule.padding = danger ? QMarginsF(8, 4, 8, 4) : QMarginsF(10, 4, 10, 4);
            capsule.symbol = symbol;
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.radius = 5;
            capsule.textColor = danger ? Theme::danger() : Theme::accent();
            capsule.fill
                = danger ? Painting::withOpacity(Theme::danger(), 0.08) : Theme::accentSoft();
            return capsule;
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(text);
    return button;
}

PaintedButton *capsuleButton(std::function<Painting::Capsule()> look, bool stretch, QWidget *parent)
{
    auto self = std::make_shared<PaintedButton *>(nullptr);
    auto *button = new PaintedButton(
        [look] {
            const QSizeF size = Painting::capsuleSize(look());
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [look, self](QPainter &painter, const QRectF &rect, bool) {
            painter.save();
            if (*self && !(*self)->isEnabled())
                painter.setOpacity(0.4);
            Painting::paintCapsule(painter, rect, look());
            painter.restore();
        },
        parent);
    *self = button;
    button->setCursor(Qt::PointingHandCursor);
    if (stretch)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QString exportLocationText()
{
    QString folder = QDir::cleanPath(UserFolders::downloadsFolderURL().toLocalFile());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (folder == home)
        folder = QStringLiteral("~");
    else if (folder.startsWith(home + QLatin1Char('/')))
        folder = QStringLiteral("~") + folder.mid(home.size());
    return folder + QStringLiteral("/ (系统下载文件夹)");
}

} // namespace PdfToolPieces

// --- PdfHeaderBar -------------------------------------------------------------------------------

namespace {

QFont headerTitleFont()
{
    return Painting::font(13, QFont::Bold);
}

Painting::Capsule badgeCapsule(const QString &text)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Fonts::monospaced(11, QFont::DemiBold);
    capsule.padding = QMarginsF(6, 2, 6, 2);
    capsule.radius = 4;
    capsule.textColor = Theme::textSecondary();
    capsule.fill = Theme::mutedSurface();
    return capsule;
}

} // namespace

PdfHeaderBar::PdfHeaderBar(
    QString symbol, QString title, std::function<QString()> badge, QWidget *parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_title(std::move(title))
    , m_badge(std::move(badge))
{
    setFixedHeight(int(height));
    Painting::repaintOnThemeChange(this);
}

void PdfHeaderBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

qreal PdfHeaderBar::titleRight() const
{
    qreal x = 16 + (m_symbol.isEmpty() ? 0 : 12 + 6);
    if (!m_title.isEmpty())
        x += Painting::textSize(m_title, headerTitleFont()).width();
    const QString badge = m_badge ? m_badge() : QString();
    if (!badge.isEmpty())
        x += 6 + Painting::capsuleSize(badgeCapsule(badge)).width();
    return x;
}

void PdfHeaderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::cardBackground());
    qreal x = 16;
    if (!m_symbol.isEmpty()) {
        Painting::paintSymbol(
            painter, QRectF(x, QWidget::height() / 2.0 - 6, 12, 12), m_symbol, Theme::accent());
        x += 12 + 6;
    }
    if (m_title.isEmpty())
        return;
    const QSizeF title = Painting::textSize(m_title, headerTitleFont());
    painter.setFont(headerTitleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, 0, title.width() + 1, QWidget::height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_title);
    x += title.width() + 6;
    const QString badge = m_badge ? m_badge() : QString();
    if (!badge.isEmpty()) {
        const Painting::Capsule capsule = badgeCapsule(badge);
        const QSizeF size = Painting::capsuleSize(capsule);
        Painting::paintCapsule(painter,
            QRectF(x, (QWidget::height() - size.height()) / 2, size.width(), size.height()),
            capsule);
    }
}

// --- PdfDropZone --------------------------------------------------------------------------------

PdfDropZone::PdfDropZone(Texts texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    m_button = PaintedButton::forCapsule(
        [this] { return chooseButtonCapsule(m_texts.buttonText, m_texts.buttonSymbol); }, this);
    m_button->setText(m_texts.buttonText);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QAbstractButton::clicked, this, &PdfDropZone::chooseRequested);
    Painting::repaintOnThemeChange(this);
}

void PdfDropZone::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    update();
}

QColor PdfDropZone::outlineColor() const
{
    return m_targeted ? Theme::accent() : Theme::border();
}

QColor PdfDropZone::discColor() const
{
    return m_targeted ? Theme::accentSoft() : Theme::mutedSurface();
}

PdfDropZone::Layout PdfDropZone::layout() const
{
    const QRectF area(rect());
    const qreal textWidth = std::max<qreal>(
        40, std::min(kDropDescriptionWidth, area.width() - 2 * outlineInset - 32));
    const qreal titleHeight = std::max(Painting::textSize(m_texts.title, dropTitleFont()).height(),
        Painting::textSize(m_texts.targetedTitle, dropTitleFont()).height());
    const QSizeF description
        = Painting::wrappedTextSize(m_texts.description, dropDescriptionFont(), textWidth);
    const QSizeF button = m_button->sizeHint();
    const qreal height
        = discSize + 16 + titleHeight + 6 + description.height() + 16 + 4 + button.height();
    qreal y = area.center().y() - height / 2;
    const qreal centreX = area.center().x();
    Layout layout;
    layout.disc = QRectF(centreX - discSize / 2, y, discSize, discSize);
    y += discSize + 16;
    layout.title
        = QRectF(area.left() + outlineInset, y, area.width() - 2 * outlineInset, titleHeight);
    y += titleHeight + 6;
    layout.description = QRectF(centreX - textWidth / 2, y, textWidth, description.height());
    y += description.height() + 16 + 4;
    layout.button = QRectF(centreX - button.width() / 2, y, button.width(), button.height());
    return layout;
}

void PdfDropZone::resizeEvent(QResizeEvent *)
{
    m_button->setGeometry(layout().button.toAlignedRect());
}

void PdfDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = outlineWidth();
    QPen pen(outlineColor(), width);
    // Dashes are counted in pen widths: 6 points drawn, 4 open.
    pen.setDashPattern({ 6 / width, 4 / width });
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF outline
        = QRectF(rect()).adjusted(outlineInset, outlineInset, -outlineInset, -outlineInset);
    if (outline.width() > width && outline.height() > width) {
        // Stroked inside its own edge.
        const QRectF inner = outline.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.drawRoundedRect(inner, outlineRadius - width / 2, outlineRadius - width / 2);
    }

    const Layout layout = this->layout();
    painter.setPen(Qt::NoPen);
    painter.setBrush(discColor());
    painter.drawEllipse(layout.disc);
    Painting::paintSymbol(painter, layout.disc.adjusted(23, 23, -23, -23), m_texts.symbol,
        m_targeted ? Theme::accent() : Theme::textTertiary());
    painter.setFont(dropTitleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(layout.title, Qt::AlignHCenter | Qt::AlignTop,
        Painting::elided(shownTitle(), dropTitleFont(), layout.title.width()));
    Painting::paintWrappedText(painter, layout.description, m_texts.description,
        dropDescriptionFont(), Theme::textSecondary(),
        m_texts.centredDescription ? Qt::AlignHCenter : Qt::AlignLeft);
}

// --- PdfSectionTitle ----------------------------------------------------------------------------

PdfSectionTitle::PdfSectionTitle(QString symbol, QString title, QWidget *parent, qreal symbolSize)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_title(std::move(title))
    , m_symbolSize(symbolSize)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

QSize PdfSectionTitle::sizeHint() const
{
    const QSizeF text = Painting::textSize(m_title, sectionTitleFont());
    return QSize(int(std::ceil(m_symbolSize + 6 + text.width())),
        int(std::ceil(std::max(text.height(), m_symbolSize))));
}

void PdfSectionTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centre = height() / 2.0;
    Painting::paintSymbol(painter, QRectF(0, centre - m_symbolSize / 2, m_symbolSize, m_symbolSize),
        m_symbol, Theme::accent());
    painter.setFont(sectionTitleFont());
    painter.setPen(Theme::textPrimary());
    const qreal left = m_symbolSize + 6;
    const QRectF text(left, 0, width() - left, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_title, sectionTitleFont(), text.width()));
}

// --- PdfRunButton -------------------------------------------------------------------------------

namespace {
constexpr qreal kSpinnerBox = 14;
constexpr qreal kRunSymbol = 12;
constexpr qreal kRunSpacing = 6;
} // namespace

PdfRunButton::PdfRunButton(QWidget *parent)
    : HoverButton(parent)
    , m_spinner(new ActivitySpinner(0.7, this))
{
    m_spinner->hide();
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    Painting::repaintOnThemeChange(this);
}

void PdfRunButton::setVerticalPadding(qreal padding)
{
    m_padding = padding;
    updateGeometry();
}

void PdfRunButton::setLook(const Look &look)
{
    if (look == m_look)
        return;
    m_look = look;
    setText(look.title);
    m_spinner->setVisible(look.busy);
    placeSpinner();
    update();
}

bool PdfRunButton::isSpinnerShown() const
{
    return !m_spinner->isHidden();
}

QColor PdfRunButton::fillColor() const
{
    return isEnabled() ? Theme::accent() : Theme::textTertiary();
}

QSize PdfRunButton::sizeHint() const
{
    const qreal text = Painting::textSize(QStringLiteral("合"), runFont()).height();
    return QSize(120, int(std::ceil(m_padding + std::max(text, kSpinnerBox) + m_padding)));
}

QSize PdfRunButton::minimumSizeHint() const
{
    return QSize(40, sizeHint().height());
}

QRectF PdfRunButton::contentRect() const
{
    const qreal lead = m_look.busy ? kSpinnerBox : (m_look.symbol.isEmpty() ? 0 : kRunSymbol);
    const qreal gap = lead > 0 ? kRunSpacing : 0;
    const qreal textWidth = std::min(Painting::textSize(m_look.title, runFont()).width(),
        std::max<qreal>(0, width() - 16 - lead - gap));
    const qreal total = lead + gap + textWidth;
    return QRectF((width() - total) / 2, 0, total, height());
}

void PdfRunButton::placeSpinner()
{
    const QRectF content = contentRect();
    const QRectF box(content.left(), (height() - kSpinnerBox) / 2, kSpinnerBox, kSpinnerBox);
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry(QRectF(box.center().x() - spinner.width() / 2.0,
        box.center().y() - spinner.height() / 2.0, spinner.width(), spinner.height())
                               .toAlignedRect());
}

void PdfRunButton::resizeEvent(QResizeEvent *)
{
    placeSpinner();
}

void PdfRunButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    HoverButton::changeEvent(event);
}

void PdfRunButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 7, fillColor());
    const QRectF content = contentRect();
    qreal x = content.left();
    if (!m_look.busy && !m_look.symbol.isEmpty()) {
        Painting::paintSymbol(painter,
            QRectF(x, (height() - kRunSymbol) / 2, kRunSymbol, kRunSymbol), m_look.symbol,
            Qt::white, m_look.boldSymbol ? QFont::Bold : QFont::Normal);
        x += kRunSymbol + kRunSpacing;
    } else if (m_look.busy) {
        x += kSpinnerBox + kRunSpacing;
    }
    painter.setFont(runFont());
    painter.setPen(Qt::white);
    const QRectF text(x, 0, content.right() - x, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_look.title, runFont(), text.width() + 1));
}

// --- PdfExportLocationBox -----------------------------------------------------------------------

PdfExportLocationBox::PdfExportLocationBox(QWidget *parent)
    : QWidget(parent)
    , m_text(PdfToolPieces::exportLocationText())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfExportLocationBox::setLeadingSymbol(const QString &symbol, qreal verticalPadding)
{
    m_symbol = symbol;
    m_padding = verticalPadding;
    updateGeometry();
    update();
}

qreal PdfExportLocationBox::textLeft() const
{
    return m_symbol.isEmpty() ? 10 : 10 + 12 + 6;
}

QString PdfExportLocationBox::shownText() const
{
    return Painting::elided(m_text, locationFont(), width() - textLeft() - 10, Qt::ElideMiddle);
}

QSize PdfExportLocationBox::sizeHint() const
{
    const QSizeF text = Painting::textSize(m_text, locationFont());
    return QSize(int(std::ceil(text.width() + textLeft() + 10)),
        int(std::ceil(
            std::max<qreal>(text.height(), m_symbol.isEmpty() ? 0 : 12) + 2 * m_padding)));
}

QSize PdfExportLocationBox::minimumSizeHint() const
{
    return QSize(40, sizeHint().height());
}

void PdfExportLocationBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::mutedSurface());
    if (!m_symbol.isEmpty())
        Painting::paintSymbol(
            painter, QRectF(10, height() / 2.0 - 6, 12, 12), m_symbol, Theme::accent());
    painter.setFont(locationFont());
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(rect()).adjusted(textLeft(), 0, -10, 0),
        Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

// --- PdfFiguresBox ------------------------------------------------------------------------------

namespace {
qreal figureRowHeight()
{
    return std::max(Painting::textSize(QStringLiteral("0"), figureFont()).height(),
        Painting::textSize(QStringLiteral("页"), figureLabelFont()).height());
}
} // namespace

PdfFiguresBox::PdfFiguresBox(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfFiguresBox::setRows(const QList<Row> &rows)
{
    if (rows == m_rows)
        return;
    const bool resized = rows.size() != m_rows.size();
    m_rows = rows;
    if (resized)
        updateGeometry();
    update();
}

QSize PdfFiguresBox::sizeHint() const
{
    const qsizetype rows = std::max<qsizetype>(1, m_rows.size());
    return QSize(200, int(std::ceil(20 + rows * figureRowHeight() + (rows - 1) * 8)));
}

void PdfFiguresBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::mutedSurface());
    const qreal rowHeight = figureRowHeight();
    qreal y = 10;
    for (const Row &row : m_rows) {
        const QRectF line(10, y, width() - 20, rowHeight);
        const qreal figureWidth = Painting::textSize(row.figure, figureFont()).width();
        painter.setFont(figureFont());
        painter.setPen(PdfToolPieces::color(row.tint));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, row.figure);
        painter.setFont(figureLabelFont());
        painter.setPen(Theme::textSecondary());
        painter.drawText(line.adjusted(0, 0, -figureWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(row.label, figureLabelFont(), line.width() - figureWidth - 8));
        y += rowHeight + 8;
    }
}

// --- PdfListRow ---------------------------------------------------------------------------------

bool PdfListRowLook::operator==(const PdfListRowLook &other) const
{
    return number == other.number && sameThumbnail(thumbnail, other.thumbnail)
        && placeholderSymbol == other.placeholderSymbol && thumbnailBox == other.thumbnailBox
        && fileName == other.fileName && info == other.info && canMoveUp == other.canMoveUp
        && canMoveDown == other.canMoveDown;
}

PdfListRow::PdfListRow(QWidget *parent)
    : QWidget(parent)
{
    Painting::repaintOnThemeChange(this);
}

qreal PdfListRow::heightFor(const QSizeF &thumbnailBox)
{
    const qreal text = Painting::textSize(QStringLiteral("名"), rowNameFont()).height()
        + kTextSpacing + Painting::textSize(QStringLiteral("0"), monospacedFont(11)).height();
    return std::ceil(paddingV + std::max(thumbnailBox.height(), text) + paddingV);
}

void PdfListRow::setLook(const PdfListRowLook &look)
{
    if (look == m_look && m_looksSet > 0)
        return;
    m_look = look;
    ++m_looksSet;
    update();
}

QRectF PdfListRow::buttonRect(Button button) const
{
    const int fromRight = button == Button::remove ? 0 : (button == Button::down ? 1 : 2);
    const qreal right = width() - paddingH - fromRight * (buttonSide + kRowButtonSpacing);
    return QRectF(right - buttonSide, (height() - buttonSide) / 2, buttonSide, buttonSide);
}

bool PdfListRow::isButtonEnabled(Button button) const
{
    switch (button) {
    case Button::up:
        return m_look.canMoveUp;
    case Button::down:
        return m_look.canMoveDown;
    case Button::remove:
        return true;
    }
    return false;
}

QColor PdfListRow::buttonColor(Button button) const
{
    if (button == Button::remove)
        return Theme::textTertiary();
    return isButtonEnabled(button) ? Theme::textSecondary()
                                   : Painting::withOpacity(Theme::textTertiary(), 0.4);
}

QStringList PdfListRow::infoTexts() const
{
    QStringList texts;
    for (const auto &part : m_look.info)
        texts << part.text;
    return texts;
}

void PdfListRow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void PdfListRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (Button button : { Button::up, Button::down, Button::remove }) {
        if (buttonRect(button).contains(event->position())) {
            if (isButtonEnabled(button))
                emit buttonClicked(button);
            return;
        }
    }
}

void PdfListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 7, Theme::cardBackground(), Theme::border(), 1);

    qreal x = paddingH;
    painter.setFont(rowNumberFont());
    painter.setPen(Theme::textTertiary());
    painter.drawText(
        QRectF(x, 0, kRowNumberWidth, height()), Qt::AlignCenter, QString::number(m_look.number));
    x += kRowNumberWidth + kRowSpacing;

    const QSizeF boxSize = m_look.thumbnailBox;
    const QRectF box(x, (height() - boxSize.height()) / 2, boxSize.width(), boxSize.height());
    Painting::paintRoundedRect(painter, box, 4, Theme::panelBackground());
    if (m_look.thumbnail && !m_look.thumbnail->isNull()) {
        const QSizeF image = m_look.thumbnail->deviceIndependentSize();
        const qreal scale = std::min(box.width() / image.width(), box.height() / image.height());
        const QSizeF shown = image * scale;
        QPainterPath clip;
        clip.addRoundedRect(box, 4, 4);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(QRectF(box.center().x() - shown.width() / 2,
                              box.center().y() - shown.height() / 2, shown.width(), shown.height()),
            *m_look.thumbnail);
        painter.restore();
    } else {
        Painting::paintSymbol(painter, QRectF(box.center().x() - 10, box.center().y() - 10, 20, 20),
            m_look.placeholderSymbol, Theme::textTertiary());
    }
    Painting::paintRoundedRect(painter, box, 4, QColor(), Theme::border(), 1);
    x = box.right() + kRowSpacing;

    const qreal buttonsLeft = buttonRect(Button::up).left();
    const qreal textWidth = std::max<qreal>(0, buttonsLeft - kRowSpacing - x);
    const qreal nameHeight = Painting::textSize(QStringLiteral("名"), rowNameFont()).height();
    const qreal infoHeight = Painting::textSize(QStringLiteral("0"), monospacedFont(11)).height();
    const qreal top = (height() - nameHeight - kTextSpacing - infoHeight) / 2;
    painter.setFont(rowNameFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, top, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_look.fileName, rowNameFont(), textWidth));
    qreal infoX = x;
    const qreal infoTop = top + nameHeight + kTextSpacing;
    for (const auto &part : m_look.info) {
        const QFont font = infoFont(part);
        const qreal room = x + textWidth - infoX;
        if (room <= 0)
            break;
        const QString text = Painting::elided(part.text, font, room);
        painter.setFont(font);
        painter.setPen(PdfToolPieces::color(part.tint));
        painter.drawText(
            QRectF(infoX, infoTop, room, infoHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        infoX += Painting::textSize(text, font).width() + kInfoSpacing;
    }

    const std::pair<Button, const char *> buttons[] = { { Button::up, "chevron.up" },
        { Button::down, "chevron.down" }, { Button::remove, "xmark" } };
    for (const auto &[button, symbol] : buttons) {
        const QRectF area = buttonRect(button);
        Painting::paintSymbol(painter,
            QRectF(area.center().x() - 5.5, area.center().y() - 5.5, 11, 11),
            QString::fromLatin1(symbol), buttonColor(button));
    }
}

// --- PdfItemList --------------------------------------------------------------------------------

PdfItemList::PdfItemList(qreal rowHeight, QWidget *parent)
    : QWidget(parent)
    , m_rowHeight(rowHeight)
{
    m_content = new QWidget;
    m_scroll = transparentScrollArea(m_content, this);
    // The rows follow the content's width (the scroll bar coming and going changes it).
    m_content->installEventFilter(this);
    connect(
        m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
}

void PdfItemList::setItems(const QList<QUuid> &ids, LookAt look)
{
    m_ids = ids;
    m_look = std::move(look);
    const QSet<QUuid> listed(ids.cbegin(), ids.cend());
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!listed.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    const qsizetype count = ids.size();
    const qreal height = count == 0 ? 0 : 2 * padding + count * m_rowHeight + (count - 1) * spacing;
    m_content->setFixedHeight(int(std::ceil(height)));
    placeRows();
}

void PdfItemList::resizeEvent(QResizeEvent *)
{
    m_scroll->setGeometry(rect());
    placeRows();
}

bool PdfItemList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        placeRows();
    return QWidget::eventFilter(watched, event);
}

void PdfItemList::placeRows()
{
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + std::max(m_scroll->viewport()->height(), height());
    const qreal stride = m_rowHeight + spacing;
    const qsizetype first = std::max<qsizetype>(0, qsizetype((top - padding) / stride));
    const qsizetype last
        = std::min<qsizetype>(m_ids.size() - 1, qsizetype((bottom - padding) / stride));
    const int width = m_scroll->viewport()->width();
    QSet<PdfListRow *> shown;
    for (qsizetype i = first; i <= last; ++i) {
        const QUuid id = m_ids.at(i);
        PdfListRow *row = m_rows.value(id);
        if (!row) {
            row = new PdfListRow(m_content);
            m_rows.insert(id, row);
            connect(row, &PdfListRow::buttonClicked, this, [this, id](PdfListRow::Button button) {
                const qsizetype index = m_ids.indexOf(id);
                if (index < 0)
                    return;
                if (button == PdfListRow::Button::remove)
                    emit removeRequested(id);
                else
                    emit moveRequested(
                        index, button == PdfListRow::Button::up ? index - 1 : index + 1);
            });
        }
        if (const std::optional<PdfListRowLook> look = m_look(i, id))
            row->setLook(*look);
        row->setGeometry(QRectF(padding, padding + i * stride, width - 2 * padding, m_rowHeight)
                             .toAlignedRect());
        row->show();
        shown.insert(row);
    }
    for (PdfListRow *row : std::as_const(m_rows)) {
        if (!shown.contains(row))
            row->hide();
    }
}
