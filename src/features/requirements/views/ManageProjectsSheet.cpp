/*
 * Fills a modal sheet with a help strip, a scrolling list of project rows and a footer, and turns
 * clicks into calls on the shared RequirementsViewModel. No project list is kept as a member: a
 * move or a confirmed deletion goes to the view model, whose dataChanged signal runs rebuild(),
 * and the rows are made again from the current projects. Deletion has one step in between, a
 * confirmation sheet whose confirmed signal triggers the removal.
 */
#include "features/requirements/views/ManageProjectsSheet.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsForm.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The alpha is cut down, not rounded: 0.04 gives int(10.2), which is 10 of 255. The opacity has to
// lie between 0 and 1, the range QColor accepts once scaled.
QColor projectsBlackAt(qreal opacity)
{
    return QColor(0, 0, 0, int(255 * opacity));
}

} // namespace

// The title reads the view model through state because the base class is constructed before
// m_viewModel is bound. Its count is taken once, here; rebuild() renews the rows but not this
// title. The template's own scrolling and padding are off because the list brings a scroll area
// and the help strip runs to the edges.
ManageProjectsSheet::ManageProjectsSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate(
        { .title = QStringLiteral("项目管理 (%1)")
                       .arg(state.viewModel<RequirementsViewModel>().projects().size()),
            .icon = QStringLiteral("list.number"),
            .width = 520,
            .height = 500,
            .isScrollable = false,
            .contentPadding = 0 },
        parent)
    , m_viewModel(state.viewModel<RequirementsViewModel>())
{
    auto *content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *help = new RoundedPanel(
        0, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); },
        [] { return QColor(); }, content);
    auto *helpLayout = new QHBoxLayout(help);
    helpLayout->setContentsMargins(20, 8, 20, 8);
    helpLayout->setSpacing(6);
    // Serves as a plain icon: its click is connected to nothing.
    helpLayout->addWidget(RequirementsForm::iconButton(
        { QStringLiteral("info.circle"), 12, 11, 0, QFont::Normal,
            [] { return Theme::textSecondary(); }, [] { return QColor(); } },
        QString(), help));
    helpLayout->addWidget(
        RequirementsForm::label(
            QStringLiteral("在此调整顶部 Tab 栏项目的排列顺序，或移除不再需要的开发模块。"),
            Painting::font(12), [] { return Theme::textSecondary(); }, help),
        1);
    layout->addWidget(help);

    // rebuild() uses the three pointers kept from this result: m_list as parent of the rows,
    // m_listLayout to place them and m_empty to show or hide. They must be set before the first
    // rebuild() at the end of the constructor.
    const RequirementsForm::SheetList list = RequirementsForm::sheetList(
        { .symbolSide = 28, .textSize = 13, .spacing = 8, .text = QStringLiteral("暂无项目") },
        content);
    m_list = list.list;
    m_listLayout = list.layout;
    m_empty = list.empty;
    layout->addWidget(list.scroll, 1);
    setContent(content);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    // The size and the painting share one set of numbers: a 12 px symbol and a 4 px gap make the
    // 16 px by which the text is shifted. Change them together, or the text is cut off or drifts
    // from the symbol. Rounding up keeps a fractional text width from losing its last pixel.
    m_add = new PaintedButton(
        [] {
            const QSizeF text = Painting::textSize(
                QStringLiteral("添加新项目"), Painting::font(12, QFont::Medium));
            return QSize(int(std::ceil(12 + 4 + text.width())), int(std::ceil(text.height() + 6)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, QRectF(rect.left(), rect.center().y() - 6, 12, 12),
                QStringLiteral("plus"), Theme::accent(), QFont::Medium);
            painter.setFont(Painting::font(12, QFont::Medium));
            painter.setPen(Theme::accent());
            painter.drawText(rect.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("添加新项目"));
        },
        footer);
    // Only sets the view model's open state; no project sheet is created here.
    connect(m_add, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setNewProjectSheetOpen(true); });
    // "完成" is the prominent default button (Return); there is nothing to cancel, so the
    // footer's cancel stays hidden and Escape still dismisses the sheet.
    auto *done = new StandardModalFooter(
        QString(), QStringLiteral("完成"), false, false, {}, [this] { accept(); }, footer);
    done->cancelButton()->hide();
    m_done = done->confirmButton();
    footerLayout->addWidget(m_add);
    footerLayout->addStretch(1);
    footerLayout->addWidget(done);
    setFooter(footer);

    // The signal reports later changes only, so the first set of rows is built by the direct call
    // that follows.
    connect(&m_viewModel, &RequirementsViewModel::dataChanged, this, &ManageProjectsSheet::rebuild);
    rebuild();
}

// Null before the first request and again once the confirmation object is destroyed, because
// m_confirmation is a QPointer.
ConfirmationSheet *ManageProjectsSheet::deleteConfirmation() const
{
    return m_confirmation;
}

// Counts the projects at the moment of the call, so it can differ from the title fixed at
// construction.
QString ManageProjectsSheet::titleText() const
{
    return QStringLiteral("项目管理 (%1)").arg(m_viewModel.projects().size());
}

