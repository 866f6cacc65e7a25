#pragma once

#include <QImage>

namespace ImageDifference {

// The largest difference of one colour channel between two pictures of one size.
int largest(const QImage &a, const QImage &b);

} // namespace ImageDifference
