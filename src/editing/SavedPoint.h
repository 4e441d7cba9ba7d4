// Where the saved state of a document lies among its undo steps: undo or
// redo back to what the file holds leaves nothing to save. The undo engine
// holds the tracker and tells it of every step, undo and redo and of its
// stacks cleared; the save, open and new commands tell it when the file
// holds the document.
#pragma once

#include <QByteArray>
#include <QObject>

class Document;

class SavedPoint : public QObject {
    Q_OBJECT
public:
    // Follows Doc's change reports; Doc as it is now is the saved state
    // (nothing has changed it yet).
    explicit SavedPoint(Document& Doc);

    // The language a script's style lines write their font names in (the
    // editor's option, which changes without a report of the document):
    // part of the written form from now on.
    void FollowFontNames(const int& FontLcid) { fontLcid_ = &FontLcid; }

    // The document as it stands is what its file holds (just opened or
    // written); UndoDepth: the undo records there are now.
    void MarkSaved(int UndoDepth);
    // No state is the file's (the stacks began at a changed document).
    void Forget();
    // The document is as it was when last saved, reached again by undo or
    // redo; any other change leaves it.
    bool AtSavedPoint() const;

    // The engine's reports: a new step is recorded with UndoDepth records
    // on the undo stack before it (a step taken after undoing past the
    // saved state makes that state unreachable until the next save); an
    // undo or redo has restored a record (back at the saved state the file
    // holds the document again: SourceSaved).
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
    // say so, whatever the work's reports of change said.
    class RoundTrip {
    public:
        explicit RoundTrip(SavedPoint& Point) : point_(Point), was_(Point.AtSavedPoint()) {}
        ~RoundTrip()
        {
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
    // What the file is written from: the lists, and the written form.
    size_t fingerprint() const;
    QByteArray formOf() const;

    Document& doc_;
    size_t saved_ = 0;
    QByteArray savedForm_;
    int savedDepth_ = 0;
    bool reachable_ = false;
    // The document is the saved state (cleared by every change it reports).
    bool atSaved_ = false;
    const int* fontLcid_ = nullptr;
};
