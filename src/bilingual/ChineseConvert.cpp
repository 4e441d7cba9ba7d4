#include "bilingual/ChineseConvert.h"

#include "core/ChineseText.h"
#include "core/CodePages.h"
#include "script/OverrideTags.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

// ---- the phrase-table engine --------------------------------------------------
//
// The text is held as tokens: one per character (a single byte, or a lead
// byte >= 0x81 with its trail byte), so every token boundary is a character
// boundary. A row whose result is held back becomes one negative token, a
// placeholder that refers to its replacement. Placeholders live outside the
// byte text, so they can neither collide with text already in the string nor
// be matched by a later row; in the gap of a wildcard row each one counts as
// 8 bytes, the length of a written-out placeholder. A row replaces all its
// occurrences by one placeholder, so the placeholders of one row (or of one
// match of a wildcard row) stand for the same text: each span carries the
// key that says which.

namespace {

using Tokens = std::vector<int>;

Tokens Tokenize(const QByteArray& S)
{
    Tokens t;
    t.reserve(size_t(S.size()));
    const auto* b = reinterpret_cast<const unsigned char*>(S.constData());
    const qsizetype n = S.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (b[i] >= 0x81 && i + 1 < n) {
            t.push_back(int(b[i]) << 8 | b[i + 1]);
            ++i;
        } else {
            t.push_back(b[i]);
        }
    }
    return t;
}

void AppendToken(QByteArray& Out, int T)
{
    if (T > 0xFF)
        Out.append(char(T >> 8));
    Out.append(char(T & 0xFF));
}

int TokenBytes(int T) { return T > 0xFF ? 2 : 1; }

constexpr int kPlaceholderBytes = 8;
constexpr int kMaxGapBytes = 20;

// T with each taken stretch (Owner: the span id holding a token, -1 for
// none; Ends: where each span's stretch ends) replaced by its placeholder.
void PutPlaceholders(Tokens& T, const std::vector<int>& Owner, const std::vector<int>& Ends)
{
    Tokens out;
    out.reserve(T.size());
    for (size_t p = 0; p < T.size();) {
        const int id = Owner[p];
        if (id < 0) {
            out.push_back(T[p]);
            ++p;
        } else {
            out.push_back(-(id + 1));
            p = size_t(Ends[size_t(id)]);
        }
    }
    T = std::move(out);
}

}  // namespace

class PhraseTable {
public:
    PhraseTable(const QList<QByteArray>& L, const QList<QByteArray>& R, int CodePage,
                bool Wildcards);
    QByteArray Apply(const QByteArray& Str) const;

private:
    enum Kind { Direct, Held, Wildcard, Inert };
    struct Row {
        Kind kind = Inert;
        Tokens left, right;       // whole sides
        Tokens la, lb;            // wildcard: left side before / after "*"
        QByteArray ra, rb, rbytes;  // right side before / after "*"; whole
    };
    struct Span {
        int row;
        bool wildcard;
        Tokens gap;
        int key;  // spans with equal keys stand for the same text
    };
    struct Run {
        Kind kind;
        int first, last;  // rows [first, last)
    };
    class WildcardPass;

    void ApplyDirect(Tokens& T, const Row& R) const;
    void ApplyHeld(Tokens& T, int First, int Last, std::vector<Span>& Spans) const;
    void ApplyWildcard(Tokens& T, int RowIndex, std::vector<Span>& Spans) const;
    void Expand(QByteArray& Out, const Tokens& T, const std::vector<Span>& Spans) const;
    static bool SameToken(int A, int B, const std::vector<Span>& Spans);
    int Child(int Node, int Token) const;

    int FCodePage;
    std::vector<Row> FRows;
    std::vector<Run> FRuns;
    // Trie over the left sides of held rows, tokens as edges.
    std::unordered_map<quint64, int> FChildren;
    std::vector<std::vector<int>> FNodeRows;  // rows ending at a node, ascending
};

