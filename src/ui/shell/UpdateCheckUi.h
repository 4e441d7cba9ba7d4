// The update check's window and network side: the mirror choice dialog, an
// HTTP GET of the version file with QNetworkAccessManager (asynchronous: the
// window stays live, nothing waits in a loop), the check's own message
// boxes over the main window, the browser for the download, and the notice
// while closing waits.
#pragma once

#include "shell/UpdateCheck.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

class NetworkUpdateServices : public QObject, public UpdateCheckServices {
    Q_OBJECT
public:
    explicit NetworkUpdateServices(QWidget* Owner);
    ~NetworkUpdateServices() override;

    // A request with no answer after this long fails.
    int TimeoutMs = 15000;
    // A version file larger than this is no version file.
    qint64 MaxBody = 64 * 1024;

    bool SelectProxy(SelProxyChoice& Choice) override;
    void Fetch(const QString& Url, FetchDone Done) override;
    void AbortFetch() override;
    int Report(const QString& Caption, int Flags, const QString& Text) override;
    void OpenUrl(const QString& Url) override;
    void ShowWaitNotice(const QString& Text) override;
    void HideWaitNotice() override;

private:
    QPointer<QWidget> owner_;
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QLabel* notice_ = nullptr;
};

// The program's start: update checks go to the network and show their
// dialogs. Without it (window tests) a check keeps the stored mirror choice,
// cannot fetch and shows nothing.
void InstallUpdateCheckUi();
// The services the main window's update check uses (see above).
std::unique_ptr<UpdateCheckServices> MakeUpdateCheckServices(QWidget* Owner);
