#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

// The windows are laid out in pixels, and so are their text sizes: a text
// given as 11 is 11 pixels high whatever the screen's dots per inch, so it
// fits the rectangle it was laid out for. Qt's scaling of whole windows on
// large screens still applies on top.

// The size of every text whose window gives none.
inline constexpr int kDefaultTextPixels = 11;

// `base` at `pixels`.
QFont PixelFont(QFont base, int pixels);

// Makes the application's default font kDefaultTextPixels high; called once
// the application object exists, before any window opens.
void UseDefaultTextSize();

// Gives `control` its own font at `pixels`, bold when asked.
void SetTextPixels(QWidget *control, int pixels, bool bold = false);

// Keeps the control's rectangle and makes its text fit inside: first a
// narrower face of the same family where one is installed, then smaller
// sizes, for this control alone. `otherTexts` are captions the control
// shows later, which must fit as well.
void FitText(QWidget *control, const QStringList &otherTexts = {});
