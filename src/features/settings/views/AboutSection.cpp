/*
 * Builds the about section from a header card, a card of other works and a footer with links to
 * the legal documents. Clicks on the header's icon feed a LaboratoryUnlockCounter: its hints
 * appear in the section's own toast, and the unlocking click runs the callback given to the
 * constructor or, without one, opens a message box. The toast floats outside the layout, so it is
 * sized and placed by hand whenever its message or the section's size changes. Message box and
 * document sheet open without blocking and delete themselves when closed.
 */
#include "features/settings/views/AboutSection.h"

#include "core/ui/SettingsCard.h"
#include "features/settings/AboutTexts.h"
#include "features/settings/views/AboutParts.h"
#include "features/settings/views/LegalDocumentSheet.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

namespace {

// The privacy promise under the version line: a shield, "100% 离线与隐私保护" and the local-data
// line, on a green capsule.
class PrivacyPromise final : public QWidget
{
public:
    explicit PrivacyPromise(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
        // The texts do not change, so the size is worked out once here.
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        const qreal width = 12 + 12 + 6 + Painting::textSize(kTitle(), titleFont()).width() + 6
            + Painting::textSize(kLine(), lineFont()).width() + 12;
        return QSize(int(std::ceil(width)), 28);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor green = SettingsColors::green();
        painter.setPen(QPen(Painting::withOpacity(green, 0.2), 0.8));
        painter.setBrush(Painting::withOpacity(green, 0.08));
        // A radius of half the height turns both ends into half circles.
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        qreal x = 12;
        // The shield in the green-to-mint gradient: drawn green, then mint over its lower half.
        const QRectF shield(x, height() / 2.0 - 6, 12, 12);
        Painting::paintSymbol(painter, shield, QStringLiteral("lock.shield.fill"), green);
        // Saved so that neither the clip nor the opacity of 0.6 carries over to the texts.
        painter.save();
        painter.setClipRect(QRectF(shield.left(), shield.center().y(), 12, 6));
        painter.setOpacity(0.6);
        Painting::paintSymbol(
            painter, shield, QStringLiteral("lock.shield.fill"), SettingsColors::mint());
        painter.restore();
        x += 12 + 6;
        painter.setFont(titleFont());
        painter.setPen(Painting::withOpacity(Theme::textPrimary(), 0.88));
        const qreal titleWidth = Painting::textSize(kTitle(), titleFont()).width();
        // One pixel more than measured, so that rounding does not cut the last character.
        painter.drawText(
            QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, kTitle());
        x += titleWidth + 6;
        painter.setFont(lineFont());
        painter.setPen(Theme::textSecondary());
        painter.drawText(
            QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, kLine());
    }

private:
    static QString kTitle() { return QStringLiteral("100% 离线与隐私保护"); }
    static QString kLine()
    {
        return QStringLiteral("· 所有数据均保存在本地电脑，绝不上报任何隐私");
    }
    static QFont titleFont() { return Painting::font(11, QFont::DemiBold); }
    static QFont lineFont() { return Painting::font(11); }
};

// The section's own toast: a check mark and the message on a translucent capsule.
class SectionToast final : public QWidget
{
public:
    explicit SectionToast(QWidget *parent)
        : QWidget(parent)
    {
        // Clicks pass through the toast to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("aboutSectionToast"));
        // A child that was not hidden explicitly would appear together with its parent, before
        // there is a message.
        hide();
    }

    void setMessage(const QString &message)
    {
        m_message = message;
        const qreal width = 14 + 14 + 6 + Painting::textSize(message, font()).width() + 14;
        // The widget is larger than its capsule to leave room for the shadow: 8 on either side
        // makes 16, and 4 above with 10 below makes 14. paintEvent() takes the same margins off
        // again, which leaves a capsule 30 high.
        resize(int(std::ceil(width)) + 16, 30 + 14);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = QRectF(rect()).adjusted(8, 4, -8, -10);
        Painting::paintShadow(
            painter, capsule, capsule.height() / 2, { QColor(0, 0, 0, 46), 8, QPointF(0, 3) });
        painter.setPen(QPen(QColor(255, 255, 255, 89), 0.8));
        painter.setBrush(Painting::withOpacity(Theme::cardBackground(), 0.92));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        Painting::paintSymbol(painter,
            QRectF(capsule.left() + 14, capsule.center().y() - 7, 14, 14),
            QStringLiteral("checkmark.circle.fill"), SettingsColors::green());
        painter.setFont(font());
        painter.setPen(Theme::textPrimary());
        // The text starts after padding, symbol and gap, 14 + 14 + 6 = 34 from the capsule's left
        // end.
        painter.drawText(
            capsule.adjusted(14 + 14 + 6, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter, m_message);
    }

private:
    // Hides QWidget::font(), so that measuring in setMessage() and drawing in paintEvent() use the
    // same font.
    static QFont font() { return Painting::font(11, QFont::Medium); }
    QString m_message;
};

// A card of the about section: the card background, a 14-point rounded outline and a faint
// shadow.
class AboutCard final : public QWidget
{
public:
    explicit AboutCard(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lowest 3 pixels stay free for the shadow. Layouts inside such a card add them to the
        // bottom margin: 23 against 20 at the top of the header, 19 against 16 for the other
        // works.
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0, 0, 0, -3), 14,
            Theme::cardBackground(), Theme::strongBorder(), 1,
            { QColor(0, 0, 0, 8), 5, QPointF(0, 2) });
    }
};

} // namespace

