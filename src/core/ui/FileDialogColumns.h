#pragma once

class QFileDialog;

// The detail columns of Qt's own file dialog in Chinese whatever the system's language: "名称",
// "大小", "类型" ("文件夹", "PNG 文件") and "修改日期" as "2025/03/14 09:26", each column wide
// enough for its texts ("1023.9 KiB" is never cut). Call before the dialog shows.
void showFileDialogColumnsInChinese(QFileDialog *dialog);
