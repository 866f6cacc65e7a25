#pragma once

#include "features/todos/TodoList.h"

#include "core/ui/SheetModalTemplate.h"

#include <QStringList>

#include <optional>

class KeloState;
class QLineEdit;
class StandardModalFooter;
class TodosViewModel;

// The sheet that creates a to-do list ("新建分类清单") or edits the name, colour and icon of an
// existing one ("编辑分类清单"). Nothing is written until the confirm button; a failed write
// keeps the sheet open with what was typed.
class NewTodoListSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    NewTodoListSheet(
        KeloState &state, const std::optional<TodoList> &existingList, QWidget *parent = nullptr);

    static const QStringList &availableColors();
    static const QStringList &availableIcons();

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString selectedColorHex() const { return m_selectedColorHex; }
    void setSelectedColorHex(const QString &hex);
    QString selectedIconName() const { return m_selectedIconName; }
    void setSelectedIconName(const QString &icon);
    bool isEditMode() const { return bool(m_existingList); }
    bool canConfirm() const { return !m_name.trimmed().isEmpty(); }

    QLineEdit *nameField() const { return m_nameField; }
    StandardModalFooter *standardFooter() const { return m_footer; }

    void saveList();

private:
    QWidget *buildContent();
    void refresh();

    TodosViewModel &m_viewModel;
    std::optional<TodoList> m_existingList;
    QString m_name;
    QString m_selectedColorHex = QStringLiteral("D97B29");
    QString m_selectedIconName = QStringLiteral("folder.fill");
    QLineEdit *m_nameField = nullptr;
    StandardModalFooter *m_footer = nullptr;
    QWidget *m_content = nullptr;
};
