// Range inserts and removals give what inserting or removing the same
// entries one at a time gives: the lists, the selection, the current entry,
// the top row, the search hits and the other events' places, over every
// removal set of a small document and every current entry.
#include "core/Document.h"

#include <gtest/gtest.h>

namespace {

struct State {
    QStringList Texts, Times, Dialogs, Search;
    QList<int> Selected;
    QList<int> OtherPlaces;
    int Current = -1;
    int Top = 0;
    bool operator==(const State&) const = default;
};

State Of(const Document& Doc)
{
    return {Doc.Items(),
            Doc.TimeList(),
            Doc.ScriptDialogList(),
            Doc.SearchList,
            Doc.Selection.SelectedIndexes(),
            Doc.OtherEventsPlaces(),
            Doc.Selection.ItemIndex(),
            Doc.Selection.TopIndex()};
}

std::string Show(const State& S)
{
    const auto numbers = [](const QList<int>& List) {
        QStringList out;
        for (int i : List)
            out << QString::number(i);
        return out.join(u',');
    };
    return (S.Texts.join(u',') + QStringLiteral(" | hits ") + S.Search.join(u',') + QStringLiteral(" | sel ") +
            numbers(S.Selected) + QStringLiteral(" | others ") + numbers(S.OtherPlaces) +
            QStringLiteral(" | cur %1 top %2").arg(S.Current).arg(S.Top))
        .toStdString();
}

const int kCount = 6;

// Six entries (entries 0, 2, 3 and 5 selected), search hits on every entry
// plus lines that name none, an other-event line before every entry (two
// before the first) and one after the last, the given current entry and top
// row.
const QList<int> kOtherPlaces = {0, 0, 1, 2, 3, 4, 5, 6};

void Fill(Document& Doc, int Current, int Top)
{
    QStringList texts, times, dialogs;
    for (int i = 0; i < kCount; ++i) {
        texts << QStringLiteral("t%1").arg(i);
        times << QStringLiteral("00:00:0%1,000 --> 00:00:0%1,500").arg(i);
        dialogs << QStringLiteral("Dialogue: %1").arg(i);
    }
    Doc.SetEntries(texts, times, dialogs);
    QStringList others;
    for (int place : kOtherPlaces)
        others << QStringLiteral("Comment: before %1").arg(place);
    Doc.SetOtherEventsList(others, kOtherPlaces);
    Doc.SearchList = {"5", "0", "3", "x", "-1", "9", "2", "1", "4"};
    for (int i : {0, 2, 3, 5})
        Doc.Selection.SetSelected(i, true);
    Doc.Selection.SetItemIndex(Current);
    Doc.Selection.SetTopIndex(Top);
}

const QList<int> kCurrents = {-1, 0, 1, 2, 3, 4, 5};
const QList<int> kTops = {0, 2, 5};

} // namespace

TEST(DocumentRanges, RemovingAnySetAtOnceEqualsRemovingOneByOne)
{
    for (int mask = 1; mask < (1 << kCount); ++mask) {
        QList<int> removed;
        for (int i = 0; i < kCount; ++i) {
            if (mask & (1 << i))
                removed << i;
        }
        for (int current : kCurrents) {
            for (int top : kTops) {
                Document one, all;
                Fill(one, current, top);
                Fill(all, current, top);
                for (qsizetype k = removed.size() - 1; k >= 0; --k)
                    ASSERT_TRUE(one.DeleteEntry(removed[k]));
                ASSERT_TRUE(all.DeleteEntriesAt(removed));
                EXPECT_EQ(Of(all), Of(one)) << "mask " << mask << " cur " << current << " top " << top << "\n"
                                            << Show(Of(all)) << "\n"
                                            << Show(Of(one));
            }
        }
    }
}

TEST(DocumentRanges, RemovingAndInsertingARangeEqualsOneByOne)
{
    for (int first = 0; first < kCount; ++first) {
        for (int count = 1; first + count <= kCount; ++count) {
            for (int current : kCurrents) {
                for (int top : kTops) {
                    Document one, all;
                    Fill(one, current, top);
                    Fill(all, current, top);
                    for (int c = first + count - 1; c >= first; --c)
                        ASSERT_TRUE(one.DeleteEntry(c));
                    ASSERT_TRUE(all.DeleteEntries(first, count));
                    EXPECT_EQ(Of(all), Of(one)) << "remove " << first << "+" << count << "\n"
                                                << Show(Of(all)) << "\n"
                                                << Show(Of(one));
                }
            }
        }
    }
    for (int at = 0; at <= kCount; ++at) {
        for (int count = 0; count <= 3; ++count) {
            for (int current : kCurrents) {
                Document one, all;
                Fill(one, current, 2);
                Fill(all, current, 2);
                QStringList texts, times, dialogs;
                for (int j = 0; j < count; ++j) {
                    texts << QStringLiteral("new%1").arg(j);
                    times << QStringLiteral("00:01:0%1,000 --> 00:01:0%1,500").arg(j);
                    dialogs << QStringLiteral("Dialogue: new%1").arg(j);
                    ASSERT_TRUE(one.InsertEntry(at + j, texts[j], times[j], dialogs[j]));
                }
                ASSERT_TRUE(all.InsertEntries(at, texts, times, dialogs));
                EXPECT_EQ(Of(all), Of(one)) << "insert " << count << " at " << at << "\n"
                                            << Show(Of(all)) << "\n"
                                            << Show(Of(one));
            }
        }
    }
}

// An other-event line stays before the entry it stood before; when that
// entry goes, before the next one that stays (or after the last); entries
// inserted at its place go in front of it.
TEST(DocumentRanges, OtherEventsKeepTheirPlaceAmongTheEntries)
{
    // The entry an other-event line stands before, by its text ("end" after the last).
    const auto before = [](const Document& Doc) {
        QStringList out;
        for (int place : Doc.OtherEventsPlaces())
            out << (place < Doc.Count() ? Doc.Items().at(place) : QStringLiteral("end"));
        return out;
    };
    for (int mask = 1; mask < (1 << kCount); ++mask) {
        Document doc;
        Fill(doc, -1, 0);
        QList<int> removed;
        QStringList expected;
        for (int i = 0; i < kCount; ++i) {
            if (mask & (1 << i))
                removed << i;
        }
        for (int place : kOtherPlaces) {
            int next = place;
            while (removed.contains(next))
                ++next;
            expected << (next < kCount ? QStringLiteral("t%1").arg(next) : QStringLiteral("end"));
        }
        ASSERT_TRUE(doc.DeleteEntriesAt(removed));
        EXPECT_EQ(before(doc), expected) << "mask " << mask;
    }
    for (int at = 0; at <= kCount; ++at) {
        Document doc;
        Fill(doc, -1, 0);
        const QStringList expected = before(doc);
        ASSERT_TRUE(doc.InsertEntries(at, {QStringLiteral("n0"), QStringLiteral("n1")}, {QString(), QString()},
                                      {QString(), QString()}));
        ASSERT_TRUE(doc.InsertNullRow(at, -1, QString(), false, QString()));
        EXPECT_EQ(before(doc), expected) << "insert at " << at;
    }
}
