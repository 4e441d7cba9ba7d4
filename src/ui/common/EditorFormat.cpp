/*
 * Shows script codes in an editor in their own colour and folded pieces as small drawn markers. In
 * the document a marker is one object character with a special format; in plain text it is one
 * FoldPlaceholder, and RichEditText and SetRichEditText translate between the two. FormatEditorCmd
 * unfolds, folds and colours; ColorEditorCodes and ColorCodeRange only colour. All positions rely
 * on a marker being one character in both forms, and the undo history is cleared after each change
 * of text or colour.
 */
#include "ui/common/EditorFormat.h"

#include "core/EntryText.h"
#include "editing/EditorPaneText.h"
#include "script/TagFolding.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextObjectInterface>

namespace {

// Ties three places together: the handler's registration, the format of an inserted marker and the
// test in IsFoldMarkerAt.
constexpr int kFoldMarkerType = QTextFormat::UserObject + 0x2A;
const QString kMarkerLabel = QStringLiteral("{…}");

// Draws a folded-code marker: a small framed "{…}" in the code color.
class FoldMarkerHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The parent is the document: it owns the handler, and HandlerOf finds it among the document's
    // direct children.
    explicit FoldMarkerHandler(QObject* parent)
        : QObject(parent)
    {
    }
    QColor Color = Qt::red;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& Format) override
    {
        const QFont font = Format.toCharFormat().font();
        const QFontMetricsF label(LabelFont(font));
        // The label is smaller than the text around it, but the height is that of the full font,
        // so a marker does not change the line's height by its smaller label.
        return QSizeF(label.horizontalAdvance(kMarkerLabel) + 8, QFontMetricsF(font).height());
    }

    void drawObject(QPainter* Painter, const QRectF& Rect, QTextDocument*, int,
                    const QTextFormat& Format) override
    {
        // The painter is shared with the rest of the text, so its pen, brush and font are put back
        // at the end.
        Painter->save();
        Painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = Color;
        fill.setAlpha(36);
        const QRectF box = Rect.adjusted(1.5, 2.5, -1.5, -1.5);
        Painter->setPen(QPen(Color, 1));
        Painter->setBrush(fill);
        Painter->drawRoundedRect(box, 4, 4);
        Painter->setFont(LabelFont(Format.toCharFormat().font()));
        Painter->drawText(box, Qt::AlignCenter, kMarkerLabel);
        Painter->restore();
    }

private:
    static QFont LabelFont(QFont Font)
    {
        // A font sized in pixels reports a point size of -1. Both ways give four fifths: 10 points
        // become 8, 20 pixels become 16; 7 pixels would give 5 and are held at 6.
        if (Font.pointSizeF() > 0)
            Font.setPointSizeF(Font.pointSizeF() * 0.8);
        else
            Font.setPixelSize(qMax(6, Font.pixelSize() * 4 / 5));
        return Font;
    }
};

FoldMarkerHandler* HandlerOf(QTextDocument* Doc)
{
    return Doc->findChild<FoldMarkerHandler*>(QString(), Qt::FindDirectChildrenOnly);
}

QTextCharFormat MarkerFormat()
{
    QTextCharFormat f;
    f.setObjectType(kFoldMarkerType);
    return f;
}

// Selects with the caret at the far end, both ends clamped to the text. The character count
// includes the closing paragraph mark, so five characters give an end of 5, and start 4 with
// length 3 selects 4 to 5.
template <class Edit>
void SelectRange(Edit* E, int Start, int Length)
{
    QTextCursor c = E->textCursor();
    const int end = E->document()->characterCount() - 1;
    c.setPosition(qBound(0, Start, end));
    c.setPosition(qBound(0, Start + Length, end), QTextCursor::KeepAnchor);
    E->setTextCursor(c);
}

// The color of codes: the text color with the script color's bits added.
QColor CodeColor(const QWidget* Edit, const QColor& ScriptColor)
{
    const QColor font = Edit->palette().color(QPalette::Text);
    // The bits are joined, not mixed: text 0x202020 with script colour 0xFF0000 gives 0xFF2020.
    return QColor::fromRgb((font.rgb() | ScriptColor.rgb()) & 0xFFFFFF);
}

