/*
 * Runs the style editor, a non-modal window whose values live in a StyleEditController while the
 * widgets mirror them. User input goes through edited(), which builds a whole TStyle from the
 * controls and hands it to the controller; changes come back through StateChanged, which calls
 * refresh() and from there SetStyles(). The flags filling_, editing_ and StyleChangedRadioTag keep
 * the two directions from feeding each other. A StylePreview plays the entry and takes points
 * picked on the film as margins. OpenStyleEditor() creates the window and gives the main window
 * its former state back once the form is destroyed.
 */
#include "ui/script/StyleEditForm.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "editor/ActionTable.h"
#include "editor/VideoOverlay.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "commands/script/ColorPick.h"
#include "commands/script/UserStyles.h"
#include "script/StyleValues.h"
#include "ui/common/ColorPicker.h"
#include "ui/common/ComboBoxTyping.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EntryPanes.h"
#include "ui/common/InsertedTextAsKeys.h"
#include "ui/common/SettingLook.h"
#include "ui/common/WindowRoutinesUi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QString num(float V)
{
    return StyleFloatText(V);
}

// Text that is no number leaves the old value in place, so an emptied field or "1.2.3" does not
// turn the value into 0 while the user is still typing.
float numOr(const QLineEdit* E, float Old)
{
    bool ok = false;
    const float v = E->text().trimmed().toFloat(&ok);
    return ok ? v : Old;
}

}  // namespace

// The order matters: the controller's callback uses preview_, so the preview exists first; the
// build functions create the widgets that the filters and connections then look up; and refresh()
// fills them last, when the handlers are already guarded by filling_.
TStyleEditForm::TStyleEditForm(Editor& Ed, QWidget* Parent) : DialogForm(Parent), ed_(Ed)
{
    setObjectName(QStringLiteral("StyleEditForm"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing destroys the form, and OpenStyleEditor() hangs its clean-up on that.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    // The font dialog is called through this member, so it can be exchanged; FontDialogOpen() does
    // nothing when it is empty.
    RunFontDialog = ChooseFontDialog;
    preview_ = std::make_unique<StylePreview>(Ed);
    // The preview plugs in before the first pass shows a style.
    ctl_ = std::make_unique<StyleEditController>(Ed, [this](StyleEditController& C) { preview_->Plug(C); });
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildStylesGroup());
    top->addWidget(buildFontGroup());
    // Decoration beside position, so that the window fits a screen 768
    // pixels high.
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildDecorationGroup(), 1);
    middle->addWidget(buildPositionGroup());
    top->addLayout(middle);
    top->addWidget(buildLibraryGroup());
    top->addLayout(buildButtonRow());
    setLaidOutTabOrder();
    installInputFilters();
    connectValueFields();
    connectStyleCommands();
    connectLogic();
    ConvertInterfaceTexts(this);
    // For SSA the shadow color also colors the border.
    if (!ctl_->IsAss())
        BackColourLabel->setText(InterfaceText(QStringLiteral("边框及")) + BackColourLabel->text());
    syncUserStyles(QString());
    refresh();
    NameListComboBox->setFocus();
    // The current entry plays (or shows its first frame) as the editor opens.
    preview_->PlayThisEntry();
}


void TStyleEditForm::installInputFilters()
{
    // Number fields take only digits, "." and Backspace, also pasted,
    // dropped or composed (as typed).
    WatchComboBoxTyping(FontsizeComboBox, this);
    for (QLineEdit* e : {OutlineWidthEdit, ShadowEdit, SpacingEdit, ScaleXEdit, ScaleYEdit, MarginLEdit, MarginREdit,
                         MarginVEdit}) {
        e->installEventFilter(this);
        PassInsertedTextAsKeys(e);
    }
    // The groups and labels move the window like its frame; a double click
    // on the font group opens the font dialog.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        g->installEventFilter(this);
    for (QLabel* l : findChildren<QLabel*>())
        l->installEventFilter(this);
}

