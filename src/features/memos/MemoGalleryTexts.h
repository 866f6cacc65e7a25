#pragma once

#include "features/memos/KeloMemo.h"

#include <QString>

// The texts and sizes of the image gallery and its cards, derived from the gallery's state.
namespace MemoGalleryTexts {

QString formatChipLabel(const QString &format); // "ALL" → "全部格式", else the format itself
QString imageCount(int count); // "共 37 张图片"
QString selectAllLabel(bool allSelected, int shownCount); // "取消全选" or "全选 (12)"
QString selectedCount(int count); // "已选 3 张"

// The longest pixel edge a card asks its thumbnail for: twice the square's pixels, so a picture
// up to twice as wide as high still fills the square at full sharpness.
int thumbnailEdge(qreal cardSize, qreal devicePixelRatio);

// A card's title: the memo's text on one line (line feeds become spaces), else the file name,
// cut in the middle so the extension stays; the tooltip keeps the line feeds.
struct Title
{
    QString text;
    QString tooltip;
    bool elideInMiddle = false;
};
Title cardTitle(const MemoImageItem &item);

// "yyyy-MM-dd HH:mm" in local time.
QString dateText(Date date);

// A send entry of the card's menu: with the count ("发往批量处理 (3 张)") when the card is
// selected and two or more images are.
QString sendEntryText(const QString &base, bool cardSelected, int selectedCount);

// The preview's position counter: "3 / 12".
QString positionText(int index, int count);

} // namespace MemoGalleryTexts
