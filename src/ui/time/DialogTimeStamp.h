// The playing position taken into a time field of the small time dialogs:
// the stamp key and a right press stamp it (less the reaction time of a
// start or an end), a left press pauses or steps the player back, and the
// hint tells how, all only while the player is open.
#pragma once

#include <QObject>

class Editor;
class MaskedTimeEdit;
class QWidget;

class DialogTimeStamp : public QObject {
public:
    // Attaches to Field (and is owned by it). EndField: the field takes an
    // end time. Next: the control a right-press stamp moves the pointer and
    // the focus to; KeyMovesFocus: the stamp key moves the focus there too.
    // Without an editor nothing is stamped (the key is still consumed).
    static void Attach(MaskedTimeEdit* Field, Editor* Ed, bool EndField, QWidget* Next, bool KeyMovesFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogTimeStamp(MaskedTimeEdit* Field, Editor* Ed, bool EndField, QWidget* Next, bool KeyMovesFocus);
    bool playerOpen() const;
    bool stamp();
    void pressed(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

    MaskedTimeEdit* field_;
    Editor* ed_;
    bool endField_;
    QWidget* next_;
    bool keyMovesFocus_;
};
