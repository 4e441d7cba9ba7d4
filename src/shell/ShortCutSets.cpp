#include "shell/ShortCutSets.h"

#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "shell/ActionRecords.h"

#include <QSet>

namespace {

const QStringList& NamedKeys()
{
    static const QStringList keys = {
        QStringLiteral("BkSp"), QStringLiteral("Tab"),   QStringLiteral("Enter"), QStringLiteral("Esc"),
        QStringLiteral("Space"), QStringLiteral("PgUp"), QStringLiteral("PgDn"),  QStringLiteral("End"),
        QStringLiteral("Home"), QStringLiteral("Left"),  QStringLiteral("Up"),    QStringLiteral("Right"),
        QStringLiteral("Down"), QStringLiteral("Ins"),   QStringLiteral("Del"),   QStringLiteral("Pause")};
    return keys;
}

QString NormalizeKey(const QString& Key)
{
    if (Key.size() == 1) {
        const QChar c = Key.at(0);
        if (c.isLetter() && c.unicode() < 128)
            return Key.toUpper();
        if (c.isPrint() && !c.isSpace())
            return Key;
        return QString();
    }
    for (const QString& named : NamedKeys())
        if (Key.compare(named, Qt::CaseInsensitive) == 0)
            return named;
    if (Key.size() <= 3 && (Key.at(0) == u'F' || Key.at(0) == u'f')) {
        bool ok = false;
        const int n = Key.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && Key.at(1) != u'0')
            return u'F' + QString::number(n);
    }
    return QString();
}

QList<Action*> ListActions(const ActionTable& Table, ActionList List)
{
    QList<Action*> r;
    for (Action* a : Table.Actions())
        if (a->List == List)
            r.append(a);
    return r;
}

} // namespace

QString ShortCutSetKey(ActionList List)
{
    switch (List) {
    case ActionList::Editor: return QStringLiteral("Software\\Lumetra\\HotKey\\Editor");
    case ActionList::Movie: return QStringLiteral("Software\\Lumetra\\HotKey\\Movie");
    default: return QStringLiteral("Software\\Lumetra\\HotKey\\General");
    }
}

QString NormalizeShortCutText(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return QString();
    // The key itself may be "+": it is what follows the last modifier.
    QStringList parts;
    int start = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == u'+' && i > start) {
            parts.append(t.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(t.mid(start));
    const QString key = NormalizeKey(parts.takeLast().trimmed());
    if (key.isEmpty())
        return QString();
    bool shift = false, ctrl = false, alt = false;
    for (const QString& p : parts) {
        const QString m = p.trimmed().toLower();
        if (m == QLatin1String("shift"))
            shift = true;
        else if (m == QLatin1String("ctrl"))
            ctrl = true;
        else if (m == QLatin1String("alt"))
            alt = true;
        else
            return QString();
    }
    return (shift ? QStringLiteral("Shift+") : QString()) + (ctrl ? QStringLiteral("Ctrl+") : QString()) +
           (alt ? QStringLiteral("Alt+") : QString()) + key;
}

void LoadShortCutSets(ActionTable& Table)
{
    QSet<QString> globalKeys;
    for (ActionList list : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
        const QString key = ShortCutSetKey(list);
        const QList<Action*> actions = ListActions(Table, list);
        for (Action* a : actions)
            a->ShortCut = NormalizeShortCutText(RegReadStr(key, a->Name, BuiltInShortCut(a->Name)));
        if (list != ActionList::General) {
            for (Action* a : actions)
                if (!a->ShortCut.isEmpty() && globalKeys.contains(a->ShortCut))
                    a->ShortCut.clear();
        }
        for (int i = 0; i < actions.size(); ++i) {
            const Action* earlier = actions.at(i);
            if (earlier->ShortCut.isEmpty())
                continue;
            if (list == ActionList::General &&
                (earlier->Name == QLatin1String("Action_ShowTime") ||
                 earlier->Name == QLatin1String("Action_HideTime")))
                continue;
            for (int j = i + 1; j < actions.size(); ++j)
                if (actions.at(j)->ShortCut == earlier->ShortCut)
                    actions.at(j)->ShortCut.clear();
        }
        if (list == ActionList::General) {
            for (const QString& name : GlobalActionNames())
                if (const Action* a = Table.Find(name); a && !a->ShortCut.isEmpty())
                    globalKeys.insert(a->ShortCut);
        }
    }
}

void SaveShortCutSets(const ActionTable& Table)
{
    Registry reg;
    for (ActionList list : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
        if (!reg.OpenKey(ShortCutSetKey(list), true))
            continue;
        for (const Action* a : ListActions(Table, list)) {
            if (a->ShortCut.isEmpty())
                reg.DeleteValue(a->Name);
            else
                reg.WriteString(a->Name, a->ShortCut);
        }
    }
}

bool IsGlobalAction(const QString& Name)
{
    return GlobalActionNames().contains(Name);
}

bool ShortCutActive(const Action& A, ActionList ActiveList, bool DialogShow)
{
    if (IsGlobalAction(A.Name))
        return true;
    return !DialogShow && A.List == ActiveList;
}
