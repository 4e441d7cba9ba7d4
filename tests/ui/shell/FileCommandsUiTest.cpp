// The file commands in the window on the offscreen screen: the open dialog's
// encoding row and preview, the save dialog's kind and encoding, Open and
// Save As through the real dialogs, copy and paste between two windows over
// the clipboard, a file dropped on the window, and the source view.
#include "ui/shell/FileCommandsUi.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WindowDrag.h"
#include "common/WidgetSupport.h"
#include "core/CodePages.h"
#include "core/EditLock.h"
#include "core/FileProperties.h"
#include "core/FileRoutines.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "ui/common/SubtitleFileDialog.h"
#include "ui/shell/CommandHints.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"
#include "ui/shell/SourceViewForm.h"
#include "ui/common/EditorFormat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

namespace {

using testsupport::Settle;

const QString kChinese = U("这是一个简体中文的字幕测试");

class FileCommandsUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray head = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
        utf8 = File("u.srt", "\xEF\xBB\xBF" + head + kChinese.toUtf8() + "\r\n");
        gbk = File("g.srt", head + UnicodeToAnsi(kChinese, 936) + "\r\n");
    }
    void TearDown() override
    {
        for (const QString& f : QDir(files.path()).entryList(QDir::Files))
            UnregisterOpenedFile(files.filePath(f));
    }
    QString File(const char* Name, const QByteArray& Bytes)
    {
        const QString f = files.filePath(QLatin1String(Name));
        EXPECT_TRUE(WriteBytes(f, Bytes));
        return f;
    }
    // The composed window, shown and started as with File on the command
    // line (none: a new document).
    std::unique_ptr<TMainForm> Window(const QString& File = QString())
    {
        auto w = ComposeProgram(testsupport::TestWorld());
        w->show();
        Settle();
        QStringList arguments{QStringLiteral("lumetra")};
        if (!File.isEmpty())
            arguments << File;
        w->FormShow(arguments);
        Settle();
        return w;
    }
    // Types Text at the end of the entry editor, as a user who clicked into
    // it; the window has seen the typing. Null without the editor.
    static QTextEdit* TypeAtTheEnd(TMainForm& W, const QString& Text)
    {
        QApplication::setActiveWindow(&W);
        auto* edit = W.findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        if (!edit)
            return nullptr;
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, Text);
        W.IdlePass();
        return edit;
    }
    static FileCommandsUi* Ui(TMainForm& W) { return W.findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi")); }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString utf8, gbk;
};

TEST_F(FileCommandsUiTest, OpenDialogRowShowsTheEncodingOrTheCodePageWithAPreview)
{
    OpenDialogQuery q;
    q.Title = U("打开字幕文件");
    q.Filter = U("字幕文件|*.srt|所有文件|*.*");
    OpenFileDialog d(nullptr, q, MakeCodePageList(), true, 125, {});
    ASSERT_NE(d.ExtComboBox, nullptr);
    ASSERT_NE(d.PreviewPane, nullptr);
    EXPECT_EQ(d.nameFilters(), (QStringList{U("字幕文件 (*.srt)"), U("所有文件 (*.*)")}));
    // "ANSI-" names the code page chosen beside it.
    EXPECT_EQ(d.ExtLabel->text(), U("编码: ANSI-") + QString::number(GetAnsiCodePage()));
    EXPECT_EQ(d.SelecteCodePage, GetAnsiCodePage());
    // Wide enough that the preview, a third of it, holds a time line.
    EXPECT_GE(d.width() / 3, d.PreviewPane->fontMetrics().horizontalAdvance(
                                 QStringLiteral("00:00:01,000 --> 00:00:02,000")));
    // The row sits in the dialog's own layout, below the file-type box.
    EXPECT_TRUE(d.layout()->indexOf(d.ExtComboBox) >= 0);
    EXPECT_FALSE(d.ExtComboBox->itemData(0, Qt::ToolTipRole).toString().isEmpty());

    d.FileSelectionChanged(utf8);
    EXPECT_TRUE(d.ExtAdvPanel->isVisibleTo(&d));
    EXPECT_FALSE(d.ExtComboBox->isVisibleTo(&d));
    EXPECT_EQ(d.ExtLabel->text(), U("编码: UTF-8 BOM"));
    EXPECT_TRUE(d.PreviewPane->toPlainText().contains(kChinese));

    d.FileSelectionChanged(gbk);
    EXPECT_TRUE(d.ExtComboBox->isVisibleTo(&d));
    EXPECT_EQ(d.ExtComboBox->currentData().toInt(), 936);
    EXPECT_EQ(d.SelecteCodePage, 936);
    EXPECT_EQ(d.ExtLabel->text(), U("编码: ANSI-936"));
    EXPECT_EQ(d.OpenDialogSelectFileName, gbk);
    EXPECT_TRUE(d.PreviewPane->toPlainText().contains(kChinese));
    // Another code page chosen: the preview is decoded in it.
    d.ExtComboBox->setCurrentIndex(d.ExtComboBox->findData(950));
    d.ExtComboBoxSelect();
    EXPECT_EQ(d.SelecteCodePage, 950);
    EXPECT_EQ(d.ExtLabel->text(), U("编码: ANSI-950"));
    EXPECT_FALSE(d.PreviewPane->toPlainText().contains(kChinese));

    d.FileSelectionChanged(files.filePath(QStringLiteral("none.srt")));
    EXPECT_FALSE(d.ExtAdvPanel->isVisibleTo(&d));
    EXPECT_FALSE(d.ExtComboBox->isVisibleTo(&d));

    // The other modes have no row.
    q.Mode = OpenDialogMode::MultiFile;
    OpenFileDialog multi(nullptr, q, MakeCodePageList(), true, 125, {});
    EXPECT_EQ(multi.ExtComboBox, nullptr);
    EXPECT_EQ(multi.fileMode(), QFileDialog::ExistingFiles);
}

