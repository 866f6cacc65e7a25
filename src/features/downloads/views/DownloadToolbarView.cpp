/*
 * Builds the toolbar row from painted buttons whose looks are functions that read the view model
 * when called, so the widgets keep no copy of the mode, sort, filter or folder. A click or menu
 * choice writes to the view model, and its changed signal runs refresh(), which updates the
 * buttons, the search text and the tooltips and starts or stops the turning arrow. The constructor
 * makes all widgets and the animation before it connects that signal and calls refresh() once,
 * because refresh() uses their pointers without null checks. The grounds behind the mode pills and
 * the search field are painted by the toolbar itself.
 */
#include "features/downloads/views/DownloadToolbarView.h"

#include "features/downloads/views/DownloadsLook.h"

#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/DownloadsViewModel.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/CrossFade.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "platform/Symbols.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// The neutral base that the sort, time and folder chips start from and then adjust. The theme
// colours are read at the call, so a look built after a theme change has the new ones.
DownloadChipLook plainChip()
{
    DownloadChipLook look;
    look.font = Painting::font(12, QFont::Medium);
    look.foreground = Theme::textPrimary();
    look.fill = Theme::cardBackground();
    look.outline = Theme::border();
    look.trailingSymbol = QStringLiteral("chevron.down");
    return look;
}

// Takes the look as a function, not a value: it is called once for the size and again for the
// painting, so both follow the present state and a longer label can widen the button. Each lambda
// holds its own copy of the function, and whatever that captures must outlive the button.
PaintedButton *chipButton(std::function<DownloadChipLook()> look, QWidget *parent)
{
    return new PaintedButton([look] { return look().size().toSize(); },
        [look](QPainter &painter, const QRectF &rect, bool) { look().paint(painter, rect); },
        parent);
}

// A square 26 × 26 button in the chip's fill and outline with a symbol.
PaintedButton *squareButton(std::function<void(QPainter &, const QRectF &)> symbol, QWidget *parent)
{
    return new PaintedButton(
        QSize(26, 26),
        [symbol](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            // The half-pixel inset puts the outline on pixel centres. The 26 × 26 rect becomes 0.5
            // to 25.5, so a pen 1 wide covers exactly 0 to 26 and is neither blurred nor cut at
            // the edge.
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 5,
                Theme::cardBackground(), Theme::border(), 1);
            symbol(painter, rect);
        },
        parent);
}

QWidget *divider(QWidget *parent)
{
    auto *line = new PaintedButton(
        QSize(1, 18),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(rect, Theme::border());
        },
        parent);
    // The line is a button by type, so without this it would take clicks; mouse events now go to
    // the widget beneath it.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

// The check mark shows the state at the moment the menu is filled. Picking the current item again
// still calls choose, because triggered fires whether the item becomes checked or unchecked.
void addCheckedItem(QMenu &menu, const QString &title, bool current, std::function<void()> choose)
{
    QAction *action = menu.addAction(title);
    action->setCheckable(true);
    action->setChecked(current);
    // The menu is the context object, so the connection and the captured function end with it. The
    // lambda drops the checked flag that triggered carries; the choice itself is already inside
    // choose.
    QObject::connect(
        action, &QAction::triggered, &menu, [choose = std::move(choose)] { choose(); });
}

// The symbol is drawn in the menu's own text colour so that it matches the labels. The colour is
// fixed in the pixmap, so an icon has to be made anew for each menu to follow a palette change.
QIcon menuIcon(const QMenu &menu, const QString &symbol)
{
    return QIcon(
        Symbols::pixmap(symbol, 16, menu.palette().color(QPalette::Text), QFont::Normal, 2));
}

} // namespace

