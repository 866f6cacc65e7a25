#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct _xmlTextReader;
struct _xmlNode;

// One forward pass over an XML document with libxml2's streaming reader: the starts and ends of
// elements and the texts between them, in document order, in memory bounded by the nesting (no
// tree of the whole document is made). The library's depth limit (256) ends a deeper document with
// an error. Names are local names: an undeclared prefix ("opf:item" without its namespace) is
// dropped too. Any thread; one stream per thread at a time.
class XmlStream final
{
public:
    struct Options
    {
        // Reads on past errors a document can recover from (unclosed or mismatched tags).
        bool recover = false;
        // The bytes are UTF-8 whatever the document's declaration says.
        bool utf8 = false;
    };

    explicit XmlStream(QByteArray bytes, Options options);
    XmlStream(const XmlStream &) = delete;
    XmlStream &operator=(const XmlStream &) = delete;
    ~XmlStream();

    // False when libxml2 cannot be loaded or the reader not made: read() then gives nothing.
    bool isOpen() const { return m_reader != nullptr; }
    // Moves to the next node; false at the end of the document or at an error (see error()).
    bool read();
    // Moves past the current element and everything in it.
    bool skip();

    bool isStart() const;
    bool isEnd() const;
    bool isEmptyElement() const; // a start with no end to come (<a/>)
    bool isText() const; // text, CDATA or white space between elements
    QByteArrayView name() const;
    bool nameIs(QByteArrayView localName) const; // ignoring case
    QString text() const; // of a text node
    bool hasAttributes() const;
    // The current element's attribute of this local name (ignoring case), in any namespace.
    std::optional<QString> attribute(QByteArrayView localName) const;
    // The current element as a small tree with everything in it; the stream moves on with skip().
    _xmlNode *expand();
    // After read() gave false: the parser's message when the document failed, else nothing.
    const std::optional<QString> &error() const { return m_error; }

private:
    // The reader's status of a move: true when it stands on a node, the error kept on a failure.
    bool moved(int status);

    QByteArray m_bytes; // the reader reads them in place
    _xmlTextReader *m_reader = nullptr;
    std::optional<QString> m_error;
};

namespace XmlNames {
// A name without the prefix the parser could not bind ("opf:item" -> "item").
QByteArrayView local(QByteArrayView name);
} // namespace XmlNames
