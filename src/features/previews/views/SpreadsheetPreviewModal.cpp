/*
 * Builds a card for one workbook in the constructor and afterwards changes it in a single place,
 * refresh(). The header, body and footer take the file's name, path and dates once, from the item
 * present at construction, while the tabs, the body page, the table contents and the summary are
 * recomputed from the view model on each refresh. A click on a tab or a close action goes to the
 * view model and changes no widget here; the widgets follow when spreadsheetPreviewChanged asks
 * for the next refresh.
 */
#include "features/previews/views/SpreadsheetPreviewModal.h"

#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalDataTableView.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Badge fill for extensions other than csv. It is a constant, so unlike the accent used for csv it
// stays the same in all themes.
const QColor kWorkbookBadge = QColor(0x2E, 0x7D, 0x32);

// Picks the sheet to show, or null when there are no tables. The pointer refers to an element of
// the list, so use it at once and don't keep it across a change of the tables.
const UniversalTableData *activeTable(const PreviewsViewModel &previews)
{
    const QList<UniversalTableData> &tables = previews.previewingSpreadsheetTables();
    if (tables.isEmpty())
        return nullptr;
    const int index = previews.selectedSpreadsheetSheetIndex();
    // An index outside the list falls back to the first sheet: with 3 tables, index 2 gives the
    // third, while -1 or 3 gives table 0.
    return &tables.at(index >= 0 && index < tables.size() ? index : 0);
}

} // namespace

// The three parts must be built before the first refresh(), which uses m_tabScroll, m_bodyStack
// and m_summary without a null check.
SpreadsheetPreviewModal::SpreadsheetPreviewModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previews(state.viewModel<PreviewsViewModel>())
{
    // A plain QWidget takes no keyboard focus by default; with this the modal itself can receive
    // key presses.
    setFocusPolicy(Qt::StrongFocus);
    m_frame = PreviewCardFrame::fill(this,
        { QSize(920, 660), 0.30, 0.65, [] { return Theme::contentBackground(); },
            [] { return Theme::contentBackground(); } });
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { close(); });
    PreviewPieces::closeOnEscape(this, [this] { close(); });
    // Goes through m_refresh instead of calling refresh() directly, so a burst of change signals
    // doesn't refill the table once per signal.
    connect(&m_previews, &PreviewsViewModel::spreadsheetPreviewChanged, this,
        [this] { m_refresh.request(); });
    // Called directly, so the right page is set before the constructor returns.
    refresh();
}

// Closes the preview in the view model and leaves the widget alone: nothing here hides or deletes
// it. Inside this class the name hides QWidget::close(), so the lambdas that call close() end up
// here and not in Qt's version.
void SpreadsheetPreviewModal::close()
{
    m_previews.closeSpreadsheetPreview();
}

