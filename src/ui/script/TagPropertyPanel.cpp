/*
 * Shows a TagEditorValues as controls and reads one back. Builders create each control and
 * register number edits and drop-downs with a pointer to the member they stand for; Fill and
 * Values walk those two lists, so both directions share one mapping. User input leaves as Changed,
 * ChangedAtOnce or PositionEdited, and the listener calls Values to learn the new state. The
 * control signals are mostly connected after the groups are built, so that start values stay
 * quiet. The font name passes through showFontName, which remembers both the given and the
 * displayed name.
 */
#include "ui/script/TagPropertyPanel.h"

#include "core/TextItems.h"
#include "platform/FontEnumerator.h"
#include "ui/common/ColorPicker.h"
#include "ui/script/TagEditorControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The watch is kept as a reference for the builders, so it must outlive their calls. The script of
// the system locale decides which name of a font is listed and looked up.
TagPropertyPanel::TagPropertyPanel(QWidget* Parent, TagControlWatch& Watch, const QStringList& AnnexList)
    : QWidget(Parent)
    , watch_(Watch)
    , traditional_(QLocale().script() == QLocale::TraditionalChineseScript)
{
    setObjectName(QStringLiteral("b_ParPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(buildFontGroup(), 0, 0, 1, 3);
    // The combo box exists only once buildFontGroup has run. The list goes in before
    // connectControls, because the first item added becomes current and would otherwise be
    // announced as a font change.
    FontNameComboBox->addItems(TagEditorFontList(InstalledFontList(traditional_), AnnexList));
    grid->addWidget(buildBorderGroup(), 1, 0);
    grid->addWidget(buildShadowGroup(), 1, 1);
    grid->addWidget(buildSoftenGroups(), 1, 2);
    // The fade times and the rotation share a column: the form stays low
    // enough for a small screen.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(buildFadeGroup());
    column->addWidget(buildAngleGroup());
    grid->addLayout(column, 2, 0);
    grid->addWidget(buildAlignmentGroup(), 2, 1);
    grid->addWidget(buildPositionGroup(), 2, 2);
    // Comes last: it reads controls and lists that the builders above fill, and a null control
    // could not be connected.
    connectControls();
}

// ---- building ------------------------------------------------------------

QLineEdit* TagPropertyPanel::boundEdit(const char* Name, QString TagEditorValues::*Text)
{
    QLineEdit* e = TagNumberEdit(this, Name, watch_);
    // The entry ties the edit to its member. Fill and Values need no further change when an edit
    // is added through this method.
    edits_.append({e, Text});
    // Fill writes with setText, which raises no textEdited, so this runs for user input only. For
    // the same reason the replacement by 100 does not call it again.
    connect(e, &QLineEdit::textEdited, this, [this, e] {
        const QString name = e->objectName();
        // A width or height of 0 means the full size.
        if ((name == QLatin1String("ScaleXEdit") || name == QLatin1String("ScaleYEdit")) &&
            e->text() == QLatin1String("0"))
            e->setText(QStringLiteral("100"));
        // The coordinates have a signal of their own, so a listener can treat a typed position
        // apart from the other values.
        if (name == QLatin1String("XEdit") || name == QLatin1String("YEdit"))
            Q_EMIT PositionEdited();
        else
            Q_EMIT Changed();
    });
    return e;
}

// Only registers the box; its signal is connected for the whole list in connectControls.
QSpinBox* TagPropertyPanel::boundDropDown(const char* Name, int Max, QString TagEditorValues::*Text)
{
    QSpinBox* s = TagDropDown(this, Name, Max, watch_);
    spins_.append({s, Text});
    return s;
}

ColorSwatch* TagPropertyPanel::colorPanel(const char* Name)
{
    ColorSwatch* b = TagColorPanel(this, Name);
    connect(b, &QPushButton::clicked, this, [this, b] {
        // The swatch itself stores the color as a property, and Values and FontChoice read it from
        // there.
        const int old = b->property("color").toInt();
        const int chosen = SelectColor(window(), old);
        // Choosing the present color is no change, so the swatch is left as it is and nothing is
        // announced.
        if (chosen == old)
            return;
        // Painted before the signal, so a listener that reads the panel at once finds the new
        // color.
        PaintColorPanel(b, chosen);
        Q_EMIT ChangedAtOnce();
    });
    return b;
}

QGroupBox* TagPropertyPanel::buildFontGroup()
{
    using V = TagEditorValues;
    auto* font = new QGroupBox(QStringLiteral(" 字体 "), this);
    font->setObjectName(QStringLiteral("FonTGroupBox"));
    font->setToolTip(QStringLiteral("双击打开字体对话框"));
    // The group box has no double-click signal; the panel filters its events and recognizes it by
    // the object name set above.
    font->installEventFilter(this);
    auto* fg = new QGridLayout(font);
    CompactGroup(fg);
    FontNameComboBox = new QComboBox(font);
    FontNameComboBox->setObjectName(QStringLiteral("FontNameComboBox"));
    FontNameComboBox->setEditable(true);
    // Enter on a typed name must not add it to the list, which holds only the fonts given at
    // construction.
    FontNameComboBox->setInsertPolicy(QComboBox::NoInsert);
    FontNameComboBox->setMinimumWidth(180);
    SizeComboBox = new QComboBox(font);
    SizeComboBox->setObjectName(QStringLiteral("SizeComboBox"));
    SizeComboBox->setEditable(true);
    SizeComboBox->setInsertPolicy(QComboBox::NoInsert);
    // A typed size stays as typed: no completion from the list.
    SizeComboBox->setCompleter(nullptr);
    // Only the size box is watched. The font box takes free text, so its keys are not filtered and
    // entering it is not reported to the slider.
    watch_.Watch(SizeComboBox);
    ColorPanel = colorPanel("ColorPanel");
    SubColorPanel = colorPanel("SubColorPanel");
    BoldCheckBox = new QCheckBox(QStringLiteral("粗体"), font);
    ItalicCheckBox = new QCheckBox(QStringLiteral("斜体"), font);
    UnderlineCheckBox = new QCheckBox(QStringLiteral("下划线"), font);
    StrikeOuTCheckBox = new QCheckBox(QStringLiteral("删除线"), font);
    KalaOKCheckBox = new QCheckBox(QStringLiteral("对整句应用卡拉OK特效指令"), font);
    UseEnFontNameCheckBox = new QCheckBox(QStringLiteral("强制使用字体英文名(建议)"), font);
    auto* allPel = boundDropDown("AllPelAdvTrackBarDropDown", 255, &V::AlphaLevel);
    auto* mainPel = boundDropDown("MainPelAdvTrackBarDropDown", 255, &V::PrimaryAlpha);
    auto* subPel = boundDropDown("SubPelAdvTrackBarDropDown", 255, &V::SecondaryAlpha);
    // Each row: caption and control pairs from the left.
    const std::initializer_list<std::initializer_list<std::pair<const char*, QWidget*>>> rows = {
        {{"字体", FontNameComboBox}, {"字号", SizeComboBox}, {"颜色", ColorPanel}},
        {{nullptr, BoldCheckBox}, {nullptr, ItalicCheckBox}, {nullptr, UnderlineCheckBox},
         {nullptr, StrikeOuTCheckBox}, {"宽度(%)", boundEdit("ScaleXEdit", &V::ScaleX)},
         {"高度(%)", boundEdit("ScaleYEdit", &V::ScaleY)}},
        {{"间距", boundEdit("DisEdit", &V::Spacing)}, {"总透明度", allPel}, {"主透明度", mainPel},
         {"次透明度", subPel}},
        {{"次颜色", SubColorPanel}, {"X轴倾斜", boundEdit("faxEdit", &V::fax)},
         {"Y轴倾斜", boundEdit("fayEdit", &V::fay)}},
    };
    // Walks the cells from the left, c being the next free column. In the first row the font
    // caption takes column 0 and its box 1 to 3, the size 4 and 5, the color 6 and 7. The second
    // row fills the same eight columns with four bare check boxes and two captioned edits, so the
    // rows line up.
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const auto& [caption, control] : row) {
            if (caption)
                fg->addWidget(new QLabel(QString::fromUtf8(caption), font), r, c++);
            // The font name takes the room of three cells.
            const int span = control == FontNameComboBox ? 3 : 1;
            fg->addWidget(control, r, c, 1, span);
            c += span;
        }
        ++r;
    }
    // r now stands one past the last table row; the two boxes share the eight columns, four each.
    fg->addWidget(KalaOKCheckBox, r, 0, 1, 4);
    fg->addWidget(UseEnFontNameCheckBox, r, 4, 1, 4);
    return font;
}