// Both references are kept for the widget's whole life, so the state and its view model must
// outlive the toolbar. Widgets join the row from left to right in the order they are added.
DownloadToolbarView::DownloadToolbarView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadToolbar"));
    // With an ignored width the row's size hint sets no lower limit, so the page can be made
    // narrower than all the controls together. The height stays at the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The default folder dialog. It is looked up at the click, so setFolderDialog() can still
    // replace it after construction.
    m_folderDialog = [](QWidget *parent) {
        QFileDialog dialog(parent, QStringLiteral("选择作为下载管理的浏览目录"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
        // exec() blocks until the dialog closes. Cancelling and accepting without a selection both
        // give an empty string, which the folder menu takes as "change nothing".
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 11);
    row->setSpacing(12);

    row->addWidget(buildModeSwitcher());

    m_selectionSwitch = PaintedButton::forCapsule(
        [this] {
            return DownloadsLook::selectionModeCapsule(m_viewModel.isSelectionMode(),
                QStringLiteral("多选"), 5, Painting::withOpacity(Theme::mutedSurface(), 0.8));
        },
        this);
    m_selectionSwitch->setObjectName(QStringLiteral("selectionSwitch"));
    connect(
        m_selectionSwitch, &QAbstractButton::clicked, this, &DownloadToolbarView::toggleSelection);
    row->addWidget(m_selectionSwitch);
    row->addWidget(divider(this));
    row->addWidget(buildSearchBox());
    // The stretch takes the spare width, which pushes the sort, time, folder and refresh controls
    // to the right edge.
    row->addStretch(1);
    row->addLayout(buildSortGroup());

    m_time = chipButton([this] { return timeChip(); }, this);
    m_time->setObjectName(QStringLiteral("timeMenu"));
    // The current filter is read when the builder runs, not when the toolbar is made, so the check
    // mark matches the model at that time.
    m_time->setMenuBuilder([this](QMenu &menu) {
        for (DownloadTimeFilter filter : EnumText::values<DownloadTimeFilter>())
            addCheckedItem(menu, EnumText::label(filter),
                filter == m_viewModel.selectedDownloadTimeFilter(),
                [this, filter] { m_viewModel.setSelectedDownloadTimeFilter(filter); });
    });
    row->addWidget(m_time);
    row->addWidget(divider(this));
    row->addWidget(buildFolderMenu());

    m_refresh = squareButton(
        [this](QPainter &painter, const QRectF &rect) {
            // The origin moves to the button's centre before the rotation, so the arrow turns
            // about its own middle; the rect from -6 to 6 is centred there. Rotating first would
            // swing it around the button's corner. save() and restore() keep the turned
            // coordinates out of later painting.
            painter.save();
            painter.translate(rect.center());
            painter.rotate(m_refreshAngle);
            Painting::paintSymbol(painter, QRectF(-6, -6, 12, 12),
                QStringLiteral("arrow.clockwise"), Theme::textSecondary(), QFont::Medium);
            painter.restore();
        },
        this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setToolTip(QStringLiteral("刷新下载文件夹"));
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { m_viewModel.loadDownloads(); });
    row->addWidget(m_refresh);

    // One full turn a second at an even pace, repeated until refresh() stops it: after 250 ms the
    // angle is 90. 0 and 360 draw the same arrow, so the loop has no visible jump.
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_refreshAngle = value.toReal();
        // The angle is only a number to the button, so each step has to ask for a repaint.
        m_refresh->update();
    });

    Painting::repaintOnThemeChange(this);
    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadToolbarView::refresh);
    refresh();
}

