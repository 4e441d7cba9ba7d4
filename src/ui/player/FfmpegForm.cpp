/*
 * Runs one ffmpeg job from a modeless window that lives for a single run. The constructor builds
 * the controls, loads the stored choices and only then connects signals. VideoInfo fills media_
 * and streamList_ from the source video, and refreshState derives what is shown from them.
 * OKButtonClick checks the input, writes the subtitles to a temporary file and starts runner_,
 * whose signals drive outputLine for progress and jobFinished for the report. jobFinished closes
 * the window, closeEvent removes the temporary file, and the destructor stores the choices.
 */
#include "ui/player/FfmpegForm.h"

#include "commands/player/FfmpegCommands.h"
#include "core/EntryText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/ShellHost.h"
#include "platform/KeepAwake.h"
#include "player/PreviewVideo.h"
#include "ui/common/ComboBoxTyping.h"
#include "ui/common/DialogHost.h"
#include "ui/common/MsgBoxUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

const QString kDefaultPictureSize = QStringLiteral("1920x1080");

// The encoders of one ffmpeg, asked once per run of the program.
QSet<QString> InstalledEncoders(const QString& Ffmpeg)
{
    // Keyed by the program's path, so another ffmpeg path is probed afresh, while a program
    // replaced under the same path keeps its old answer until the next start.
    static QHash<QString, QSet<QString>> known;
    auto it = known.find(Ffmpeg);
    if (it == known.end())
        it = known.insert(Ffmpeg, ProbeFfmpegEncoders(Ffmpeg));
    return *it;
}

QString SrtTagsTip()
{
    return QStringList{QStringLiteral("　　提示："),
                       QStringLiteral("　　　　　当前字幕文件为含有字幕风格覆盖代码的 SRT 字幕。"),
                       QStringLiteral("　　　　　这些风格覆盖代码不能作用于导出视频中的字幕（等同于无风格覆盖代码）。"),
                       QStringLiteral("　　　　　要导出具有特效风格的视频字幕需将当前字幕另存为 ASS 或 SSA 字幕。")}
        .join(QStringLiteral("\r\n"));
}

} // namespace

