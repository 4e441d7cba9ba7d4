// Every window of the program on a 1366×768 screen (the test program runs
// on one of that size for these cases, see tests/CMakeLists.txt): each
// command of the action table is run on a script and on a lyric file, and
// each window it opens, and those its buttons open in turn, must lie inside
// the screen's available area with every button reachable. The dialog
// classes are read from the sources, so a new dialog that no command opens
// here is not forgotten.
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/Registry.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QSize kSmallScreen(1366, 768);

bool OnTheSmallScreen()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->geometry().size() == kSmallScreen;
}

QRect GlobalRect(const QWidget* W)
{
    return QRect(W->mapToGlobal(QPoint(0, 0)), W->size());
}

// Whether W can be reached: it lies inside each widget around it up to its
// window, and the window's area inside Screen. Inside a scroll area it is
// reached by scrolling, so then the scroll area itself must be reachable.
bool Reachable(const QWidget* W, const QRect& Screen)
{
    const QRect r = GlobalRect(W);
    for (const QWidget* p = W->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(W))
            return Reachable(area, Screen);
        if (!GlobalRect(p).contains(r))
            return false;
        if (p->isWindow())
            break;
    }
    return Screen.contains(r);
}

// The unreachable visible buttons of Window, by their text or name.
QStringList UnreachableButtons(QWidget* Window, const QRect& Screen)
{
    QStringList bad;
    for (QAbstractButton* b : Window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != Window)
            continue;
        if (!Reachable(b, Screen))
            bad << (b->text().isEmpty() ? b->objectName() : b->text()) + QStringLiteral(" @") +
                       QString::number(GlobalRect(b).x()) + QLatin1Char(',') + QString::number(GlobalRect(b).y());
    }
    return bad;
}

// Window fits the available area of its screen, and so does every button on
// each page of its tab controls.
void ExpectFits(QWidget* Window, const QString& Via)
{
    const QScreen* screen = Window->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    const QString name = QString::fromLatin1(Window->metaObject()->className()) + QStringLiteral(" (") + Via +
                         QStringLiteral(")");
    const QRect frame = Window->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << name.toStdString() << " at " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
    QStringList bad = UnreachableButtons(Window, area);
    for (QTabWidget* tabs : Window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            bad << UnreachableButtons(Window, area);
        }
        tabs->setCurrentIndex(shown);
    }
    bad.removeDuplicates();
    EXPECT_TRUE(bad.isEmpty()) << name.toStdString() << ": " << bad.join(QStringLiteral("; ")).toStdString();
}

// The classes of the program's dialogs, from the headers of src/ui.
QStringList DialogClassesInSources()
{
    QStringList classes;
    const QRegularExpression re(QStringLiteral(R"(class\s+(\w+)\s*:\s*public\s+(?:DialogForm|QDialog)\b)"));
    QDirIterator it(QStringLiteral(LUMETRA_SOURCE_DIR "/ui"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();)
            classes << m.next().captured(1);
    }
    classes.removeAll(QStringLiteral("DialogForm"));
    classes.sort();
    return classes;
}

// Looks at every window a step opens, as it shows (also while the step
// waits for a modal or a tool window): each is checked once, then closed.
class WindowSweep : public QObject {
public:
    // Opens the windows a window's buttons open (by class: the button's
    // object name or text).
    QHash<QString, QStringList> Openers;
    QSet<QString> Seen;

    void Run(const QString& Via, const std::function<void()>& Step)
    {
        via_ = Via;
        before_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before_.insert(w);
        active_ = true;
        arm();
        Step();
        testsupport::Settle();
        // Windows the step left open.
        while (QWidget* w = nextWindow())
            if (!handle(w))
                break;
        active_ = false;
        testsupport::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    static bool isWindowKind(const QWidget* W)
    {
        const Qt::WindowType t = W->windowType();
        return t == Qt::Window || t == Qt::Dialog || t == Qt::Tool || t == Qt::Sheet;
    }
    void arm()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }
    // The window to look at: a modal one, else a new one.
    QWidget* nextWindow() const
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && isWindowKind(w) && !before_.contains(w))
                return w;
        return nullptr;
    }
    void poll()
    {
        if (!active_)
            return;
        // A fresh timer watches while this window's buttons run windows of
        // their own (a timer is not fired again inside its own handler).
        arm();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (QWidget* w = nextWindow())
            handle(w);
    }
    // Checks W the first time, asks it to close, and makes it go when it
    // stays; false when it cannot be made to go.
    bool handle(QWidget* W)
    {
        // Tracked while shown, by guarded pointers: a dialog made on the
        // stack may take the place of an earlier one, and a window kept
        // hidden between uses shows again.
        polls_.removeIf([](const auto& P) { return !P.first || !P.first->isVisible(); });
        auto known = std::find_if(polls_.begin(), polls_.end(), [W](const auto& P) { return P.first == W; });
        if (known == polls_.end()) {
            polls_.append({QPointer<QWidget>(W), 0});
            known = polls_.end() - 1;
        }
        const int polls = ++known->second;
        if (polls == 1) {
            visit(W);
            if (auto* d = qobject_cast<QDialog*>(W))
                d->reject();
            else
                W->close();
        }
        else if (polls == 50) {
            ADD_FAILURE() << W->metaObject()->className() << " (" << via_.toStdString() << ") does not close";
            if (auto* d = qobject_cast<QDialog*>(W))
                d->done(QDialog::Rejected);
            W->hide();
        }
        return polls <= 50;
    }
    void visit(QWidget* W)
    {
        const QString cls = QString::fromLatin1(W->metaObject()->className());
        Seen.insert(cls);
        ExpectFits(W, via_);
        const QString via = via_;
        for (const QString& button : Openers.value(cls)) {
            for (QAbstractButton* b : W->findChildren<QAbstractButton*>()) {
                if ((b->objectName() == button || b->text() == button) && b->isEnabled()) {
                    via_ = via + QStringLiteral(" → ") + button;
                    b->click();
                    testsupport::Settle();
                    break;
                }
            }
        }
        via_ = via;
    }

    QString via_;
    bool active_ = false;
    QSet<QWidget*> before_;
    QList<QPair<QPointer<QWidget>, int>> polls_;
};

