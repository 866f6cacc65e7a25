#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PaintedButton;
class QBoxLayout;
class QLineEdit;
class QWidget;

// The open document's title in a diagram page's toolbar: its name (14, bold) with a pencil, at
// most 320 wide; a click swaps it for a field holding the name on a soft toolbar-coloured
// background (180 wide), and Return in the field renames the document. Where the row is short
// the two give way, down to the pencil. Neither shows while no document is open. Escape in the
// field closes it without renaming anything.
//
// The field belongs to the document it was opened on: when another one opens, it closes without
// renaming anything (unless Options say it stays open across documents).
class DiagramTitleEditor final : public QObject
{
    Q_OBJECT

public:
    struct Document
    {
        QString id;
        QString title;
    };
    using Current = std::function<std::optional<Document>()>;

    struct Options
    {
        // The field is the page's, not one document's: it stays open with its text when another
        // document opens (hidden while none is), and Return renames the one open at that moment.
        bool staysOpenAcrossDocuments = false;
    };

    // Makes the button and the field as children of parent and adds both to layout. current is
    // asked at once, and again at every refresh() and paint.
    DiagramTitleEditor(Current current, const QString &toolTip, const QString &placeholder,
        QBoxLayout *layout, QWidget *parent);
    DiagramTitleEditor(Current current, const QString &toolTip, const QString &placeholder,
        QBoxLayout *layout, QWidget *parent, Options options);

    PaintedButton *button() const { return m_button; }
    QLineEdit *field() const { return m_field; }
    bool isEditing() const { return m_isEditing; }

    // Opens the field on the open document, its name selected (nothing when none is open).
    void start();
    // Closes the field, renaming the document it was opened on if that is still the open one
    // (any open one where the field stays open across documents).
    void commit();
    // Closes the field, renaming nothing.
    void cancel();
    // Shows the button or the field for the open document, measured afresh.
    void refresh();

signals:
    void renamed(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Current m_current;
    Options m_options;
    PaintedButton *m_button = nullptr;
    QLineEdit *m_field = nullptr;
    bool m_isEditing = false;
    QString m_documentId; // the document the field was opened on
};
