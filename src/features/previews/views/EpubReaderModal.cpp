/*
 * Shows an EPUB book in a card over the window, with a contents sidebar, a chapter pane, type
 * settings and chapter stepping. The session holds the book, the current chapter and the reading
 * settings. Buttons, keys, contents rows and links call the session, its changed signal requests a
 * refresh, and refresh() copies the new state into the widgets. Many parts are painted from
 * functions that read the session while painting, so a change of state needs a repaint rather than
 * a new widget. The session has to exist before the header, body and footer are made, and all
 * three before the first refresh().
 */
#include "features/previews/views/EpubReaderModal.h"

#include "features/previews/PreviewsViewModel.h"
#include "features/previews/epub/EpubChapterModule.h"
#include "features/previews/epub/EpubReaderSession.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/images/ImageDecoder.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/FilledWidget.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/Popover.h"
#include "core/ui/TransparentScrollArea.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The reader's own accent, used at full strength for text, symbols and borders, and through
// withAlpha() for the tints behind them.
const QColor kEpubColor = QColor(0x8E, 0x24, 0xAA);

// Replaces the alpha instead of multiplying it, so a colour that was already translucent ends at
// exactly the given value. The colour comes in by value, which leaves shared ones such as
// kEpubColor unchanged.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QFont monoFont(qreal size, QFont::Weight weight)
{
    return PreviewPieces::monospaced(size, weight);
}

// The common look of the small chips beside the title. It returns a plain value, so a caller can
// still alter one property, as the format badge does with a bolder font.
Painting::Capsule chipLook(const QString &text, const QColor &color, const QColor &fill)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = monoFont(10, QFont::DemiBold);
    capsule.padding = QMarginsF(5, 1.5, 5, 1.5);
    capsule.radius = 4;
    capsule.textColor = color;
    capsule.fill = fill;
    return capsule;
}

// A line of one pixel, drawn by filling the widget's background with the border colour. Without
// the auto-fill flag the palette's window colour would not be painted.
QFrame *readerDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::border());
    line->setPalette(palette);
    return line;
}

// The reading settings: size, page colours and font family, written into the session.
class EpubSettingsPopover final : public Popover
{
public:
    // Keeps a reference to the session, not a copy, so the session must outlive the card. The
    // controls write into it at once and there is no apply step. The changed signal brings the
    // result back, so the A- and A+ buttons also move the slider and the number without knowing
    // about them.
    EpubSettingsPopover(EpubReaderSession &session, QWidget *parent)
        : Popover(parent)
        , m_session(session)
    {
        setCardWidth(290);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(14);
        column->addWidget(PreviewPieces::label(
            QStringLiteral("阅读与排版偏好"), Painting::font(13, QFont::Bold),
            [] { return Theme::textPrimary(); }, this));
        column->addWidget(readerDivider(this));

        auto *sizeGroup = new QVBoxLayout;
        sizeGroup->setSpacing(6);
        auto *sizeRow = new QHBoxLayout;
        sizeRow->addWidget(PreviewPieces::label(
            QStringLiteral("字号大小"), Painting::font(12), [] { return Theme::textSecondary(); },
            this));
        sizeRow->addStretch(1);
        m_sizeText = PreviewPieces::label(
            session.fontSizeText(), monoFont(11, QFont::DemiBold),
            [] { return Theme::textPrimary(); }, this);
        sizeRow->addWidget(m_sizeText);
        sizeGroup->addLayout(sizeRow);
        auto *sliderRow = new QHBoxLayout;
        sliderRow->setSpacing(8);
        // The text and size are captured by value because the painter runs long after this
        // constructor, and its arguments, are gone.
        const auto stepButton = [this](const QString &text, qreal size) {
            auto *button = new PaintedButton(
                QSize(32, 26),
                [text, size](QPainter &painter, const QRectF &rect, bool) {
                    Painting::Capsule capsule = Painting::textCapsule(
                        text, Painting::font(size, QFont::Bold), Theme::textPrimary());
                    capsule.fill = Theme::mutedSurface();
                    capsule.radius = 4;
                    Painting::paintCapsule(painter, rect, capsule);
                },
                this);
            return button;
        };
        PaintedButton *smaller = stepButton(QStringLiteral("A-"), 12);
        connect(smaller, &PaintedButton::clicked, this, [this] { m_session.decreaseFontSize(); });
        sliderRow->addWidget(smaller);
        m_slider = new QSlider(Qt::Horizontal, this);
        // The slider moves in whole steps between the session's own limits, so dragging cannot ask
        // for a size outside them.
        m_slider->setRange(
            int(EpubReaderSession::minimumFontSize), int(EpubReaderSession::maximumFontSize));
        m_slider->setSingleStep(1);
        m_slider->setPageStep(1);
        // Set before valueChanged is connected, so that opening the card does not write the size
        // back into the session.
        m_slider->setValue(int(session.fontSize()));
        connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { m_session.setFontSize(value); });
        sliderRow->addWidget(m_slider, 1);
        PaintedButton *larger = stepButton(QStringLiteral("A+"), 14);
        connect(larger, &PaintedButton::clicked, this, [this] { m_session.increaseFontSize(); });
        sliderRow->addWidget(larger);
        sizeGroup->addLayout(sliderRow);
        column->addLayout(sizeGroup);

