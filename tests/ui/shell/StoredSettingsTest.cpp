// The stored settings as the next start shows them: each row puts values in
// the settings store, the program is put together and shown as main() does,
// and the window (its panes, marks and menus) shows what was stored.
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/WindowLook.h"
#include "ui/shell/WindowPel.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

// One value to store before the start. The alternative held in Value picks the write call in the
// test body: 0 goes through WriteInteger, false through WriteBool and a QString through
// WriteString, so a row must spell its literal in the type the setting is stored as.
struct StoredValue {
    const char* Key; // below "Software\Lumetra\"
    const char* Name;
    std::variant<int, bool, QString> Value;
};

// What serves twice: as the trace of a failing row and, cleaned of punctuation, as part of its
// test name. Shown runs only after every entry of Values is stored and the window stands.
struct StoredSettingCase {
    const char* What;
    QList<StoredValue> Values;
    // What the window shows; empty when it shows it.
    std::function<QString(TMainForm&)> Shown;
};

// Finds a widget by type and object name together, and gives null when either does not match. The
// callers dereference the result at once, so a row may only name widgets the started window holds.
template <class T>
T* Child(TMainForm& W, const char* Name)
{
    return W.findChild<T*>(QLatin1String(Name));
}

EntryListView& List(TMainForm& W)
{
    return *Child<EntryListView>(W, "SubTitleBrowListBox");
}

// Turns a check into the answer Shown gives: empty when it holds, otherwise what was seen. Seen
// must have some text, since an empty one reads as a pass. It is built before the call, even when
// the check holds.
QString Expect(bool Holds, const QString& Seen)
{
    return Holds ? QString() : Seen;
}

// Passes only if the pane and the menu mark agree with the stored value, so a text aligned without
// its mark, or a mark without its alignment, fails alike.
QString AlignmentShown(TMainForm& W, Qt::Alignment Wanted, const char* Action)
{
    auto* pane = W.findChild<EntryEditorPane*>();
    // The mask drops the vertical flags, so a pane that also reports AlignVCenter still compares
    // equal to a bare AlignHCenter.
    const Qt::Alignment shown = pane->EditorAlignment() & Qt::AlignHorizontal_Mask;
    return Expect(shown == Wanted && W.action(QLatin1String(Action))->isChecked(),
                  QStringLiteral("alignment %1, %2 checked %3")
                      .arg(int(shown))
                      .arg(QLatin1String(Action))
                      .arg(W.action(QLatin1String(Action))->isChecked()));
}

// The empty answer for a match lets callers join several marks with + or test one with isEmpty().
QString MarkShown(TMainForm& W, const char* Action, bool Checked)
{
    return Expect(W.action(QLatin1String(Action))->isChecked() == Checked, QStringLiteral("mark not as stored"));
}

