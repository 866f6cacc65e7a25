/*
 * Puts EPUB archives together as plain text: small functions wrap the fragments they are given in
 * container, package and XHTML markup, and bookEntries gathers the results into the ordered entry
 * list that a zip writer takes. Fragments are pasted in as they come, without escaping, so a
 * caller supplies finished markup and can also supply broken markup on purpose. The sample book is
 * built from these same functions, and tests change it by appending entries to the list it
 * returns.
 */
#pragma once

// EPUB books written by the tests with libzip: a container pointing at OEBPS/content.opf, a
// package document made of the given parts, and any further files.

#include "features/extension/ZipBuilder.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The default names the path under which bookEntries stores the package, so the two must change
// together. A test passes another path to make the container point at a missing file.
inline QByteArray containerXml(const QByteArray &opfPath = "OEBPS/content.opf")
{
    return "<?xml version=\"1.0\"?>\n<container version=\"1.0\" "
           "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
           "<rootfile full-path=\""
        + opfPath + "\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
}

// The metadata and manifest arguments are inner content only, while the spine arrives with its own
// element: a test can then leave it out or never close it. Empty packageAttributes give a package
// without a version.
inline QByteArray packageXml(const QByteArray &metadata, const QByteArray &manifest,
    const QByteArray &spine, const QByteArray &packageAttributes = "version=\"3.0\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package "
           "xmlns=\"http://www.idpf.org/2007/opf\" "
        + packageAttributes + ">\n<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        + metadata + "</metadata>\n<manifest>" + manifest + "</manifest>\n" + spine
        + "\n</package>";
}

inline QByteArray chapterXhtml(const QByteArray &body, const QByteArray &title = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\">"
           "<head><title>"
        + title + "</title></head><body>" + body + "</body></html>";
}

inline std::vector<ZipEntry> bookEntries(const QByteArray &package,
    std::vector<ZipEntry> files = {}, const QByteArray &container = containerXml())
{
    std::vector<ZipEntry> entries {
        { "mimetype", "application/epub+zip" },
        { "META-INF/container.xml", container },
        { "OEBPS/content.opf", package },
    };
    // Index 1 is the container in the list above, so reordering that list would drop the wrong
    // entry here. An empty container means a book that has none.
    if (container.isEmpty())
        entries.erase(entries.begin() + 1);
    for (ZipEntry &file : files)
        entries.push_back(std::move(file));
    return entries;
}

// A small EPUB 3 book: three chapters, a nested navigation document, a cover and metadata.
inline std::vector<ZipEntry> sampleBookEntries()
{
    // Each href is relative to the OEBPS folder. The description is escaped once, so its tags only
    // appear after the entities are decoded.
    const QByteArray package = packageXml(
        "<dc:title>山海经</dc:title><dc:creator>佚名</dc:creator>"
        "<dc:publisher>Kelo 出版社</dc:publisher><dc:language>zh-CN</dc:language>"
        "<dc:description>&lt;p&gt;上古奇书&lt;/p&gt;</dc:description>",
        "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
        "properties=\"nav\"/>"
        "<item id=\"cover\" href=\"images/cover.png\" media-type=\"image/png\" "
        "properties=\"cover-image\"/>"
        "<item id=\"ch1\" href=\"Text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"ch2\" href=\"Text/ch2.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"ch3\" href=\"Text/ch3.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>",
        "<spine><itemref idref=\"ch1\"/><itemref idref=\"ch2\"/><itemref idref=\"ch3\"/></spine>");
    // Three entries lead into ch1.xhtml, the last of them to s2; the parser test relies on this to
    // show which one names the chapter.
    const QByteArray nav
        = chapterXhtml("<nav epub:type=\"toc\" id=\"toc\"><ol>"
                       "<li><a href=\"Text/ch1.xhtml\">南山经</a><ol>"
                       "<li><a href=\"Text/ch1.xhtml#s1\">招摇之山</a></li>"
                       "<li><a href=\"Text/ch1.xhtml#s2\">堂庭之山</a></li></ol></li>"
                       "<li><a href=\"Text/ch2.xhtml\">西山经</a></li>"
                       "<li><a href=\"Text/ch3.xhtml\">北山经</a></li>"
                       "</ol></nav>");
    // Twelve paragraphs follow each heading that has them, so in ch1.xhtml the s2 anchor stands
    // well below s1.
    QByteArray longText;
    for (int i = 0; i < 12; ++i)
        longText += "<p>又东三百里，曰堂庭之山，多棪木，多白猿，多水玉，多黄金。</p>";
    return bookEntries(package,
        {
            { "OEBPS/nav.xhtml", nav },
            { "OEBPS/images/cover.png",
                QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP"
                                       "4//8/AAX+Av4N70a4AAAAAElFTkSuQmCC") },
            { "OEBPS/style.css", "p { color: red; }" },
            { "OEBPS/Text/ch1.xhtml",
                chapterXhtml("<h1>南山经</h1><h2 id=\"s1\">招摇之山</h2>" + longText
                    + "<h2 id=\"s2\">堂庭之山</h2>" + longText) },
            { "OEBPS/Text/ch2.xhtml", chapterXhtml("<h1>西山经</h1>" + longText) },
            { "OEBPS/Text/ch3.xhtml", chapterXhtml("<h1>北山经</h1>" + longText) },
        });
}
