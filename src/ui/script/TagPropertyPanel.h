// The override-code editor's property panel (b_ParPanel): the font, border,
// shadow, soften, karaoke, fade, alignment, position and rotation groups.
// It shows a TagEditorValues and reads one back; what a change means is
// the form's (its signals).
#pragma once

#include "commands/script/StyleEditor.h"
#include "effects/TagEditorModel.h"
#include "ui/common/ColorSwatch.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TagControlWatch;

class TagPropertyPanel : public QWidget {
    Q_OBJECT
public:
    // AnnexList: the document's attached files, whose fonts the font list
    // offers after the installed ones.
    TagPropertyPanel(QWidget* Parent, TagControlWatch& Watch, const QStringList& AnnexList);

    // The controls show V (no signal but the size box's Changed).
    void Fill(const TagEditorValues& V);
    TagEditorValues Values() const;
    // The font controls for the font dialog (DefaultSize when the size box
    // holds no number), and back from it.
    StyleFontChoice FontChoice(int DefaultSize) const;
    void SetFontChoice(const StyleFontChoice& Font);
    // The sizes offered (kept when they are the same).
    void SetSizes(const QStringList& Sizes);
    // The position group names the script's resolution.
    void SetResolution(int PlayResX, int PlayResY);
    // A point picked on the film at Picked: the position edits take it, a
    // locked axis Anchor's (the entry's place); the default place of the
    // look, Default, means no position of its own (0, 0).
    void TakePick(TSinglePoint Picked, TSinglePoint Anchor, TSinglePoint Default);
    // Every group enabled or not (a selection that cannot take codes).
    void SetGroupsEnabled(bool Enabled);
    // A karaoke length belongs to a piece of text, the whole-line karaoke to
    // entries.
    void SetTextSelection(bool TextSelection);

    QComboBox* FontNameComboBox;
    QComboBox* SizeComboBox;
    ColorSwatch* ColorPanel;
    ColorSwatch* SubColorPanel;
    ColorSwatch* SideColorPanel;
    ColorSwatch* ShadowColorPanel;
    QCheckBox* BoldCheckBox;
    QCheckBox* ItalicCheckBox;
    QCheckBox* UnderlineCheckBox;
    QCheckBox* StrikeOuTCheckBox;
    QCheckBox* KalaOKCheckBox;
    QCheckBox* UseEnFontNameCheckBox;
    QSpinBox* KalaOkAdvTrackBarDropDown;
    QButtonGroup* AlignmentRadioGroup;
    QLineEdit* XEdit;
    QLineEdit* YEdit;
    QCheckBox* XPosLockCheckBox;
    QCheckBox* YPosLockCheckBox;
    QCheckBox* AutoCoorCheckBox;
    QGroupBox* PosGroupBox;

Q_SIGNALS:
    // A value the code is rebuilt from changed.
    void Changed();
    // A value that applies at once changed (a style box, the alignment, a
    // color, the font name).
    void ChangedAtOnce();
    // The user typed a position.
    void PositionEdited();
    // A double click on the font group.
    void FontDialogRequested();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QGroupBox* buildFontGroup();
    QGroupBox* buildBorderGroup();
    QGroupBox* buildShadowGroup();
    QWidget* buildSoftenGroups();
    QGroupBox* buildFadeGroup();
    QGroupBox* buildAlignmentGroup();
    QGroupBox* buildPositionGroup();
    QGroupBox* buildAngleGroup();
    void connectControls();
    QLineEdit* boundEdit(const char* Name, QString TagEditorValues::*Text);
    QSpinBox* boundDropDown(const char* Name, int Max, QString TagEditorValues::*Text);
    ColorSwatch* colorPanel(const char* Name);
    void showFontName(const QString& Name);

    TagControlWatch& watch_;
    // One entry per font in the interface's script.
    bool traditional_ = false;
    // The font name as loaded and the entry that shows it: a box left alone
    // gives the name back as it was written.
    QString loadedFont_;
    QString shownFont_;
    bool showingFont_ = false;
    struct Bound {
        QLineEdit* Edit;
        QString TagEditorValues::*Text;
    };
    QList<Bound> edits_;
    struct BoundSpin {
        QSpinBox* Spin;
        QString TagEditorValues::*Text;
    };
    QList<BoundSpin> spins_;
};