PhraseTable::PhraseTable(const QList<QByteArray>& L, const QList<QByteArray>& R, int CodePage,
                         bool Wildcards)
    : FCodePage(CodePage)
{
    const qsizetype count = qMin(L.size(), R.size());
    FRows.resize(size_t(count));
    FNodeRows.emplace_back();
    for (qsizetype i = 0; i < count; ++i) {
        Row& row = FRows[size_t(i)];
        row.left = Tokenize(L[i]);
        row.right = Tokenize(R[i]);
        row.rbytes = R[i];
        if (row.left.empty())
            continue;
        const auto star = std::find(row.left.begin(), row.left.end(), int('*'));
        if (Wildcards && star != row.left.end()) {
            row.la.assign(row.left.begin(), star);
            row.lb.assign(star + 1, row.left.end());
            const qsizetype rstar = R[i].indexOf('*');
            row.ra = rstar < 0 ? R[i] : R[i].left(rstar);
            row.rb = rstar < 0 ? QByteArray() : R[i].mid(rstar + 1);
            // An empty half occurs nowhere.
            row.kind = row.la.empty() || row.lb.empty() ? Inert : Wildcard;
        } else if (L[i].size() == 2) {
            row.kind = Direct;
        } else {
            row.kind = Held;
            int node = 0;
            for (int t : row.left) {
                const quint64 key = quint64(node) << 32 | quint32(t);
                auto it = FChildren.find(key);
                if (it == FChildren.end()) {
                    it = FChildren.emplace(key, int(FNodeRows.size())).first;
                    FNodeRows.emplace_back();
                }
                node = it->second;
            }
            FNodeRows[size_t(node)].push_back(int(i));
        }
    }
    // Consecutive rows of one kind run together (rows that can never match
    // do not split a run); every wildcard row runs on its own.
    for (int i = 0; i < int(count); ++i) {
        const Kind k = FRows[size_t(i)].kind;
        if (k == Inert)
            continue;
        if (!FRuns.empty() && FRuns.back().kind == k && k != Wildcard)
            FRuns.back().last = i + 1;
        else
            FRuns.push_back({k, i, i + 1});
    }
}

int PhraseTable::Child(int Node, int Token) const
{
    const auto it = FChildren.find(quint64(Node) << 32 | quint32(Token));
    return it == FChildren.end() ? -1 : it->second;
}

QByteArray PhraseTable::Apply(const QByteArray& Str) const
{
    if (FRuns.empty() || Str.isEmpty())
        return Str;
    Tokens t = Tokenize(Str);
    std::vector<Span> spans;
    for (const Run& run : FRuns) {
        switch (run.kind) {
        case Direct:
            for (int i = run.first; i < run.last; ++i)
                if (FRows[size_t(i)].kind == Direct)
                    ApplyDirect(t, FRows[size_t(i)]);
            break;
        case Held:
            ApplyHeld(t, run.first, run.last, spans);
            break;
        case Wildcard:
            ApplyWildcard(t, run.first, spans);
            break;
        case Inert:
            break;
        }
    }
    QByteArray out;
    out.reserve(Str.size() + Str.size() / 8);
    Expand(out, t, spans);
    return out;
}

void PhraseTable::ApplyDirect(Tokens& T, const Row& R) const
{
    const size_t n = R.left.size();
    auto hit = std::search(T.begin(), T.end(), R.left.begin(), R.left.end());
    if (hit == T.end())
        return;
    if (n == 1 && R.right.size() == 1) {
        const int from = R.left[0], to = R.right[0];
        std::replace(hit, T.end(), from, to);
        return;
    }
    Tokens out;
    out.reserve(T.size());
    out.insert(out.end(), T.begin(), hit);
    auto pos = hit;
    while (pos != T.end()) {
        hit = std::search(pos, T.end(), R.left.begin(), R.left.end());
        out.insert(out.end(), pos, hit);
        if (hit == T.end())
            break;
        out.insert(out.end(), R.right.begin(), R.right.end());
        pos = hit + std::ptrdiff_t(n);
    }
    T = std::move(out);
}

