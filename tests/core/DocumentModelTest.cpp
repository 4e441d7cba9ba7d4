// The document's change reports drive an item model correctly: a tiny table
// model over the document, checked by Qt's model tester while entries are
// inserted, removed, changed and replaced, and the exact ranges reported.
#include "core/Document.h"
#include "common/TestText.h"

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// Builds a time line that lasts one second: TL(1) gives "00:00:01,000 --> 00:00:02,000". Both
// seconds are padded to two digits and never carry into the minutes, so s has to stay within 0 to
// 58; 59 would give "00:00:60,000".
QString TL(int s)
{
    return QStringLiteral("00:00:%1,000 --> 00:00:%2,000").arg(s, 2, 10, QLatin1Char('0')).arg(s + 1, 2, 10, QLatin1Char('0'));
}

// Rows are entries, columns time line and text; no copy of the texts.
class EntryModel : public QAbstractTableModel {
public:
    // Each pair of document signals brackets one model change: the "about to" signal opens it
    // while the rows are still the old ones, the second closes it. Using this as the context
    // object drops the connections when the model goes, and the tests declare the document first
    // so that it outlives the model.
    explicit EntryModel(Document& Doc)
        : doc_(Doc)
    {
        // The range is inclusive at both ends, as beginInsertRows expects, so it is passed on
        // unchanged: three entries inserted at 0 arrive as 0 and 2.
        connect(&doc_, &Document::EntriesAboutToBeInserted, this,
                [this](int f, int l) { beginInsertRows({}, f, l); });
        connect(&doc_, &Document::EntriesInserted, this, [this] { endInsertRows(); });
        connect(&doc_, &Document::EntriesAboutToBeRemoved, this,
                [this](int f, int l) { beginRemoveRows({}, f, l); });
        connect(&doc_, &Document::EntriesRemoved, this, [this] { endRemoveRows(); });
        connect(&doc_, &Document::EntriesAboutToBeReset, this, [this] { beginResetModel(); });
        connect(&doc_, &Document::EntriesReset, this, [this] { endResetModel(); });
        // Entries that are not adjacent cannot be told to a model as one row range, so this
        // removal is wrapped in a model reset and the reported indexes are ignored.
        connect(&doc_, &Document::EntriesAboutToBeRemovedAt, this, [this] { beginResetModel(); });
        connect(&doc_, &Document::EntriesRemovedAt, this, [this] { endResetModel(); });
        // A change names one of the per-entry lists, and only the matching column is announced.
        // Every list other than the time lines maps to column 1.
        connect(&doc_, &Document::EntriesChanged, this, [this](int f, int l, EntryList which) {
            const int column = which == EntryList::TimeLine ? 0 : 1;
            Q_EMIT dataChanged(index(f, column), index(l, column));
        });
    }
    // A valid parent is a cell of this flat table and has no children, so it must answer 0, or the
    // model would look like a tree. The count is read live from the document, which is why the
    // begin calls have to come before the lists change.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : doc_.Count(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // value() returns an empty string for a row outside the list, so a query between two list
        // updates cannot read past the end.
        return index.column() == 0 ? doc_.TimeList().value(index.row()) : doc_.Items().value(index.row());
    }

private:
    Document& doc_;
};

// Counts the tester's complaints (it reports through qWarning).
struct WarningCatcher {
    // Shared by all catchers, because Qt calls the handler as a plain function with no object to
    // reach. Only one catcher should live at a time: a second one would clear what the first has
    // gathered.
    static inline QStringList warnings;
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        // Warnings and anything more severe are gathered rather than printed; debug and info
        // messages are dropped.
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << msg;
    }
    QtMessageHandler previous;
    WarningCatcher()
    {
        warnings.clear();
        previous = qInstallMessageHandler(handler);
    }
    // Putting the old handler back in the destructor also covers a failed ASSERT, which returns
    // from the test early.
    ~WarningCatcher() { qInstallMessageHandler(previous); }
};

