#pragma once

class QPushButton;
class QWidget;
class Sound;

// After a Play, and at each refresh of a player's button: a Play that was not
// heard (no audio output device, no copy of the file) has ended, so the
// button offers "Play" again and the user is told why, once, as soon as no
// mouse button or key is held (TellWhenFree).
void TellWhyNotHeard(Sound *sound, QPushButton *button, QWidget *window);
