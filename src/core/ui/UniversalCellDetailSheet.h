#pragma once

#include "core/table/CellDetail.h"
#include "core/table/UniversalCellDetailInfo.h"
#include "core/ui/SheetModalTemplate.h"

#include <functional>

class QAbstractButton;
class QVariantAnimation;
class UniversalTableCapsuleButton;
class UniversalTableCapsuleLabel;

// The sheet that shows the whole value of one table cell: where it comes from (table, column,
// column type, row), the value pretty-printed when it is a JSON object or array (with a switch
// to the raw text) or as it is, its character and line counts, and a button that copies the
// shown text. Messages for the user go to onShowToast; without it they are dropped.
class UniversalCellDetailSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    using DetailViewMode = CellDetailViewMode;

    // The texts a place gives the sheet where they differ from the universal ones.
    struct Texts
    {
        QString title = QStringLiteral("单元格数据详情");
        QString nullNotice = QStringLiteral("当前单元格内容为空 (空值)");
        bool localizedRowNumber = false; // "第 12,345 行记录"
        static Texts databaseBrowser();
    };

    UniversalCellDetailSheet(const UniversalCellDetailInfo &cellInfo,
        std::function<void(const QString &)> onShowToast, QWidget *parent = nullptr);
    UniversalCellDetailSheet(const UniversalCellDetailInfo &cellInfo,
        std::function<void(const QString &)> onShowToast, const Texts &texts,
        QWidget *parent = nullptr);

    const UniversalCellDetailInfo &cellInfo() const { return m_cellInfo; }
    const CellDetail &detail() const { return m_detail; }
    DetailViewMode viewMode() const { return m_viewMode; }
    void setViewMode(DetailViewMode mode);
    bool isCopied() const { return m_isCopied; }
    // How far the copy button has gone to its copied look (it springs there and back).
    qreal copiedAmount() const;
    // The spring the copy button's look follows: critically damped, settling in 0.55 s.
    static qreal copySpring(qreal progress);

    // What the value area shows and the copy button copies.
    QString currentContent() const { return m_detail.currentContent(m_viewMode); }
    // Copies the current content, confirms on the button for 1.8 s and tells the user.
    void copyCurrentContent();

    // Parts, for tests.
    QWidget *valueView() const { return m_valueView; } // null for a NULL cell
    QString shownText() const; // the text in the value area
    QWidget *modeSwitch() const { return m_modeSwitch; } // null unless JSON
    UniversalTableCapsuleLabel *countsLabel() const { return m_counts; } // null for NULL
    UniversalTableCapsuleButton *copyButton() const { return m_copy; } // null for NULL
    UniversalTableCapsuleLabel *kindBadge() const { return m_badge; }
    UniversalTableCapsuleLabel *typeTag() const { return m_typeTag; } // null without a type
    UniversalTableCapsuleLabel *footerHint() const { return m_hint; } // null unless JSON
    QAbstractButton *footerCloseButton() const { return m_close; }

private:
    QWidget *buildContent();
    QWidget *buildHeaderStrip(QWidget *parent);
    QWidget *buildToolRow(QWidget *parent);
    QWidget *buildFooter();
    void setCopied(bool copied);
    void showContent();

    UniversalCellDetailInfo m_cellInfo;
    Texts m_texts;
    std::function<void(const QString &)> m_onShowToast;
    CellDetail m_detail;
    DetailViewMode m_viewMode = DetailViewMode::formatted;
    bool m_isCopied = false;
    QVariantAnimation *m_copiedSpring = nullptr;

    QWidget *m_valueView = nullptr;
    QWidget *m_modeSwitch = nullptr;
    UniversalTableCapsuleLabel *m_counts = nullptr;
    UniversalTableCapsuleButton *m_copy = nullptr;
    UniversalTableCapsuleLabel *m_badge = nullptr;
    UniversalTableCapsuleLabel *m_typeTag = nullptr;
    UniversalTableCapsuleLabel *m_hint = nullptr;
    QAbstractButton *m_close = nullptr;
};