        auto *themeGroup = new QVBoxLayout;
        themeGroup->setSpacing(6);
        themeGroup->addWidget(PreviewPieces::label(
            QStringLiteral("页面配色"), Painting::font(12), [] { return Theme::textSecondary(); },
            this));
        // Two rows of two: the four names do not fit the card's width side by side.
        auto *swatches = new QGridLayout;
        swatches->setSpacing(8);
        for (const EpubReaderTheme theme : EnumText::values<EpubReaderTheme>()) {
            // The capsule is made again for each paint and compares its theme with the session's,
            // so choosing another swatch needs no bookkeeping here: the old one loses its border
            // and the new one gains it at the next repaint.
            auto *swatch = PaintedButton::forCapsule(
                [this, theme] {
                    const bool current = m_session.theme() == theme;
                    Painting::Capsule capsule;
                    capsule.text = EnumText::label(theme);
                    capsule.font = Painting::font(11);
                    capsule.symbol = QStringLiteral("circle.fill");
                    capsule.symbolSize = 14;
                    capsule.symbolColor = colorFromHex(EpubReaderThemes::cssBackground(theme));
                    capsule.spacing = 4;
                    capsule.padding = QMarginsF(6, 5, 6, 5);
                    capsule.radius = 6;
                    capsule.textColor = Theme::textPrimary();
                    capsule.fill = current ? withAlpha(kEpubColor, 0.15) : Theme::mutedSurface();
                    capsule.border = current ? kEpubColor : QColor(Qt::transparent);
                    capsule.borderWidth = current ? 1.5 : 0;
                    return capsule;
                },
                this);
            swatch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(swatch, &PaintedButton::clicked, this,
                [this, theme] { m_session.selectTheme(theme); });
            // The position in the list of values gives the cell: index 2 goes to row 1, column 0,
            // and index 3 to row 1, column 1.
            const int index = int(EnumText::values<EpubReaderTheme>().indexOf(theme));
            swatches->addWidget(swatch, index / 2, index % 2);
        }
        themeGroup->addLayout(swatches);
        column->addLayout(themeGroup);

        auto *fontGroup = new QVBoxLayout;
        fontGroup->setSpacing(6);
        fontGroup->addWidget(PreviewPieces::label(
            QStringLiteral("字体系列"), Painting::font(12), [] { return Theme::textSecondary(); },
            this));
        // The box is filled and set to the current family before its signal is connected. Adding
        // the first item to an empty combo box already changes its index, which would otherwise
        // overwrite the session's family.
        m_fonts = new QComboBox(this);
        for (const EpubFontFamily family : EnumText::values<EpubFontFamily>())
            m_fonts->addItem(EnumText::label(family), int(family));
        // Uses the enum's number as a row index, while the handler below goes from row to family
        // through the list of values. The two agree as long as the families are numbered from 0 in
        // the order of that list.
        m_fonts->setCurrentIndex(int(session.fontFamily()));
        // The row is looked up with value(), so an index of -1, which a combo box reports when
        // nothing is selected, does not read outside the list.
        connect(m_fonts, &QComboBox::currentIndexChanged, this, [this](int index) {
            m_session.setFontFamily(EnumText::values<EpubFontFamily>().value(index));
        });
        fontGroup->addWidget(m_fonts);
        column->addLayout(fontGroup);

        // Runs for each change of the session, whether it came from this card or from elsewhere.
        connect(&session, &EpubReaderSession::changed, this, [this] {
            m_sizeText->setText(m_session.fontSizeText());
            // Moving the slider in code would emit valueChanged and send its whole number back to
            // the session. With a size of 16.5 the slider stands at 16, and without the blocker
            // that 16 would replace the real size.
            const QSignalBlocker blocker(m_slider);
            m_slider->setValue(int(m_session.fontSize()));
            // Repaints the card with its children, which is how the swatches pick up a newly
            // chosen theme.
            update();
        });
    }

private:
    EpubReaderSession &m_session;
    QLabel *m_sizeText = nullptr;
    QSlider *m_slider = nullptr;
    QComboBox *m_fonts = nullptr;
};

// Looks at the focus of the whole application, so a field in another window of the program counts
// too. With nothing focused the casts yield null and the answer is false.
bool isTextFieldFocused()
{
    QWidget *focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus)
        || qobject_cast<QPlainTextEdit *>(focus);
}

} // namespace

