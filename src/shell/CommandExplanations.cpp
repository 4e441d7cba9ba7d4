/*
 * Turns a hint into the explanation shown for it. The table is read once from the resources, and a
 * look-up compares the hint with each component's present hint, not with a stored copy. Later
 * matches overwrite earlier ones, first through the rows and then through the generated items; a
 * text still blank after that gives way to a sentence on the open file. Fitting a text to the
 * panel is separate and measures only through the function passed in.
 */
#include "shell/CommandExplanations.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "shell/ShortCutSets.h"

#include <QFile>
#include <QHash>

// Q_INIT_RESOURCE declares a function and must be used outside any namespace, so this wrapper
// stands at global scope for LoadTable, which lies in one.
static void InitExplanationResources()
{
    Q_INIT_RESOURCE(explanations);
}

namespace {

QList<ExplanationRow> LoadTable()
{
    InitExplanationResources();
    QList<ExplanationRow> rows;
    QFile file(QStringLiteral(":/explanations/CommandExplanations.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QString l = line;
        // With CR LF line ends the split leaves the CR on the last field, where it would become
        // part of the text.
        if (l.endsWith(u'\r'))
            l.chop(1);
        const QStringList f = l.split(u'\t');
        // Keys, hint and text are required and a shorter line is dropped. The fourth field may be
        // missing: value(3) then gives '', which means no separate playing text.
        if (f.size() < 3)
            continue;
        rows.append({f.at(0).split(u'|'), f.at(1), f.at(2), f.value(3)});
    }
    return rows;
}

// The default encoding of new files as the new-file commands name it.
QString DefaultEncodingName(const Editor& Ed)
{
    if (!Ed.Settings.EnableDefaultEncode)
        return QStringLiteral("UTF-8");
    // The setting holds the encoding's number.
    switch (TextEncoding(Ed.Settings.DefaultEncodeIndex)) {
    case TextEncoding::Ansi: return InterfaceText(GetCodePageName(GetAnsiCodePage()), true);
    case TextEncoding::Utf16Le: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16Be: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 BOM");
    default: return QStringLiteral("UTF-8");
    }
}

QString FillTemplate(QString Text, const Editor& Ed)
{
    if (!Text.contains(u'{'))
        return Text;
    Text.replace(QStringLiteral("{E}"), DefaultEncodingName(Ed));
    Text.replace(QStringLiteral("{ShowTimeShortCut}"), ShowTimeShortCut(Ed.Actions));
    Text.replace(QStringLiteral("{HideTimeShortCut}"), HideTimeShortCut(Ed.Actions));
    Text.replace(QStringLiteral("{BackStep}"), QString::number(Ed.Settings.BackStep));
    Text.replace(QStringLiteral("{SkipStep}"), QString::number(Ed.Settings.SkipStep));
    return Text;
}

// The current hint of one component of a row.
QString KeyHint(const Editor& Ed, const ExplanationRow& Row, const QString& Key)
{
    // An action's hint comes from the live table, so a hint changed while running still matches.
    // An id with no action gives '', which GetExplainText skips.
    if (ActionIdOf(Key)) {
        const Action* a = Ed.Actions.Find(Key);
        return a ? a->Hint : QString();
    }
    return InterfaceText(Row.Hint, true);
}

} // namespace

const QList<ExplanationRow>& ExplanationTable()
{
    // Loaded on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ExplanationRow> rows = LoadTable();
    return rows;
}

QString ComponentHint(const QString& Name)
{
    // Rows without a hint of their own are left out, and a key found in several rows keeps the
    // last hint. The hash holds the hints as the table writes them; InterfaceText is applied at
    // each call.
    static const QHash<QString, QString> hints = [] {
        QHash<QString, QString> h;
        for (const ExplanationRow& r : ExplanationTable())
            if (!r.Hint.isEmpty())
                for (const QString& k : r.Keys)
                    h.insert(k, r.Hint);
        return h;
    }();
    const QString hint = hints.value(Name);
    return hint.isEmpty() ? hint : InterfaceText(hint, true);
}

QString GetExplainText(const Editor& Ed, const QString& MenuID, const GeneratedHintSet& Generated)
{
    const QString id = MenuID.isEmpty() ? QStringLiteral("Blank") : MenuID;
    QString x;
    for (const ExplanationRow& row : ExplanationTable()) {
        for (const QString& key : row.Keys) {
            const QString hint = KeyHint(Ed, row, key);
            if (hint.isEmpty() || hint != id)
                continue;
            const bool playing = !row.PlayingText.isEmpty() && Ed.Host().PlayerWindowOpen();
            x = FillTemplate(playing ? row.PlayingText : row.Text, Ed);
            // Leaves only the key loop. The rows go on, so a later row with the same hint replaces
            // this text.
            break;
        }
    }
    for (const QString& h : Generated.CodePageItems)
        if (h == id)
            x = h;
    for (const QString& h : Generated.ToolBarItems)
        if (h == id)
            x = h;
    // The two lists may differ in length; value(i) gives '' past the end of the shorter one.
    const int recent = qMax(Generated.OpenFileItems.size(), Generated.OpenFilePopUpItems.size());
    for (int i = 0; i < recent; ++i) {
        for (const QString& h : {Generated.OpenFileItems.value(i), Generated.OpenFilePopUpItems.value(i)})
            if (!h.isEmpty() && h == id)
                x = QStringLiteral("【文件属性】") + h;
    }
    // Drops whatever matched the window's own hint, so that it leads to the file sentence below.
    if (id == QLatin1String("Blank"))
        x.clear();
    if (x.trimmed().isEmpty()) {
        const TFileProperties& p = Ed.Doc.SubTitleFileProperties;
        QString n = p.EncodingName;
        // "ANSI" alone does not say which code page is meant, so the code page's name takes its
        // place.
        if (n == QLatin1String("ANSI"))
            n = GetCodePageName(p.CodePage);
        x = QStringLiteral("【文件属性】当前文件为 ") + n + QStringLiteral(" 编码的 ") + p.SubtitleName +
            QStringLiteral(" 字幕。");
    }
    return InterfaceText(x, false);
}

StatusBarHintState FitStatusBarHint(const QString& Hint, int PanelWidth,
                                const std::function<int(const QString&)>& TextWidth)
{
    const QString t = u' ' + Hint;
    const int limit = PanelWidth - TextWidth(QStringLiteral("   "));
    StatusBarHintState r;
    r.Text = t;
    // The widths of the prefixes grow with their length: the shortest one
    // that reaches the limit is found by halving.
    if (TextWidth(t) >= limit) {
        // The whole text reaches the limit, so high starts on a length that fits the test and
        // keeps doing so. With 10 units a character, a limit of 70 and 12 characters, mid runs 6,
        // 9, 8, 7 and the cut keeps 7.
        int low = 1, high = t.size();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (TextWidth(t.left(mid)) >= limit)
                high = mid;
            else
                low = mid + 1;
        }
        r.Text = t.left(low);
    }
    // Measured on the uncut text against the full panel width, not the limit: at 10 units a
    // character and a panel of 100, a text of 80 is cut to 7 characters without Overflow.
    r.Overflow = TextWidth(t) >= PanelWidth;
    return r;
}
