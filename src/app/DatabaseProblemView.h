#pragma once

#include "core/DatabaseProblem.h"
#include "core/ui/EmptyStateView.h"

class UniversalTableCapsuleButton;

// What the window shows in place of its sidebar and pages while the application database cannot
// be used: what failed, the file's path and what Kelo does about it, with a button that tries the
// database again. Nothing behind it reads or writes the database meanwhile.
class DatabaseProblemView final : public EmptyStateView
{
    Q_OBJECT

public:
    explicit DatabaseProblemView(QWidget *parent = nullptr);

    void setProblem(const DatabaseProblem &problem);
    const DatabaseProblem &problem() const { return m_problem; }
    UniversalTableCapsuleButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    Look problemLook() const;

    DatabaseProblem m_problem;
    UniversalTableCapsuleButton *m_retry = nullptr;
};