void PhraseTable::ApplyHeld(Tokens& T, int First, int Last, std::vector<Span>& Spans) const
{
    // Every place where a row of this run matches, grouped by row.
    std::vector<std::pair<int, int>> matches;  // (row, position)
    const int n = int(T.size());
    for (int p = 0; p < n; ++p) {
        int node = 0;
        for (int q = p; q < n && T[size_t(q)] >= 0; ++q) {
            node = Child(node, T[size_t(q)]);
            if (node < 0)
                break;
            const std::vector<int>& rows = FNodeRows[size_t(node)];
            const auto it = std::lower_bound(rows.begin(), rows.end(), First);
            if (it != rows.end() && *it < Last)
                matches.emplace_back(*it, p);
        }
    }
    if (matches.empty())
        return;
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Rows in table order, each replacing its matches from left to right
    // where no earlier replacement already holds the place.
    std::vector<int> owner(size_t(n), -1);
    std::vector<int> ends(Spans.size(), 0);
    for (const auto& [row, pos] : matches) {
        const int len = int(FRows[size_t(row)].left.size());
        bool free = true;
        for (int k = pos; k < pos + len && free; ++k)
            free = owner[size_t(k)] < 0;
        if (!free)
            continue;
        const int id = int(Spans.size());
        Spans.push_back({row, false, {}, row});
        ends.push_back(pos + len);
        for (int k = pos; k < pos + len; ++k)
            owner[size_t(k)] = id;
    }
    PutPlaceholders(T, owner, ends);
}

// One wildcard row's pass over the tokens: where its two halves occur, the
// places it has taken so far (the outermost span holding each token) and
// the spans it adds.
class PhraseTable::WildcardPass {
public:
    WildcardPass(const PhraseTable& Table, Tokens& T, int RowIndex, std::vector<Span>& Spans)
        : table_(Table)
        , row_(Table.FRows[size_t(RowIndex)])
        , rowIndex_(RowIndex)
        , t_(T)
        , spans_(Spans)
        , n_(int(T.size()))
        , lenA_(int(row_.la.size()))
        , lenB_(int(row_.lb.size()))
        , occA_(occurrences(row_.la))
        , occB_(occurrences(row_.lb))
    {
    }

    bool BothHalvesOccur() const { return !occA_.empty() && !occB_.empty(); }

    // The next pair of free halves, LA at Start and LB at End; false when
    // there is none.
    bool NextPair(int& Start, int& End)
    {
        const int fa = firstFree(occA_, ia_, lenA_);
        const int fb = firstFree(occB_, ib_, lenB_);
        if (fa < 0 || fb < 0)
            return false;
        Start = -1;
        End = -1;
        if (fa < fb) {
            End = fb;
            for (size_t k = size_t(std::upper_bound(occA_.begin(), occA_.end(), fb - lenA_) - occA_.begin());
                 k-- > ia_;)
                if (isFree(occA_[k], lenA_)) {
                    Start = occA_[k];
                    break;
                }
        } else {
            Start = fa;
            End = freeFrom(occB_, fa + lenA_, lenB_);
        }
        return Start >= 0 && End >= 0;
    }

    // The gap between the halves as it stands; false when it is longer
    // than kMaxGapBytes or its plain text holds punctuation.
    bool ReadGap(int Start, int End, Tokens& Gap) const
    {
        QByteArray plain;
        int bytes = 0;
        for (int k = Start + lenA_; k < End && bytes <= kMaxGapBytes;) {
            const int id = ownerAt(k);
            if (id >= 0) {
                Gap.push_back(-(id + 1));
                bytes += kPlaceholderBytes;
                k = extent_[size_t(id)].second;
                continue;
            }
            const int tok = t_[size_t(k)];
            Gap.push_back(tok);
            if (tok < 0) {
                bytes += kPlaceholderBytes;
            } else {
                bytes += TokenBytes(tok);
                AppendToken(plain, tok);
            }
            ++k;
        }
        if (bytes > kMaxGapBytes)
            return false;
        const QString half = ToHalfWidth(AnsiToUnicode(plain, table_.FCodePage));
        return std::none_of(half.begin(), half.end(), IsAsciiPunctuation);
    }

