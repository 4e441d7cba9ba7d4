// The override-code editor's panels in the running program: the number
// controls take only their characters and bind the slider, a font of
// several names is one entry, the English font names box is a change where
// a save writes other names (as the style editor's is), every layout fits a
// small screen, and a point picked on the film becomes the position.
#include "ui/script/ModifyFormFixture.h"

#include "common/FakePlayer.h"
#include "common/ScriptedHost.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/ShellCommands.h"
#include "editor/VideoOverlay.h"
#include "platform/FontEnumerator.h"
#include "script/FontNameTable.h"
#include "ui/script/StyleEditForm.h"
#include "shell/Composition.h"
#include "shell/ProgramLocale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QtTest/QTest>

// The number controls refuse what their value cannot take and bind the
// slider when entered; the locked scale keeps both percentages equal; a
// double click on the font group opens the font dialog.
TEST_F(ModifyFormTest, InputControlsFilterKeysAndBindTheSliderWhenEntered)
{
    Current(1);
    TModifyForm* f = Open(QStringLiteral("Action_MoveSel"));
    ASSERT_NE(f, nullptr);
    const struct {
        const char* control;
        char key;
        bool taken;
    } keys[] = {
        {"XMoveEdit", '-', true},   {"XMoveEdit", 'a', false},       {"XScaleEdit", '-', false},
        {"XScaleEdit", '5', true},  {"AccSpeedEdit", '-', false},    {"SideLineWidthEdit", 'x', false},
        {"SideLineWidthEdit", '.', true},
    };
    for (const auto& k : keys) {
        auto* e = f->findChild<QLineEdit*>(QLatin1String(k.control));
        ASSERT_NE(e, nullptr) << k.control;
        e->clear();
        QTest::keyClick(e, k.key);
        EXPECT_EQ(e->text() == QString(QLatin1Char(k.key)), k.taken) << k.control << " " << k.key;
    }
    // Entering a control binds the slider to it; the size box through its edit too.
    for (QWidget* entered : std::initializer_list<QWidget*>{f->a_MovingPanel->YMoveEdit,
                                                            f->b_ParPanel->SizeComboBox->lineEdit()}) {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(entered, &in);
        QWidget* bound = entered == f->a_MovingPanel->YMoveEdit ? entered : f->b_ParPanel->SizeComboBox;
        EXPECT_EQ(f->BoundControl(), bound) << entered->objectName().toStdString();
    }
    f->a_MovingPanel->LockCheckBox->setChecked(true);
    f->a_MovingPanel->XScaleEdit->clear();
    QTest::keyClicks(f->a_MovingPanel->XScaleEdit, QStringLiteral("150"));
    EXPECT_EQ(f->a_MovingPanel->YScaleEdit->text(), QStringLiteral("150"));
    EXPECT_TRUE(f->g_ButtonsPanel->AppllyButton->isEnabled());

    f->SetRange(2);
    testsupport::Settle();
    int asked = 0;
    f->RunFontDialog = [&asked](QWidget*, StyleFontChoice&) {
        ++asked;
        return false;
    };
    auto* fontGroup = f->findChild<QGroupBox*>(QStringLiteral("FonTGroupBox"));
    ASSERT_NE(fontGroup, nullptr);
    QTest::mouseDClick(fontGroup, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(asked, 1);
}

// A file naming its style's font in English: clearing the English font
// names box means a save writes the Chinese name, so the document is a
// change to save, whichever window cleared it and however the window was
// left; ticked again it is none. The save writes the Chinese name.
TEST_F(ModifyFormTest, TheEnglishFontNamesBoxIsAChangeWhereASaveWritesOtherNames)
{
    if (!FontInstalled(QStringLiteral("WenQuanYi Zen Hei")))
        GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
    struct LcidBack {
        ~LcidBack() { SetFontNameDefaultLcid(0); }
    } back;
    SetFontNameDefaultLcid(2052);
    const QString named = files.filePath(QStringLiteral("stylefont.ass"));
    const auto status = [this] {
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("修改")))
                return l->text().trimmed();
        return QString();
    };
    const struct {
        const char* window;
        const char* action;
        std::function<QWidget*()> find;
        std::function<QCheckBox*(QWidget*)> box;
        std::function<QPushButton*(QWidget*)> cancel;
    } windows[] = {
        {"override-code editor", "Action_ModifyCmd", [this] { return static_cast<QWidget*>(form()); },
         [](QWidget* F) { return static_cast<TModifyForm*>(F)->b_ParPanel->UseEnFontNameCheckBox; },
         [](QWidget* F) { return static_cast<TModifyForm*>(F)->g_ButtonsPanel->CancelButton; }},
        {"style editor", "Action_ScriptCmd", [this] { return static_cast<QWidget*>(w->findChild<TStyleEditForm*>()); },
         [](QWidget* F) { return static_cast<TStyleEditForm*>(F)->UseEnFontNameCheckBox; },
         [](QWidget* F) { return static_cast<TStyleEditForm*>(F)->CancelButton; }},
    };
    for (const auto& k : windows) {
        SCOPED_TRACE(k.window);
        w.reset();
        QFile::remove(named);
        ASSERT_TRUE(testsupport::WriteBytes(
            named, "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                   "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                   "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                   "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                   "Style: Cn,WenQuanYi Zen Hei,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,"
                   "0,0,1,2,2,2,10,10,10,1\r\n\r\n[Events]\r\n"
                   "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                   "Dialogue: 0,0:00:01.00,0:00:02.00,Cn,,0,0,0,,一行字幕\r\n"));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), named});
        ASSERT_EQ(ed().Doc.Count(), 1);
        // As a first start has it (the case before stored its last choice).
        ed().UseEnFontName = 1033;
        ASSERT_FALSE(DocumentChanged(ed()));
        Current(0);
        // Cleared, ticked again and cleared once more, each time left with 取消.
        for (const bool ticked : {false, true, false}) {
            SCOPED_TRACE(ticked ? "ticked" : "cleared");
            ed().Actions.UpdateAll();
            w->action(QLatin1String(k.action))->trigger();
            testsupport::Settle();
            QPointer<QWidget> f = k.find();
            ASSERT_TRUE(f);
            ASSERT_NE(k.box(f)->isChecked(), ticked);
            k.box(f)->click();
            testsupport::Settle();
            EXPECT_EQ(ed().UseEnFontName, ticked ? 1033 : 0);
            k.cancel(f)->click();
            testsupport::Settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(f && f->isVisible());
            w->IdlePass();
            EXPECT_EQ(status(), ticked ? QStringLiteral("未修改") : QStringLiteral("已修改"));
            EXPECT_EQ(w->action(QStringLiteral("Action_Save"))->isEnabled(), !ticked);
        }
        w->action(QStringLiteral("Action_Save"))->trigger();
        testsupport::Settle();
        const QString written = QString::fromUtf8(testsupport::ReadBytes(named));
        EXPECT_TRUE(written.contains(QStringLiteral("\r\nStyle: Cn,文泉驿正黑,"))) << written.toStdString();
        w->IdlePass();
        EXPECT_EQ(status(), QStringLiteral("未修改"));
    }
}

// A font with names in several languages is one entry of the font list, in
// the script of the interface; a code naming it by another of its names
// selects that entry, and the font stays the one written.
TEST_F(ModifyFormTest, AFontOfSeveralNamesIsOneEntryInTheInterfaceScript)
{
    if (!FontInstalled(QStringLiteral("WenQuanYi Zen Hei")))
        GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
    const QStringList names = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("文泉驿正黑"),
                               QStringLiteral("文泉驛正黑")};
    const struct {
        bool traditional;
        const char* written;
        const char* shown;
    } cases[] = {
        {false, "WenQuanYi Zen Hei", "文泉驿正黑"},
        {false, "文泉驛正黑", "文泉驿正黑"},
        {true, "WenQuanYi Zen Hei", "文泉驛正黑"},
        {true, "文泉驿正黑", "文泉驛正黑"},
    };
    struct LocaleBack {
        QLocale was;
        ~LocaleBack() { QLocale::setDefault(was); }
    } back;
    for (const auto& c : cases) {
        const std::string why = std::string(c.traditional ? "traditional, " : "simplified, ") + c.written;
        QLocale::setDefault(ChineseLocale(c.traditional));
        const QString entry = QStringLiteral("{\\fn") + QString::fromUtf8(c.written) + QStringLiteral("}你好");
        ed().Doc.SetItem(3, entry);
        Current(3);
        TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
        ASSERT_NE(f, nullptr) << why;
        QComboBox* box = f->b_ParPanel->FontNameComboBox;
        QStringList listed;
        for (int i = 0; i < box->count(); ++i)
            if (names.contains(box->itemText(i)))
                listed << box->itemText(i);
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(listed.join(QStringLiteral(" | ")).toStdString(), c.shown) << why;
        EXPECT_EQ(box->currentText().toStdString(), c.shown) << why;
        EXPECT_EQ(box->currentIndex(), box->findText(shown)) << why;
        EXPECT_FALSE(f->g_ButtonsPanel->AppllyButton->isEnabled()) << why;
        // Another change keeps the font as the code named it.
        f->b_ParPanel->BoldCheckBox->click();
        testsupport::Settle();
        const QString changed = ed().Doc.Items().value(3);
        EXPECT_TRUE(changed.contains(QStringLiteral("\\b1"))) << why << ": " << changed.toStdString();
        const qsizetype at = changed.indexOf(QStringLiteral("\\fn")) + 3;
        const QString font = changed.mid(at, changed.indexOf(QRegularExpression(QStringLiteral("[\\\\}]")), at) - at);
        EXPECT_TRUE(names.contains(font)) << why << ": " << changed.toStdString();
        f->close();
        testsupport::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ed().Undo.InitUndoState();
    }
}

