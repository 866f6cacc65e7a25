#pragma once

#include "core/ui/SheetModalTemplate.h"

#include <QStringList>

class MemoTagGrid;
class MemosViewModel;
struct MemoEdit;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

// The sheet that edits one stored memo (the view model's editingMemo): its text, tags (typed or
// picked from the tag library), images, source address and pin flag. The edits live in the sheet
// until "保存修改"; a successful save closes it, a failed one keeps it open with the edits.
class EditMemoSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit EditMemoSheet(MemosViewModel &viewModel, QWidget *parent = nullptr);

    void loadEditingMemo();
    void save();
    // Whether saving would change the memo being edited.
    bool hasUnsavedEdits() const;
    // Saves the sheet's values when they change the memo (the window closes while the sheet is
    // open); false when that save failed and the edits stay in the sheet.
    bool commitPendingEdits();
    void addNewTag();
    void removeTag(const QString &tag);
    void toggleLibraryTag(const QString &tag, bool wasSelected);
    void addImages();
    void addImageFiles(const QStringList &paths); // the picked files, copied
    void removeImage(int position);

    QStringList tags() const { return m_tags; }
    QStringList images() const { return m_images; }
    QPlainTextEdit *contentEditor() const { return m_contentEditor; }
    QLineEdit *tagField() const { return m_tagField; }
    QLineEdit *sourceField() const { return m_sourceField; }
    QCheckBox *pinBox() const { return m_pinBox; }
    MemoTagGrid *tagLibrary() const { return m_library; }
    QList<QWidget *> thumbnails() const { return m_thumbnails; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MemoEdit currentEdit() const;
    QWidget *buildContent();
    void refreshTags();
    void refreshImages();

    MemosViewModel &m_viewModel;
    QStringList m_tags;
    QStringList m_images;
    QPlainTextEdit *m_contentEditor = nullptr;
    QLabel *m_tagsLabel = nullptr;
    QLabel *m_noTags = nullptr;
    QScrollArea *m_tagChipScroll = nullptr;
    QHBoxLayout *m_tagChipRow = nullptr;
    QLineEdit *m_tagField = nullptr;
    QWidget *m_libraryBox = nullptr;
    QScrollArea *m_libraryScroll = nullptr;
    MemoTagGrid *m_library = nullptr;
    QLabel *m_imagesLabel = nullptr;
    QScrollArea *m_imageScroll = nullptr;
    QHBoxLayout *m_imageRow = nullptr;
    QLineEdit *m_sourceField = nullptr;
    QCheckBox *m_pinBox = nullptr;
    QList<QWidget *> m_tagChips;
    QList<QWidget *> m_thumbnails;
    bool m_isSaving = false; // the save asked for is being written
};
