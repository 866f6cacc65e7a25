#include "features/uidesign/views/UIDesignImageDialog.h"

#include "features/uidesign/UIDesignViewModel.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace UIDesignImageDialog {

QString nameFilter()
{
    QSet<QString> seen;
    QStringList patterns;
    const auto add = [&](const QString &suffix) {
        const QString lower = suffix.toLower();
        if (seen.contains(lower))
            return;
        seen.insert(lower);
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    };
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        add(QString::fromLatin1(format));
    add(QStringLiteral("heic"));
    add(QStringLiteral("heif"));
    return QStringLiteral("图片 (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QFileDialog *chooseAndInsert(QWidget *parent, UIDesignViewModel &viewModel)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(nameFilter());
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("选择插入图片"));
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<UIDesignViewModel> target(&viewModel);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [target](const QString &path) {
        if (target && !path.isEmpty())
            target->insertImage(path);
    });
    dialog->open();
    return dialog;
}

} // namespace UIDesignImageDialog
