/*
 * Wraps libxml2's pull reader, reached through a table of functions loaded at run time. The
 * constructor opens the reader over the held bytes; read() and skip() then move it, and both pass
 * their status through moved(), which keeps the error text. The node queries look at whatever the
 * reader stands on, so they need an open stream and a move that gave true. The attribute queries
 * shift that position for a moment and put it back before returning.
 */
#include "core/text/XmlStream.h"

#include "platform/LibXml2.h"

namespace {

const LibXml2::Functions *xml()
{
    return LibXml2::functions();
}

QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// What the parser would print of a document's faults: the reader's error says what matters.
void ignoreMessage(void *, const char *, ...) { }

bool sameIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

} // namespace

namespace XmlNames {

QByteArrayView local(QByteArrayView name)
{
    // The last colon counts, so "a:b:c" gives "c"; a name without one comes back whole.
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

} // namespace XmlNames

XmlStream::XmlStream(QByteArray bytes, Options options)
    : m_bytes(std::move(bytes))
{
    // The reader stays null here, which makes read() and skip() return false without touching the
    // library.
    if (!xml())
        return;
    // No network, no entity substitution, no DTD loading: the document is only read.
    int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (options.recover)
        flags |= XML_PARSE_RECOVER;
    if (options.utf8)
        flags |= XML_PARSE_IGNORE_ENC;
    // The last error outlives the document that caused it, so an old one is cleared before moved()
    // can report it as this document's.
    xml()->resetLastError();
    // XML_PARSE_NOERROR does not reach the encoding layer, which would print every undecodable
    // byte of a broken document; the handler is the calling thread's own.
    xml()->setGenericErrorFunc(nullptr, &ignoreMessage);
    // The reader keeps pointing into m_bytes, which therefore must not change while it exists. The
    // destructor frees the reader first, since members are destroyed after its body.
    m_reader = xml()->readerForMemory(
        m_bytes.constData(), int(m_bytes.size()), nullptr, options.utf8 ? "UTF-8" : nullptr, flags);
}

XmlStream::~XmlStream()
{
    if (m_reader)
        xml()->freeTextReader(m_reader);
}

bool XmlStream::read()
{
    return m_reader && moved(xml()->read(m_reader));
}

bool XmlStream::skip()
{
    return m_reader && moved(xml()->next(m_reader));
}

bool XmlStream::moved(int status)
{
    // The library answers 1 on a node, 0 at the end and -1 on a failure. Both 0 and -1 give false;
    // only the failure sets m_error.
    if (status < 0) {
        const xmlError *error = xml()->lastError();
        m_error = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                          : QStringLiteral("XML 格式错误");
    }
    return status == 1;
}

bool XmlStream::isStart() const
{
    return xml()->nodeType(m_reader) == XML_READER_TYPE_ELEMENT;
}

bool XmlStream::isEnd() const
{
    return xml()->nodeType(m_reader) == XML_READER_TYPE_END_ELEMENT;
}

bool XmlStream::isEmptyElement() const
{
    // Such an element gets no end node, so a caller that counts depth must not wait for one.
    return isStart() && xml()->isEmptyElement(m_reader) == 1;
}

bool XmlStream::isText() const
{
    const int type = xml()->nodeType(m_reader);
    return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA
        || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE;
}

QByteArrayView XmlStream::name() const
{
    return XmlNames::local(
        QByteArrayView(reinterpret_cast<const char *>(xml()->constLocalName(m_reader))));
}

bool XmlStream::nameIs(QByteArrayView localName) const
{
    return sameIgnoringCase(name(), localName);
}

QString XmlStream::text() const
{
    return fromXml(xml()->constValue(m_reader));
}

bool XmlStream::hasAttributes() const
{
    // Moving to an attribute makes it the current node. Without the move back, isStart() and
    // name() would describe the attribute instead of its element.
    const bool has = xml()->moveToFirstAttribute(m_reader) == 1;
    xml()->moveToElement(m_reader);
    return has;
}

std::optional<QString> XmlStream::attribute(QByteArrayView localName) const
{
    std::optional<QString> found;
    if (xml()->moveToFirstAttribute(m_reader) != 1)
        return found;
    do {
        // The reader stands on an attribute here, so name() gives the attribute's name. The first
        // match in document order wins.
        if (sameIgnoringCase(name(), localName)) {
            found = fromXml(xml()->constValue(m_reader));
            break;
        }
    } while (xml()->moveToNextAttribute(m_reader) == 1);
    xml()->moveToElement(m_reader);
    return found;
}

_xmlNode *XmlStream::expand()
{
    // The tree belongs to the reader: it is not the caller's to free and does not outlast the next
    // move.
    return xml()->expand(m_reader);
}
