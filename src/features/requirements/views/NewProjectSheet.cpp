/*
 * Collects what a new project needs and hands it to the view model. The constructor builds the
 * text fields, the colour swatches and the footer, and ties edits of key and name to the state of
 * the confirm button. The chosen colour lives in m_color, which the swatches read each time they
 * paint. Confirming runs create(), which closes the sheet only when the view model reports that
 * the project was created.
 */
#include "features/requirements/views/NewProjectSheet.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsForm.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

// The list is built on the first call and shared afterwards. Its first entry equals the initial
// m_color, so a new sheet opens with that swatch ringed.
const QStringList &NewProjectSheet::availableColors()
{
    static const QStringList colors { QStringLiteral("D97B29"), QStringLiteral("1976D2"),
        QStringLiteral("2E7D32"), QStringLiteral("8E24AA"), QStringLiteral("D32F2F"),
        QStringLiteral("ED6C02"), QStringLiteral("007B8C") };
    return colors;
}

NewProjectSheet::NewProjectSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("新建项目 (Project)"),
                             .icon = QStringLiteral("folder.badge.plus"),
                             .width = 500,
                             .height = 480,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<RequirementsViewModel>())
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Adds one labelled line edit to the form. The edit comes back through field, so m_key, m_name
    // and m_description are null until their call has run.
    const auto group = [content, layout](const QString &label, const QString &placeholder,
                           const QFont &font, QLineEdit **field) {
        auto *block = new QWidget(content);
        auto *stack = new QVBoxLayout(block);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        stack->addWidget(RequirementsForm::fieldLabel(label, block));
        stack->addWidget(RequirementsForm::outlinedLineEdit(
            placeholder, font, 10, 8, 6, [] { return Theme::border(); }, field, block));
        layout->addWidget(block);
    };
    // Only the family is taken from the monospaced font; the other properties stay those of the
    // form font.
    QFont keyFont = Painting::font(13);
    keyFont.setFamily(Fonts::monospaced(13).family());
    group(QStringLiteral("项目短标识 (Key，用作任务编号前缀，如 DEV, PROJ, APP)"),
        QStringLiteral("如 DEV, PROJ, APP..."), keyFont, &m_key);
    group(QStringLiteral("项目完整名称"), QStringLiteral("如 个人效率工作台、核心服务系统..."),
        Painting::font(13), &m_name);
    group(QStringLiteral("项目定位与描述"), QStringLiteral("简要阐述此项目的研发职责..."),
        Painting::font(13), &m_description);

    auto *colorBlock = new QWidget(content);
    auto *colorStack = new QVBoxLayout(colorBlock);
    colorStack->setContentsMargins(0, 0, 0, 0);
    colorStack->setSpacing(8);
    colorStack->addWidget(RequirementsForm::fieldLabel(QStringLiteral("项目主题色"), colorBlock));
    m_swatches = new QWidget(colorBlock);
    auto *swatches = new QHBoxLayout(m_swatches);
    swatches->setContentsMargins(0, 0, 0, 0);
    swatches->setSpacing(12);
    for (const QString &hex : availableColors()) {
        // hex is captured by value because the paint and click handlers outlive the loop.
        auto *swatch = new PaintedButton(
            QSize(22, 22),
            [this, hex](QPainter &painter, const QRectF &rect, bool) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(hex));
                painter.drawEllipse(rect);
                if (m_color == hex) {
                    // The ring is inset by half its pen width so that the stroke stays inside the
                    // disc: in a 22 wide rect the ellipse is 19.5 wide, and the 2.5 pen brings its
                    // outer edge back to 22.
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(QColor(0, 0, 0, 102), 2.5));
                    painter.drawEllipse(rect.adjusted(1.25, 1.25, -1.25, -1.25));
                }
            },
            m_swatches);
        swatch->setObjectName(hex);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { selectColor(hex); });
        swatches->addWidget(swatch);
    }
    swatches->addStretch(1);
    colorStack->addWidget(m_swatches);
    layout->addWidget(colorBlock);
    layout->addStretch(1);
    setContent(content);

    m_footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("创建项目"), true, false, {}, [this] { create(); },
        this);
    setFooter(m_footer);
    // The description may stay empty, so its edits don't affect the button.
    for (QLineEdit *field : { m_key, m_name })
        connect(field, &QLineEdit::textChanged, this,
            [this] { m_footer->setConfirmDisabled(isIncomplete()); });
}

// Repaints every swatch, since the old one must lose its ring and the new one gain it. hex isn't
// checked against availableColors(); another value is kept, but no swatch shows a ring.
void NewProjectSheet::selectColor(const QString &hex)
{
    m_color = hex;
    m_swatches->update();
    for (QWidget *child : m_swatches->findChildren<QWidget *>())
        child->update();
}

// Trims with the same function as create(), so the button and the check there agree on what counts
// as empty.
bool NewProjectSheet::isIncomplete() const
{
    return RequirementsViewModel::trimmedFormText(m_key->text()).isEmpty()
        || RequirementsViewModel::trimmedFormText(m_name->text()).isEmpty();
}

// Checks key and name again because it can be called without the footer button. A key typed as "
// dev " is stored as "DEV". Returns false, with the sheet still open, if either is empty or the
// view model refuses.
bool NewProjectSheet::create()
{
    const QString key = RequirementsViewModel::trimmedFormText(m_key->text()).toUpper();
    const QString name = RequirementsViewModel::trimmedFormText(m_name->text());
    if (key.isEmpty() || name.isEmpty())
        return false;
    const bool created = m_viewModel.createProject(key, name, m_description->text(), m_color);
    if (created)
        accept();
    return created;
}
