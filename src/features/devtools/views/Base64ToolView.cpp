/*
 * Builds the Base64 page once and then only moves data between its widgets and a model the view
 * owns. Clicks, typing and dropped files go to the model; the model's changed signal runs refresh,
 * which writes the whole state back into the widgets of both modes. While it writes, m_refreshing
 * is set, so the editors' textChanged handlers do not send the model its own text. The picture and
 * the error outline are read from the model at paint time, so refresh also asks those widgets to
 * repaint. Both pages must exist before the first refresh, since it uses widgets of each without
 * checking for null.
 */
#include "features/devtools/views/Base64ToolView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/devtools/Base64ToolModel.h"
#include "features/devtools/views/DevToolsLook.h"
#include "state/KeloState.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace DevToolsLook;

namespace {

// These three are passed by address as a ColorRole, so a label receives a way to ask for the
// colour instead of one fixed when the page was built.
QColor textPrimary()
{
    return Theme::textPrimary();
}
QColor textSecondary()
{
    return Theme::textSecondary();
}
QColor textTertiary()
{
    return Theme::textTertiary();
}

// The encode and decode buttons of the middle column: 82 x 48 with a word, an arrow and a caption.
PaintedButton *convertButton(bool encode, QWidget *parent)
{
    // The paint function runs long after this call has returned, so it holds its own copy of
    // encode.
    auto *button = new PaintedButton(
        QSize(82, 48),
        [encode](QPainter &painter, const QRectF &rect, bool hovered) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QColor accent = Theme::accent();
            const QColor text = encode ? Painting::textColorOn(accent) : accent;
            // Encoding is the solid accent button with a shadow; decoding is the soft one with a
            // thin outline. Colours are fetched on each paint, so they follow the theme.
            QColor fill = encode ? accent : Theme::accentSoft();
            if (hovered)
                fill = fill.darker(108);
            // The encode shape stops 2 pixels above the bottom of the button, which leaves room
            // for the shadow drawn 1.5 pixels lower. The decode shape has no shadow and takes the
            // full height.
            Painting::paintRoundedRect(painter, rect.adjusted(0, 0, 0, encode ? -2 : 0), 8, fill,
                encode ? QColor() : Painting::withOpacity(accent, 0.4), encode ? 0 : 1,
                encode
                    ? Painting::Shadow { Painting::withOpacity(accent, 0.35), 3, QPointF(0, 1.5) }
                    : Painting::Shadow());
            const QFont word = Painting::font(12, QFont::Bold);
            const QFont caption = Painting::font(9.5);
            const QString wordText = encode ? QStringLiteral("编码") : QStringLiteral("解码");
            const qreal wordWidth = Painting::textSize(wordText, word).width();
            // The row is the word, a gap of 4 and an arrow of 11, centred as one block. With a
            // word 24 wide the row is 39, so in a rect 82 wide it starts at 21.5. Encoding puts
            // the arrow after the word, at 49.5; decoding puts the arrow first and the word at
            // 36.5, 15 further on for arrow and gap.
            const qreal rowWidth = wordWidth + 4 + 11;
            const qreal top = rect.top() + 8;
            qreal x = rect.center().x() - rowWidth / 2;
            const QRectF arrow(encode ? x + wordWidth + 4 : x, top + 2, 11, 11);
            const QRectF wordRect(encode ? x : x + 15, top, wordWidth, 16);
            Painting::paintSymbol(painter, arrow,
                encode ? QStringLiteral("arrow.right") : QStringLiteral("arrow.left"), text,
                QFont::Bold);
            painter.setFont(word);
            painter.setPen(text);
            painter.drawText(wordRect, Qt::AlignCenter, wordText);
            painter.setFont(caption);
            painter.setPen(Painting::withOpacity(text, 0.85));
            // The caption runs from 29 to 43 below the top edge, so it stays inside the encode
            // shape, which ends at 46.
            painter.drawText(QRectF(rect.left(), top + 21, rect.width(), 14), Qt::AlignCenter,
                encode ? QStringLiteral("明文 ➔ 密文") : QStringLiteral("密文 ➔ 明文"));
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(encode ? QStringLiteral("将左侧明文编码为 Base64 密文并填入右侧")
                              : QStringLiteral("将右侧 Base64 密文解码为明文并填入左侧"));
    return button;
}

// A pane: the card with a header row and an editor below it.
RoundedPanel *pane(QWidget *parent, QHBoxLayout **header, int spacing = 8)
{
    // card creates the panel's column and hands it back here. The header row goes in first, so
    // whatever a caller later adds to panel->layout() lands below it. That layout is a
    // QVBoxLayout, which the callers' static_cast relies on.
    QVBoxLayout *column = nullptr;
    auto *panel = card(parent, &column, spacing);
    *header = new QHBoxLayout;
    (*header)->setSpacing(6);
    // The header row has no owner until this call makes it part of the panel's layout.
    column->addLayout(*header);
    return panel;
}

} // namespace

// The order matters: the switch, the options and both pages are created first, then changed is
// connected, and refresh comes last because it reaches into all of them.
Base64ToolView::Base64ToolView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new Base64ToolModel(this))
{
    // The callback keeps a reference to state, so state has to outlive the model.
    m_model->onShowToast = windowToasts(state);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const ModeHeader modes
        = modeHeader({ { QStringLiteral("text.alignleft"), QStringLiteral("文本编解码") },
                         { QStringLiteral("photo"), QStringLiteral("图片与 Data URI") } },
            10, this);
    RoundedPanel *header = modes.panel;
    QHBoxLayout *headerRow = modes.row;
    m_modeSwitch = modes.modeSwitch;
    // The switch emits this only for a mouse press. When refresh calls setSelected nothing is
    // emitted, so the model's answer does not come back as a new request.
    connect(m_modeSwitch, &ModeSwitch::selectedChanged, m_model, &Base64ToolModel::setSubMode);
    // Both options sit in one container, so refresh can hide them together in image mode with a
    // single call.
    m_options = new QWidget(header);
    auto *options = new QHBoxLayout(m_options);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(16);
    m_urlSafe = checkBox(QStringLiteral("URL-Safe 模式"), Painting::font(11.5, QFont::Medium),
        &textPrimary, m_options);
    auto *urlSafeNote = label(
        QStringLiteral("(- 代替 +, _ 代替 /)"), Painting::font(10.5), &textTertiary, m_options);
    auto *urlSafeRow = new QHBoxLayout;
    urlSafeRow->setSpacing(4);
    urlSafeRow->addWidget(m_urlSafe);
    urlSafeRow->addWidget(urlSafeNote);
    options->addLayout(urlSafeRow);
    m_sync = checkBox(
        QStringLiteral("打字时实时同步"), Painting::font(11.5), &textSecondary, m_options);
    options->addWidget(m_sync);
    // toggled also fires when code changes the check state, which is why refresh blocks the
    // signals of both boxes before it sets them.
    connect(m_urlSafe, &QCheckBox::toggled, m_model, &Base64ToolModel::setUrlSafe);
    connect(m_sync, &QCheckBox::toggled, m_model, &Base64ToolModel::setRealtimeSync);
    headerRow->addWidget(m_options);
    layout->addWidget(header);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));

    // The order of adding fixes the page numbers: 0 is text, 1 is image. The segments of the
    // switch above have the same order, and refresh counts on it.
    m_content = new QStackedWidget(this);
    m_content->addWidget(buildTextMode());
    m_content->addWidget(buildImageMode());
    layout->addWidget(m_content, 1);

    connect(m_model, &Base64ToolModel::changed, this, &Base64ToolView::refresh);
    Painting::repaintOnThemeChange(this);
    // The first state reaches the widgets through this direct call; the connection above only
    // covers later changes.
    refresh();
}

