#pragma once

#include "features/requirements/RequirementsRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class DatabaseManager;
class ProjectRepository;

// What the board shows, read in one trip to the database queue and from one snapshot.
struct IssueBoard
{
    QList<IssueCategory> categories; // each asked project's tree, in the order asked
    int totalIssuesCount = 0; // the issues of every project
    QList<Issue> issues; // as searchIssues finds them, without their descriptions
    std::optional<Issue> fullIssue; // the issue asked for in full, when it is among issues
};

// The store of the requirements board's issues table, on the terms of ProjectRepository: no
// state besides its database, every value bound, every statement on DatabaseManager::dbQueue
// (readBoard makes the records of its rows on the calling thread while the queue steps on);
// without a connection reads are empty and writes false; writes report by their result and log
// a failure; an optional id that is empty is stored as NULL; a row missing a NOT NULL text is
// skipped with a warning in the log.
class IssueRepository final
{
public:
    static IssueRepository &shared();
    IssueRepository(DatabaseManager &databaseManager, ProjectRepository &projects);

    DatabaseManager &databaseManager() const { return m_db; }

    // The identifier and number of the next issue of the project: its key, "-" and one more
    // than the highest number stored for it; "DEV-1" and 1 when no project has the id.
    std::pair<QString, int> nextIssueIdentifier(const QString &projectId) const;
    // The issues that match every given filter (an empty id counts as none) and, when the text
    // trimmed of white space is not empty, contain it in title, identifier or description
    // (ASCII letters in any case; "%", "_" and "\" match themselves). Highest issue number
    // first, then the latest change.
    QList<Issue> searchIssues(const std::optional<QString> &projectId,
        const std::optional<QString> &categoryId, const std::optional<QString> &subcategoryId,
        std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
        const QString &searchText) const;
    // The board's read: the categories of the projects in categoryProjectIds, the count of
    // every issue and the issues searchIssues would return for the filters, with
    // descriptionRead false and no description (the search still looks into descriptions);
    // and the issue fullIssueId names, read in full, when it is one of them.
    IssueBoard readBoard(const QStringList &categoryProjectIds,
        const std::optional<QString> &projectId, std::optional<IssueStatus> status,
        std::optional<IssuePriority> priority, const QString &searchText,
        const std::optional<QString> &fullIssueId = std::nullopt) const;
    // The stored issue with its description; absent when no issue has the id.
    std::optional<Issue> fetchIssue(const QString &id) const;
    bool insertIssue(const Issue &issue) const;
    // Every column but identifier, issue_number and created_at (and the description when the
    // record was read without it); updated_at becomes now.
    bool updateIssue(const Issue &issue) const;
    bool updateStatus(const QString &id, IssueStatus status) const;
    bool updatePriority(const QString &id, IssuePriority priority) const;
    bool deleteIssue(const QString &id) const;
    int countIssues() const;

    // The LIKE pattern of a search text: "%", the text with "\", "%" and "_" escaped by "\",
    // and "%" (the statement says ESCAPE '\').
    static QString likePattern(const QString &text);
    // The SELECT of the board's list for the filters and the values it binds, in order:
    // every column but description_markdown, unordered (readBoard orders the rows).
    struct Query
    {
        QString sql;
        QStringList values;
    };
    static Query boardQuery(const std::optional<QString> &projectId,
        std::optional<IssueStatus> status, std::optional<IssuePriority> priority,
        const QString &searchText);

private:
    DatabaseManager &m_db;
    ProjectRepository &m_projects;
};