// Builds the parts in the order they depend on each other, starts the load, then refreshes
// directly so that the card shows the session's state at once instead of waiting for a requested
// refresh.
EpubReaderModal::EpubReaderModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previews(state.viewModel<PreviewsViewModel>())
{
    // Lets the widget take the keyboard focus by click or Tab, which keyPressEvent() depends on
    // when no child has it.
    setFocusPolicy(Qt::StrongFocus);
    EpubReaderSession::Hooks hooks;
    // The view model's callback is tested at each message, not once here, so it may be set or
    // cleared while the reader is open. Without one the message is dropped.
    hooks.showToast = [this](const QString &message, ToastKind kind) {
        if (m_previews.onShowToast)
            m_previews.onShowToast(message, kind);
    };
    m_session = new EpubReaderSession(m_previews.previewingEpubItem(), std::move(hooks), this);
    m_frame = PreviewCardFrame::fill(this,
        { QSize(980, 720), 0.35, 0.65, [] { return Theme::toolbarBackground(); },
            [] { return Theme::toolbarBackground(); } });
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { close(); });
    PreviewPieces::closeOnEscape(this, [this] { close(); });
    // Goes through m_refresh instead of calling refresh() from inside the signal. The connection
    // is made before loadBook(), so changes reported during the load are seen.
    connect(m_session, &EpubReaderSession::changed, this, [this] { m_refresh.request(); });
    m_session->loadBook();
    refresh();
}

EpubReaderModal::~EpubReaderModal() = default;

// Tells the view model that the EPUB preview is over and leaves the removal of this widget to
// others. The close button, the backdrop and Escape all end here.
void EpubReaderModal::close()
{
    m_previews.closePreview(PreviewKind::epub);
}

// Left and Right step through the chapters. The session decides what happens at the first and last
// chapter, as no bounds are tested here.
void EpubReaderModal::keyPressEvent(QKeyEvent *event)
{
    // Arrows pressed with a modifier are passed on, and so are those meant for a text field, where
    // they move the cursor.
    if (event->modifiers() == Qt::NoModifier && !isTextFieldFocused()) {
        if (event->key() == Qt::Key_Left) {
            m_session->goToPreviousChapter();
            return;
        }
        if (event->key() == Qt::Key_Right) {
            m_session->goToNextChapter();
            return;
        }
    }
    // The base class ignores the event, which lets it travel on to the parent. The two arrow cases
    // return before this, so an arrow that was used here goes no further.
    QWidget::keyPressEvent(event);
}

// Builds the header once; later changes reach it through refresh(). Without an item the title,
// badge, counter and author are not made, and refresh() tests m_title on behalf of all four. The
// buttons are made in either case, so refresh() can use them without a test.
QWidget *EpubReaderModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    auto *icon = new PaintedButton(
        QSize(24, 24),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(kEpubColor, 0.12));
            painter.drawEllipse(rect);
            Painting::paintCapsule(painter, rect,
                Painting::symbolCapsule(QStringLiteral("books.vertical.fill"), 13, kEpubColor));
        },
        header);
    // A PaintedButton that serves as a picture: with this attribute it takes no clicks or hover,
    // and the mouse reaches what lies beneath. The chips in the title row are treated the same
    // way.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);

    const std::optional<PreviewFile> item = m_session->item();
    if (item) {
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        m_title = PreviewPieces::label(
            m_session->headerTitle(), Painting::font(13, QFont::Bold),
            [] { return Theme::textPrimary(); }, header);
        // An explicit minimum replaces the one a label derives from its text, so a long title can
        // be squeezed down to 40 pixels instead of forcing the whole header wider.
        m_title->setMinimumWidth(40);
        titleRow->addWidget(m_title, 0);
        // Reads the format while painting, because it can change after the header is built. Its
        // width depends on that text, which is why refresh() updates its geometry as well as its
        // pixels.
        m_badge = PaintedButton::forCapsule(
            [this] {
                Painting::Capsule capsule
                    = chipLook(m_session->formatBadge(), kEpubColor, withAlpha(kEpubColor, 0.12));
                capsule.font = monoFont(10, QFont::Bold);
                return capsule;
            },
            header);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(m_badge, 0, Qt::AlignVCenter);
        m_counter = PaintedButton::forCapsule(
            [this] {
                return chipLook(
                    m_session->chapterCounter(), Theme::textSecondary(), Theme::mutedSurface());
            },
            header);
        m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(m_counter, 0, Qt::AlignVCenter);
        // The size belongs to the file and not to the parsed book, so its text is captured once
        // and refresh() has no need to touch this chip.
        auto *size = PaintedButton::forCapsule(
            [size = item->formattedSize()] {
                return chipLook(size, Theme::textSecondary(), Theme::mutedSurface());
            },
            header);
        size->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(size, 0, Qt::AlignVCenter);
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        // Starts empty, since the author is known only from a loaded book; refresh() fills it, or
        // hides it when the book names none.
        m_author = PreviewPieces::label(
            QString(), Painting::font(11), [] { return Theme::textSecondary(); }, header);
        texts->addWidget(m_author);
        row->addLayout(texts, 1);
    } else {
        row->addStretch(1);
    }

    m_sidebarButton = PaintedButton::forCapsule(
        [this] {
            const bool open = m_session->isSidebarOpen();
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("sidebar.left");
            capsule.symbolSize = 12;
            capsule.spacing = 4;
            capsule.text = open ? QStringLiteral("隐藏目录") : QStringLiteral("显示目录");
            capsule.font = Painting::font(11, QFont::Medium);
            capsule.padding = QMarginsF(8, 4, 8, 4);
            capsule.radius = 5;
            capsule.textColor = open ? kEpubColor : Theme::textPrimary();
            capsule.fill = open ? withAlpha(kEpubColor, 0.12) : Theme::mutedSurface();
            return capsule;
        },
        header);
    m_sidebarButton->setToolTip(QStringLiteral("展开或收起左侧目录大纲"));
    connect(m_sidebarButton, &PaintedButton::clicked, this, [this] { m_session->toggleSidebar(); });
    row->addWidget(m_sidebarButton);

    m_settingsButton = PreviewPieces::mutedButton(
        QStringLiteral("textformat.size"), QStringLiteral("排版与主题"), 11, 4,
        [] { return Theme::textPrimary(); }, header);
    connect(m_settingsButton, &PaintedButton::clicked, this, [this] { openSettings(); });
    row->addWidget(m_settingsButton);

    PaintedButton *open = PreviewPieces::mutedButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), 11, 3,
        [] { return Theme::textPrimary(); }, header);
    open->setToolTip(QStringLiteral("使用系统默认阅读器打开"));
    // Asks the session for the file at the moment of the click. With no file the click does
    // nothing.
    connect(open, &PaintedButton::clicked, this, [this] {
        if (const auto file = m_session->item())
            m_previews.openInDefaultApp(*file);
    });
    row->addWidget(open);

    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { close(); });
    row->addWidget(closeButton);
    return header;
}

