// The pictures of the album list that are not thumbnails: an album, the way one
// album up, and the stand-in for an image whose file can no longer be read.
// All 80 x 48, drawn once.
#pragma once

#include <QImage>

const QImage& AlbumPicture();
const QImage& UpPicture();
const QImage& MissingPicture();
