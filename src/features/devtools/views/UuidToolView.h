/*
 * Declares a Qt widget that keeps a reference to a shared state object, a pointer to its model,
 * and pointers to the controls and rows it shows. The accessors hand out the model and some of the
 * controls themselves rather than copies, so a caller can drive the tool through them.
 */
#pragma once

#include <QList>
#include <QWidget>

class KeloState;
class PaintedButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class UuidToolModel;

namespace DevToolsLook {
class ModeSwitch;
} // namespace DevToolsLook

// The UUID and password generator: a numbered UUID list with its settings, and a random
// password with its length, classes and strength.
class UuidToolView final : public QWidget
{
    Q_OBJECT

public:
    explicit UuidToolView(KeloState &state, QWidget *parent = nullptr);

    UuidToolModel &model() { return *m_model; }
    QComboBox *countPicker() const { return m_count; }
    QSlider *lengthSlider() const { return m_length; }
    QLabel *passwordLabel() const { return m_password; }
    QLabel *strengthLabel() const { return m_strength; }
    PaintedButton *copyAllButton() const { return m_copyAll; }
    // Narrows the list's qsizetype length to int; it counts row widgets, not the strings in
    // m_shownUuids.
    int shownUuidRows() const { return int(m_rows.size()); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildUuidPanel();
    QWidget *buildPasswordPanel();
    void refresh();

    // Held by reference, so the state must outlive the view.
    KeloState &m_state;
    // Has no default here, unlike the pointers below: the constructor has to set it, since model()
    // dereferences it.
    UuidToolModel *m_model;
    DevToolsLook::ModeSwitch *m_modeSwitch = nullptr;
    QStackedWidget *m_content = nullptr;
    QComboBox *m_count = nullptr;
    QCheckBox *m_upper = nullptr;
    QCheckBox *m_hyphens = nullptr;
    PaintedButton *m_copyAll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<QWidget *> m_rows;
    QStringList m_shownUuids;
    QLabel *m_lengthLabel = nullptr;
    QSlider *m_length = nullptr;
    QList<QCheckBox *> m_classes;
    QLabel *m_password = nullptr;
    QLabel *m_strength = nullptr;
};