// Reads the file once; refresh() later touches nothing of this but the tabs. Without a file the
// row holds just a stretch and the close button.
QWidget *SpreadsheetPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    column->addLayout(titleRow);

    const std::optional<PreviewFile> item = m_previews.previewingSpreadsheetItem();
    if (item) {
        titleRow->addWidget(PreviewPieces::fileIcon(item->path, 22, header));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *nameRow = new QHBoxLayout;
        nameRow->setSpacing(6);
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(14, QFont::Bold), [] { return Theme::textPrimary(); },
            header);
        // An explicit minimum replaces the label's own minimum size hint in the layout, so a long
        // file name can be squeezed down to 40 px instead of pushing the buttons out of the card.
        name->setMinimumWidth(40);
        nameRow->addWidget(name, 0);
        // Lower-cased for the test, so "CSV" and "csv" both get the accent colour; the badge
        // itself shows the extension in capitals, for example "XLSX".
        const bool isCsv = item->fileExtension.toLower() == QLatin1String("csv");
        auto *badge = PaintedButton::forCapsule(
            [extension = item->fileExtension.toUpper(), isCsv] {
                Painting::Capsule capsule;
                capsule.text = extension;
                QFont font = Painting::font(10, QFont::Bold);
                // Swaps the family for the system's fixed-pitch one and keeps the size and weight
                // set above.
                font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
                capsule.font = font;
                capsule.padding = QMarginsF(5, 1.5, 5, 1.5);
                capsule.radius = 3;
                capsule.textColor = Qt::white;
                capsule.fill = isCsv ? Theme::accent() : kWorkbookBadge;
                return capsule;
            },
            header);
        // The badge is a button used as a label; with mouse events passed through it can't be
        // hovered or pressed.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        nameRow->addWidget(badge, 0, Qt::AlignVCenter);
        // The name has stretch 0, so the spare width goes here and the badge stays right behind
        // the name.
        nameRow->addStretch(1);
        texts->addLayout(nameRow);
        texts->addWidget(PreviewPieces::label(
            QStringLiteral("大小: ") + item->formattedSize() + QStringLiteral(" · 修改时间: ")
                + item->formattedDate(),
            Painting::font(10), [] { return Theme::textTertiary(); }, header));
        titleRow->addLayout(texts, 1);
    } else {
        titleRow->addStretch(1);
    }

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (item) {
        PaintedButton *reveal = PreviewPieces::mutedButton(
            QStringLiteral("folder"), QStringLiteral("文件管理器"), 11, 4,
            [] { return Theme::textSecondary(); }, header);
        reveal->setToolTip(QStringLiteral("在文件管理器中显示"));
        // Captures a copy of the file, so the button keeps acting on the file named in this header
        // whatever the view model holds by then.
        connect(reveal, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.revealInFileManager(file); });
        buttons->addWidget(reveal);
        PaintedButton *open = PreviewPieces::mutedButton(
            QStringLiteral("arrow.up.forward.square"), QStringLiteral("外部打开"), 11, 4,
            [] { return Theme::textSecondary(); }, header);
        open->setToolTip(QStringLiteral("使用系统默认程序 (如 LibreOffice Calc 或 Excel) 打开"));
        connect(open, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.openInDefaultApp(file); });
        buttons->addWidget(open);
    }
    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { close(); });
    buttons->addWidget(closeButton);
    titleRow->addLayout(buttons);

    // With both scroll bars off, a row of tabs wider than the card takes no height from the 26 px
    // strip. The resizable setting stretches the strip to the viewport when there are few tabs.
    m_tabScroll = new QScrollArea(header);
    m_tabScroll->setFrameShape(QFrame::NoFrame);
    m_tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScroll->setWidgetResizable(true);
    m_tabScroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    m_tabRow = new QHBoxLayout(strip);
    m_tabRow->setContentsMargins(0, 0, 0, 0);
    m_tabRow->setSpacing(6);
    // Keeps the tabs to the left. It has to remain the last item of the row, as rebuildTabs()
    // inserts the tabs in front of it by index.
    m_tabRow->addStretch(1);
    // QScrollArea expects the widget's layout to be in place before this call, and takes ownership
    // of the widget.
    m_tabScroll->setWidget(strip);
    m_tabScroll->setFixedHeight(26);
    column->addWidget(m_tabScroll);
    return header;
}