// Works as a toggle: the first press opens the card and returns it, while a press with the card
// open closes it and returns null. Callers must therefore expect a null result.
QWidget *EpubReaderModal::openSettings()
{
    if (m_popover) {
        m_popover->close();
        return nullptr;
    }
    auto *popover = new EpubSettingsPopover(*m_session, this);
    // Closing the card also deletes it, so m_popover has to read as null afterwards for the next
    // press to open a new one.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover = popover;
    m_session->setSettingsPopoverOpen(true);
    // Tied to the card's destruction, so the flag is cleared however the card was closed. The
    // session is the context object and is captured directly: if it is destroyed first, as can
    // happen when the whole modal goes, Qt drops the connection and the function does not run.
    connect(popover, &QObject::destroyed, m_session,
        [session = m_session] { session->setSettingsPopoverOpen(false); });
    popover->showFor(m_settingsButton);
    return popover;
}

// Makes the three pages of the body up front: loading, error and reading. refresh() picks the one
// to show; until then the stack shows the loading page, as the first one added.
QWidget *EpubReaderModal::makeBody()
{
    auto *body = new QWidget;
    m_bodyStack = new QStackedLayout(body);

    m_loading = new QWidget(body);
    auto *loading = new QVBoxLayout(m_loading);
    loading->setSpacing(14);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(1.1, m_loading), 0, Qt::AlignHCenter);
    loading->addWidget(
        PreviewPieces::label(
            QStringLiteral("正在智能解压与高保真解析 EPUB 电子书..."),
            Painting::font(13, QFont::Medium), [] { return Theme::textSecondary(); }, m_loading),
        0, Qt::AlignHCenter);
    loading->addWidget(PreviewPieces::label(
                           QStringLiteral("支持 EPUB 2/3、多级目录大纲与相对排版样式自动还原"),
                           Painting::font(11), [] { return Theme::textTertiary(); }, m_loading),
        0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_bodyStack->addWidget(m_loading);

    m_error = new QWidget(body);
    auto *error = new QVBoxLayout(m_error);
    error->setSpacing(12);
    error->addStretch(1);
    error->addWidget(PreviewPieces::symbol(
                         QStringLiteral("exclamationmark.triangle.fill"), 36,
                         [] { return Theme::warning(); }, m_error),
        0, Qt::AlignHCenter);
    error->addWidget(PreviewPieces::label(
                         QStringLiteral("EPUB 解析提示"), Painting::font(14, QFont::Bold),
                         [] { return Theme::textPrimary(); }, m_error),
        0, Qt::AlignHCenter);
    // Left empty here; refresh() puts the session's message in before it brings this page forward.
    // The fixed width gives the word wrap a line length to work with.
    m_errorMessage = PreviewPieces::label(
        QString(), Painting::font(12), [] { return Theme::textSecondary(); }, m_error);
    m_errorMessage->setAlignment(Qt::AlignCenter);
    m_errorMessage->setWordWrap(true);
    m_errorMessage->setFixedWidth(420);
    error->addWidget(m_errorMessage, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *retry = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule = Painting::textCapsule(
                QStringLiteral("重试解析"), Painting::font(12, QFont::Medium), Qt::white);
            capsule.padding = QMarginsF(14, 6, 14, 6);
            capsule.radius = 6;
            capsule.fill = Theme::accent();
            return capsule;
        },
        m_error);
    // Starts the same load as the constructor did. The switch back to the loading page is not made
    // here but follows from the session's state in refresh().
    connect(retry, &PaintedButton::clicked, this, [this] { m_session->loadBook(); });
    buttons->addWidget(retry);
    if (m_session->item()) {
        auto *openButton = PaintedButton::forCapsule(
            [] {
                Painting::Capsule capsule
                    = Painting::textCapsule(QStringLiteral("用系统默认程序打开"),
                        Painting::font(12, QFont::Medium), Theme::textPrimary());
                capsule.padding = QMarginsF(14, 6, 14, 6);
                capsule.radius = 6;
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            m_error);
        connect(openButton, &PaintedButton::clicked, this, [this] {
            if (const auto file = m_session->item())
                m_previews.openInDefaultApp(*file);
        });
        buttons->addWidget(openButton);
    }
    buttons->addStretch(1);
    error->addSpacing(4);
    error->addLayout(buttons);
    error->addStretch(1);
    m_bodyStack->addWidget(m_error);

    m_reading = makeReadingView();
    m_bodyStack->addWidget(m_reading);
    return body;
}

