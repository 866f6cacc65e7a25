#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/xmlreader.h>

// libxml2's streaming reader, loaded the first time a workbook is read (see
// platform/SharedLibrary). Calls go through the table; the nodes a reader expands are read through
// the header's structures as usual.
namespace LibXml2 {

struct Functions
{
    decltype(&::xmlReaderForMemory) readerForMemory;
    decltype(&::xmlFreeTextReader) freeTextReader;
    decltype(&::xmlTextReaderRead) read;
    decltype(&::xmlTextReaderNext) next;
    decltype(&::xmlTextReaderNodeType) nodeType;
    decltype(&::xmlTextReaderConstLocalName) constLocalName;
    decltype(&::xmlTextReaderConstValue) constValue;
    decltype(&::xmlTextReaderExpand) expand;
    decltype(&::xmlTextReaderIsEmptyElement) isEmptyElement;
    decltype(&::xmlTextReaderGetAttribute) getAttribute;
    decltype(&::xmlTextReaderGetAttributeNs) getAttributeNs;
    decltype(&::xmlTextReaderMoveToFirstAttribute) moveToFirstAttribute;
    decltype(&::xmlTextReaderMoveToNextAttribute) moveToNextAttribute;
    decltype(&::xmlTextReaderMoveToElement) moveToElement;
    decltype(&::xmlGetProp) getProp;
    decltype(&::xmlGetLastError) lastError;
    decltype(&::xmlResetLastError) resetLastError;
    decltype(&::xmlSetGenericErrorFunc) setGenericErrorFunc;
    decltype(&::htmlEntityLookup) htmlEntityLookup;
    xmlFreeFunc *deallocator; // the library's variable xmlFree, for the texts it hands out

    void free(void *text) const { (*deallocator)(text); }
};

// The functions, or null when the library or one of them cannot be loaded (logged once). Any
// thread.
const Functions *functions();

} // namespace LibXml2