QGroupBox* TagPropertyPanel::buildBorderGroup()
{
    using V = TagEditorValues;
    auto* sidePel = boundDropDown("SidePelAdvTrackBarDropDown", 255, &V::OutlineAlpha);
    // The member must be set before the list below, which reads it. The same holds for the shadow
    // color in the next builder.
    SideColorPanel = colorPanel("SideColorPanel");
    return CaptionedGroup(this, QStringLiteral(" 边框 "),
                          {{QStringLiteral("总体宽度"), boundEdit("SideLineWidthEdit", &V::Outline)},
                           {QStringLiteral("横向宽度"), boundEdit("xbordEdit", &V::xbord)},
                           {QStringLiteral("纵向宽度"), boundEdit("ybordEdit", &V::ybord)},
                           {QStringLiteral("透明度"), sidePel},
                           {QStringLiteral("颜色"), SideColorPanel}},
                          2);
}

QGroupBox* TagPropertyPanel::buildShadowGroup()
{
    using V = TagEditorValues;
    auto* shadowPel = boundDropDown("ShadowPelAdvTrackBarDropDown", 255, &V::ShadowAlpha);
    ShadowColorPanel = colorPanel("ShadowColorPanel");
    return CaptionedGroup(this, QStringLiteral(" 阴影 "),
                          {{QStringLiteral("总体深度"), boundEdit("ShadowEdit", &V::Shadow)},
                           {QStringLiteral("横向深度"), boundEdit("xshadEdit", &V::xshad)},
                           {QStringLiteral("纵向深度"), boundEdit("yshadEdit", &V::yshad)},
                           {QStringLiteral("透明度"), shadowPel},
                           {QStringLiteral("颜色"), ShadowColorPanel}},
                          2);
}

