/*
 * Fetches a version line, compares it with the running program's version and offers the download
 * when they differ. Action_CheckUpdateExecute reads the addresses, asks for the mirror and starts
 * the first fetch; the answer comes to fetched, which may try the fallback, then report tells the
 * user and end closes the run. chkVerRuning_ carries the state through these steps and must be set
 * before a call that can run a callback at once. WaitForEnd lets a closing program sit out a
 * running check.
 */
#include "shell/UpdateCheck.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/ActionTable.h"
#include "editor/Editor.h"
#include "shell/Settings.h"

#include <QEventLoop>
#include <QPointer>
#include <QStringDecoder>

namespace {

const QString kCaption = QStringLiteral("检查更新");

// Blanks around a stored value are cut, and a value of blanks alone counts as unset, so the
// default stays.
QString SettingOr(const QString& Name, const QString& Default)
{
    const QString value = RegReadStr(kUpdateCheckKey, Name, QString()).trimmed();
    return value.isEmpty() ? Default : value;
}

} // namespace

UpdateAddresses DefaultUpdateAddresses()
{
    // No address of the program's own is published yet, and one we do not
    // control must never be asked what to download: the addresses come from
    // the settings ("PrimaryURL", "FallbackURL", "DownloadURL") only. No
    // third-party mirror is offered unless the user names one either: the
    // download would pass through it.
    return UpdateAddresses();
}

UpdateAddresses ReadUpdateAddresses()
{
    UpdateAddresses a = DefaultUpdateAddresses();
    a.Primary = SettingOr(QStringLiteral("PrimaryURL"), a.Primary);
    a.Fallback = SettingOr(QStringLiteral("FallbackURL"), a.Fallback);
    a.DownloadBase = SettingOr(QStringLiteral("DownloadURL"), a.DownloadBase);
    const QString mirrors = RegReadStr(kUpdateCheckKey, QStringLiteral("ProxyURLList"), QString());
    if (!mirrors.trimmed().isEmpty()) {
        a.Mirrors.clear();
        // Trimming each line also drops the "\r" of a "\r\n" line end; blank lines add no entry.
        for (const QString& line : mirrors.split(u'\n'))
            if (!line.trimmed().isEmpty())
                a.Mirrors.append(line.trimmed());
    }
    return a;
}

SelProxyChoice LoadSelProxyChoice(const QStringList& Mirrors)
{
    SelProxyChoice c;
    c.Mirrors = Mirrors;
    c.UseProxy = RegReadBool(kSelProxyKey, QStringLiteral("UseProxy"), true);
    c.ProxyURLIndex = RegReadInt(kSelProxyKey, QStringLiteral("ProxyURLIndex"), 0);
    // The stored text wins over the index, so the prefix survives a change of the list. An index
    // outside Mirrors, such as -1, gives an empty prefix through value().
    const QString stored = RegReadStr(kSelProxyKey, QStringLiteral("ProxyURL"), QString());
    if (!stored.trimmed().isEmpty())
        c.ProxyURL = stored;
    else
        c.ProxyURL = Mirrors.value(c.ProxyURLIndex);
    return c;
}

void SaveSelProxyChoice(const SelProxyChoice& Choice)
{
    Registry reg;
    if (!reg.OpenKey(kSelProxyKey, true))
        return;
    reg.WriteInteger(QStringLiteral("ProxyURLIndex"), Choice.ProxyURLIndex);
    reg.WriteString(QStringLiteral("ProxyURL"), Choice.ProxyURL);
    reg.WriteBool(QStringLiteral("UseProxy"), Choice.UseProxy);
}

bool IsVersionLine(const QString& Line)
{
    const QStringList parts = Line.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        // split keeps empty parts, so "1..2.3" has four parts and fails here. The limit of five
        // digits keeps toInt in range: "65536" passes it and fails the range test below, while
        // "00001" is accepted.
        if (p.isEmpty() || p.size() > 5)
            return false;
        for (const QChar c : p)
            if (c < u'0' || c > u'9')
                return false;
        if (p.toInt() > 65535)
            return false;
    }
    return true;
}