// Gives Ranges (positions from Base) the color Code in one edit block.
void ColorRanges(QTextDocument* Doc, const QList<TextSelection>& Ranges, int Base, const QColor& Code)
{
    QTextCursor c(Doc);
    c.beginEditBlock();
    QTextCharFormat colored;
    colored.setForeground(Code);
    for (const TextSelection& r : Ranges) {
        // Merging changes the foreground alone, so a marker inside a range keeps its object type
        // and is still drawn as one.
        c.setPosition(Base + r.Start);
        c.setPosition(Base + r.Start + r.Length, QTextCursor::KeepAnchor);
        c.mergeCharFormat(colored);
    }
    c.endEditBlock();
}

} // namespace

// Registers one handler per document; later calls only change its colour and repaint, since the
// text itself stays the same.
void InstallFoldMarkers(QTextEdit* Edit, const QColor& Color)
{
    QTextDocument* doc = Edit->document();
    FoldMarkerHandler* handler = HandlerOf(doc);
    if (!handler) {
        handler = new FoldMarkerHandler(doc);
        doc->documentLayout()->registerHandler(kFoldMarkerType, handler);
    }
    if (handler->Color != Color) {
        handler->Color = Color;
        Edit->viewport()->update();
    }
}

bool IsFoldMarkerAt(const QTextDocument* Doc, int Position)
{
    // The character alone proves nothing, as another embedded object uses the same one; the format
    // of the fragment holding it decides.
    if (Position < 0 || Doc->characterAt(Position) != QChar::ObjectReplacementCharacter)
        return false;
    const QTextBlock block = Doc->findBlock(Position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (Position >= f.position() && Position < f.position() + f.length())
            return f.charFormat().objectType() == kFoldMarkerType;
    }
    return false;
}

QString RichEditText(const QTextEdit* Edit)
{
    const QTextDocument* doc = Edit->document();
    QString text = doc->toPlainText();
    if (!text.contains(QChar::ObjectReplacementCharacter))
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The index serves as document position because the plain text has one character for each
        // position. Other object characters stay as they are.
        if (text[i] == QChar::ObjectReplacementCharacter && IsFoldMarkerAt(doc, int(i)))
            text[i] = FoldPlaceholder;
    }
    return text;
}

void SetRichEditText(QTextEdit* Edit, const QString& Text)
{
    QTextDocument* doc = Edit->document();
    // Object characters that did not come from folding cannot stand in the
    // editor: they would read back as markers.
    QString text = Text;
    text.remove(QChar::ObjectReplacementCharacter);
    // setPlainText dresses the new text in the caret's character format (a
    // find mark or a code color where the caret stood): start it plain.
    QTextCursor plain(doc);
    plain.setCharFormat(QTextCharFormat());
    Edit->setTextCursor(plain);
    Edit->setPlainText(text);
    if (text.contains(FoldPlaceholder)) {
        if (!HandlerOf(doc))
            InstallFoldMarkers(Edit, Qt::red);
        QTextCursor c(doc);
        c.beginEditBlock();
        const QString marker(QChar::ObjectReplacementCharacter);
        // Each placeholder is replaced by one character, so the positions found in text still fit
        // the document as the loop goes on.
        for (qsizetype i = text.indexOf(FoldPlaceholder); i >= 0;
             i = text.indexOf(FoldPlaceholder, i + 1)) {
            c.setPosition(int(i));
            c.setPosition(int(i) + 1, QTextCursor::KeepAnchor);
            c.insertText(marker, MarkerFormat());
        }
        c.endEditBlock();
        // Text typed at the start takes the format of the first character.
        QTextCursor start(doc);
        start.setCharFormat(QTextCharFormat());
        Edit->setTextCursor(start);
    }
    // Undo must not step back into the half-built text, with placeholders standing where the
    // markers belong.
    doc->clearUndoRedoStacks();
}

