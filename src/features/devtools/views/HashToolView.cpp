/*
 * Shows hashes of a text or of a local file and marks the rows that match an expected hash.
 * Control runs in a circle: fields, chips, the drop area and the file dialog call setters on the
 * HashToolModel, its changed signal runs refresh(), and refresh() copies the model's state back
 * into the widgets. The widgets therefore decide nothing themselves, and a new control should go
 * through the model too. Result rows are rebuilt when their ids change and merely repainted
 * otherwise, which is enough for a new expected hash because each row asks the model for its match
 * while painting.
 */
#include "features/devtools/views/HashToolView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/devtools/HashToolModel.h"
#include "features/devtools/views/DevToolsLook.h"
#include "state/KeloState.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace DevToolsLook;
using HashRow = DevToolsService::HashResultItem;

namespace {

// These three are plain functions so that their address can be passed as a colour role; the theme
// is read at each call, not when the label is built.
QColor hashTextPrimary()
{
    return Theme::textPrimary();
}
QColor hashTextSecondary()
{
    return Theme::textSecondary();
}
QColor hashTextTertiary()
{
    return Theme::textTertiary();
}

// One result row: label block, value, the match badge and the copy chip.
class HashRowView final : public QWidget
{
public:
    // The row is copied, but the match is a callback asked again at each paint, so after the
    // expected hash changes an update() is enough. The copy chip is the sole child widget, pushed
    // to the right by the stretch; the rest is painted by hand around it.
    HashRowView(const HashRow &row, std::function<bool()> matching, QWidget *parent)
        : QWidget(parent)
        , m_row(row)
        , m_matching(std::move(matching))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 9, 12, 9);
        layout->addStretch(1);
        m_copy = copyChip(this);
        layout->addWidget(m_copy);
        setMinimumHeight(36);
        Painting::repaintOnThemeChange(this);
    }
    PaintedButton *copyButton() const { return m_copy; }
    const HashRow &row() const { return m_row; }
    bool matching() const { return m_matching(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool match = m_matching();
        const QColor success = Theme::success();
        // The half-pixel inset centres the 1-point outline on pixels, so it stays sharp and is not
        // cut off at the widget's edge.
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6,
            match ? Painting::withOpacity(success, 0.06) : Theme::cardBackground(),
            match ? success : Theme::strongBorder(), 1);
        const qreal midY = height() / 2.0;
        qreal x = 12;
        const QFont name = Painting::font(11.5, QFont::Bold);
        const QFont bits = mono(9.5);
        const QString bitText = QString::number(m_row.bitLength) + QStringLiteral(" bit");
        painter.setFont(name);
        painter.setPen(Theme::textPrimary());
        const qreal nameWidth = Painting::textSize(m_row.algorithm, name).width();
        painter.drawText(QRectF(x, 0, 140, height()), Qt::AlignVCenter | Qt::AlignLeft,
            Painting::elided(m_row.algorithm, name, 140));
        painter.setFont(bits);
        painter.setPen(Theme::textTertiary());
        // The bit length follows the name directly: a name 50 points wide puts it at 12 + 50 + 4 =
        // 66. The cap of 110 keeps it from starting beyond 126, however long the name is.
        painter.drawText(QRectF(x + std::min<qreal>(nameWidth, 110) + 4, 0, 40, height()),
            Qt::AlignVCenter | Qt::AlignLeft, bitText);
        // The value starts at 12 + 140 + 10 = 162 whatever the name's width, so the hashes line up
        // from row to row.
        x += 140 + 10;
        // Space is handed out from the right: copy chip, then badge, then value. With the chip at
        // 600, right is 590; a badge 90 wide begins at 500 and moves right to 490, which leaves
        // the value 490 - 162 = 328 points. Without a match the value runs on to 590.
        qreal right = m_copy->geometry().left() - 10;
        if (match) {
            Painting::Capsule badge
                = Painting::symbolTextCapsule(QStringLiteral("checkmark.circle.fill"),
                    QStringLiteral("校验匹配一致"), 10.5, QFont::Bold, success);
            badge.spacing = 3;
            badge.fill = Painting::withOpacity(success, 0.12);
            badge.padding = { 6, 2, 6, 2 };
            badge.radius = 4;
            const QSizeF size = Painting::capsuleSize(badge);
            const QRectF badgeRect(
                right - size.width(), midY - size.height() / 2, size.width(), size.height());
            Painting::paintCapsule(painter, badgeRect, badge);
            right = badgeRect.left() - 10;
        }
        const QFont value = mono(12, QFont::Medium);
        painter.setFont(value);
        painter.setPen(match ? success : Theme::codeText());
        // In a narrow window right can fall below x, so the width is held at zero. The shortening
        // affects the drawing alone; the copy chip takes the full hash from the row.
        painter.drawText(QRectF(x, 0, std::max<qreal>(0, right - x), height()),
            Qt::AlignVCenter | Qt::AlignLeft,
            Painting::elided(m_row.hashValue, value, std::max<qreal>(0, right - x)));
    }