// Built on the first call and kept, because gtest asks for the size and the names while it
// registers the tests, before any test body runs. The lambdas may therefore touch widgets only
// when called. A row's position is its test parameter, so a row put in the middle renumbers those
// after it.
const QList<StoredSettingCase>& Cases()
{
    static const QList<StoredSettingCase> cases = {
        {"Alignment 0: the editor's text centred",
         {{"Settings", "Alignment", 0}},
         [](TMainForm& W) { return AlignmentShown(W, Qt::AlignHCenter, "Action_EditorCenter"); }},
        {"Alignment 2: the editor's text at the right",
         {{"Settings", "Alignment", 2}},
         [](TMainForm& W) { return AlignmentShown(W, Qt::AlignRight, "Action_EditorRight"); }},
        {"hScrollBar off: the list keeps no horizontal extent",
         {{"Settings", "hScrollBar", false}},
         [](TMainForm& W) {
             return Expect(!List(W).Options().Scroll && !W.action(QStringLiteral("Action_Scroll"))->isChecked(),
                           QStringLiteral("scroll on"));
         }},
        {"ShowNumber and ShowTabLine off: the list without numbers and grid lines",
         {{"Settings", "ShowNumber", false}, {"Settings", "ShowTabLine", false}},
         [](TMainForm& W) {
             const EntryListOptions& o = List(W).Options();
             return Expect(!o.ViewLineNum && !o.ViewListLines && MarkShown(W, "Action_ViewLineNum", false).isEmpty(),
                           QStringLiteral("numbers %1, lines %2").arg(o.ViewLineNum).arg(o.ViewListLines));
         }},
        {"StatusBar off: no status bar",
         {{"Settings", "StatusBar", false}},
         [](TMainForm& W) { return Expect(!W.statusBar()->isVisible(), QStringLiteral("status bar shown")); }},
        {"SplitterV on: the pages beside the list",
         {{"Settings", "SplitterV", true}},
         [](TMainForm& W) {
             // A QSplitter with horizontal orientation lays its children side by side;
             // Qt::Vertical would stack them.
             return Expect(Child<QSplitter>(W, "MainSplitter")->orientation() == Qt::Horizontal,
                           QStringLiteral("stacked"));
         }},
        {"TraceTime and ShowOSD off: their marks",
         {{"Settings", "TraceTime", false}, {"Media Player", "ShowOSD", false}},
         [](TMainForm& W) {
             // The joined text is empty only when both marks are off, so either one left on fails
             // the row.
             return MarkShown(W, "Action_TraceTime", false) + MarkShown(W, "Action_ShowOSD", false);
         }},
        {"the list's and the editor's colors",
         {{"Settings", "ViewBackColor", 0x0000FF},
          {"Settings", "EditBackColor", 0x00FF00},
          {"Settings", "TabLineColor", 0x123456},
          {"Settings", "EditScriptColor", 0xFF0000}},
         [](TMainForm& W) {
             // Stored colors keep red in the lowest byte: 0x0000FF must show as red, 0x00FF00 as
             // green and 0xFF0000 as blue. A reader that took them as RRGGBB would swap the list's
             // red for blue.
             const QColor list = List(W).palette().color(QPalette::Base);
             const QColor edit = Child<QTextEdit>(W, "SubTitleRichEdit")->palette().color(QPalette::Base);
             // The option holds the color with its outer bytes exchanged: 0x123456 stored becomes
             // 0x563412. Three different bytes make a missing or doubled exchange visible, which
             // the pure green above could not.
             const bool lines = List(W).Options().TabLineColor == 0x563412;
             const bool code = W.findChild<EntryEditorPane*>()->EditScriptColor() == QColor(Qt::blue);
             return Expect(list == QColor(Qt::red) && edit == QColor(Qt::green) && lines && code,
                           QStringLiteral("list %1, editor %2, lines %3, code %4")
                               .arg(list.name(), edit.name())
                               .arg(lines)
                               .arg(code));
         }},
        {"the two fonts and the list's line spacing",
         {{"EditFont", "Size", 20}, {"ViewFont", "Size", 15}, {"ViewFont", "LineSpacing", 7}},
         [](TMainForm& W) {
             // Sizes are compared in points; pointSize() gives -1 for a font set in pixels, which
             // would fail here.
             const int edit = Child<QTextEdit>(W, "SubTitleRichEdit")->font().pointSize();
             const int list = List(W).font().pointSize();
             return Expect(edit == 20 && list == 15 && List(W).Options().LineOffset == 7,
                           QStringLiteral("editor %1 pt, list %2 pt, spacing %3")
                               .arg(edit)
                               .arg(list)
                               .arg(List(W).Options().LineOffset));
         }},
        {"the window style",
         {{"WindowStyle", "WindowStyle", QStringLiteral("Light")}},
         [](TMainForm& W) { return Expect(W.look().AppliedStyle() == QLatin1String("Light"), W.look().AppliedStyle()); }},
        {"the window's opacity",
         {{"Settings", "MainFormPel", 150}},
         [](TMainForm& W) {
             // A fade begun by the first activation ends where it waits.
             (void)QTest::qWaitFor([&] { return !W.pel().FadeRunning(); }, 3000);
             // 150 of 255 is about 0.588. The tolerance of 0.01 covers a rounding step of 1/255,
             // about 0.004. If the wait above runs out, the check still runs and reports the
             // opacity reached by then.
             return Expect(qAbs(W.windowOpacity() - 150 / 255.0) < 0.01, QString::number(W.windowOpacity()));
         }},
        {"the window's place and size",
         {{"Settings", "Left", 20}, {"Settings", "Top", 40}, {"Settings", "Width", 760}, {"Settings", "Height", 650}},
         [](TMainForm& W) {
             // The client area's place, inside the frame.
             const QRect client = W.geometry();
             return Expect(client == QRect(20, 40, 760, 650), QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(client.x())
                                                                  .arg(client.y())
                                                                  .arg(client.width())
                                                                  .arg(client.height()));
         }},
        {"ReOpenListCount 5: five places for recent files",
         {{"OpenFiles", "ReOpenListCount", 5}},
         [](TMainForm& W) {
             // actions() counts hidden items too, so the five places count although the row stores
             // no recent file to fill them.
             const int items = int(Child<QMenu>(W, "ReOpenAdvSub")->actions().size());
             return Expect(items == 5, QString::number(items));
         }},
        {"a stored shortcut",
         {{"HotKey\\General", "Action_Save", QStringLiteral("Ctrl+Alt+S")}},
         [](TMainForm& W) {
             // Compared as key sequences, so the spelling of the stored text does not matter, only
             // the keys it names.
             const QKeySequence key = W.action(QStringLiteral("Action_Save"))->shortcut();
             return Expect(key == QKeySequence(QStringLiteral("Ctrl+Alt+S")), key.toString());
         }},
        {"Language 0x404: traditional captions",
         {{"Settings", "Language", 0x0404}},
         [](TMainForm& W) {
             // One caption stands for the language here, compared whole, with the & that marks its
             // access key.
             const QString text = W.action(QStringLiteral("Action_Undo"))->text();
             return Expect(text == U("復原(&U)"), text);
         }},
    };
    return cases;
}

