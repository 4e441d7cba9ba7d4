// Operations on the set of styles of a script.
#include "script/ScriptStyles.h"

#include "core/Document.h"
#include "core/TextItems.h"
#include "script/DialogFields.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"

#include <algorithm>

namespace {

// Adds, deletes, renames and lists the styles of a head, and finds names that entries use without
// a style line to define them. IsStyleLine and NameOfBody recognise and name the style lines, so
// the routines built on them agree on what a style is called. List routines change the head passed
// in, while Document overloads run them on a copy and store it back. Entries refer to a style by
// name alone, so deleting one leaves them as they are; StyleIsUsed can tell beforehand how many
// there are.
const QString kStyleComma = QStringLiteral(",");

// True for a "Style:" line; Body is the text after its first ":", trimmed.
bool IsStyleLine(const QString& Line, QString* Body = nullptr)
{
    // SplitHeadLine lower-cases the key, so "STYLE:" counts too. On false, Body keeps whatever an
    // earlier line put there.
    QString key, value;
    if (!SplitHeadLine(Line, key, value) || key != QLatin1String("style"))
        return false;
    if (Body)
        *Body = value;
    return true;
}

QString NameOfBody(const QString& Body)
{
    return GetStrItem(Body, kStyleComma, 0).trimmed();
}

// Where a style goes into a head without one: after the styles section's
// Format line (or its header), else at the end.
qsizetype PlaceForFirstStyle(const QStringList& HeadList)
{
    QString key, value;
    qsizetype place = -1;
    for (qsizetype i = 0; i < HeadList.size(); ++i) {
        if (!SplitHeadLine(HeadList.at(i), key, value))
            continue;
        // SplitHeadLine removes blanks and lower-cases, so "[V4+ Styles]" arrives in this form.
        if (key == QLatin1String("[v4styles]") || key == QLatin1String("[v4+styles]")) {
            place = i + 1;
        } else if (place >= 0) {
            if (key == QLatin1String("format"))
                return i + 1;
            // The search ends at the next section, because "[Events]" has a Format line of its
            // own. A styles header at 5 with its Format line at 6 gives 7; without that Format
            // line the result is 6.
            if (key.startsWith(u'['))
                break;
        }
    }
    return place >= 0 ? place : HeadList.size();
}

} // namespace

QStringList ScriptStyleNames(const QStringList& HeadList)
{
    QStringList names;
    QString body;
    for (const QString& line : HeadList) {
        // Repeated and empty names stay in the list, so position n here is the style that
        // DeleteScriptStyleRecord knows as Index n.
        if (IsStyleLine(line, &body))
            names << NameOfBody(body);
    }
    return names;
}

QString InsertScriptStyleRecord(QStringList& HeadList, const TStyle& Style, bool ReName,
                                bool StyleEdit)
{
    const QString type = GetScriptStyleRecord(HeadList, 0).ScriptType;
    QString newLine = GetScriptStyleStr(Style, type, 0);
    // A head of no known type has no column order to write the style in.
    if (newLine.isEmpty())
        return QString();
    // Cut and trimmed the way SplitHeadLine treats the existing lines, so that the two bodies can
    // be compared as text.
    const QString newBody = newLine.mid(newLine.indexOf(u':') + 1).trimmed();
    QString result;
    bool insert = true;
    qsizetype first = -1;
    QString body;
    for (qsizetype i = 0; i < HeadList.size(); ++i) {
        const QString& line = HeadList.at(i);
        if (!IsStyleLine(line, &body))
            continue;
        // Noted before any test can leave the loop, since the new line goes in front of the first
        // style line even when a later one decides.
        if (first < 0)
            first = i;
        const QString name = NameOfBody(body);
        // Compares the complete text. A line that differs only in its blanks goes on to the name
        // test.
        if (line == newLine) {
            insert = false;
            break;
        }
        if (name == Style.Name) {
            if (ReName) {
                // If "Default" is taken and "Default[1]" is free, the line is added as
                // "Default[1]" and the answer is "Default,Default[1]", from which the caller can
                // rename the entries.
                const QString unique = GetUniqueItemName(Style.Name, ScriptStyleNames(HeadList));
                // Only the name value: a font of the same name keeps it.
                newLine = QStringLiteral("Style: ") + unique + kStyleComma + RightStrItems(newBody, kStyleComma, 1);
                result = Style.Name + kStyleComma + unique;
            } else {
                insert = false;
            }
            break;
        }
        // The same values under another name stand in for the style only
        // where the caller renames what comes with it; otherwise its entries
        // name it, so it is still wanted under its own name.
        if (ReName && SetStrItem(body, QString(), kStyleComma, 0) == SetStrItem(newBody, QString(), kStyleComma, 0)) {
            // The names are blanked for the comparison, so "A,Arial,20" and "B,Arial,20" both read
            // ",Arial,20". The answer "A,B" then points entries of A to B.
            result = Style.Name + kStyleComma + name;
            insert = StyleEdit;
            break;
        }
    }
    // The new style becomes number 0 and the existing ones move up by one, so style indexes taken
    // earlier no longer fit.
    if (insert)
        HeadList.insert(first >= 0 ? first : PlaceForFirstStyle(HeadList), newLine);
    return result;
}

