// The set of styles of a script: the "Style:" lines of the head, and the
// entries that use them by their Style field or by reset tags. Adding a style
// with the handling of name clashes, deleting one, telling whether one is in
// use, renaming one everywhere and listing the names entries use that the
// head does not define. Names compare exactly and whole: "Default" is not
// "DefaultBig". Nothing here shows a message; refusals are plain results.
// The routines that change a Document record no undo step: the command that
// calls them records one first.
#pragma once

#include "script/Style.h"

#include <QString>
#include <QStringList>

class Document;

// The names of the head's style lines, in head order (what the style box of
// the dialogue-fields panel lists).
QStringList ScriptStyleNames(const QStringList& HeadList);

// Adds Style as a "Style:" line of the head's type in front of the first
// style line (right after the styles Format line when there is none). The
// first style line that decides:
// - the same line: nothing is added;
// - the same name, other values: with ReName the style is added under a free
//   name ("Default[1]" ...) and the answer is "old,new"; without, nothing;
// - other name, the same values, with ReName: the answer is
//   "name,existing" and the style is added only when StyleEdit. Without
//   ReName such a line decides nothing: the entries that come with the style
//   name it, so it is added under its own name unless a later line decides.
// The answer is otherwise ''. Nothing is added to a head of no known type.
QString InsertScriptStyleRecord(QStringList& HeadList, const TStyle& Style, bool ReName,
                                bool StyleEdit);
QString InsertScriptStyleRecord(Document& Doc, const TStyle& Style, bool ReName, bool StyleEdit);

// Deletes the Index-th style line (from 0). Refused (false) for the only
// style of the head and for an Index outside the style lines.
bool DeleteScriptStyleRecord(QStringList& HeadList, int Index);
bool DeleteScriptStyleRecord(Document& Doc, int Index);

// The number of entries that use the style: by their Style field, or else by
// a reset tag naming it.
int StyleIsUsed(const Document& Doc, const QString& sName);

// The Style field of Dialog set to NewName when it is Name; Dialog
// unchanged otherwise. For entries that come with a renamed style (paste).
QString RenameDialogStyle(const QString& Dialog, const QString& Name, const QString& NewName);

// Renames the style sName to NewStyleName in its style line, in the Style
// fields of the entries and in their reset tags (those match without regard
// to case). Nothing when the head has no style sName or the names are equal.
// The answer counts one per changed Style field and one per changed text.
int StyleReName(Document& Doc, const QString& sName, const QString& NewStyleName);

// Fills StyleList with the names that the entries (Dialogs and Texts are
// parallel) use by their Style field or by reset tags but that HeadList does
// not define: sorted without regard to case, each once; true when there is
// one. Empty names are left out.
bool GetNoDefinedStyleNames(const QStringList& HeadList, const QStringList& Dialogs,
                            const QStringList& Texts, QStringList& StyleList);
bool GetNoDefinedStyleNames(const Document& Doc, QStringList& StyleList);
