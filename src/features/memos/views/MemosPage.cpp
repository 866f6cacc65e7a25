/*
 * Puts a memo stream into a layout without margins, with the input card as its header and a
 * hand-painted widget as its empty state. That widget reads the selected tag from the view model
 * at each paint, so a filter change needs no more than a repaint.
 */
#include "features/memos/views/MemosPage.h"

#include "features/memos/views/MemoInputCardView.h"
#include "features/memos/views/MemoStreamView.h"
#include "features/memos/MemosViewModel.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

// What the stream shows below the input card while no memo matches.
class EmptyState final : public QWidget
{
public:
    EmptyState(MemosViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        Painting::repaintOnThemeChange(this);
        connect(&m_viewModel, &MemosViewModel::filterChanged, this, [this] { update(); });
    }

    // The height adds up to 264. Painting uses 224 of it: the icon from 100 to 140, the heading
    // from 152 to 172 and the note from 184 to 224. The last 40 stay free below, so a change to
    // the steps in paintEvent() has to be matched here.
    QSize sizeHint() const override { return QSize(400, 100 + 40 + 40 + 12 + 20 + 12 + 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        qreal y = 100;
        // Taken from the current width, so the icon stays in the middle when the widget is wider
        // than its hint.
        const qreal centre = width() / 2.0;
        Painting::paintSymbol(painter, QRectF(centre - 20, y, 40, 40), QStringLiteral("square.and.pencil"),
                              Painting::withOpacity(Theme::textTertiary(), 0.7));
        y += 40 + 12;
        const auto &tag = m_viewModel.selectedMemoTag();
        const QString heading = tag ? QStringLiteral("未找到含有 #%1 的笔记").arg(*tag) : QStringLiteral("暂无笔记内容");
        painter.setFont(Painting::font(14, QFont::Bold));
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(0, y, width(), 20), Qt::AlignCenter, heading);
        y += 20 + 12;
        painter.setFont(Painting::font(11));
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(0, y, width(), 40), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("记录开发中的每一个微小灵感、方案取舍或调试笔记。\n"
                                        "所有文本与图片将集中保存在 ~/Kelo 目录中。"));
    }

private:
    // Held by reference: the view model must outlive this widget.
    MemosViewModel &m_viewModel;
};

} // namespace

MemosPage::MemosPage(MemosViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stream = new MemoStreamView(viewModel, this);
    m_inputCard = new MemoInputCardView(viewModel);
    m_stream->setHeader(m_inputCard);
    m_stream->setEmptyState(new EmptyState(viewModel, nullptr));
    layout->addWidget(m_stream);
}