private:
    HashRow m_row;
    std::function<bool()> m_matching;
    PaintedButton *m_copy;
};

// Joins the ids into one string that refresh() compares to see whether the rows were replaced. New
// ids or a new order count as a change, while two empty lists compare equal.
QString idsOf(const QList<HashRow> &rows)
{
    QString ids;
    for (const HashRow &row : rows)
        ids += row.id.toString();
    return ids;
}

} // namespace

HashToolView::HashToolView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new HashToolModel(this))
{
    m_model->onShowToast = windowToasts(state);
    m_model->outcomeContext = &state;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ModeHeader modes
        = modeHeader({ { QStringLiteral("text.alignleft"), QStringLiteral("文本 Hash 计算") },
                         { QStringLiteral("doc.text"), QStringLiteral("本地文件 Hash 校验") } },
            10, this);
    RoundedPanel *header = modes.panel;
    QHBoxLayout *headerRow = modes.row;
    m_modeSwitch = modes.modeSwitch;
    // The switch does not turn the page itself. It tells the model, and refresh() then sets both
    // the switch and the stack; setSelected() sends no signal, so this does not loop.
    connect(m_modeSwitch, &ModeSwitch::selectedChanged, m_model, &HashToolModel::setSubMode);
    QWidget *compareBox = nullptr;
    m_compare = field(QStringLiteral("输入待比对校验的 Hash 字符串..."), mono(11.5), header,
        &compareBox, [] { return Theme::mutedSurface(); }, QStringLiteral("checkmark.shield"),
        { 8, 4, 8, 4 });
    // The width is set on the line edit and not on its box, so the box is wider by its padding,
    // the symbol and the clear button.
    m_compare->setFixedWidth(260);
    m_clearCompare = symbolButton(QStringLiteral("xmark.circle.fill"), 10, compareBox);
    // Puts the clear button inside the rounded box, after the text. The cast relies on field()
    // giving its box a QHBoxLayout.
    static_cast<QHBoxLayout *>(compareBox->layout())->addWidget(m_clearCompare);
    connect(m_clearCompare, &PaintedButton::clicked, m_model,
        [this] { m_model->setTargetCompareHash(QString()); });
    // textEdited is sent for the user's typing but not for setText(), so when refresh() writes to
    // the field the value does not travel back to the model. textChanged would feed it back.
    connect(m_compare, &QLineEdit::textEdited, m_model, &HashToolModel::setTargetCompareHash);
    headerRow->addWidget(compareBox);
    layout->addWidget(header);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));

    m_content = new QStackedWidget(this);
    // The order is fixed by the model: sub-mode 0 is the text page and 1 the file page, and
    // refresh() uses that number directly as the stack index.
    m_content->addWidget(buildTextMode());
    m_content->addWidget(buildFileMode());
    layout->addWidget(m_content, 1);

    connect(m_model, &HashToolModel::changed, this, &HashToolView::refresh);
    Painting::repaintOnThemeChange(this);
    // Fills in the starting state. It touches the widgets of both pages, so it can run no earlier
    // than the two build calls above.
    refresh();
}

