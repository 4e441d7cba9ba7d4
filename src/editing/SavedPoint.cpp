#include "editing/SavedPoint.h"

#include "core/Document.h"
#include "core/FileProperties.h"

#include <QHashFunctions>

SavedPoint::SavedPoint(Document& Doc)
    : doc_(Doc)
{
    MarkSaved(0);
    // Every change the document reports leaves the saved state, and the
    // working copy no longer holds the document, whatever road made it: a
    // command may change the lists after a prompt whose event loop wrote the
    // copy for a playing film. An undo or redo looks again once it is done;
    // work that puts the lists back sets the flags itself (RoundTrip).
    const auto changed = [this] {
        atSaved_ = false;
        if (roundTrips_ == 0)
            doc_.ModifySaved = false;
    };
    connect(&doc_, &Document::EntriesInserted, this, changed);
    connect(&doc_, &Document::EntriesRemoved, this, changed);
    connect(&doc_, &Document::EntriesRemovedAt, this, changed);
    connect(&doc_, &Document::EntriesChanged, this, changed);
    connect(&doc_, &Document::EntriesReset, this, changed);
    connect(&doc_, &Document::DocumentListChanged, this, changed);
}

QByteArray SavedPoint::formOf() const
{
    const TFileProperties& fp = doc_.SubTitleFileProperties;
    return QByteArray::number(int(fp.Subtitles)) + ',' + QByteArray::number(int(fp.Encoding)) + ',' +
           QByteArray::number(fp.CodePage) + ',' + QByteArray::number(doc_.MusicBeat) + ',' +
           doc_.ManualBilingual.toUtf8();
}

WriterChoices SavedPoint::choices() const
{
    WriterChoices c;
    c.CRType = doc_.CRType;
    c.FontLcid = fontLcid_ ? *fontLcid_ : 0;
    c.MergeDialog = mergeDialog_ && *mergeDialog_ ? 1 : 0;
    c.LeftAlign = leftAlign_ && *leftAlign_ ? 1 : 0;
    return c;
}

size_t SavedPoint::fingerprint() const
{
    // A hash of every list, each line with its length (no two lists give the
    // same sequence). Taken after every undo and redo of a large document:
    // nothing is allocated per line.
    size_t hash = 0;
    const auto add = [&hash](const QStringList& List) {
        hash = qHash(List.size(), hash);
        for (const QString& line : List)
            hash = qHash(QStringView(line), qHash(line.size(), hash));
    };
    const auto addPlaces = [&hash](const QList<int>& Places) {
        hash = qHash(Places.size(), hash);
        for (const int p : Places)
            hash = qHash(p, hash);
    };
    for (const QStringList* list : {&doc_.Items(), &doc_.TimeList(), &doc_.ScriptDialogList(),
                                    &doc_.ScriptHeadList(), &doc_.LrcIDtagsList(), &doc_.AnnexList(),
                                    &doc_.FontsList(), &doc_.GraphicsList(), &doc_.OtherEventsList(),
                                    &doc_.OtherSectionsList()})
        add(*list);
    addPlaces(doc_.OtherEventsPlaces());
    addPlaces(doc_.OtherSectionsPlaces());
    return hash;
}

void SavedPoint::MarkSaved(int UndoDepth)
{
    MarkRead(UndoDepth, choices());
}

void SavedPoint::MarkRead(int UndoDepth, const WriterChoices& FileHolds)
{
    saved_ = fingerprint();
    savedForm_ = formOf();
    savedChoices_ = FileHolds;
    counted_.reset();
    savedDepth_ = UndoDepth;
    reachable_ = true;
    atSaved_ = true;
}

void SavedPoint::Forget()
{
    reachable_ = false;
    atSaved_ = false;
}

bool SavedPoint::AtSavedPoint() const
{
    // The written form changes without a report: it is compared each time.
    if (!listsSaved() || formOf() != savedForm_)
        return false;
    const WriterChoices now = choices();
    if (SameWrittenForm(savedChoices_, now))
        return true;
    // A choice differs from the file's: whether it changes a byte of these
    // lists is looked at once, the first time (they stay the saved ones
    // while this is asked).
    if (!counted_)
        counted_ = ChoicesThatCount(doc_, savedChoices_);
    return SameWrittenForm(*counted_, now);
}

void SavedPoint::StepTaken(int UndoDepth)
{
    // The step drops the redo records, among them the way to the saved
    // state when it lay ahead. What it changes in the lists is reported as
    // it changes: a step that changes only a choice (the font names'
    // language) leaves them at the saved state.
    if (UndoDepth < savedDepth_)
        reachable_ = false;
}

void SavedPoint::LookAgain()
{
    atSaved_ = reachable_ && fingerprint() == saved_;
}

void SavedPoint::Restored()
{
    LookAgain();
    if (AtSavedPoint())
        doc_.SourceSaved = true;
}

void SavedPoint::StacksCleared()
{
    // A document unchanged since it was marked needs no second look. A form
    // chosen since is compared when asked: the file holds these lists still.
    if (!atSaved_)
        LookAgain();
    if (listsSaved())
        savedDepth_ = 0;
    else
        Forget();
}

void SavedPoint::StepsDropped(int UndoDepth)
{
    // Below the dropped records the saved state keeps its place.
    if (savedDepth_ < UndoDepth)
        return;
    if (!atSaved_)
        LookAgain();
    if (listsSaved())
        savedDepth_ = UndoDepth;
    else
        Forget();
}

#include "moc_SavedPoint.cpp"
