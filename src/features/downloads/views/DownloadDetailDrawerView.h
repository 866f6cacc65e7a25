#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class KeloState;
class PaintedButton;
class QVBoxLayout;

// The detail drawer of the downloads list (320 points): the preview card of the entry's kind,
// its attributes and path, and its actions (open, file manager, binary view, trash, copy path).
// It loads what the cards show: an image's thumbnail at 720, a text file's first 10 lines (of at
// most 15,000 bytes). While a load runs the previous values stay; a load that ends after the
// drawer moved on to another entry is dropped.
class DownloadDetailDrawerView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr qint64 kSnippetBytes = 15000;

    DownloadDetailDrawerView(
        KeloState &state, std::function<void()> onClose, QWidget *parent = nullptr);

    // Shows item; another entry than before starts its load step.
    void setItem(const DownloadItem &item);
    const DownloadItem &item() const { return m_item; }

    DownloadDrawerCard card() const { return DownloadItemActions::drawerCard(m_item); }
    const QImage &thumbnailImage() const { return m_thumbnail; }
    const QString &textSnippet() const { return m_snippet; }
    bool isSnippetLoading() const { return m_isSnippetLoading; }
    bool isLoading() const { return m_loads > 0; }
    // The attribute rows: label and value.
    QList<std::pair<QString, QString>> attributes() const;
    // The texts of every button shown (the card's, then the action bar's).
    QStringList buttonTexts() const;
    PaintedButton *button(const QString &text) const;

    void copyPath();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct HeaderLook;
    static std::optional<HeaderLook> headerLook(DownloadDrawerCard card);

    void loadPreviewData();
    void rebuild();
    std::function<void()> perform(DownloadItemAction action) const;
    PaintedButton *keep(PaintedButton *button, const QString &text);
    QWidget *makeCard(QWidget *parent);
    void addPreviewCard(QVBoxLayout *cardLayout, QWidget *cardColumn, const HeaderLook &look,
        DownloadDrawerCard card, const QString &text, const QString &subtitle);
    void addTextCard(QVBoxLayout *cardLayout, QWidget *cardColumn, const QString &text);
    void addImageCard(QVBoxLayout *cardLayout, QWidget *cardColumn, const QStringList &texts);
    void addFileBoxCard(QVBoxLayout *cardLayout, QWidget *cardColumn, DownloadDrawerCard card,
        const QString &text, const QString &subtitle);
    QWidget *makeAttributesBox(QWidget *parent);
    void addActionBar(QVBoxLayout *actionsLayout, QWidget *actions);

    KeloState &m_state;
    std::function<void()> m_onClose;
    DownloadItem m_item;
    QImage m_thumbnail;
    QString m_snippet;
    bool m_isSnippetLoading = false;
    int m_loads = 0;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_actions = nullptr;
    QWidget *m_contentHolder = nullptr; // what rebuild() made
    QWidget *m_actionsHolder = nullptr;
    QVBoxLayout *m_actionsLayout = nullptr;
    QList<PaintedButton *> m_buttons;
};