// Builds the page with the source text, the sample chips and the optional HMAC key, and leaves
// m_textRows empty for refresh() to fill.
QWidget *HashToolView::buildTextMode()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    QVBoxLayout *cardColumn = nullptr;
    auto *inputCard = card(content, &cardColumn, 10);
    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(label(QStringLiteral("输入源文本 (UTF-8)"), Painting::font(13, QFont::Bold),
        &hashTextPrimary, inputCard));
    header->addStretch(1);
    header->addWidget(
        label(QStringLiteral("预设样例:"), Painting::font(11), &hashTextTertiary, inputCard));
    for (const QString &sample : HashToolModel::samples()) {
        ChipStyle style;
        style.text = sample;
        style.font = mono(10.5);
        style.padding = { 5, 2, 5, 2 };
        style.textColor = [] { return Theme::accent(); };
        style.fill = [] { return Theme::accentSoft(); };
        auto *chipButton = chip(style, inputCard);
        // A sample goes into the model, not the field; refresh() then shows it and the new rows
        // together. The text is captured by value because each chip outlives the loop.
        connect(chipButton, &PaintedButton::clicked, m_model,
            [this, sample] { m_model->setInputText(sample); });
        header->addWidget(chipButton);
    }
    auto *clear = symbolButton(QStringLiteral("trash"), 11, inputCard);
    connect(clear, &PaintedButton::clicked, m_model, [this] { m_model->setInputText(QString()); });
    header->addWidget(clear);
    cardColumn->addLayout(header);
    QWidget *inputBox = nullptr;
    m_input = field(QStringLiteral("输入要计算哈希的文本..."), mono(13), inputCard, &inputBox,
        [] { return Theme::editorBackground(); });
    connect(m_input, &QLineEdit::textEdited, m_model, &HashToolModel::setInputText);
    cardColumn->addWidget(inputBox);
    auto *keyRow = new RoundedPanel(
        6, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); }, {}, inputCard);
    auto *keyLayout = new QHBoxLayout(keyRow);
    keyLayout->setContentsMargins(10, 5, 10, 5);
    keyLayout->setSpacing(8);
    auto *keyIcon
        = symbolButton(QStringLiteral("key.fill"), 10, keyRow, [] { return Theme::accent(); });
    // A symbol button is used here as a mere picture, so it must not take clicks.
    keyIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    keyLayout->addWidget(keyIcon);
    keyLayout->addWidget(label(QStringLiteral("HMAC 密钥 (可选):"),
        Painting::font(11, QFont::Medium), &hashTextSecondary, keyRow));
    QWidget *keyBox = nullptr;
    // The surrounding panel already draws the background, so this field has no fill, no padding
    // and no outline of its own.
    m_key = field(QStringLiteral("为空时不启用 HMAC 签名计算"), mono(11.5), keyRow, &keyBox, {},
        QString(), { 0, 0, 0, 0 }, false);
    connect(m_key, &QLineEdit::textEdited, m_model, &HashToolModel::setHmacKey);
    keyLayout->addWidget(keyBox, 1);
    cardColumn->addWidget(keyRow);
    column->addWidget(inputCard);
    auto *rows = new QWidget(content);
    m_textRows = new QVBoxLayout(rows);
    m_textRows->setContentsMargins(0, 0, 0, 0);
    m_textRows->setSpacing(8);
    column->addWidget(rows);
    column->addStretch(1);
    return scrollArea(content, this);
}