// The mode switcher: three pills on a muted ground.
QWidget *DownloadToolbarView::buildModeSwitcher()
{
    // This container paints nothing. The toolbar's paintEvent() draws the ground at its geometry
    // and finds it as the parent of the first pill.
    auto *switcher = new QWidget(this);
    auto *pills = new QHBoxLayout(switcher);
    pills->setContentsMargins(2, 2, 2, 2);
    pills->setSpacing(2);
    // The pills are made and stored in the order of EnumText::values(), which modeButton() relies
    // on when it turns a mode into an index.
    for (DownloadViewMode mode : EnumText::values<DownloadViewMode>()) {
        auto look = [this, mode] {
            // Looked up on each call, so after a mode change both the old and the new pill come
            // out right once refreshed. The selected pill also gets a heavier font, which can
            // change its width.
            const bool selected = m_viewModel.downloadViewMode() == mode;
            Painting::Capsule capsule;
            capsule.text = EnumText::label(mode);
            capsule.font = Painting::font(11, selected ? QFont::DemiBold : QFont::Medium);
            capsule.symbol = EnumText::icon(mode);
            capsule.symbolSize = 11;
            capsule.symbolWeight = selected ? QFont::DemiBold : QFont::Normal;
            capsule.spacing = 5;
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.radius = 6;
            capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
            capsule.fill = selected ? Theme::accentSoft() : QColor(Qt::transparent);
            return capsule;
        };
        PaintedButton *button = PaintedButton::forCapsule(look, switcher);
        button->setObjectName(QStringLiteral("mode_") + EnumText::text(mode));
        // The mode is set inside the function given to CrossFade, not before it, so the fade can
        // set the pill's old look against the new one.
        connect(button, &QAbstractButton::clicked, this, [this, button, mode] {
            CrossFade::animate(button, [this, mode] { m_viewModel.setDownloadViewMode(mode); });
        });
        pills->addWidget(button);
        m_modeButtons.append(button);
    }
    return switcher;
}

// The search box: 200 points wide.
QWidget *DownloadToolbarView::buildSearchBox()
{
    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(QStringLiteral("downloadSearchBox"));
    m_searchBox->setFixedWidth(200);
    auto *search = new QHBoxLayout(m_searchBox);
    search->setContentsMargins(10, 5, 10, 5);
    search->setSpacing(6);
    auto *magnifier = new PaintedButton(
        QSize(11, 11),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("magnifyingglass"), Theme::textTertiary());
        },
        m_searchBox);
    magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    search->addWidget(magnifier);
    m_search = new QLineEdit(m_searchBox);
    TextFieldLook::plain(m_search, Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索下载文件名、格式..."));
    search->addWidget(m_search, 1);
    m_clearSearch = new PaintedButton(
        QSize(11, 11),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        m_searchBox);
    search->addWidget(m_clearSearch);
    // Text flows both ways: typing writes to the model, and refresh() writes the model's text into
    // the field. The comparison ends the circle, since setText() in refresh() emits textChanged
    // with a text the model already has.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != m_viewModel.downloadSearchText())
            m_viewModel.setDownloadSearchText(text);
    });
    // Empties the model's text, not the field. The field and this button follow in refresh() when
    // the changed signal arrives.
    connect(m_clearSearch, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setDownloadSearchText(QString()); });
    return m_searchBox;
}

// The sort menu with the direction beside it.
QHBoxLayout *DownloadToolbarView::buildSortGroup()
{
    // The layout is made without a parent and gets one when the constructor adds it to the row.
    // The buttons in it are children of the toolbar from the start.
    auto *sortGroup = new QHBoxLayout;
    sortGroup->setSpacing(4);
    m_sort = chipButton([this] { return sortChip(); }, this);
    m_sort->setObjectName(QStringLiteral("sortMenu"));
    m_sort->setMenuBuilder([this](QMenu &menu) {
        for (DownloadSortOption option : EnumText::values<DownloadSortOption>())
            addCheckedItem(menu, EnumText::label(option),
                option == m_viewModel.downloadSortOption(),
                [this, option] { m_viewModel.setDownloadSortOption(option); });
    });
    m_direction = squareButton(
        [this](QPainter &painter, const QRectF &rect) {
            // An 11 × 11 box around the centre: in a button of 26 the centre is 13, so the arrow
            // spans 7.5 to 18.5 both ways.
            Painting::paintSymbol(painter,
                QRectF(rect.center() - QPointF(5.5, 5.5), QSizeF(11, 11)), directionSymbol(),
                Theme::accent(), QFont::Bold);
        },
        this);
    m_direction->setObjectName(QStringLiteral("sortDirection"));
    connect(m_direction, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setDownloadSortOrder(
            m_viewModel.downloadSortOrder() == DownloadSortOrder::descending
                ? DownloadSortOrder::ascending
                : DownloadSortOrder::descending);
    });
    sortGroup->addWidget(m_sort);
    sortGroup->addWidget(m_direction);
    return sortGroup;
}

