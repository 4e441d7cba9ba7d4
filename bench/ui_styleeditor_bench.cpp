// Opens the style editor in the main window over a 100,000-entry ASS script
// and prints the time of each step a user takes: opening the editor,
// choosing a style whose only entry is far from the current one (the list
// moves there), 110 ms of idle time, Apply of a changed size, lending
// an unused style by Apply, undo from the editor, and OK (the lent entry put
// back). Runs offscreen unless QT_QPA_PLATFORM says otherwise.
//   ui_styleeditor_bench [entry count]
#include "core/Document.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "ui/script/StyleEditForm.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Writes an ASS script of Count entries, one every 2 s and each shown for 1.5 s, and returns false
// if the file cannot be opened or is written short. The timed steps rest on how styles are spread
// here: the "Sign" entry must not be the first one, so Count has to be at least 2.
bool WriteAss(const QString& Path, int Count)
{
    QByteArray bytes = "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n"
                       "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                       "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                       "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
    for (const char* name : {"Default", "Sign", "Spare"})
        bytes += QByteArray("Style: ") + name +
                 ",Arial,60,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1\r\n";
    bytes += "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    bytes.reserve(Count * 110);
    for (int i = 0; i < Count; ++i) {
        const QString start = MsToTimeStr(i * 2000), end = MsToTimeStr(i * 2000 + 1500);
        const auto ass = [](const QString& T) { return (T.mid(1, 10)).replace(u',', u'.').toLatin1(); };
        // Only the last entry uses "Sign"; "Spare" is used by none.
        const char* style = i == Count - 1 ? "Sign" : "Default";
        // The style is the fourth comma-separated field, where main's styleOfCurrent looks for it.
        // The ASS break \N gives each entry two lines.
        bytes += "Dialogue: 0," + ass(start) + "," + ass(end) + "," + style + ",,0000,0000,0000,,第" +
                 QByteArray::number(i + 1) + "条字幕\\NLine " + QByteArray::number(i + 1) + "\r\n";
    }
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs Step once and prints its wall time. Work that Step leaves queued is not counted, so a step
// has to run the event loop itself before it returns.
double Time(const char* Name, const std::function<void()>& Step)
{
    QElapsedTimer t;
    t.start();
    Step();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%-44s %9.1f ms\n", Name, ms);
    return ms;
}

// Chooses a style as a user would. setCurrentIndex alone does not emit activated, which Qt keeps
// for user choices, so the signal is sent by hand. A name not in the box gives index -1, which
// clears the choice.
void Choose(TStyleEditForm& Form, const QString& Name)
{
    const int i = Form.NameListComboBox->findText(Name);
    Form.NameListComboBox->setCurrentIndex(i);
    Q_EMIT Form.NameListComboBox->activated(i);
}

} // namespace

// The steps build on each other and must keep their order: each starts from the style, entry and
// undo state the one before left. Returns 1 if the script cannot be written, the editor is not
// found, or it still exists after OK.
int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 in atoi and so 2 entries, not the default; 2 is the
    // least that keeps the first and last entry apart.
    const int count = argc > 1 ? std::max(2, atoi(argv[1])) : 100000;
    QTemporaryDir tmp;
    // Declared between the folder and the window, so it is destroyed after the window and before
    // the folder is removed.
    RegistryFolderScope store{tmp.filePath(QStringLiteral("settings"))};
    const QString file = tmp.filePath(QStringLiteral("big.ass"));
    if (!WriteAss(file, count))
        return 1;

    const std::unique_ptr<TMainForm> wOwner = ComposeProgram(OutsideWorld{.MessageBoxes = true, .Network = false});

    TMainForm& w = *wOwner;
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    w.FormShow({QStringLiteral("lumetra"), file});
    QApplication::processEvents();
    Editor& ed = w.editor();
    std::printf("%d entries\n", ed.Doc.Count());
    // Starting at the first entry makes the move to "Sign" cross the whole list, from index 0 to
    // 99999 by default.
    ed.Doc.Selection.SetItemIndex(0);
    QApplication::processEvents();

    // Becomes null by itself when the form is deleted, which the exit code relies on.
    QPointer<TStyleEditForm> form;
    Time("open the style editor", [&] {
        ed.Actions.Execute(QStringLiteral("Action_ScriptCmd"));
        QApplication::processEvents();
        form = w.findChild<TStyleEditForm*>();
    });
    if (!form)
        return 1;
    Time("choose a style used only by the last entry", [&] {
        Choose(*form, QStringLiteral("Sign"));
        QApplication::processEvents();
    });
    std::printf("  current entry now %d\n", ed.Doc.Selection.ItemIndex());
    Time("110 ms of the open editor, idle", [&] {
        // A real event loop lets the editor's timers fire as they would for a waiting user; time
        // beyond 110 ms is work that delayed the quit.
        QEventLoop loop;
        QTimer::singleShot(110, &loop, &QEventLoop::quit);
        loop.exec();
    });
    Time("change the size and Apply", [&] {
        // Differs from the 60 that WriteAss gives every style, so Apply has a change to carry out.
        form->FontsizeComboBox->lineEdit()->setText(QStringLiteral("72"));
        form->AppllyButton->click();
        QApplication::processEvents();
    });
    Time("choose an unused style", [&] {
        Choose(*form, QStringLiteral("Spare"));
        QApplication::processEvents();
    });
    Time("change it and Apply (lends the current entry)", [&] {
        form->FontsizeComboBox->lineEdit()->setText(QStringLiteral("80"));
        form->AppllyButton->click();
        QApplication::processEvents();
    });
    // Reads the current entry afresh at each call, so the prints before and after the undo can be
    // compared. An index out of range gives an empty text.
    const auto styleOfCurrent = [&ed] {
        return ed.Doc.ScriptDialogList().value(ed.Doc.Selection.ItemIndex()).section(u',', 3, 3).toStdString();
    };
    std::printf("  current entry's style now %s\n", styleOfCurrent().c_str());
    Time("undo from the editor (puts the entry back)", [&] {
        form->UndoButton->click();
        QApplication::processEvents();
    });
    std::printf("  current entry's style now %s\n", styleOfCurrent().c_str());
    Time("OK", [&] {
        form->OkButton->click();
        QApplication::processEvents();
    });
    return form ? 1 : 0;
}