// Creates all four pages up front, so that refresh() just switches between them and keeps the
// table widget alive while another page is shown.
QWidget *SpreadsheetPreviewModal::makeBody()
{
    auto *body = new QWidget;
    m_bodyStack = new QStackedLayout(body);

    m_loading = new QWidget(body);
    auto *loading = new QVBoxLayout(m_loading);
    loading->setSpacing(12);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(0.9, m_loading), 0, Qt::AlignHCenter);
    loading->addWidget(
        PreviewPieces::label(
            QStringLiteral("正在读取并解析电子表格结构..."), Painting::font(12, QFont::Medium),
            [] { return Theme::textSecondary(); }, m_loading),
        0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_bodyStack->addWidget(m_loading);

    m_error = new QWidget(body);
    auto *error = new QVBoxLayout(m_error);
    error->setSpacing(12);
    error->addStretch(1);
    error->addWidget(PreviewPieces::symbol(
                         QStringLiteral("exclamationmark.triangle"), 32,
                         [] { return Theme::warning(); }, m_error),
        0, Qt::AlignHCenter);
    error->addWidget(PreviewPieces::label(
                         QStringLiteral("电子表格解析失败"), Painting::font(14, QFont::DemiBold),
                         [] { return Theme::textPrimary(); }, m_error),
        0, Qt::AlignHCenter);
    m_errorMessage = PreviewPieces::label(
        QString(), Painting::font(12), [] { return Theme::textSecondary(); }, m_error);
    m_errorMessage->setAlignment(Qt::AlignCenter);
    // Error texts can be long; wrapping keeps them from widening the page.
    m_errorMessage->setWordWrap(true);
    m_errorMessage->setContentsMargins(40, 0, 40, 0);
    error->addWidget(m_errorMessage);
    auto *openButton = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("arrow.up.forward.square");
            capsule.symbolSize = 11;
            capsule.text = QStringLiteral("使用系统默认应用打开");
            capsule.font = Painting::font(12, QFont::Medium);
            capsule.spacing = 4;
            capsule.padding = QMarginsF(12, 6, 12, 6);
            capsule.radius = 6;
            capsule.textColor = Qt::white;
            capsule.fill = Theme::accent();
            return capsule;
        },
        m_error);
    // Looks the file up at the time of the click, unlike the header's buttons, and does nothing if
    // there is none.
    connect(openButton, &PaintedButton::clicked, this, [this] {
        if (const auto item = m_previews.previewingSpreadsheetItem())
            m_previews.openInDefaultApp(*item);
    });
    m_errorButton = openButton;
    error->addWidget(openButton, 0, Qt::AlignHCenter);
    error->addStretch(1);
    m_bodyStack->addWidget(m_error);

    m_table = PreviewPieces::dataTable(m_state, body);
    m_bodyStack->addWidget(m_table);

    m_empty = new EmptyStateView(
        [] {
            return EmptyStateView::noticeLook(QStringLiteral("tablecells"), 32, 8,
                QStringLiteral("暂未载入任何电子表格数据"), Painting::font(13));
        },
        body);
    m_bodyStack->addWidget(m_empty);
    return body;
}

// The path is fixed at construction, whereas the summary starts empty and is filled by refresh().
QWidget *SpreadsheetPreviewModal::makeFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(12);
    QFont mono = Painting::font(10);
    mono.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    if (const auto item = m_previews.previewingSpreadsheetItem()) {
        auto *path = new QHBoxLayout;
        path->setSpacing(4);
        path->addWidget(PreviewPieces::symbol(
            QStringLiteral("folder"), 10, [] { return Theme::textTertiary(); }, footer));
        path->addWidget(PreviewPieces::pathLabel(
                            item->path, mono, [] { return Theme::textTertiary(); }, footer),
            1);
        // The path takes the spare width, which leaves the summary at its natural width on the
        // right; the stretch in the other branch does the same when there is no file.
        row->addLayout(path, 1);
    } else {
        row->addStretch(1);
    }
    m_summary = PreviewPieces::label(
        QString(), mono, [] { return Theme::textSecondary(); }, footer);
    row->addWidget(m_summary);
    return footer;
}

QWidget *SpreadsheetPreviewModal::tabStrip() const
{
    return m_tabScroll;
}

