#include "features/launcher/views/AddShortcutSheet.h"

#include "features/launcher/AppLauncherService.h"
#include "features/launcher/QuickShortcutsViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Where the chooser of an application starts: the first folder of installed applications that the
// desktop's data folders name and that is there, the system's (where installed programs put their
// entries) before the user's own, which the list names first.
QString applicationsStartFolder()
{
    const QStringList folders = AppLauncherService::applicationFolders();
    for (qsizetype i = 1; i < folders.size(); ++i) {
        if (QFileInfo(folders[i]).isDir())
            return folders[i];
    }
    return !folders.isEmpty() && QFileInfo(folders.first()).isDir() ? folders.first()
                                                                    : QDir::homePath();
}

QString segmentTitle(ShortcutType type)
{
    return type == ShortcutType::directory ? QStringLiteral("本地目录与工程")
                                           : QStringLiteral("桌面应用程序 (.desktop)");
}

// A field in its card, padded 10 by 7.
QWidget *fieldFrame(QLineEdit *field, QWidget *parent)
{
    QWidget *frame = FormPieces::formFieldFrame(field, parent);
    frame->layout()->setContentsMargins(10, 7, 10, 7);
    return frame;
}

} // namespace

AddShortcutSheet::AddShortcutSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("添加快捷方式"),
                             .icon = QStringLiteral("plus.circle.fill"),
                             .width = 480,
                             .height = 360,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<QuickShortcutsViewModel>())
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    // The kind: two segments on a muted track, the chosen one on a card plate.
    auto *track = new RoundedPanel(
        7, [] { return Theme::mutedSurface(); }, [] { return QColor(); }, nullptr);
    auto *segments = new QHBoxLayout(track);
    segments->setContentsMargins(2, 2, 2, 2);
    segments->setSpacing(2);
    auto makeSegment = [this, track](ShortcutType type) {
        const QString title = segmentTitle(type);
        auto *button = new PaintedButton(
            [title] {
                const QSizeF text = Painting::textSize(title, Painting::font(12, QFont::Medium));
                return QSize(qCeil(text.width()) + 24, qCeil(text.height()) + 6);
            },
            [this, type, title](QPainter &painter, const QRectF &rect, bool hovered) {
                painter.setRenderHint(QPainter::Antialiasing);
                const bool selected = m_type == type;
                if (selected)
                    Painting::paintRoundedRect(
                        painter, rect, 5, Theme::cardBackground(), Theme::border(), 1);
                painter.setFont(Painting::font(12, QFont::Medium));
                painter.setPen(selected || hovered ? Theme::textPrimary() : Theme::textSecondary());
                painter.drawText(rect, Qt::AlignCenter, title);
            },
            track);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, type] { setType(type); });
        return button;
    };
    m_folderSegment = makeSegment(ShortcutType::directory);
    m_applicationSegment = makeSegment(ShortcutType::application);
    segments->addWidget(m_folderSegment);
    segments->addWidget(m_applicationSegment);
    track->setAccessibleName(QStringLiteral("类型"));
    stack->addWidget(FormPieces::captionedBlock(content, QStringLiteral("快捷类型"), track));

    auto *pathRowHost = new QWidget;
    auto *pathRow = new QHBoxLayout(pathRowHost);
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->setSpacing(8);
    m_path = new QLineEdit;
    m_path->setFont(Fonts::monospaced(13));
    pathRow->addWidget(fieldFrame(m_path, pathRowHost), 1);
    m_choose = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("选取...");
            capsule.font = Painting::font(12);
            capsule.symbol = QStringLiteral("folder");
            capsule.symbolSize = 12;
            capsule.spacing = 4;
            capsule.padding = QMarginsF(10, 6, 10, 6);
            capsule.radius = 6;
            capsule.textColor = Theme::textPrimary();
            capsule.fill = Theme::contentBackground();
            capsule.border = Theme::border();
            capsule.borderWidth = 1;
            return capsule;
        },
        pathRowHost);
    m_choose->setCursor(Qt::PointingHandCursor);
    connect(m_choose, &QAbstractButton::clicked, this, [this] { openChooser(); });
    pathRow->addWidget(m_choose);
    stack->addWidget(FormPieces::captionedBlock(content, QStringLiteral("目标路径"), pathRowHost));

    m_name = new QLineEdit;
    m_name->setFont(Painting::font(13));
    m_name->setPlaceholderText(QStringLiteral("快捷方式展示名称 (留空自动使用文件名)"));
    stack->addWidget(FormPieces::captionedBlock(
        content, QStringLiteral("显示名称"), fieldFrame(m_name, nullptr)));
    setContent(content);

    m_buttons = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("确认添加"), true, false, {}, [this] { confirm(); });
    setFooter(m_buttons);
    connect(m_path, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
}

QString AddShortcutSheet::nameFromChosenPath(const QString &path)
{
    QString last = path;
    while (last.size() > 1 && last.endsWith(u'/'))
        last.chop(1);
    last = last.section(u'/', -1);
    // The last extension goes; a name that is only an extension (".config") stays whole.
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 ? last.left(dot) : last;
}

QString AddShortcutSheet::displayName(const QString &typedName, const QString &targetPath)
{
    if (!typedName.trimmed().isEmpty())
        return typedName;
    QString path = targetPath;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.section(u'/', -1);
}

PaintedButton *AddShortcutSheet::segment(ShortcutType type) const
{
    return type == ShortcutType::directory ? m_folderSegment : m_applicationSegment;
}

void AddShortcutSheet::setType(ShortcutType type)
{
    m_type = type;
    refresh();
}

void AddShortcutSheet::refresh()
{
    m_path->setPlaceholderText(m_type == ShortcutType::application
            ? QStringLiteral("如 /usr/share/applications/firefox-esr.desktop")
            : QStringLiteral("如 ~/Projects/my-project"));
    // A shortcut needs a target and a name: typed, or the target's last part ("/" has none).
    m_buttons->setConfirmDisabled(!canConfirm());
    m_folderSegment->update();
    m_applicationSegment->update();
}

void AddShortcutSheet::applyChosenPath(const QString &path)
{
    if (path.isEmpty())
        return;
    m_path->setText(path);
    if (m_name->text().isEmpty())
        m_name->setText(nameFromChosenPath(path));
}

QFileDialog *AddShortcutSheet::openChooser()
{
    const bool application = m_type == ShortcutType::application;
    auto *dialog = new QFileDialog(this,
        application ? QStringLiteral("请选择需要快速启动的应用程序 (.desktop)")
                    : QStringLiteral("请选择需要快速定位的项目文件夹或目录"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (application) {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setDirectory(applicationsStartFolder());
    } else {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    }
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    connect(dialog, &QFileDialog::fileSelected, this, &AddShortcutSheet::applyChosenPath);
    dialog->open();
    return dialog;
}

bool AddShortcutSheet::canConfirm() const
{
    return !m_path->text().trimmed().isEmpty()
        && !displayName(m_name->text(), m_path->text()).trimmed().isEmpty();
}

void AddShortcutSheet::confirm()
{
    if (!canConfirm())
        return;
    // An application without a typed name is named by the view model, after its entry's Name.
    const bool entryNames
        = m_type == ShortcutType::application && m_name->text().trimmed().isEmpty();
    if (m_viewModel.addShortcut(
            entryNames ? QString() : displayName(m_name->text(), m_path->text()), m_type,
            m_path->text(), std::nullopt))
        accept();
}
