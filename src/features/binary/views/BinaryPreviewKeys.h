#pragma once

class BinaryPreviewModel;
class PageKeyMonitor;
class QWidget;

// The preview's keys while page is on screen, wherever in its window they are sent: Escape,
// Ctrl+A (also in a text field, which then keeps its own selection), Page Up and Page Down go to
// the model ahead of the focused field and of shortcuts; every other key passes.
PageKeyMonitor *installBinaryPreviewKeys(QWidget *page, BinaryPreviewModel &model);
