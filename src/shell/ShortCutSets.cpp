/*
 * Converts shortcut text to key values and back, resolves clashes between the three sets as they
 * are loaded, and works out which action holds a key for the area in focus. Text read from the
 * settings or the built-in table goes through TextToShortCut and then ShortCutToText, so shortcuts
 * can afterwards be compared as plain strings. The result is kept in the ShortCut field of the
 * table's actions, which the saving and the queries read. Loading must take General first, because
 * the keys its global actions end up with are then withheld from Editor and Movie.
 */
#include "shell/ShortCutSets.h"

#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/ActionRecords.h"

#include <QSet>

namespace {

struct NamedKey {
    const char* Name;
    Qt::Key Key;
};

// Searched in both directions, by name without regard to case and by key value. Enter stands for
// Qt::Key_Return here, so NameOfKey has to test the keypad's Qt::Key_Enter by itself.
const NamedKey kNamedKeys[] = {
    {"BkSp", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab},       {"Enter", Qt::Key_Return},
    {"Esc", Qt::Key_Escape},     {"Space", Qt::Key_Space},   {"PgUp", Qt::Key_PageUp},
    {"PgDn", Qt::Key_PageDown},  {"End", Qt::Key_End},       {"Home", Qt::Key_Home},
    {"Left", Qt::Key_Left},      {"Up", Qt::Key_Up},         {"Right", Qt::Key_Right},
    {"Down", Qt::Key_Down},      {"Ins", Qt::Key_Insert},    {"Del", Qt::Key_Delete},
    {"Pause", Qt::Key_Pause},
};

// The key of one key name; Qt::Key_unknown when it names none.
Qt::Key KeyOfName(const QString& Name)
{
    if (Name.isEmpty())
        return Qt::Key_unknown;
    for (const NamedKey& k : kNamedKeys)
        if (Name.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0)
            return k.Key;
    // An F followed by one or two digits. A lone "F" fails the size test and goes on as the letter
    // key; "F05" is refused for its leading zero and ends as unknown, since it is more than one
    // character.
    if (Name.size() <= 3 && (Name.at(0) == u'F' || Name.at(0) == u'f') && Name.size() > 1 && Name.at(1) != u'0') {
        bool ok = false;
        const int n = Name.mid(1).toInt(&ok);
        // "F5" gives n = 5 and so Qt::Key_F1 + 4. "F25" is out of range and falls through to the
        // single-character test, which refuses it.
        if (ok && n >= 1 && n <= 24)
            return Qt::Key(Qt::Key_F1 + n - 1);
    }
    // One printable character other than a blank; letters of the ASCII range
    // are their capitals, as the keys are named.
    const QList<uint> chars = Name.toUcs4();
    // Counted in code points, so a character that takes two QChars still passes as one.
    if (chars.size() != 1)
        return Qt::Key_unknown;
    const char32_t c = chars.first();
    if (!QChar::isPrint(c) || QChar::isSpace(c))
        return Qt::Key_unknown;
    if (c >= u'a' && c <= u'z')
        return Qt::Key(c - u'a' + u'A');
    return Qt::Key(c);
}

QString NameOfKey(Qt::Key Key)
{
    if (Key == Qt::Key_Enter)
        return QStringLiteral("Enter");
    for (const NamedKey& k : kNamedKeys)
        if (k.Key == Key)
            return QLatin1String(k.Name);
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
        return u'F' + QString::number(Key - Qt::Key_F1 + 1);
    // Qt numbers its special keys from 0x01000000 up, above the last Unicode code point 0x10FFFF.
    // The range test therefore gives '' for a special key that has no entry in the table.
    const char32_t c = char32_t(Key);
    if (c > 0x10FFFF || !QChar::isPrint(c) || QChar::isSpace(c))
        return QString();
    if (c >= u'a' && c <= u'z')
        return QString(QChar(char16_t(c - u'a' + u'A')));
    return QString::fromUcs4(&c, 1);
}

// The result keeps the table order, and LoadShortCutSets relies on it to tell the earlier action
// from the later one.
QList<Action*> ListActions(const ActionTable& Table, ActionList List)
{
    QList<Action*> r;
    for (Action* a : Table.Actions())
        if (a->List == List)
            r.append(a);
    return r;
}

QString ShortCutOf(const ActionTable& Table, const QString& Name)
{
    const Action* a = Table.Find(Name);
    return a ? a->ShortCut : QString();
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

QKeyCombination TextToShortCut(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return QKeyCombination::fromCombined(0);
    // The key itself may be "+": it is what follows the last modifier.
    QStringList parts;
    int start = 0;
    // A "+" ends a part only when the part has at least one character. In "Ctrl++" the "+" at
    // index 4 closes "Ctrl" and moves start to 5; the one at index 5 is not beyond start, so it
    // stays and becomes the key.
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == u'+' && i > start) {
            parts.append(t.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(t.mid(start));
    // "Ctrl+" leaves an empty last part, which names no key, so a modifier alone gives the empty
    // combination.
    const Qt::Key key = KeyOfName(parts.takeLast().trimmed());
    if (key == Qt::Key_unknown)
        return QKeyCombination::fromCombined(0);
    Qt::KeyboardModifiers modifiers;
    // One unknown modifier voids the whole shortcut instead of being dropped; otherwise "Foo+S"
    // would turn into a plain "S". A repeated modifier does no harm, as the flags are only
    // combined.
    for (const QString& p : parts) {
        const QString m = p.trimmed().toLower();
        if (m == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else if (m == QLatin1String("ctrl"))
            modifiers |= Qt::ControlModifier;
        else if (m == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
        else
            return QKeyCombination::fromCombined(0);
    }
    return QKeyCombination(modifiers, key);
}

QString ShortCutToText(QKeyCombination ShortCut)
{
    if (ShortCut.toCombined() == 0)
        return QString();
    const Qt::KeyboardModifiers m = ShortCut.keyboardModifiers();
    if (m & Qt::MetaModifier)
        return QString();
    const QString key = NameOfKey(ShortCut.key());
    if (key.isEmpty())
        return QString();
    // The fixed order of the modifiers gives each combination a single spelling: "alt+ctrl+s"
    // comes back from NormalizeShortCutText as "Ctrl+Alt+S". The string comparisons and hash keys
    // below depend on this.
    return (m & Qt::ShiftModifier ? QStringLiteral("Shift+") : QString()) +
           (m & Qt::ControlModifier ? QStringLiteral("Ctrl+") : QString()) +
           (m & Qt::AltModifier ? QStringLiteral("Alt+") : QString()) + key;
}

QString NormalizeShortCutText(const QString& Text)
{
    return ShortCutToText(TextToShortCut(Text));
}

void LoadShortCutSets(ActionTable& Table)
{
    QSet<QString> globalKeys;
    for (ActionList list : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
        const QString key = ShortCutSetKey(list);
        const QList<Action*> actions = ListActions(Table, list);
        // The built-in text is normalised as well. Stored text that names no key leaves the action
        // without a shortcut.
        for (Action* a : actions)
            a->ShortCut = NormalizeShortCutText(RegReadStr(key, a->Name, BuiltInShortCut(a->Name)));
        // globalKeys is already filled at this point, because General was handled in the first
        // round of the loop.
        if (list != ActionList::General) {
            for (Action* a : actions)
                if (!a->ShortCut.isEmpty() && globalKeys.contains(a->ShortCut))
                    a->ShortCut.clear();
        }
        // The first holder of a key clears it from all later actions of the list. Cleared actions
        // are skipped when their own turn comes, so of three actions on F5 only the first keeps
        // it.
        for (int i = 0; i < actions.size(); ++i) {
            const Action* earlier = actions.at(i);
            if (earlier->ShortCut.isEmpty())
                continue;
            // These two share their key with a later action, and ActiveShortCuts chooses between
            // them at run time by which one can run. They can still lose their own key to an
            // action before them.
            if (list == ActionList::General &&
                (earlier->Is(ActionId::Action_ShowTime) ||
                 earlier->Is(ActionId::Action_HideTime)))
                continue;
            for (int j = i + 1; j < actions.size(); ++j)
                if (actions.at(j)->ShortCut == earlier->ShortCut)
                    actions.at(j)->ShortCut.clear();
        }
        // Collected after the duplicates are cleared, so a global action that has just lost its
        // key does not withhold it from the other lists.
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
        // Going on with the next set keeps one key that cannot be opened from stopping the saving
        // of the others.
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

bool WindowWideShortCut(const QString& ShortCut)
{
    const QKeyCombination key = TextToShortCut(ShortCut);
    if (key.toCombined() == 0)
        return false;
    // Shift alone does not count, because "Shift+A" types a letter. "Shift+F5" does count, through
    // its function key.
    return (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
           (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F24);
}

bool ShortCutActive(const Action& A, ActionList ActiveList, bool DialogShow)
{
    // Tested before DialogShow, so that the global actions keep working while a dialog is open.
    if (IsGlobalAction(A.Name))
        return true;
    if (DialogShow)
        return false;
    // The main list's commands on keys that no pane types or moves with work
    // from every pane: Ctrl+O opens a file while the text editor has the focus.
    return A.List == ActiveList || (A.List == ActionList::General && WindowWideShortCut(A.ShortCut));
}

QHash<QString, QString> ActiveShortCuts(const ActionTable& Table, ActionList ActiveList, bool DialogShow)
{
    // The result is keyed by action name and owner by shortcut text. Both change together, so that
    // each key in owner has exactly one entry in the result.
    QHash<QString, QString> r;
    QHash<QString, const Action*> owner; // key -> the action holding it
    // The focused area's own set (and the global commands) before the main
    // list's window-wide keys: Ctrl+C copies text in the editor.
    const auto areaOwn = [ActiveList](const Action* A) { return IsGlobalAction(A->Name) || A->List == ActiveList; };
    for (const Action* a : Table.Actions()) {
        if (a->ShortCut.isEmpty() || !ShortCutActive(*a, ActiveList, DialogShow))
            continue;
        const Action* held = owner.value(a->ShortCut);
        if (held) {
            // Exactly one of the two belongs to the focused area or is global. That one wins
            // whatever the table order is and whether or not it can run at the moment.
            if (areaOwn(held) != areaOwn(a)) {
                if (areaOwn(held))
                    continue;
            } else {
                // Both have the same rank, so the holder keeps the key unless it cannot run and
                // the newcomer can. A hidden Action_ShowTime thus gives way to a later visible and
                // available action on the same key.
                const bool heldRuns = held->ItemAvailable() && held->Visible;
                if (heldRuns || !(a->ItemAvailable() && a->Visible))
                    continue;
            }
            // The old holder's entry must go before the newcomer is recorded, or two actions would
            // carry the same key.
            r.remove(held->Name);
        }
        owner.insert(a->ShortCut, a);
        r.insert(a->Name, a->ShortCut);
    }
    return r;
}

QStringList GlobalShorCutList(const ActionTable& Table)
{
    QStringList r;
    for (const QString& name : GlobalActionNames()) {
        const Action* a = Table.Find(name);
        // An action that is not in the table still gets a line, with hint and shortcut empty, so
        // the lines stay in step with GlobalActionNames().
        r.append(name + u',' + (a ? a->Hint : QString()) + u',' + (a ? a->ShortCut : QString()));
    }
    return r;
}

QString ShowTimeShortCut(const ActionTable& Table)
{
    return ShortCutOf(Table, ActionName(ActionId::Action_ShowTime));
}

QString HideTimeShortCut(const ActionTable& Table)
{
    return ShortCutOf(Table, ActionName(ActionId::Action_HideTime));
}

FocusCueSet FocusCues(const FocusState& S)
{
    FocusCueSet c;
    // The editor's set, then the video's: the last one that applies works.
    if (S.EditorFocused)
        c.Area = ActionList::Editor;
    if (S.VideoActive)
        c.Area = ActionList::Movie;
    c.EditorToolBarEnabled = S.EditorFocused;
    // The editor under the film needs no tab of its own; its page in front
    // does, or the tabs would name a page other than the one shown.
    c.EditorTabShown = !(S.MovieEditorOn && S.PlayerOpen) || S.EditorPageInFront;
    // The caption names the entry text only while the editor has the focus and no tab of its own.
    // It depends on EditorTabShown, which must be set first.
    c.PlayTabCaption = InterfaceText(S.EditorFocused && !c.EditorTabShown ? QStringLiteral("本条文本编辑")
                                                                           : QStringLiteral("影片播放"));
    c.PageControlBold = S.EditorFocused || (S.VideoActive && !S.VideoWindowShowing);
    c.TextViewBold = S.ListFocused;
    c.TimeCheckBold = S.InTimeCheck;
    c.DialogBold = S.InDialogBox;
    return c;
}
