// The mode of one save, passed to the writer with the call.
#pragma once

// How one save writes, besides the file's kind: a plain-text file keeps the
// override blocks (OutTextCmd); the player's ASS working copy of an LRC
// document gets LrcTagsCode in front of every text (LrcToSrt); the file is
// written to be shown as text, with every attachment and in its own kind
// (ViewEditingFile); the file becomes the document's file, as a save under
// a new name makes it (BecomesDocument): the document then takes the form
// it is written in, as a save into its own file does. Any other file is a
// copy of its entries (a part, a selection, the player's working copy, a
// file for another program), which leaves the document as it is. A copy
// the program keeps or hands on by itself beside the user's files (the copy
// a batch run keeps of the document, the subtitles made for ffmpeg) is the
// user's alone, whatever stood at its name (OwnCopy); the working copy is
// so anyway.
struct WriteMode {
    bool OutTextCmd = false;
    bool LrcToSrt = false;
    bool ViewEditingFile = false;
    bool BecomesDocument = false;
    bool OwnCopy = false;
};
