/*
 * Puts a proxy model between Qt's file dialog and its file system model, so that some texts are
 * replaced on their way to the view while the rows and other data stay the source's own. It then
 * sizes three columns to sample texts measured in the view's font.
 */
#include "core/ui/FileDialogColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// These values match QFileSystemModel's column numbers, 0 to 3, so their order must stay.
enum Column { name, size, type, modified };

const QLocale &chinese()
{
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

QString dateText(const QDateTime &time)
{
    return chinese().toString(time, QStringLiteral("yyyy/MM/dd HH:mm"));
}

// What the file system model shows, with the size, type and date columns written here: the
// model's own follow the system's language and its date format.
class ChineseColumns final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Other roles and the name column pass through, so icons and file names stay as the source
        // gives them.
        if (role != Qt::DisplayRole || !files || index.column() == Column::name)
            return QIdentityProxyModel::data(index, role);
        // fileInfo() takes an index of the source model, while the one passed in belongs to the
        // proxy.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case Column::size:
            // A file of 1536 bytes shows "1.5 KiB"; a folder's cell stays empty.
            return info.isDir()
                ? QString()
                : chinese().formattedDataSize(info.size(), 1, QLocale::DataSizeIecFormat);
        case Column::type:
            if (info.isDir())
                return QStringLiteral("文件夹");
            // suffix() is what follows the last dot: "a.tar.gz" gives "GZ 文件".
            return info.suffix().isEmpty() ? QStringLiteral("文件")
                                           : info.suffix().toUpper() + QStringLiteral(" 文件");
        case Column::modified:
            return dateText(info.lastModified());
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QIdentityProxyModel::headerData(section, orientation, role);
        switch (section) {
        case Column::name:
            return QStringLiteral("名称");
        case Column::size:
            return QStringLiteral("大小");
        case Column::type:
            return QStringLiteral("类型");
        case Column::modified:
            return QStringLiteral("修改日期");
        default:
            return QIdentityProxyModel::headerData(section, orientation, role);
        }
    }
};

} // namespace

void showFileDialogColumnsInChinese(QFileDialog *dialog)
{
    // Only Qt's own dialog has columns to write.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Comes after the option, because Qt takes a proxy only for its own dialog. The dialog is the
    // parent and deletes it.
    dialog->setProxyModel(new ChineseColumns(dialog));
    auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    // The view is looked up by its object name; if none is found, the texts are still replaced and
    // only the widths stay as they were.
    if (!details)
        return;
    // The widest text each column shows, with the room a cell keeps around its text.
    const QFontMetrics metrics(details->font());
    const int room
        = 2 * details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 24;
    QHeaderView *header = details->header();
    header->resizeSection(
        Column::size, metrics.horizontalAdvance(QStringLiteral("1023.9 KiB")) + room);
    header->resizeSection(
        Column::type, metrics.horizontalAdvance(QStringLiteral("MARKDOWN 文件")) + room);
    // Measured through dateText(), so a changed format changes the width with it.
    header->resizeSection(Column::modified,
        metrics.horizontalAdvance(dateText(QDateTime(QDate(2000, 12, 28), QTime(23, 58)))) + room);
}
