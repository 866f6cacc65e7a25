#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class KeloState;

// What a start of the program asks of the window: "kelo --preview KIND FILE" opens that preview of
// the file, anything else only brings the window forward. A later start hands its request to the
// running window (see platform/SingleInstance) as bytes. The file's path keeps its own bytes all
// the way (RegularFile::decodeName and encodeName): a name that is no UTF-8 (Latin-1, GBK) names
// that very file, never another one whose name decodes alike.
namespace StartRequest {

// The request of a command line, the file made absolute with the working folder (so that the
// window of an earlier start finds it); empty for the window alone.
QStringList fromArguments(int argc, char *argv[]);

// The request as a later start sends it, and as the window reads it again.
QByteArray encoded(const QStringList &request);
QStringList decoded(const QByteArray &message);

// Opens what the request asks for over the window: the preview of its kind (binary: the binary
// inspector over the downloads section). A file that is not there (gone since it was named) is
// said in a warning, and nothing opens. What it did, for the start-up trace: "preview KIND PATH",
// "not found PATH", or "front" for a request of the window alone (each path as its bytes).
QByteArray open(KeloState &state, const QStringList &request);

} // namespace StartRequest
