// The attachments of an SSA/ASS document as the attachments dialog changes
// them: attach a font or a picture from a file, delete one, extract one to a
// file, and the batch attachment text taken when the dialog closes. All
// changes of one opening of the dialog form one undo step.
#pragma once

#include <QString>
#include <QStringList>

class Editor;

// Text without the entry that Entry ("fontname: name" or "filename: name")
// names: its key line and every line up to the next key line. Lines are
// ended by CR LF; comparisons are case-sensitive. N (from 1): only the N-th
// entry of that name goes; below 1, every entry of it.
QString RemoveAttachment(const QString& Text, const QString& Entry, int N = 0);

// One opening of the attachments dialog on Ed's document. Every action
// reports failures through MsgBox and answers whether it changed anything.
class AnnexSession {
public:
    explicit AnnexSession(Editor& Ed);

    // Attaches the font file FileName under its English family name + "_0.ttf".
    bool AttachFont(const QString& FileName);
    // Attaches the picture FileName under its own file name.
    bool AttachPicture(const QString& FileName);
    // Deletes the attachment of AnnexList line Row (0-based): the entry the
    // row stands for, also where other entries have its name.
    bool Delete(int Row);
    // Writes the bytes of line Row's own entry to Target (replacing it);
    // false when the entry holds none, or when Target cannot be written
    // (the user is told why).
    bool Extract(int Row, const QString& Target) const;
    // The save dialog's filter for line Row.
    QString ExtractFilter(int Row) const;
    // Closing: with BatchChecked the attachments become the batch attachments.
    void Close(bool BatchChecked);

    bool Changed() const { return changed_; }

private:
    void recordUndo();
    QString tempPath(const QString& Name) const;
    Editor& ed_;
    bool changed_ = false;
};

// The dialog is the editor's ScriptTools().AnnexDialog (editor/ScriptToolHost.h).

void Action_AnnexExecute(Editor& Ed);
void RegisterAnnexCommands(Editor& Ed);
