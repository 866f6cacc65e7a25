#pragma once

#include <QList>
#include <QString>

#include <type_traits>

// The search of a list of documents: a search text of white space alone shows every document;
// otherwise the documents, in their order, with one of the given texts containing the search
// text, ignoring case. The search text is matched as given: a list that ignores spaces around
// what was typed trims it first.
//
//   documentsMatchingSearch(documents, text, &FlowchartDocument::title)
//   documentsMatchingSearch(boards, text.trimmed(), &WhiteboardProjectMeta::name,
//       &WhiteboardProjectMeta::description)
template<typename Document, typename... Texts>
QList<Document> documentsMatchingSearch(
    const QList<Document> &documents, const QString &searchText, Texts... texts)
{
    static_assert((std::is_same_v<Texts, QString Document::*> && ...),
        "the texts searched are QString members of the document");
    if (searchText.trimmed().isEmpty())
        return documents;
    QList<Document> matching;
    for (const Document &document : documents) {
        if (((document.*texts).contains(searchText, Qt::CaseInsensitive) || ...))
            matching.append(document);
    }
    return matching;
}