// The page is created without a parent and becomes owned when the constructor adds it to the
// stack. Both panes have stretch 1 and so share the width that the fixed button column leaves. The
// members set here are the ones refresh fills.
QWidget *Base64ToolView::buildTextMode()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);

    QHBoxLayout *plainHeader = nullptr;
    auto *plainPane = pane(page, &plainHeader);
    plainHeader->addWidget(dot(
        7, [] { return Theme::info(); }, plainPane));
    plainHeader->addWidget(label(QStringLiteral("明文 (Plain Text)"),
        Painting::font(13, QFont::Bold), &textPrimary, plainPane));
    plainHeader->addStretch(1);
    // The count starts empty; refresh writes it from the model's text, not from the editor's.
    m_plainCount = label(QString(), mono(11), &textTertiary, plainPane);
    plainHeader->addWidget(m_plainCount);
    auto *pastePlain = pasteButton(plainPane);
    connect(pastePlain, &PaintedButton::clicked, m_model, &Base64ToolModel::pastePlain);
    plainHeader->addWidget(pastePlain);
    ChipStyle plainCopy;
    plainCopy.symbol = QStringLiteral("doc.on.doc");
    plainCopy.text = QStringLiteral("复制");
    plainCopy.font = Painting::font(11);
    plainCopy.textColor = [] { return Theme::textSecondary(); };
    plainCopy.fill = [] { return Theme::mutedSurface(); };
    // Kept as a member because refresh disables it while there is no plain text to copy.
    m_copyPlain = chip(plainCopy, plainPane);
    connect(m_copyPlain, &PaintedButton::clicked, m_model, &Base64ToolModel::copyPlain);
    plainHeader->addWidget(m_copyPlain);
    auto *clearPlain = symbolButton(QStringLiteral("trash"), 11, plainPane);
    clearPlain->setToolTip(QStringLiteral("清空明文"));
    connect(clearPlain, &PaintedButton::clicked, m_model, &Base64ToolModel::clearPlain);
    plainHeader->addWidget(clearPlain);
    m_plainEditor = new Editor(12.5, plainPane);
    // The editor gets the stretch, so it takes all the height below the header row.
    static_cast<QVBoxLayout *>(plainPane->layout())->addWidget(m_plainEditor, 1);
    // setText in refresh fires this signal too. Without the check the model would be handed its
    // own text as a user edit while a refresh is still running.
    connect(m_plainEditor->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setPlainText(m_plainEditor->text());
    });
    row->addWidget(plainPane, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto *encode = convertButton(true, page);
    auto *decode = convertButton(false, page);
    // A lambda, because encodePlainText takes an argument that the click does not supply.
    connect(encode, &PaintedButton::clicked, m_model, [this] { m_model->encodePlainText(false); });
    connect(decode, &PaintedButton::clicked, m_model, &Base64ToolModel::decodeBase64Text);
    buttons->addWidget(encode, 0, Qt::AlignHCenter);
    buttons->addWidget(decode, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    auto *buttonColumn = new QWidget(page);
    buttonColumn->setFixedWidth(86);
    // The layout was built without a widget. This call gives it to the column, and the two
    // buttons, created as children of page, become children of the column with it.
    buttonColumn->setLayout(buttons);
    row->addWidget(buttonColumn);

    QHBoxLayout *base64Header = nullptr;
    auto *base64Pane = pane(page, &base64Header);
    base64Header->addWidget(dot(
        7, [] { return Theme::accent(); }, base64Pane));
    base64Header->addWidget(label(
        QStringLiteral("Base64 密文"), Painting::font(13, QFont::Bold), &textPrimary, base64Pane));
    base64Header->addStretch(1);
    m_base64Count = label(QString(), mono(11), &textTertiary, base64Pane);
    base64Header->addWidget(m_base64Count);
    // The error takes the place of the character count: refresh shows one of the two and hides the
    // other.
    m_errorLabel = label(
        QString(), Painting::font(10.5, QFont::DemiBold), [] { return Theme::danger(); },
        base64Pane);
    base64Header->addWidget(m_errorLabel);
    auto *pasteBase64 = pasteButton(base64Pane);
    connect(pasteBase64, &PaintedButton::clicked, m_model, &Base64ToolModel::pasteBase64);
    base64Header->addWidget(pasteBase64);
    ChipStyle base64Copy;
    base64Copy.symbol = QStringLiteral("doc.on.doc");
    base64Copy.text = QStringLiteral("复制");
    base64Copy.font = Painting::font(11, QFont::DemiBold);
    base64Copy.textColor = [] { return Theme::accent(); };
    base64Copy.fill = [] { return Theme::accentSoft(); };
    m_copyBase64 = chip(base64Copy, base64Pane);
    connect(m_copyBase64, &PaintedButton::clicked, m_model, &Base64ToolModel::copyBase64);
    base64Header->addWidget(m_copyBase64);
    auto *clearBase64 = symbolButton(QStringLiteral("trash"), 11, base64Pane);
    clearBase64->setToolTip(QStringLiteral("清空密文"));
    connect(clearBase64, &PaintedButton::clicked, m_model, &Base64ToolModel::clearBase64);
    base64Header->addWidget(clearBase64);
    // The outline is chosen anew at each paint from the model's error. The editor cannot know when
    // that error changes, so refresh has to call update on it.
    m_base64Editor = new Editor(12.5, base64Pane,
        [this] { return m_model->decodeErrorMessage() ? Theme::danger() : Theme::strongBorder(); });
    static_cast<QVBoxLayout *>(base64Pane->layout())->addWidget(m_base64Editor, 1);
    connect(m_base64Editor->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setBase64Text(m_base64Editor->text());
    });
    row->addWidget(base64Pane, 1);
    return page;
}

