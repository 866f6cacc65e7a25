/*
 * Builds the sheets in which SQLite sources are added, edited, reordered and removed. The add and
 * edit sheets share one form, whose changed signal drives each sheet's confirm button; saving
 * trims the input, hands it to DatabaseViewModel and closes the sheet. The manage sheet shows the
 * model's list and rebuilds its rows after sourcesChanged, so its row buttons carry list indexes
 * that hold for one build only. Removal asks through a ConfirmationSheet first and then deletes by
 * id, both from the edit sheet and from a row.
 */
#include "features/database/views/DatabaseSourceSheets.h"

#include "features/database/DatabaseViewModel.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableStyle.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace {

// A stored path on one line, shortened in the middle when it does not fit (both its start and
// the file's name stay readable).
class MiddleElidedPath final : public QWidget
{
public:
    MiddleElidedPath(const QString &path, QWidget *parent)
        : QWidget(parent)
        , m_path(path)
    {
        // The ignored width policy lets the layout squeeze this widget below the length of its
        // text, so a long path is elided instead of widening the sheet. The height is one line of
        // text, rounded up so that no fraction of a pixel is cut off.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(Painting::textSize(path, font()).height())));
        setToolTip(path);
        Painting::repaintOnThemeChange(this);
    }

    // Elided against the present width on each call, so the text follows a resize with the next
    // paint; the tooltip keeps the whole path.
    QString shownText() const { return Painting::elided(m_path, font(), width(), Qt::ElideMiddle); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textSecondary());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }

private:
    // Hides QWidget::font() on purpose of the class: measuring in the constructor, eliding and
    // painting all call this one, and must agree or the text would be cut at the wrong width.
    static QFont font() { return UniversalTableStyle::monospaced(11); }
    QString m_path;
};

// Takes a function and not a finished capsule, so that the colours are read from Theme whenever
// the capsule is made and not fixed at construction.
UniversalTableCapsuleLabel *textLabel(std::function<Painting::Capsule()> maker, QWidget *parent)
{
    return new UniversalTableCapsuleLabel(std::move(maker), parent);
}

UniversalTableCapsuleLabel *sectionLabel(const QString &text, QWidget *parent)
{
    return textLabel(
        [text] {
            return Painting::textCapsule(
                text, Painting::font(12, QFont::Bold), Theme::textSecondary());
        },
        parent);
}

// Wraps a line edit in a rounded border. The field is reparented to the frame, which then owns it;
// that is why the form creates its fields without a parent.
QWidget *fieldFrame(QLineEdit *field, QWidget *parent)
{
    auto *frame = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 8, 10, 8);
    field->setParent(frame);
    row->addWidget(field);
    return frame;
}

// Blocks in exec() until the user decides. Cancelling, or accepting with nothing selected, gives
// nullopt; otherwise the result is the absolute path of the first selected file.
std::optional<QString> chooseWithDialog(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("选择 SQLite 数据库文件"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

// A small square button of the manage sheet's rows.
PaintedButton *rowButton(const QString &symbol, const QString &tooltip,
    std::function<QColor()> symbolColor, std::function<QColor()> fill, QWidget *parent,
    QFont::Weight weight = QFont::DemiBold)
{
    // The painter captures the colour functions, not their results, so a repaint picks up the
    // current theme. The symbol's 11 by 11 box is centred by stepping back half its size, 5.5,
    // from the middle.
    auto *button = new PaintedButton(
        QSize(26, 26),
        [symbol, symbolColor, fill, weight](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 4, fill(), QColor(), 0);
            Painting::paintSymbol(painter,
                QRectF(rect.center().x() - 5.5, rect.center().y() - 5.5, 11, 11), symbol,
                symbolColor(), weight);
        },
        parent);
    button->setToolTip(tooltip);
    return button;
}

// QFileInfo does not resolve a leading tilde, so the stored form of the path goes through
// TildePath before the disk is asked.
bool exists(const QString &path)
{
    return QFileInfo::exists(TildePath::expand(path));
}

} // namespace

DatabaseFileChooser &databaseFileChooser()
{
    static DatabaseFileChooser chooser = &chooseWithDialog;
    return chooser;
}

