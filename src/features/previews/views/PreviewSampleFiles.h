#pragma once

#include <QByteArray>
#include <QString>

// Sample files the screenshot mode opens in the previews: their contents, or written to a path.
namespace PreviewSampleFiles {

// A small EPUB 3 book: a drawn cover, nested contents and three chapters.
QByteArray epub();
// A two-second Motion-JPEG AVI of 640 × 360 at 24 frames a second (a sunset with the sun
// rising), which GStreamer plays with its usual plugins.
void writeVideo(const QString &path);
// A workbook of three quarters' orders in the XML spreadsheet format.
QByteArray workbook();
// 120 lines of a gateway's log, a warning every fifth and an error every seventeenth.
QByteArray gatewayLog();
// An order export as JSON: a store, twelve orders and two warehouses.
QByteArray orders();
// A twelve-page annual report as PDF.
void writeReport(const QString &path);
// Half a minute of a quiet square tone as WAV, 8 kHz mono.
void writeTone(const QString &path);
// A sunset of 720 × 480 as PNG.
void writeSunset(const QString &path);
// A flat OpenDocument text (a heading and twelve paragraphs), and a flat OpenDocument
// presentation of four slides: LibreOffice reads a file by its content.
QByteArray document();
QByteArray presentation();

} // namespace PreviewSampleFiles