// The left pane shows the model's picture and the right pane its data URI. Neither side talks to
// the other: a chosen or dropped file and an edited URI go to the model, and both panes are
// redrawn from it in refresh.
QWidget *Base64ToolView::buildImageMode()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);

    // The preview.
    QHBoxLayout *previewHeader = nullptr;
    auto *previewPane = pane(page, &previewHeader, 10);
    previewHeader->addWidget(label(QStringLiteral("图片预览 (支持拖入图片)"),
        Painting::font(13, QFont::Bold), &textPrimary, previewPane));
    previewHeader->addStretch(1);
    ChipStyle choose;
    choose.symbol = QStringLiteral("photo");
    choose.text = QStringLiteral("选择本地图片");
    choose.font = Painting::font(11.5, QFont::Medium);
    choose.symbolSize = 11.5;
    choose.spacing = 4;
    choose.padding = { 8, 4, 8, 4 };
    choose.radius = 6;
    choose.textColor = [] { return Theme::accent(); };
    choose.fill = [] { return Theme::accentSoft(); };
    auto *chooseButton = chip(choose, previewPane);
    // A cancelled dialog returns an empty path, and the model is then left alone.
    connect(chooseButton, &PaintedButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("选择本地图片"), QString(), imageFileFilter());
        if (!path.isEmpty())
            m_model->chooseImageFile(path);
    });
    previewHeader->addWidget(chooseButton);

    // The area draws the frame and either the prompt or the picture, reading the model on each
    // paint. The size row is not painted but made of real widgets laid over the same area.
    auto *drop = new FileDropArea(
        [this](QPainter &painter, const QRectF &rect, bool dragging) {
            // The inset is half the 1.5 pen width. The stroke is centred on its path, so without
            // the inset its outer half would be cut off at the widget's edge.
            const QRectF shape = rect.adjusted(0.75, 0.75, -0.75, -0.75);
            Painting::paintRoundedRect(painter, shape, 8,
                Painting::withOpacity(dragging ? Theme::accentSoft() : Theme::mutedSurface(), 0.4));
            QPen pen(dragging ? Theme::accent() : Theme::strongBorder(), 1.5, Qt::CustomDashLine,
                Qt::FlatCap, Qt::MiterJoin);
            // Qt measures dashes in pen widths, so 5 / 1.5 yields dashes and gaps of 5 pixels.
            pen.setDashPattern({ 5 / 1.5, 5 / 1.5 });
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(shape, 8, 8);
            const QImage &image = m_model->selectedImage();
            // A null image means there is nothing to show, so the prompt is drawn and the function
            // ends before any scaling.
            if (image.isNull()) {
                const QFont prompt = Painting::font(12.5);
                const QString text = QStringLiteral("拖拽图片至此处，或粘贴 Data URI 解码");
                const qreal textHeight = Painting::textSize(text, prompt).height();
                // Symbol (40), gap (12) and text are centred as one block. With the centre at 150
                // and a text height of 16 the block is 68 high and starts at 116; the symbol ends
                // at 156 and the text begins at 168, which is the top + 52 below.
                const qreal top = rect.center().y() - (40 + 12 + textHeight) / 2;
                Painting::paintSymbol(painter, QRectF(rect.center().x() - 20, top, 40, 40),
                    QStringLiteral("photo.badge.plus"), Theme::textTertiary());
                painter.setFont(prompt);
                painter.setPen(Theme::textSecondary());
                painter.drawText(
                    QRectF(rect.left(), top + 52, rect.width(), textHeight), Qt::AlignCenter, text);
                return;
            }
            // The picture fitted, at most 260 high, above the size row (laid out by widgets).
            const QRectF area = rect.adjusted(12, 12, -12, -12 - 30);
            // For an area 400 wide and 300 high the bounds are 400 x 260: a 1000 x 500 picture
            // becomes 400 x 200.
            QSizeF size = image.size();
            size.scale(
                QSizeF(area.width(), std::min<qreal>(260, area.height())), Qt::KeepAspectRatio);
            // Scaling also enlarges: a 100 x 50 picture would come out at 400 x 200 in the same
            // area. It goes back to its own size here, so small pictures stay sharp. Comparing
            // widths is enough because the aspect ratio is kept.
            if (size.width() > image.width())
                size = image.size();
            const QRectF target(area.center().x() - size.width() / 2,
                area.center().y() - size.height() / 2, size.width(), size.height());
            // The shadow lies outside the picture, so it has to be painted before the clip is set.
            Painting::paintShadow(
                painter, target, 6, Painting::Shadow { QColor(0, 0, 0, 26), 4, QPointF(0, 2) });
            QPainterPath clip;
            clip.addRoundedRect(target, 6, 6);
            // Saving and restoring limits the rounded clip and the smoothing hint to the picture.
            painter.save();
            painter.setClipPath(clip);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, image);
            painter.restore();
        },
        previewPane);
    m_dropArea = drop;
    connect(drop, &FileDropArea::fileDropped, m_model, &Base64ToolModel::dropImageFile);
    // The stretch pushes the size row to the bottom, into the strip that the paint function keeps
    // clear with its extra 30. A taller row needs a larger number there.
    auto *dropColumn = new QVBoxLayout(drop);
    dropColumn->setContentsMargins(12, 12, 12, 12);
    dropColumn->addStretch(1);
    auto *info = new QHBoxLayout;
    info->setSpacing(12);
    info->addStretch(1);
    m_sizeLabel = label(QString(), mono(11), &textSecondary, drop);
    info->addWidget(m_sizeLabel);
    ChipStyle clear;
    clear.text = QStringLiteral("清空图片");
    clear.font = Painting::font(11);
    clear.padding = { 2, 2, 2, 2 };
    clear.textColor = [] { return Theme::danger(); };
    auto *clearButton = chip(clear, drop);
    // refresh finds the button by this name, as no member points to it, and uses the result
    // without a null check. Change the name in both places or in neither.
    clearButton->setObjectName(QStringLiteral("clearImage"));
    connect(clearButton, &PaintedButton::clicked, m_model, &Base64ToolModel::clearImage);
    info->addWidget(clearButton);
    info->addStretch(1);
    dropColumn->addLayout(info);
    static_cast<QVBoxLayout *>(previewPane->layout())->addWidget(drop, 1);
    row->addWidget(previewPane, 1);

    // The data URI.
    QHBoxLayout *uriHeader = nullptr;
    auto *uriPane = pane(page, &uriHeader, 10);
    uriHeader->addWidget(label(
        QStringLiteral("Base64 Data URI"), Painting::font(13, QFont::Bold), &textPrimary, uriPane));
    uriHeader->addStretch(1);
    m_dataUriCount = label(QString(), mono(11), &textTertiary, uriPane);
    uriHeader->addWidget(m_dataUriCount);
    m_copyDataUri = copyChip(uriPane, QStringLiteral("复制 Data URI"));
    connect(m_copyDataUri, &PaintedButton::clicked, m_model, &Base64ToolModel::copyDataUri);
    uriHeader->addWidget(m_copyDataUri);
    m_dataUriEditor = new Editor(11.5, uriPane);
    // A data URI is one long run with hardly a space to break at. Wrapping at any character keeps
    // it within the width, where word wrapping would find no place to split it.
    m_dataUriEditor->edit()->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_dataUriEditor->edit()->setWordWrapMode(QTextOption::WrapAnywhere);
    // Guarded like the text editors: only typing or pasting by the user may reach setImageDataUri
    // from here.
    connect(m_dataUriEditor->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setImageDataUri(m_dataUriEditor->text());
    });
    static_cast<QVBoxLayout *>(uriPane->layout())->addWidget(m_dataUriEditor, 1);
    auto *copies = new QHBoxLayout;
    copies->setSpacing(8);
    ChipStyle copyStyle;
    copyStyle.font = Painting::font(11);
    copyStyle.padding = { 8, 4, 8, 4 };
    copyStyle.textColor = [] { return Theme::textSecondary(); };
    copyStyle.fill = [] { return Theme::mutedSurface(); };
    copyStyle.text = QStringLiteral("复制 Markdown 语法");
    m_copyMarkdown = chip(copyStyle, uriPane);
    // chip keeps its own copy of the style, so the same object can be changed and used again for
    // the second button.
    copyStyle.text = QStringLiteral("复制 HTML <img> 标签");
    m_copyHtml = chip(copyStyle, uriPane);
    connect(m_copyMarkdown, &PaintedButton::clicked, m_model, &Base64ToolModel::copyMarkdown);
    connect(m_copyHtml, &PaintedButton::clicked, m_model, &Base64ToolModel::copyHtml);
    copies->addWidget(m_copyMarkdown);
    copies->addWidget(m_copyHtml);
    copies->addStretch(1);
    static_cast<QVBoxLayout *>(uriPane->layout())->addLayout(copies);
    row->addWidget(uriPane, 1);
    return page;
}

