#pragma once

class QScrollArea;
class QWidget;

// Which scroll bars a transparent scroll area shows: a vertical one as needed, or none (a strip
// scrolled by the wheel or by code).
enum class ScrollBars { vertical, hidden };

// A scroll area that shows what lies under it: no frame, no horizontal scroll bar, the content as
// wide as the area, and neither the viewport nor the content painting a background.
QScrollArea *transparentScrollArea(
    QWidget *content, QWidget *parent, ScrollBars bars = ScrollBars::vertical);