QWidget* TagPropertyPanel::buildSoftenGroups()
{
    using V = TagEditorValues;
    // A plain widget stacks the two groups, so they take one cell of the outer grid beside the
    // border and shadow.
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* be = boundDropDown("BlurAdvTrackBarDropDown", 100, &V::be);
    column->addWidget(CaptionedGroup(this, QStringLiteral(" 柔化 "),
                                     {{QStringLiteral("模 糊 度 "), be},
                                      {QStringLiteral("高斯模糊 "), boundEdit("BlurEdit", &V::blur)}}));
    // Kept as a member because SetTextSelection switches it on and off; the other drop-downs are
    // reached through the list alone.
    KalaOkAdvTrackBarDropDown = boundDropDown("KalaOkAdvTrackBarDropDown", 1000, &V::KalaOK);
    column->addWidget(
        CaptionedGroup(this, QStringLiteral(" 卡拉OK "), {{QStringLiteral("时长"), KalaOkAdvTrackBarDropDown}}));
    return holder;
}

QGroupBox* TagPropertyPanel::buildFadeGroup()
{
    using V = TagEditorValues;
    auto* fadeIn = boundDropDown("ShowTimeAdvTrackBarDropDown", 9999, &V::FadeinTime);
    auto* fadeOut = boundDropDown("HideTimeAdvTrackBarDropDown", 9999, &V::FadeoutTime);
    return CaptionedGroup(this, QStringLiteral(" 淡入淡出 "),
                          {{QStringLiteral("淡入时间："), fadeIn}, {QStringLiteral("淡出时间："), fadeOut}});
}

QGroupBox* TagPropertyPanel::buildAlignmentGroup()
{
    auto* align = new QGroupBox(QStringLiteral(" 对齐方式 "), this);
    align->setObjectName(QStringLiteral("AlignmentGroupBox"));
    auto* ag = new QGridLayout(align);
    CompactGroup(ag);
    AlignmentRadioGroup = new QButtonGroup(align);
    // The index is both the button's id and the number kept in the Alignment value, so position
    // and meaning are tied. Index 5 gives row 5 % 3 = 2 and column 5 / 3 = 1, the bottom middle,
    // which is the one checked at the start.
    for (int index = 0; index < 9; ++index) {
        auto* r = new QRadioButton(align);
        r->setObjectName(QStringLiteral("Alignment%1").arg(index));
        // Filled column by column: left top, left middle, left bottom, ...
        ag->addWidget(r, index % 3, index / 3);
        AlignmentRadioGroup->addButton(r, index);
    }
    AlignmentRadioGroup->button(5)->setChecked(true);
    return align;
}

