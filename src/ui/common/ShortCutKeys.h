// Shortcut texts as the settings hold them ("Shift+Ctrl+Z", "Del", "Enter")
// turned into the key sequences of the window.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The key sequences of a stored shortcut text: none for '' or text that
// names no shortcut; "Enter" stands for both Enter keys.
QList<QKeySequence> ShortCutKeys(const QString& Text);
