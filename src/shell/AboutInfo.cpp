/*
 * Builds the About box's strings from the build record, the player's version record and three
 * settings under the update-check key, and returns them as one value. Strings that depend on a
 * missing setting or player stay empty.
 */
#include "shell/AboutInfo.h"

#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "shell/UpdateCheck.h"

AboutTexts MakeAboutTexts(const TBuldInfo& Build, const PlayerVersion& Player)
{
    AboutTexts t;
    t.Product = QStringLiteral("Lumetra ") + Build.MajorVersion + u'.' + Build.MinotVersion;
    t.CopyRight = InterfaceText(QStringLiteral("Copyright © ") + Build.Release + QStringLiteral(" Lumetra 开发组"));
    // The program's pages are settings like the update addresses: none is
    // shown until one is set.
    t.UpdateUrl1 = RegReadStr(kUpdateCheckKey, QStringLiteral("ReleasesURL"), QString()).trimmed();
    t.UpdateUrl2 = RegReadStr(kUpdateCheckKey, QStringLiteral("LatestURL"), QString()).trimmed();
    t.BlogUrl = RegReadStr(kUpdateCheckKey, QStringLiteral("BlogURL"), QString()).trimmed();
    // The group line sends readers to the blog to learn how to join, so it is set only with a blog
    // address.
    if (!t.BlogUrl.isEmpty())
        t.ChatGroup = QStringLiteral("用户交流群：Lumetra 字幕编辑交流群（入群方式见官方博客）");
    t.Version = QStringLiteral("Version ") + Build.Version + QStringLiteral("(64-bit)");
    t.BuildDate = Build.BuildDate;
    if (!Player.Version.isEmpty()) {
        t.MPCVer = InterfaceText(QStringLiteral("mpv 版本号：　　")) + Player.Version;
        t.MPCExt = InterfaceText(QStringLiteral("mpv 扩展版本号：")) + Player.ExtVersion;
    } else {
        // An empty player version counts as no player: MPCExt alone carries the message and MPCVer
        // stays empty.
        t.MPCExt = InterfaceText(QStringLiteral("没有安装 mpv 播放器。"));
    }
    return t;
}
