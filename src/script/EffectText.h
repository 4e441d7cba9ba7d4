// The Effect field of a dialogue line read into a direction and four numbers
// and written back: "Scroll up;", "Scroll down;" and "Banner;" with their
// ";"-separated parameters.
#pragma once

#include <QString>

// Directions of a moving text.
enum class EffectMove { None = 0, TopToBottom, BottomToTop, LeftToRight, RightToLeft };

// The values of the Effect editor's controls, as texts (what a user typed).
struct TEffectParams {
    EffectMove Direction = EffectMove::None;
    QString Top;    // upper edge of the scrolling band
    QString Bottom; // lower edge of the scrolling band
    QString Speed;  // the delay: the larger, the slower
    QString Alpha;  // the fade width at the edges

    bool operator==(const TEffectParams&) const = default;
};

// Reads an Effect text. The kind (its first ";" item) is read without case
// and blanks; an unknown kind gives no movement with Top 0, Bottom
// BottomMax, Speed 30 and Alpha 50. A banner has no band: Top 0, Bottom
// BottomMax. Missing items are empty texts.
TEffectParams ParseEffectText(const QString& CmdStr, int BottomMax);

// The Effect text of Params: no movement gives "" for ASS and "!Effect" for
// SSA (IsSsa); every number is read as an integer (rounded; 0 for text that
// is no number).
QString BuildEffectText(const TEffectParams& Params, bool IsSsa);

// The Effect editor's text and whether it differs from the entry's.
class EffectEditModel {
public:
    EffectEditModel(int BottomMax, bool IsSsa) : bottomMax_(BottomMax), isSsa_(IsSsa) {}

    TEffectParams Params;
    // The text shown, rebuilt from Params by SetCmdStr.
    QString EditText;
    // The entry's Effect text: the one read, or the one last applied.
    QString Effec;
    // EditText differs from the entry's text (trimmed texts compared): a
    // change that a later change took back as far as the previous rebuild
    // is still a change.
    bool StyleChanged = false;

    int BottomMax() const { return bottomMax_; }
    // Takes CmdStr as the entry's text, sets Params from it and rebuilds.
    void GetCmdStr(const QString& CmdStr);
    // Rebuilds EditText from Params and sets StyleChanged.
    void SetCmdStr();
    // EditText went into the entry.
    void Applied();

private:
    int bottomMax_;
    bool isSsa_;
};