// The form ------------------------------------------------------------------------------------

const QStringList &DatabaseSourceForm::availableColors()
{
    // Written without a leading # because a selection is matched against these strings exactly: a
    // stored colour in another spelling would paint no ring on its swatch.
    static const QStringList colors { QStringLiteral("1976D2"), QStringLiteral("D97B29"),
        QStringLiteral("2E7D32"), QStringLiteral("8E24AA"), QStringLiteral("007B8C"),
        QStringLiteral("E53935"), QStringLiteral("546E7A") };
    return colors;
}

// Strips only spaces and tabs at both ends, where QString::trimmed() would also take line breaks.
// A tab followed by "a b" and a space gives "a b"; text made of blanks alone moves start up to end
// and gives an empty string.
QString DatabaseSourceForm::trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

DatabaseSourceForm::DatabaseSourceForm(bool fillsNameFromFile, QWidget *parent)
    : QWidget(parent)
    , m_fillsNameFromFile(fillsNameFromFile)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    auto *nameSection = new QVBoxLayout;
    nameSection->setSpacing(6);
    nameSection->addWidget(sectionLabel(QStringLiteral("数据库名称 (展示在顶部 Tab 栏)"), this));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("sourceNameField"));
    TextFieldLook::plain(m_name, Painting::font(13));
    m_name->setPlaceholderText(QStringLiteral("如 应用主库、本地数据缓存库、用户配置文件..."));
    nameSection->addWidget(fieldFrame(m_name, this));
    stack->addLayout(nameSection);

    auto *pathSection = new QVBoxLayout;
    pathSection->setSpacing(6);
    pathSection->addWidget(sectionLabel(QStringLiteral("SQLite 文件路径 (.sqlite / .db)"), this));
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    m_path = new QLineEdit;
    m_path->setObjectName(QStringLiteral("sourcePathField"));
    TextFieldLook::plain(m_path, UniversalTableStyle::monospaced(12));
    m_path->setPlaceholderText(QStringLiteral("~/Kelo/kelo.sqlite 或绝对路径"));
    pathRow->addWidget(fieldFrame(m_path, this), 1);
    auto *browse = new PaintedButton(
        QSize(82, 32),
        [](QPainter &painter, const QRectF &rect, bool) {
            // The half-pixel inset puts the middle of the 1-pixel border on pixel centres, which
            // keeps it sharp and inside the button.
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                Theme::contentBackground(), Theme::border(), 1);
            Painting::paintSymbol(painter, QRectF(rect.left() + 10, rect.center().y() - 6, 12, 12),
                QStringLiteral("folder"), Theme::textPrimary());
            painter.setFont(Painting::font(12, QFont::Medium));
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect.adjusted(26, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("浏览..."));
        },
        this);
    browse->setObjectName(QStringLiteral("browseButton"));
    connect(browse, &QAbstractButton::clicked, this, &DatabaseSourceForm::browse);
    pathRow->addWidget(browse);
    pathSection->addLayout(pathRow);
    // The file is looked up each time the capsule is made, so symbol, text and colour come from
    // the same answer. A file that appears or vanishes while the path stays unchanged shows up
    // only once the capsule is made again.
    m_status = textLabel(
        [this] {
            const bool found = fileExists();
            Painting::Capsule capsule;
            capsule.symbol = found ? QStringLiteral("checkmark.circle.fill")
                                   : QStringLiteral("exclamationmark.triangle.fill");
            capsule.symbolSize = 10;
            capsule.spacing = 5;
            capsule.text = found
                ? QStringLiteral("文件已检测到，可正常连接读取")
                : QStringLiteral("提示: 指定路径文件当前不存在，请确认路径是否正确");
            capsule.font = Painting::font(11);
            capsule.textColor = found ? Theme::success() : Theme::warning();
            return capsule;
        },
        this);
    m_status->setObjectName(QStringLiteral("pathStatus"));
    pathSection->addSpacing(2);
    pathSection->addWidget(m_status);
    stack->addLayout(pathSection);

    auto *colorSection = new QVBoxLayout;
    colorSection->setSpacing(8);
    colorSection->addWidget(sectionLabel(QStringLiteral("标签标识颜色"), this));
    auto *swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(12);
    for (const QString &code : availableColors()) {
        auto *swatch = new PaintedButton(
            QSize(26, 26),
            [this, code](QPainter &painter, const QRectF &rect, bool) {
                // A 22-pixel disc in a 26-pixel button, which leaves 2 pixels free on each side.
                const QRectF circle(rect.center().x() - 11, rect.center().y() - 11, 22, 22);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(code));
                painter.drawEllipse(circle);
                // The ring's pen is 2.5 wide and its ellipse is inset by half of that, 1.25, so
                // the stroke ends at the disc's edge and does not spill over it.
                if (m_selectedColor == code) {
                    painter.setPen(QPen(Painting::withOpacity(Qt::black, 0.4), 2.5));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(circle.adjusted(1.25, 1.25, -1.25, -1.25));
                }
            },
            this);
        // The colour code doubles as the object name, which lets a swatch be found by its colour.
        swatch->setObjectName(code);
        connect(swatch, &QAbstractButton::clicked, this, [this, code] { setSelectedColor(code); });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatchRow->addStretch(1);
    colorSection->addLayout(swatchRow);
    stack->addLayout(colorSection);

    // Connected only now because refresh() uses m_status, which has to exist. The direct call sets
    // the starting state, since no textChanged has come yet: with an empty path the status line is
    // hidden. The changed signal it emits reaches nobody, as a sheet can connect only after this
    // constructor returns.
    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_path, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
}

