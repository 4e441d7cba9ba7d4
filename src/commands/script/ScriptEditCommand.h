// The "[Script Info]" editor of SSA/ASS documents: its parameters (stored as
// a batch step "ScriptEdit"), reading the resolution box, and applying new
// head values as one undo step with the styles and override tags rescaled to
// the new resolution.
#pragma once

#include "batch/BatchParams.h"
#include "script/ScriptHead.h"

#include <QString>

class Editor;

// The thirteen head values the editor changes, in the order they are stored
// and recorded.
struct ScriptEditParams : BatchParams<ScriptEditParams> {
    static constexpr const char* Tool = "ScriptEdit";
    QString SubTitle;
    QString SubScript;
    QString Translation;
    QString Timing;
    QString Editing;
    QString SynchPoint;
    QString ScriptUpdated;
    QString UpdateDetails;
    int PlayResX = 384;
    int PlayResY = 288;
    int WrapStyle = 0;
    bool Collisions = true;
    bool ScaledBorderAndShadow = false;
    static QList<ParamField<ScriptEditParams>> Fields();

    static ScriptEditParams FromHead(const TScriptHead& Head);
    // Head with these values written over its own.
    void ToHead(TScriptHead& Head) const;
    // The step's stored values, each defaulting to Head's.
    void LoadOver(const TScriptHead& Head, const QString& ActionNumber);
};

// The resolution box's rules (kMinPlayResX/Y, ReadResolutionText ...) are
// the script head's (script/ScriptHead.h). The message for a resolution
// below the smallest:
inline const QString kResolutionTooSmall = QStringLiteral("分辨率不能低于 320x240");
// The resolution box was left holding Text: true when its resolution is
// allowed, and then the point last picked on the film is cleared (it was in
// the old resolution's pixels).
bool ResolutionBoxLeft(Editor& Ed, const QString& Text);

// Outcome of applying head values.
struct ScriptEditOutcome {
    enum Kind { Applied, Refused } Result = Applied;
    int ScaledEntries = 0; // entries whose override tags were rescaled (then selected)
};
// Writes P into the head of Ed's document under one snapshot undo step titled
// UndoTitle and rescales styles and override tags from the old resolution to
// P's, also when P equals the head. Refused (nothing changed, nothing
// recorded) when P's resolution is below 320 x 240.
ScriptEditOutcome ApplyScriptEdit(Editor& Ed, const ScriptEditParams& P, const QString& UndoTitle);
// The message after the head values were applied.
QString ScriptEditMessage(const ScriptEditParams& P, int ScaledEntries);

// The dialog is the editor's ScriptTools().ScriptEditDialog (editor/ScriptToolHost.h).

// True when the document is SSA (2) or ASS (3).
bool IsScriptDocument(const Editor& Ed);

void Action_ScriptEditExecute(Editor& Ed);
// Binds the script head command and the commands that open the style
// editor, the field search and the effect dialog (ScriptToolHost).
void RegisterScriptEditCommands(Editor& Ed);
