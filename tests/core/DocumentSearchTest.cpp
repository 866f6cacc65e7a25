// The documents lists' search: blank shows all, otherwise any of the given texts holds the search
// text as given, ignoring case, in the documents' order.
#include "core/DocumentSearch.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(DocumentSearch, BlankShowsAllElseAnyTextHoldsTheSearchAsGiven)
{
    struct Doc
    {
        QString title;
        QString note;
    };
    const auto titles = [](const QList<Doc> &docs) {
        QStringList out;
        for (const Doc &doc : docs)
            out.append(doc.title);
        return out;
    };
    const QList<Doc> docs { { QStringLiteral("Plan A"), QStringLiteral("季度") },
        { QStringLiteral("草稿"), QStringLiteral("the plan") }, { QStringLiteral("plan b"), {} },
        { QStringLiteral("Notes"), QStringLiteral("季度总结") } };
    struct Case
    {
        const char *search;
        QStringList titlesOnly;
        QStringList titlesOrNotes;
    };
    const QStringList all { QStringLiteral("Plan A"), QStringLiteral("草稿"),
        QStringLiteral("plan b"), QStringLiteral("Notes") };
    const Case cases[] {
        { "", all, all },
        { " \t\n ", all, all },
        { "PLAN", { QStringLiteral("Plan A"), QStringLiteral("plan b") },
            { QStringLiteral("Plan A"), QStringLiteral("草稿"), QStringLiteral("plan b") } },
        // Spaces around the search are part of it.
        { "plan ", { QStringLiteral("Plan A"), QStringLiteral("plan b") },
            { QStringLiteral("Plan A"), QStringLiteral("plan b") } },
        { " plan", {}, { QStringLiteral("草稿") } },
        { "季度", {}, { QStringLiteral("Plan A"), QStringLiteral("Notes") } },
        { "x", {}, {} },
    };
    for (const Case &c : cases) {
        const QString search = QString::fromUtf8(c.search);
        EXPECT_EQ(titles(documentsMatchingSearch(docs, search, &Doc::title)), c.titlesOnly)
            << c.search;
        EXPECT_EQ(
            titles(documentsMatchingSearch(docs, search, &Doc::title, &Doc::note)), c.titlesOrNotes)
            << c.search;
    }
}

} // namespace
