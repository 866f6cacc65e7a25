#pragma once

class QWidget;

// Whether widget is a text field or spin box the user can type into now (not read-only). Keys
// that mean something to a page give way to such a field when it has the focus. Null: false.
bool isEditableTextField(const QWidget *widget);
