#include "editing/EntryTextForm.h"

#include "core/EntryText.h"
#include "core/TextItems.h"
#include "script/TagFolding.h"

namespace {

// The characters of a form while it is built: each with its stored run.
struct Chars {
    QString Text;
    QList<int> From;
    QList<int> To;

    void Append(QChar C, int F, int T)
    {
        Text += C;
        From.append(F);
        To.append(T);
    }
    // Keeps only the characters whose Keep flag is set.
    void Filter(const QList<bool>& Keep)
    {
        Chars out;
        out.Text.reserve(Text.size());
        for (qsizetype i = 0; i < Text.size(); ++i)
            if (Keep[i])
                out.Append(Text[i], From[i], To[i]);
        *this = std::move(out);
    }
};

Chars Identity(const QString& S)
{
    Chars c;
    c.Text = S;
    c.From.reserve(S.size());
    c.To.reserve(S.size());
    for (int i = 0; i < S.size(); ++i) {
        c.From.append(i);
        c.To.append(i + 1);
    }
    return c;
}

// A drawing goes together with the "{\p0}" block that ends it: from a "}"
// (which stays) to the end of the next "{\p0}" when no other "}" lies
// between them.
void CutDrawings(Chars& C)
{
    const QString& t = C.Text;
    if (!t.contains(QLatin1String("{\\p0}")))
        return;
    QList<bool> keep(t.size(), true);
    qsizetype p = t.indexOf(u'}');
    while (p >= 0) {
        const qsizetype q = t.indexOf(u'}', p + 1);
        if (q < 0)
            break;
        if (q - 4 > p && QStringView(t).mid(q - 4, 5) == QLatin1String("{\\p0}")) {
            for (qsizetype k = p + 1; k <= q; ++k)
                keep[k] = false;
            p = t.indexOf(u'}', q + 1);
        } else {
            p = q;
        }
    }
    C.Filter(keep);
}

// Each run from Open to the first Close after it.
void CutBlocks(Chars& C, QChar Open, QChar Close)
{
    const QString& t = C.Text;
    QList<bool> keep(t.size(), true);
    qsizetype open = t.indexOf(Open);
    while (open >= 0) {
        const qsizetype close = t.indexOf(Close, open + 1);
        if (close < 0)
            break;
        for (qsizetype k = open; k <= close; ++k)
            keep[k] = false;
        open = t.indexOf(Open, close + 1);
    }
    C.Filter(keep);
}

void TrimControls(Chars& C)
{
    qsizetype from = 0;
    qsizetype to = C.Text.size();
    while (from < to && C.Text[from].unicode() <= 0x20)
        ++from;
    while (to > from && C.Text[to - 1].unicode() <= 0x20)
        --to;
    C.Text = C.Text.mid(from, to - from);
    C.From = C.From.mid(from, to - from);
    C.To = C.To.mid(from, to - from);
}

// The pieces FoldTags made, each as one placeholder standing for its stored run.
Chars Fold(const QString& S)
{
    FoldList list;
    const QString folded = FoldTags(S, false, list);
    if (folded == S && list.Items.isEmpty())
        return Identity(S);
    Chars c;
    int i = 0; // in S
    qsizetype piece = 0;
    for (const QChar ch : folded) {
        // FoldTags drops the placeholders S held before.
        while (i < S.size() && S[i] == FoldPlaceholder)
            ++i;
        if (ch == FoldPlaceholder && piece < list.Items.size()) {
            const int len = int(list.Items[piece++].size());
            c.Append(ch, i, i + len);
            i += len;
        } else {
            c.Append(ch, i, i + 1);
            ++i;
        }
    }
    return c;
}

// Every "\N" whose two characters stand side by side in the stored text
// becomes one U+0001.
void JoinLineBreaks(Chars& C)
{
    if (!C.Text.contains(kHardBreak))
        return;
    Chars out;
    out.Text.reserve(C.Text.size());
    const qsizetype n = C.Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (C.Text[i] == u'\\' && i + 1 < n && C.Text[i + 1] == u'N' && C.To[i] == C.From[i + 1]) {
            out.Append(FormLineBreak, C.From[i], C.To[i + 1]);
            ++i;
        } else {
            out.Append(C.Text[i], C.From[i], C.To[i]);
        }
    }
    C = std::move(out);
}

} // namespace

int EntryTextForm::StoredFrom(int Pos) const
{
    if (Pos < From.size())
        return From[qMax(0, Pos)];
    return To.isEmpty() ? 0 : To.last();
}

int EntryTextForm::StoredTo(int Pos, int Len) const
{
    if (Len <= 0)
        return StoredFrom(Pos);
    const int last = qMin(Pos + Len, int(To.size())) - 1;
    return last < 0 ? 0 : To[last];
}

int EntryTextForm::FormPos(int StoredPos) const
{
    // From is ascending.
    const auto it = std::lower_bound(From.cbegin(), From.cend(), StoredPos);
    return int(it - From.cbegin());
}

QString EntryTextForm::HiddenWithin(const QString& Stored, int Pos, int Len) const
{
    QString hidden;
    int at = StoredFrom(Pos);
    const int end = StoredTo(Pos, Len);
    for (int i = Pos; i < Pos + Len && i < From.size(); ++i) {
        if (From[i] > at)
            hidden += QStringView(Stored).mid(at, From[i] - at);
        at = qMax(at, To[i]);
    }
    if (end > at)
        hidden += QStringView(Stored).mid(at, end - at);
    return hidden;
}

EntryTextForm MakeEntryTextForm(const QString& Stored, TextFormKind Kind)
{
    Chars c;
    switch (Kind) {
    case TextFormKind::Raw:
        c = Identity(Stored);
        break;
    case TextFormKind::Folded:
        c = Fold(Stored);
        break;
    case TextFormKind::Stripped:
        c = Identity(Stored);
        // A text without tags stays as it is, untrimmed (as StripTags leaves it).
        if (HasTags(Stored)) {
            CutDrawings(c);
            CutBlocks(c, u'{', u'}');
            CutBlocks(c, u'<', u'>');
            TrimControls(c);
        }
        break;
    }
    JoinLineBreaks(c);
    EntryTextForm f;
    f.Text = std::move(c.Text);
    f.From = std::move(c.From);
    f.To = std::move(c.To);
    f.StoredLength = int(Stored.size());
    return f;
}

QString ToFormBreaks(const QString& S)
{
    if (!S.contains(kHardBreak))
        return S;
    return QString(S).replace(kHardBreak, QString(FormLineBreak));
}

QString FromFormBreaks(const QString& S)
{
    if (!S.contains(FormLineBreak))
        return S;
    return QString(S).replace(FormLineBreak, kHardBreak);
}