TEST_F(FileCommandsUiTest, SaveDialogAddsTheChosenKindsExtensionWhenAccepted)
{
    TFileProperties props;
    props.Subtitles = SubtitleKind::Srt;
    props.Encoding = TextEncoding::Utf8;
    props = GetFileProperties(TFilePropertieName::Encoding, props);
    const SaveDialogSetup setup = MakeSaveDialogSetup(U("另存为"), props, QString(), utf8, false, 0);
    SaveFileDialog d(nullptr, setup, props, files.path());
    EXPECT_TRUE(d.layout()->indexOf(d.ExtComboBox) >= 0);
    EXPECT_EQ(d.ExtComboBox->currentText(), QStringLiteral("UTF-8"));
    EXPECT_EQ(d.selectedNameFilter(), QStringLiteral("SubRip(SRT) (*.srt)"));
    d.selectNameFilter(d.nameFilters().at(3));
    d.selectFile(files.filePath(QStringLiteral("song")));
    d.ExtComboBox->setCurrentIndex(2);
    Q_EMIT d.ExtComboBox->activated(2);
    d.accept();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.ChosenFileName(), files.filePath(QStringLiteral("song.lrc")));
    const TFileProperties r = d.ChosenProperties();
    EXPECT_EQ(r.Subtitles, SubtitleKind::Lrc);
    EXPECT_EQ(r.Encoding, TextEncoding::Utf16Be);
    EXPECT_EQ(r.EncodingName, QStringLiteral("UTF-16 BE"));
}

