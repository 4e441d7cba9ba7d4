/*
 * Builds a fixed-size modal box of labels and one button, fills it from a set of prepared texts
 * and opens the addresses it shows. Execute drives it: the constructor makes the widgets and lays
 * them out, Fill puts in the texts known at once, and a second Fill follows when the player's
 * version arrives. Showing the box passes through the base class, which may rewrite label texts,
 * so the texts are saved before and put back after. That matters beyond looks, since a click on a
 * link opens whatever text its label holds.
 */
#include "ui/shell/AboutBox.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "shell/AboutInfo.h"
#include "ui/common/ClientAreaDrag.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {


QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Text = QString())
{
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

} // namespace

// Creates the widgets with their object names and fonts but without the variable texts, which stay
// blank until Fill.
TAbouTForm::TAbouTForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("AbouTForm"));
    setWindowTitle(QStringLiteral("关于"));
    // Window flags are settled before the first show, because changing them on a visible window
    // hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont formFont = font();
    formFont.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("Noto Sans CJK SC")});
    // Set before the copies taken from font() below, so the link font starts from 12 pixels and
    // changes only its families and underline.
    formFont.setPixelSize(12);
    setFont(formFont);
    new ClientAreaDrag(this);

    VirtualImage1 = NewLabel(this, "VirtualImage1");
    QIcon icon = QApplication::windowIcon();
    // An application without an icon of its own still gets a picture, taken from the current
    // style.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    VirtualImage1->setPixmap(icon.pixmap(64, 64));
    VirtualImage1->setFixedSize(64, 64);

    ProductLabel = NewLabel(this, "ProductLabel");
    QFont arial = font();
    arial.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    arial.setPixelSize(19);
    ProductLabel->setFont(arial);
    CopyRightLabel = NewLabel(this, "CopyRightLabel");

    UpdateUrl1Label = NewLabel(this, "UpdateUrl1Label");
    UpdateUrl2Label = NewLabel(this, "UpdateUrl2Label");
    Label4 = NewLabel(this, "Label4", QStringLiteral("官方博客："));
    BlogUrlLabel = NewLabel(this, "BlogUrlLabel");
    QFont linkFont = font();
    linkFont.setFamilies({QStringLiteral("Cambria"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    linkFont.setUnderline(true);
    // These three labels act as links: the event filter installed here is what brings their clicks
    // to eventFilter. Label3 is left out and stays plain text.
    for (QLabel* link : {UpdateUrl1Label, UpdateUrl2Label, BlogUrlLabel}) {
        link->setFont(linkFont);
        link->setCursor(Qt::PointingHandCursor);
        QPalette p = link->palette();
        // Takes the link color from the label's own palette, so it follows the theme in use.
        p.setColor(QPalette::WindowText, p.color(QPalette::Link));
        link->setPalette(p);
        link->installEventFilter(this);
    }
    Label3 = NewLabel(this, "Label3");
    Label1 = NewLabel(this, "Label1", QStringLiteral("版本："));
    VersionLabel = NewLabel(this, "VersionLabel");
    // A copy of the 19 pixel product font brought down to 12, which leaves ProductLabel as it is.
    QFont versionFont = arial;
    versionFont.setPixelSize(12);
    VersionLabel->setFont(versionFont);
    Label2 = NewLabel(this, "Label2", QStringLiteral("编译日期："));
    DateLabel = NewLabel(this, "DateLabel");
    MPCVerLabel = NewLabel(this, "MPCVerLabel");
    MPCExtLabel = NewLabel(this, "MPCExtLabel");
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Must come last: the member pointers have no initial value, and layOut uses the labels and
    // the button made above.
    layOut();
}

void TAbouTForm::layOut()
{
    auto* head = new QHBoxLayout;
    head->addWidget(VirtualImage1);
    auto* headText = new QVBoxLayout;
    headText->addWidget(ProductLabel);
    headText->addWidget(CopyRightLabel);
    head->addLayout(headText, 1);

    auto* facts = new QGridLayout;
    facts->addWidget(Label1, 0, 0);
    facts->addWidget(VersionLabel, 0, 1);
    facts->addWidget(Label2, 1, 0);
    facts->addWidget(DateLabel, 1, 1);
    facts->addWidget(Label4, 2, 0);
    facts->addWidget(BlogUrlLabel, 2, 1);
    // The value column takes the spare width, so the captions stay narrow and the values line up
    // right after them.
    facts->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addLayout(head);
    layout->addSpacing(8);
    layout->addWidget(UpdateUrl1Label);
    layout->addWidget(UpdateUrl2Label);
    layout->addLayout(facts);
    layout->addWidget(Label3);
    layout->addSpacing(6);
    layout->addWidget(MPCVerLabel);
    layout->addWidget(MPCExtLabel);
    // Takes up the height left free when empty labels are hidden, which keeps the button at the
    // bottom.
    layout->addStretch();
    layout->addLayout(buttons);
    // The size stays the same however many labels are hidden. With side margins of 20 each, the
    // contents get 381 - 40 = 341 pixels of width.
    setFixedSize(381, 338);
}

// Can be called again while the box is open: each text is replaced and visibility is worked out
// afresh in both directions, so a label hidden by one call returns if the next brings it a text.
void TAbouTForm::Fill(const AboutTexts& T)
{
    ProductLabel->setText(T.Product);
    CopyRightLabel->setText(T.CopyRight);
    UpdateUrl1Label->setText(T.UpdateUrl1);
    UpdateUrl2Label->setText(T.UpdateUrl2);
    BlogUrlLabel->setText(T.BlogUrl);
    Label3->setText(T.ChatGroup);
    for (QLabel* link : {UpdateUrl1Label, UpdateUrl2Label, BlogUrlLabel, Label3})
        link->setVisible(!link->text().isEmpty());
    // The blog's caption stands only beside an address.
    Label4->setVisible(!T.BlogUrl.isEmpty());
    VersionLabel->setText(T.Version);
    DateLabel->setText(T.BuildDate);
    MPCVerLabel->setText(T.MPCVer);
    MPCExtLabel->setText(T.MPCExt);
}

void TAbouTForm::Execute(QWidget* Parent, const QString& PlayerFile)
{
    // Lives on the stack, so the box and its child widgets are gone when Execute returns.
    TAbouTForm form(Parent);
    const TBuldInfo build = GetBuildInfo();
    // The box opens at once; the player's lines follow when it has answered.
    form.Fill(MakeAboutTexts(build, PlayerVersion{}));
    // Has to follow Fill, which sets this label too; the line stays blank until the player's
    // answer fills it.
    form.MPCExtLabel->clear();
    // The callback refers to the local form, so it may run only while Execute has not returned;
    // build is copied into it.
    AskPlayerVersion(PlayerFile, &form,
                     [&form, build](const PlayerVersion& V) { form.Fill(MakeAboutTexts(build, V)); });
    form.exec();
}

void TAbouTForm::showEvent(QShowEvent* Event)
{
    // The frame shows every text in the interface language; the box keeps
    // its caption and its fixed labels as they are, and its other texts
    // were converted where they were made.
    const QString title = windowTitle();
    // Pairs each label with its text from before the base class runs; only labels whose text
    // differs afterwards are set again.
    QList<QPair<QLabel*, QString>> kept;
    for (QLabel* l : {ProductLabel, CopyRightLabel, UpdateUrl1Label, UpdateUrl2Label, Label4, BlogUrlLabel, Label3,
                      Label1, VersionLabel, DateLabel, MPCVerLabel, MPCExtLabel})
        kept.append({l, l->text()});
    DialogForm::showEvent(Event);
    setWindowTitle(title);
    for (const auto& k : kept)
        if (k.first->text() != k.second)
            k.first->setText(k.second);
}

// Opens a link when the left button is released over it and consumes the event. Other buttons,
// other events and watched objects that are not labels go on to the base class.
bool TAbouTForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        if (auto* link = qobject_cast<QLabel*>(Watched)) {
            QDesktopServices::openUrl(QUrl(link->text()));
            return true;
        }
    }
    return DialogForm::eventFilter(Watched, Event);
}

#include "moc_AboutBox.cpp"
