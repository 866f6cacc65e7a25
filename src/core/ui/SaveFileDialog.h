#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// Where an export asks to be written: the dialog's title, the folder it starts in, its name
// filter, the suggested file name and the suffix added to a name typed without one.
struct SaveFileRequest
{
    QString title {};
    QString folder {};
    QString filter {};
    QString suggestedName {};
    QString defaultSuffix {};
};

// The one save dialog of the pages' exports. It holds parent's window while it is open
// (window-modal, the way a save sheet holds its window), so what is written on confirm is what the
// person saw when asking; it is deleted when closed. chosen runs with the confirmed path, never on
// cancel. parent is the page asking: the dialog goes with it, so chosen never runs once the page
// (and what chosen reaches through it) is gone. Returns the dialog, already open.
QFileDialog *openSaveFileDialog(QWidget *parent, const SaveFileRequest &request,
    std::function<void(const QString &path)> chosen);