    // Takes every free occurrence of LA + Gap + LB, from left to right; a
    // placeholder in the gap matches every placeholder that stands for the
    // same text. All of them share one key, as they would share one
    // placeholder. Where the pair at Start, End ends.
    int TakeMatches(int Start, int End, const Tokens& Gap)
    {
        const int matchEnd = End + lenB_;
        Tokens whole(row_.la);
        whole.insert(whole.end(), Gap.begin(), Gap.end());
        whole.insert(whole.end(), row_.lb.begin(), row_.lb.end());
        const int key = int(table_.FRows.size()) + int(spans_.size());
        for (size_t k = ia_; k < occA_.size(); ++k) {
            const int p = occA_[k];
            if (p != Start && !isFree(p, lenA_))
                continue;
            const int q = p == Start ? matchEnd : occurrenceEnd(p, whole);
            if (q >= 0 && isFree(q - lenB_, lenB_))
                take(p, q, Gap, key);
        }
        return matchEnd;
    }

    // Both halves still occur free from From on.
    bool FreeFrom(int From) const
    {
        return freeFrom(occA_, From, lenA_) >= 0 && freeFrom(occB_, From, lenB_) >= 0;
    }

    // The taken places become their placeholders.
    void Finish()
    {
        if (owner_.empty())
            return;
        std::vector<int> ends(extent_.size());
        for (size_t id = 0; id < extent_.size(); ++id)
            ends[id] = extent_[id].second;
        PutPlaceholders(t_, owner_, ends);
    }

private:
    std::vector<int> occurrences(const Tokens& Pattern) const
    {
        std::vector<int> occ;
        for (auto it = std::search(t_.begin(), t_.end(), Pattern.begin(), Pattern.end()); it != t_.end();
             it = std::search(it + 1, t_.end(), Pattern.begin(), Pattern.end()))
            occ.push_back(int(it - t_.begin()));
        return occ;
    }

    int ownerAt(int P) const { return owner_.empty() ? -1 : owner_[size_t(P)]; }

    bool isFree(int P, int Len) const
    {
        if (owner_.empty())
            return true;
        for (int k = P; k < P + Len; ++k)
            if (owner_[size_t(k)] >= 0)
                return false;
        return true;
    }

    // The first free occurrence from Cursor on, which moves past the taken ones.
    int firstFree(const std::vector<int>& Occ, size_t& Cursor, int Len) const
    {
        while (Cursor < Occ.size() && !isFree(Occ[Cursor], Len))
            ++Cursor;
        return Cursor < Occ.size() ? Occ[Cursor] : -1;
    }

    int freeFrom(const std::vector<int>& Occ, int From, int Len) const
    {
        for (auto it = std::lower_bound(Occ.begin(), Occ.end(), From); it != Occ.end(); ++it)
            if (isFree(*it, Len))
                return *it;
        return -1;
    }

    // Where an occurrence of Whole at P ends in the tokens, -1 when there is none.
    int occurrenceEnd(int P, const Tokens& Whole) const
    {
        int q = P;
        for (const int want : Whole) {
            if (q >= n_)
                return -1;
            const int id = ownerAt(q);
            const int have = id >= 0 ? -(id + 1) : t_[size_t(q)];
            if (!SameToken(have, want, spans_))
                return -1;
            q = id >= 0 ? extent_[size_t(id)].second : q + 1;
        }
        return q;
    }

    void take(int Start, int End, const Tokens& Gap, int Key)
    {
        if (owner_.empty())
            owner_.assign(size_t(n_), -1);
        const int id = int(spans_.size());
        spans_.push_back({rowIndex_, true, Gap, Key});
        extent_.resize(spans_.size(), {0, 0});
        extent_[size_t(id)] = {Start, End};
        for (int k = Start; k < End; ++k)
            owner_[size_t(k)] = id;
    }