// An empty callback is allowed and leads to the message box in handleIconTap(). An empty clock is
// allowed too, as the counter then uses the system time.
AboutSection::AboutSection(
    std::function<void()> onUnlockLaboratory, QWidget *parent, LaboratoryUnlockCounter::Clock clock)
    : QWidget(parent)
    , m_onUnlockLaboratory(std::move(onUnlockLaboratory))
    , m_counter(std::move(clock))
{
    setObjectName(QStringLiteral("aboutSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *header = new AboutCard(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 20, 16, 23);
    headerLayout->setSpacing(12);
    m_iconButton = new AboutIconButton(header);
    // Counts completed clicks; a press released outside the icon is no click and does not count.
    connect(m_iconButton, &QAbstractButton::clicked, this, &AboutSection::handleIconTap);
    headerLayout->addWidget(m_iconButton, 0, Qt::AlignHCenter);
    QFont nameFont = Painting::font(20, QFont::Bold);
    headerLayout->addWidget(
        Painting::themedLabel(
            QStringLiteral("Kelo"), nameFont, [] { return Theme::textPrimary(); }, header),
        0, Qt::AlignHCenter);
    QFont versionFont = Painting::font(11);
    // The second family is the generic fallback for systems where the first is not installed.
    versionFont.setFamilies({ QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace") });
    QLabel *version = Painting::themedLabel(
        AboutTexts::versionLine(), versionFont,
        [] { return Painting::withOpacity(Theme::textSecondary(), 0.8); }, header);
    version->setObjectName(QStringLiteral("aboutVersion"));
    headerLayout->addWidget(version, 0, Qt::AlignHCenter);
    headerLayout->addSpacing(4);
    headerLayout->addWidget(new PrivacyPromise(header), 0, Qt::AlignHCenter);
    layout->addWidget(header);

    const QList<AboutTexts::OtherWork> works = AboutTexts::otherWorks();
    m_otherWorksCard = new AboutCard(this);
    m_otherWorksCard->setObjectName(QStringLiteral("otherWorksCard"));
    auto *worksLayout = new QVBoxLayout(m_otherWorksCard);
    worksLayout->setContentsMargins(16, 16, 16, 19);
    worksLayout->setSpacing(14);
    auto *worksHeading = new QHBoxLayout;
    worksHeading->addWidget(Painting::themedLabel(
        QStringLiteral("我的其它作品"), Painting::font(13, QFont::DemiBold),
        [] { return Theme::textPrimary(); }, m_otherWorksCard));
    worksHeading->addStretch(1);
    worksHeading->addWidget(Painting::themedLabel(
        QStringLiteral("官方发布"), Painting::font(11),
        [] { return Painting::withOpacity(Theme::textSecondary(), 0.7); }, m_otherWorksCard));
    worksLayout->addLayout(worksHeading);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // Two cards to a row: the third work, i = 2, lands in row 1, column 0.
    for (qsizetype i = 0; i < works.size(); ++i)
        grid->addWidget(new OtherWorkCard(works[i], m_otherWorksCard), int(i / 2), int(i % 2));
    worksLayout->addLayout(grid);
    // A hidden widget takes no space in the layout, so without works the footer moves up below the
    // header.
    m_otherWorksCard->setVisible(!works.isEmpty());
    layout->addWidget(m_otherWorksCard);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 4, 0, 12);
    footerLayout->setSpacing(10);
    auto *links = new QHBoxLayout;
    links->setContentsMargins(6, 2, 6, 2);
    links->setSpacing(3);
    // This stretch and the one after the links share the spare width equally, which centres the
    // links.
    links->addStretch(1);
    m_agreementLink = new FooterLinkButton(
        QStringLiteral("用户协议"), QStringLiteral("doc.text.fill"), SettingsColors::blue(),
        [this] { openDocument(QStringLiteral("agreement")); }, footer);
    m_privacyLink = new FooterLinkButton(
        QStringLiteral("隐私政策"), QStringLiteral("hand.raised.fill"), SettingsColors::green(),
        [this] { openDocument(QStringLiteral("privacy")); }, footer);
    links->addWidget(m_agreementLink);
    links->addWidget(Painting::themedLabel(
        QStringLiteral("·"), Painting::font(11, QFont::Bold),
        [] { return Painting::withOpacity(Theme::textTertiary(), 0.5); }, footer));
    links->addWidget(m_privacyLink);
    links->addStretch(1);
    footerLayout->addLayout(links);
    auto *makerLines = new QVBoxLayout;
    makerLines->setSpacing(4);
    for (const QString &line : AboutTexts::makerLines()) {
        makerLines->addWidget(
            Painting::themedLabel(
                line, Painting::font(10), [] { return Theme::textTertiary(); }, footer),
            0, Qt::AlignHCenter);
    }
    footerLayout->addLayout(makerLines);
    layout->addWidget(footer);

    // Not added to the layout, since it has to float over the content without pushing it aside.
    // Being made last, it also starts on top of its siblings.
    m_toast = new SectionToast(this);
}

// Gives null when no sheet is open. The sheet deletes itself on closing, so callers should ask
// again instead of keeping the pointer.
LegalDocumentSheet *AboutSection::sheet() const
{
    return m_sheet.data();
}

QMessageBox *AboutSection::alert() const
{
    return m_alert.data();
}

void AboutSection::handleIconTap()
{
    const LaboratoryUnlockCounter::Tap tap = m_counter.tap();
    if (tap.unlocked) {
        // Removes the last countdown hint at once; otherwise it would still ask for one more click
        // after the unlocking.
        setToastMessage(QString());
        if (m_onUnlockLaboratory) {
            m_onUnlockLaboratory();
        } else {
            // Created on the heap because open() returns immediately; a box on the stack would be
            // destroyed while still on screen.
            m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("🎉 开发者模式已激活"),
                QStringLiteral("感谢您对独立开发者的认可与厚爱！\n"
                               "Kelo 将始终坚守纯净、无内购广告、零隐私上报的极简离线原则。"),
                QMessageBox::NoButton, window());
            m_alert->setObjectName(QStringLiteral("laboratoryEasterEggAlert"));
            // The reject role lets the Escape key close the box as this button does.
            m_alert->addButton(QStringLiteral("好棒"), QMessageBox::RejectRole);
            m_alert->setAttribute(Qt::WA_DeleteOnClose);
            m_alert->open();
        }
        return;
    }
    if (!tap.hint.isEmpty())
        showToast(tap.hint);
}

void AboutSection::showToast(const QString &message)
{
    setToastMessage(message);
    // Each toast starts its own timer, which remembers its message. If the hint for 4 clicks has
    // given way to the one for 3, the first timer finds another message and leaves it alone.
    // Passing this as context drops the call if the section is destroyed first.
    QTimer::singleShot(toastDurationMs, this, [this, message] {
        if (m_toastMessage == message)
            setToastMessage(QString());
    });
}

void AboutSection::setToastMessage(const QString &message)
{
    // An unchanged message causes neither a new layout of the toast nor a toastChanged signal.
    // This also makes clearing harmless when nothing is shown.
    if (message == m_toastMessage)
        return;
    m_toastMessage = message;
    // The cast holds because the constructor stores a SectionToast in m_toast; another widget type
    // there would break it.
    auto *toast = static_cast<SectionToast *>(m_toast);
    if (message.isEmpty()) {
        toast->hide();
    } else {
        // The order matters: setMessage() resizes the toast to the text, and placeToast() needs
        // that width to centre it. Raising it keeps it above the cards.
        toast->setMessage(message);
        placeToast();
        toast->show();
        toast->raise();
    }
    emit toastChanged();
}

void AboutSection::placeToast()
{
    // Adding 10 makes up for the shadow margin below the capsule, so the capsule itself ends 24
    // above the section's bottom. In a section 600 high the 44-high toast goes to y = 600 - 24 -
    // 44 + 10 = 542, and its capsule ends at 576.
    m_toast->move((width() - m_toast->width()) / 2, height() - 24 - m_toast->height() + 10);
}

void AboutSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout moves the toast, so it would stay at its old position when the section changes
    // size.
    placeToast();
}

void AboutSection::openDocument(const QString &fileName)
{
    // Closing the earlier sheet first keeps a second link from stacking another sheet on top of
    // it.
    if (m_sheet)
        m_sheet->close();
    const LegalDocument document = LegalDocuments::fromFileName(fileName);
    // The document found from the name supplies the title, while the sheet receives the name
    // itself. The window is the parent, so the sheet belongs to the whole window and not just to
    // this section.
    m_sheet = new LegalDocumentSheet(LegalDocuments::sheetTitle(document), fileName, window());
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}
