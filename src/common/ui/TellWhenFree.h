#pragma once

#include <QString>

class QWidget;

// A message that the user's own click does not raise (a timer runs out, an
// answer does not come, the adapter goes away, a repeated slider step is
// refused) may come while the user holds a mouse button or a key. A modal
// box opened then takes that button's or key's release: the control under
// it goes on as if still held (a slider keeps taking page steps, an arrow
// keeps repeating) and every step it takes raises the message again.
//
// So such a message is told only while nothing is held (as HeldInput proves
// it) and no other box or menu is open; until then it waits. Raised again
// while it waits, or while the same message is on screen, it is told once.
// A message whose window has closed meanwhile is dropped.
void TellWhenFree(QWidget *parent, const QString &text, bool beep = false);

// Starts watching which buttons and keys are held (one already held when
// the watch starts is not seen). The application calls it as it starts, and
// every tool window as it is created.
void WatchHeldInput();