// The browsed folder: show it, change it, go back to Downloads.
PaintedButton *DownloadToolbarView::buildFolderMenu()
{
    m_folder = chipButton([this] { return folderChip(); }, this);
    m_folder->setObjectName(QStringLiteral("folderMenu"));
    m_folder->setMenuBuilder([this](QMenu &menu) {
        connect(menu.addAction(menuIcon(menu, QStringLiteral("folder")),
                    QStringLiteral("在文件管理器中打开当前目录")),
            &QAction::triggered, this, [this] { m_viewModel.openFolderInFileManager(); });
        menu.addSeparator();
        connect(menu.addAction(menuIcon(menu, QStringLiteral("arrow.triangle.swap")),
                    QStringLiteral("更改浏览目录...")),
            &QAction::triggered, this, [this] {
                // The dialog gets the top-level window as parent, so it belongs to the window and
                // not to this narrow row. The model is touched only if a folder was chosen.
                const QString chosen = m_folderDialog(window());
                if (!chosen.isEmpty())
                    m_viewModel.chooseBrowsingFolder(chosen);
            });
        connect(menu.addAction(menuIcon(menu, QStringLiteral("arrow.counterclockwise")),
                    QStringLiteral("恢复为系统默认「下载」目录")),
            &QAction::triggered, this, [this] { m_viewModel.resetBrowsingFolder(); });
    });
    return m_folder;
}

// Relies on m_modeButtons having the order of EnumText::values(). For a mode not in that list
// indexOf() gives -1, and value() then returns a null pointer instead of failing.
PaintedButton *DownloadToolbarView::modeButton(DownloadViewMode mode) const
{
    return m_modeButtons.value(EnumText::values<DownloadViewMode>().indexOf(mode));
}

QString DownloadToolbarView::browsedFolder() const
{
    return m_viewModel.shownFolder();
}

QString DownloadToolbarView::directionSymbol() const
{
    return m_viewModel.downloadSortOrder() == DownloadSortOrder::ascending
        ? QStringLiteral("arrow.up")
        : QStringLiteral("arrow.down");
}

DownloadChipLook DownloadToolbarView::sortChip() const
{
    DownloadChipLook look = plainChip();
    look.symbol = EnumText::icon(m_viewModel.downloadSortOption());
    look.text = EnumText::label(m_viewModel.downloadSortOption());
    return look;
}

DownloadChipLook DownloadToolbarView::timeChip() const
{
    DownloadChipLook look = plainChip();
    look.symbol = QStringLiteral("calendar");
    look.text = EnumText::label(m_viewModel.selectedDownloadTimeFilter());
    // A filter that narrows the list is marked with the accent colours, so it is noticed when
    // files seem to be absent; "all" keeps the neutral look.
    if (m_viewModel.selectedDownloadTimeFilter() != DownloadTimeFilter::all) {
        look.foreground = Theme::accent();
        look.fill = Theme::accentSoft();
        look.outline = Painting::withOpacity(Theme::accent(), 0.4);
    }
    return look;
}