void TStyleEditForm::connectValueFields()
{
    // Values into the controller.
    for (QLineEdit* e : {OutlineWidthEdit, ShadowEdit, SpacingEdit, ScaleXEdit, ScaleYEdit, MarginLEdit, MarginREdit,
                         MarginVEdit}) {
        // textEdited comes from the user only, so neither SetStyles() nor the setText() below gets
        // back in here. A scale of 0 is replaced as soon as it is typed: "0" becomes "100" before
        // edited() reads the field.
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& Text) {
            if ((e == ScaleXEdit || e == ScaleYEdit) && Text == QLatin1String("0"))
                e->setText(QStringLiteral("100"));
            edited();
            if (e == MarginLEdit || e == MarginREdit || e == MarginVEdit)
                showAnchor();
        });
    }
    connect(AngleEdit, &QDoubleSpinBox::valueChanged, this, [this] {
        // valueChanged also fires when SetStyles() sets the angle; filling_ is true then, so only
        // a change by the user marks the angle as touched. Once set, the mark stays until the next
        // SetStyles().
        angleTouched_ = angleTouched_ || !filling_;
        edited();
    });
    for (QSpinBox* sp : {AlphaLevel, PrimaryAlpha, SecondaryAlpha, OutlineAlpha, ShadowAlpha})
        connect(sp, &QSpinBox::valueChanged, this, [this] { edited(); });
    for (QCheckBox* c : {BoldCheckBox, ItalicCheckBox, UnderlineCheckBox, StrikeOuTCheckBox})
        connect(c, &QCheckBox::clicked, this, [this] { edited(); });
    connect(FontNameComboBox, &QComboBox::currentTextChanged, this, [this](const QString& Name) {
        if (filling_)
            return;
        // Refilling the charsets fires their own change signal. The flag holds that back, so
        // edited() runs once, with the new font and its first charset together.
        filling_ = true;
        CharsetComboBox->clear();
        CharsetComboBox->addItems(StyleFontCharsets(Name));
        CharsetComboBox->setCurrentIndex(0);
        filling_ = false;
        edited();
    });
    // These signals fire for program changes as well; edited() itself returns while filling_ is
    // set.
    connect(FontsizeComboBox, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(CharsetComboBox, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(BorderStyleComboBox, &QComboBox::activated, this, [this] { edited(); });
    connect(AlignmenTRadioGroup, &QButtonGroup::idClicked, this, [this] { edited(); });
    for (ColorSwatch* pnl : {PrimaryColourPanel, SecondaryColourPanel, OutlineColorPanel, BackColourPanel})
        connect(pnl, &QPushButton::clicked, this, [this, pnl] { pickColor(pnl); });
    // A pick that waited for the option is taken when it is checked.
    connect(AutoMarginCheckBox, &QCheckBox::toggled, this, [this] { takePick(); });
}

void TStyleEditForm::connectStyleCommands()
{
    connect(NameListComboBox, &QComboBox::activated, this, [this](int Index) {
        if (filling_)
            return;
        ctl_->Select(Index);
        Q_EMIT NameListComboBoxSelected(Index, NameListComboBox->itemText(Index));
    });
    // The argument is the button's id in the group, the same number refresh() uses to find the
    // button to check.
    connect(StyleChangedRadioButtons, &QButtonGroup::idClicked, this, [this](int Id) {
        if (StyleChangedRadioTag == 1)
            return;
        ctl_->StyleChangedRadioGroupClick(Id);
    });
    connect(UseEnFontNameCheckBox, &QCheckBox::clicked, this, [this](bool Checked) {
        // The controller decides the resulting state, which may differ from the click.
        // setChecked() emits no clicked signal, so this does not loop.
        const bool state = ctl_->UseEnFontNameClick(Checked);
        UseEnFontNameCheckBox->setChecked(state);
    });
    connectNaming();
    connect(UndoButton, &QPushButton::clicked, this, [this] { ctl_->Undo(); });
    connect(RedoButton, &QPushButton::clicked, this, [this] { ctl_->Redo(); });
    connect(AppllyButton, &QPushButton::clicked, this, [this] { preview_->AppllyButtonClick(); });
    connect(DisplayButton, &QPushButton::clicked, this, [this] { preview_->DisplayButtonClick(); });
    connect(PlaythisCheckBox, &QCheckBox::toggled, this, [this](bool Checked) { preview_->PlayThis = Checked; });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // While a name is being typed, OK confirms the name and the window stays open.
        if (naming_)
            return nameConfirmed();
        // close() leads to closeEvent(), which calls Cancel(), so Ok() has to come before it.
        ctl_->Ok();
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        ctl_->Cancel();
        close();
    });
    connectLibrary();
}