QString DatabaseSourceForm::name() const
{
    return m_name->text();
}

QString DatabaseSourceForm::filePath() const
{
    return m_path->text();
}

// Can emit changed up to three times: setText() causes it only where the text differs, the colour
// always does. Listeners may see a new name beside an old path in between; the last signal comes
// when all three values are in place.
void DatabaseSourceForm::setValues(
    const QString &name, const QString &filePath, const QString &colorHex)
{
    m_name->setText(name);
    m_path->setText(filePath);
    setSelectedColor(colorHex);
}

// Accepts a code that is not among availableColors(): no swatch is ringed then, and the code is
// kept and saved until another one is clicked.
void DatabaseSourceForm::setSelectedColor(const QString &colorHex)
{
    m_selectedColor = colorHex;
    // All swatches are repainted, since one loses the ring while another gains it and each painter
    // compares its own code with m_selectedColor.
    for (PaintedButton *swatch : std::as_const(m_swatches))
        swatch->update();
    emit changed();
}

// Applies the same trimming as the sheets' save(), so the confirm button is enabled exactly when
// save() would go through. Whether the file exists plays no part: a missing one only brings the
// warning line.
bool DatabaseSourceForm::isSaveDisabled() const
{
    return trimmed(name()).isEmpty() || trimmed(filePath()).isEmpty();
}

bool DatabaseSourceForm::fileExists() const
{
    // A blank path counts as not found without asking the disk.
    if (filePath().trimmed().isEmpty())
        return false;
    return exists(filePath());
}

void DatabaseSourceForm::browse()
{
    // The chooser gets the top-level window as its parent, so that a dialog belongs to the whole
    // sheet and not to the form inside it.
    const std::optional<QString> chosen = databaseFileChooser()(window());
    if (!chosen)
        return;
    // Setting the text runs refresh() through textChanged, so the status line and the confirm
    // button need no call of their own.
    m_path->setText(*chosen);
    // A name that was already typed is never overwritten. completeBaseName() drops only the last
    // suffix: "app.v2.sqlite" becomes "app.v2".
    if (m_fillsNameFromFile && m_name->text().isEmpty())
        m_name->setText(QFileInfo(*chosen).completeBaseName());
}

// Runs after each edit of either field. Visibility goes by the raw text, so a path of blanks
// already shows the line, with the warning; only an entirely empty field hides it.
void DatabaseSourceForm::refresh()
{
    m_status->setVisible(!filePath().isEmpty());
    m_status->refresh();
    emit changed();
}

// Add ------------------------------------------------------------------------------------------

