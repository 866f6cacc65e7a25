/*
 * Builds the import sheet and hands its two texts to the view model. The constructor stacks a name
 * block and an outline block in one column, sets that as the content and adds the footer, whose
 * confirm button runs generate(). The texts live only in the two widgets, so pasteClipboard() just
 * replaces the editor's text and generate() reads whatever stands there.
 */
#include "features/mindmap/views/MindMapImportSheet.h"

#include "features/mindmap/MindMapViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/TextFieldLook.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel *blockLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Fonts::font(12, QFont::DemiBold));
    // The colour is passed as a function, so that it can be looked up again after a theme change.
    Painting::followThemeColor(label, [] { return Theme::textSecondary(); });
    return label;
}

// Adding the field to the card's layout makes the card its parent, so the parent it was created
// with matters only until then.
RoundedPanel *editorCard(QWidget *field, const QMargins &padding, QWidget *parent)
{
    auto *card = new RoundedPanel(
        6, [] { return Theme::editorBackground(); }, [] { return Theme::strongBorder(); }, parent);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(padding);
    layout->addWidget(field);
    return card;
}

} // namespace

QString MindMapImportSheet::sampleOutline()
{
    // Shows the syntax by example: one heading, three items and two more under each, ten lines in
    // all. Two spaces of indent mark the lower level.
    return QStringLiteral("# 产品设计与研发规划\n"
                          "- 需求评审与架构设计\n"
                          "  - 原型线框图确定\n"
                          "  - 数据库表结构建模\n"
                          "- 核心业务功能开发\n"
                          "  - 用户鉴权与角色权限\n"
                          "  - 订单处理与支付对接\n"
                          "- 测试与版本验收\n"
                          "  - 自动化单元测试\n"
                          "  - 预发环境灰度发布");
}

MindMapImportSheet::MindMapImportSheet(MindMapViewModel &viewModel, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("导入思维导图 (Markdown 大纲)"),
                             .icon = QString(),
                             .width = 520,
                             .height = 500,
                             .isScrollable = false,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(viewModel)
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(6);
    nameBlock->addWidget(blockLabel(QStringLiteral("导图名称"), content));
    m_title = new QLineEdit(QStringLiteral("导入的思维导图"), content);
    m_title->setPlaceholderText(QStringLiteral("输入导图名称"));
    TextFieldLook::plain(m_title, Fonts::font(13));
    nameBlock->addWidget(editorCard(m_title, QMargins(10, 7, 10, 7), content));
    column->addLayout(nameBlock);

    auto *outlineBlock = new QVBoxLayout;
    outlineBlock->setSpacing(6);
    auto *outlineHeader = new QHBoxLayout;
    outlineHeader->addWidget(
        blockLabel(QStringLiteral("Markdown 大纲内容 (支持 - 列表层级)"), content));
    outlineHeader->addStretch(1);
    m_paste = new PaintedButton(
        [] {
            // Measures the same text in the same font as the paint function below; change both
            // together or the label no longer fits. Sizes are rounded up, so a width of 52.3
            // becomes 53 and the last letter is not cut.
            const QSizeF size = Painting::textSize(QStringLiteral("粘贴剪贴板"), Fonts::font(11));
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(Fonts::font(11));
            painter.setPen(Theme::accent());
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("粘贴剪贴板"));
        },
        content);
    connect(m_paste, &QAbstractButton::clicked, this, &MindMapImportSheet::pasteClipboard);
    outlineHeader->addWidget(m_paste);
    outlineBlock->addLayout(outlineHeader);
    m_outline = new QPlainTextEdit(content);
    TextFieldLook::plain(m_outline, Fonts::monospaced(12));
    m_outline->setPlainText(sampleOutline());
    // Tab types a tab into the outline, where indentation carries meaning, instead of moving the
    // focus on.
    m_outline->setTabChangesFocus(false);
    auto *outlineCard = editorCard(m_outline, QMargins(8, 8, 8, 8), content);
    // The editor gets 220 and the card's padding of 8 above and below takes 16, which makes 236.
    outlineCard->setFixedHeight(220 + 16);
    outlineBlock->addWidget(outlineCard);
    column->addLayout(outlineBlock);
    // Takes the height left over, so both blocks stay at the top at their own size.
    column->addStretch(1);
    setContent(content);

    m_footer = new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("立即生成导图"),
        false, false, {}, [this] { generate(); });
    // Return in the name field does nothing: the sheet has no default button.
    if (QPushButton *confirm = m_footer->confirmButton())
        confirm->setDefault(false);
    setFooter(m_footer);
}

void MindMapImportSheet::pasteClipboard()
{
    // The clipboard may offer no data, or data without text such as an image; the outline then
    // stays as it is. A paste replaces the whole text and resets the editor's undo history, so
    // undo does not bring the old outline back.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (data && data->hasText())
        m_outline->setPlainText(data->text());
}

void MindMapImportSheet::generate()
{
    // Both texts are read and imported before accept() ends the dialog.
    m_viewModel.importMarkdown(m_outline->toPlainText(), m_title->text());
    accept();
}