TEST_F(FileCommandsUiTest, OpenAndSaveAsThroughTheWindowsDialogs)
{
    auto w = Window();
    FileCommandsUi* ui = Ui(*w);
    ASSERT_NE(ui, nullptr);
    Editor& ed = w->editor();

    // Open: the file is chosen after the row chose Big5 for it.
    ui->RunDialog = [&](QDialog& D) {
        auto& d = dynamic_cast<OpenFileDialog&>(D);
        EXPECT_EQ(d.windowTitle(), U("打开字幕文件"));
        d.selectFile(gbk);
        d.FileSelectionChanged(gbk);
        d.ExtComboBox->setCurrentIndex(d.ExtComboBox->findData(950));
        d.ExtComboBoxSelect();
        return int(QDialog::Accepted);
    };
    w->action(QStringLiteral("Action_Open"))->trigger();
    EXPECT_EQ(ed.Doc.SourceFileName, gbk);
    EXPECT_NE(ed.Doc.Items().value(0), kChinese);
    EXPECT_EQ(ui->OpenDialogInitStr, files.path());
    EXPECT_EQ(ed.OpenFileList.size(), 1);

    // Save As: ASS and the ANSI item chosen, the name typed without extension.
    const QString typed = files.filePath(QStringLiteral("out"));
    ui->RunDialog = [&](QDialog& D) {
        auto& d = dynamic_cast<SaveFileDialog&>(D);
        EXPECT_EQ(d.windowTitle(), U("另存为"));
        // Qt's part of the dialog and our row both speak Chinese.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(), U("文件类型："));
        EXPECT_EQ(d.ExtLabel->text(), U("编码(&E):"));
        EXPECT_EQ(d.ExtComboBox->count(), 5);
        d.selectNameFilter(d.nameFilters().at(2));
        d.selectFile(typed);
        d.ExtComboBox->setCurrentIndex(0);
        Q_EMIT d.ExtComboBox->activated(0);
        return int(QDialog::Accepted);
    };
    w->action(QStringLiteral("Action_SaveAs"))->trigger();
    EXPECT_EQ(ed.Doc.SourceFileName, typed + QStringLiteral(".ass"));
    EXPECT_EQ(ed.Doc.SubTitleFileProperties.Subtitles, SubtitleKind::Ass);
    EXPECT_EQ(ed.Doc.SubTitleFileProperties.Encoding, TextEncoding::Ansi);
    EXPECT_EQ(ed.Doc.SubTitleFileProperties.CodePage, 950);
    EXPECT_TRUE(testsupport::ReadBytes(typed + QStringLiteral(".ass")).contains("[Script Info]"));

    // Copy To asks in the same words.
    ui->RunDialog = [&](QDialog& D) {
        auto& d = dynamic_cast<SaveFileDialog&>(D);
        EXPECT_EQ(d.windowTitle(), U("复制到"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(), U("文件类型："));
        EXPECT_EQ(d.ExtLabel->text(), U("编码(&E):"));
        return int(QDialog::Rejected);
    };
    w->action(QStringLiteral("Action_SaveTo"))->trigger();

    // A cancelled save dialog still moves the starting folder.
    QDir(files.path()).mkdir(QStringLiteral("sub"));
    ui->RunDialog = [&](QDialog& D) {
        dynamic_cast<QFileDialog&>(D).selectFile(files.filePath(QStringLiteral("sub/x.srt")));
        return int(QDialog::Rejected);
    };
    w->action(QStringLiteral("Action_SaveAs"))->trigger();
    EXPECT_EQ(ui->OpenDialogInitStr, files.filePath(QStringLiteral("sub")));
    EXPECT_EQ(ed.Doc.SourceFileName, typed + QStringLiteral(".ass"));
}

// A disk with room for the player's working copy (UTF-8) but not for the
// user's script (UTF-16, twice its size), both smaller than Qt's write
// buffer, and then for neither: Ctrl+S, 文件 → 保存 and 另存为 each say once that the file was not
// saved, leave it as it was, keep the typed text unsaved (the status bar
// says so and closing asks); with room again, Ctrl+S saves it.
TEST_F(FileCommandsUiTest, AFullDiskKeepsTheFileAndTheEditAndSaysSo)
{
    QString script = QStringLiteral("[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                                    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n");
    for (int i = 0; i < 30; ++i)
        script += QStringLiteral("Dialogue: 0,0:00:%1.00,0:00:%1.50,Default,,0,0,0,,line %2 of the film\r\n")
                      .arg(i, 2, 10, QLatin1Char('0'))
                      .arg(i + 1);
    QByteArray bytes("\xFF\xFE");
    bytes += QByteArray(reinterpret_cast<const char*>(script.utf16()), script.size() * 2);
    const QString file = File("film.ass", bytes);
    ASSERT_GT(bytes.size(), 4096);
    ASSERT_LT(bytes.size(), 16384);

    auto w = Window(file);
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.SourceFileName, file);
    QTextEdit* edit = TypeAtTheEnd(*w, QStringLiteral(" typed"));
    ASSERT_NE(edit, nullptr);
    const auto modifiedText = [&] {
        for (QLabel* label : w->statusBar()->findChildren<QLabel*>())
            if (label->text().contains(U("修改")))
                return label->text().trimmed();
        return QString();
    };
    const QString renamed = files.filePath(QStringLiteral("renamed.ass"));
    const QString caption = w->windowTitle();

    enum class Way { CtrlS, Menu, SaveAs };
    for (const Way way : {Way::CtrlS, Way::Menu, Way::SaveAs}) {
        SCOPED_TRACE(int(way));
        const QByteArray answer = testsupport::OnAFullDisk(
            [&] {
                // Painting waits for Qt's drawing threads, which the child
                // does not have.
                w->setUpdatesEnabled(false);
                ScriptedMsgBox boxes({IDCANCEL});
                if (way == Way::CtrlS) {
                    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
                } else if (way == Way::Menu) {
                    w->action(QStringLiteral("Action_Save"))->trigger();
                } else {
                    Ui(*w)->RunDialog = [&](QDialog& D) {
                        dynamic_cast<QFileDialog&>(D).selectFile(renamed);
                        return int(QDialog::Accepted);
                    };
                    w->action(QStringLiteral("Action_SaveAs"))->trigger();
                }
                Settle();
                w->IdlePass();
                QStringList said;
                for (const auto& box : boxes.shown())
                    said << box.caption + U(" ") + box.text;
                said << U("status ") + modifiedText();
                said << U("file ") + ed.Doc.SourceFileName << U("caption ") + w->windowTitle();
                // Closing asks first; 取消 keeps the window.
                const std::size_t before = boxes.shown().size();
                w->close();
                said << (boxes.shown().size() > before ? U("closing asks ") + boxes.shown().back().caption
                                                        : U("closes without asking"));
                return said.join(u'\n').toUtf8();
            },
            // Save As writes nothing before the new file.
            way == Way::SaveAs ? 1024 : 4096);
        const QStringList said = QString::fromUtf8(answer).split(u'\n');
        ASSERT_EQ(said.size(), 5) << answer.toStdString();
        const QString target = way == Way::SaveAs ? renamed : file;
        EXPECT_TRUE(said[0].startsWith(U("文件保存错误 ") + ShortenPath(target) + U(":"))) << answer.toStdString();
        EXPECT_EQ(said[1], U("status 已修改"));
        EXPECT_EQ(said[2], U("file ") + file);
        EXPECT_EQ(said[3], U("caption ") + caption);
        EXPECT_TRUE(said[4].startsWith(U("closing asks"))) << answer.toStdString();
        EXPECT_EQ(testsupport::ReadBytes(file), bytes);
        EXPECT_EQ(QDir(files.path()).entryList({QStringLiteral("*.ass*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("film.ass")});
    }

    // With room again the same key saves the typed text.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    Settle();
    w->IdlePass();
    EXPECT_EQ(modifiedText(), U("未修改"));
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(testsupport::ReadBytes(file).constData() + 2),
                                   (testsupport::ReadBytes(file).size() - 2) / 2)
                    .contains(QStringLiteral(" typed")));
    ScriptedMsgBox more({IDNO});
    w->close();
}

// With the settings and data folders on a full disk, a file given at start
// on a healthy disk opens: no other instance holds it, whatever the settings
// could not store. Only the working copy, which the full disk cannot take,
// is reported, and the settings that cannot be saved, once, after the
// window's first show; the document is the file's, and closing asks nothing.
TEST_F(FileCommandsUiTest, AFullSettingsDiskStillOpensTheFileGivenAtStart)
{
    const QString home = qEnvironmentVariable("LUMETRA_TEST_HOME");
    ASSERT_FALSE(home.isEmpty());
    RegistryFolderScope settings(home + QStringLiteral("/full-settings"));
    auto w = ComposeProgram(testsupport::TestWorld());
    w->show();
    Settle();
    Editor& ed = w->editor();
    ASSERT_TRUE(ed.TempDir().startsWith(home));
    const QByteArray answer = testsupport::OnAFullFileSystem(
        home,
        [&] {
            QDir().mkpath(Registry::StoreFolder());
            QDir().mkpath(ed.TempDir());
        },
        [&] {
            // Painting waits for Qt's drawing threads, which the child does
            // not have.
            w->setUpdatesEnabled(false);
            ScriptedMsgBox boxes({IDOK, IDOK, IDNO, IDNO});
            w->FormShow({QStringLiteral("lumetra"), utf8});
            Settle();
            w->IdlePass();
            QStringList said;
            said << U("file ") + ed.Doc.SourceFileName;
            const std::size_t before = boxes.shown().size();
            w->close();
            said << (boxes.shown().size() > before ? U("closing asks") : U("closes without asking"));
            for (const auto& box : boxes.shown())
                said << box.caption + U(" ") + box.text.simplified();
            return said.join(u'\n').toUtf8();
        });
    if (answer == "no file system")
        GTEST_SKIP() << "this system lets the test mount no file system";
    const QStringList said = QString::fromUtf8(answer).split(u'\n');
    ASSERT_GE(said.size(), 2) << answer.toStdString();
    EXPECT_EQ(said[0], U("file ") + utf8);
    EXPECT_EQ(said[1], U("closes without asking"));
    int settingsBoxes = 0;
    for (const QString& box : said.mid(2)) {
        if (box.startsWith(U("警告 设置文件 ")) && box.contains(U("无法写入"))) {
            ++settingsBoxes;
            continue;
        }
        EXPECT_TRUE(box.startsWith(U("文件保存错误 ")) && box.contains(U(".ass:"))) << box.toStdString();
    }
    EXPECT_EQ(settingsBoxes, 1);
}

// A new document whose working copy a full disk refuses is unchanged while
// that message is open: a close that comes meanwhile (the box runs the
// events) asks nothing about a document nobody has touched.
TEST_F(FileCommandsUiTest, ANewDocumentIsUnchangedWhileItsWorkingCopyFailureShows)
{
    auto w = Window();
    Editor& ed = w->editor();
    const QString home = qEnvironmentVariable("LUMETRA_TEST_HOME");
    ASSERT_TRUE(ed.TempDir().startsWith(home));
    const QByteArray answer = testsupport::OnAFullFileSystem(
        home, [&] { QDir().mkpath(ed.TempDir()); },
        [&] {
            w->setUpdatesEnabled(false);
            QStringList said;
            const MsgBoxHandler previous =
                SetMsgBoxHandler([&](QObject*, const QString& Caption, int, const QString&) {
                    said << Caption + (ChangeShown(ed) ? U(" changed") : U(" unchanged"));
                    return int(IDOK);
                });
            w->action(QStringLiteral("Action_NewSrt"))->trigger();
            Settle();
            SetMsgBoxHandler(previous);
            said << (ChangeShown(ed) ? U("changed") : U("unchanged"));
            return said.join(u'\n').toUtf8();
        });
    if (answer == "no file system")
        GTEST_SKIP() << "this system lets the test mount no file system";
    EXPECT_EQ(QString::fromUtf8(answer), U("文件保存错误 unchanged\nunchanged"));
}

// A film title of 82 to 85 Chinese characters takes 250 to 255 bytes, as
// long as a name may be. Such a file opens, saves in place and to a new name
// as long without a box, and so does the working copy beside it.
TEST_F(FileCommandsUiTest, AFileWithTheLongestNameOpensAndSaves)
{
    const QByteArray head = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    struct Case {
        QString name, newName;
    };
    const Case cases[] = {
        {QString(82, QChar(0x957F)) + U(".srt"), QString(82, QChar(0x65B0)) + U(".srt")},
        {QString(82, QChar(0x957F)) + U("abcde.srt"), QString(82, QChar(0x65B0)) + U("abcde.srt")},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = QFile::encodeName(c.name);
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(bytes.size() == 250 || bytes.size() == 255);
        ASSERT_EQ(QFile::encodeName(c.newName).size(), bytes.size());
        QTemporaryDir folder;
        const QString file = folder.filePath(c.name);
        ASSERT_TRUE(WriteBytes(file, "\xEF\xBB\xBF" + head + kChinese.toUtf8() + "\r\n"));
        const QString renamed = folder.filePath(c.newName);

        ScriptedMsgBox boxes;
        auto w = Window(file);
        Editor& ed = w->editor();
        ASSERT_EQ(ed.Doc.SourceFileName, file);
        // The open writes the working copy on another thread.
        ed.Player().WaitForWorkingCopy();
        EXPECT_TRUE(QFileInfo::exists(ed.Doc.ModifyFileName)) << ed.Doc.ModifyFileName.toStdString();
        QTextEdit* edit = TypeAtTheEnd(*w, QStringLiteral(" typed"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        Settle();
        EXPECT_TRUE(testsupport::ReadBytes(file).contains(" typed"));

        QTest::keyClicks(edit, QStringLiteral(" again"));
        Ui(*w)->RunDialog = [&](QDialog& D) {
            dynamic_cast<QFileDialog&>(D).selectFile(renamed);
            return int(QDialog::Accepted);
        };
        w->action(QStringLiteral("Action_SaveAs"))->trigger();
        Settle();
        EXPECT_EQ(ed.Doc.SourceFileName, renamed);
        EXPECT_TRUE(testsupport::ReadBytes(renamed).contains(" typed again"));
        EXPECT_TRUE(QFileInfo::exists(ed.Doc.ModifyFileName)) << ed.Doc.ModifyFileName.toStdString();

        for (const auto& box : boxes.shown())
            ADD_FAILURE() << (box.caption + U(" ") + box.text).toStdString();
        // Nothing is left beside the two files.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{c.newName, c.name}));
        w->close();
        UnregisterOpenedFile(renamed);
    }
}

// Started from an English shell (the test main clears LANG to C.UTF-8), the
// program's open dialog lists sizes, types and dates in Chinese, while the
// programs it starts still get the user's locale.
TEST_F(FileCommandsUiTest, TheOpenDialogSpeaksChineseWhateverTheShellSays)
{
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("sub")));
    auto w = Window();
    FileCommandsUi* ui = Ui(*w);
    ASSERT_NE(ui, nullptr);
    ui->OpenDialogInitStr = files.path();
    struct Row {
        QString size, type, date;
    };
    QHash<QString, Row> rows;
    ui->RunDialog = [&](QDialog& D) {
        D.show();
        auto* model = D.findChild<QFileSystemModel*>();
        EXPECT_NE(model, nullptr);
        if (!model)
            return int(QDialog::Rejected);
        const QModelIndex folder = model->index(files.path());
        QDeadlineTimer deadline(5000);
        while (model->rowCount(folder) < 3 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int r = 0; r < model->rowCount(folder); ++r) {
            const auto text = [&](int Column) { return model->index(r, Column, folder).data().toString(); };
            rows.insert(text(0), {text(1), text(2), text(3)});
        }
        return int(QDialog::Rejected);
    };
    w->action(QStringLiteral("Action_Open"))->trigger();

    ASSERT_TRUE(rows.contains(QStringLiteral("u.srt"))) << rows.keys().join(u' ').toStdString();
    ASSERT_TRUE(rows.contains(QStringLiteral("sub")));
    const Row file = rows.value(QStringLiteral("u.srt"));
    EXPECT_EQ(file.size, QString::number(QFileInfo(utf8).size()) + U(" 字节"));
    EXPECT_TRUE(file.type.contains(U("字幕"))) << file.type.toStdString();
    const QRegularExpression chineseDate(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$"));
    EXPECT_TRUE(chineseDate.match(file.date).hasMatch()) << file.date.toStdString();
    EXPECT_EQ(rows.value(QStringLiteral("sub")).type, U("文件夹"));

    // Chinese for Qt's own texts and numbers too.
    EXPECT_EQ(QLocale().formattedDataSize(19), U("19 字节"));
    EXPECT_EQ(QLocale::system().formattedDataSize(19), U("19 字节"));
    // The player and ffmpeg inherit the shell's locale, and fontconfig's
    // Chinese for their fallback fonts.
    EXPECT_EQ(qgetenv("LANG"), QByteArray("C.UTF-8"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_EQ(qgetenv("FC_LANG"), QByteArray("zh-cn"));
}

TEST_F(FileCommandsUiTest, CopyInOneWindowPasteInAnother)
{
    auto a = Window();
    auto b = Window();
    ASSERT_TRUE(OpenSourceFile(a->editor(), utf8, 0, 0, -1));
    QApplication::clipboard()->setText(QStringLiteral("plain"));
    Settle();
    b->IdlePass();
    EXPECT_FALSE(b->action(QStringLiteral("Action_Paste"))->isEnabled());

    a->editor().Doc.Selection.SelectAll();
    a->action(QStringLiteral("Action_Copy"))->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-lumetra-format-description")});
    EXPECT_TRUE(data->data(QStringLiteral("application/x-lumetra-format-description")).startsWith("\xFF\xFE"));
    Settle();
    b->IdlePass();
    ASSERT_TRUE(b->action(QStringLiteral("Action_Paste"))->isEnabled());
    b->action(QStringLiteral("Action_Paste"))->trigger();
    EXPECT_EQ(b->editor().Doc.Items(), (QStringList{kChinese, QString()}));
    EXPECT_EQ(b->editor().Doc.TimeList().first(), QStringLiteral("00:00:01,000 --> 00:00:02,000"));
}

TEST_F(FileCommandsUiTest, DroppedFileSourceViewAndRecentPopup)
{
    auto w = Window();
    Editor& ed = w->editor();
    ASSERT_TRUE(ed.IsBlankDocument());
    // A file dropped on the text editor opens in the blank document.
    auto* editor = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(testsupport::WindowDrag::OfFile(*w, utf8).DropOn(*editor->viewport()));
    Settle();
    EXPECT_EQ(ed.Doc.SourceFileName, utf8);
    EXPECT_EQ(ed.Doc.Items().value(0), kChinese);

    // The recent-file pop-up and its tool bar button.
    FileCommandsUi* ui = Ui(*w);
    ASSERT_NE(ui->ReOpenSpeedButton, nullptr);
    EXPECT_EQ(ui->ReOpenSpeedButton->toolTip(), U("重打开"));
    ASSERT_FALSE(ui->ReOpenAdvPopupMenu->actions().isEmpty());
    QAction* first = ui->ReOpenAdvPopupMenu->actions().first();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), QStringLiteral("&0.") + ShortenPath(utf8));
    // Its item is explained in the status bar like the File menu's.
    Q_EMIT ui->ReOpenAdvPopupMenu->aboutToShow();
    ASSERT_FALSE(first->statusTip().isEmpty());
    EXPECT_EQ(GeneratedHints(*w).OpenFilePopUpItems.value(0), first->statusTip());

    // The source view colors each range that comes into view once.
    int colored = 0;
    ui->SourceColoring = [&](QPlainTextEdit*, int First, int Last) {
        ++colored;
        EXPECT_LE(First, Last);
    };
    w->action(QStringLiteral("Action_ShowSubtitleFile"))->trigger();
    Settle();
    SourceViewForm* view = ui->SourceView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), U("目标文件代码..."));
    EXPECT_TRUE(view->ReportPanel->text().startsWith(U("当前字幕文件：")));
    EXPECT_TRUE(view->RunedRichEdit->toPlainText().contains(kChinese));
    EXPECT_EQ(colored, 1);
    view->ColorVisibleRange();
    EXPECT_EQ(colored, 1);
    view->FindComboBox->setCurrentText(QStringLiteral("-->"));
    view->FindNext();
    EXPECT_EQ(view->RunedRichEdit->textCursor().selectedText(), QStringLiteral("-->"));
    view->close();
}

// A long file shows the lines in view only: the scroll bar reaches every
// line, scrolling and finding bring the right lines into the edit, and the
// lines in view are colored.
TEST_F(FileCommandsUiTest, ALongFileShowsTheLinesInViewOnly)
{
    QStringList lines;
    for (int i = 0; i < 45000; ++i)
        lines << QStringLiteral("line %1 {\\i1}").arg(i);
    const QString file = File("long.ass", lines.join(u'\n').toUtf8());
    QList<QPair<int, int>> colored;
    auto* view = new SourceViewForm(nullptr, QStringLiteral("目标文件代码..."), file,
                                    [&](QPlainTextEdit*, int First, int Last) { colored.append({First, Last}); });
    view->resize(500, 600);
    view->show();
    view->ColorVisibleRange();
    Settle();
    EXPECT_EQ(view->LineCount(), 45000);
    const QStringList shown = view->RunedRichEdit->toPlainText().split(u'\n');
    ASSERT_GT(shown.size(), 5);
    EXPECT_LT(shown.size(), 200) << "only the lines in view are in the edit";
    EXPECT_EQ(shown, lines.mid(0, shown.size()));
    ASSERT_FALSE(colored.isEmpty());
    EXPECT_EQ(colored.last(), qMakePair(0, int(view->RunedRichEdit->toPlainText().size())));

    struct Case {
        const char* what;
        std::function<void()> act;
        int top;
    };
    QScrollBar* bar = view->LinesScrollBar;
    const Case cases[] = {
        {"scrolled to a line", [&] { bar->setValue(30000); }, 30000},
        {"to the end", [&] { bar->setValue(bar->maximum()); }, 45000 - bar->pageStep()},
        {"page up", [&] { QTest::keyClick(view->RunedRichEdit, Qt::Key_PageUp); }, 45000 - 2 * bar->pageStep()},
        {"to the start", [&] { QTest::keyClick(view->RunedRichEdit, Qt::Key_Home, Qt::ControlModifier); }, 0},
    };
    for (const Case& c : cases) {
        colored.clear();
        c.act();
        EXPECT_EQ(view->TopLine(), c.top) << c.what;
        const QStringList now = view->RunedRichEdit->toPlainText().split(u'\n');
        EXPECT_EQ(now, lines.mid(c.top, now.size())) << c.what;
        EXPECT_EQ(colored.size(), 1) << c.what;
    }
    // A find far down brings its line into view and selects it there.
    view->FindComboBox->setCurrentText(QStringLiteral("line 44000 "));
    view->FindNext();
    EXPECT_EQ(view->RunedRichEdit->textCursor().selectedText(), QStringLiteral("line 44000 "));
    EXPECT_LE(view->TopLine(), 44000);
    EXPECT_GT(view->TopLine() + bar->pageStep(), 44000);
    delete view;
}

// At the end of its scroll the view shows the file's last line whole, and
// no further down than that: whatever the lines' height in the edit's own
// layout, and with the horizontal scroll bar that long lines bring.
TEST_F(FileCommandsUiTest, TheSourceViewScrollsToTheLastLineWhole)
{
    const QString dialogue = QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\i1}");
    QStringList srt, longLines, longAtTheEnd;
    for (int i = 1; i <= 30; ++i) {
        srt << QString::number(i) << QStringLiteral("00:00:%1,000 --> 00:00:%1,500").arg(i, 2, 10, QLatin1Char('0'))
            << kChinese << QString();
        longLines << dialogue + QString(300, u'x') + QString::number(i);
    }
    srt.removeLast();
    for (int i = 0; i < 80; ++i)
        longAtTheEnd << QStringLiteral("line %1").arg(i);
    for (int i = 0; i < 5; ++i)
        longAtTheEnd << dialogue + QString(300, u'x') + QString::number(i);
    struct Case {
        const char* what;
        const char* name;
        QStringList lines;
    };
    const Case cases[] = {
        {"an SRT file", "end.srt", srt},
        {"long lines throughout", "long.ass", longLines},
        {"long lines at the end only", "tail.ass", longAtTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = File(c.name, (c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        SourceViewForm view(nullptr, QStringLiteral("目标文件代码..."), file, [](QPlainTextEdit*, int, int) {});
        view.resize(500, 600);
        view.show();
        Settle();
        QScrollBar* bar = view.LinesScrollBar;
        bar->setValue(bar->maximum());
        Settle();
        EXPECT_EQ(bar->value(), bar->maximum()) << "the view stays at its end";
        QPlainTextEdit* edit = view.RunedRichEdit;
        const QTextBlock last = edit->document()->lastBlock();
        ASSERT_EQ(last.text(), c.lines.last());
        const QRect line = edit->cursorRect(QTextCursor(last));
        const QRect shown = edit->viewport()->rect();
        EXPECT_TRUE(shown.contains(line)) << "last line at " << line.top() << ".." << line.bottom()
                                          << " in a view of " << shown.height();
        EXPECT_LT(shown.bottom() - line.bottom(), line.height()) << "a whole line more would fit";
    }
}

// Every kind of line break makes one line, a break after the last line
// makes none, blank lines stay, and the byte-order mark decides the
// encoding.
TEST_F(FileCommandsUiTest, TheSourceViewSplitsLinesAtEveryKindOfBreak)
{
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("一\r\n二\r\n"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"CR LF", "\xEF\xBB\xBF" "a\r\nb\r\n", {"a", "b"}},
        {"CR, LF and none at the end", "a\rb\nc", {"a", "b", "c"}},
        {"blank lines", "a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        {"a lone break", "\n", {""}},
        {"empty", "", {""}},
        {"UTF-16 with its mark", utf16, {U("一"), U("二")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = File("breaks.srt", c.bytes);
        SourceViewForm view(nullptr, QStringLiteral("目标文件代码..."), file, [](QPlainTextEdit*, int, int) {});
        view.resize(500, 600);
        view.show();
        Settle();
        EXPECT_EQ(view.LineCount(), c.lines.size());
        EXPECT_EQ(view.RunedRichEdit->toPlainText(), c.lines.join(u'\n'));
    }
}

} // namespace
