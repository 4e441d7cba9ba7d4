// What the time and number input dialogs do with their input besides showing
// it: the number field's key filter, reading the number back, and the
// message for a number that does not read. The dialogs only gather input;
// the calling command reads the values.
#pragma once

#include <QString>

// Result codes of the dialogs' result fields.
enum : int {
    kDialogOk = 1,
    kDialogCancel = 2,
};

// Whether the number field takes a typed character: the digits 0 to 9 and
// backspace; control characters (editing shortcuts) pass. KeyText is the
// text the key produces (empty for keys that produce none, which pass).
bool DelayEditAcceptsKey(const QString& KeyText);

// The number in Text as callers read it: trimmed, empty reads as 0, a number
// with a decimal point is rounded (halves to even). False for text that is no
// number (pasted text is not filtered) or does not fit an integer.
bool ReadDelayNumber(const QString& Text, int& Value);

// The message shown when the number field holds Text that does not read.
QString DelayNumberMessage(const QString& Text);