QGroupBox* TagPropertyPanel::buildPositionGroup()
{
    using V = TagEditorValues;
    PosGroupBox = new QGroupBox(QStringLiteral(" 位置 "), this);
    PosGroupBox->setObjectName(QStringLiteral("PosGroupBox"));
    auto* pg = new QGridLayout(PosGroupBox);
    CompactGroup(pg);
    XPosLockCheckBox = new QCheckBox(QStringLiteral("锁定"), PosGroupBox);
    YPosLockCheckBox = new QCheckBox(QStringLiteral("锁定"), PosGroupBox);
    AutoCoorCheckBox = new QCheckBox(QStringLiteral("长按鼠标从视频画面中获取"), PosGroupBox);
    AutoCoorCheckBox->setChecked(true);
    XEdit = boundEdit("XEdit", &V::X);
    YEdit = boundEdit("YEdit", &V::Y);
    pg->addWidget(new QLabel(QStringLiteral("X"), PosGroupBox), 0, 0);
    pg->addWidget(XEdit, 0, 1);
    pg->addWidget(XPosLockCheckBox, 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("Y"), PosGroupBox), 1, 0);
    pg->addWidget(YEdit, 1, 1);
    pg->addWidget(YPosLockCheckBox, 1, 2);
    pg->addWidget(AutoCoorCheckBox, 2, 0, 1, 3);
    // The lock stops typing only; Fill can still write the edit. TakePick reads the same box to
    // decide which coordinate it keeps.
    connect(XPosLockCheckBox, &QCheckBox::toggled, XEdit, [this](bool On) { XEdit->setEnabled(!On); });
    connect(YPosLockCheckBox, &QCheckBox::toggled, YEdit, [this](bool On) { YEdit->setEnabled(!On); });
    return PosGroupBox;
}

QGroupBox* TagPropertyPanel::buildAngleGroup()
{
    using V = TagEditorValues;
    auto* angle = new QGroupBox(QStringLiteral(" 旋转角度 "), this);
    auto* rg = new QHBoxLayout(angle);
    CompactGroup(rg);
    rg->addWidget(new QLabel(QStringLiteral("X"), angle));
    rg->addWidget(boundEdit("AngleXEdit", &V::AngleX));
    rg->addWidget(new QLabel(QStringLiteral("Y"), angle));
    rg->addWidget(boundEdit("AngleYEdit", &V::AngleY));
    rg->addWidget(new QLabel(QStringLiteral("Z"), angle));
    rg->addWidget(boundEdit("AngleZEdit", &V::AngleZ));
    return angle;
}

void TagPropertyPanel::connectControls()
{
    // valueChanged also fires for setValue. That lets a position written by the slider panel
    // arrive as Changed, and is why Fill has to block these boxes.
    for (const BoundSpin& b : spins_)
        connect(b.Spin, &QSpinBox::valueChanged, this, &TagPropertyPanel::Changed);
    connect(SizeComboBox, &QComboBox::currentTextChanged, this, &TagPropertyPanel::Changed);
    // clicked instead of toggled: setChecked raises no click, so loading values into the check
    // boxes announces nothing. idClicked serves the alignment buttons in the same way.
    connect(KalaOKCheckBox, &QCheckBox::clicked, this, &TagPropertyPanel::Changed);
    for (QCheckBox* c : {BoldCheckBox, ItalicCheckBox, UnderlineCheckBox, StrikeOuTCheckBox})
        connect(c, &QCheckBox::clicked, this, &TagPropertyPanel::ChangedAtOnce);
    connect(AlignmentRadioGroup, &QButtonGroup::idClicked, this, &TagPropertyPanel::ChangedAtOnce);
    connect(FontNameComboBox, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
        // Two guards: showingFont_ holds back the steps of showFontName, which may set the text
        // more than once, and lastFontName stops a repeated signal for a name already announced.
        if (showingFont_ || Text == FontNameComboBox->property("lastFontName").toString())
            return;
        FontNameComboBox->setProperty("lastFontName", Text);
        Q_EMIT ChangedAtOnce();
    });
}