DownloadChipLook DownloadToolbarView::folderChip() const
{
    DownloadChipLook look = plainChip();
    look.symbol = QStringLiteral("folder.fill");
    look.symbolColor = Theme::accent();
    // Only the last part of the path fits a chip: "/data/Downloads" shows as "Downloads". The root
    // "/" or a path ending in a slash has no file name, so the whole path is shown and the chip
    // never goes blank for it.
    look.text = QFileInfo(browsedFolder()).fileName();
    if (look.text.isEmpty())
        look.text = browsedFolder();
    look.trailingColor = Theme::textTertiary();
    return look;
}

// Reads the animation, not the model, so it changes only once refresh() has seen the loading flag
// change.
bool DownloadToolbarView::isRefreshTurning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void DownloadToolbarView::toggleSelection()
{
    CrossFade::animate(m_selectionSwitch, [this] {
        // The flip comes first, so the test below it sees the new state. Entering the mode drops
        // the single selected item, and leaving it clears the multiple selection, so neither kind
        // carries over into the other mode.
        m_viewModel.setSelectionMode(!m_viewModel.isSelectionMode());
        if (m_viewModel.isSelectionMode())
            m_viewModel.setSelectedDownloadItem(std::nullopt);
        else
            m_viewModel.clearSelection();
    });
}

// Brings the widgets in line with the model from any earlier state. A repeated call with an
// unchanged model leaves the search text and a running animation as they are.
void DownloadToolbarView::refresh()
{
    for (PaintedButton *button : std::as_const(m_modeButtons))
        button->refresh();
    m_selectionSwitch->setVisible(m_viewModel.downloadViewMode() != DownloadViewMode::imageGallery);
    m_selectionSwitch->setToolTip(m_viewModel.isSelectionMode()
            ? QStringLiteral("退出批量多选模式")
            : QStringLiteral("开启批量多选模式"));
    m_selectionSwitch->refresh();
    // setText() moves the cursor to the end and drops the undo history, so writing back an equal
    // text would disturb someone typing in the middle of a word.
    if (m_search->text() != m_viewModel.downloadSearchText())
        m_search->setText(m_viewModel.downloadSearchText());
    m_clearSearch->setVisible(!m_viewModel.downloadSearchText().isEmpty());
    m_direction->setToolTip(m_viewModel.downloadSortOrder() == DownloadSortOrder::ascending
            ? QStringLiteral("当前升序，点击切换为降序")
            : QStringLiteral("当前降序，点击切换为升序"));
    m_folder->setToolTip(QStringLiteral("当前目录: ") + browsedFolder());
    for (PaintedButton *button : { m_sort, m_direction, m_time, m_folder })
        button->refresh();
    const bool loading = m_viewModel.isDownloadsLoading();
    // The changed signal may arrive many times during one load. The state checks let the turn
    // start once and run on until the first refresh() that finds loading over.
    if (loading && m_turn->state() != QAbstractAnimation::Running) {
        m_turn->start();
    } else if (!loading && m_turn->state() == QAbstractAnimation::Running) {
        m_turn->stop();
        // stop() leaves the last value standing and sends no valueChanged, so the arrow would stay
        // tilted, say at 137 degrees. The angle is reset and the repaint asked for by hand.
        m_refreshAngle = 0;
        m_refresh->update();
    }
}

// A parent paints before its children, so these grounds lie under the pills and the search field.
void DownloadToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // The separator takes the lowest pixel row; the layout's bottom margin of 11, against 10 at
    // the top, leaves room for it.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
    // The mode switcher's muted ground.
    if (!m_modeButtons.isEmpty()) {
        // The switcher is a direct child of the toolbar, so its geometry is already in the
        // coordinates of this painter.
        const QWidget *switcher = m_modeButtons.first()->parentWidget();
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(switcher->geometry()), 8, Theme::mutedSurface());
    }
    // The search box's ground and outline.
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter,
        QRectF(m_searchBox->geometry()).adjusted(0.25, 0.25, -0.25, -0.25), 6,
        Painting::withOpacity(Theme::mutedSurface(), 0.6), Theme::border(), 0.5);
}
