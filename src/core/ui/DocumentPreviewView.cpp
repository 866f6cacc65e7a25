/*
 * Shows a document by converting it to PDF and handing the result to a PDF session, with four
 * stacked pages for the possible states. setUrl() starts the work; the converter's callback and
 * the session's changed signal report progress. Both end in refresh(), which alone picks the
 * visible page from the url, the errors and the loading flags. Code that changes one of these has
 * to call it afterwards.
 */
#include "core/ui/DocumentPreviewView.h"

#include "core/Theme.h"
#include "core/documents/OfficeDocumentConverter.h"
#include "core/documents/PdfPreviewSession.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/Painting.h"
#include "core/ui/PdfPagesView.h"
#include "platform/RegularFile.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The ground and the texts on it keep their light look in both appearances.
QColor ground()
{
    return QColor::fromRgbF(0.96f, 0.96f, 0.96f);
}

QColor inkOnGround()
{
    return QColor(0x55, 0x55, 0x55);
}

class Ground final : public QWidget
{
public:
    explicit Ground(QWidget *parent)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ground()); }
};

class WarningSymbol final : public QWidget
{
public:
    explicit WarningSymbol(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(36, 36);
        // The ground stays the same in both appearances, but the warning colour comes from the
        // theme, so this widget has to follow theme changes.
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(
            painter, QRectF(rect()), QStringLiteral("exclamationmark.triangle"), Theme::warning());
    }
};

QLabel *inkLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Painting::font(12));
    // The colour is set on the label itself, for all palette groups, so a dark appearance cannot
    // put light text on the light ground.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, inkOnGround());
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

DocumentPreviewView::DocumentPreviewView(QWidget *parent)
    : DocumentPreviewView(OfficeDocumentConverter::shared(), parent)
{ }

// The converter is kept by reference and used again in the destructor, so it must outlive the
// view.
DocumentPreviewView::DocumentPreviewView(OfficeDocumentConverter &converter, QWidget *parent)
    : QWidget(parent)
    , m_converter(converter)
    , m_session(new PdfPreviewSession(this))
{
    m_stack = new QStackedLayout(this);
    m_blank = new Ground(this);
    // The first widget added to a stacked layout becomes the current one, so shown() starts as
    // nothing.
    m_stack->addWidget(m_blank);

    m_converting = new Ground(this);
    auto *converting = new QVBoxLayout(m_converting);
    converting->addStretch(1);
    auto *spinner = new ActivitySpinner(1.5, m_converting);
    spinner->setColor(inkOnGround);
    converting->addWidget(spinner, 0, Qt::AlignCenter);
    converting->addSpacing(8);
    converting->addWidget(inkLabel(QStringLiteral("正在生成文档预览..."), m_converting));
    converting->addStretch(1);
    m_stack->addWidget(m_converting);

    m_pages = new PdfPagesView(*m_session, this);
    m_stack->addWidget(m_pages);

    m_messageView = new Ground(this);
    auto *message = new QVBoxLayout(m_messageView);
    message->setContentsMargins(32, 0, 32, 0);
    message->addStretch(1);
    message->addWidget(new WarningSymbol(m_messageView), 0, Qt::AlignCenter);
    message->addSpacing(12);
    m_message = inkLabel(QString(), m_messageView);
    m_message->setWordWrap(true);
    message->addWidget(m_message);
    message->addStretch(1);
    m_stack->addWidget(m_messageView);

    connect(m_session, &PdfPreviewSession::changed, this, [this] { refresh(); });
    refresh();
}

DocumentPreviewView::~DocumentPreviewView()
{
    // A conversion still running for this view is stopped with it.
    m_converter.cancel(this);
}

void DocumentPreviewView::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    // The old conversion, its error and the old PDF are dropped before new work starts. The url is
    // already the new one and the error already empty when the session closes, so a refresh
    // triggered by that cannot bring back the old message.
    m_converter.cancel(this);
    m_conversionError.clear();
    m_session->close();
    // Set before convert() is called: if the result were delivered during that call, setting it
    // afterwards would leave the spinner up for good. A url that is not a local file, an empty one
    // included, converts nothing and shows the blank page.
    m_isConverting = url.isLocalFile();
    if (m_isConverting) {
        m_converter.convert(RegularFile::localPath(url), this,
            [this, url](const OfficeDocumentConverter::Result &result) {
                // Only for the file still shown.
                if (url != m_url)
                    return;
                m_isConverting = false;
                // Success only starts the session; from here its own loading state and error
                // decide what refresh() shows.
                if (result.error.isEmpty())
                    m_session->open(result.pdfPath);
                else
                    m_conversionError = result.error;
                refresh();
            });
    }
    refresh();
}

// Read back from the stack rather than stored, so it cannot disagree with the page on screen.
DocumentPreviewView::Shown DocumentPreviewView::shown() const
{
    const QWidget *current = m_stack->currentWidget();
    if (current == m_converting)
        return Shown::converting;
    if (current == m_pages)
        return Shown::pages;
    if (current == m_messageView)
        return Shown::message;
    return Shown::nothing;
}

QString DocumentPreviewView::message() const
{
    return shown() == Shown::message ? m_message->text() : QString();
}

void DocumentPreviewView::refresh()
{
    // Taken before the stack switches, so the signal goes out only when a different page came up.
    const Shown before = shown();
    const QString error
        = m_conversionError.isEmpty() ? m_session->errorMessage() : m_conversionError;
    // The order sets the priority: no local file, then an error, then work in progress, then the
    // pages. When a conversion ends, m_isConverting is false but the session may still be loading,
    // so the spinner stays until the PDF is ready and does not give way to empty pages in between.
    if (!m_url.isLocalFile()) {
        m_stack->setCurrentWidget(m_blank);
    } else if (!error.isEmpty()) {
        m_message->setText(error);
        m_stack->setCurrentWidget(m_messageView);
    } else if (m_isConverting || m_session->isLoading()) {
        m_stack->setCurrentWidget(m_converting);
    } else {
        m_stack->setCurrentWidget(m_pages);
    }
    if (shown() != before)
        emit shownChanged();
}
