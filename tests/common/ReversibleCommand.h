// The check every command that changes the document goes through: the state
// before, the command, Undo gives the state before back, Redo the state after.
#pragma once

#include "core/FileProperties.h"

#include <QStringList>

#include <functional>
#include <ostream>

class Document;
class Editor;

namespace testsupport {

// Everything of a document that undo and redo restore.
struct DocumentState {
    QStringList Items;
    QStringList TimeList;
    QStringList ScriptDialogList;
    QStringList ScriptHeadList;
    QStringList LrcIDtagsList;
    QStringList AnnexList;
    QStringList FontsList;
    QStringList GraphicsList;
    QStringList OtherEventsList;
    QList<int> OtherEventsPlaces;
    TFileProperties SubTitleFileProperties;

    bool operator==(const DocumentState&) const = default;
};

DocumentState CaptureState(const Document& Doc);

// Lets gtest show a state in its failure messages.
void PrintTo(const DocumentState& S, std::ostream* os);

// Runs Command on Ed and checks (with gtest expectations) that it changed the
// document, that Undo restores the state before it exactly and that Redo
// restores the state after it exactly. Returns the state after the command.
DocumentState ExpectReversible(Editor& Ed, const std::function<void()>& Command);

} // namespace testsupport
