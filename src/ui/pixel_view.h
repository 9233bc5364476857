#pragma once

#include <QImage>

#include "playback/pixel_image.h"

namespace tle {

// The core's picture as Qt paints it, without a copy: valid while PICTURE is unchanged.
inline QImage ImageOf(const PixelImage& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
}

}  // namespace tle
