/*
 * Loads Qt's own Chinese texts into the application once and tells whether they are in place.
 */
#include "platform/QtTranslations.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace QtTranslations {

bool installChinese()
{
    // Owned by the application: a later application installs its own.
    static QPointer<QTranslator> installed;
    // The pointer clears itself when the application deletes its translator, so this shortcut
    // holds only while that translator lives.
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)
        || !QCoreApplication::installTranslator(translator)) {
        Log::warning(QStringLiteral("QtTranslations"),
            QStringLiteral("no qtbase_zh_CN.qm in %1: standard dialogs stay in English")
                .arg(folder));
        // A failed attempt leaves nothing behind, so a later call tries again.
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

} // namespace QtTranslations
