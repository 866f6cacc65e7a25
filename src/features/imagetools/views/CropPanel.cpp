#include "features/imagetools/views/CropPanel.h"

#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageEditorControls.h"

#include "core/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace ImageEditorControls;

CropPanel::CropPanel(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    ImageToolsViewModel *model = &state.viewModel();
    EditorStudioState *studio = &state;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(12);
    layout->addWidget(textLabel(
        QStringLiteral("裁切与比例："), editorFont(11.5, QFont::Bold),
        [] { return Theme::textPrimary(); }, this));

    auto *ratios = new QHBoxLayout;
    ratios->setSpacing(4);
    for (CropAspectRatio ratio : EnumText::values<CropAspectRatio>()) {
        PaintedButton *chip = button(
            [model, ratio] {
                const bool selected = model->cropRatio() == ratio;
                Painting::Capsule capsule;
                capsule.text = EnumText::label(ratio);
                capsule.font = editorFont(11, selected ? QFont::Bold : QFont::Normal);
                capsule.padding = QMarginsF(6, 2.5, 6, 2.5);
                capsule.radius = 4;
                capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
                capsule.fill = selected ? Theme::accentSoft() : Theme::mutedSurface();
                return capsule;
            },
            [studio, ratio] { studio->chooseCropRatio(ratio); }, this);
        chip->setObjectName(QStringLiteral("ratio:") + EnumText::text(ratio));
        ratios->addWidget(chip);
    }
    layout->addLayout(ratios);
    layout->addWidget(verticalDivider(14, 0, this));

    auto *turns = new QHBoxLayout;
    turns->setSpacing(6);
    const auto turn = [this, turns](const QString &symbol, const QString &toolTip,
                          const QString &name, std::function<void()> run) {
        PaintedButton *b = button(
            [symbol] {
                Painting::Capsule capsule = iconCapsule(symbol, 13, Theme::textSecondary());
                capsule.padding = QMarginsF(2, 2, 2, 2);
                return capsule;
            },
            std::move(run), this, toolTip);
        b->setObjectName(name);
        turns->addWidget(b);
    };
    turn(QStringLiteral("rotate.left"), QStringLiteral("逆时针旋转 90°"),
        QStringLiteral("turnLeft"), [studio] { studio->turnLeft(); });
    turn(QStringLiteral("rotate.right"), QStringLiteral("顺时针旋转 90°"),
        QStringLiteral("turnRight"), [studio] { studio->turnRight(); });
    turn(QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"),
        QStringLiteral("水平镜像翻转"), QStringLiteral("mirror"),
        [studio] { studio->toggleMirror(); });
    layout->addLayout(turns);
    layout->addStretch(1);

    auto *finish = new QHBoxLayout;
    finish->setSpacing(8);
    PaintedButton *apply = button(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("checkmark");
            capsule.symbolSize = 10;
            capsule.symbolWeight = QFont::Bold;
            capsule.spacing = 4;
            capsule.text = QStringLiteral("应用裁切");
            capsule.font = editorFont(11.5, QFont::Bold);
            capsule.padding = QMarginsF(10, 3.5, 10, 3.5);
            capsule.radius = 4;
            capsule.textColor = QColor(Qt::white);
            capsule.fill = Theme::success();
            return capsule;
        },
        [studio] { studio->applyCrop(); }, this);
    apply->setObjectName(QStringLiteral("applyCrop"));
    finish->addWidget(apply);
    PaintedButton *cancel = button(
        [] {
            return Painting::textCapsule(
                QStringLiteral("取消"), editorFont(11.5), Theme::textSecondary());
        },
        [studio] { studio->cancelCrop(); }, this);
    cancel->setObjectName(QStringLiteral("cancelCrop"));
    finish->addWidget(cancel);
    layout->addLayout(finish);

    connect(model, &ImageToolsViewModel::changed, this, [this] { refreshControls(this); });
    Painting::repaintOnThemeChange(this);
}

void CropPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::toolbarBackground());
}
