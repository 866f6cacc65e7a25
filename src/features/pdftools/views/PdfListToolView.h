#pragma once

#include "features/pdftools/views/PdfDropZone.h"
#include "features/pdftools/views/PdfItemList.h"
#include "features/pdftools/views/PdfRunButton.h"

#include "platform/CoalescedWork.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class KeloState;
class PaintedButton;
class PdfFiguresBox;
class PdfToolsViewModel;
class QLineEdit;
class QVBoxLayout;

// The frame of the two list tools (merge, images to PDF): on the left a header bar (title, count
// badge, add and clear buttons) over the empty drop zone or the file list; on the right the
// 300-wide options panel (header, the tool's sections in a scroll area, the run button in its
// footer). The whole frame takes file drops, each dropped URL one call of the tool, in drop
// order; only the empty drop zone shows a drag. The tool view fills in the rest; everything it
// shows is read from the view model again once per event-loop turn after a change.
class PdfListToolView : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString listTitle;
        QString badgeUnit; // after the count: "个", "张"
        QString addSymbol;
        QString addText;
        PdfDropZone::Texts dropZone;
        QString optionsTitle;
        QSizeF thumbnailBox;
    };

    static constexpr qreal optionsWidth = 300;

    bool isTargetedForDrop() const { return m_targeted; }
    QString badgeText() const; // empty while the list is
    PdfDropZone *dropZone() const { return m_dropZone; }
    PdfItemList *list() const { return m_list; }
    PaintedButton *addButton() const { return m_addButton; }
    PaintedButton *clearButton() const { return m_clearButton; }
    PdfRunButton *runButton() const { return m_runButton; }
    QLineEdit *nameField() const { return m_nameField; }
    PdfFiguresBox *figures() const { return m_figures; }
    // The open panel asking for files (shown; null once it closed).
    QFileDialog *openPanel() const { return m_panel; }

    // Reads the view model now (a refresh otherwise waits for the next turn).
    void refresh();

protected:
    PdfListToolView(Texts texts, PdfToolsViewModel &viewModel, QWidget *parent);

    // What the tool lists and does.
    virtual QList<QUuid> itemIds() const = 0;
    // The row of the item at index, when it has the id.
    virtual std::optional<PdfListRowLook> rowLook(qsizetype index, const QUuid &id) const = 0;
    virtual void addFiles(const QList<QUrl> &urls) = 0;
    // The tool's open panel for several files; picked files go to addFiles.
    virtual QFileDialog *createFilePanel() = 0;
    virtual void clearItems() = 0;
    virtual void moveItem(qsizetype from, qsizetype to) = 0;
    virtual void removeItem(const QUuid &id) = 0;
    virtual QString outputName() const = 0;
    virtual void setOutputName(const QString &name) = 0;
    // The options and the run button as the view model has them now.
    virtual void refreshOptions() = 0;

    // The sections of the options panel go here, 18 apart; the name section is the first.
    QVBoxLayout *sections() const { return m_sections; }
    QWidget *optionsContent() const { return m_optionsContent; }
    // A section: its title, then the given widgets 8 apart.
    QWidget *addSection(const QString &symbol, const QString &title, const QList<QWidget *> &body);
    // The name section with its field (placeholder) bound to outputName.
    void addNameSection(const QString &placeholder);
    // The last sections: the figures under their title, then the export folder.
    void addFiguresAndFolderSections(const QString &figuresTitle);
    // Moves an item of a tool's list with two writes, as a removal and an insertion.
    template<typename Item, typename Write>
    static void moveListItem(QList<Item> items, qsizetype from, qsizetype to, Write write)
    {
        if (from < 0 || to < 0 || from >= items.size() || to >= items.size())
            return;
        const Item item = items.takeAt(from);
        write(items);
        items.insert(to, item);
        write(items);
    }
    void requestRefresh() { m_refresh.request(); }

    PdfToolsViewModel &m_viewModel;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setTargeted(bool targeted);
    void pickFiles();

    Texts m_texts;
    bool m_targeted = false;
    QWidget *m_header = nullptr;
    PaintedButton *m_addButton = nullptr;
    PaintedButton *m_clearButton = nullptr;
    PdfDropZone *m_dropZone = nullptr;
    PdfItemList *m_list = nullptr;
    QWidget *m_optionsContent = nullptr;
    QVBoxLayout *m_sections = nullptr;
    QLineEdit *m_nameField = nullptr;
    PdfFiguresBox *m_figures = nullptr;
    QPointer<QFileDialog> m_panel;
    PdfRunButton *m_runButton = nullptr;
    CoalescedWork m_refresh;
};
