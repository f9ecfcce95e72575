#pragma once
// Bitmap characters decoded into images. A damaged bitmap gives a null image.

#include "swf/Tags.h"

#include <QImage>

QImage decodeJpeg(const swf::DefineBitsJpeg &tag, const swf::Bytes &jpegTables);
QImage decodeLossless(const swf::DefineBitsLossless &tag);