AddDatabaseSourceSheet::AddDatabaseSourceSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ QStringLiteral("添加 SQLite 数据库来源"),
                             QStringLiteral("cylinder.split.1x2.fill"), 500, 460, true, 20 },
        parent)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    // The argument lets a chosen file fill an empty name field, which suits a source that has no
    // name yet.
    m_form = new DatabaseSourceForm(true);
    setContent(m_form);
    m_footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("添加数据库"), true, false, {}, [this] { save(); });
    setFooter(m_footer);
    connect(m_form, &DatabaseSourceForm::changed, this,
        [this] { m_footer->setConfirmDisabled(m_form->isSaveDisabled()); });
    // The form emitted its first changed before the connection above existed, so the starting
    // state is set by hand: with both fields empty the confirm button begins disabled.
    m_footer->setConfirmDisabled(m_form->isSaveDisabled());
}

// Blank input leaves the sheet open and the model untouched. The name and path are passed on
// trimmed, while a tilde in the path stays as it was typed.
void AddDatabaseSourceSheet::save()
{
    const QString name = DatabaseSourceForm::trimmed(m_form->name());
    const QString path = DatabaseSourceForm::trimmed(m_form->filePath());
    if (name.isEmpty() || path.isEmpty())
        return;
    m_viewModel.addDatabaseSource(name, path, m_form->selectedColor());
    accept();
}

// Edit -----------------------------------------------------------------------------------------

EditDatabaseSourceSheet::EditDatabaseSourceSheet(
    KeloState &state, const DatabaseSource &source, QWidget *parent)
    : SheetModalTemplate({ QStringLiteral("编辑数据库来源"), QStringLiteral("pencil.circle.fill"),
                             500, 480, true, 20 },
        parent)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
    , m_source(source)
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    // Without filling in the name: picking another file for an existing source must not rename it,
    // even if the name field has just been cleared.
    m_form = new DatabaseSourceForm(false, content);
    // Filled before changed is connected further down, so the footer, which does not exist yet at
    // this point, is not touched by these signals.
    m_form->setValues(source.name, source.filePath, source.colorHex);
    stack->addWidget(m_form);
    stack->addSpacing(4);
    stack->addWidget(new DividerLine(content));
    stack->addSpacing(2);
    auto *removal = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(
        [] {
            return Painting::textCapsule(QStringLiteral("移除此数据库"),
                Painting::font(12, QFont::DemiBold), Theme::danger());
        },
        content));
    texts->addWidget(textLabel(
        [] {
            return Painting::textCapsule(
                QStringLiteral("仅从 Kelo 配置中移除连接，绝不删除磁盘文件"), Painting::font(11),
                Theme::textTertiary());
        },
        content));
    removal->addLayout(texts);
    removal->addStretch(1);
    auto *remove = new UniversalTableCapsuleButton(
        [](bool pressed, bool) {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("移除数据库");
            capsule.font = Painting::font(12, QFont::Medium);
            capsule.textColor = Theme::danger();
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.radius = 5;
            // The tint doubles while the button is held down, which is its only sign of being
            // pressed.
            capsule.fill = Painting::withOpacity(Theme::danger(), pressed ? 0.16 : 0.08);
            return capsule;
        },
        content);
    remove->setObjectName(QStringLiteral("removeSourceButton"));
    connect(remove, &QAbstractButton::clicked, this, &EditDatabaseSourceSheet::askToRemove);
    m_remove = remove;
    removal->addWidget(remove);
    stack->addLayout(removal);
    setContent(content);

    m_footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("保存修改"), false, false, {}, [this] { save(); });
    setFooter(m_footer);
    connect(m_form, &DatabaseSourceForm::changed, this,
        [this] { m_footer->setConfirmDisabled(m_form->isSaveDisabled()); });
    // Brings the button in line with the values loaded above, whose signals went unheard: it
    // starts enabled if the stored name and path are not blank.
    m_footer->setConfirmDisabled(m_form->isSaveDisabled());
}

void EditDatabaseSourceSheet::save()
{
    const QString name = DatabaseSourceForm::trimmed(m_form->name());
    const QString path = DatabaseSourceForm::trimmed(m_form->filePath());
    if (name.isEmpty() || path.isEmpty())
        return;
    // Addressed by id and not by position, so the right source is updated even if the list was
    // reordered while the sheet was open.
    m_viewModel.updateDatabaseSource(m_source.id, name, path, m_form->selectedColor());
    accept();
}

