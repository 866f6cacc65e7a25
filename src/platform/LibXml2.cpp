#include "platform/LibXml2.h"

#include "platform/SharedLibrary.h"

namespace LibXml2 {

// The headers above describe this major version; its library has this name. They keep the
// deallocator in one variable, not per thread.
static_assert(LIBXML_VERSION / 10000 == 2, "the library name below must match the headers");
#ifdef LIBXML_THREAD_ALLOC_ENABLED
#error "xmlFree is reached through __xmlFree() with per-thread allocation hooks"
#endif

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libxml2.so.2", "LibXml2", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.readerForMemory, "xmlReaderForMemory");
            resolve(f.freeTextReader, "xmlFreeTextReader");
            resolve(f.read, "xmlTextReaderRead");
            resolve(f.next, "xmlTextReaderNext");
            resolve(f.nodeType, "xmlTextReaderNodeType");
            resolve(f.constLocalName, "xmlTextReaderConstLocalName");
            resolve(f.constValue, "xmlTextReaderConstValue");
            resolve(f.expand, "xmlTextReaderExpand");
            resolve(f.isEmptyElement, "xmlTextReaderIsEmptyElement");
            resolve(f.getAttribute, "xmlTextReaderGetAttribute");
            resolve(f.getAttributeNs, "xmlTextReaderGetAttributeNs");
            resolve(f.moveToFirstAttribute, "xmlTextReaderMoveToFirstAttribute");
            resolve(f.moveToNextAttribute, "xmlTextReaderMoveToNextAttribute");
            resolve(f.moveToElement, "xmlTextReaderMoveToElement");
            resolve(f.getProp, "xmlGetProp");
            resolve(f.lastError, "xmlGetLastError");
            resolve(f.resetLastError, "xmlResetLastError");
            resolve(f.setGenericErrorFunc, "xmlSetGenericErrorFunc");
            resolve(f.htmlEntityLookup, "htmlEntityLookup");
            resolve(f.deallocator, "xmlFree");
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace LibXml2
