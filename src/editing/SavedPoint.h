// Where the saved state of a document lies among its undo steps: undo or
// redo back to what the file holds leaves nothing to save. The undo engine
// holds the tracker and tells it of every step, undo and redo and of its
// stacks cleared; the save, open and new commands tell it when the file
// holds the document. Each change the document reports also leaves the
// working copy out of date (ModifySaved), so the change reaches the film and
// the file's state whether or not the command says so itself.
#pragma once

#include "formats/WriterChoices.h"

#include <QByteArray>
#include <QObject>

#include <optional>

class Document;

class SavedPoint : public QObject {
    Q_OBJECT
public:
    // Follows Doc's change reports; Doc as it is now is the saved state
    // (nothing has changed it yet).
    explicit SavedPoint(Document& Doc);

    // The editor's options a save is written under besides the line-break
    // mode (they change without a report of the document): the language of
    // a script's style-line font names and the two dash-line options.
    void FollowWriterOptions(const int& FontLcid, const bool& MergeDialog, const bool& LeftAlign)
    {
        fontLcid_ = &FontLcid;
        mergeDialog_ = &MergeDialog;
        leftAlign_ = &LeftAlign;
    }

    // The document as it stands is what its file holds, written just now
    // under the choices of the moment (saved, or a new document); UndoDepth:
    // the undo records there are now.
    void MarkSaved(int UndoDepth);
    // The same for a file just read, which holds its breaks, font names and
    // dash lines as FileHolds says, whatever the options are now.
    void MarkRead(int UndoDepth, const WriterChoices& FileHolds);
    // No state is the file's (the stacks began at a changed document).
    void Forget();
    // The document is as it was when last saved, reached again by undo or
    // redo, and a save would write it in the form its file holds; any other
    // change leaves it, choosing back to that form comes back to it.
    bool AtSavedPoint() const;

    // The engine's reports: a new step is recorded with UndoDepth records
    // on the undo stack before it (a step taken after undoing past the
    // saved state makes that state unreachable until the next save; what
    // the step changes the document reports); an undo or redo has restored
    // a record (back at the saved state the file holds the document again:
    // SourceSaved).
    void StepTaken(int UndoDepth);
    void Restored();
    // The document was put back as it was kept before a command that read
    // other files into it: whether it stands at the saved state is looked
    // at again.
    void LookAgain();
    // The stacks were emptied: the saved state stays only where the
    // document still stands at it (a document built since, such as joined
    // parts, is a change to save, whatever the flags said before).
    void StacksCleared();
    // The undo stack went back to UndoDepth records, those above dropped
    // while the document stayed as it is (parked stacks brought back): a
    // saved state among the dropped records stays only where the document
    // stands, now at UndoDepth.
    void StepsDropped(int UndoDepth);

    // Held over work that changes the document's lists and puts them back
    // as they were (a working copy writes the head in its own form): a
    // document at the saved state before is there after, when its lists
    // say so, whatever the work's reports of change said. The work sets
    // the document's saved flags itself: its reports leave them alone.
    class RoundTrip {
    public:
        explicit RoundTrip(SavedPoint& Point) : point_(Point), was_(Point.AtSavedPoint()) { ++point_.roundTrips_; }
        ~RoundTrip()
        {
            --point_.roundTrips_;
            if (was_ && !point_.AtSavedPoint())
                point_.LookAgain();
        }
        RoundTrip(const RoundTrip&) = delete;
        RoundTrip& operator=(const RoundTrip&) = delete;

    private:
        SavedPoint& point_;
        const bool was_;
    };

private:
    // What the file is written from: the lists (their fingerprint), the
    // document's file properties (its form) and the choices of the moment.
    size_t fingerprint() const;
    QByteArray formOf() const;
    WriterChoices choices() const;
    // The lists are the saved ones, whatever the form.
    bool listsSaved() const { return atSaved_ && reachable_; }

    Document& doc_;
    size_t saved_ = 0;
    QByteArray savedForm_;
    WriterChoices savedChoices_;
    // savedChoices_ with those that change nothing in the saved lists left
    // open (looked at when first needed).
    mutable std::optional<WriterChoices> counted_;
    int savedDepth_ = 0;
    bool reachable_ = false;
    // The document is the saved state (cleared by every change it reports).
    bool atSaved_ = false;
    // Round trips held now (see RoundTrip).
    int roundTrips_ = 0;
    const int* fontLcid_ = nullptr;
    const bool* mergeDialog_ = nullptr;
    const bool* leftAlign_ = nullptr;
};