QString InsertScriptStyleRecord(Document& Doc, const TStyle& Style, bool ReName, bool StyleEdit)
{
    QStringList head = Doc.ScriptHeadList();
    const QString result = InsertScriptStyleRecord(head, Style, ReName, StyleEdit);
    Doc.SetScriptHeadList(head);
    return result;
}

bool DeleteScriptStyleRecord(QStringList& HeadList, int Index)
{
    QList<qsizetype> lines;
    for (qsizetype i = 0; i < HeadList.size(); ++i) {
        if (IsStyleLine(HeadList.at(i)))
            lines << i;
    }
    // A head without style lines is refused by the last test, as even Index 0 is not below a size
    // of 0.
    if (lines.size() == 1 || Index < 0 || Index >= lines.size())
        return false;
    HeadList.removeAt(lines.at(Index));
    return true;
}

bool DeleteScriptStyleRecord(Document& Doc, int Index)
{
    QStringList head = Doc.ScriptHeadList();
    if (!DeleteScriptStyleRecord(head, Index))
        return false;
    Doc.SetScriptHeadList(head);
    return true;
}

int StyleIsUsed(const Document& Doc, const QString& sName)
{
    int count = 0;
    for (int i = 0; i < Doc.Count(); ++i) {
        // An entry that names the style in both its field and a reset tag still counts once. Both
        // lists must hold the same entry at i.
        if (GetScriptDialogFiled(Doc.ScriptDialogList().at(i), dfStyle) == sName ||
            HasResetStyle(Doc.Items().at(i), sName))
            ++count;
    }
    return count;
}

QString RenameDialogStyle(const QString& Dialog, const QString& Name, const QString& NewName)
{
    if (GetScriptDialogFiled(Dialog, dfStyle) != Name)
        return Dialog;
    return SetScriptDialogFiled(Dialog, NewName, dfStyle);
}

int StyleReName(Document& Doc, const QString& sName, const QString& NewStyleName)
{
    if (sName == NewStyleName)
        return 0;
    QStringList head = Doc.ScriptHeadList();
    // Checked before anything is changed, so entries that use a name the head does not define are
    // not renamed.
    if (!ScriptStyleNames(head).contains(sName))
        return 0;
    QString body;
    // Searches from the end and stops at the first match, so of several lines with this name the
    // last one is renamed.
    for (qsizetype i = head.size() - 1; i >= 0; --i) {
        QString& line = head[i];
        if (!IsStyleLine(line, &body) || NameOfBody(body) != sName)
            continue;
        // Finds where the name itself starts, so a font of the same name is not touched. In
        // "Style: Default,Arial" the colon is at 5 and the name at 7, where 7 characters are
        // replaced.
        qsizetype at = line.indexOf(u':') + 1;
        while (at < line.size() && line.at(at).isSpace())
            ++at;
        line.replace(at, sName.size(), NewStyleName);
        break;
    }
    Doc.SetScriptHeadList(head);
    int count = 0;
    for (int i = 0; i < Doc.Count(); ++i) {
        const QString& dialog = Doc.ScriptDialogList().at(i);
        const QString renamed = RenameDialogStyle(dialog, sName, NewStyleName);
        if (renamed != dialog) {
            Doc.SetScriptDialog(i, renamed);
            ++count;
        }
        const QString& text = Doc.Items().at(i);
        const QString newText = RenameResetStyle(text, sName, NewStyleName);
        // An entry changed in both its field and its text adds two, so the answer can exceed the
        // number of entries.
        if (newText != text) {
            Doc.SetItem(i, newText);
            ++count;
        }
    }
    return count;
}

bool GetNoDefinedStyleNames(const QStringList& HeadList, const QStringList& Dialogs,
                            const QStringList& Texts, QStringList& StyleList)
{
    const QStringList defined = ScriptStyleNames(HeadList);
    StyleList.clear();
    // The comparison is exact: "default" is noted when the head defines only "Default".
    auto note = [&](const QString& Name) {
        if (!Name.isEmpty() && !defined.contains(Name))
            StyleList << Name;
    };
    for (qsizetype i = 0; i < Dialogs.size(); ++i) {
        note(GetScriptDialogFiled(Dialogs.at(i), dfStyle));
        // value() gives an empty string past the end, so a shorter Texts does no harm.
        const QString text = Texts.value(i);
        if (!HasResetBlock(text))
            continue;
        // Every reset counts: a bare one or a defined name does not end the look.
        for (int n = 1;; ++n) {
            // Tags are numbered from 1, and the loop relies on an empty answer once they run out.
            const QString tag = GetResetTag(text, n, false);
            if (tag.isEmpty())
                break;
            note(GetResetStyle(tag));
        }
    }
    std::sort(StyleList.begin(), StyleList.end(), [](const QString& A, const QString& B) {
        const int c = A.compare(B, Qt::CaseInsensitive);
        // The exact comparison breaks ties so that equal names end up side by side, which
        // std::unique needs. Without it "alt", "Alt", "alt" could stay in that order and "alt"
        // would be listed twice.
        return c != 0 ? c < 0 : A < B;
    });
    StyleList.erase(std::unique(StyleList.begin(), StyleList.end()), StyleList.end());
    return !StyleList.isEmpty();
}

bool GetNoDefinedStyleNames(const Document& Doc, QStringList& StyleList)
{
    return GetNoDefinedStyleNames(Doc.ScriptHeadList(), Doc.ScriptDialogList(), Doc.Items(), StyleList);
}