    const PhraseTable& table_;
    const Row& row_;
    const int rowIndex_;
    Tokens& t_;
    std::vector<Span>& spans_;
    const int n_;
    const int lenA_, lenB_;
    const std::vector<int> occA_, occB_;
    std::vector<int> owner_;
    std::vector<std::pair<int, int>> extent_;  // span id -> [start, end) in the tokens
    size_t ia_ = 0, ib_ = 0;  // every occurrence before these is taken
};

void PhraseTable::ApplyWildcard(Tokens& T, int RowIndex, std::vector<Span>& Spans) const
{
    WildcardPass pass(*this, T, RowIndex, Spans);
    if (!pass.BothHalvesOccur())
        return;
    int start = -1, end = -1;
    while (pass.NextPair(start, end)) {
        Tokens gap;
        if (!pass.ReadGap(start, end, gap))
            break;
        if (!pass.FreeFrom(pass.TakeMatches(start, end, gap)))
            break;
    }
    pass.Finish();
}

bool PhraseTable::SameToken(int A, int B, const std::vector<Span>& Spans)
{
    if (A >= 0 || B >= 0)
        return A == B;
    return Spans[size_t(-A - 1)].key == Spans[size_t(-B - 1)].key;
}

void PhraseTable::Expand(QByteArray& Out, const Tokens& T, const std::vector<Span>& Spans) const
{
    for (int tok : T) {
        if (tok >= 0) {
            AppendToken(Out, tok);
            continue;
        }
        const Span& span = Spans[size_t(-tok - 1)];
        const Row& row = FRows[size_t(span.row)];
        if (!span.wildcard) {
            Out.append(row.rbytes);
        } else {
            Out.append(row.ra);
            Expand(Out, span.gap, Spans);
            Out.append(row.rb);
        }
    }
}

// ---- the converter ---------------------------------------------------------------

struct ChineseConverter::Built {
    ConversionTableSet Tables;
    std::unique_ptr<PhraseTable> S2T, T2S;
    QHash<QByteArray, QByteArray> StandIns;

    explicit Built(ConversionTableSet T)
        : Tables(std::move(T)),
          S2T(std::make_unique<PhraseTable>(Tables.S2TListL, Tables.S2TListR, 950, true)),
          T2S(std::make_unique<PhraseTable>(Tables.T2SListL, Tables.T2SListR, 936, false))
    {
        // The first row of a character wins, as a search from the top would find.
        const qsizetype count = qMin(Tables.S2TL.size(), Tables.S2TR.size());
        for (qsizetype i = 0; i < count; ++i)
            if (!StandIns.contains(Tables.S2TL[i]))
                StandIns.insert(Tables.S2TL[i], Tables.S2TR[i]);
    }
};

ChineseConverter::ChineseConverter() { SetTables({}); }
ChineseConverter::~ChineseConverter() = default;

void ChineseConverter::SetTables(const ConversionTableSet& Tables)
{
    SetTableSource([Tables] { return Tables; });
}

void ChineseConverter::SetTableSource(std::function<ConversionTableSet()> Load)
{
    const std::lock_guard<std::mutex> lock(FBuildLock);
    FLoad = std::move(Load);
    FReady.store(nullptr, std::memory_order_release);
    FBuilt.reset();
}

const ChineseConverter::Built& ChineseConverter::Get() const
{
    if (const Built* ready = FReady.load(std::memory_order_acquire))
        return *ready;
    const std::lock_guard<std::mutex> lock(FBuildLock);
    if (!FBuilt) {
        FBuilt = std::make_unique<Built>(FLoad ? FLoad() : ConversionTableSet());
        FReady.store(FBuilt.get(), std::memory_order_release);
    }
    return *FBuilt;
}

const ConversionTableSet& ChineseConverter::Tables() const { return Get().Tables; }

QByteArray ChineseConverter::S2TA(const QByteArray& Str) const { return Get().S2T->Apply(Str); }
QByteArray ChineseConverter::T2SA(const QByteArray& Str) const { return Get().T2S->Apply(Str); }

