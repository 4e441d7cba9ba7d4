// A time field "hh:mm:ss,zzz": a masked line edit that keeps its text a
// normalised time string as it is typed (optional), reports Enter, the
// stamp key, mouse presses, entering and leaving the field, and keeps the
// input focus where the caller puts it.
#pragma once

#include <QKeySequence>
#include <QLineEdit>

// The digit places of Edit's time mask ("99:99:99") take the digits 0 to 9
// only, typed, pasted, dropped or composed alike (the mask alone takes a
// digit of any script, "½" and "٣" too). Call it after the field's own key
// filters.
void TimeMaskDigits(QLineEdit* Edit);

class MaskedTimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedTimeEdit(QWidget* parent = nullptr);

    // Every edit of the text normalises it (NormalizeTimeStr); on by default.
    bool Normalize = true;
    // The key that stamps the playing position into the field: the key of a
    // shortcut without modifier keys (a shortcut with modifiers never
    // matches). It is consumed whether or not a stamp can be taken.
    void SetStampKey(const QKeySequence& Key) { stampKey_ = Key; }

    // Sets the text without moving the caret (no signal of an edit).
    void SetTimeText(const QString& Text);
    // Drops the field's own undo steps: what was typed has been taken over
    // by a command, whose undo is the program's. While the field has no step
    // of its own, the undo and redo keys go to the program's commands.
    void ForgetEdits();

Q_SIGNALS:
    // The user changed the text; Text is already normalised when Normalize.
    void TimeEdited(const QString& Text);
    void EnterPressed();
    void StampKeyPressed();
    // A mouse button went down on the field (after its own handling).
    void Pressed(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
    // The field took the keyboard focus.
    void Entered();
    // The field lost the keyboard focus.
    void Exited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void edited();

    QKeySequence stampKey_;
};