void TStyleEditForm::connectNaming()
{
    // Naming in two phases: AddButton confirms, DeleteButton cancels.
    connect(StyleNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { AddButton->setEnabled(!Text.trimmed().isEmpty()); });
    connect(StyleNameEdit, &QLineEdit::editingFinished, this, [this] {
        // A style name never holds a comma.
        if (StyleNameEdit->text().contains(QLatin1Char(',')))
            StyleNameEdit->setText(StyleNameEdit->text().remove(QLatin1Char(',')));
    });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        // The same button first opens the naming and then confirms it; naming_ tells which click
        // this is.
        if (!naming_)
            return beginNaming(true);
        nameConfirmed();
    });
    connect(ReNameButton, &QPushButton::clicked, this, [this] { beginNaming(false); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        AddButton->setEnabled(true);
        if (naming_)
            return endNaming();
        // Outside naming the button deletes the shown style, and the entry is played again only
        // when the controller reports that it did.
        if (ctl_->Delete())
            preview_->PlayThisEntry();
    });
}

void TStyleEditForm::connectLibrary()
{
    // PutIntoLibrary() returns the name to select in the refilled list; an empty one keeps the
    // current choice.
    connect(SaveUserButton, &QPushButton::clicked, this, [this] { syncUserStyles(ctl_->PutIntoLibrary()); });
    connect(DeleteUserButton, &QPushButton::clicked, this, [this] {
        ctl_->DeleteFromLibrary(UserStyleComboBox->currentText());
        syncUserStyles(QString());
    });
    connect(UseButton, &QPushButton::clicked, this, [this] {
        if (ctl_->UseFromLibrary(UserStyleComboBox->currentText()))
            preview_->PlayThisEntry();
    });
}

void TStyleEditForm::connectLogic()
{
    // The controller reports every change through this one callback. Each place that shuts the
    // form down has to clear it, because refresh() reaches widgets and the editor.
    ctl_->StateChanged = [this] { refresh(); };
    // The buttons follow the undo stacks, which the main window changes too.
    connect(&ed_.Undo, &UndoEngine::StacksChanged, this, &TStyleEditForm::refreshButtons);
    connect(&PlayerControlOf(ed_), &PlayerControl::PlayerChanged, this, &TStyleEditForm::playerChanged);
    connect(&VideoOverlayOf(ed_), &VideoOverlay::PointPicked, this, &TStyleEditForm::takePick);
    // A window that outlives the editor (closing the main window) must not
    // reach it any more.
    connect(&ed_.Actions, &QObject::destroyed, this, [this] {
        // The callback goes first, so that nothing Forget() does can lead into refresh(), which
        // reads ed_.
        ctl_->StateChanged = nullptr;
        ctl_->Forget();
        preview_->Forget();
    });
}

// Deleting the form without closing it, for example along with its parent, still cancels. The
// callback is cleared before Cancel() here, since the form is already being destroyed. After a
// normal close Cancel() has run before, so it must bear repeated calls.
TStyleEditForm::~TStyleEditForm()
{
    if (ctl_) {
        ctl_->StateChanged = nullptr;
        ctl_->Cancel();
    }
}

int TStyleEditForm::StyleChangedIndex() const
{
    return ctl_->StyleChangedIndex();
}

// Here the widgets are still whole, so Cancel() may report its changes before the callback is
// dropped; the destructor does it the other way round.
void TStyleEditForm::closeEvent(QCloseEvent* Event)
{
    ctl_->Cancel();
    ctl_->StateChanged = nullptr;
    DialogForm::closeEvent(Event);
}

