// Action names written as text in the sources: every string literal of the
// form "Action_<word>" left in src/ must name a record of a composed
// editor's action table, so a misspelt name fails here instead of doing
// nothing at run time. The ids of editor/ActionIds.h are checked by the
// compiler; this covers the names still looked up as text.
#include "editor/ActionIds.h"
#include "editor/ActionRecords.h"
#include "shell/Composition.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Literal {
    QString Text;
    int Line = 0;
};

// The string literals of C++ source Code, comments and character literals
// passed over; raw strings read up to their closing delimiter.
QList<Literal> StringLiterals(const QString& Code)
{
    QList<Literal> r;
    int line = 1;
    const qsizetype n = Code.size();
    auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // Moves i to Stop, counting the lines passed.
    auto skipTo = [&](qsizetype& i, qsizetype Stop) {
        line += int(QStringView(Code).mid(i, Stop - i).count(u'\n'));
        i = Stop;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = Code.at(i);
        const QChar next = i + 1 < n ? Code.at(i + 1) : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype end = Code.indexOf(u'\n', i);
            skipTo(i, end < 0 ? n : end);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = Code.indexOf(QStringLiteral("*/"), i + 2);
            skipTo(i, end < 0 ? n : end + 2);
        } else if (word(c)) {
            qsizetype j = i;
            while (j < n && (word(Code.at(j)) || (Code.at(j) == u'\'' && Code.at(j - 1).isDigit() && j + 1 < n &&
                                                  Code.at(j + 1).isLetterOrNumber())))
                ++j; // digit separators (1'000) stay in the number
            const QString id = Code.mid(i, j - i);
            i = j;
            static const QStringList rawPrefixes = {"R", "uR", "u8R", "UR", "LR"};
            if (i < n && Code.at(i) == u'"' && rawPrefixes.contains(id)) {
                const qsizetype open = Code.indexOf(u'(', i);
                const QString close = u')' + Code.mid(i + 1, open - i - 1) + u'"';
                const qsizetype end = Code.indexOf(close, open);
                r.append({Code.mid(open + 1, (end < 0 ? n : end) - open - 1), line});
                skipTo(i, end < 0 ? n : end + close.size());
            }
        } else if (c == u'"' || c == u'\'') {
            QString text;
            qsizetype j = i + 1;
            while (j < n && Code.at(j) != c && Code.at(j) != u'\n') {
                if (Code.at(j) == u'\\' && j + 1 < n)
                    text += Code.at(j++);
                text += Code.at(j++);
            }
            if (c == u'"')
                r.append({text, line});
            i = j + 1;
        } else {
            if (c == u'\n')
                ++line;
            ++i;
        }
    }
    return r;
}

// Literals that are the start of action names, not names: compared with
// startsWith.
const QStringList kNamePrefixes = {QStringLiteral("Action_View")};

struct Use {
    QString Where; // file:line
    QString Name;
};

// Every "Action_<word>" literal below Root.
QList<Use> ActionNameLiterals(const QString& Root)
{
    static const QRegularExpression name(QStringLiteral("^Action_\\w+$"));
    QList<Use> r;
    QDirIterator it(Root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const Literal& l : StringLiterals(QString::fromUtf8(f.readAll()))) {
            if (name.match(l.Text).hasMatch())
                r.append({path.mid(Root.size() + 1) + u':' + QString::number(l.Line), l.Text});
        }
    }
    return r;
}

TEST(ActionNamesTest, TheScannerFindsLiteralsOutsideComments)
{
    const QString code = QStringLiteral(
        "// \"Action_InComment\"\n"
        "/* \"Action_InBlock\"\n */ f(QStringLiteral(\"Action_One\"));\n"
        "char q = '\"'; g(\"Action_Two\", u\"Action_Three\");\n"
        "h(\"Action_%1Associated\", \"a \\\"Action_Quoted\\\" b\", 1'000);\n"
        "auto s = R\"x(Action_Raw)x\";\n"
        "k(\"Action_Four\");\n");
    QStringList found;
    QList<int> lines;
    for (const Literal& l : StringLiterals(code)) {
        found << l.Text;
        lines << l.Line;
    }
    EXPECT_EQ(found, (QStringList{"Action_One", "Action_Two", "Action_Three", "Action_%1Associated",
                                  "a \\\"Action_Quoted\\\" b", "Action_Raw", "Action_Four"}));
    EXPECT_EQ(lines, (QList<int>{3, 4, 4, 5, 5, 6, 7}));
}

TEST(ActionNamesTest, EveryActionNameInTheSourcesIsARecord)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    const QList<Use> uses = ActionNameLiterals(QStringLiteral(LUMETRA_SOURCE_DIR));
    // The sources do name actions as text (the menus, the tool bars, the
    // window's own records): a scan that finds none is broken.
    ASSERT_GT(uses.size(), 100);
    QStringList unknown;
    for (const Use& u : uses) {
        if (!ed.Actions.Find(u.Name) && !kNamePrefixes.contains(u.Name))
            unknown << u.Where + u' ' + u.Name;
    }
    EXPECT_TRUE(unknown.isEmpty()) << "names that no action record has:\n" << unknown.join(u'\n').toStdString();
}

TEST(ActionNamesTest, EveryIdNamesItsRecord)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    ASSERT_EQ(ed.Actions.Actions().size(), ActionIdCount);
    for (int i = 0; i < ActionIdCount; ++i) {
        const Action* a = ed.Actions.Find(ActionId(i));
        ASSERT_NE(a, nullptr) << ActionName(ActionId(i)).toStdString();
        EXPECT_EQ(a, ed.Actions.Actions().at(i)) << "records in the order of their ids";
        EXPECT_TRUE(a->Is(ActionId(i)));
    }
    EXPECT_EQ(ActionName(ActionId::Action_Undo), QStringLiteral("Action_Undo"));
    EXPECT_EQ(BuiltInShortCut(ActionName(ActionId::Action_Save)), QStringLiteral("Ctrl+S"));
}

} // namespace