// Deleting a tab also takes it out of m_tabRow, so after the loop the row is back to its trailing
// stretch. The tabs are deleted at once, so this must not run inside a tab's own click handler; a
// click gets here by way of m_refresh, after the handler has returned.
void SpreadsheetPreviewModal::rebuildTabs()
{
    for (PaintedButton *tab : std::as_const(m_tabs))
        delete tab;
    m_tabs.clear();
    const QList<UniversalTableData> &tables = m_previews.previewingSpreadsheetTables();
    for (int i = 0; i < tables.size(); ++i) {
        auto *tab = PaintedButton::forCapsule(
            [this, i, name = tables.at(i).name, rows = tables.at(i).rows.size()] {
                const bool selected = m_previews.selectedSpreadsheetSheetIndex() == i;
                Painting::Capsule capsule;
                capsule.symbol = QStringLiteral("tablecells");
                capsule.symbolSize = 10;
                capsule.text
                    = name + QStringLiteral(" (") + QString::number(rows) + QStringLiteral("行)");
                capsule.font = Painting::font(11, selected ? QFont::Bold : QFont::Medium);
                capsule.spacing = 4;
                capsule.padding = QMarginsF(10, 4, 10, 4);
                capsule.radius = 5;
                capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
                capsule.fill = selected ? Theme::accentSoft()
                                        : Painting::withOpacity(Theme::mutedSurface(), 0.6);
                capsule.border = selected ? Painting::withOpacity(Theme::accent(), 0.4) : QColor();
                capsule.borderWidth = selected ? 1 : 0;
                return capsule;
            },
            m_tabScroll->widget());
        connect(tab, &PaintedButton::clicked, this, [this, i] { m_previews.selectSheet(i); });
        // Tabs 0 to i-1 are already in place, so index i puts this one behind them and before the
        // stretch.
        m_tabRow->insertWidget(i, tab);
        m_tabs.append(tab);
    }
}

QWidget *SpreadsheetPreviewModal::shownBody() const
{
    return m_bodyStack->currentWidget();
}

// Brings the widgets in line with the view model. The body page is chosen by priority: loading,
// then error, then table, then empty, so an error hides a table that is still there.
void SpreadsheetPreviewModal::refresh()
{
    const QList<UniversalTableData> &tables = m_previews.previewingSpreadsheetTables();
    // A changed number of sheets rebuilds the tabs; a mere change of selection keeps the buttons.
    // m_tabsBuiltFor starts at -1, which no list size equals, so the first call gets past this
    // test even with no tables.
    if (m_tabsBuiltFor != int(tables.size()) || m_tabs.size() != tables.size()) {
        rebuildTabs();
        m_tabsBuiltFor = int(tables.size());
    }
    for (PaintedButton *tab : std::as_const(m_tabs)) {
        // The tab's colours and weight depend on the selected index, so its look has to be built
        // again before the repaint.
        tab->refresh();
        tab->update();
    }
    // A single sheet leaves nothing to choose, so the strip appears from two sheets on.
    m_tabScroll->setVisible(tables.size() >= 2);

    const UniversalTableData *table = activeTable(m_previews);
    if (m_previews.isSpreadsheetPreviewLoading()) {
        m_bodyStack->setCurrentWidget(m_loading);
    } else if (const auto &message = m_previews.spreadsheetErrorMessage()) {
        m_errorMessage->setText(*message);
        // Without a file there would be nothing for the button to open.
        m_errorButton->setVisible(m_previews.previewingSpreadsheetItem().has_value());
        m_bodyStack->setCurrentWidget(m_error);
    } else if (table) {
        m_table->setTitle(table->name);
        m_table->setColumns(table->columns);
        m_table->setRows(table->rows);
        m_bodyStack->setCurrentWidget(m_table);
    } else {
        m_bodyStack->setCurrentWidget(m_empty);
    }
    // Depends on there being a table and not on the page shown, so it can be visible beside the
    // loading or error page. A sheet of 5 columns and 120 rows reads "当前表: 5 列 · 120 行记录".
    m_summary->setVisible(table != nullptr);
    if (table) {
        m_summary->setText(QStringLiteral("当前表: ") + QString::number(table->columns.size())
            + QStringLiteral(" 列 · ") + QString::number(table->rows.size())
            + QStringLiteral(" 行记录"));
    }
}
