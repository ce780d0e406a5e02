#pragma once

class QWidget;

namespace corvanel {

// Moves a top-level window, without resizing it, to the centre of its screen.
void CentreForm(QWidget *window);

// Centres a top-level window on its screen, and a control within its parent.
void CentreWindow(QWidget *window);

// The notice for an unfinished feature: the system beep, then an information message box.
void NotDoneYet();

} // namespace corvanel
