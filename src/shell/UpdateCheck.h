// The update check: the one-line version file of the download site (or of
// its fallback) is fetched, its first line is taken only when it is a
// version of four numbers, and the user is told whether it is this
// program's version or offered the download of the other one. The choice of
// a mirror prefix, the network and the reports go through
// UpdateCheckServices, so the check runs without a window (and the window
// fetches without blocking: every step waits for a callback).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Action;
class Editor;
struct ProgramSettings;

// Where the check looks. Every address can be set in the settings store
// ("Software\Lumetra\UpdateCheck"); the defaults are the project's.
struct UpdateAddresses {
    QString Primary;      // the version file; a mirror prefix goes in front
    QString Fallback;     // the same file elsewhere, never with a prefix
    QString DownloadBase; // release downloads, ending in "/"
    QStringList Mirrors;  // download-acceleration prefixes offered, each ending in "/"
};
inline const QString kUpdateCheckKey = QStringLiteral("Software\\Lumetra\\UpdateCheck");
UpdateAddresses DefaultUpdateAddresses();
// The defaults with the values the settings store holds ("PrimaryURL",
// "FallbackURL", "DownloadURL", "ProxyURLList": prefixes one a line).
UpdateAddresses ReadUpdateAddresses();

// The mirror choice ("Software\Lumetra\DialogsParameter\SelProxy").
struct SelProxyChoice {
    bool UseProxy = true;
    int ProxyURLIndex = 0; // the chosen entry of Mirrors, -1 for a typed one
    QString ProxyURL;      // the prefix as shown (the user may type one)
    QStringList Mirrors;   // what the list offers
};
inline const QString kSelProxyKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\SelProxy");
// The stored choice over Mirrors: the check box, the list index, and the
// shown text (the stored text when it is not blank, else the indexed entry).
SelProxyChoice LoadSelProxyChoice(const QStringList& Mirrors);
void SaveSelProxyChoice(const SelProxyChoice& Choice);

// True for four decimal numbers of 0..65535 joined by "." and nothing else
// ("9.1.2025.612").
bool IsVersionLine(const QString& Line);
// The first line of a fetched file: UTF-8 or UTF-16 by its byte-order
// mark, else 8-bit text (only digits and dots matter).
QString FirstLineOf(const QByteArray& Body);
// The download of version Version: Prefix, the download base, the version,
// "/Lumetra", the version and ".x64.exe" (Installed) or ".x64.zip". Empty
// unless Version is a version line: nothing else goes into the address.
QString UpdateDownloadURL(const UpdateAddresses& Addresses, const QString& Prefix, const QString& Version,
                          bool Installed);
// Stores Today as the day of the last successful check ("CheckUpdateDate").
void RenewCheckUpdateDate(ProgramSettings& Settings, int Today);

// What the check asks of the window and the network. The defaults are the
// window-less ones: the stored mirror choice is kept, nothing can be
// fetched, nothing is shown.
class UpdateCheckServices {
public:
    using FetchDone = std::function<void(bool Ok, const QByteArray& Body)>;
    virtual ~UpdateCheckServices() = default;
    // The mirror choice dialog over Choice; false when the user cancelled
    // it (Escape), which ends the check before it starts.
    virtual bool SelectProxy(SelProxyChoice& Choice) { return true; }
    // Starts fetching Url; Done runs once, at once or later from the event
    // loop, with the body of an answer 200 or with Ok false.
    virtual void Fetch(const QString& Url, FetchDone Done) { Done(false, {}); }
    // Ends a running fetch at once (its Done reports failure).
    virtual void AbortFetch() {}
    // One of the check's reports, over the main window: OK or Cancel.
    virtual int Report(const QString& Caption, int Flags, const QString& Text) { return 2; }
    // Opens an address in the web browser.
    virtual void OpenUrl(const QString& Url) {}
    // The notice shown while closing waits for the check.
    virtual void ShowWaitNotice(const QString& Text) {}
    virtual void HideWaitNotice() {}
};

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    // Services must outlive the check.
    UpdateCheck(Editor& Ed, UpdateCheckServices& Services, QObject* Parent = nullptr);
    ~UpdateCheck() override;

    // 0: no check runs; 1: a check runs; 2: closing waits for it, it ends
    // without a report.
    int ChkVerRuning() const { return chkVerRuning_; }
    // An installer registered this copy: the installer is offered, not the archive.
    bool Installed = false;
    // The mirror prefix of the running check, empty for none.
    QString Proxy_URL;
    // Where the check looks (read from the settings when the command runs).
    UpdateAddresses Addresses;

    // The command: the mirror choice (stored), then the check starts.
    void Action_CheckUpdateExecute();
    // Enabled exactly while no check runs; the caption tells which.
    void Action_CheckUpdateUpdate(Action& A) const;

    // Closing: a running check is told to end without a report and is
    // waited for (with the notice shown); returns when none runs.
    void WaitForEnd();
    // True while WaitForEnd waits.
    bool Waiting() const { return waiting_; }

Q_SIGNALS:
    // The check has ended (ChkVerRuning is 0 again).
    void Finished();

private:
    void fetched(bool Primary, bool Ok, const QByteArray& Body);
    void report(const QString& Line);
    void end();

    Editor& ed_;
    UpdateCheckServices& services_;
    int chkVerRuning_ = 0;
    bool waiting_ = false;
    bool dead_ = false;
};
