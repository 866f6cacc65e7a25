#pragma once

#include <QWidget>

class ApplicationsViewModel;
class KeloState;
class PaintedButton;
class QLineEdit;
class QVariantAnimation;

// The bar across the top of the launcher page: the title with its hint, the search field bound to
// the view model's search text (with a clear button while it is not empty), the total and the
// favourites count, and the rescan button, which spins and is disabled while a scan runs.
class AppsToolbarView final : public QWidget
{
    Q_OBJECT

public:
    explicit AppsToolbarView(KeloState &state, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    PaintedButton *clearButton() const { return m_clear; }
    PaintedButton *rescanButton() const { return m_rescan; }
    QString countText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ApplicationsViewModel &m_viewModel;
    QLineEdit *m_search = nullptr;
    PaintedButton *m_clear = nullptr;
    PaintedButton *m_counts = nullptr;
    PaintedButton *m_rescan = nullptr;
    QVariantAnimation *m_spin = nullptr;
};
