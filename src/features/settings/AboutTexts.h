#pragma once

#include <QList>
#include <QString>

#include <optional>

// The texts of the about section: the version line, the two legal documents with their reading
// stylesheet, and the maker's other works.
namespace AboutTexts {

// "Version 0.1 (Build 1)": the given version and build, "1.0.0" and "1" when absent or empty.
QString versionLine(const std::optional<QString> &version, const std::optional<QString> &build);
// The line of this build: the project's version, and its build number when one was given.
QString versionLine();

struct OtherWork
{
    QString id;
    QString name;
    QString subtitle;
    QString desc;
    QString appId;
    QString iconName;
};
// The maker's other works listed on the about section (none: the card is hidden).
QList<OtherWork> otherWorks();
// The address a work's card opens.
QString otherWorkAddress(const OtherWork &work);

// The two lines of maker text under the footer links.
QStringList makerLines();

} // namespace AboutTexts

// The legal documents the about section opens.
enum class LegalDocument { agreement, privacy };

namespace LegalDocuments {

// "privacy" selects the privacy policy, any other name the user agreement.
LegalDocument fromFileName(const QString &fileName);
QString fileName(LegalDocument document);
QString sheetTitle(LegalDocument document); // "用户使用协议 (User Agreement)", ...
// The whole HTML page of the document for fileName.
QString html(const QString &fileName);
// The reading stylesheet of the documents in the dark or light appearance.
QString styleSheet(bool dark);

} // namespace LegalDocuments