void TStyleEditForm::reject()
{
    // Esc while a name is typed leaves the naming only.
    if (naming_)
        return endNaming();
    // QDialog::reject() hides the dialog without a close event, so the steps of closeEvent() are
    // repeated here.
    ctl_->Cancel();
    ctl_->StateChanged = nullptr;
    DialogForm::reject();
    // Esc ends the editor as closing the window does.
    deleteLater();
}

// Serves the number fields (keys) and the groups and labels (mouse) with one filter. Returning
// true swallows the event; each break hands it on to the base class.
bool TStyleEditForm::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        const QString text = key->text();
        const int k = key->key();
        if (text.isEmpty() || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape ||
            k == Qt::Key_Tab || k == Qt::Key_Backtab)
            break;
        // Shortcuts (Ctrl+A, Ctrl+C) and Delete type no character.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || !text.at(0).isPrint())
            break;
        if (!StyleNumberKeyAccepted(text.at(0)))
            return true;  // dropped without a sound
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (Watched == FonTGroupBox && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
            // The first press of the double click armed a move; without this, moving the mouse
            // later with the button held could drag the window.
            dragArmed_ = false;
            FontDialogOpen();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        // The number fields share this filter, so the type check leaves their mouse events alone
        // and text can still be selected by dragging.
        if ((qobject_cast<QGroupBox*>(Watched) || qobject_cast<QLabel*>(Watched)) &&
            dragFrom(static_cast<QMouseEvent*>(Event)))
            return true;
        break;
    default:
        break;
    }
    return DialogForm::eventFilter(Watched, Event);
}

// Covers the bare surface of the dialog; groups and labels come through eventFilter().
void TStyleEditForm::mousePressEvent(QMouseEvent* Event)
{
    if (!dragFrom(Event))
        DialogForm::mousePressEvent(Event);
}

void TStyleEditForm::mouseMoveEvent(QMouseEvent* Event)
{
    if (!dragFrom(Event))
        DialogForm::mouseMoveEvent(Event);
}

