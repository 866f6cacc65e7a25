/*
 * Shows one legal document as HTML in a text browser placed as the sheet's content. The
 * constructor makes the browser transparent and then calls load(), which builds the page for the
 * current appearance. Each theme change runs load() again, so the HTML, the style rules and the
 * palette are all set anew together.
 */
#include "features/settings/views/LegalDocumentSheet.h"

#include "features/settings/AboutTexts.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QTextBrowser>

LegalDocumentSheet::LegalDocumentSheet(
    const QString &title, const QString &fileName, QWidget *parent)
    : SheetModalTemplate({ .title = title,
                             .icon = QString(),
                             .width = 580,
                             .height = 500,
                             .isScrollable = false,
                             .contentPadding = 0 },
        parent)
    , m_fileName(fileName)
{
    setObjectName(QStringLiteral("legalDocumentSheet_") + fileName);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("legalDocumentBrowser"));
    m_browser->setFrameShape(QFrame::NoFrame);
    // A click on a link does not load its target into the browser, so the document stays in view.
    m_browser->setOpenLinks(false);
    // The page paints nothing of its own: the sheet's card shows through.
    m_browser->setAttribute(Qt::WA_TranslucentBackground);
    m_browser->viewport()->setAutoFillBackground(false);
    m_browser->setAutoFillBackground(false);
    m_browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    m_browser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContent(m_browser);
    load();
    Painting::onThemeChange(m_browser, [this] { load(); });
}

void LegalDocumentSheet::load()
{
    const bool dark = Theme::isDark();
    QTextDocument *document = m_browser->document();
    // The style sheet and the default font are set before setHtml(), because the rules take effect
    // while the HTML is parsed.
    document->setDefaultStyleSheet(LegalDocuments::styleSheet(dark));
    document->setDocumentMargin(24);
    QFont font = Painting::font(13);
    document->setDefaultFont(font);
    // The rules also inside the page: the text browser then applies them to the headings too.
    QString html = LegalDocuments::html(m_fileName);
    // If the page has no closing head tag, nothing is replaced and just the default style sheet
    // set above remains.
    html.replace(QStringLiteral("</head>"),
        QStringLiteral("<style>") + LegalDocuments::styleSheet(dark)
            + QStringLiteral("</style></head>"));
    m_browser->setHtml(html);
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Text, QColor(dark ? "#E4E4E8" : "#2D261E"));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_browser->setPalette(palette);
}
