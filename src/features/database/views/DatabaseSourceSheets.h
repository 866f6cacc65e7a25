#pragma once

#include "features/database/DatabaseSource.h"

#include "core/ui/SheetModalTemplate.h"
#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DatabaseViewModel;
class KeloState;
class PaintedButton;
class QLineEdit;
class QVBoxLayout;
class StandardModalFooter;
class UniversalTableCapsuleLabel;

// The file chooser of the source sheets: the chosen file's absolute path, nothing when
// cancelled. By default a file dialog titled "选择 SQLite 数据库文件" that accepts any file; tests
// put their own in place.
using DatabaseFileChooser = std::function<std::optional<QString>(QWidget *parent)>;
DatabaseFileChooser &databaseFileChooser();

// The form of the add and edit sheets: name, path with "浏览..." and the line that says whether
// something is there, and the colour tags.
class DatabaseSourceForm final : public QWidget
{
    Q_OBJECT

public:
    explicit DatabaseSourceForm(bool fillsNameFromFile, QWidget *parent = nullptr);

    static const QStringList &availableColors(); // "1976D2" first
    // Spaces and tabs removed from both ends (nothing else).
    static QString trimmed(const QString &text);

    QString name() const;
    QString filePath() const;
    const QString &selectedColor() const { return m_selectedColor; }
    void setValues(const QString &name, const QString &filePath, const QString &colorHex);
    void setSelectedColor(const QString &colorHex);
    bool isSaveDisabled() const;
    // Whether anything (a folder too) is at the path as typed, "~" expanded.
    bool fileExists() const;
    // Runs the file chooser; the path becomes the chosen file, and an exactly empty name (when
    // the form fills names) becomes its name without extension.
    void browse();

    // Parts, for tests.
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *pathField() const { return m_path; }
    UniversalTableCapsuleLabel *statusLine() const { return m_status; }
    QList<PaintedButton *> swatches() const { return m_swatches; }

signals:
    void changed();

private:
    void refresh();

    bool m_fillsNameFromFile = false;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
    UniversalTableCapsuleLabel *m_status = nullptr;
    QList<PaintedButton *> m_swatches;
    QString m_selectedColor = DatabaseSource::defaultColorHex;
};

// Registers a new source: the form, then "添加数据库" (disabled while name or path is empty).
class AddDatabaseSourceSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    AddDatabaseSourceSheet(KeloState &state, QWidget *parent = nullptr);

    DatabaseSourceForm *form() const { return m_form; }
    StandardModalFooter *buttons() const { return m_footer; }
    void save();

private:
    DatabaseViewModel &m_viewModel;
    DatabaseSourceForm *m_form = nullptr;
    StandardModalFooter *m_footer = nullptr;
};

// Changes one source, or removes it after confirming (the file on disk is never touched).
class EditDatabaseSourceSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    EditDatabaseSourceSheet(
        KeloState &state, const DatabaseSource &source, QWidget *parent = nullptr);

    DatabaseSourceForm *form() const { return m_form; }
    StandardModalFooter *buttons() const { return m_footer; }
    QWidget *removeButton() const { return m_remove; }
    void save();
    // Asks first; the confirmation's "确认删除" removes the source and closes the sheet.
    void askToRemove();

private:
    DatabaseViewModel &m_viewModel;
    DatabaseSource m_source;
    DatabaseSourceForm *m_form = nullptr;
    StandardModalFooter *m_footer = nullptr;
    QWidget *m_remove = nullptr;
};

// Every source in tab order: move up or down, edit (a sheet over this one), remove after
// confirming; "添加新数据库" asks for the add sheet, "完成" closes.
class ManageDatabaseSourcesSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    ManageDatabaseSourcesSheet(KeloState &state, QWidget *parent = nullptr);

    static QString titleFor(qsizetype count); // "数据库来源管理 (N)"
    void refresh();
    void moveUp(int index);
    void moveDown(int index);
    void edit(int index);
    void askToRemove(int index);

    // Parts, for tests.
    QList<QWidget *> rows() const { return m_rows; }
    EditDatabaseSourceSheet *editSheet() const { return m_editSheet; }

private:
    KeloState &m_state;
    DatabaseViewModel &m_viewModel;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QList<QWidget *> m_rows;
    QPointer<EditDatabaseSourceSheet> m_editSheet;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
