#pragma once

#include "core/ui/SheetModalTemplate.h"
#include "features/launcher/QuickShortcut.h"

class KeloState;
class PaintedButton;
class QFileDialog;
class QLineEdit;
class QuickShortcutsViewModel;
class StandardModalFooter;

// The sheet that adds a quick shortcut: the kind (a folder, or a desktop application), the target
// path (typed, or chosen in a file dialog, which also fills an empty name) and an optional name.
// Confirming hands them to the shortcuts view model; the sheet closes once the shortcut is stored
// and keeps what was typed when it is refused. It cannot be confirmed without a target, or while
// the name would be empty. Every opening starts empty on the folder kind.
class AddShortcutSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit AddShortcutSheet(KeloState &state, QWidget *parent = nullptr);

    // The name a chosen target fills an empty name with: its last component without the
    // extension ("/usr/share/applications/gimp.desktop" gives "gimp").
    static QString nameFromChosenPath(const QString &path);
    // The name stored on confirmation: the typed name when it holds more than white space, else
    // the last component of the path as typed, extension kept and a trailing "/" ignored.
    static QString displayName(const QString &typedName, const QString &targetPath);

    ShortcutType type() const { return m_type; }
    void setType(ShortcutType type);
    QLineEdit *pathField() const { return m_path; }
    QLineEdit *nameField() const { return m_name; }
    PaintedButton *segment(ShortcutType type) const;
    PaintedButton *chooseButton() const { return m_choose; }
    StandardModalFooter *buttons() const { return m_buttons; }

    // Takes a target chosen in the file dialog.
    void applyChosenPath(const QString &path);
    // The file dialog of the "选取..." button, already open (tests answer it).
    QFileDialog *openChooser();
    void confirm();

private:
    void refresh();
    // A target is typed and the name stored would not be empty.
    bool canConfirm() const;

    QuickShortcutsViewModel &m_viewModel;
    ShortcutType m_type = ShortcutType::directory;
    PaintedButton *m_folderSegment = nullptr;
    PaintedButton *m_applicationSegment = nullptr;
    QLineEdit *m_path = nullptr;
    QLineEdit *m_name = nullptr;
    PaintedButton *m_choose = nullptr;
    StandardModalFooter *m_buttons = nullptr;
};
