#pragma once

#include <QWidget>

class MemoCapsuleButton;
class MemoIconButton;
class MemoTextLabel;
class MemosViewModel;
class QAbstractButton;
class QLineEdit;

// The bar above the memos page's content: the title and count of what is shown, the chip that
// clears a tag filter, the search box (stream and gallery), the gallery switch and the refresh
// button. Everything it shows is read from the view model; every control calls it.
class MemosHeaderBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 46;

    explicit MemosHeaderBar(MemosViewModel &viewModel, QWidget *parent = nullptr);
    ~MemosHeaderBar() override;

    // The count after the title: the stream's memos or the gallery's filtered images.
    void setGalleryCount(int count);
    void refresh();
    // Takes the keyboard focus out of the search field (and any text of the window).
    void dismissSearchFocus();

    // The parts, for tests.
    QString titleText() const;
    QString countText() const; // empty when no count is shown
    QWidget *clearFilterChip() const { return m_clearChip; }
    QWidget *searchBox() const { return m_searchBox; }
    QLineEdit *searchField() const { return m_searchField; }
    MemoIconButton *searchClearButton() const { return m_searchClear; }
    MemoCapsuleButton *gallerySwitch() const { return m_gallerySwitch; }
    QAbstractButton *refreshButton() const { return m_refresh; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    MemosViewModel &m_viewModel;
    int m_galleryCount = 0;
    MemoTextLabel *m_title = nullptr;
    MemoTextLabel *m_count = nullptr;
    QWidget *m_clearChip = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_searchField = nullptr;
    MemoIconButton *m_searchClear = nullptr;
    MemoCapsuleButton *m_gallerySwitch = nullptr;
    QAbstractButton *m_refresh = nullptr;
};
