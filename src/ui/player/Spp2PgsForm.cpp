/*
 * Builds the SUP export dialog and runs the export inside its OK handler, so the form stays open
 * until the run has ended. The lists start from the stored choice fitted to the film, and OK
 * stores them again in both modes. Whether the file panel is hidden is what tells the defaults
 * mode from an export. While a run is under way, exporting_ blocks reject, and the outcome stays
 * in exported_ for the caller to read after exec.
 */
#include "ui/player/Spp2PgsForm.h"

#include "core/ConsoleRunner.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("导出 SUP 字幕");

} // namespace

TSpp2PgsForm::TSpp2PgsForm(Editor& Ed, bool DefaultsOnly, QWidget* Parent)
    : DialogForm(Parent)
    , ed_(Ed)
{
    setObjectName(QStringLiteral("Spp2PgsForm"));
    setWindowTitle(kCaption);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("帧格式："), this), 0, 0);
    FormatComboBox = new QComboBox(this);
    FormatComboBox->setObjectName(QStringLiteral("FormatComboBox"));
    FormatComboBox->addItems(SupFormatItems());
    grid->addWidget(FormatComboBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("帧率："), this), 1, 0);
    RateComboBox = new QComboBox(this);
    RateComboBox->setObjectName(QStringLiteral("RateComboBox"));
    RateComboBox->addItems(SupRateItems());
    grid->addWidget(RateComboBox, 1, 1);

    FileNamePanel = new QWidget(this);
    FileNamePanel->setObjectName(QStringLiteral("FileNamePanel"));
    auto* fileRow = new QHBoxLayout(FileNamePanel);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(new QLabel(QStringLiteral("文件名："), FileNamePanel));
    FileNameEdit = new QLineEdit(FileNamePanel);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FileNameEdit->setMinimumWidth(360);
    fileRow->addWidget(FileNameEdit, 1);
    OpenButton = new QPushButton(QStringLiteral("…"), FileNamePanel);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    OpenButton->setFixedWidth(32);
    fileRow->addWidget(OpenButton);

    PostionPanel = new QLabel(this);
    PostionPanel->setObjectName(QStringLiteral("PostionPanel"));
    PostionPanel->setFrameShape(QFrame::StyledPanel);
    PostionPanel->setFrameShadow(QFrame::Sunken);

    makeOkCancel(OKButton, CancelButton, QStringLiteral("确定"), QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FileNamePanel);
    layout->addWidget(PostionPanel);
    layout->addLayout(buttons);
    // The window keeps to its layout's size hint, so it shrinks when the defaults mode hides the
    // two panels below.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QString source = Ed.Doc.SourceFileName;
    if (!source.isEmpty()) {
        const QFileInfo info(source);
        // Only the last suffix is replaced: film.chs.srt suggests film.chs.sup in the same folder.
        // Without a source file the field stays empty.
        FileNameEdit->setText(info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".sup")));
    }
    FileNameEdit->selectAll();
    // The lists must be filled by now, as setCurrentIndex has no effect on an empty combo box.
    const SupChoice choice = SupChoiceForFilm(Ed, ReadSupChoice());
    FormatComboBox->setCurrentIndex(choice.FramFormat);
    RateComboBox->setCurrentIndex(choice.FramRate);
    if (DefaultsOnly) {
        PostionPanel->hide();
        FileNamePanel->hide();
    }

    connect(OKButton, &QPushButton::clicked, this, &TSpp2PgsForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSpp2PgsForm::reject);
    connect(OpenButton, &QPushButton::clicked, this, &TSpp2PgsForm::OpenButtonClick);
}

SupChoice TSpp2PgsForm::Choice() const
{
    return SupChoice{FormatComboBox->currentIndex(), RateComboBox->currentIndex()};
}

void TSpp2PgsForm::OpenButtonClick()
{
    const QString title = InterfaceText(QStringLiteral("请输入导出的 SUP 文件名"));
    const QString filter = QStringLiteral("SUP字幕 (*.sup)");
    const QString chosen = ChooseFile ? ChooseFile(title, filter, FileNameEdit->text())
                                      : QFileDialog::getSaveFileName(this, title, FileNameEdit->text(), filter);
    if (chosen.isEmpty())
        return;
    QString name = chosen;
    // A typed "out" becomes "out.sup", while "out.v2" stays, since it already has a suffix. The
    // file dialog asked about the name without the addition, so the overwrite question at OK
    // covers the completed one.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".sup");
    FileNameEdit->setText(name);
    FileNameEdit->selectAll();
}

void TSpp2PgsForm::OKButtonClick()
{
    // isHidden tells an explicit hide() from a form that is merely not on screen yet, so this also
    // holds before the dialog is shown.
    const bool exporting = !FileNamePanel->isHidden();
    const QString output = FileNameEdit->text().trimmed();
    // Only a file that is to be written is asked about.
    if (exporting && QFileInfo::exists(output) &&
        MsgBox(this, QStringLiteral("警告"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
               QStringLiteral("目标文件已存在，要覆盖它吗?"), IDNO) != IDYES)
        return;
    if (exporting) {
        PostionPanel->setText(InterfaceText(QStringLiteral("正在导出 SUP 字幕，已用时：")) + MsToTimeStr(0, true));
        // Painted at once, because an ordinary update would wait for the event loop.
        PostionPanel->repaint();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        OKButton->setEnabled(false);
        CancelButton->setEnabled(false);
        QElapsedTimer started;
        started.start();
        // It fires only while events are processed during the run. The lambda holds started by
        // reference, so started has to outlive the timer; being declared first, it does.
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [this, &started] {
            PostionPanel->setText(InterfaceText(QStringLiteral("正在导出 SUP 字幕，已用时：")) +
                                  MsToTimeStr(int(started.elapsed()), true));
        });
        tick.start(100);
        ConsoleRunner runner;
        // Disabling the cancel button does not stop Escape or the close box, which both end in
        // reject; this flag does.
        exporting_ = true;
        // An empty name starts no run and leaves exported_ false, yet the dialog still closes as
        // accepted.
        exported_ = !output.isEmpty() && ExportSup(ed_, ed_.Paths.Spp2PgsExe, Choice(), output, runner);
        exporting_ = false;
        tick.stop();
        QApplication::restoreOverrideCursor();
        OKButton->setEnabled(true);
        CancelButton->setEnabled(true);
    }
    // Stored even when the export failed; a cancel, or a refused overwrite, leaves the stored
    // choice as it was.
    WriteSupChoice(Choice());
    accept();
}

void TSpp2PgsForm::reject()
{
    if (exporting_)
        return;
    // Set before the base class ends exec, so the caller can tell a cancel from OK.
    Ret = 2;
    DialogForm::reject();
}

#include "moc_Spp2PgsForm.cpp"