void FormatEditorCmd(QTextEdit* RichEdit, int SelFrom, int SelTo, bool CodesShown,
                     const QColor& ScriptColor, FoldList& Folds)
{
    const QString before = RichEditText(RichEdit);
    // Markers from an earlier folding go back first: folding twice must not
    // lose the pieces they stand for.
    const QString text =
        before.contains(FoldPlaceholder) ? UnfoldTags(before, false, Folds) : before;
    if (!HasTags(text))
        return;

    const QTextCursor kept = RichEdit->textCursor();
    // Taken before the text is replaced, which would lose the selection.
    const int keptStart = kept.selectionStart();
    const int keptLength = kept.selectionEnd() - kept.selectionStart();
    const QString shown = FoldTags(text, CodesShown, Folds);
    // Unchanged text is not set again, so its present formats survive.
    if (shown != before)
        SetRichEditText(RichEdit, shown);

    // 0 and 0 stand for the whole text. Just then are old colours reset first; a partial call
    // leaves the colours outside its range alone, unless the text had to be set anew.
    const bool whole = SelFrom == 0 && SelTo == 0;
    QTextDocument* doc = RichEdit->document();
    QTextCursor c(doc);
    c.beginEditBlock();
    if (whole) {
        c.select(QTextCursor::Document);
        QTextCharFormat plain;
        plain.setForeground(RichEdit->palette().color(QPalette::Text));
        c.mergeCharFormat(plain);
    }
    ColorRanges(doc, EditorCodeRanges(shown, SelFrom, SelTo), 0, CodeColor(RichEdit, ScriptColor));
    c.endEditBlock();

    // A whole pass restores the earlier selection, cut to the new length if the text became
    // shorter; a partial one puts the caret at SelFrom.
    if (whole)
        SelectRange(RichEdit, keptStart, keptLength);
    else
        SelectRange(RichEdit, SelFrom, 0);
    doc->clearUndoRedoStacks();
}

// Recolours the whole document without folding or unfolding, so the saved selection fits again
// exactly. Text without tags is left untouched.
void ColorEditorCodes(QTextEdit* Edit, const QColor& ScriptColor)
{
    const QString text = RichEditText(Edit);
    if (!HasTags(text))
        return;
    const QTextCursor kept = Edit->textCursor();
    const int keptStart = kept.selectionStart();
    const int keptLength = kept.selectionEnd() - kept.selectionStart();
    QTextDocument* doc = Edit->document();
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(Edit->palette().color(QPalette::Text));
    c.mergeCharFormat(plain);
    ColorRanges(doc, EditorCodeRanges(text, 0, 0), 0, CodeColor(Edit, ScriptColor));
    c.endEditBlock();
    SelectRange(Edit, keptStart, keptLength);
    doc->clearUndoRedoStacks();
}

void ColorCodeRange(QPlainTextEdit* Edit, int First, int Last, const QColor& ScriptColor)
{
    QTextDocument* doc = Edit->document();
    const int end = doc->characterCount() - 1;
    First = qBound(0, First, end);
    // A reversed range becomes an empty one at First.
    Last = qBound(First, Last, end);
    // The lines the range covers, joined as the whole text joins them.
    const QTextBlock top = doc->findBlock(First);
    const QTextBlock bottom = doc->findBlock(Last);
    // Ranges are found relative to the first covered line and shifted back when coloured: with
    // that line starting at 100, the range 120 to 130 is looked up as 20 to 30. Only the covered
    // lines are read, not the whole document.
    const int base = top.position();
    QString text;
    for (QTextBlock b = top; b.isValid(); b = b.next()) {
        if (b != top)
            text += u'\n';
        text += b.text();
        if (b == bottom)
            break;
    }
    if (!HasTags(text))
        return;
    // An empty range colors nothing (EditorCodeRanges takes 0..0 for the whole text).
    if (First < Last)
        ColorRanges(doc, EditorCodeRanges(text, First - base, Last - base), base, CodeColor(Edit, ScriptColor));
    // Leaves the caret at the start of the range with nothing selected.
    SelectRange(Edit, First, 0);
    doc->clearUndoRedoStacks();
}

#include "EditorFormat.moc"