// Replaces all rows instead of patching them, since positions, enabled arrows and captured indexes
// depend on the whole list. Button pointers taken from rowButtons() earlier must not be used after
// this runs.
void ManageProjectsSheet::rebuild()
{
    for (QWidget *row : std::as_const(m_rowWidgets)) {
        // deleteLater() lets a row outlive the click of its own button, should that click be what
        // led to this rebuild. The row is hidden first because it would otherwise stay on screen
        // until the event loop deletes it.
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_rows.clear();
    const QList<DevProject> projects = m_viewModel.projects();
    m_empty->setVisible(projects.isEmpty());
    const int count = int(projects.size());
    for (int index = 0; index < count; ++index) {
        const DevProject project = projects[index];
        auto *row = RoundedPanel::card(6, m_list);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 9, 12, 9);
        rowLayout->setSpacing(12);
        QLabel *position = RequirementsForm::label(
            QStringLiteral("#%1").arg(index + 1), Fonts::monospaced(11, QFont::Bold),
            [] { return Theme::textTertiary(); }, row);
        position->setFixedWidth(24);
        rowLayout->addWidget(position);
        // Key and colour are copied into the lambdas, which run on later size queries and
        // repaints, long after this loop's project is gone.
        const QString key = project.key;
        const QColor badge = colorFromHex(project.colorHex);
        rowLayout->addWidget(new PaintedButton(
            [key] {
                const QSizeF text = Painting::textSize(key, Fonts::monospaced(11, QFont::Bold));
                return QSize(int(std::ceil(text.width() + 12)), int(std::ceil(text.height() + 4)));
            },
            [key, badge](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect, 4, badge);
                painter.setFont(Fonts::monospaced(11, QFont::Bold));
                painter.setPen(Qt::white);
                painter.drawText(rect, Qt::AlignCenter, key);
            },
            row));
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(RequirementsForm::label(
            project.name, Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); },
            row));
        if (!project.description.isEmpty()) {
            QLabel *description = RequirementsForm::label(
                QString(), Painting::font(11), [] { return Theme::textSecondary(); }, row);
            // The label shows at most 240 px of the description; the tooltip carries the full
            // text.
            description->setText(Painting::elided(project.description, Painting::font(11), 240));
            description->setToolTip(project.description);
            names->addWidget(description);
        }
        rowLayout->addLayout(names, 1);

        RowButtons buttons;
        // The ends of the list cannot move outwards. With three projects, index 0 can only go
        // down, index 1 both ways and index 2 only up; a single project has both arrows disabled.
        const bool canUp = index >= 1;
        const bool canDown = index < count - 1;
        buttons.up = RequirementsForm::iconButton(
            { QStringLiteral("arrow.up"), 26, 11, 4, QFont::DemiBold,
                [canUp] {
                    return canUp ? Theme::textPrimary()
                                 : Painting::withOpacity(Theme::textTertiary(), 0.4);
                },
                [] { return projectsBlackAt(0.04); } },
            QStringLiteral("向上移动"), row);
        buttons.up->setEnabled(canUp);
        // The captured index is the position at build time. It stays correct only as long as a
        // change of order is followed by dataChanged, which replaces this row and its lambda.
        connect(buttons.up, &QAbstractButton::clicked, this,
            [this, index] { m_viewModel.moveProjectUp(index); });
        buttons.down = RequirementsForm::iconButton(
            { QStringLiteral("arrow.down"), 26, 11, 4, QFont::DemiBold,
                [canDown] {
                    return canDown ? Theme::textPrimary()
                                   : Painting::withOpacity(Theme::textTertiary(), 0.4);
                },
                [] { return projectsBlackAt(0.04); } },
            QStringLiteral("向下移动"), row);
        buttons.down->setEnabled(canDown);
        connect(buttons.down, &QAbstractButton::clicked, this,
            [this, index] { m_viewModel.moveProjectDown(index); });
        buttons.remove = RequirementsForm::iconButton(
            { QStringLiteral("trash"), 26, 11, 4, QFont::Normal, [] { return Theme::danger(); },
                [] { return Painting::withOpacity(Theme::danger(), 0.08); } },
            QStringLiteral("删除此项目"), row);
        connect(buttons.remove, &QAbstractButton::clicked, this,
            [this, project] { requestDelete(project); });
        auto *separator = new DividerLine(row, Qt::Vertical);
        separator->setFixedHeight(16);
        auto *controls = new QHBoxLayout;
        controls->setSpacing(6);
        controls->addWidget(buttons.up);
        controls->addWidget(buttons.down);
        controls->addWidget(separator);
        controls->addWidget(buttons.remove);
        rowLayout->addLayout(controls);
        // Inserting before the layout's last item keeps that item below the rows and the rows in
        // project order. With one item present, the first row goes to index 0 and the second to
        // index 1.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rowWidgets.append(row);
        m_rows.append(buttons);
    }
}

// Asks first and deletes later: the view model is touched only when the confirmation emits
// confirmed. A request made while a confirmation object still exists is ignored, so two cannot be
// stacked.
void ManageProjectsSheet::requestDelete(const DevProject &project)
{
    if (m_confirmation)
        return;
    m_confirmation = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该项目吗？"),
            .message = QStringLiteral("删除 [") + project.key + QStringLiteral("] ") + project.name
                + QStringLiteral(" 后，该项目下的所有分类与需求将一并清除，此操作不可恢复。"),
            .confirmTitle = QStringLiteral("确认删除") },
        this);
    // The id is copied because the reference may no longer be valid when the user confirms.
    // Deleting by id also hits the right project if the order has changed meanwhile.
    const QString id = project.id;
    connect(m_confirmation, &ConfirmationSheet::confirmed, this,
        [this, id] { m_viewModel.deleteProject(id); });
    m_confirmation->open();
}
