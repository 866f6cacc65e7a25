/*
 * Opens the PDF module once and fetches its function tables by name. Concurrent first calls wait
 * for the static's initialisation, and a null result is kept.
 */
#include "core/pdf/PdfModule.h"

#include "platform/SharedLibrary.h"

namespace PdfModule {

const void *entry(const char *entryName)
{
    static void *const module = SharedLibrary::openModule("libkelo-pdf.so", "PdfModule");
    return module ? SharedLibrary::entry(module, entryName, "PdfModule") : nullptr;
}

const PagesFunctions *pages()
{
    static const auto *const functions = static_cast<const PagesFunctions *>(entry(pagesEntry));
    return functions;
}

} // namespace PdfModule