// Returns true only when a window move has begun. A press is recorded but never consumed, so the
// widget below still gets it.
bool TStyleEditForm::dragFrom(QMouseEvent* Event)
{
    // A left press arms the move; moving with the button held hands the
    // window to the window manager (a double click still arrives).
    if (Event->type() == QEvent::MouseButtonPress) {
        dragArmed_ = Event->button() == Qt::LeftButton;
        dragStart_ = Event->globalPosition().toPoint();
        return false;
    }
    if (!dragArmed_ || !(Event->buttons() & Qt::LeftButton))
        return false;
    // Small movements still count as a click. With a drag distance of 10, a press at (100, 100)
    // and a move to (103, 104) gives 7 and nothing happens, while (106, 105) gives 11 and starts
    // the move.
    if ((Event->globalPosition().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance())
        return false;
    // One press starts at most one move, and a platform that refuses it is not asked again until
    // the next press.
    dragArmed_ = false;
    if (QWindow* w = windowHandle(); w && w->startSystemMove())
        return true;
    return false;
}

void TStyleEditForm::FontDialogOpen()
{
    // The group is disabled while a style is being named, which blocks the font dialog as well.
    if (!FonTGroupBox->isEnabled() || !RunFontDialog)
        return;
    // Typed values go into the controller first, so the dialog starts from what the fields show.
    edited();
    // The form's font is set in pixels, for which QFont::pointSize() gives -1; QFontInfo gives the
    // size in points actually used.
    StyleFontChoice font = ctl_->FontDialogInput(FontsizeComboBox->currentText(), QFontInfo(this->font()).pointSize());
    if (RunFontDialog(this, font))
        ctl_->TakeFontDialog(font);
}

// Turns the style list into a name field. A new style starts from the text the field still holds,
// trimmed and selected for overwriting; a rename starts empty, with the present name shown in the
// group's title.
void TStyleEditForm::beginNaming(bool IsNew)
{
    isNew_ = IsNew;
    if (!IsNew) {
        ReNameButton->hide();
        FontStylesGroupBox->setTitle(
            InterfaceText(QStringLiteral(" 修改“") + ctl_->ShownName() + QStringLiteral("”样式名为：")));
        StyleNameEdit->clear();
    }
    naming_ = true;
    StyleNameEdit->setText(StyleNameEdit->text().trimmed());
    NameListComboBox->hide();
    StyleNameEdit->show();
    StyleNameEdit->setFocus();
    StyleNameEdit->selectAll();
    // The value groups stay locked until endNaming(), so the shown style cannot be altered through
    // them between asking for a name and confirming it.
    for (QWidget* w : std::initializer_list<QWidget*>{FonTGroupBox, SideBoxGroupBox, SideGroupBox, AlignmentGroupBox})
        w->setEnabled(false);
    AddButton->setText(InterfaceText(QStringLiteral("确定")));
    DeleteButton->setText(InterfaceText(QStringLiteral("取消")));
    if (IsNew) {
        ReNameButton->hide();
        FontStylesGroupBox->setTitle(InterfaceText(QStringLiteral(" 创建新样式 ")));
    }
    // textChanged does not fire when the field was already empty, so the button is set here
    // explicitly.
    AddButton->setEnabled(!StyleNameEdit->text().isEmpty());
}

// Undoes beginNaming() for a confirmed as well as a cancelled name. What is hidden, relabelled or
// disabled there has to be restored here.
void TStyleEditForm::endNaming()
{
    naming_ = false;
    StyleNameEdit->hide();
    NameListComboBox->show();
    AddButton->setText(InterfaceText(QStringLiteral("创建样式")));
    DeleteButton->setText(InterfaceText(QStringLiteral("删除样式")));
    // refresh() leaves this button alone while naming_ is set, so its state is caught up here.
    ReNameButton->setVisible(!ctl_->StyleNoUse());
    FontStylesGroupBox->setTitle(InterfaceText(QString::fromUtf8(kStylesCaption)));
    for (QWidget* w : std::initializer_list<QWidget*>{FonTGroupBox, SideBoxGroupBox, SideGroupBox, AlignmentGroupBox})
        w->setEnabled(true);
    AddButton->setEnabled(true);
    NameListComboBox->setFocus();
}

void TStyleEditForm::nameConfirmed()
{
    // Commas go before trimming, so that "Main, " becomes "Main". They are removed again here
    // because the name need not have passed through editingFinished. A name left empty returns
    // with the naming still open.
    const QString name = StyleNameEdit->text().remove(QLatin1Char(',')).trimmed();
    StyleNameEdit->setText(name);
    if (name.isEmpty())
        return;
    // A refused name keeps the edit open (the controller said why).
    // Like every applied change, a new or renamed style shows on the film.
    if (isNew_ ? ctl_->Create(name) : ctl_->Rename(name)) {
        endNaming();
        preview_->PlayThisEntry();
    }
    else
        StyleNameEdit->setFocus();
}

// Refills the library list and selects the given name, or with an empty argument the one selected
// before. If that name is gone, as after deleting it, the first entry is taken; an empty list
// selects nothing and disables both buttons.
void TStyleEditForm::syncUserStyles(const QString& Select)
{
    // The current text is read before clear(), which would lose it.
    const QString keep = Select.isEmpty() ? UserStyleComboBox->currentText() : Select;
    UserStyleComboBox->clear();
    UserStyleComboBox->addItems(UserStyleNames(LoadUserStyles()));
    const int at = UserStyleComboBox->findText(keep);
    UserStyleComboBox->setCurrentIndex(at >= 0 ? at : (UserStyleComboBox->count() > 0 ? 0 : -1));
    DeleteUserButton->setEnabled(UserStyleComboBox->count() > 0);
    UseButton->setEnabled(UserStyleComboBox->count() > 0);
}

void TStyleEditForm::pickColor(ColorSwatch* Panel)
{
    const int c = SelectColor(this, Panel->property("color").toInt());
    // The panel's "color" property holds the value itself: edited() reads the color back from
    // there, not from the controller.
    PaintColorPanel(Panel, c);
    edited();
}

// Shows a style without reporting it as an edit. Most of the setters below emit change signals,
// and with filling_ unset the first one would send a mix of new and old control values back to the
// controller.
void TStyleEditForm::SetStyles(const TStyle& S)
{
    filling_ = true;
    FontNameComboBox->setCurrentText(S.FontName);
    // The font name's handler, which normally does this, returns while filling_ is set.
    CharsetComboBox->clear();
    CharsetComboBox->addItems(StyleFontCharsets(S.FontName));
    const int cs = CharsetComboBox->findText(CharsetToIdentDef(S.Charset));
    CharsetComboBox->setCurrentIndex(cs >= 0 ? cs : 0);
    PaintColorPanel(PrimaryColourPanel, S.PrimaryColour);
    PaintColorPanel(SecondaryColourPanel, S.SecondaryColour);
    PaintColorPanel(OutlineColorPanel, S.OutlineColour);
    PaintColorPanel(BackColourPanel, S.BackColour);
    FontsizeComboBox->setCurrentText(QString::number(S.FontSize));
    BoldCheckBox->setChecked(S.Bold);
    ItalicCheckBox->setChecked(S.Italic);
    UnderlineCheckBox->setChecked(S.Underline);
    StrikeOuTCheckBox->setChecked(S.Strikeout);
    OutlineWidthEdit->setText(num(S.Outline));
    ShadowEdit->setText(num(S.Shadow));
    SpacingEdit->setText(num(S.Spacing));
    ScaleXEdit->setText(num(S.ScaleX));
    ScaleYEdit->setText(num(S.ScaleY));
    MarginLEdit->setText(num(S.MarginL));
    MarginREdit->setText(num(S.MarginR));
    MarginVEdit->setText(num(S.MarginV));
    // Angles beyond the limit are only shown clamped; as angleTouched_ is reset next, edited()
    // leaves the style's own angle as it is.
    AngleEdit->setValue(std::clamp<double>(S.AngleZ, -kAngleLimit, kAngleLimit));
    angleTouched_ = false;
    // The styles 1 and 3 map to the list entries 0 and 1: (1 - 1) / 2 = 0 and (3 - 1) / 2 = 1.
    // Other values are clamped, so 5 gives 2 and shows entry 1. edited() maps back with index * 2
    // + 1.
    BorderStyleComboBox->setCurrentIndex(std::clamp((S.ScriptBorderStyle - 1) / 2, 0, 1));
    AlphaLevel->setValue(S.AlphaLevel);
    PrimaryAlpha->setValue(S.PrimaryAlpha);
    SecondaryAlpha->setValue(S.SecondaryAlpha);
    OutlineAlpha->setValue(S.OutlineAlpha);
    ShadowAlpha->setValue(S.ShadowAlpha);
    if (QAbstractButton* b = AlignmenTRadioGroup->button(S.Alignment))
        b->setChecked(true);
    filling_ = false;
}

// Collects all controls into one style, whichever of them changed. It starts from the shown style,
// so members without a control and fields that hold no valid number keep their values.
void TStyleEditForm::edited()
{
    if (filling_)
        return;
    TStyle s = ctl_->Shown().Style;
    s.FontName = FontNameComboBox->currentText();
    s.Charset = IdentToCharsetDef(CharsetComboBox->currentText());
    s.FontSize = StrToIntRoundDef(FontsizeComboBox->currentText().trimmed(), s.FontSize);
    s.Bold = BoldCheckBox->isChecked();
    s.Italic = ItalicCheckBox->isChecked();
    s.Underline = UnderlineCheckBox->isChecked();
    s.Strikeout = StrikeOuTCheckBox->isChecked();
    s.Outline = numOr(OutlineWidthEdit, s.Outline);
    s.Shadow = numOr(ShadowEdit, s.Shadow);
    s.Spacing = numOr(SpacingEdit, s.Spacing);
    s.ScaleX = numOr(ScaleXEdit, s.ScaleX);
    s.ScaleY = numOr(ScaleYEdit, s.ScaleY);
    s.MarginL = numOr(MarginLEdit, s.MarginL);
    s.MarginR = numOr(MarginREdit, s.MarginR);
    s.MarginV = numOr(MarginVEdit, s.MarginV);
    // The field holds three decimals within its range: an angle the user
    // did not change stays as the script has it.
    if (angleTouched_ && float(AngleEdit->value()) != s.AngleZ)
        s.AngleZ = float(AngleEdit->value());
    s.ScriptBorderStyle = BorderStyleComboBox->currentIndex() * 2 + 1;
    s.AlphaLevel = AlphaLevel->value();
    s.PrimaryAlpha = PrimaryAlpha->value();
    s.SecondaryAlpha = SecondaryAlpha->value();
    s.OutlineAlpha = OutlineAlpha->value();
    s.ShadowAlpha = ShadowAlpha->value();
    if (AlignmenTRadioGroup->checkedId() >= 0)
        s.Alignment = AlignmenTRadioGroup->checkedId();
    // The colors come from the properties PaintColorPanel() and pickColor() work with, so a panel
    // has to be painted before the first edit reads it; refresh() in the constructor sees to that.
    s.PrimaryColour = PrimaryColourPanel->property("color").toInt();
    s.SecondaryColour = SecondaryColourPanel->property("color").toInt();
    s.OutlineColour = OutlineColorPanel->property("color").toInt();
    s.BackColour = BackColourPanel->property("color").toInt();
    // The controls already show these values: the refresh leaves them as typed.
    editing_ = true;
    ctl_->SetValues(s);
    editing_ = false;
}

// Brings the window in line with the controller. It runs after each reported change, including
// those edited() causes itself; editing_ then skips SetStyles(), which would reformat the field
// being typed in and move its cursor.
void TStyleEditForm::refresh()
{
    if (ctl_->Closed())
        return;
    setWindowTitle(InterfaceText(ed_.Doc.SubTitleFileProperties.SubtitleName + QStringLiteral("样式编辑器")));
    filling_ = true;
    // The name list is rebuilt with the names of each pass.
    if (NameListComboBox->count() != ctl_->Names().size() ||
        [this] {
            for (int k = 0; k < NameListComboBox->count(); ++k)
                if (NameListComboBox->itemText(k) != ctl_->Names()[k])
                    return true;
            return false;
        }()) {
        // The names are compared one by one first, so a refresh with unchanged names leaves the
        // list as it is.
        NameListComboBox->clear();
        NameListComboBox->addItems(ctl_->Names());
    }
    NameListComboBox->setCurrentIndex(ctl_->ShownIndex());
    UseEnFontNameCheckBox->setChecked(ctl_->UseEnFontName());
    filling_ = false;
    if (!editing_)
        SetStyles(ctl_->Shown().Style);
    // The program sets the part: the group's click handler stays out.
    StyleChangedRadioTag = 1;
    if (QAbstractButton* b = StyleChangedRadioButtons->button(ctl_->StyleChangedIndex()))
        b->setChecked(true);
    StyleChangedRadioTag = 0;
    // With a style no entry uses there is nothing to choose between, so the group is locked and
    // its caption changes.
    const bool unused = ctl_->StyleNoUse();
    StyleChangedRadioGroup->setTitle(InterfaceText(QString::fromUtf8(unused ? kUnusedCaption : kAppliesCaption)));
    StyleChangedRadioGroup->setEnabled(!unused);
    if (!naming_)
        ReNameButton->setVisible(!unused);
    // The script format decides which fields count: the single alpha level belongs to SSA, the
    // separate alphas, scaling, spacing, angle, underline and strikeout to ASS.
    const bool ass = ctl_->IsAss();
    AlphaLevel->setEnabled(!ass);
    for (QWidget* w : std::initializer_list<QWidget*>{UnderlineCheckBox, StrikeOuTCheckBox, SpacingEdit, PrimaryAlpha,
                                                      SecondaryAlpha, OutlineAlpha, ShadowAlpha, ScaleXEdit,
                                                      ScaleYEdit, AngleEdit})
        w->setEnabled(ass);
    OutlineColorLabel->setVisible(ass);
    OutlineColorPanel->setVisible(ass);
    showAnchor();
    refreshButtons();
}

// Separate from refresh(), because the undo stacks can change without the style changing; it
// touches no value field, so typing is not disturbed.
void TStyleEditForm::refreshButtons()
{
    if (ctl_->Closed())
        return;
    AppllyButton->setEnabled(ctl_->ApplyEnabled());
    const bool toolOpen = true;
    UndoButton->setEnabled(ed_.Undo.UndoEnabled(toolOpen));
    RedoButton->setEnabled(ed_.Undo.RedoEnabled(toolOpen));
    UndoButton->setToolTip(ed_.Undo.UndoHint(toolOpen));
    RedoButton->setToolTip(ed_.Undo.RedoHint(toolOpen));
    // Only the caption depends on the undo stack; a click on the button does the same under either
    // text.
    CancelButton->setText(InterfaceText(ed_.Undo.UndoEnabled(toolOpen) ? QStringLiteral("关闭(&C)") : QStringLiteral("取消(&C)")));
    // A style no entry uses is previewed only by lending it on Apply.
    DisplayButton->setEnabled(!ctl_->StyleNoUse());
    StyleChangedRadioGroup->setEnabled(!ctl_->StyleNoUse());
}

bool TStyleEditForm::playerShown() const
{
    // A player being closed is taken away before its window goes.
    return PlayerControlOf(ed_).Player() && ed_.Host().PlayerWindowOpen();
}

void TStyleEditForm::playerChanged()
{
    if (ctl_->Closed())
        return;
    // Hiding the option does not untick it, so takePick() asks playerShown() as well as the tick.
    AutoMarginCheckBox->setVisible(playerShown());
    // A film opened for the preview plays the entry now.
    preview_->PlayerChanged();
    takePick();
}

// Passes the field texts as they stand, so the anchor on the film follows the typing, even where a
// text is not yet a number.
void TStyleEditForm::showAnchor()
{
    preview_->MarginChanged(MarginLEdit->text(), MarginREdit->text(), MarginVEdit->text());
}

// Called when a point is picked, when the option is toggled and when the player changes, so a pick
// made before the option was ticked can still be taken. Without a result the focus stays where it
// is.
void TStyleEditForm::takePick()
{
    if (ctl_->Closed())
        return;
    // Typed values are the shown style's already; a pick applies at once.
    if (const std::optional<MarginEdit> focus = preview_->ScreenToPos(playerShown() && AutoMarginCheckBox->isChecked())) {
        // Puts the cursor into the margin field the preview names, ready for correcting the value
        // by hand.
        QLineEdit* edit = *focus == MarginEdit::MarginL   ? MarginLEdit
                          : *focus == MarginEdit::MarginR ? MarginREdit
                                                          : MarginVEdit;
        edit->setFocus();
    }
    // The overlay took the picked point as the anchor: the style's own
    // anchor goes back, with the picked margins when they were taken.
    showAnchor();
}

// Opens the editor and returns at once; the form owns itself and is deleted on closing. Host and
// the editor are used again when it goes, so both have to be alive then.
void OpenStyleEditor(Editor& ed, DialogHost& Host, EntryPanes& Panes)
{
    QWidget* form = Host.DialogParent();
    auto* dlg = new TStyleEditForm(ed, form);
    Host.SetToolWindow(dlg);
    // While the styles are edited the text pane only shows the entry, and
    // the list does not follow the film.
    QPointer<QTextEdit> pane = Panes.EntryTextEditor();
    // The former states are remembered instead of assumed, so a pane that was read-only before
    // stays so afterwards. A missing pane counts as editable and is skipped on restoring.
    const bool paneWasReadOnly = pane && pane->isReadOnly();
    if (pane)
        pane->setReadOnly(true);
    Action* trace = ed.Actions.Find(ActionId::Action_TraceTime);
    const bool traceWas = trace && trace->Enabled;
    if (trace)
        trace->Enabled = false;
    DialogHost* host = &Host;
    // destroyed covers every way the form can end, be it OK, Cancel, Esc or the window frame. The
    // pane is held by a QPointer because it may be gone by then, and the action is looked up
    // afresh for the same reason.
    QObject::connect(dlg, &QObject::destroyed, form, [host, &ed, pane, paneWasReadOnly, traceWas] {
        if (pane)
            pane->setReadOnly(paneWasReadOnly);
        if (Action* t = ed.Actions.Find(ActionId::Action_TraceTime))
            t->Enabled = traceWas;
        host->SetToolWindow(nullptr);
    });
    dlg->show();
}

#include "moc_StyleEditForm.cpp"
