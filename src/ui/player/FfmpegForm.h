// The ffmpeg jobs window: burning the subtitles into a video, transcoding a
// video, or rendering the subtitles alone as a transparent video. Modeless:
// the editor stays usable while ffmpeg runs, its progress shown here.
#pragma once

#include "core/ConsoleRunner.h"
#include "player/FfmpegJobs.h"
#include "player/MediaProperties.h"
#include "ui/common/DialogFrame.h"

#include <QElapsedTimer>

#include <memory>

class DialogHost;
class Editor;
class KeepAwake;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TffmpegForm : public DialogForm {
    Q_OBJECT
public:
    // SubtitleVideo: the job that renders the subtitles alone; else the
    // hard-subtitle and transcoding jobs over a source video.
    TffmpegForm(Editor& Ed, bool SubtitleVideo, QWidget* Parent);
    ~TffmpegForm() override;

    // Reads the source video's properties and streams; false when there is
    // no such file.
    bool VideoInfo();
    // True while ffmpeg runs.
    bool Running() const { return runner_.Running(); }

    QLineEdit* VideoFileNameEdit;
    QPushButton* SourceFileButton;
    QLineEdit* OutFileNameEdit;
    QPushButton* ObjectFileButton;
    QComboBox* PixelComboBox;
    QCheckBox* OnlyChangeCodeCheckBox;
    QCheckBox* BitRateCheckBox;
    QLineEdit* BitRateEdit;
    QCheckBox* SelStreamCheckBox;
    QListWidget* StreamCheckListBox;
    QWidget* KeepStreamPanel;
    QCheckBox* AudioStreamCheckBox;
    QCheckBox* TextStreamCheckBox;
    QGroupBox* EncodersGroupBox;
    QComboBox* EncodersComboBox;
    QLabel* SourceInfoPanel;
    QProgressBar* OutGauge;
    QLabel* PostionPanel;
    QLabel* VideoSizePanel;
    QPlainTextEdit* CmdWindowMemo;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QHBoxLayout* buildFileRows();
    void buildOptionPanels();
    QHBoxLayout* buildProgressRow();
    void loadChoices();
    void connectControls();
    void OKButtonClick();
    void SourceFileButtonClick();
    void ObjectFileButtonClick();
    void PixelComboBoxExit();
    void refreshState();
    void setEnabledForJob(bool On);
    void outputLine(const QString& Line);
    void jobFinished(const RunResult& Result);
    QString outputFilter() const;

    Editor& ed_;
    bool subtitleVideo_;
    FfmpegJobParams params_;
    TMediaProperties media_;
    QStringList streamList_;
    QString tempSubTitle_;
    QString title_;
    // The job's output, and what was there before it: a failed job's
    // leftovers are removed.
    QString output_;
    FfmpegOutputMark outputMark_;
    int videoSize_ = 1;
    QStringList progressLines_;
    // The figures shown: a line that does not tell one leaves it.
    FfmpegProgress progress_;
    QWidget* sourceRow_;
    QWidget* pixelRow_;
    QWidget* optionPanel_;
    ConsoleRunner runner_;
    std::unique_ptr<KeepAwake> awake_;
    QElapsedTimer clock_;
};

// Opens the jobs window (SubtitleVideo: a subtitle video, else subtitles
// burnt into the film) over Host's window as its one tool window.
void ShowFfmpegForm(Editor& Ed, DialogHost& Host, bool SubtitleVideo);
