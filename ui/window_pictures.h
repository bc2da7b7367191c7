// The window's own pictures from the program's Qt resources, at 1x or, on a
// screen with a higher device pixel ratio, at 2x.
#pragma once

#include <QPixmap>
#include <QString>

class CLinkStatic2;

// The picture `name` (without ".png") for `devicePixelRatio`; null when missing.
QPixmap WindowPicture(const QString& name, qreal devicePixelRatio);
// Gives `button` the pictures "button_<name>" and "button_<name>_hover".
void SetButtonPictures(CLinkStatic2& button, const QString& name);
