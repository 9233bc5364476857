#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "playback/pixel_image.h"

namespace tle {

// The core's picture as Qt paints it, without a copy: valid while PICTURE is unchanged.
inline QImage ImageOf(const PixelImage& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
}

// Paints AREA of WIDGET from the core's PICTURE; the window's colour while there is no picture.
inline void PaintPicture(QWidget& widget, const QRect& area, const PixelImage& picture) {
    QPainter painter(&widget);
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        painter.fillRect(area, widget.parentWidget()->palette().color(QPalette::Window));
        return;
    }
    painter.drawImage(area, ImageOf(picture), area);
}

}  // namespace tle
