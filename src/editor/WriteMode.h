// The mode of one save, passed to the writer with the call.
#pragma once

// How one save writes, besides the file's kind: a plain-text file keeps the
// override blocks (OutTextCmd); the player's ASS working copy of an LRC
// document gets LrcTagsCode in front of every text (LrcToSrt); the file is
// written to be shown as text, with every attachment and in its own kind
// (ViewEditingFile).
struct WriteMode {
    bool OutTextCmd = false;
    bool LrcToSrt = false;
    bool ViewEditingFile = false;
};
