// The files a user picks for the script commands (a template, a style
// library, a font, a picture): a named pipe is refused at once with the
// command's own message. Each command runs in a child process, so that one
// that waits for a writer fails the test as "hung" instead of holding it.
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/script/AnnexCommands.h"
#include "commands/script/TemplateCommands.h"

#include "common/FullDisk.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

TEST(UserFilesTest, APipeIsRefusedAtOnceWithTheCommandsMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    RegistryFolderScope store{tmp.filePath(QStringLiteral("store"))};
    const QString pipe = tmp.filePath(QStringLiteral("picked"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    testsupport::ScriptedHost host;
    host.OnOpenTemplateFile = [&](const QString&, const QString&) { return pipe; };
    host.OnChooseStyleFile = [&](bool) { return pipe; };
    ComposedEditor ed(tmp.filePath(QStringLiteral("temp")));
    ed.SetHosts(testsupport::HostsOf(host));
    ed.Paths.TemplateFileName = tmp.filePath(QStringLiteral("StyleTemplate.template"));

    const struct {
        const char* what;
        std::function<void()> run;
        QString message;
    } cases[] = {
        {"导入 ASS 模板", [&] { ed.Actions.Execute(QStringLiteral("Action_LoadTemplate")); }, NotTemplateMessage(pipe)},
        {"导入自定义样式", [&] { ed.Actions.Execute(QStringLiteral("Action_LoadStyles")); },
         QStringLiteral("无法导入 ") + ShortenPath(pipe) + QStringLiteral(": 不是 Lumetra 用户自定义样式文件!")},
        {"附加字体", [&] { AnnexSession(ed).AttachFont(pipe); }, ShortenPath(pipe) + QStringLiteral(" 不是字体文件！")},
        {"附加图片", [&] { AnnexSession(ed).AttachPicture(pipe); },
         ShortenPath(pipe) + QStringLiteral(" 不是图片文件！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray said = testsupport::InAChild([] { return QByteArray(); },
                                                      [&] {
                                                          testsupport::ScriptedMsgBox boxes({IDOK});
                                                          c.run();
                                                          QStringList texts;
                                                          for (const auto& box : boxes.shown())
                                                              texts << box.text;
                                                          return texts.join(u'\n').toUtf8();
                                                      });
        EXPECT_EQ(QString::fromUtf8(said), c.message);
    }
    EXPECT_FALSE(QFile::exists(ed.Paths.TemplateFileName));
}

} // namespace
