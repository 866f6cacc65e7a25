/*
 * Looks up the PDF module's function table once, keeping even a null result, and supplies the
 * error outcome for when there is none.
 */
#include "features/pdftools/PdfProcessingModule.h"

#include "core/pdf/PdfModule.h"

namespace PdfProcessingModule {

const Functions *functions()
{
    static const auto *const table = static_cast<const Functions *>(PdfModule::entry(entryName));
    return table;
}

PdfToolOutcome unavailable()
{
    PdfToolOutcome outcome;
    outcome.error = PdfToolError { -25, QStringLiteral("无法加载 PDF 组件") };
    return outcome;
}

} // namespace PdfProcessingModule
