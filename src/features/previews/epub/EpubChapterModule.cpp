#include "features/previews/epub/EpubChapterModule.h"

#include "platform/SharedLibrary.h"

#include <QOpenGLContext>

QT_BEGIN_NAMESPACE
// QtGui's global share context, the one Qt::AA_ShareOpenGLContexts makes when the application
// starts (declared in QtGui's private headers).
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace EpubChapterModule {

namespace {

// QtWebEngine draws with OpenGL through a context shared with Qt's own, the one
// Qt::AA_ShareOpenGLContexts makes when the application starts. Set then, the attribute would load
// the OpenGL driver at every start; made here, just before the module is opened (the window draws
// without OpenGL, so no context exists that would have to share with it), it costs only the
// reader. As the attribute does, the context is set also when it could not be created (no OpenGL,
// as on the offscreen platform): QtWebEngine 6.4 reads it unchecked, finds it invalid and
// composes pages in software.
void makeSharedOpenGLContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

void *openModule()
{
    makeSharedOpenGLContext();
    return SharedLibrary::openModule("libkelo-epub.so", "EpubChapterModule");
}

} // namespace

const Functions *functions()
{
    static void *const module = openModule();
    static const auto *const table = module ? static_cast<const Functions *>(SharedLibrary::entry(
                                         module, entryName, "EpubChapterModule"))
                                            : nullptr;
    return table;
}

EpubChapterView *createView(QWidget *parent)
{
    const Functions *table = functions();
    return table ? table->createView(parent) : nullptr;
}

} // namespace EpubChapterModule
