/*
 * Fills the sheet template with a wrapped message and a two-button footer. sheetOptions maps the
 * caller's options to the template's before the base is constructed; the constructor then adds
 * content and footer and fixes the height from the finished layout, so that step has to come last.
 * The footer's confirm callback is the one place here that emits confirmed().
 */
#include "core/ui/ConfirmationSheet.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"

#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kWidth = 400;
constexpr int kContentPadding = 20;
constexpr qreal kMessageFontSize = 13;

// Measuring and painting both take the font from here; with different fonts the text would not fit
// the height reserved for it.
QFont messageFont()
{
    return Painting::font(kMessageFontSize);
}

// The explanation, wrapped to the sheet's width.
class MessageText final : public QWidget
{
public:
    MessageText(const QString &text, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        Painting::repaintOnThemeChange(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Rounded up, because a fraction cut off would clip the last line.
        return int(std::ceil(Painting::wrappedTextSize(m_text, messageFont(), width).height()));
    }
    QSize sizeHint() const override
    {
        // 400 - 2 - 2 * 20 gives 358, the width at which the preferred height is measured.
        const int width = kWidth - 2 - 2 * kContentPadding;
        return QSize(width, heightForWidth(width));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Painting::paintWrappedText(
            painter, QRectF(rect()), m_text, messageFont(), Theme::textSecondary());
    }

private:
    QString m_text;
};

SheetModalTemplate::Options sheetOptions(const ConfirmationSheet::Options &options)
{
    SheetModalTemplate::Options sheet;
    sheet.title = options.title;
    sheet.icon = QStringLiteral("exclamationmark.triangle.fill");
    sheet.width = kWidth;
    // The constructor makes the sheet as high as its content needs, so nothing is left to scroll.
    sheet.isScrollable = false;
    sheet.contentPadding = kContentPadding;
    return sheet;
}

} // namespace

ConfirmationSheet::ConfirmationSheet(const Options &options, QWidget *parent)
    : SheetModalTemplate(sheetOptions(options), parent)
    , m_message(options.message)
{
    // The sheet deletes itself once closed, so it must be created with new, and a caller's plain
    // pointer to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setContent(new MessageText(options.message, this));
    m_buttons = new StandardModalFooter(
        options.cancelTitle, options.confirmTitle, false, true, {}, [this] {
            // Emitted before accept(), so directly connected slots run while the sheet is still
            // open and can read message().
            emit confirmed();
            accept();
        });
    setFooter(m_buttons);
    // The footer makes its confirm button the default; here only where Return confirms. Neither
    // button is an auto-default, so the focus alone never gives Return to one.
    confirmButton()->setDefault(options.returnConfirms);
    // As high as the header, the wrapped explanation and the footer need.
    setFixedHeight(layout()->totalHeightForWidth(kWidth));
}

QPushButton *ConfirmationSheet::cancelButton() const
{
    return m_buttons->cancelButton();
}

QPushButton *ConfirmationSheet::confirmButton() const
{
    return m_buttons->confirmButton();
}