// The control pointers have no initial value, so the three build methods must run before the
// layout, loadChoices or refreshState touches them.
TffmpegForm::TffmpegForm(Editor& Ed, bool SubtitleVideo, QWidget* Parent)
    : DialogForm(Parent)
    , ed_(Ed)
    , subtitleVideo_(SubtitleVideo)
{
    setObjectName(QStringLiteral("ffmpegForm"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(700, 340);
    resize(760, 460);
    // Loaded first because loadChoices copies these values into the controls. The destructor
    // copies them back.
    params_.Load();

    QHBoxLayout* outRow = buildFileRows();
    buildOptionPanels();
    QHBoxLayout* progressRow = buildProgressRow();
    makeOkCancel(OKButton, CancelButton, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceRow_);
    layout->addLayout(outRow);
    layout->addWidget(pixelRow_);
    layout->addWidget(SourceInfoPanel);
    layout->addWidget(optionPanel_);
    layout->addWidget(KeepStreamPanel);
    layout->addWidget(EncodersGroupBox);
    layout->addWidget(StreamCheckListBox, 1);
    layout->addWidget(CmdWindowMemo, 1);
    layout->addWidget(VideoSizePanel);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);
    // Runs before connectControls, so ticking the stored boxes here sets off none of the handlers.
    loadChoices();
    connectControls();
    // No handler has run yet, so the state that depends on the loaded choices is worked out once
    // by hand.
    refreshState();
}

// The source and picture size rows are widgets, not bare layouts, so that loadChoices can hide the
// one its job does not need and setEnabledForJob can disable each as a whole. The output row
// serves both jobs and is returned as a plain layout for the constructor to place.
QHBoxLayout* TffmpegForm::buildFileRows()
{
    // Source and output rows.
    sourceRow_ = new QWidget(this);
    auto* sourceLayout = new QHBoxLayout(sourceRow_);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->addWidget(new QLabel(QStringLiteral("源视频文件："), sourceRow_));
    VideoFileNameEdit = new QLineEdit(sourceRow_);
    VideoFileNameEdit->setObjectName(QStringLiteral("VideoFileNameEdit"));
    VideoFileNameEdit->setToolTip(QStringLiteral("要加硬字幕的视频源文件名"));
    sourceLayout->addWidget(VideoFileNameEdit, 1);
    SourceFileButton = new QPushButton(QStringLiteral("..."), sourceRow_);
    SourceFileButton->setObjectName(QStringLiteral("SourceFileButton"));
    SourceFileButton->setFixedWidth(32);
    sourceLayout->addWidget(SourceFileButton);

    auto* outRow = new QHBoxLayout;
    outRow->addWidget(new QLabel(QStringLiteral("导出视频文件："), this));
    OutFileNameEdit = new QLineEdit(this);
    OutFileNameEdit->setObjectName(QStringLiteral("OutFileNameEdit"));
    OutFileNameEdit->setToolTip(QStringLiteral("导出的带硬字幕目标文件名"));
    outRow->addWidget(OutFileNameEdit, 1);
    ObjectFileButton = new QPushButton(QStringLiteral("..."), this);
    ObjectFileButton->setObjectName(QStringLiteral("ObjectFileButton"));
    ObjectFileButton->setFixedWidth(32);
    outRow->addWidget(ObjectFileButton);

    pixelRow_ = new QWidget(this);
    auto* pixelLayout = new QHBoxLayout(pixelRow_);
    pixelLayout->setContentsMargins(0, 0, 0, 0);
    pixelLayout->addWidget(new QLabel(QStringLiteral("视频画面尺寸："), pixelRow_));
    PixelComboBox = new QComboBox(pixelRow_);
    PixelComboBox->setObjectName(QStringLiteral("PixelComboBox"));
    PixelComboBox->setEditable(true);
    PixelComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Typing is checked key by key: no completion may slip an "x" in.
    PixelComboBox->setCompleter(nullptr);
    PixelComboBox->addItems({QStringLiteral("3840x2160"), kDefaultPictureSize, QStringLiteral("1280x720"),
                             QStringLiteral("640x480"), QStringLiteral("384x288")});
    PixelComboBox->setCurrentText(kDefaultPictureSize);
    // Pairs with the IsComboBoxTyping test in eventFilter, which decides key by key what may be
    // typed here.
    WatchComboBoxTyping(PixelComboBox, this);
    pixelLayout->addWidget(PixelComboBox);
    pixelLayout->addStretch();

    SourceInfoPanel = new QLabel(this);
    SourceInfoPanel->setObjectName(QStringLiteral("SourceInfoPanel"));
    return outRow;
}

void TffmpegForm::buildOptionPanels()
{
    // Options.
    optionPanel_ = new QWidget(this);
    auto* options = new QHBoxLayout(optionPanel_);
    options->setContentsMargins(0, 0, 0, 0);
    OnlyChangeCodeCheckBox = new QCheckBox(QStringLiteral("仅转码无硬字幕"), optionPanel_);
    OnlyChangeCodeCheckBox->setObjectName(QStringLiteral("OnlyChangeCodeCheckBox"));
    BitRateCheckBox = new QCheckBox(QStringLiteral("保持源视频码率"), optionPanel_);
    BitRateCheckBox->setObjectName(QStringLiteral("BitRateCheckBox"));
    BitRateEdit = new QLineEdit(optionPanel_);
    BitRateEdit->setObjectName(QStringLiteral("BitRateEdit"));
    BitRateEdit->setFixedWidth(90);
    SelStreamCheckBox = new QCheckBox(QStringLiteral("导出所选媒体轨"), optionPanel_);
    SelStreamCheckBox->setObjectName(QStringLiteral("SelStreamCheckBox"));
    options->addWidget(OnlyChangeCodeCheckBox);
    options->addWidget(BitRateCheckBox);
    options->addWidget(BitRateEdit);
    options->addWidget(new QLabel(QStringLiteral("kbits/s"), optionPanel_));
    options->addStretch();
    options->addWidget(SelStreamCheckBox);

    KeepStreamPanel = new QWidget(this);
    KeepStreamPanel->setObjectName(QStringLiteral("KeepStreamPanel"));
    auto* keep = new QHBoxLayout(KeepStreamPanel);
    keep->setContentsMargins(0, 0, 0, 0);
    AudioStreamCheckBox = new QCheckBox(QStringLiteral("导出所有音频轨"), KeepStreamPanel);
    AudioStreamCheckBox->setObjectName(QStringLiteral("AudioStreamCheckBox"));
    TextStreamCheckBox = new QCheckBox(QStringLiteral("导出所有字幕轨"), KeepStreamPanel);
    TextStreamCheckBox->setObjectName(QStringLiteral("TextStreamCheckBox"));
    keep->addWidget(AudioStreamCheckBox);
    keep->addWidget(TextStreamCheckBox);
    keep->addStretch();

    EncodersGroupBox = new QGroupBox(QStringLiteral(" 导出视频编码标准 (GPU硬件加速) "), this);
    EncodersGroupBox->setObjectName(QStringLiteral("EncodersGroupBox"));
    EncodersComboBox = new QComboBox(EncodersGroupBox);
    EncodersComboBox->setObjectName(QStringLiteral("EncodersComboBox"));
    EncodersComboBox->setMaxVisibleItems(14);
    auto* encLayout = new QVBoxLayout(EncodersGroupBox);
    encLayout->addWidget(EncodersComboBox);
    // Encoders this ffmpeg lacks stay listed but cannot be chosen. The
    // subtitle video always writes PNG frames and shows no list: ffmpeg is
    // not asked then (the window would wait for it).
    const bool probe = !subtitleVideo_;
    const QSet<QString> installed = probe ? InstalledEncoders(ed_.Paths.ffmpegExe) : QSet<QString>();
    // Each entry of the encoder table gets one row, so a row number is also the table index.
    // OKButtonClick passes that number as EncoderIndex and the destructor stores it, so leaving a
    // missing encoder out instead of disabling it would shift the later ones. Entries without an
    // encoder name stay selectable.
    for (int i = 0; i < FfmpegEncoderItems().size(); ++i) {
        EncodersComboBox->addItem(InterfaceText(FfmpegEncoderItemText(i)));
        const QString name = FfmpegEncoderItems().at(i).Encoder;
        if (probe && !name.isEmpty() && !installed.contains(name))
            if (auto* model = qobject_cast<QStandardItemModel*>(EncodersComboBox->model()))
                model->item(i)->setEnabled(false);
    }
}

QHBoxLayout* TffmpegForm::buildProgressRow()
{
    // The stream list and the output memo share one place in the window; refreshState shows one or
    // the other.
    StreamCheckListBox = new QListWidget(this);
    StreamCheckListBox->setObjectName(QStringLiteral("StreamCheckListBox"));
    CmdWindowMemo = new QPlainTextEdit(this);
    CmdWindowMemo->setObjectName(QStringLiteral("CmdWindowMemo"));
    CmdWindowMemo->setReadOnly(true);
    CmdWindowMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* progressRow = new QHBoxLayout;
    OutGauge = new QProgressBar(this);
    OutGauge->setObjectName(QStringLiteral("OutGauge"));
    OutGauge->setRange(0, 100);
    OutGauge->setValue(0);
    // The bar's own text is off because PostionPanel beside it shows the percentage.
    OutGauge->setTextVisible(false);
    PostionPanel = new QLabel(QStringLiteral("0%"), this);
    PostionPanel->setObjectName(QStringLiteral("PostionPanel"));
    PostionPanel->setMinimumWidth(50);
    progressRow->addWidget(OutGauge, 1);
    progressRow->addWidget(PostionPanel);
    VideoSizePanel = new QLabel(this);
    VideoSizePanel->setObjectName(QStringLiteral("VideoSizePanel"));
    return progressRow;
}

// The stored choices and what the kind of job shows.
void TffmpegForm::loadChoices()
{
    OnlyChangeCodeCheckBox->setChecked(params_.OnlyConversion);
    BitRateCheckBox->setChecked(params_.EqualBitRate);
    AudioStreamCheckBox->setChecked(params_.AudioStream);
    TextStreamCheckBox->setChecked(params_.TextStream);
    const int encoder = params_.OutEncoder;
    const auto* model = qobject_cast<QStandardItemModel*>(EncodersComboBox->model());
    // Qt lets code select a disabled row, so a stored encoder that this ffmpeg lacks has to be
    // caught here; the first row is taken instead. For the subtitle video no row is disabled, so
    // the stored choice passes through and is saved again unchanged.
    EncodersComboBox->setCurrentIndex(model && !model->item(encoder)->isEnabled() ? 0 : encoder);
    // Both stay hidden until VideoInfo has counted the streams. OKButtonClick reads this hidden
    // state too, so it is part of the job's input and not only of the display.
    AudioStreamCheckBox->hide();
    TextStreamCheckBox->hide();

    const QString ext = ed_.Doc.SubTitleFileProperties.ExtName;
    // Named once per window: OKButtonClick writes this file and hands its name to the job, and
    // closeEvent deletes it.
    tempSubTitle_ = FfmpegSubtitleName(ext, QDateTime::currentDateTime());
    // One tagged entry is enough for the tip, so the search stops at the first. OKButtonClick
    // clears the memo, and the tip with it, when a job starts.
    if (ext == QStringLiteral("*.srt")) {
        for (const QString& text : ed_.Doc.Items())
            if (HasTags(text)) {
                CmdWindowMemo->setPlainText(SrtTagsTip());
                break;
            }
    }

    if (subtitleVideo_) {
        setWindowTitle(QStringLiteral("导出字幕视频文件"));
        sourceRow_->hide();
        StreamCheckListBox->hide();
        optionPanel_->hide();
        KeepStreamPanel->hide();
        EncodersGroupBox->hide();
        QFileInfo doc(ed_.Doc.SourceFileName);
        // Proposes a file beside the document. Only the last extension is replaced: film.en.srt
        // gives film.en.mov.
        OutFileNameEdit->setText(doc.path() + QLatin1Char('/') + doc.completeBaseName() + QStringLiteral(".mov"));
        PixelComboBox->setCurrentText(SubtitleVideoSize(ed_));
    } else {
        setWindowTitle(QStringLiteral("用当前字幕在源视频中生成硬字幕"));
        pixelRow_->hide();
        // Only fills in the name; ShowFfmpegForm calls VideoInfo once the window is visible.
        if (ed_.Host().PlayerWindowOpen())
            VideoFileNameEdit->setText(ed_.PlayMedia.FullFileName);
    }
}

// Links the controls and the runner to their handlers. Cancel merely closes the window, so
// closeEvent is the one place that decides what happens to a running job.
void TffmpegForm::connectControls()
{
    // The job writes the document out: it starts through the executor, so
    // what was typed in the entry editor meanwhile is in it.
    connect(OKButton, &QPushButton::clicked, this,
            [this] { ed_.Actions.Run([this] { OKButtonClick(); }, windowTitle()); });
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(SourceFileButton, &QPushButton::clicked, this, &TffmpegForm::SourceFileButtonClick);
    connect(ObjectFileButton, &QPushButton::clicked, this, &TffmpegForm::ObjectFileButtonClick);
    // Comes on Enter and when the field loses focus, so media_ follows a typed path. It is skipped
    // during a job, as VideoInfo would replace the stream list and figures belonging to it.
    connect(VideoFileNameEdit, &QLineEdit::editingFinished, this, [this] {
        if (!Running())
            VideoInfo();
    });
    // The figure in the field was the source's own, put there by refreshState, so unticking
    // empties it for the user to type another.
    connect(BitRateCheckBox, &QCheckBox::toggled, this, [this](bool On) {
        if (!On)
            BitRateEdit->clear();
        refreshState();
    });
    connect(SelStreamCheckBox, &QCheckBox::toggled, this, &TffmpegForm::refreshState);
    // A size must not begin with "x". This catches what eventFilter cannot: deleting the last
    // digit before the "x" of 1920x1080 leaves x1080, and the whole text is cleared. Clearing
    // emits the signal again with an empty text, which fails the test, so it ends there.
    connect(PixelComboBox, &QComboBox::editTextChanged, this, [this](const QString& Text) {
        if (Text.startsWith(QLatin1Char('x')))
            PixelComboBox->setEditText(QString());
    });
    connect(PixelComboBox->lineEdit(), &QLineEdit::editingFinished, this, &TffmpegForm::PixelComboBoxExit);
    connect(&runner_, &ConsoleRunner::OutputLine, this, &TffmpegForm::outputLine);
    connect(&runner_, &ConsoleRunner::Finished, this, &TffmpegForm::jobFinished);
}

// The child controls still exist here, since Qt deletes them only in the base class destructor. A
// subtitle video window writes back what it loaded, because its option controls were hidden
// throughout.
TffmpegForm::~TffmpegForm()
{
    params_.OnlyConversion = OnlyChangeCodeCheckBox->isChecked();
    params_.EqualBitRate = BitRateCheckBox->isChecked();
    params_.AudioStream = AudioStreamCheckBox->isChecked();
    params_.TextStream = TextStreamCheckBox->isChecked();
    params_.OutEncoder = EncodersComboBox->currentIndex();
    params_.Save();
}

void TffmpegForm::refreshState()
{
    // The subtitle video's layout is fixed by loadChoices; going on would show KeepStreamPanel
    // again, which was hidden there.
    if (subtitleVideo_)
        return;
    const bool hasStreams = StreamCheckListBox->count() > 0;
    SelStreamCheckBox->setVisible(hasStreams);
    // The list needs streams, a ticked box and no running job. In all other cases the memo takes
    // its place, so exactly one of the two is shown.
    const bool listShown = hasStreams && SelStreamCheckBox->isChecked() && !Running();
    StreamCheckListBox->setVisible(listShown);
    CmdWindowMemo->setVisible(!listShown);
    // Exporting all tracks of a kind and picking single tracks exclude each other, so this panel
    // gives way when picking is on.
    KeepStreamPanel->setVisible(!SelStreamCheckBox->isChecked());
    BitRateEdit->setEnabled(!BitRateCheckBox->isChecked() && !Running());
    // The rate is divided by 1000 to match the kbits/s label: 8000000 is shown as 8000.0.
    if (BitRateCheckBox->isChecked())
        BitRateEdit->setText(QString::asprintf("%.1f", media_.BitRate / 1000.0));
    // During a job this label belongs to outputLine, which writes the times there.
    if (!Running())
        VideoSizePanel->setText(listShown ? InterfaceText(QStringLiteral("导出源视频文件中以下所选音视频及字幕轨"))
                                          : QString());
}

// Works synchronously and returns once the properties are read. When there is no such file it
// returns before changing anything, so the figures and streams of the previous video remain.
bool TffmpegForm::VideoInfo()
{
    const QString source = VideoFileNameEdit->text().trimmed();
    if (!QFileInfo(source).isFile())
        return false;
    SourceInfoPanel->setText(InterfaceText(QStringLiteral("正在读取视频信息，请稍候...")));
    // Painted at once, because the reading that follows blocks the event loop and the notice would
    // otherwise appear too late.
    SourceInfoPanel->repaint();
    media_ = GetVideoProperties(source);
    // One entry per stream: an identifier, a tab, then the text to show. Empty pieces are dropped
    // so that a kind without streams leaves no blank row.
    streamList_ = (media_.VideoList + media_.AudioList + media_.TextList).trimmed().split(QStringLiteral("\r\n"),
                                                                                           Qt::SkipEmptyParts);
    StreamCheckListBox->clear();
    // The row shows only the text after the tab; the identifier stays in streamList_ at the same
    // index, where OKButtonClick finds it, so the two must stay in step. The tick depends on the
    // identifier's third part: 0:a:0 starts ticked, 0:a:1 does not.
    for (const QString& line : streamList_) {
        auto* item = new QListWidgetItem(line.section(QLatin1Char('\t'), 1), StreamCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The first stream of each kind.
        item->setCheckState(line.section(QLatin1Char('\t'), 0, 0).section(QLatin1Char(':'), 2) == QStringLiteral("0")
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
    // With a single audio track there is no choice to offer, so this box needs at least two; the
    // subtitle box needs only one.
    AudioStreamCheckBox->setVisible(media_.AudioCount > 1);
    TextStreamCheckBox->setVisible(media_.TextCount > 0);
    // Zero counts as unknown and takes no part. With a rate of 9000000 and a maximum of 8000000,
    // 8000000 is kept. This has to come before the info line and refreshState, which both show the
    // result.
    if (media_.MaximumBitRate != 0 && media_.BitRate != 0 && media_.MaximumBitRate < media_.BitRate)
        media_.BitRate = media_.MaximumBitRate;
    SourceInfoPanel->setText(InterfaceText(
        QStringLiteral("源视频分辨率：") + QString::number(media_.PlayResX) + QLatin1Char('x')
        + QString::number(media_.PlayResY) + QStringLiteral("  帧率：") + QString::asprintf("%.3f", double(media_.Fps))
        + QStringLiteral("  码率：") + QString::asprintf("%.1f", media_.BitRate / 1000.0) + QStringLiteral("kbits/s")
        + QStringLiteral("  编码标准：") + media_.Format + QStringLiteral("  文件长度：")
        + FormatFileSize(media_.FileSize, 1)));
    refreshState();
    return true;
}

QString TffmpegForm::outputFilter() const
{
    if (subtitleVideo_)
        return QStringLiteral("字幕视频(.mov) (*.mov)");
    QStringList filters;
    const QString ext = QFileInfo(VideoFileNameEdit->text()).suffix();
    // The source's own type goes first, since the file dialog preselects the first filter. For an
    // mkv source that is .mkv, which then appears again in the fixed list.
    if (!ext.isEmpty())
        filters << QLatin1Char('.') + ext + QStringLiteral(" (*.") + ext + QLatin1Char(')');
    for (const char* e : {"mp4", "mkv", "mov", "avi", "mpg", "mpeg", "vob", "ts"})
        filters << QStringLiteral(".%1 (*.%1)").arg(QLatin1String(e));
    filters << QStringLiteral("*.* (*)");
    return filters.join(QStringLiteral(";;"));
}

void TffmpegForm::SourceFileButtonClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, InterfaceText(QStringLiteral("打开源视频")),
                                                        VideoFileNameEdit->text(),
                                                        MediaFileFilter(ed_.Settings.MediaFileExts));
    if (chosen.isEmpty())
        return;
    // Setting the text from code does not emit editingFinished, so VideoInfo is called directly.
    VideoFileNameEdit->setText(chosen);
    VideoInfo();
}

void TffmpegForm::ObjectFileButtonClick()
{
    const QString chosen = QFileDialog::getSaveFileName(this, InterfaceText(QStringLiteral("导出为")),
                                                        OutFileNameEdit->text(), outputFilter());
    if (!chosen.isEmpty())
        OutFileNameEdit->setText(chosen);
}

// Returning false lets a key through to the combo box, returning true swallows it. Only key
// presses are judged, so pasted text gets past this and is caught by PixelComboBoxExit and the
// size check in OKButtonClick.
bool TffmpegForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The picture size takes digits and one "x" ("X" becomes "x").
    if (IsComboBoxTyping(Watched, PixelComboBox) && Event->type() == QEvent::KeyPress) {
        // Keys that type no character (Tab, Enter, Esc, arrows) and shortcuts keep their work.
        auto* key = static_cast<QKeyEvent*>(Event);
        const QString t = key->text();
        if (t.isEmpty() || (t.size() == 1 && !t.at(0).isPrint()) || key->modifiers() & Qt::ControlModifier)
            return false;
        // isDigit also accepts digits of other scripts; the code limit keeps it to 0 to 9, so a
        // full-width digit is refused.
        if (t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128)
            return false;
        if ((t == QStringLiteral("x") || t == QStringLiteral("X")) && !PixelComboBox->currentText().contains(u'x')) {
            // Inserted by hand and the key swallowed, so that a capital X arrives as a small one.
            PixelComboBox->lineEdit()->insert(QStringLiteral("x"));
            return true;
        }
        QApplication::beep();
        return true;
    }
    return DialogForm::eventFilter(Watched, Event);
}

// Replaces an unfinished size with the default: both 1920 and 1920x become 1920x1080. It runs when
// the field is left and again from OKButtonClick, so the job does not get a half-typed size.
void TffmpegForm::PixelComboBoxExit()
{
    const QString t = PixelComboBox->currentText();
    if (!t.contains(u'x') || t.endsWith(u'x'))
        PixelComboBox->setEditText(kDefaultPictureSize);
}

// Inside, Running is the argument and not the method of that name: OKButtonClick calls this before
// runner_ starts, when the method would still return false. Cancel is left enabled, as it is the
// way to stop the job.
void TffmpegForm::setEnabledForJob(bool Running)
{
    OKButton->setEnabled(!Running);
    sourceRow_->setEnabled(!Running);
    OutFileNameEdit->setEnabled(!Running);
    ObjectFileButton->setEnabled(!Running);
    pixelRow_->setEnabled(!Running);
    optionPanel_->setEnabled(!Running);
    KeepStreamPanel->setEnabled(!Running);
    EncodersGroupBox->setEnabled(!Running);
}

// Everything that can refuse or be declined comes first, so an early return leaves the window
// ready for another try. The window switches to its running state only after the subtitle file is
// written, and starting ffmpeg is the last step.
void TffmpegForm::OKButtonClick()
{
    if (Running())
        return;
    const QString source = VideoFileNameEdit->text().trimmed();
    const QString output = OutFileNameEdit->text().trimmed();
    QString refused = CheckFfmpegJob(!subtitleVideo_, source, output);
    if (refused.isEmpty() && subtitleVideo_) {
        PixelComboBoxExit();
        refused = CheckFfmpegPictureSize(PixelComboBox->currentText());
    }
    if (!refused.isEmpty()) {
        MsgBox(this, QStringLiteral("错误"), MB_ICONERROR, refused);
        return;
    }
    if (QFileInfo::exists(output)
        && MsgBox(this, QStringLiteral("警告"), MB_YESNO | MB_ICONWARNING,
                  ShortenPath(output) + QStringLiteral(" 已存在。\r\n要替换它吗?"))
               != IDYES)
        return;

    FfmpegJobInput in;
    in.Source = source;
    in.Output = output;
    in.SubtitleName = tempSubTitle_;
    if (subtitleVideo_) {
        in.Job = FfmpegJob::SubtitleVideo;
        in.PictureSize = PixelComboBox->currentText();
        in.EndTime = GetSubTitleEndTime(ed_.Doc.TimeList());
        // videoSize_ is the length in milliseconds, not a picture size; outputLine measures
        // progress against it. An end time of 00:01:30 becomes 00:01:30,000, which is 90000.
        videoSize_ = TimeStrToMs(in.EndTime + QStringLiteral(",000"));
    } else {
        in.Job = OnlyChangeCodeCheckBox->isChecked() ? FfmpegJob::TranscodeOnly : FfmpegJob::HardSubtitles;
        in.EncoderIndex = EncodersComboBox->currentIndex();
        in.BitRateText = BitRateEdit->text();
        in.KeepBitRate = BitRateCheckBox->isChecked();
        in.KeepStreamPanel = !SelStreamCheckBox->isChecked();
        // isHidden reports the box's own state. isVisible would also be false whenever the panel
        // around it is hidden.
        in.AudioStreamShown = !AudioStreamCheckBox->isHidden();
        in.AudioStream = AudioStreamCheckBox->isChecked();
        in.TextStreamShown = !TextStreamCheckBox->isHidden();
        in.TextStream = TextStreamCheckBox->isChecked();
        in.SelectStreams = SelStreamCheckBox->isChecked() && StreamCheckListBox->count() > 0;
        // Row i of the list and entry i of streamList_ are the same stream; the part before the
        // tab is the identifier handed to the job.
        for (int i = 0; i < StreamCheckListBox->count() && i < streamList_.size(); ++i)
            if (StreamCheckListBox->item(i)->checkState() == Qt::Checked)
                in.SelectedStreams << streamList_.at(i).section(QLatin1Char('\t'), 0, 0);
        in.Fps = media_.Fps;
        in.MinimumBitRate = media_.MinimumBitRate;
        in.MaximumBitRate = media_.MaximumBitRate;
        videoSize_ = TimeStrToMs(media_.StopTimeStr);
    }
    // The subtitle file goes first: where it could not be written, its box
    // has said why, ffmpeg does not run, and the dialog stays as it was.
    if (SaveSubTitleToTempDir(ed_, tempSubTitle_).isEmpty())
        return;
    // Kept before the window title gets its background hint, so that jobFinished reports under the
    // plain name.
    title_ = windowTitle();
    output_ = output;
    // Has to be taken before ffmpeg starts, since jobFinished uses it to deal with what a failed
    // job left behind.
    outputMark_ = MarkFfmpegOutput(output);
    if (in.Job == FfmpegJob::TranscodeOnly)
        title_ = InterfaceText(QStringLiteral("转码操作"));

    CancelButton->setFocus();
    setEnabledForJob(true);
    // Switched directly rather than through refreshState, because Running() is still false at this
    // point.
    StreamCheckListBox->hide();
    CmdWindowMemo->show();
    setWindowTitle(windowTitle() + InterfaceText(QStringLiteral(" - 最小化本窗口可在后台运行")));
    // Held for the length of the job; jobFinished releases it.
    awake_ = std::make_unique<KeepAwake>(title_);

    CmdWindowMemo->clear();
    progressLines_.clear();
    progress_ = {};
    // Qt stacks override cursors, so this one needs its matching restore in jobFinished.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    clock_.start();
    runner_.SetWorkingDirectory(FfmpegWorkFolder(ed_));
    // closeEvent stops a job by sending "q", ffmpeg's quit key, which needs key input to be open.
    runner_.SetKeyInput(true);
    runner_.Start(ed_.Paths.ffmpegExe, FfmpegJobArguments(in));
}

// Lines that are not progress are dropped, so progressLines_, from which jobFinished builds the
// report, holds progress lines only.
void TffmpegForm::outputLine(const QString& Line)
{
    const QString line = Line.trimmed();
    if (!IsFfmpegProgressLine(line))
        return;
    progressLines_ << line;
    CmdWindowMemo->appendPlainText(line);
    progress_ = FfmpegProgressOf(line, videoSize_, progress_);
    const FfmpegProgress& p = progress_;
    // A negative percentage means none is known yet, and the gauge stays where it was.
    if (p.Percent >= 0) {
        // QProgressBar ignores values outside its range, so the value is clamped: at 103 the bar
        // is full while the label reads 103%.
        OutGauge->setValue(qBound(0, p.Percent, 100));
        PostionPanel->setText(QString::number(p.Percent) + QLatin1Char('%'));
    }
    VideoSizePanel->setText(InterfaceText(FfmpegTimesText(videoSize_, int(clock_.elapsed()), p.RemainingMs)));
}

void TffmpegForm::jobFinished(const RunResult& Result)
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // A cancelled job does not count as failed: its output is kept and the report carries the
    // information icon.
    const bool failed = !Result.Succeeded() && Result.Status != RunStatus::Cancelled;
    const bool removed = failed && RemoveFailedFfmpegOutput(output_, outputMark_);
    const QString report =
        FfmpegJobReport(Result, progressLines_, clock_.isValid() ? int(clock_.elapsed()) : 0, removed);
    // A question still open whether to stop the job has nothing left to ask.
    DismissMessageBoxesOver(this);
    hide();
    // Released before the message box, so that a report waiting for an answer does not keep the
    // computer awake.
    awake_.reset();
    // Shown over the parent, as this window is already hidden. The window closes only after the
    // user has answered.
    MsgBox(parentWidget(), title_, failed ? MB_ICONERROR : MB_ICONINFORMATION, title_ + InterfaceText(report));
    close();
}