// Takes the double click on the font group and ends its handling there; other events go on to the
// base class.
bool TagPropertyPanel::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick && Watched->objectName() == QLatin1String("FonTGroupBox")) {
        Q_EMIT FontDialogRequested();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// ---- values --------------------------------------------------------------

void TagPropertyPanel::showFontName(const QString& Name)
{
    // Raised around the whole exchange, because both setters below can change the text and would
    // otherwise emit ChangedAtOnce.
    showingFont_ = true;
    // A font named by another of its names is its entry of the list.
    const int at = FontNameComboBox->findText(FontListName(Name, traditional_));
    // Selecting the index makes the list agree with the edit, which setCurrentText alone does not
    // do in an editable box. A font missing from the list keeps the name it came with.
    if (at >= 0)
        FontNameComboBox->setCurrentIndex(at);
    FontNameComboBox->setCurrentText(at >= 0 ? FontNameComboBox->itemText(at) : Name);
    // Both names are kept for Values. If a font given as A is listed as B, the box shows B; as
    // long as it still shows B, Values answers A, so merely opening the editor does not rename the
    // font.
    loadedFont_ = Name;
    shownFont_ = FontNameComboBox->currentText();
    // The shown name counts as announced, so only a different one counts as a user's change.
    FontNameComboBox->setProperty("lastFontName", shownFont_);
    showingFont_ = false;
}

void TagPropertyPanel::Fill(const TagEditorValues& V)
{
    showFontName(V.FontName);
    SizeComboBox->setCurrentText(V.FontSize);
    PaintColorPanel(ColorPanel, V.PrimaryColour);
    PaintColorPanel(SubColorPanel, V.SecondaryColour);
    PaintColorPanel(SideColorPanel, V.OutlineColour);
    PaintColorPanel(ShadowColorPanel, V.BackColour);
    BoldCheckBox->setChecked(V.Bold);
    ItalicCheckBox->setChecked(V.Italic);
    UnderlineCheckBox->setChecked(V.Underline);
    StrikeOuTCheckBox->setChecked(V.Strikeout);
    for (const Bound& b : edits_)
        b.Edit->setText(V.*b.Text);
    // Each box is blocked while it is set: otherwise Changed would go out with some boxes new and
    // others old, and a listener calling Values would take the mixture for user input.
    for (const BoundSpin& b : spins_) {
        const QSignalBlocker block(b.Spin);
        // A text that is no number shows as 0, and Values then returns "0" for it. A number beyond
        // the box's range is clamped in the same way, so these members need not come back letter
        // for letter.
        b.Spin->setValue(StrToIntRoundDef(V.*b.Text, 0));
    }
    // An alignment without a button, such as 9, gives null; the button checked before then stays
    // checked.
    if (QAbstractButton* r = AlignmentRadioGroup->button(V.Alignment))
        r->setChecked(true);
}

// Collects the present state of the controls without changing them. Text edits are passed on as
// typed, with no check that they hold a number; the drop-downs yield plain whole numbers.
TagEditorValues TagPropertyPanel::Values() const
{
    TagEditorValues v;
    v.FontName = FontNameComboBox->currentText();
    // An untouched name goes back in the form it was loaded in, not in the form the list shows.
    if (v.FontName == shownFont_)
        v.FontName = loadedFont_;
    v.FontSize = SizeComboBox->currentText();
    v.PrimaryColour = ColorPanel->property("color").toInt();
    v.SecondaryColour = SubColorPanel->property("color").toInt();
    v.OutlineColour = SideColorPanel->property("color").toInt();
    v.BackColour = ShadowColorPanel->property("color").toInt();
    v.Bold = BoldCheckBox->isChecked();
    v.Italic = ItalicCheckBox->isChecked();
    v.Underline = UnderlineCheckBox->isChecked();
    v.Strikeout = StrikeOuTCheckBox->isChecked();
    for (const Bound& b : edits_)
        v.*b.Text = b.Edit->text();
    for (const BoundSpin& b : spins_)
        v.*b.Text = QString::number(b.Spin->value());
    // checkedId is -1 when no button is checked; that becomes 0, the top left.
    v.Alignment = qMax(0, AlignmentRadioGroup->checkedId());
    v.WholeLineKaraoke = KalaOKCheckBox->isChecked();
    return v;
}

// Gives the font name as shown, where Values would give back the loaded one. DefaultSize stands in
// when the size text is no number.
StyleFontChoice TagPropertyPanel::FontChoice(int DefaultSize) const
{
    StyleFontChoice font;
    font.Name = FontNameComboBox->currentText();
    font.Size = StrToIntRoundDef(SizeComboBox->currentText(), DefaultSize);
    font.Color = ColorPanel->property("color").toInt();
    font.Bold = BoldCheckBox->isChecked();
    font.Italic = ItalicCheckBox->isChecked();
    font.Underline = UnderlineCheckBox->isChecked();
    font.Strikeout = StrikeOuTCheckBox->isChecked();
    return font;
}

// The name becomes the loaded one as well, so Values returns it unchanged. Neither the font nor
// the check boxes announce themselves here, so the caller has to report the new choice.
void TagPropertyPanel::SetFontChoice(const StyleFontChoice& Font)
{
    showFontName(Font.Name);
    SizeComboBox->setCurrentText(QString::number(Font.Size));
    BoldCheckBox->setChecked(Font.Bold);
    ItalicCheckBox->setChecked(Font.Italic);
    UnderlineCheckBox->setChecked(Font.Underline);
    StrikeOuTCheckBox->setChecked(Font.Strikeout);
    PaintColorPanel(ColorPanel, Font.Color);
}

void TagPropertyPanel::SetSizes(const QStringList& Sizes)
{
    // Leaves the box alone when the count and the first size agree, which keeps the size on
    // display.
    if (SizeComboBox->count() == Sizes.size() && SizeComboBox->itemText(0) == Sizes.value(0))
        return;
    // Clearing and refilling change the current text, which is connected to Changed. The size
    // shown before does not survive this, so the caller must set it again afterwards.
    const QSignalBlocker block(SizeComboBox);
    SizeComboBox->clear();
    SizeComboBox->addItems(Sizes);
}

void TagPropertyPanel::SetResolution(int PlayResX, int PlayResY)
{
    PosGroupBox->setTitle(QStringLiteral(" 位置　(当前字幕分辨率:") + QString::number(PlayResX) + u'x' +
                          QString::number(PlayResY) + u')');
}

// Takes a point picked on the film. No PositionEdited follows, because both edits are set by code.
void TagPropertyPanel::TakePick(TSinglePoint Picked, TSinglePoint Anchor, TSinglePoint Default)
{
    // One differing axis is enough to count as a pick; a point equal to Default on both sets 0 and
    // 0.
    if (Picked.X != Default.X || Picked.Y != Default.Y) {
        // A locked axis takes the anchor's coordinate. With X locked, a pick at (100, 200) and an
        // anchor at (50, 60) give X 50 and Y 200.
        XEdit->setText(FloatToStrTrim(XPosLockCheckBox->isChecked() ? Anchor.X : Picked.X, 3));
        YEdit->setText(FloatToStrTrim(YPosLockCheckBox->isChecked() ? Anchor.Y : Picked.Y, 3));
        // An unlocked edit that gains the focus here is reported by the watch as entered, just as
        // if the user had clicked it.
        XEdit->setFocus();
    } else {
        XEdit->setText(QStringLiteral("0"));
        YEdit->setText(QStringLiteral("0"));
    }
}

// The search goes through all levels, so it also finds the groups inside the soften holder.
// Enabling a group does not enable a child that was disabled on its own: a locked coordinate stays
// locked.
void TagPropertyPanel::SetGroupsEnabled(bool Enabled)
{
    for (QGroupBox* g : findChildren<QGroupBox*>())
        g->setEnabled(Enabled);
}

// The two karaoke controls exclude each other: a duration applies to selected text, the whole-line
// box to the other case, so one of them is disabled at a time.
void TagPropertyPanel::SetTextSelection(bool TextSelection)
{
    KalaOkAdvTrackBarDropDown->setEnabled(TextSelection);
    KalaOKCheckBox->setEnabled(!TextSelection);
}