// Message boxes answer as a careful user would: no, cancel, OK.
int CarefulAnswer(QObject*, const QString&, int Flags, const QString&)
{
    switch (Flags & 15) {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

class DialogScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnTheSmallScreen())
            GTEST_SKIP() << "runs on its 1366x768 screen (ctest: tests_ui_1366x768)";
        previous_ = SetMsgBoxHandler(CarefulAnswer);
    }
    void TearDown() override
    {
        w.reset();
        if (OnTheSmallScreen())
            SetMsgBoxHandler(std::move(previous_));
    }
    void Start(const QString& Fixture)
    {
        file = files.filePath(Fixture);
        ASSERT_TRUE(QFile::copy(testsupport::FixturePath(Fixture), file));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), file});
        Editor& ed = w->editor();
        ed.Doc.Selection.SetItemIndex(0);
        for (int i = 0; i < ed.Doc.Count(); ++i)
            ed.Doc.Selection.SetSelected(i, true);
        testsupport::Settle();
    }
    // Runs every available command but those that end the program.
    void SweepCommands(WindowSweep& Sweep)
    {
        const QSet<QString> skipped{QStringLiteral("Action_Exit")};
        QStringList names;
        for (const Action* a : w->editor().Actions.Actions())
            names << a->Name;
        names.sort();
        for (const QString& name : names) {
            if (skipped.contains(name) || !w)
                continue;
            w->editor().Actions.UpdateAll();
            const Action* a = w->editor().Actions.Find(name);
            QAction* q = w->action(name);
            if (!a || !a->Available() || !q || !q->isEnabled())
                continue;
            // SWEEP_TRACE=1 names each command as it runs (to find one that hangs).
            if (qEnvironmentVariableIsSet("SWEEP_TRACE"))
                fprintf(stderr, "SWEEP %s\n", qPrintable(name));
            Sweep.Run(name, [q] { q->trigger(); });
        }
    }

    QTemporaryDir config, files;
    RegistryFolderScope store{config.path()};
    QString file;
    std::unique_ptr<TMainForm> w;
    MsgBoxHandler previous_;
};

// Dialogs no command opens on these two files, each for its reason; any
// other dialog class must be opened by the sweep.
const QStringList kNotReachedHere = {
    // Played media: its properties, the karaoke recorder, its count-down
    // and fill-style windows.
    QStringLiteral("MediaPropertiesDialog"), QStringLiteral("TKalaOkForm"), QStringLiteral("TCountDownForm"),
    QStringLiteral("TKalaOkStyleForm"),
    // A file of the other language, chosen in a file dialog.
    QStringLiteral("TAutoBilingualForm"), QStringLiteral("TManMageForm"), QStringLiteral("TManualBilingualForm"),
    // The report of a batch run; the mirror choice of the update check.
    QStringLiteral("TBatchEndForm"), QStringLiteral("TSelProxyForm"),
    // Asked in the middle of a command: the times of a range taken from
    // the film, merging overlaps, mixed text in a conversion.
    QStringLiteral("TInputTimeForm"), QStringLiteral("TMergeOverForm"), QStringLiteral("TMixConfirmForm"),
};

TEST_F(DialogScreenFit, EveryWindowAndButtonLiesOnA1366x768Screen)
{
    WindowSweep sweep;
    // Windows opened from other windows.
    sweep.Openers[QStringLiteral("TBatchForm")] = {QStringLiteral("CmdCheckBox"), QStringLiteral("CmdButton")};
    sweep.Openers[QStringLiteral("TStyleEditForm")] = {QStringLiteral("PrimaryColourPanel")};
    Start(QStringLiteral("entry_panes.ass"));
    ExpectFits(w.get(), QStringLiteral("main window"));
    SweepCommands(sweep);
    w.reset();
    Start(QStringLiteral("tags.lrc"));
    SweepCommands(sweep);
    QStringList missed;
    for (const QString& cls : DialogClassesInSources())
        if (!sweep.Seen.contains(cls) && !kNotReachedHere.contains(cls))
            missed << cls;
    EXPECT_TRUE(missed.isEmpty()) << "not opened: " << missed.join(QStringLiteral(", ")).toStdString();
}

// The override-code editor opened after its small layout (scale and move
// the selected lines) keeps its remembered corner only as far as its full
// layout still fits.
TEST_F(DialogScreenFit, ALayoutRememberedFromTheSmallFormDoesNotPushTheFullOneOffA1366x768Screen)
{
    Start(QStringLiteral("entry_panes.ass"));
    WindowSweep sweep;
    for (const char* name : {"Action_MoveSel", "Action_ModifyCmd", "Action_MoveSel", "Action_ModifyCmd"}) {
        w->editor().Actions.UpdateAll();
        QAction* q = w->action(QString::fromLatin1(name));
        ASSERT_TRUE(q && q->isEnabled()) << name;
        sweep.Run(QString::fromLatin1(name), [q] { q->trigger(); });
    }
}

} // namespace