// Both layouts fit a 1366 x 768 screen under a desktop panel of 40 pixels,
// with a window frame of 8 by 38 pixels around them, in every mode, with
// every button inside the window.
TEST_F(ModifyFormTest, EveryLayoutFitsASmallScreenWithItsFrame)
{
    const QSize room(1366 - 8, 768 - 40 - 38);
    Current(1);
    const QString text = pane()->toPlainText();
    auto select = [&](const QString& Part) {
        QTextCursor c = pane()->textCursor();
        c.setPosition(int(text.indexOf(Part)));
        c.setPosition(int(text.indexOf(Part) + Part.size()), QTextCursor::KeepAnchor);
        pane()->setTextCursor(c);
        testsupport::Settle();
    };
    select(QStringLiteral("文字"));
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    auto fits = [&](const char* Layout) {
        testsupport::Settle();
        const QSize least = f->minimumSizeHint().expandedTo(f->minimumSize());
        EXPECT_LE(least.width(), room.width()) << Layout;
        EXPECT_LE(least.height(), room.height()) << Layout;
        for (QPushButton* b : f->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            const QRect inForm(b->mapTo(f, QPoint(0, 0)), b->size());
            EXPECT_TRUE(f->rect().contains(inForm)) << Layout << ": " << b->text().toStdString();
        }
    };
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::TextSelection);
    fits("text selection");
    select(QStringLiteral("b0}文"));  // starts inside a code: the error line shows
    ASSERT_TRUE(f->e_RanPanel->ErrLabel->isVisible());
    fits("text selection that takes no codes");
    select(QStringLiteral("文字"));
    f->c_AutoSelPanel->tCmdCheckBox->click();
    fits("transform");
    f->c_AutoSelPanel->tCmdCheckBox->click();
    QTextCursor c = pane()->textCursor();
    c.clearSelection();
    pane()->setTextCursor(c);
    testsupport::Settle();
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
    fits("whole entries");
    f->SetRange(3);
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::ScaleMove);
    fits("scale and move");
    f->SetRange(2);
    // A long selected text does not widen the window past the screen.
    ed().Doc.SetItem(3, QString(120, QChar(0x5B57)));
    Current(3);
    c = pane()->textCursor();
    c.select(QTextCursor::Document);
    pane()->setTextCursor(c);
    testsupport::Settle();
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::TextSelection);
    fits("a long selected text");
}

