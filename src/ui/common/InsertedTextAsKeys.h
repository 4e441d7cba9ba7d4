// Text that comes into a line edit in one piece, passed on as typed keys.
#pragma once

class QLineEdit;

// Text that comes into Edit in one piece (pasted by Ctrl+V, Shift+Insert,
// the edit's own menu or the middle button, dropped, or committed by an input
// method) reaches it as typed characters, one at a time, so that the key
// filters on Edit (and on the combo box Edit belongs to) decide on each as
// for typing. The characters are no key commands: line breaks and other
// control characters are left out, and no key code goes with them. Call it
// after installing the filters: it then sees the events first (calling it
// again puts it in front again; one per edit).
void PassInsertedTextAsKeys(QLineEdit* Edit);