// Builds a dialog filter from the image formats of the running Qt. If those were png and jpg, the
// brackets would hold "*.png *.jpg *.heic *.heif".
QString Base64ToolView::imageFileFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // These two are offered whether or not Qt lists them; removeDuplicates drops the repeats when
    // it does.
    patterns << QStringLiteral("*.heic") << QStringLiteral("*.heif");
    patterns.removeDuplicates();
    return QStringLiteral("图片 (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

// Writes everything on every change, without asking what changed. That works because the setters
// ignore equal values: Editor::setText leaves matching text, its cursor and its undo history
// alone, so typing is not disturbed by the refresh it causes.
void Base64ToolView::refresh()
{
    // The rollback puts the old value back on every way out, so the flag cannot stay set and mute
    // the editors. In a nested refresh it restores true, which keeps the outer one guarded.
    const QScopedValueRollback refreshing(m_refreshing, true);
    const bool textMode = m_model->subMode() == 0;
    // After a click the switch already has this index and returns at once, so its sliding plate is
    // not interrupted.
    m_modeSwitch->setSelected(m_model->subMode());
    m_content->setCurrentIndex(textMode ? 0 : 1);
    m_options->setVisible(textMode);

    // The two blockers last until the end of the function. They keep setChecked from reporting the
    // model's own settings back to it.
    const QSignalBlocker urlSafe(m_urlSafe);
    m_urlSafe->setChecked(m_model->isUrlSafe());
    const QSignalBlocker sync(m_sync);
    m_sync->setChecked(m_model->isRealtimeSync());

    m_plainEditor->setText(m_model->plainText());
    m_base64Editor->setText(m_model->base64Text());
    m_plainCount->setText(Base64ToolModel::countText(m_model->plainText()));
    // An optional: no value means the Base64 text has no decoding error to show, and then the
    // count is visible and written.
    const auto &error = m_model->decodeErrorMessage();
    m_base64Count->setVisible(!error);
    m_errorLabel->setVisible(error.has_value());
    if (error)
        m_errorLabel->setText(*error);
    else
        m_base64Count->setText(Base64ToolModel::countText(m_model->base64Text()));
    m_copyPlain->setEnabled(!m_model->plainText().isEmpty());
    m_copyBase64->setEnabled(!m_model->base64Text().isEmpty());
    // The error can change while the text stays the same, and setText then does nothing. The
    // explicit repaint is what updates the outline colour.
    m_base64Editor->update();

    const QString &uri = m_model->imageDataUri();
    m_dataUriEditor->setText(uri);
    m_dataUriCount->setVisible(!uri.isEmpty());
    m_copyDataUri->setVisible(!uri.isEmpty());
    // Written even for an empty URI, but the label is hidden then, so a count of 0 is not seen.
    m_dataUriCount->setText(QString::number(uri.size()) + QStringLiteral(" 字符"));
    m_copyMarkdown->setEnabled(!uri.isEmpty());
    m_copyHtml->setEnabled(!uri.isEmpty());
    const QImage &image = m_model->selectedImage();
    // The size label was created as a child of the drop area, so its parent is the place to search
    // for the button.
    m_sizeLabel->parentWidget()
        ->findChild<PaintedButton *>(QStringLiteral("clearImage"))
        ->setVisible(!image.isNull());
    m_sizeLabel->setVisible(!image.isNull());
    if (!image.isNull()) {
        m_sizeLabel->setText(QStringLiteral("尺寸: ") + QString::number(image.width())
            + QStringLiteral(" × ") + QString::number(image.height()));
    }
    // The picture is painted, not held by a widget, so a new or cleared image appears only after
    // this repaint.
    m_dropArea->update();
}

// A spontaneous event comes from the window system, such as when a minimised window is restored.
// Only a show made by the application itself, as on switching to this page, tells the model that
// the tool has appeared.
void Base64ToolView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_model->appear();
}

// Fills the ground behind the cards. The theme hook set in the constructor repaints it when the
// appearance changes.
void Base64ToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
