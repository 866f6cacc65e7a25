#pragma once

class QScrollArea;
class QWidget;

// A vertical scroll area that shows what lies under it: no frame, no horizontal scroll bar, the
// content as wide as the area, and neither the viewport nor the content painting a background.
QScrollArea *transparentScrollArea(QWidget *content, QWidget *parent);
