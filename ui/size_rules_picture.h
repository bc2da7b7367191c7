// The picture beside the image size rules: before a template is chosen a small
// drawing of the project page's catalogue, afterwards the three sizes A, B and C
// as the chosen type leaves them (free, fixed, or not produced).
#pragma once

#include <QPixmap>

struct ImageSettingsValues;

QPixmap SizeRulesPicture(const ImageSettingsValues& values, qreal devicePixelRatio);
