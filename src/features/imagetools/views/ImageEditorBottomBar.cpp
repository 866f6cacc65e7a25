/*
 * Lays out the editor's bottom row as three groups with stretches between them and keeps their
 * texts current. Each control gets a function that builds its look from the model or theme, so the
 * bar holds no copies of size, count or zoom. On the model's changed signal, sync() shows or hides
 * the count and refreshes the controls. Clicks go the other way: zooming and changing the image
 * through the studio state, saving and copying straight to the model.
 */
#include "features/imagetools/views/ImageEditorBottomBar.h"

#include "features/imagetools/EditorReadouts.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageEditorControls.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace ImageEditorControls;
namespace R = EditorReadouts;

ImageEditorBottomBar::ImageEditorBottomBar(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // Plain pointers, captured by value in the lambdas below, which run long after this
    // constructor returns. The studio state and its view model must therefore outlive the bar.
    ImageToolsViewModel *model = &state.viewModel();
    EditorStudioState *studio = &state;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);

    auto *info = new QHBoxLayout;
    info->setSpacing(8);
    PaintedButton *size = dynamicText(
        [model] {
            // Uses the size after dividing by the image's device pixel ratio: an image of 800 by
            // 600 pixels with a ratio of 2 is given as 400 by 300.
            return Painting::textCapsule(
                R::imageSizeText(model->currentEditorImage().deviceIndependentSize()),
                editorFont(11.5, QFont::DemiBold, true), Theme::textPrimary());
        },
        this);
    size->setObjectName(QStringLiteral("imageSize"));
    info->addWidget(size);
    // The look does not handle zero specially; hiding the badge for an image without annotations
    // is left to sync() below.
    PaintedButton *count = dynamicText(
        [model] {
            Painting::Capsule capsule
                = Painting::textCapsule(R::annotationCountText(model->annotations().size()),
                    editorFont(10.5, QFont::Normal, true), Theme::accent());
            capsule.padding = QMarginsF(5, 1, 5, 1);
            capsule.radius = 3;
            capsule.fill = Theme::accentSoft();
            return capsule;
        },
        this);
    count->setObjectName(QStringLiteral("annotationCount"));
    info->addWidget(count);
    layout->addLayout(info);
    // This stretch and the one after the zoom group have equal weight and share the spare width
    // evenly. The zoom group is thus centred between its neighbours, and in the bar only if the
    // outer groups are equally wide.
    layout->addStretch(1);

    auto *zoom = new QHBoxLayout;
    zoom->setSpacing(6);
    // Shared by the two magnifier buttons. The symbol is captured by copy, since the look function
    // outlives the reference passed in, and the click function is moved on into button().
    const auto symbolButton
        = [this](const QString &symbol, const QString &name, std::function<void()> run) {
              PaintedButton *b
                  = button([symbol] { return iconCapsule(symbol, 13, Theme::textSecondary()); },
                      std::move(run), this);
              b->setObjectName(name);
              return b;
          };
    zoom->addWidget(symbolButton(QStringLiteral("minus.magnifyingglass"), QStringLiteral("zoomOut"),
        [studio] { studio->zoomOut(); }));
    PaintedButton *percent = dynamicText(
        [model] {
            return Painting::textCapsule(R::zoomText(model->zoomScale()),
                editorFont(11, QFont::Normal, true), Theme::textSecondary());
        },
        this);
    percent->setObjectName(QStringLiteral("zoomText"));
    // A fixed width keeps the magnifier buttons from shifting under the pointer as the percentage
    // gains or loses a digit.
    percent->setFixedWidth(40);
    zoom->addWidget(percent);
    zoom->addWidget(symbolButton(QStringLiteral("plus.magnifyingglass"), QStringLiteral("zoomIn"),
        [studio] { studio->zoomIn(); }));
    PaintedButton *reset = button(
        [] {
            Painting::Capsule capsule = Painting::textCapsule(
                QStringLiteral("还原"), editorFont(10.5), Theme::textSecondary());
            capsule.padding = QMarginsF(4, 0, 4, 0);
            return capsule;
        },
        [studio] { studio->zoomReset(); }, this);
    reset->setObjectName(QStringLiteral("zoomReset"));
    zoom->addWidget(reset);
    layout->addLayout(zoom);
    layout->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    // Only asks the studio state for another image; the bar learns of a new one through the
    // model's changed signal, like any other change.
    PaintedButton *change = button(
        [] {
            return Painting::textCapsule(
                QStringLiteral("更换图片"), editorFont(12), Theme::textSecondary());
        },
        [studio] { studio->changeImage(); }, this);
    change->setObjectName(QStringLiteral("changeImage"));
    actions->addWidget(change);
    PaintedButton *save = button(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("arrow.down.circle");
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.text = QStringLiteral("保存到下载");
            capsule.font = editorFont(12, QFont::Medium);
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.radius = 5;
            capsule.textColor = Theme::textPrimary();
            capsule.fill = Theme::mutedSurface();
            return capsule;
        },
        [model] { model->saveEditedImage(); }, this,
        QStringLiteral("直接保存到系统「下载」文件夹"));
    save->setObjectName(QStringLiteral("save"));
    actions->addWidget(save);
    PaintedButton *copy = button(
        [] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("doc.on.doc.fill");
            capsule.symbolSize = 11;
            capsule.spacing = 5;
            // The shortcut is only part of the label here; this bar binds no key to it, and the
            // click handler below serves the button alone.
            capsule.text
                = withShortcut(QStringLiteral("复制到剪贴板"), QKeySequence(Qt::CTRL | Qt::Key_C));
            capsule.font = editorFont(12, QFont::Bold);
            capsule.padding = QMarginsF(12, 5.5, 12, 5.5);
            capsule.radius = 5;
            capsule.textColor = QColor(Qt::white);
            capsule.fill = Theme::accent();
            return capsule;
        },
        [model] { model->copyEditedImage(); }, this,
        QStringLiteral("将精修带标注的图片直接写入剪贴板"));
    copy->setObjectName(QStringLiteral("copy"));
    actions->addWidget(copy);
    layout->addLayout(actions);

    // The count's visibility has to be set by hand, because refreshing a control renews its look
    // but does not decide whether it is shown.
    const auto sync = [this, count, model] {
        count->setVisible(!model->annotations().isEmpty());
        refreshControls(this);
    };
    // The only trigger for updating the texts: a change of image, annotations or zoom reaches the
    // bar only if the model emits this signal. With this as context, the connection ends when the
    // bar is destroyed.
    connect(model, &ImageToolsViewModel::changed, this, sync);
    Painting::repaintOnThemeChange(this);
    // Sets the starting state, for instance hiding the count when there are no annotations yet,
    // before any signal arrives.
    sync();
}

// Fills just the background; the controls are child widgets and paint themselves on top.
void ImageEditorBottomBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}