// Nothing is removed here: the deletion hangs on the confirmed signal, so dismissing the question
// leaves the source and this sheet as they were.
void EditDatabaseSourceSheet::askToRemove()
{
    auto *confirm = new ConfirmationSheet(
        { QStringLiteral("确定删除该数据库来源吗？"),
            QStringLiteral("删除「") + m_source.name
                + QStringLiteral(
                    "」只会从 Kelo 列表中移除该配置，绝对不会删除您磁盘上的实际 SQLite 文件。"),
            QStringLiteral("确认删除") },
        this);
    confirm->setObjectName(QStringLiteral("removeSourceConfirmation"));
    connect(confirm, &ConfirmationSheet::confirmed, this, [this] {
        // The source is deleted first, then the edit sheet closes as well, because what it was
        // editing is gone. Unsaved changes in the form are dropped with it.
        m_viewModel.deleteDatabaseSource(m_source.id);
        accept();
    });
    confirm->open();
}

// Manage ---------------------------------------------------------------------------------------

QString ManageDatabaseSourcesSheet::titleFor(qsizetype count)
{
    // Uses no member, which allows the constructor to call it while the base class is still being
    // initialised.
    return QStringLiteral("数据库来源管理 (%1)").arg(count);
}

// The count for the title is read through the state parameter, because m_viewModel is initialised
// only after the base class. Later changes of the count reach the title through refresh().
ManageDatabaseSourcesSheet::ManageDatabaseSourcesSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ titleFor(state.viewModel<DatabaseViewModel>().databaseSources().size()),
                             QStringLiteral("cylinder.split.1x2.fill"), 540, 500, false, 0 },
        parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    auto *content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *info = new RoundedPanel(
        0, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); },
        [] { return QColor(); }, content, 0);
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(20, 8, 20, 8);
    infoRow->setSpacing(6);
    auto *infoSymbol = textLabel(
        [] {
            return Painting::symbolCapsule(
                QStringLiteral("info.circle"), 11, Theme::textSecondary());
        },
        info);
    auto *symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, 3, 0, 0); // centred on the first line
    symbolColumn->addWidget(infoSymbol);
    symbolColumn->addStretch(1);
    infoRow->addLayout(symbolColumn);
    // The whole sentence, on two lines where one is too narrow.
    auto *infoText = new QLabel(
        QStringLiteral("在此调整顶部 Tab 栏数据库来源的排列顺序、修改编辑配置或移除不再需要的 "
                       "SQLite 数据源。"),
        info);
    infoText->setObjectName(QStringLiteral("manageInfoText"));
    infoText->setWordWrap(true);
    infoText->setFont(Painting::font(12));
    Painting::followThemeColor(infoText, [] { return Theme::textSecondary(); });
    infoRow->addWidget(infoText, 1);
    layout->addWidget(info);

    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(20, 20, 20, 20);
    m_list->setSpacing(8);
    m_empty = textLabel(
        [] {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("暂无数据库来源");
            capsule.font = Painting::font(13);
            capsule.textColor = Theme::textTertiary();
            return capsule;
        },
        list);
    m_empty->setObjectName(QStringLiteral("manageEmptyState"));
    // The list layout keeps a fixed frame: the placeholder comes first and the stretch last, with
    // the rows between them. refresh() relies on the stretch being the last item when it inserts
    // rows.
    m_list->addWidget(m_empty, 0, Qt::AlignHCenter);
    m_list->addStretch(1);
    scroll->setWidget(list);
    // Repeated because QScrollArea::setWidget() switches the widget's background filling on again;
    // without this call the list would cover the sheet's own background.
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    setContent(content);

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    auto *add = new UniversalTableCapsuleButton(
        [](bool, bool) {
            Painting::Capsule capsule = Painting::symbolTextCapsule(QStringLiteral("plus"),
                QStringLiteral("添加新数据库"), 12, QFont::Medium, Theme::accent());
            capsule.spacing = 4;
            return capsule;
        },
        footer);
    add->setObjectName(QStringLiteral("manageAddButton"));
    // Only sets a state in the view model; this sheet does not create the add sheet itself.
    connect(add, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingDatabaseSourceSheetOpen(true); });
    footerRow->addWidget(add);
    auto *done = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("完成"), false, false, {}, [this] { accept(); },
        footer);
    // Reordering and removing go to the model at once, so there is nothing to cancel and only the
    // closing button stays.
    done->cancelButton()->hide();
    done->setObjectName(QStringLiteral("manageDoneFooter"));
    footerRow->addWidget(done, 1);
    setFooter(footer);

    // Requests a refresh instead of calling it: the change may come from a click on a row's own
    // button, and refresh() deletes that row, button included, while its click would still be in
    // delivery.
    connect(
        &m_viewModel, &DatabaseViewModel::sourcesChanged, this, [this] { m_refresh.request(); });
    refresh();
}

