/*
 * Holds the editable state of one shortcut page, apart from the actions themselves. Fill copies
 * the actions of one list into rows and splits each shortcut into a modifier part and a key part.
 * SetCtrlKey and SetKey change one part and let CheckShortCut accept or undo the combination. The
 * actions keep their old shortcuts until WriteBack, so edits can be dropped by not calling it.
 */
#include "shell/ShortCutPages.h"

#include "core/MsgBox.h"
#include "editor/ActionRecords.h"
#include "shell/ShortCutSets.h"

TShortCutText GetShortCutKeyText(const QString& ShortCut)
{
    const QString s = NormalizeShortCutText(ShortCut);
    if (s.isEmpty())
        return {};
    // The key follows the last "+" that is not itself the key ("Ctrl++").
    const int cut = s.endsWith(u'+') && s.size() > 1 ? s.size() - 1 : s.lastIndexOf(u'+') + 1;
    // The joining "+" stays with the modifiers, so the two parts can simply be put together again:
    // "Ctrl+A" splits into "Ctrl+" and "A", "Ctrl++" into "Ctrl+" and "+", and "F5" into an empty
    // part and "F5".
    return {s.left(cut), s.mid(cut)};
}

const QStringList& ShortCutModifierItems()
{
    static const QStringList items = {QString(),
                                      QStringLiteral("Alt+"),
                                      QStringLiteral("Ctrl+"),
                                      QStringLiteral("Shift+"),
                                      QStringLiteral("Ctrl+Alt+"),
                                      QStringLiteral("Shift+Ctrl+"),
                                      QStringLiteral("Shift+Alt+"),
                                      QStringLiteral("Shift+Ctrl+Alt+")};
    return items;
}

const QStringList& ShortCutKeyItems()
{
    static const QStringList items = [] {
        // The empty first item lets the user take the key away from a row.
        QStringList r{QString()};
        for (char c = 'A'; c <= 'Z'; ++c)
            r.append(QString(QLatin1Char(c)));
        for (char c = '0'; c <= '9'; ++c)
            r.append(QString(QLatin1Char(c)));
        for (int f = 1; f <= 12; ++f)
            r.append(u'F' + QString::number(f));
        for (const char* k : {"BkSp", "Tab", "Esc", "Space", "Enter", "Home", "End", "Left", "Right", "Up", "Down",
                              "Ins", "Del", "PgUp", "PgDn", "Pause"})
            r.append(QLatin1String(k));
        return r;
    }();
    return items;
}

QStringList ShortCutPageHeaders()
{
    return {InterfaceText(QStringLiteral("功能")), InterfaceText(QStringLiteral("控制键")),
            InterfaceText(QStringLiteral("按键"))};
}

ShortCutPage::ShortCutPage(ActionTable& Table, ActionList List)
    : table_(Table)
    , list_(List)
{
}

void ShortCutPage::Fill()
{
    actions_.clear();
    rows_.clear();
    for (Action* a : table_.Actions()) {
        if (a->List != list_)
            continue;
        // An action and its row are appended together and share one index, which CheckShortCut and
        // WriteBack rely on.
        actions_.append(a);
        QString description = a->Hint;
        if (a->Is(ActionId::Action_Undo))
            description = InterfaceText(QStringLiteral("撤销"));
        else if (a->Is(ActionId::Action_Redo))
            description = InterfaceText(QStringLiteral("恢复"));
        // These borrow the hint of another row of the page: the default
        // kind's new-file command, and the find-again command whose key the
        // find dialog's button takes over while it is open.
        else if (a->Is(ActionId::Action_NewDef))
            description = InterfaceText(QStringLiteral("新建字幕文件"));
        else if (a->Is(ActionId::Action_FindNext))
            description = InterfaceText(QStringLiteral("查找下一个(查找/替换对话框)"));
        rows_.append({a->Name, description, GetShortCutKeyText(a->ShortCut)});
    }
}

bool ShortCutPage::SetCtrlKey(int Index, const QString& Text, QObject* Owner)
{
    if (Index < 0 || Index >= rows_.size())
        return true;
    rows_[Index].ShortCut.CtrlKey = Text;
    // A modifier without a key is not a complete shortcut yet, so it is stored unchecked; SetKey
    // checks the pair once a key is chosen.
    if (rows_.at(Index).ShortCut.Key.isEmpty())
        return true;
    return CheckShortCut(Index, Owner);
}

bool ShortCutPage::SetKey(int Index, const QString& Text, QObject* Owner)
{
    if (Index < 0 || Index >= rows_.size())
        return true;
    rows_[Index].ShortCut.Key = Text;
    return CheckShortCut(Index, Owner);
}

QString ShortCutPage::RowShortCut(int Index) const
{
    const TShortCutText& t = rows_.at(Index).ShortCut;
    return NormalizeShortCutText(t.CtrlKey + t.Key);
}

bool ShortCutPage::CheckShortCut(int Index, QObject* Owner)
{
    Row& row = rows_[Index];
    const QString t = row.ShortCut.CtrlKey + row.ShortCut.Key;
    if (t.isEmpty())
        return true; // the row now holds no shortcut
    QString sc = NormalizeShortCutText(t);
    bool refused = false;
    // Clearing sc makes the later check skip itself, so the user gets at most one warning, and it
    // also selects the fallback to the action's shortcut at the end.
    auto warn = [&](const QString& Text) {
        MsgBox(Owner, QStringLiteral("警告"), MB_ICONWARNING, Text, IDOK);
        sc.clear();
        refused = true;
    };
    if (!sc.isEmpty() && list_ != ActionList::General) {
        // A global shortcut works everywhere: the editor and player pages may not take it.
        for (const QString& name : GlobalActionNames()) {
            // Global shortcuts are compared as the table holds them now, so edits on another page
            // count only once they have been written back.
            const Action* g = table_.Find(name);
            if (g && g->ShortCut == sc) {
                warn(sc + QStringLiteral("已被全局快捷键“") + g->Hint + QStringLiteral("”使用，请另行指定"));
                break;
            }
        }
    }
    if (!sc.isEmpty()) {
        for (int i = 0; i < rows_.size(); ++i) {
            // Other rows are compared by their edited texts, not by their actions, so a shortcut
            // freed in one row can be given to another before anything is written back.
            if (i != Index && RowShortCut(i) == sc) {
                warn(sc + QStringLiteral("已被“") + rows_.at(i).Description + QStringLiteral("”使用，请另行指定"));
                break;
            }
        }
    }
    // A refused or unreadable combination gives the row its action's shortcut back.
    row.ShortCut = GetShortCutKeyText(sc.isEmpty() ? actions_.at(Index)->ShortCut : sc);
    // The row falls back to the action's stored shortcut, not to its previous edit: with "Ctrl+A"
    // stored, a row changed to "Ctrl+B" and then refused "Ctrl+C" shows "Ctrl+A" again. An
    // unreadable combination is also put back, but without a warning, and returns true.
    return !refused;
}

void ShortCutPage::WriteBack()
{
    // Texts are normalised on the way out, because CheckShortCut compares an action's shortcut
    // directly with a normalised text.
    for (int i = 0; i < actions_.size() && i < rows_.size(); ++i)
        actions_.at(i)->ShortCut = RowShortCut(i);
}
