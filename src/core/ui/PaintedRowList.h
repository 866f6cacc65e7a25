#pragma once

class QListView;

namespace PaintedRowList {

// Sets up a list view whose delegate paints each row whole: rows of one height, no frame, no
// selection, no editing, no focus, no horizontal scroll bar, scrolled by pixels, and nothing
// filled behind the rows, so the panel's own background shows through. What differs between
// lists (the vertical scroll bar, margins, cursor, resizing) is left to the caller.
void setUp(QListView &list);

} // namespace PaintedRowList