// Rebuilds all rows from the model, since each row's painters and handlers hold the index it was
// built with, and a single move or removal would make several of them stale.
void ManageDatabaseSourcesSheet::refresh()
{
    // This run does the work of any request still pending, which would otherwise rebuild the same
    // rows a second time.
    m_refresh.cancel();
    const QList<DatabaseSource> &sources = m_viewModel.databaseSources();
    setTitle(titleFor(sources.size()));
    m_empty->setVisible(sources.isEmpty());
    // Deleting a row also takes it out of the layout, along with its buttons and their
    // connections, so the placeholder and the stretch are all that remain.
    qDeleteAll(m_rows);
    m_rows.clear();
    QWidget *list = m_list->parentWidget();
    const int count = int(sources.size());
    for (int index = 0; index < count; ++index) {
        const DatabaseSource &source = sources[index];
        auto *row = new RoundedPanel(
            6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, list);
        row->setObjectName(QStringLiteral("sourceRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 9, 12, 9);
        line->setSpacing(12);
        auto *number = textLabel(
            [index] {
                return Painting::textCapsule(QStringLiteral("#") + QLocale().toString(index + 1),
                    UniversalTableStyle::monospaced(11, QFont::Bold), Theme::textTertiary());
            },
            row);
        number->setFixedWidth(24);
        line->addWidget(number);
        // A button class used only for its painter. Mouse events pass through it, so the dot
        // cannot be pressed.
        auto *dot = new PaintedButton(
            QSize(10, 10),
            [code = source.colorHex](QPainter &painter, const QRectF &rect, bool) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(code));
                painter.drawEllipse(rect);
            },
            row);
        dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(dot);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto *nameLine = new QHBoxLayout;
        nameLine->setSpacing(6);
        nameLine->addWidget(textLabel(
            [name = source.name] {
                return Painting::textCapsule(
                    name, Painting::font(13, QFont::Bold), Theme::textPrimary());
            },
            row));
        // Checked once per rebuild, so the marker does not follow changes on disk until the next
        // refresh.
        if (!exists(source.filePath)) {
            auto *missing = textLabel(
                [] {
                    Painting::Capsule capsule;
                    capsule.text = QStringLiteral("未找到文件");
                    capsule.font = Painting::font(10, QFont::Medium);
                    capsule.textColor = Theme::warning();
                    capsule.fill = Painting::withOpacity(Theme::warning(), 0.12);
                    capsule.padding = QMarginsF(4, 1, 4, 1);
                    capsule.radius = 3;
                    return capsule;
                },
                row);
            missing->setObjectName(QStringLiteral("missingMarker"));
            nameLine->addWidget(missing);
        }
        nameLine->addStretch(1);
        texts->addLayout(nameLine);
        auto *path = new MiddleElidedPath(source.filePath, row);
        texts->addWidget(path);
        line->addLayout(texts, 1);

        // The greyed arrow and the disabled state are set separately and must use the same limit:
        // index < 1 here is the opposite of index > 0 below.
        auto *up = rowButton(
            QStringLiteral("arrow.up"), QStringLiteral("向上移动"),
            [index] {
                return index < 1 ? Painting::withOpacity(Theme::textTertiary(), 0.4)
                                 : Theme::textPrimary();
            },
            [] { return Painting::withOpacity(Qt::black, 0.04); }, row);
        up->setObjectName(QStringLiteral("moveUpButton"));
        up->setEnabled(index > 0);
        connect(up, &QAbstractButton::clicked, this, [this, index] { moveUp(index); });
        line->addWidget(up);
        // With three sources, indexes 0 and 1 can move down and 2 cannot; with a single source
        // both arrows are off.
        auto *down = rowButton(
            QStringLiteral("arrow.down"), QStringLiteral("向下移动"),
            [index, count] {
                return index >= count - 1 ? Painting::withOpacity(Theme::textTertiary(), 0.4)
                                          : Theme::textPrimary();
            },
            [] { return Painting::withOpacity(Qt::black, 0.04); }, row);
        down->setObjectName(QStringLiteral("moveDownButton"));
        down->setEnabled(index < count - 1);
        connect(down, &QAbstractButton::clicked, this, [this, index] { moveDown(index); });
        line->addWidget(down);
        auto *editButton = rowButton(
            QStringLiteral("pencil"), QStringLiteral("修改编辑此数据库来源"),
            [] { return Theme::textPrimary(); },
            [] { return Painting::withOpacity(Qt::black, 0.04); }, row);
        editButton->setObjectName(QStringLiteral("editButton"));
        connect(editButton, &QAbstractButton::clicked, this, [this, index] { edit(index); });
        line->addWidget(editButton);
        auto *separator = new DividerLine(row, Qt::Vertical);
        separator->setFixedHeight(16);
        line->addWidget(separator);
        auto *remove = rowButton(
            QStringLiteral("trash"), QStringLiteral("删除此数据库来源"),
            [] { return Theme::danger(); },
            [] { return Painting::withOpacity(Theme::danger(), 0.08); }, row, QFont::Normal);
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &QAbstractButton::clicked, this, [this, index] { askToRemove(index); });
        line->addWidget(remove);

        // Inserts just before the stretch. With no rows the layout holds two items, so the first
        // row goes to 1 and pushes the stretch to 2, where the next row goes in turn; the rows
        // thus keep the model's order.
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows.append(row);
    }
}

