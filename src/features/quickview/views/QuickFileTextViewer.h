#pragma once

#include <QString>
#include <QUuid>
#include <QWidget>

class QPlainTextEdit;

// Stands where the shared read-only text viewer goes until it is available: the beginning of the
// text in a read-only field, with the viewer's setters (each acting only on a change) and its
// line-count signal.
class QuickFileTextViewer final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qsizetype kShownLength = 1 << 16;

    explicit QuickFileTextViewer(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setSoftWrap(bool softWrap);
    bool isSoftWrap() const { return m_softWrap; }
    void setShowLineNumbers(bool show) { m_showLineNumbers = show; }
    bool showLineNumbers() const { return m_showLineNumbers; }
    void setSearchText(const QString &searchText);
    QString searchText() const { return m_searchText; }
    void setScrollToTopTrigger(const QUuid &trigger);
    void setScrollToBottomTrigger(const QUuid &trigger);

signals:
    void totalLinesDetected(qint64 lines);

private:
    QPlainTextEdit *m_edit;
    QString m_text;
    bool m_softWrap = false;
    bool m_showLineNumbers = false;
    QString m_searchText;
    QUuid m_top;
    QUuid m_bottom;
};
