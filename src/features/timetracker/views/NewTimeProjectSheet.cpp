/*
 * Builds the form for a time project and passes its input to TimeTrackerViewModel::saveProject.
 * The view model's editingTimeProject chooses between creating and editing: the constructor reads
 * it for the title, the fields and the confirm button, and save() reads it again for the id, so it
 * has to be set before the sheet is built and stay set until saving. Each change of the name runs
 * refresh(), which enables or disables the confirm button, while a swatch click only changes
 * m_selectedColorHex and repaints.
 */
#include "features/timetracker/views/NewTimeProjectSheet.h"

#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using Painting::withOpacity;
using TimeTrackerWidgets::TextLine;

namespace {

// Puts a bold caption above body and takes body over as a child, so it may be created without a
// parent.
QWidget *labelled(const QString &label, int spacing, QWidget *body, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(new TextLine([label] { return label; }, Painting::font(12, QFont::Bold),
        [] { return Theme::textSecondary(); }, block));
    body->setParent(block);
    stack->addWidget(body);
    return block;
}

QWidget *inputFrame(QLineEdit *field, QWidget *parent)
{
    auto *frame = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 8, 10, 8);
    field->setParent(frame);
    row->addWidget(field);
    return frame;
}

} // namespace

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The first colour is also the default of m_selectedColorHex, so a new project starts with a
// ticked swatch.
const QStringList &NewTimeProjectSheet::presetColors()
{
    static const QStringList colours { "D97B29", "1976D2", "2E7D32", "9C27B0", "D32F2F", "0288D1",
        "00897B", "F57C00", "6D4C41", "5E6C84" };
    return colours;
}

// The base class is constructed before m_viewModel, so the title has to get the view model from
// state instead of the member.
NewTimeProjectSheet::NewTimeProjectSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = state.viewModel<TimeTrackerViewModel>().editingTimeProject()
                                 ? QStringLiteral("编辑工时项目")
                                 : QStringLiteral("新建工时项目"),
                             .icon = QStringLiteral("folder.fill"),
                             .width = 440,
                             .height = 400,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    m_name = new QLineEdit;
    TextFieldLook::plain(m_name, Painting::font(13));
    m_name->setPlaceholderText(QStringLiteral("例如: Kelo 核心研发、官网重构..."));
    stack->addWidget(
        labelled(QStringLiteral("项目名称 *"), 6, inputFrame(m_name, content), content));

    m_client = new QLineEdit;
    TextFieldLook::plain(m_client, Painting::font(13));
    m_client->setPlaceholderText(QStringLiteral("例如: 商业化产品、技术中台、个人项目..."));
    stack->addWidget(labelled(
        QStringLiteral("客户或业务归属 (选填)"), 6, inputFrame(m_client, content), content));

    auto *swatches = new QWidget;
    auto *row = new QHBoxLayout(swatches);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (const QString &hex : presetColors()) {
        auto *swatch = new PaintedButton(
            QSize(24, 24),
            [this, hex](QPainter &painter, const QRectF &rect, bool) {
                // Read at paint time and compared without regard to case, so a project stored with
                // "d97b29" ticks the swatch "D97B29".
                const bool selected = m_selectedColorHex.toUpper() == hex.toUpper();
                const QRectF circle = rect.adjusted(0.5, 0.5, -0.5, -0.5);
                painter.setPen(QPen(withOpacity(Qt::black, selected ? 0.3 : 0.1), 1));
                painter.setBrush(colorFromHex(hex));
                painter.drawEllipse(circle);
                if (selected) {
                    QRectF check(0, 0, 11, 11);
                    check.moveCenter(rect.center());
                    Painting::paintSymbol(
                        painter, check, QStringLiteral("checkmark"), Qt::white, QFont::Bold);
                }
            },
            swatches);
        swatch->setObjectName(hex);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { setSelectedColorHex(hex); });
        row->addWidget(swatch);
        m_swatches.append(swatch);
    }
    row->addStretch();
    stack->addWidget(labelled(QStringLiteral("标识颜色"), 8, swatches, content));
    stack->addStretch();
    setContent(content);

    // The project being edited fills the fields as stored.
    if (const auto &project = m_viewModel.editingTimeProject()) {
        m_name->setText(project->name);
        m_client->setText(project->client);
        // A stored colour outside the presets ticks no swatch, yet it is kept and saved again
        // unless another one is picked.
        m_selectedColorHex = project->colorHex;
    }
    m_footer = new StandardModalFooter(
        QStringLiteral("取消"),
        isEditing() ? QStringLiteral("保存更新") : QStringLiteral("创建项目"), true, false,
        [this] { close(); }, [this] { save(); });
    setFooter(m_footer);
    setOnClose([this] { close(); });
    // Connected after the fields were filled, so that filling does not reach refresh(); the call
    // below sets the confirm button for the first time.
    connect(m_name, &QLineEdit::textChanged, this, &NewTimeProjectSheet::refresh);
    refresh();
}

bool NewTimeProjectSheet::isEditing() const
{
    return m_viewModel.editingTimeProject().has_value();
}

void NewTimeProjectSheet::setSelectedColorHex(const QString &hex)
{
    m_selectedColorHex = hex;
    // All swatches repaint, since the one picked before has to lose its tick as the new one gains
    // it.
    for (QWidget *swatch : m_swatches)
        swatch->update();
}

void NewTimeProjectSheet::refresh()
{
    // A name of spaces only counts as empty, by the same trimming as in save() and saveProject.
    m_footer->setConfirmDisabled(m_name->text().trimmed().isEmpty());
}

void NewTimeProjectSheet::save()
{
    const QString name = m_name->text().trimmed();
    // save() is public and can be called without the button, so a blank name is stopped here too.
    if (name.isEmpty())
        return;
    const auto &editing = m_viewModel.editingTimeProject();
    // Copies the id out, so the argument does not refer into the view model's state while
    // saveProject runs.
    const std::optional<QString> id = editing ? std::optional<QString>(editing->id) : std::nullopt;
    if (!m_viewModel.saveProject(name, m_client->text(), m_selectedColorHex, id))
        return; // the failure was toasted; the input stays
    close();
}

// Cancel, the sheet's close handler and a successful save all end here. The view model's open flag
// is cleared before reject(), and because a save also ends in reject(), the result of the dialog
// does not tell whether something was stored.
void NewTimeProjectSheet::close()
{
    m_viewModel.setNewTimeProjectSheetOpen(false);
    reject();
}