// Builds three areas one below the other: the file zone, the busy indicator and the result list.
// The zone is always there, while refresh() shows or hides the other two according to the model.
QWidget *HashToolView::buildFileMode()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    m_fileZone = new FileDropArea(
        [](QPainter &painter, const QRectF &rect, bool dragging) {
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 8,
                dragging ? Painting::withOpacity(Theme::accentSoft(), 0.4)
                         : Theme::cardBackground(),
                dragging ? Theme::accent() : Theme::strongBorder(), 1);
        },
        page);
    // A dropped file and one picked in chooseFile() enter the model by the same call, so they are
    // treated alike from here on.
    connect(m_fileZone, &FileDropArea::fileDropped, m_model, &HashToolModel::calculateFileHash);
    auto *zoneLayout = new QVBoxLayout(m_fileZone);
    zoneLayout->setContentsMargins(0, 0, 0, 0);
    m_fileContent = new QStackedWidget(m_fileZone);
    zoneLayout->addWidget(m_fileContent);

    auto *prompt = new QWidget;
    auto *promptColumn = new QVBoxLayout(prompt);
    promptColumn->setContentsMargins(0, 24, 0, 24);
    promptColumn->setSpacing(10);
    auto *icon = symbolButton(QStringLiteral("arrow.down.doc.fill"), 36, prompt);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    promptColumn->addWidget(icon, 0, Qt::AlignHCenter);
    promptColumn->addWidget(label(QStringLiteral("拖拽任意本地文件至此，或点击下方按钮选择"),
                                Painting::font(13, QFont::Medium), &hashTextPrimary, prompt),
        0, Qt::AlignHCenter);
    promptColumn->addWidget(
        label(QStringLiteral("采用异步流式读取计算，即使数 GB 大文件也丝滑不卡顿"),
            Painting::font(11), &hashTextSecondary, prompt),
        0, Qt::AlignHCenter);
    auto *choose = filledButton(
        QStringLiteral("folder"), QStringLiteral("选择文件"), 12, { 14, 6, 14, 6 }, prompt);
    connect(choose, &PaintedButton::clicked, this, &HashToolView::chooseFile);
    promptColumn->addWidget(choose, 0, Qt::AlignHCenter);
    // Index 0 of the stack is the prompt and index 1, added below, the row for the chosen file;
    // refresh() picks between them by whether a file is set.
    m_fileContent->addWidget(prompt);

    auto *fileRow = new QWidget;
    auto *fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(14, 14, 14, 14);
    fileLayout->setSpacing(12);
    auto *docIcon
        = symbolButton(QStringLiteral("doc.fill"), 32, fileRow, [] { return Theme::accent(); });
    docIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    fileLayout->addWidget(docIcon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_fileName = label(QString(), Painting::font(13.5, QFont::Bold), &hashTextPrimary, fileRow);
    texts->addWidget(m_fileName);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(10);
    m_fileSize = label(QString(), mono(11), &hashTextSecondary, fileRow);
    m_fileDuration = label(
        QString(), Painting::font(11), [] { return Theme::success(); }, fileRow);
    facts->addWidget(m_fileSize);
    facts->addWidget(m_fileDuration);
    facts->addStretch(1);
    texts->addLayout(facts);
    fileLayout->addLayout(texts, 1);
    ChipStyle change;
    change.text = QStringLiteral("更换文件");
    change.font = Painting::font(11.5, QFont::Medium);
    change.padding = { 8, 4, 8, 4 };
    change.radius = 6;
    change.textColor = [] { return Theme::accent(); };
    change.fill = [] { return Theme::accentSoft(); };
    auto *changeButton = chip(change, fileRow);
    connect(changeButton, &PaintedButton::clicked, this, &HashToolView::chooseFile);
    fileLayout->addWidget(changeButton);
    m_fileContent->addWidget(fileRow);
    column->addWidget(m_fileZone);

    m_progress = new QWidget(page);
    auto *progressColumn = new QVBoxLayout(m_progress);
    progressColumn->setSpacing(10);
    progressColumn->addStretch(1);
    auto *bar = new QProgressBar(m_progress);
    // An empty range turns the bar into a busy indicator, since no percentage is reported here.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 6);
    progressColumn->addWidget(bar, 0, Qt::AlignHCenter);
    progressColumn->addWidget(label(QStringLiteral("正在流式计算哈希散列..."), Painting::font(12),
                                  &hashTextSecondary, m_progress),
        0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    column->addWidget(m_progress, 1);

    auto *rows = new QWidget;
    m_fileRows = new QVBoxLayout(rows);
    m_fileRows->setContentsMargins(0, 0, 0, 0);
    m_fileRows->setSpacing(8);
    // This stretch stays the last item and holds the rows at the top, so rows have to be inserted
    // before it; addWidget() would put them below it.
    m_fileRows->addStretch(1);
    m_fileRowsArea = scrollArea(rows, page);
    column->addWidget(m_fileRowsArea, 1);
    // The indicator and the list above share the free height, and refresh() never shows both.
    // While both are hidden, this spacer is left to take that height.
    column->addStretch(0);
    return page;
}

void HashToolView::chooseFile()
{
    // Cancelling the dialog returns an empty path, and the current file and its results then stay
    // as they are.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"));
    if (!path.isEmpty())
        m_model->calculateFileHash(path);
}

// Returns the rows of the mode now shown. The pointers last until refresh() next rebuilds that
// list, so callers should ask again after a model change.
QList<QWidget *> HashToolView::rowWidgets() const
{
    return m_model->subMode() == 0 ? m_textRowWidgets : m_fileRowWidgets;
}

// Brings every widget in line with the model, whichever property changed, so it may be called at
// any time and any number of times. The line edits are written through setFieldText(), which
// leaves equal text alone; otherwise the cursor would jump while the user types.
void HashToolView::refresh()
{
    m_modeSwitch->setSelected(m_model->subMode());
    m_content->setCurrentIndex(m_model->subMode());
    setFieldText(m_compare, m_model->targetCompareHash());
    m_clearCompare->setVisible(!m_model->targetCompareHash().isEmpty());
    setFieldText(m_input, m_model->inputText());
    setFieldText(m_key, m_model->hmacKey());

    // Serves both lists, each with its own layout, widgets and remembered ids. The widgets and the
    // ids are references to members and must be passed as a matching pair, or one list would be
    // judged by the other's state.
    const auto rebuild = [this](QVBoxLayout *layout, QList<QWidget *> &widgets, QString &shownIds,
                             const QList<HashRow> &rows, int insertAt) {
        const QString ids = idsOf(rows);
        if (ids == shownIds) {
            // The rows are the same, but the expected hash may have changed. Repainting makes each
            // row ask for its match again and keeps the widgets, so nothing flickers while the
            // user types.
            for (QWidget *widget : std::as_const(widgets))
                widget->update();
            return;
        }
        shownIds = ids;
        // Deleting a widget also takes it out of its layout. The list must be cleared as well,
        // both to drop the dead pointers and because its size gives the insert position below.
        qDeleteAll(widgets);
        widgets.clear();
        for (const HashRow &row : rows) {
            // Both closures hold their own copy of the row, so they stay valid after the model
            // replaces its list.
            auto *view = new HashRowView(
                row, [this, row] { return m_model->matches(row); }, layout->parentWidget());
            connect(view->copyButton(), &PaintedButton::clicked, m_model,
                [this, row] { m_model->copyHash(row.hashValue, row.algorithm); });
            // The list grows by one with each pass, so rows land at 0, 1, 2 and so on, in the
            // model's order and ahead of the trailing stretch on the file page.
            layout->insertWidget(insertAt + int(widgets.size()), view);
            widgets.append(view);
        }
    };
    rebuild(m_textRows, m_textRowWidgets, m_shownTextIds, m_model->textRows(), 0);
    rebuild(m_fileRows, m_fileRowWidgets, m_shownFileIds, m_model->fileResults(), 0);

    const QString &file = m_model->selectedFile();
    m_fileContent->setCurrentIndex(file.isEmpty() ? 0 : 1);
    m_fileName->setText(QFileInfo(file).fileName());
    m_fileSize->setText(HashToolModel::fileSizeText(file));
    m_fileDuration->setVisible(!m_model->fileCalcDuration().isEmpty());
    m_fileDuration->setText(QStringLiteral("计算耗时: ") + m_model->fileCalcDuration());
    m_progress->setVisible(m_model->isCalculatingFile());
    // Results are hidden during a calculation, so hashes of the previous file never stand beside
    // the name of the new one.
    m_fileRowsArea->setVisible(!m_model->isCalculatingFile() && !m_model->fileResults().isEmpty());
}

void HashToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