// Makes the contents list and the chapter pane side by side. The list stays empty until
// rebuildSidebar() runs, and the web view joins the pane later, in refreshChapterPane().
QWidget *EpubReaderModal::makeReadingView()
{
    m_splitter = new QSplitter(Qt::Horizontal);
    // Neither side can be dragged down to nothing, so the list disappears through the session's
    // sidebar switch and not by accident with the mouse.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);

    m_sidebar = new FilledWidget([] { return Theme::contentBackground(); }, m_splitter);
    m_sidebar->setMinimumWidth(220);
    m_sidebar->setMaximumWidth(360);
    auto *sidebarColumn = new QVBoxLayout(m_sidebar);
    sidebarColumn->setContentsMargins(0, 0, 0, 0);
    sidebarColumn->setSpacing(0);
    // Holds the rows inside the scroll area. rebuildSidebar() finds it again as the parent widget
    // of m_sidebarRows.
    auto *rows = new QWidget;
    m_sidebarRows = new QVBoxLayout(rows);
    m_sidebarRows->setContentsMargins(0, 0, 0, 0);
    m_sidebarRows->setSpacing(0);
    sidebarColumn->addWidget(transparentScrollArea(rows, m_sidebar));

    // The fill function reads the theme when it paints, so the page colour follows a change once
    // the pane is updated.
    m_pane = new FilledWidget(
        [this] { return colorFromHex(EpubReaderThemes::cssBackground(m_session->theme())); },
        m_splitter);
    m_pane->setMinimumWidth(400);
    auto *paneColumn = new QVBoxLayout(m_pane);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    // Stands in for the web view when there is no chapter to show or the web module is not there.
    // Both share this layout, and refreshChapterPane() keeps just one of them visible.
    m_paneText = new QLabel(m_pane);
    m_paneText->setAlignment(Qt::AlignCenter);
    m_paneText->setWordWrap(true);
    paneColumn->addWidget(m_paneText);
    // The order of these two calls fixes the indexes: the contents are 0 and the pane is 1. The
    // stretch factor below refers to index 1, so extra width goes to the pane.
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_pane);
    m_splitter->setStretchFactor(1, 1);
    // Adds up to 980, the width the card was given. The 260 lies within the sidebar's limits of
    // 220 and 360; for another total width the splitter adjusts the figures.
    m_splitter->setSizes({ 260, 720 });
    return m_splitter;
}

