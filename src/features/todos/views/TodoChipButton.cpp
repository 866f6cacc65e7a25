/*
 * Gives PaintedButton a size and a paint function that both ask for the current look, so the
 * button's measure and face follow the same state.
 */
#include "features/todos/views/TodoChipButton.h"

#include <cmath>

TodoChipButton::TodoChipButton(LookProvider look, QWidget *parent)
    : PaintedButton(
        [this] {
            // Rounded up to whole pixels, so the content is not cut. m_look is initialised after
            // the base class, so neither function may run during the base constructor.
            const QSizeF size = todoChipSize(this->look());
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            paintTodoChip(painter, rect, this->look());
        },
        parent)
    , m_look(std::move(look))
{ }
