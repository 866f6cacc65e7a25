#pragma once

class QHBoxLayout;
class QScrollArea;
class QWidget;

// A one-row strip that scrolls sideways when its content is wider than the room: no scroll bars,
// the wheel moves it sideways, its items are never cut. The row is the layout to fill.
struct DownloadStrip
{
    QScrollArea *area = nullptr;
    QHBoxLayout *row = nullptr;

    static DownloadStrip make(QWidget *parent);
};