// Empties the list and fills it from the current book: cover block, heading, then one row per
// contents entry. Called from refresh() when the loaded book changes, also when there is none, in
// which case it just leaves the list empty.
void EpubReaderModal::rebuildSidebar()
{
    const std::optional<EpubBookModel> &book = m_session->book();
    // A layout item does not own its widget, so both are deleted. For the stretch at the end
    // widget() is null, and deleting null does nothing.
    while (QLayoutItem *child = m_sidebarRows->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    if (!book)
        return;
    QWidget *rows = m_sidebarRows->parentWidget();

    if (book->coverImagePath) {
        // Decoded at the size it is shown, through the shared decoder.
        const QImage cover
            = ImageDecoder::decode(*book->coverImagePath, QSize(52, 72) * devicePixelRatioF());
        // A cover that cannot be decoded is treated like a book without one: the whole block is
        // left out, title and author included, and the list begins with its heading.
        if (!cover.isNull()) {
            auto *block
                = new FilledWidget([] { return withAlpha(Theme::mutedSurface(), 0.5); }, rows);
            auto *line = new QHBoxLayout(block);
            line->setContentsMargins(10, 10, 10, 10);
            line->setSpacing(10);
            auto *image = new QLabel(block);
            // The frame is fixed while the picture keeps its proportions. A cover of 600 by 900 is
            // fitted as 48 by 72 and centred in the 52 pixels of width.
            image->setFixedSize(52, 72);
            image->setAlignment(Qt::AlignCenter);
            image->setPixmap(QPixmap::fromImage(cover.scaled(QSize(52, 72) * devicePixelRatioF(),
                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation))
                                 .scaled(52, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            line->addWidget(image);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(3);
            QLabel *title = PreviewPieces::label(
                book->title, Painting::font(12, QFont::Bold), [] { return Theme::textPrimary(); },
                block);
            title->setWordWrap(true);
            texts->addWidget(title);
            texts->addWidget(PreviewPieces::label(
                book->author.isEmpty() ? QStringLiteral("未知作者") : book->author,
                Painting::font(11), [] { return Theme::textSecondary(); }, block));
            texts->addWidget(PreviewPieces::label(
                QStringLiteral("共 %1 章节").arg(book->chapters.size()),
                monoFont(10, QFont::Normal), [] { return Theme::textTertiary(); }, block));
            texts->addStretch(1);
            line->addLayout(texts, 1);
            m_sidebarRows->addWidget(block);
            m_sidebarRows->addWidget(readerDivider(rows));
        }
    }

    auto *heading
        = new FilledWidget([] { return withAlpha(Theme::contentBackground(), 0.4); }, rows);
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(12, 6, 12, 6);
    headingRow->addWidget(PreviewPieces::label(
        QStringLiteral("目录大纲 (%1)").arg(book->tocItems.size()), Painting::font(11, QFont::Bold),
        [] { return Theme::textSecondary(); }, heading));
    headingRow->addStretch(1);
    m_sidebarRows->addWidget(heading);
    m_sidebarRows->addWidget(readerDivider(rows));

    auto *list = new QWidget(rows);
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(6, 6, 6, 6);
    listColumn->setSpacing(2);
    // The nested contents come as one flat sequence, and each entry's level carries the depth that
    // the row turns into an indent. The sequence lasts only as long as this loop, so the functions
    // below capture the entry by value.
    for (const EpubTocItem &entry : EpubReaderSession::flattenTocItems(book->tocItems)) {
        // One function describes the row for both measuring and painting, so the two cannot
        // disagree. It asks the session whether the entry is active each time, which lets the
        // highlight move without rebuilding the list.
        const auto look = [this, entry] {
            const bool active = m_session->isTocItemActive(entry);
            Painting::Capsule capsule;
            capsule.symbol
                = entry.children.isEmpty() ? QStringLiteral("doc.text") : QStringLiteral("folder");
            capsule.symbolSize = 10;
            capsule.symbolColor = active ? kEpubColor : Theme::textTertiary();
            capsule.spacing = 6;
            capsule.text = entry.title;
            capsule.font = Painting::font(12, active ? QFont::Bold : QFont::Normal);
            capsule.textColor = active ? kEpubColor : Theme::textPrimary();
            return capsule;
        };
        // The height follows the text, rounded up to whole pixels, plus 12: a capsule 14.4 high
        // gives 15 + 12 = 27. The width of 120 is a starting figure, as the expanding policy set
        // below stretches the row to the list.
        auto *row = new PaintedButton(
            [look] {
                return QSize(120, int(std::ceil(Painting::capsuleSize(look()).height())) + 12);
            },
            [this, entry, look](QPainter &painter, const QRectF &rect, bool hovered) {
                const bool active = m_session->isTocItemActive(entry);
                // The active entry keeps its tint under the mouse; the hover fill is for the other
                // rows.
                const QColor fill = active ? withAlpha(kEpubColor, 0.14)
                    : hovered              ? withAlpha(Theme::mutedSurface(), 0.8)
                                           : QColor(Qt::transparent);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawRoundedRect(rect, 5, 5);
                const Painting::Capsule capsule = look();
                // Each level moves the text 14 pixels to the right: level 0 starts at 10, level 2
                // at 38. In a row 240 wide that leaves level 2 at most 240 - 38 - 10 = 192 for
                // symbol and title, with 10 kept free on the right.
                const qreal indent = 10 + entry.level * 14;
                const QRectF content(rect.left() + indent, rect.top(),
                    qMin(Painting::capsuleSize(capsule).width(), rect.width() - indent - 10),
                    rect.height());
                Painting::paintCapsule(painter, content, capsule);
            },
            list);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Gives the whole title when the row is too narrow for it.
        row->setToolTip(entry.title);
        connect(
            row, &PaintedButton::clicked, this, [this, entry] { m_session->selectTocItem(entry); });
        listColumn->addWidget(row);
    }
    m_sidebarRows->addWidget(list);
    // Takes up the spare height, so a short list stays at the top instead of being spread out.
    m_sidebarRows->addStretch(1);
}

// Puts the file's name and the reveal button on the left and the chapter controls on the right.
// Without an item the left side stays empty and the stretch still holds the controls in place.
QWidget *EpubReaderModal::makeFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    if (const auto item = m_session->item()) {
        auto *file = new QHBoxLayout;
        file->setSpacing(5);
        file->addWidget(PreviewPieces::symbol(
            QStringLiteral("book.closed"), 11, [] { return Theme::textTertiary(); }, footer));
        file->addWidget(PreviewPieces::label(
            item->name, monoFont(11, QFont::Normal), [] { return Theme::textSecondary(); },
            footer));
        row->addLayout(file);
        PaintedButton *reveal = PreviewPieces::revealButton(
            Painting::font(11), [] { return Theme::textSecondary(); }, footer);
        // Captures its own copy of the file, because the local optional ends with this function.
        connect(reveal, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.revealInFileManager(file); });
        row->addWidget(reveal);
    }
    row->addStretch(1);

    m_chapterControls = new QWidget(footer);
    auto *controls = new QHBoxLayout(m_chapterControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    // Makes both arrows from one description. Text colour and click ask the session directly,
    // while the widget's enabled state is set separately in refresh() from the same two questions,
    // so the look and the behaviour agree.
    const auto stepButton = [this](bool forward) {
        auto *button = PaintedButton::forCapsule(
            [this, forward] {
                const bool enabled = forward ? m_session->canGoToNextChapter()
                                             : m_session->canGoToPreviousChapter();
                Painting::Capsule capsule;
                capsule.symbol
                    = forward ? QStringLiteral("chevron.right") : QStringLiteral("chevron.left");
                capsule.symbolSize = 10;
                capsule.spacing = 3;
                capsule.text = forward ? QStringLiteral("下一章") : QStringLiteral("上一章");
                capsule.font = Painting::font(11, QFont::Medium);
                capsule.textColor = enabled ? Theme::textPrimary() : Theme::textTertiary();
                capsule.padding = QMarginsF(8, 3, 8, 3);
                capsule.radius = 4;
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            m_chapterControls);
        button->setToolTip(forward ? QStringLiteral("快捷键: 键盘右方向键")
                                   : QStringLiteral("快捷键: 键盘左方向键"));
        connect(button, &PaintedButton::clicked, this, [this, forward] {
            if (forward)
                m_session->goToNextChapter();
            else
                m_session->goToPreviousChapter();
        });
        return button;
    };
    m_previous = stepButton(false);
    controls->addWidget(m_previous);
    m_footerCounter = PreviewPieces::label(
        QString(), monoFont(11, QFont::DemiBold), [] { return Theme::textSecondary(); },
        m_chapterControls);
    // Keeps the two arrows from moving as the counter's text changes between short values.
    m_footerCounter->setMinimumWidth(46);
    m_footerCounter->setAlignment(Qt::AlignCenter);
    controls->addWidget(m_footerCounter);
    m_next = stepButton(true);
    controls->addWidget(m_next);
    row->addWidget(m_chapterControls);
    return footer;
}

// Gives the page now in front: loading, error or reading.
QWidget *EpubReaderModal::shownBody() const
{
    return m_bodyStack->currentWidget();
}

// Brings all widgets in line with the session. It works from the whole state rather than from what
// changed, so it can be run at any time and any number of times.
void EpubReaderModal::refresh()
{
    const std::optional<EpubBookModel> &book = m_session->book();
    // Stands for the author, badge and counter too, since the header makes them together or not at
    // all.
    if (m_title) {
        m_title->setText(m_session->headerTitle());
        const bool hasAuthor = book && !book->author.isEmpty();
        m_author->setVisible(hasAuthor);
        m_author->setText(hasAuthor ? QStringLiteral("作者: ") + book->author : QString());
        // The chip's text may have a new length, so the layout is told first; update() then
        // repaints it even if its size stays the same.
        m_badge->updateGeometry();
        m_badge->update();
        m_counter->setVisible(!m_session->chapterCounter().isEmpty());
        m_counter->updateGeometry();
        m_counter->update();
    }
    // The order settles which state wins: loading hides an error still set from an earlier
    // attempt, and an error hides a book. If none of the three applies, the page already shown
    // stays.
    if (m_session->isLoading())
        m_bodyStack->setCurrentWidget(m_loading);
    else if (m_session->errorMessage()) {
        m_errorMessage->setText(*m_session->errorMessage());
        m_bodyStack->setCurrentWidget(m_error);
    } else if (book)
        m_bodyStack->setCurrentWidget(m_reading);

    // The number of the load identifies the book, and 0 stands for none, so a load that yields a
    // book must not be numbered 0. A book from load 3 is built once; later refreshes compare 3
    // with 3 and leave the rows and the scroll position alone.
    const quint64 builtFor = book ? m_session->loadGeneration() : 0;
    if (builtFor != m_sidebarBuiltFor) {
        m_sidebarBuiltFor = builtFor;
        rebuildSidebar();
    }
    // The contents and the type settings act on a book: without one (loading, or the error
    // view) they are not offered.
    m_sidebarButton->setVisible(book.has_value());
    m_settingsButton->setVisible(book.has_value());
    m_sidebar->setVisible(book && m_session->isSidebarOpen());
    // The rows are kept when just the chapter changes, so they need a repaint to move the
    // highlight. The loop reaches every painted button in the sidebar, which are the contents
    // rows.
    for (QWidget *row : m_sidebar->findChildren<PaintedButton *>())
        row->update();

    refreshChapterPane();

    m_chapterControls->setVisible(book && !book->chapters.isEmpty());
    m_footerCounter->setText(m_session->footerCounter());
    m_previous->setEnabled(m_session->canGoToPreviousChapter());
    m_next->setEnabled(m_session->canGoToNextChapter());
    // The arrows take their text colour from the session while painting, so they are repainted
    // explicitly and do not rely on a change of the enabled flag.
    m_previous->update();
    m_next->update();
}

// Tells whether there is nothing left to wait for in the chapter pane. Without a web view, or with
// one that is not visible because it or a parent is hidden, nothing is going to be drawn and the
// answer is true; otherwise the view itself has to report that it has drawn.
bool EpubReaderModal::isChapterSettled() const
{
    return !m_chapterView || !m_chapterView->widget()->isVisible() || m_chapterView->isDrawn();
}

// Shows the chapter in the web view, or a line of text when there is no chapter or no web module.
// The view is kept once made and is hidden rather than deleted when it is not needed.
void EpubReaderModal::refreshChapterPane()
{
    const std::optional<EpubBookModel> &book = m_session->book();
    const auto shown = m_session->shownDocument();
    const EpubReaderTheme theme = m_session->theme();
    // The web view is made (and QtWebEngine loaded) only when there is a chapter to show.
    if (shown && book && !m_chapterView && !m_chapterModuleMissing) {
        // The page draws through OpenGL, so Qt makes the window's native window again, for a
        // surface of that kind, when the page's widget joins it. A window the window manager
        // placed (or the person moved) has a place Qt never asked for, and the new native window
        // would be placed afresh (centred on the screen): its place is made the one Qt asks for.
        if (QWidget *shownWindow = window(); shownWindow->isVisible())
            shownWindow->move(shownWindow->pos());
        m_chapterView = EpubChapterModule::createView(m_pane);
        // Remembers a failed attempt, so that later refreshes go straight to the text instead of
        // trying to make the view again.
        m_chapterModuleMissing = !m_chapterView;
        if (m_chapterView) {
            m_pane->layout()->addWidget(m_chapterView->widget());
            // A link inside the page becomes a move of the session, and the new page then arrives
            // here through a refresh like any other change. The function holds the session's
            // pointer and not this widget.
            m_chapterView->onLinkActivated = [session = m_session](const QString &filePath,
                                                 const std::optional<QString> &anchor) {
                session->followLink(filePath, anchor);
            };
        }
    }
    // All three are needed: a document, the book that gives its folder, and a view to draw it. The
    // label and the web view take opposite values from this, so exactly one of them is meant to be
    // seen.
    const bool webShown = shown && book && m_chapterView;
    m_paneText->setVisible(!webShown);
    if (m_chapterView)
        m_chapterView->widget()->setVisible(webShown);
    if (webShown) {
        // Gathers all that decides how the chapter looks into one value, so a single comparison
        // can tell whether the view has anything new to show.
        EpubChapterPage page;
        page.documentPath = *shown;
        page.bookFolder = book->baseDirectoryPath;
        page.anchor = m_session->currentAnchor();
        page.theme = theme;
        page.fontSize = m_session->fontSize();
        page.fontFamily = m_session->fontFamily();
        // A refresh also runs for things that do not concern the page, such as opening the
        // sidebar. Equal values are not handed over again, so those leave the view alone; a change
        // of anchor, theme, size or family does reach it.
        if (page != m_chapterPage) {
            m_chapterPage = page;
            m_chapterView->show(page);
        }
    } else {
        // The pane behind the label is painted in the theme's background, so the text takes the
        // foreground of the same theme to stay readable on it.
        QPalette palette = m_paneText->palette();
        palette.setColor(
            QPalette::WindowText, colorFromHex(EpubReaderThemes::cssForeground(theme)));
        m_paneText->setPalette(palette);
        // Scales the session's size for the label: 16 there gives a font of 12 here.
        m_paneText->setFont(Painting::font(m_session->fontSize() * 0.75));
        if (!shown) {
            m_paneText->setText(QStringLiteral("暂无章节内容"));
        } else {
            // Names the chapter by its title, unless the session is viewing a document directly or
            // has no current chapter; then the file name serves, for example "notes.xhtml" out of
            // a longer path. The brackets make the notice about the module follow either one.
            const auto chapter = m_session->currentChapter();
            m_paneText->setText(
                (chapter && !m_session->directViewingPath() ? chapter->title
                                                            : QFileInfo(*shown).fileName())
                + QStringLiteral("\n\n章节视图需要 QtWebEngine 模块，当前未安装"));
        }
    }
    // The pane's fill reads the theme while painting, so this makes a new page colour appear, also
    // around the label.
    m_pane->update();
}