QByteArray ChineseConverter::GbToBig5(const QByteArray& Str) const
{
    return Get().StandIns.value(Str, QByteArrayLiteral("?"));
}

namespace {

// Each "?" of W where P holds another character is a character that had no
// counterpart: it gets P's character back (positions count code points, so a
// character outside the basic plane lines up too). Returns their number.
int RestoreUnconverted(QString& W, const QString& P)
{
    if (CountChar(u'?', W) == CountChar(u'?', P))
        return 0;
    // Both are walked code point by code point in place; a lone surrogate
    // reads as U+FFFD.
    const auto next = [](const QString& S, qsizetype& At) -> char32_t {
        const char16_t c = S[At++].unicode();
        if (QChar::isHighSurrogate(c) && At < S.size() && QChar::isLowSurrogate(S[At].unicode()))
            return QChar::surrogateToUcs4(c, S[At++].unicode());
        return QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : char32_t(c);
    };
    QString out;
    out.reserve(W.size());
    qsizetype w = 0;
    qsizetype p = 0;
    int count = 0;
    while (w < W.size()) {
        char32_t c = next(W, w);
        if (p < P.size()) {
            const char32_t q = next(P, p);
            if (c == u'?' && q != u'?') {
                c = q;
                ++count;
            }
        }
        if (QChar::requiresSurrogates(c))
            out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        else
            out.append(QChar(char16_t(c)));
    }
    W = std::move(out);
    return count;
}

TWideTransStr Finish(const QString& Str, const QString& P, QString W)
{
    TWideTransStr r;
    r.IsChinese = true;
    r.CantTransNum = RestoreUnconverted(W, P);
    r.Changed = W != P;
    r.WStr = P != Str ? RestoreScriptCmd(Str, W) : W;
    return r;
}

}  // namespace

TWideTransStr ChineseConverter::S2TW(const QString& Str, bool DelCmd) const
{
    if (!IsChineseText(Str)) {
        TWideTransStr r;
        r.WStr = Str;
        return r;
    }
    const QString P = DelCmd ? StripTags(Str) : Str;
    QByteArray B = GbToBig5Str(UnicodeToAnsi(P, 936),
                               [this](const QByteArray& Gb) { return GbToBig5(Gb); });
    B = S2TA(B);
    return Finish(Str, P, AnsiToUnicode(B, 950));
}

TWideTransStr ChineseConverter::T2SW(const QString& Str) const
{
    if (!IsChineseText(Str)) {
        TWideTransStr r;
        r.WStr = Str;
        return r;
    }
    const QString P = StripTags(Str);
    QByteArray B = Big5ToGbStr(UnicodeToAnsi(P, 950));
    B = T2SA(B);
    return Finish(Str, P, AnsiToUnicode(B, 936));
}

QString RestoreScriptCmd(const QString& SourceStr, const QString& ObjectSrt)
{
    if (SourceStr.size() == ObjectSrt.size())
        return ObjectSrt;
    // Places of SourceStr outside tags.
    QList<qsizetype> outside;
    bool inTag = false;
    for (qsizetype i = 0; i < SourceStr.size(); ++i) {
        const QChar c = SourceStr[i];
        if (c == u'{' || c == u'<')
            inTag = true;
        if (!inTag)
            outside.append(i);
        if (c == u'}' || c == u'>')
            inTag = false;
    }
    // Blanks trimmed away with the tags keep their places.
    qsizetype first = 0, last = outside.size();
    if (last != ObjectSrt.size()) {
        while (first < last && SourceStr[outside[first]].unicode() <= 32)
            ++first;
        while (last > first && SourceStr[outside[last - 1]].unicode() <= 32)
            --last;
    }
    // Text the tag removal dropped (a drawing) leaves more places than
    // characters: the characters take the last places.
    if (last - first > ObjectSrt.size())
        first = last - ObjectSrt.size();
    QString result = SourceStr;
    for (qsizetype k = first, j = 0; k < last && j < ObjectSrt.size(); ++k, ++j)
        result[outside[k]] = ObjectSrt[j];
    return result;
}