// The parameter is a row's index in Cases(), not the row itself. Each test gets a fresh folder, so
// no row sees what another stored.
class StoredSettingsTest : public ::testing::TestWithParam<int> {
protected:
    QTemporaryDir config;
    // Declared after config, whose path it takes: members are destroyed in reverse, so the scope
    // ends while the folder still exists.
    RegistryFolderScope store{config.path()};
};

TEST_P(StoredSettingsTest, TheComposedWindowShowsWhatWasStored)
{
    // Range(0, size) leaves out its upper end, so the index always names a row.
    const StoredSettingCase& c = Cases().at(GetParam());
    SCOPED_TRACE(c.What);
    Registry reg;
    for (const StoredValue& v : c.Values) {
        // The key is opened anew for each value because one row may span several: the TraceTime
        // row writes below Settings and then below Media Player. A failure leaves the test before
        // any window is made.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Lumetra\\") + QLatin1String(v.Key), true));
        // get_if matches the exact alternative, so a bool is not taken for an int. The last branch
        // can call std::get without a check, as only QString is left.
        if (const int* i = std::get_if<int>(&v.Value))
            reg.WriteInteger(QLatin1String(v.Name), *i);
        else if (const bool* b = std::get_if<bool>(&v.Value))
            reg.WriteBool(QLatin1String(v.Name), *b);
        else
            reg.WriteString(QLatin1String(v.Name), std::get<QString>(v.Value));
    }
    reg.CloseKey();
    // The mouse is elsewhere (an earlier test may have left it over where
    // the window opens): a translucent window under it would fade in.
    QCursor::setPos(QPoint(-1000, -1000));
    // Started only after all values are written and the key is closed, since the window has to
    // pick them up as it is put together.
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    // A null QString equals an empty one, and on a mismatch gtest prints the text that Shown
    // returned.
    EXPECT_EQ(c.Shown(*w), QString());
}

// gtest accepts only letters, digits and underscores in these names and wants them unique. Each
// run of other characters becomes one underscore and the index goes in front: row 0 is named
// 0_Alignment_0_the_editor_s_text_centred.
INSTANTIATE_TEST_SUITE_P(EachStoredSetting, StoredSettingsTest, ::testing::Range(0, int(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             QString name = QString::fromLatin1(Cases().at(Info.param).What);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return QStringLiteral("%1_%2").arg(Info.param).arg(name).toStdString();
                         });

// A settings file the program cannot use is told over the window once it
// has shown, not in a box of its own before any window is there: a damaged
// one (kept aside) and one far too large (left as it is).
TEST(StoredSettingsNotice, ASettingsFileThatCannotBeUsedIsToldOnceTheWindowHasShown)
{
    // Size 0 keeps the file as long as Bytes; any larger value stretches it to that length, here 5
    // * 1048576 = 5242880 bytes. Said is a part of the message, so the rest of its wording may
    // change.
    const struct {
        const char* What;
        QByteArray Bytes;
        qint64 Size;
        const char* Said;
    } cases[] = {
        {"damaged", "{ not json", 0, "已损坏"},
        {"too large", QByteArray(), qint64(5) << 20, "无法读取"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir config;
        RegistryFolderScope store{config.path()};
        // Asked for once the scope above is in place, so the name belongs to this round's folder.
        QFile file(Registry::StoreFileName(HKEY_CURRENT_USER));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        if (c.Size > 0)
            ASSERT_TRUE(file.resize(c.Size));
        // Closed before the start, so that buffered bytes are on disk when the program reads the
        // file.
        file.close();
        // Each box: its text, and whether it came over the shown window.
        QStringList told;
        // Can only turn false, and stays true when no box comes at all; the check for exactly one
        // message below is what rules that out.
        bool overTheWindow = true;
        const MsgBoxHandler previous =
            SetMsgBoxHandler([&](QObject* Owner, const QString&, int, const QString& Text) {
                // The cast gives null for a missing owner or one of another class, and either
                // counts as not over the window.
                auto* window = qobject_cast<TMainForm*>(Owner);
                overTheWindow = overTheWindow && window && window->isVisible();
                told << Text;
                return int(IDOK);
            });
        auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
        // Put back right after the start, because the handler refers to locals of this round. The
        // message must therefore come while StartMainForm runs.
        SetMsgBoxHandler(previous);
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.Said))) << told[0].toStdString();
        EXPECT_TRUE(overTheWindow);
    }
}

} // namespace