// A point picked on the film while the player shows becomes the position of
// the entries at once; a locked axis keeps the entry's place.
TEST(ModifyFormPickTest, APickedPointBecomesThePositionWithALockedAxisKept)
{
    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    host.PlayerOpen = true;
    ComposedEditor ed(tmp.path());
    ed.SetHosts(testsupport::HostsOf(host));
    testsupport::FakePlayer player;
    ASSERT_TRUE(testsupport::WriteBytes(tmp.filePath(QStringLiteral("film.mkv")), "film"));
    ASSERT_TRUE(player.OpenPaused(tmp.filePath(QStringLiteral("film.mkv"))));
    PlayerControlOf(ed).SetPlayer(&player);
    const QString file = tmp.filePath(QStringLiteral("entry_panes.ass"));
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
    ASSERT_TRUE(OpenFileCommand(ed, file, 0, 0, -1));
    const struct {
        bool lockX, lockY;
        const char* entry;
    } cases[] = {
        {false, false, "{\\pos(150,60)}你好，世界\\NHello, world"},
        {true, false, "{\\pos(192,60)}你好，世界\\NHello, world"},  // the entry's bottom middle
        {false, true, "{\\pos(150,278)}你好，世界\\NHello, world"},
    };
    for (const auto& c : cases) {
        ed.Doc.SetItem(0, QStringLiteral("你好，世界\\NHello, world"));
        ed.Doc.Selection.SetItemIndex(0);
        ed.Doc.Selection.SetSelected(0, true);
        auto* f = new TModifyForm(ed, nullptr);
        f->show();
        testsupport::Settle();
        ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
        f->b_ParPanel->XPosLockCheckBox->setChecked(c.lockX);
        f->b_ParPanel->YPosLockCheckBox->setChecked(c.lockY);
        TVideoPick& pick = PlayerControlOf(ed).Pick;
        pick.VideoCoor.X = 150;
        pick.VideoCoor.Y = 60;
        pick.VideoCoor.Enabled = true;
        Q_EMIT VideoOverlayOf(ed).PointPicked();
        testsupport::Settle();
        EXPECT_EQ(ed.Doc.Items().value(0).toStdString(), c.entry);
        EXPECT_FALSE(pick.VideoCoor.Enabled);
        delete f;
    }
    PlayerControlOf(ed).SetPlayer(nullptr);
}