// Leaves the rows alone: they are rebuilt when the model reports sourcesChanged. The same holds
// for moving down.
void ManageDatabaseSourcesSheet::moveUp(int index)
{
    m_viewModel.moveDatabaseSourceUp(index);
}

void ManageDatabaseSourcesSheet::moveDown(int index)
{
    m_viewModel.moveDatabaseSourceDown(index);
}

void ManageDatabaseSourcesSheet::edit(int index)
{
    // The index dates from the last rebuild and the list may have become shorter since, so it is
    // checked before it is used.
    if (index < 0 || index >= m_viewModel.databaseSources().size())
        return;
    // At most one edit sheet is kept open from here; an earlier one is closed, without saving,
    // before the next is made.
    if (m_editSheet)
        m_editSheet->close();
    m_editSheet = new EditDatabaseSourceSheet(m_state, m_viewModel.databaseSources()[index], this);
    // Without this a closed sheet would live on as a child of this one until the manage sheet
    // itself is destroyed.
    m_editSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editSheet->open();
}

void ManageDatabaseSourcesSheet::askToRemove(int index)
{
    if (index < 0 || index >= m_viewModel.databaseSources().size())
        return;
    // A copy, so that the question's text and the id do not depend on the model's list staying as
    // it is.
    const DatabaseSource source = m_viewModel.databaseSources()[index];
    auto *confirm = new ConfirmationSheet(
        { QStringLiteral("确定删除该数据库来源吗？"),
            QStringLiteral("删除「") + source.name
                + QStringLiteral("」只会从 Kelo 的连接列表中移除该配置，绝对不会删除您磁盘上的实际 "
                                 "SQLite 文件。"),
            QStringLiteral("确认删除") },
        this);
    confirm->setObjectName(QStringLiteral("removeSourceConfirmation"));
    // Captures the id because the list can change while the question is open. Asked about B in A,
    // B, C, index 1 would mean C once A is gone, while the id still means B. The manage sheet
    // stays open afterwards.
    connect(confirm, &ConfirmationSheet::confirmed, this,
        [this, id = source.id] { m_viewModel.deleteDatabaseSource(id); });
    confirm->open();
}
