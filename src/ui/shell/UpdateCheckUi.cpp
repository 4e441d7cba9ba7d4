/*
 * Does the outside work of an update check: dialogs and message boxes over the owner window, an
 * HTTP GET, the browser and a notice shown while waiting. Fetch starts a request and returns; the
 * result comes back through Done, and reply_ remembers the latest request so that AbortFetch can
 * end it. InstallUpdateCheckUi has to run before MakeUpdateCheckServices, which otherwise hands
 * out the plain base class.
 */
#include "ui/shell/UpdateCheckUi.h"

#include "core/MsgBox.h"
#include "ui/shell/SelProxyForm.h"

#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

bool& NetworkInstalled()
{
    static bool installed = false;
    return installed;
}

} // namespace

NetworkUpdateServices::NetworkUpdateServices(QWidget* Owner)
    : owner_(Owner)
    , network_(new QNetworkAccessManager(this))
{
}

NetworkUpdateServices::~NetworkUpdateServices()
{
    // The notice is created without a parent widget, so no other object deletes it.
    delete notice_;
}

bool NetworkUpdateServices::SelectProxy(SelProxyChoice& Choice)
{
    TSelProxyForm form(owner_);
    form.SetChoice(Choice);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.GetChoice(Choice);
    return true;
}

void NetworkUpdateServices::Fetch(const QString& Url, FetchDone Done)
{
    // Only web addresses: a prefix typed wrongly gives no other kind of request.
    const QUrl url(Url, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // Here Done runs before Fetch returns, while a request's result arrives later from the
        // event loop.
        Done(false, {});
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(TimeoutMs);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    // Counts the bytes received, not the announced length, so a body sent without a length is
    // stopped too. The abort ends in finished with an error, and Done gets false.
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 Received, qint64) {
        if (Received > MaxBody)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, Done] {
        reply->deleteLater();
        // A later Fetch may have stored its own reply by now; that one must stay within reach of
        // AbortFetch.
        if (reply_ == reply)
            reply_ = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
        const QByteArray body = ok ? reply->readAll() : QByteArray();
        // The answer is reported (in a box) once the reply's handler has
        // returned, not inside it.
        QMetaObject::invokeMethod(this, [Done, ok, body] { Done(ok, body); }, Qt::QueuedConnection);
    });
}

void NetworkUpdateServices::AbortFetch()
{
    // abort() makes the reply emit finished, so Done is still called, with false and an empty
    // body.
    if (reply_)
        reply_->abort();
}

int NetworkUpdateServices::Report(const QString& Caption, int Flags, const QString& Text)
{
    return MsgBox(owner_, Caption, Flags, Text, IDCANCEL);
}

void NetworkUpdateServices::OpenUrl(const QString& Url)
{
    QDesktopServices::openUrl(QUrl(Url));
}

void NetworkUpdateServices::ShowWaitNotice(const QString& Text)
{
    if (!notice_) {
        notice_ = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        notice_->setObjectName(QStringLiteral("UpdateWaitNotice"));
        notice_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        notice_->setMargin(16);
    }
    notice_->setText(Text);
    notice_->adjustSize();
    if (owner_)
        notice_->move(owner_->frameGeometry().center() - notice_->rect().center());
    notice_->show();
}

void NetworkUpdateServices::HideWaitNotice()
{
    if (notice_)
        notice_->hide();
}

void InstallUpdateCheckUi()
{
    NetworkInstalled() = true;
}

std::unique_ptr<UpdateCheckServices> MakeUpdateCheckServices(QWidget* Owner)
{
    if (NetworkInstalled())
        return std::make_unique<NetworkUpdateServices>(Owner);
    return std::make_unique<UpdateCheckServices>();
}

#include "moc_UpdateCheckUi.cpp"