void TffmpegForm::closeEvent(QCloseEvent* Event)
{
    if (Running()) {
        const int answer =
            MsgBox(this, QString(), MB_YESNO | MB_ICONQUESTION, QStringLiteral("正在导出视频文件，确定中止吗?"));
        // The job's end closes the window, after its report; a job that
        // ended while the question was open took the question away but could
        // not close the window (this close was under way), so it goes now.
        if (Running()) {
            // The close is refused whatever the answer. A yes only asks ffmpeg to quit; the
            // Finished signal then leads through jobFinished to the real close.
            Event->ignore();
            if (answer == IDYES)
                runner_.Interrupt("q");
            return;
        }
    }
    // Reached only when no job is running, so ffmpeg no longer needs the file. It may not exist,
    // as the window can be closed without a job having started.
    const QString temp = FfmpegWorkFolder(ed_) + tempSubTitle_;
    if (QFileInfo::exists(temp))
        QFile::remove(temp);
    DialogForm::closeEvent(Event);
}

void ShowFfmpegForm(Editor& Ed, DialogHost& Host, bool SubtitleVideo)
{
    auto* form = new TffmpegForm(Ed, SubtitleVideo, Host.DialogParent());
    // Closing deletes the window, and that runs the destructor that saves the choices.
    form->setAttribute(Qt::WA_DeleteOnClose);
    Host.SetToolWindow(form);
    form->show();
    // The window is painted before VideoInfo blocks on reading the source; otherwise it would stay
    // blank meanwhile. With no source name filled in, VideoInfo returns at once.
    form->repaint();
    if (!SubtitleVideo)
        form->VideoInfo();
}

#include "moc_FfmpegForm.cpp"