QString FirstLineOf(const QByteArray& Body)
{
    QString text;
    if (const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(Body)) {
        QStringDecoder decode(*e); // drops the byte-order mark
        text = decode(Body);
    } else {
        text = QString::fromLatin1(Body);
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\r' || text.at(i) == u'\n')
            return text.left(i);
    return text;
}

QString UpdateDownloadURL(const UpdateAddresses& Addresses, const QString& Prefix, const QString& Version,
                          bool Installed)
{
    if (!IsVersionLine(Version))
        return QString();
    // No slash is put between base and version. For version 9.1.2025.612 and the archive,
    // "9.1.2025.612/Lumetra9.1.2025.612.x64.zip" follows the base.
    return Prefix + Addresses.DownloadBase + Version + QStringLiteral("/Lumetra") + Version +
           (Installed ? QStringLiteral(".x64.exe") : QStringLiteral(".x64.zip"));
}

void RenewCheckUpdateDate(ProgramSettings& Settings, int Today)
{
    Registry reg;
    if (reg.OpenKey(kSettingsKey, true))
        reg.WriteInteger(QStringLiteral("CheckUpdateDate"), Today);
    // The copy in memory is renewed even when the key cannot be opened.
    Settings.CheckUpdateDate = Today;
}

// ---- the check ------------------------------------------------------------------

UpdateCheck::UpdateCheck(Editor& Ed, UpdateCheckServices& Services, QObject* Parent)
    : QObject(Parent)
    , ed_(Ed)
    , services_(Services)
{
}

UpdateCheck::~UpdateCheck()
{
    // A fetch still running must not call back into a check that is going
    // (nor into the editor, which may be gone already).
    dead_ = true;
    // dead_ has to be set before this call, which may run the fetch's callback at once. The
    // QPointer held there is no help yet: it turns null only when the QObject base is destroyed.
    if (chkVerRuning_ != 0)
        services_.AbortFetch();
}

void UpdateCheck::Action_CheckUpdateUpdate(Action& A) const
{
    A.Enabled = chkVerRuning_ == 0;
    A.Caption = InterfaceText(A.Enabled ? QStringLiteral("检查更新(&U)") : QStringLiteral("正在检查更新..."));
}

void UpdateCheck::Action_CheckUpdateExecute()
{
    if (chkVerRuning_ != 0)
        return;
    // A prefix left from the last run must not reach this one when the mirror is switched off.
    Proxy_URL.clear();
    Addresses = ReadUpdateAddresses();
    if (Addresses.Primary.isEmpty() && Addresses.Fallback.isEmpty()) {
        // Nothing to ask: the network is not to blame.
        services_.Report(InterfaceText(kCaption), MB_OK | MB_ICONINFORMATION,
                         InterfaceText(QStringLiteral("没有设置更新网址，无法检查更新。\r\n\n"
                                                      "请在设置 “Software\\Lumetra\\UpdateCheck” 的 “PrimaryURL” 中"
                                                      "给出版本文件的网址。")));
        return;
    }
    SelProxyChoice choice = LoadSelProxyChoice(Addresses.Mirrors);
    if (!services_.SelectProxy(choice))
        return;
    if (choice.UseProxy)
        Proxy_URL = choice.ProxyURL;
    // Stored only after the choice was accepted, and the prefix is kept even when UseProxy is off.
    SaveSelProxyChoice(choice);

    // Set before Fetch, which may run its callback at once: end would then reset the state to 0,
    // and setting 1 afterwards would leave the command disabled.
    chkVerRuning_ = 1;
    ed_.Actions.Update(ActionId::Action_CheckUpdate);
    QPointer<UpdateCheck> self(this);
    services_.Fetch(Proxy_URL + Addresses.Primary, [self](bool Ok, const QByteArray& Body) {
        if (self && !self->dead_)
            self->fetched(true, Ok, Body);
    });
}

void UpdateCheck::fetched(bool Primary, bool Ok, const QByteArray& Body)
{
    // An answer that a command's progress step let in is told once the
    // command has ended, not over its work.
    if (ed_.Actions.HeldOff()) {
        // Body is captured by value, since the reference may not outlive this call. The repeated
        // call tests HeldOff again.
        ed_.Actions.WhenFree(this, [this, Primary, Ok, Body] { fetched(Primary, Ok, Body); });
        return;
    }
    // Only a version line counts as an answer.
    const QString line = Ok ? FirstLineOf(Body) : QString();
    const bool answered = IsVersionLine(line);
    // The fallback is tried once, after the first address only, and not while closing waits (state
    // 2).
    if (!answered && Primary && chkVerRuning_ == 1) {
        QPointer<UpdateCheck> self(this);
        services_.Fetch(Addresses.Fallback, [self](bool Ok, const QByteArray& Body) {
            if (self && !self->dead_)
                self->fetched(false, Ok, Body);
        });
        return;
    }
    report(answered ? line : QString());
}

void UpdateCheck::report(const QString& Line)
{
    if (chkVerRuning_ > 1) {
        // Closing waits: no report.
        end();
        return;
    }
    if (Line.isEmpty()) {
        services_.Report(InterfaceText(kCaption), MB_OK | MB_ICONERROR,
                         InterfaceText(QStringLiteral("不能连接 Lumetra 更新网站，请检查网络连接或稍候再试。")));
        end();
        return;
    }
    RenewCheckUpdateDate(ed_.Settings, TodayDayNumber());
    const QString current = GetBuildInfo().Version;
    if (Line == current) {
        services_.Report(InterfaceText(kCaption), MB_OK | MB_ICONINFORMATION,
                         InterfaceText(QStringLiteral("当前 Lumetra 是最新版本：") + Line));
    } else {
        // Any other version counts as new, a lower one too.
        const QString kind =
            Installed ? QStringLiteral("版本 Lumetra 安装程序") : QStringLiteral("版本 Lumetra 软件压缩包");
        const QString text = QStringLiteral("有 Lumetra 新版本：") + Line + QStringLiteral("（当前版本：") + current +
                             QStringLiteral("）") + QStringLiteral("\r\n\n") +
                             QStringLiteral("按 “确定” 将打开默认浏览器下载 ") + QStringLiteral("64 位") + kind;
        if (services_.Report(InterfaceText(kCaption), MB_OKCANCEL | MB_ICONINFORMATION, InterfaceText(text)) == IDOK)
            services_.OpenUrl(UpdateDownloadURL(Addresses, Proxy_URL, Line, Installed));
    }
    end();
}

void UpdateCheck::end()
{
    // The state goes back to 0 before Update and Finished, because Action_CheckUpdateUpdate and
    // WaitForEnd both depend on it.
    chkVerRuning_ = 0;
    ed_.Actions.Update(ActionId::Action_CheckUpdate);
    Q_EMIT Finished();
}

void UpdateCheck::WaitForEnd()
{
    // waiting_ turns away a second call made from within the event loop below.
    if (chkVerRuning_ == 0 || waiting_)
        return;
    waiting_ = true;
    // Set before AbortFetch, whose callback may run inside it: fetched then skips the fallback and
    // report ends without a message.
    chkVerRuning_ = 2;
    // A fetch that can be ended ends now; the check then ends by itself.
    services_.AbortFetch();
    if (chkVerRuning_ != 0) {
        services_.ShowWaitNotice(
            InterfaceText(QStringLiteral("正在等待检查更新线程结束，Lumetra 将自动关闭..."), true));
        QEventLoop loop;
        connect(this, &UpdateCheck::Finished, &loop, &QEventLoop::quit);
        // Tested again after connecting, since the check may have ended while the notice was being
        // shown; a quit sent before exec would be lost and the loop would go on waiting. User
        // input is held back while it runs.
        if (chkVerRuning_ != 0)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        services_.HideWaitNotice();
    }
    waiting_ = false;
}

#include "moc_UpdateCheck.cpp"
