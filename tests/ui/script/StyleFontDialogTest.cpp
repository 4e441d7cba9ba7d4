// The style editor's font dialog in the running program, the real dialog
// answered by script: it opens on the style's font under whichever of the
// font's names the style holds, OK without a change leaves the font as the
// style wrote it, and a font chosen there is taken.
#include "ui/script/StyleEditForm.h"
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "editor/Editor.h"
#include "platform/FontEnumerator.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <QFontDialog>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList kZenHei = {QStringLiteral("WenQuanYi Zen Hei"), QString::fromUtf8("文泉驛正黑"),
                             QString::fromUtf8("文泉驿正黑")};

QByteArray ScriptWithFont(const QString& Font, const QString& Faces = QStringLiteral("0,0,0,0"))
{
    return QStringLiteral("[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                          "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                          "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                          "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                          "Style: Cn,%1,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,%2,100,100,0,0,1,2,2,2,"
                          "10,10,10,1\r\n\r\n[Events]\r\n"
                          "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                          "Dialogue: 0,0:00:01.00,0:00:03.00,Cn,,0,0,0,,中文字幕\r\n")
        .arg(Font, Faces)
        .toUtf8();
}

TEST(StyleFontDialog, OpensOnTheStyleFontAndOkWithoutAChangeKeepsItsName)
{
    ASSERT_TRUE(FontInstalled(kZenHei[0])) << "fonts-wqy-zenhei (scripts/install-deps.sh)";
    const struct {
        const char* font;      // in the style
        const char* pick;      // chosen in the dialog; '' leaves it as it opened
        const char* written;   // the style's font after OK; '' as the document held it
        bool installed;        // the dialog can open on it
    } cases[] = {
        {"文泉驿正黑", "", "", true},
        {"文泉驛正黑", "", "", true},
        {"WenQuanYi Zen Hei", "", "", true},
        // A font this system lacks stays as the script names it.
        {"Arial", "", "", false},
        {"文泉驿正黑", "DejaVu Serif", "DejaVu Serif", true},
    };
    for (const auto& c : cases) {
        const QString font = QString::fromUtf8(c.font);
        SCOPED_TRACE(c.font);
        SCOPED_TRACE(c.pick);
        QTemporaryDir config, files;
        RegistryFolderScope store{config.path()};
        const QString file = files.filePath(QStringLiteral("cn.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(file, ScriptWithFont(font)));
        std::unique_ptr<TMainForm> w = testsupport::StartMainForm({QStringLiteral("lumetra"), file});
        Editor& ed = w->editor();
        ASSERT_EQ(ed.Doc.Count(), 1);
        ed.Doc.Selection.SetItemIndex(0);
        ed.Actions.Execute(QStringLiteral("Action_ScriptCmd"));
        testsupport::Settle();
        QPointer<TStyleEditForm> form = w->findChild<TStyleEditForm*>();
        ASSERT_TRUE(form);
        // Reading the script put the font's name in the system's language.
        const QString held = form->FontNameComboBox->currentText();
        const QString written = *c.written ? QString::fromUtf8(c.written) : held;

        QString opened;
        bool answered = false;
        testsupport::WhenModal([&](QWidget* Modal) {
            auto* dialog = qobject_cast<QFontDialog*>(Modal);
            ASSERT_NE(dialog, nullptr);
            opened = dialog->currentFont().family();
            if (*c.pick) {
                QFont picked = dialog->currentFont();
                picked.setFamily(QString::fromUtf8(c.pick));
                dialog->setCurrentFont(picked);
            }
            answered = true;
            dialog->accept();
        });
        form->FontDialogOpen();
        testsupport::Settle();
        ASSERT_TRUE(answered);
        if (c.installed) {
            EXPECT_TRUE(kZenHei.contains(opened)) << "opened on " << opened.toStdString();
        }
        form->OkButton->click();
        testsupport::Settle();
        EXPECT_TRUE(ed.Doc.ScriptHeadList().join(QLatin1Char('\n'))
                        .contains(QStringLiteral("Style: Cn,") + written + QLatin1Char(',')))
            << ed.Doc.ScriptHeadList().join(QLatin1Char('\n')).toStdString();
        ed.Doc.ModifySaved = true;
        w.reset();
    }
}

// The fields of the style line Cn after its font name: size, colours,
// bold, italic, underline, strike-out and the rest.
QStringList StyleFieldsAfterFont(const Editor& Ed)
{
    for (const QString& line : Ed.Doc.ScriptHeadList()) {
        if (line.startsWith(QStringLiteral("Style: Cn,")))
            return line.split(u',').mid(2);
    }
    return {};
}

// The dialog opens on what the system has of the style's font (no bold
// face, or another font for one not installed): OK without a change leaves
// size, bold, italic, underline and strike-out as the style held them; a
// change made in the dialog is taken, and only that one.
TEST(StyleFontDialog, OkWithoutAChangeKeepsTheFacesAndSize)
{
    ASSERT_TRUE(FontInstalled(kZenHei[0])) << "fonts-wqy-zenhei (scripts/install-deps.sh)";
    const struct {
        const char* font;
        const char* faces;    // Bold, Italic, Underline, StrikeOut in the style
        bool toggleStrike;    // the user ticks or unticks 删除线 in the dialog
        const char* written;  // the four afterwards
    } cases[] = {
        {"文泉驿正黑", "-1,0,0,0", false, "-1,0,0,0"},
        {"文泉驿正黑", "-1,-1,-1,-1", false, "-1,-1,-1,-1"},
        {"方正兰亭黑", "-1,0,0,0", false, "-1,0,0,0"},
        {"方正兰亭黑", "-1,-1,0,-1", false, "-1,-1,0,-1"},
        {"文泉驿正黑", "-1,0,0,0", true, "-1,0,0,-1"},
        {"方正兰亭黑", "-1,-1,0,-1", true, "-1,-1,0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.faces + (c.toggleStrike ? " strike-out changed" : ""));
        QTemporaryDir config, files;
        RegistryFolderScope store{config.path()};
        const QString file = files.filePath(QStringLiteral("cn.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(file, ScriptWithFont(QString::fromUtf8(c.font), QLatin1String(c.faces))));
        std::unique_ptr<TMainForm> w = testsupport::StartMainForm({QStringLiteral("lumetra"), file});
        Editor& ed = w->editor();
        ASSERT_EQ(ed.Doc.Count(), 1);
        QStringList expected = StyleFieldsAfterFont(ed);
        ASSERT_GE(expected.size(), 9);
        const QStringList written = QString::fromLatin1(c.written).split(u',');
        for (int k = 0; k < 4; ++k)
            expected[5 + k] = written[k];
        ed.Doc.Selection.SetItemIndex(0);
        ed.Actions.Execute(QStringLiteral("Action_ScriptCmd"));
        testsupport::Settle();
        QPointer<TStyleEditForm> form = w->findChild<TStyleEditForm*>();
        ASSERT_TRUE(form);
        bool answered = false;
        testsupport::WhenModal([&](QWidget* Modal) {
            auto* dialog = qobject_cast<QFontDialog*>(Modal);
            ASSERT_NE(dialog, nullptr);
            if (c.toggleStrike) {
                QFont f = dialog->currentFont();
                f.setStrikeOut(!f.strikeOut());
                dialog->setCurrentFont(f);
            }
            answered = true;
            dialog->accept();
        });
        form->FontDialogOpen();
        testsupport::Settle();
        ASSERT_TRUE(answered);
        form->OkButton->click();
        testsupport::Settle();
        EXPECT_EQ(StyleFieldsAfterFont(ed), expected);
        ed.Doc.ModifySaved = true;
        w.reset();
    }
}

} // namespace
