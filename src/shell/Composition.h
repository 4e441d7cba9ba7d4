// Where an editor is put together: its action records, every area's
// commands and the services reading and writing need. The program's session
// and every headless user (tests, benchmarks) compose an editor the same way.
#pragma once

#include "editor/Editor.h"

// Adds the action records to Ed's table, registers each command area and
// installs the style services.
void ComposeEditor(Editor& Ed);

// An editor put together without a window.
class ComposedEditor : public Editor {
public:
    explicit ComposedEditor(const QString& TempDir = QString(), QObject* parent = nullptr)
        : Editor(TempDir, parent)
    {
        ComposeEditor(*this);
    }
};