TEST(DocumentModel, RangesKeepAnItemModelConsistent)
{
    Document doc;
    EntryModel model(doc);
    // Must stand before the tester, which already checks the model while it is being constructed.
    // Destruction runs in reverse, so the catcher also listens until the tester is gone.
    WarningCatcher catcher;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    QStringList log;
    // Connected after the model, and Qt calls slots in connection order, so the model has closed
    // its change before the line is logged.
    QObject::connect(&doc, &Document::EntriesInserted, [&](int f, int l) { log << QStringLiteral("ins %1-%2").arg(f).arg(l); });
    QObject::connect(&doc, &Document::EntriesRemoved, [&](int f, int l) { log << QStringLiteral("rem %1-%2").arg(f).arg(l); });
    QObject::connect(&doc, &Document::EntriesChanged, [&](int f, int l, EntryList w) {
        // The list is logged as its enum number: the expected log shows 0 for the texts and 1 for
        // the time lines.
        log << QStringLiteral("chg %1-%2 %3").arg(f).arg(l).arg(int(w));
    });
    QObject::connect(&doc, &Document::EntriesReset, [&] { log << QStringLiteral("reset"); });

    ASSERT_TRUE(doc.SetEntries({"a", "b", "c"}, {TL(1), TL(3), TL(5)}, {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
    ASSERT_TRUE(doc.InsertEntry(1, "x", TL(2), kDialoguePrefix));
    // An index equal to Count() is allowed and appends. Four entries are present here, hence "ins
    // 4-4".
    ASSERT_TRUE(doc.InsertEntry(doc.Count(), "z", TL(9), kDialoguePrefix));
    ASSERT_TRUE(doc.DeleteEntry(0));
    // The entries are now x, b, c, z, so index 1 is b and index 2 in the next call is c.
    ASSERT_TRUE(doc.SetItem(1, "B"));
    ASSERT_TRUE(doc.SetTimeLine(2, TL(6)));
    ASSERT_TRUE(doc.InsertNullRow(0, -1, {}, false, kDialoguePrefix));
    // Five lines are needed because the empty row made five entries. The last four equal the lines
    // already there, yet replacing the list this way is still reported as a reset.
    ASSERT_TRUE(doc.SetTimeList({TL(0), TL(2), TL(3), TL(6), TL(9)}));
    doc.ClearEntries();

    // Nine calls and nine records: each call reports exactly once, in the order made.
    EXPECT_EQ(log, (QStringList{"reset", "ins 1-1", "ins 4-4", "rem 0-0", "chg 1-1 0", "chg 2-2 1", "ins 0-0",
                                "reset", "reset"}));
    EXPECT_EQ(model.rowCount({}), 0);
    EXPECT_TRUE(catcher.warnings.isEmpty()) << catcher.warnings.join(u'\n').toStdString();
}

TEST(DocumentModel, ManyEntriesAtOnceAreReportedInOneStep)
{
    Document doc;
    EntryModel model(doc);
    WarningCatcher catcher;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    QStringList log;
    QObject::connect(&doc, &Document::EntriesInserted, [&](int f, int l) { log << QStringLiteral("ins %1-%2").arg(f).arg(l); });
    QObject::connect(&doc, &Document::EntriesRemoved, [&](int f, int l) { log << QStringLiteral("rem %1-%2").arg(f).arg(l); });
    // Adjacent indexes arrive through EntriesRemoved instead, so this slot hears only of removals
    // with gaps.
    QObject::connect(&doc, &Document::EntriesRemovedAt, [&](const QList<int>& at) {
        QStringList n;
        for (int i : at)
            n << QString::number(i);
        log << QStringLiteral("rem at ") + n.join(u',');
    });

    // The entries run a b c, then a x y b c, then a x y after two are removed from index 3, then a
    // x y d e f.
    ASSERT_TRUE(doc.InsertEntries(0, {"a", "b", "c"}, {TL(1), TL(3), TL(5)}, {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
    ASSERT_TRUE(doc.InsertEntries(1, {"x", "y"}, {TL(2), TL(2)}, {kDialoguePrefix, kDialoguePrefix}));
    ASSERT_TRUE(doc.DeleteEntries(3, 2));
    ASSERT_TRUE(doc.InsertEntries(doc.Count(), {"d", "e", "f"}, {TL(6), TL(7), TL(8)}, {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
    // Indexes 1 and 2 touch, so they are reported as the plain range "rem 1-2", leaving a d e f.
    ASSERT_TRUE(doc.DeleteEntriesAt({1, 2}));
    // Both indexes count in the list as it was before the call: a and e go, not a and f, which
    // leaves d f.
    ASSERT_TRUE(doc.DeleteEntriesAt({0, 2}));
    // Refused: out of order, repeated, out of range, uneven lists; nothing reported.
    EXPECT_FALSE(doc.DeleteEntriesAt({1, 0}));
    EXPECT_FALSE(doc.DeleteEntriesAt({0, 0}));
    EXPECT_FALSE(doc.DeleteEntriesAt({0, 5}));
    // The second argument is a count, not a last index. Only two entries are left, so five from
    // index 1 run past the end.
    EXPECT_FALSE(doc.DeleteEntries(1, 5));
    EXPECT_FALSE(doc.InsertEntries(4, {"g"}, {TL(9)}, {kDialoguePrefix}));
    EXPECT_FALSE(doc.InsertEntries(0, {"g"}, {TL(9), TL(9)}, {kDialoguePrefix}));

    EXPECT_EQ(log, (QStringList{"ins 0-2", "ins 1-2", "rem 3-4", "ins 3-5", "rem 1-2", "rem at 0,2"}));
    EXPECT_EQ(doc.Items(), (QStringList{"d", "f"}));
    EXPECT_EQ(model.rowCount({}), 2);
    EXPECT_TRUE(catcher.warnings.isEmpty()) << catcher.warnings.join(u'\n').toStdString();
}

// A whole per-entry list changed in place: the lines that differ are one
// range, the selection and the current entry stay, equal lines report
// nothing, a list of another length is refused.
TEST(DocumentModel, AListChangedInPlaceIsOneRange)
{
    Document doc;
    EntryModel model(doc);
    WarningCatcher catcher;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(doc.SetEntries({"a", "b", "c", "d", "e"}, {TL(1), TL(2), TL(3), TL(4), TL(5)},
                               {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
    doc.Selection.SetSelected(1, true);
    doc.Selection.SetSelected(3, true);
    doc.Selection.SetItemIndex(3);
    QStringList log;
    QObject::connect(&doc, &Document::EntriesChanged, [&](int f, int l, EntryList which) {
        log << QStringLiteral("chg %1-%2 %3").arg(f).arg(l).arg(int(which));
    });
    // Listens for resets as well, so that falling back to a whole reset would show up in the log.
    QObject::connect(&doc, &Document::EntriesAboutToBeReset, [&] { log << QStringLiteral("reset"); });

    ASSERT_TRUE(doc.ChangeLines(EntryList::TimeLine, {TL(1), TL(7), TL(3), TL(7), TL(5)}));
    ASSERT_TRUE(doc.ChangeLines(EntryList::Text, {"a", "b", "c", "d", "E"}));
    // Handing the document its own list back succeeds but changes nothing, so no record is
    // expected.
    ASSERT_TRUE(doc.ChangeLines(EntryList::ScriptDialog, doc.ScriptDialogList()));
    EXPECT_FALSE(doc.ChangeLines(EntryList::TimeLine, {TL(1)}));

    EXPECT_EQ(log, (QStringList{"chg 1-3 1", "chg 4-4 0"}));
    EXPECT_EQ(doc.TimeList(), (QStringList{TL(1), TL(7), TL(3), TL(7), TL(5)}));
    // The lookup by time line has to follow a change made in place, here for two entries that now
    // share a line.
    EXPECT_EQ(doc.FindTimeLine(TL(7)), (QList<int>{1, 3}));
    EXPECT_EQ(doc.Items().last(), QStringLiteral("E"));
    // SetEntries drops the selection, so finding it intact shows that the entries were not
    // replaced.
    EXPECT_EQ(doc.Selection.SelectedIndexes(), (QList<int>{1, 3}));
    EXPECT_EQ(doc.Selection.ItemIndex(), 3);
    EXPECT_TRUE(catcher.warnings.isEmpty()) << catcher.warnings.join(u'\n').toStdString();
}

TEST(DocumentModel, RefusedChangesReportNothing)
{
    Document doc;
    ASSERT_TRUE(doc.SetEntries({"a"}, {TL(1)}, {kDialoguePrefix}));
    int reports = 0;
    // Both signals have the same type, which a braced list in a range for requires; the others are
    // connected one by one.
    for (auto signal : {&Document::EntriesAboutToBeInserted, &Document::EntriesAboutToBeRemoved})
        QObject::connect(&doc, signal, [&] { ++reports; });
    QObject::connect(&doc, &Document::EntriesAboutToBeReset, [&] { ++reports; });
    QObject::connect(&doc, &Document::EntriesChanged, [&] { ++reports; });
    EXPECT_FALSE(doc.InsertEntry(5, "x", TL(2), kDialoguePrefix));
    EXPECT_FALSE(doc.DeleteEntry(1));
    EXPECT_FALSE(doc.SetItem(-1, "x"));
    EXPECT_FALSE(doc.SetEntries({"a", "b"}, {TL(1)}, {kDialoguePrefix}));
    // The "about to" signals are counted because a refusal after one of them would leave a view
    // with a change opened and never closed. The arguments must be checked before anything is
    // sent.
    EXPECT_EQ(reports, 0);
}

TEST(DocumentModel, DocumentListsReportOnlyRealChanges)
{
    Document doc;
    QList<DocumentList> changed;
    QObject::connect(&doc, &Document::DocumentListChanged, [&](DocumentList l) { changed << l; });
    doc.SetScriptHeadList({"[Script Info]"});
    doc.SetScriptHeadList({"[Script Info]"});
    doc.SetLrcIDtagsList({"[ti:x]"});
    // A new document starts with this list empty, so setting an empty one is no change, just like
    // the repeated script head above.
    doc.SetFontsList({});
    EXPECT_EQ(changed, (QList<DocumentList>{DocumentList::ScriptHead, DocumentList::LrcIDtags}));
}

TEST(DocumentModel, SelectionFollowsInsertsAndRemoves)
{
    Document doc;
    ASSERT_TRUE(doc.SetEntries({"a", "b", "c"}, {TL(1), TL(3), TL(5)}, {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
    doc.Selection.SetItemIndex(2);
    doc.Selection.SetSelected(2, true);
    // Inserting before the current entry moves both the current index and the selected flag from 2
    // to 3, so they still mean c.
    ASSERT_TRUE(doc.InsertEntry(0, "x", TL(0), kDialoguePrefix));
    EXPECT_EQ(doc.Selection.ItemIndex(), 3);
    EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>{3});
    // Removes c, which is current, selected and last. Its flag goes with it, while the current
    // index falls back to 2, the new last entry.
    ASSERT_TRUE(doc.DeleteEntry(3));
    // The current entry stays in the list.
    EXPECT_EQ(doc.Selection.ItemIndex(), 2);
    EXPECT_EQ(doc.Selection.SelCount(), 0);
}

// The selected count is kept as the selection changes, never counted: after
// every kind of change it must agree with the flags. The bulk setters tell
// the views once, and not at all when nothing changes.
TEST(DocumentModel, SelectedCountAgreesWithTheFlagsAfterEveryChange)
{
    Document doc;
    const auto entries = [](int n) {
        QStringList texts, times, dialogs;
        for (int i = 0; i < n; ++i) {
            texts << QString::number(i);
            times << TL(i);
            dialogs << kDialoguePrefix;
        }
        return std::tuple{texts, times, dialogs};
    };
    {
        const auto [texts, times, dialogs] = entries(8);
        ASSERT_TRUE(doc.SetEntries(texts, times, dialogs));
    }
    EntrySelection& sel = doc.Selection;
    int told = 0;
    QObject::connect(&sel, &EntrySelection::SelectionChanged, [&told] { ++told; });
    // One change, with the selection expected after it and the number of SelectionChanged signals
    // it may send.
    struct Step {
        const char* what;
        std::function<void()> run;
        QList<int> selected;  // afterwards
        int signals;          // -1: not checked
    };
    // The steps share one document, so each expected selection builds on the step before, and
    // moving a step breaks the later ones. For example, from {0, 2, 5, 7} removing entry 2 gives
    // {0, 4, 6}, and removing two entries from index 3 then gives {0, 4}.
    const std::vector<Step> steps = {
        {"one entry", [&] { sel.SetSelected(1, true); }, {1}, 1},
        {"the same again", [&] { sel.SetSelected(1, true); }, {1}, 0},
        {"a range", [&] { sel.SetSelectedRange(3, 5, true); }, {1, 3, 4, 5}, 1},
        {"a range clipped to the list", [&] { sel.SetSelectedRange(6, 20, true); }, {1, 3, 4, 5, 6, 7}, 1},
        {"a range already so", [&] { sel.SetSelectedRange(3, 4, true); }, {1, 3, 4, 5, 6, 7}, 0},
        {"a range off, partly selected", [&] { sel.SetSelectedRange(-3, 3, false); }, {4, 5, 6, 7}, 1},
        {"flags of another count", [&] { sel.SetSelectedFlags(QList<bool>(3, true)); }, {4, 5, 6, 7}, 0},
        {"flags",
         [&] { sel.SetSelectedFlags({true, false, true, false, false, true, false, true}); },
         {0, 2, 5, 7},
         1},
        {"a selected entry removed", [&] { doc.DeleteEntry(2); }, {0, 4, 6}, -1},
        {"a range removed", [&] { doc.DeleteEntries(3, 2); }, {0, 4}, -1},
        {"scattered entries removed", [&] { doc.DeleteEntriesAt({0, 1}); }, {2}, -1},
        {"entries inserted before", [&] {
             // Three entries are left with the last selected; two more in front move it from 2 to
             // 4.
             const auto [texts, times, dialogs] = entries(2);
             doc.InsertEntries(0, texts, times, dialogs);
         }, {4}, -1},
        {"all", [&] { sel.SelectAll(); }, {0, 1, 2, 3, 4}, 1},
        {"none", [&] { sel.ClearListBoxSelect(); }, {}, 1},
        {"none again", [&] { sel.ClearListBoxSelect(); }, {}, 0},
        {"all, then the entries replaced", [&] {
             // Everything is selected first, so that flags or a count surviving the replacement
             // would be noticed.
             sel.SelectAll();
             const auto [texts, times, dialogs] = entries(3);
             doc.SetEntries(texts, times, dialogs);
         }, {}, -1},
    };
    for (const Step& step : steps) {
        told = 0;
        step.run();
        EXPECT_EQ(sel.SelectedIndexes(), step.selected) << step.what;
        // Compares the running count with the indexes, which catches a count that drifts although
        // the flags are right.
        EXPECT_EQ(sel.SelCount(), step.selected.size()) << step.what;
        if (step.signals >= 0) {
            EXPECT_EQ(told, step.signals) << step.what;
        }
    }
}

} // namespace
