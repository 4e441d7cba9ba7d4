#include "ui/script/StyleEditForm.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "platform/FontEnumerator.h"
#include "shell/ActionTable.h"
#include "shell/ColorPick.h"
#include "shell/Editor.h"
#include "shell/UserStyleFiles.h"
#include "shell/UserStyles.h"
#include "ui/shell/MainForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString T(const char* S)
{
    return QString::fromUtf8(S);
}

QColor qtColour(int C)
{
    return QColor(ColorRed(C), ColorGreen(C), ColorBlue(C));
}

int styleColour(const QColor& C)
{
    return C.red() | (C.green() << 8) | (C.blue() << 16);
}

void paintPanel(QPushButton* Panel, int C)
{
    Panel->setProperty("colour", C);
    Panel->setStyleSheet(QStringLiteral("background-color: %1").arg(qtColour(C).name()));
}

QString num(float V)
{
    return StyleFloatText(V);
}

float numOr(const QLineEdit* E, float Old)
{
    bool ok = false;
    const float v = E->text().trimmed().toFloat(&ok);
    return ok ? v : Old;
}

}  // namespace

// ---- colour picker ----------------------------------------------------------------

TfrmGetColor::TfrmGetColor(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(InterfaceText(T("颜色")));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* grid = new QGridLayout(this);
    GetColorImage = new QLabel(this);
    GetColorImage->setFixedSize(120, 120);
    GetColorImage->setFrameShape(QFrame::Panel);
    GetColorImage->setFrameShadow(QFrame::Sunken);
    grid->addWidget(GetColorImage, 0, 0, 6, 1);
    ColorPanel = new QPushButton(this);
    ColorPanel->setCursor(Qt::PointingHandCursor);
    ColorPanel->setToolTip(InterfaceText(T("打开颜色对话框")));
    grid->addWidget(ColorPanel, 0, 1, 1, 2);
    RedEdit = new QLineEdit(this);
    GreenEdit = new QLineEdit(this);
    BuleEdit = new QLineEdit(this);
    const char* names[] = {"红 ", "绿 ", "蓝 "};
    QLineEdit* edits[] = {RedEdit, GreenEdit, BuleEdit};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(InterfaceText(T(names[i])), this), 1 + i, 1);
        edits[i]->setEnabled(false);
        grid->addWidget(edits[i], 1 + i, 2);
    }
    grid->addWidget(new QLabel(InterfaceText(T("色值: &H")), this), 4, 1);
    HexMaskEdit = new QLineEdit(this);
    HexMaskEdit->setMaxLength(6);
    HexMaskEdit->setToolTip(InterfaceText(T("双击或回车应用色值")));
    grid->addWidget(HexMaskEdit, 4, 2);
    ReGetButton = new QPushButton(InterfaceText(T("点此开始从屏幕取色")), this);
    grid->addWidget(ReGetButton, 6, 0);
    GetColorLabel = new QLabel(InterfaceText(T("按 ESC 或鼠标左键取色")), this);
    GetColorLabel->hide();
    grid->addWidget(GetColorLabel, 7, 0, 1, 3);
    auto* ok = new QPushButton(InterfaceText(T("确定(&O)")), this);
    auto* cancel = new QPushButton(InterfaceText(T("取消(&C)")), this);
    grid->addWidget(ok, 6, 1);
    grid->addWidget(cancel, 6, 2);
    timer_ = new QTimer(this);
    timer_->setInterval(10);

    connect(timer_, &QTimer::timeout, this, &TfrmGetColor::sample);
    connect(ReGetButton, &QPushButton::clicked, this, [this] {
        ReGetButton->hide();
        GetColorLabel->show();
        grabMouse(Qt::CrossCursor);
        timer_->start();
    });
    connect(HexMaskEdit, &QLineEdit::editingFinished, this, &TfrmGetColor::applyHex);
    connect(ColorPanel, &QPushButton::clicked, this, [this] {
        stopGetColor();
        const QColor c = QColorDialog::getColor(qtColour(RetColor), this);
        if (c.isValid()) {
            ShowColorInfo(styleColour(c));
            Ret = 1;
            QDialog::done(1);
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        Ret = 1;
        QDialog::done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        Ret = 2;
        QDialog::done(0);
    });
    // Where the screen cannot be read (no X11 grab), say so; the rest works.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->grabWindow(0, 0, 0, 1, 1).isNull()) {
        ReGetButton->setEnabled(false);
        GetColorLabel->setText(InterfaceText(T("无法读取屏幕，不能从屏幕取色；请输入色值或打开颜色对话框。")));
        GetColorLabel->show();
    }
}

void TfrmGetColor::ShowColorInfo(int Color)
{
    RetColor = Color & 0xFFFFFF;
    paintPanel(ColorPanel, RetColor);
    HexMaskEdit->setText(ColorHexText(RetColor));
    RedEdit->setText(QString::number(ColorRed(RetColor)));
    GreenEdit->setText(QString::number(ColorGreen(RetColor)));
    BuleEdit->setText(QString::number(ColorBlue(RetColor)));
    if (!timer_->isActive()) {
        QPixmap p(GetColorImage->size());
        p.fill(qtColour(RetColor));
        GetColorImage->setPixmap(p);
    }
}

void TfrmGetColor::applyHex()
{
    ShowColorInfo(ColorFromHexText(HexMaskEdit->text(), RetColor));
}

void TfrmGetColor::sample()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return stopGetColor();
    const QPoint p = QCursor::pos() - screen->geometry().topLeft();
    const QRect src = MagnifierSource(p, GetColorImage->size());
    const QPixmap block = screen->grabWindow(0, src.x(), src.y(), src.width(), src.height());
    const QPixmap pixel = screen->grabWindow(0, p.x(), p.y(), 1, 1);
    if (pixel.isNull())
        return stopGetColor();
    ShowColorInfo(styleColour(pixel.toImage().pixelColor(0, 0)));
    QPixmap view(GetColorImage->size());
    view.fill(Qt::black);
    QPainter painter(&view);
    painter.drawPixmap(QRect(QPoint(0, 0), src.size() * 3), block);
    const int cx = (view.width() + 3) / 2, cy = (view.height() + 3) / 2;
    painter.setPen(QPen(qtColour(0xFFFFFF - RetColor), 3));
    painter.drawLine(cx - 10, cy, cx + 11, cy);
    painter.drawLine(cx, cy - 10, cx, cy + 11);
    painter.end();
    GetColorImage->setPixmap(view);
}

void TfrmGetColor::stopGetColor()
{
    if (!timer_->isActive())
        return;
    timer_->stop();
    releaseMouse();
    ReGetButton->show();
    GetColorLabel->hide();
}

void TfrmGetColor::keyPressEvent(QKeyEvent* Event)
{
    if (timer_->isActive() && Event->key() == Qt::Key_Escape) {
        stopGetColor();
        return;
    }
    if (HexMaskEdit->hasFocus() && !Event->text().isEmpty()) {
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
            applyHex();
            return;
        }
        if (!HexKeyAccepted(Event->text().at(0)))
            return;
    }
    QDialog::keyPressEvent(Event);
}

void TfrmGetColor::mousePressEvent(QMouseEvent* Event)
{
    stopGetColor();
    QDialog::mousePressEvent(Event);
}

void TfrmGetColor::done(int R)
{
    stopGetColor();
    if (Ret == 2)
        RetColor = SColor;
    QDialog::done(R);
}

int SelectColor(QWidget* Parent, int Color)
{
    TfrmGetColor form(Parent);
    form.ShowColorInfo(Color);
    form.SColor = Color;
    form.move(QCursor::pos());
    form.exec();
    return form.RetColor;
}

// ---- style editor -----------------------------------------------------------------

TStyleEditForm::TStyleEditForm(Editor& Ed, QWidget* Parent) : DialogForm(Parent), ed_(Ed)
{
    setObjectName(QStringLiteral("StyleEditForm"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    ctl_ = std::make_unique<StyleEditController>(Ed);
    auto* top = new QVBoxLayout(this);

    auto* names = new QGroupBox(T(" 风格样式[Styles] "), this);
    auto* nl = new QGridLayout(names);
    nl->addWidget(new QLabel(T("样式名: "), names), 0, 0);
    NameListComboBox = new QComboBox(names);
    StyleNameEdit = new QLineEdit(names);
    StyleNameEdit->hide();
    nl->addWidget(NameListComboBox, 0, 1);
    nl->addWidget(StyleNameEdit, 0, 1);
    AddButton = new QPushButton(T("创建样式"), names);
    DeleteButton = new QPushButton(T("删除样式"), names);
    ReNameButton = new QPushButton(T("重命名"), names);
    nl->addWidget(AddButton, 0, 2);
    nl->addWidget(DeleteButton, 0, 3);
    nl->addWidget(ReNameButton, 0, 4);
    top->addWidget(names);

    auto* font = new QGroupBox(T(" 字体 "), this);
    auto* fl = new QGridLayout(font);
    FontNameComboBox = new QComboBox(font);
    FontNameComboBox->setEditable(true);
    FontNameComboBox->setMaxVisibleItems(20);
    QStringList fonts = InstalledFontFamilies();
    fonts.sort(Qt::CaseInsensitive);
    FontNameComboBox->addItems(fonts);
    FontsizeComboBox = new QComboBox(font);
    FontsizeComboBox->setEditable(true);
    for (int n : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontsizeComboBox->addItem(QString::number(n * ctl_->PlayResX() / 384));
    CharsetComboBox = new QComboBox(font);
    PrimaryColourPanel = new QPushButton(font);
    BoldCheckBox = new QCheckBox(T("粗体"), font);
    ItalicCheckBox = new QCheckBox(T("斜体"), font);
    UnderlineCheckBox = new QCheckBox(T("下划线"), font);
    StrikeOuTCheckBox = new QCheckBox(T("删除线"), font);
    fl->addWidget(new QLabel(T("字体: "), font), 0, 0);
    fl->addWidget(FontNameComboBox, 0, 1, 1, 3);
    fl->addWidget(new QLabel(T("颜色: "), font), 0, 4);
    fl->addWidget(PrimaryColourPanel, 0, 5);
    fl->addWidget(new QLabel(T("字号: "), font), 1, 0);
    fl->addWidget(FontsizeComboBox, 1, 1);
    fl->addWidget(new QLabel(T("字符集:"), font), 1, 2);
    fl->addWidget(CharsetComboBox, 1, 3, 1, 3);
    fl->addWidget(BoldCheckBox, 2, 0);
    fl->addWidget(ItalicCheckBox, 2, 1);
    fl->addWidget(UnderlineCheckBox, 2, 2);
    fl->addWidget(StrikeOuTCheckBox, 2, 3);
    top->addWidget(font);

    auto* side = new QGroupBox(T(" 修饰 "), this);
    auto* sl = new QGridLayout(side);
    auto edit = [side](QLineEdit*& E) {
        E = new QLineEdit(side);
        E->setMaximumWidth(70);
        return E;
    };
    auto spin = [side](QSpinBox*& S, int Max) {
        S = new QSpinBox(side);
        S->setRange(0, Max);
        return S;
    };
    BorderStyleComboBox = new QComboBox(side);
    BorderStyleComboBox->addItems({T("轮廓+下阴影"), T("透明盒")});
    SecondaryColourPanel = new QPushButton(side);
    OutlineColorPanel = new QPushButton(side);
    BackColourPanel = new QPushButton(side);
    const struct {
        const char* label;
        QWidget* w;
    } rows[] = {
        {"边框宽度: ", edit(OutlineWidthEdit)}, {"阴影距离: ", edit(ShadowEdit)},
        {"字符间距: ", edit(SpacingEdit)},     {"样式: ", BorderStyleComboBox},
        {"横向缩放: ", edit(ScaleXEdit)},      {"纵向缩放: ", edit(ScaleYEdit)},
        {"总透明度: ", spin(AlphaLevel, 255)}, {"主体透明度: ", spin(PrimaryAlpha, 255)},
        {"次要透明度: ", spin(SecondaryAlpha, 255)}, {"边框透明度: ", spin(OutlineAlpha, 255)},
        {"阴影透明度: ", spin(ShadowAlpha, 255)},    {"次要颜色: ", SecondaryColourPanel},
        {"边框颜色: ", OutlineColorPanel},          {"阴影颜色: ", BackColourPanel},
    };
    int i = 0;
    for (const auto& r : rows) {
        sl->addWidget(new QLabel(T(r.label), side), i / 2, (i % 2) * 2);
        sl->addWidget(r.w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    top->addWidget(side);

    auto* pos = new QGroupBox(T(" 位置　(当前字幕分辨率:%1x%2)").arg(ctl_->PlayResX()).arg(ctl_->PlayResY()), this);
    pos->setObjectName(QStringLiteral("SideGroupBox"));
    auto* pl = new QGridLayout(pos);
    pl->addWidget(new QLabel(T("左边距: "), pos), 0, 0);
    pl->addWidget(edit(MarginLEdit), 0, 1);
    pl->addWidget(new QLabel(T("右边距: "), pos), 1, 0);
    pl->addWidget(edit(MarginREdit), 1, 1);
    pl->addWidget(new QLabel(T("纵边距: "), pos), 2, 0);
    pl->addWidget(edit(MarginVEdit), 2, 1);
    pl->addWidget(new QLabel(T("旋转角度: "), pos), 3, 0);
    AngleEdit = new QSpinBox(pos);
    AngleEdit->setRange(0, 360);
    pl->addWidget(AngleEdit, 3, 1);
    auto* align = new QGroupBox(T(" 对齐方式 "), pos);
    auto* al = new QGridLayout(align);
    AlignmenTRadioGroup = new QButtonGroup(this);
    for (int k = 0; k < 9; ++k) {
        auto* b = new QRadioButton(align);
        AlignmenTRadioGroup->addButton(b, k);
        al->addWidget(b, k % 3, k / 3);  // numbered down the columns
    }
    pl->addWidget(align, 0, 2, 4, 1);
    top->addWidget(pos);

    auto* lib = new QGroupBox(T(" 自定义样式库 "), this);
    auto* ll = new QHBoxLayout(lib);
    ll->addWidget(new QLabel(T("样式列表: "), lib));
    UserStyleComboBox = new QComboBox(lib);
    SaveUserButton = new QPushButton(T("将当前样式入库"), lib);
    SaveUserButton->setToolTip(T("将当前编辑的样式增加到自定义样式库中"));
    DeleteUserButton = new QPushButton(T("将样式从库中删除"), lib);
    DeleteUserButton->setToolTip(T("将所选样式从常用样式列表中删除"));
    UseButton = new QPushButton(T("加入样式到当前字幕"), lib);
    UseButton->setToolTip(T("将所选样式加入到当前编辑的字幕文件中"));
    ll->addWidget(UserStyleComboBox, 1);
    ll->addWidget(SaveUserButton);
    ll->addWidget(DeleteUserButton);
    ll->addWidget(UseButton);
    top->addWidget(lib);

    auto* buttons = new QHBoxLayout;
    UndoButton = new QPushButton(T("撤销(&U)"), this);
    RedoButton = new QPushButton(T("重复(&R)"), this);
    AppllyButton = new QPushButton(T("应用修改(&A)"), this);
    OkButton = new QPushButton(T("确定(&O)"), this);
    CancelButton = new QPushButton(T("取消(&C)"), this);
    for (QPushButton* b : {UndoButton, RedoButton, AppllyButton, OkButton, CancelButton})
        buttons->addWidget(b);
    top->addLayout(buttons);

    // Values into the controller.
    for (QLineEdit* e : {OutlineWidthEdit, ShadowEdit, SpacingEdit, ScaleXEdit, ScaleYEdit, MarginLEdit, MarginREdit,
                         MarginVEdit}) {
        e->setValidator(nullptr);
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& Text) {
            if ((e == ScaleXEdit || e == ScaleYEdit) && Text == QLatin1String("0"))
                e->setText(QStringLiteral("100"));
            edited();
        });
    }
    for (QSpinBox* s : {AlphaLevel, PrimaryAlpha, SecondaryAlpha, OutlineAlpha, ShadowAlpha, AngleEdit})
        connect(s, &QSpinBox::valueChanged, this, [this] { edited(); });
    for (QCheckBox* c : {BoldCheckBox, ItalicCheckBox, UnderlineCheckBox, StrikeOuTCheckBox})
        connect(c, &QCheckBox::clicked, this, [this] { edited(); });
    connect(FontNameComboBox, &QComboBox::currentTextChanged, this, [this](const QString& Name) {
        if (filling_)
            return;
        filling_ = true;
        CharsetComboBox->clear();
        CharsetComboBox->addItems(GetFontCharsets(Name, QString()));
        filling_ = false;
        edited();
    });
    connect(FontsizeComboBox, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(CharsetComboBox, &QComboBox::currentTextChanged, this, [this] { edited(); });
    connect(BorderStyleComboBox, &QComboBox::activated, this, [this] { edited(); });
    connect(AlignmenTRadioGroup, &QButtonGroup::idClicked, this, [this] { edited(); });
    for (QPushButton* p : {PrimaryColourPanel, SecondaryColourPanel, OutlineColorPanel, BackColourPanel})
        connect(p, &QPushButton::clicked, this, [this, p] { pickColour(p); });
    connect(NameListComboBox, &QComboBox::activated, this, [this](int Index) { ctl_->Select(Index); });

    // Naming in two phases: AddButton confirms, DeleteButton cancels.
    auto endNaming = [this] {
        naming_ = false;
        StyleNameEdit->hide();
        NameListComboBox->show();
        AddButton->setText(InterfaceText(T("创建样式")));
        DeleteButton->setText(InterfaceText(T("删除样式")));
        ReNameButton->show();
        AddButton->setEnabled(true);
    };
    auto beginNaming = [this](bool IsNew) {
        naming_ = true;
        isNew_ = IsNew;
        StyleNameEdit->clear();
        NameListComboBox->hide();
        StyleNameEdit->show();
        StyleNameEdit->setFocus();
        AddButton->setText(InterfaceText(T("确定")));
        DeleteButton->setText(InterfaceText(T("取消")));
        ReNameButton->hide();
        AddButton->setEnabled(false);
    };
    connect(StyleNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { AddButton->setEnabled(!Text.trimmed().isEmpty()); });
    connect(AddButton, &QPushButton::clicked, this, [this, beginNaming, endNaming] {
        if (!naming_)
            return beginNaming(true);
        const QString name = StyleNameEdit->text().remove(QLatin1Char(',')).trimmed();
        if (isNew_ ? ctl_->Create(name) : ctl_->Rename(name))
            endNaming();
    });
    connect(ReNameButton, &QPushButton::clicked, this, [beginNaming] { beginNaming(false); });
    connect(DeleteButton, &QPushButton::clicked, this, [this, endNaming] {
        if (naming_)
            return endNaming();
        ctl_->Delete();
    });
    connect(UndoButton, &QPushButton::clicked, this, [this] { ctl_->Undo(); });
    connect(RedoButton, &QPushButton::clicked, this, [this] { ctl_->Redo(); });
    connect(AppllyButton, &QPushButton::clicked, this, [this] { ctl_->Apply(); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        ctl_->Ok();
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        ctl_->Cancel();
        close();
    });
    connect(SaveUserButton, &QPushButton::clicked, this, [this] { syncUserStyles(ctl_->PutIntoLibrary()); });
    connect(DeleteUserButton, &QPushButton::clicked, this, [this] {
        ctl_->DeleteFromLibrary(UserStyleComboBox->currentText());
        syncUserStyles(QString());
    });
    connect(UseButton, &QPushButton::clicked, this,
            [this] { ctl_->UseFromLibrary(UserStyleComboBox->currentText()); });

    ctl_->StateChanged = [this] { refresh(); };
    // A window that outlives the editor (closing the main window) must not
    // reach it any more.
    connect(&Ed.Actions, &QObject::destroyed, this, [this] {
        ctl_->StateChanged = nullptr;
        ctl_->Forget();
    });
    ConvertInterfaceTexts(this);
    syncUserStyles(QString());
    refresh();
}

TStyleEditForm::~TStyleEditForm()
{
    if (ctl_) {
        ctl_->StateChanged = nullptr;
        ctl_->Cancel();
    }
}

void TStyleEditForm::closeEvent(QCloseEvent* Event)
{
    ctl_->Cancel();
    ctl_->StateChanged = nullptr;
    DialogForm::closeEvent(Event);
}

void TStyleEditForm::syncUserStyles(const QString& Select)
{
    const QString keep = Select.isEmpty() ? UserStyleComboBox->currentText() : Select;
    UserStyleComboBox->clear();
    UserStyleComboBox->addItems(UserStyleNames(LoadUserStyles()));
    const int at = UserStyleComboBox->findText(keep);
    UserStyleComboBox->setCurrentIndex(at >= 0 ? at : (UserStyleComboBox->count() > 0 ? 0 : -1));
    DeleteUserButton->setEnabled(UserStyleComboBox->count() > 0);
    UseButton->setEnabled(UserStyleComboBox->count() > 0);
}

void TStyleEditForm::pickColour(QPushButton* Panel)
{
    const int c = SelectColor(this, Panel->property("colour").toInt());
    paintPanel(Panel, c);
    edited();
}

void TStyleEditForm::SetStyles(const TStyle& S)
{
    filling_ = true;
    FontNameComboBox->setCurrentText(S.FontName);
    CharsetComboBox->clear();
    CharsetComboBox->addItems(GetFontCharsets(S.FontName, QString()));
    const int cs = CharsetComboBox->findText(CharsetToIdentDef(S.Charset));
    CharsetComboBox->setCurrentIndex(cs >= 0 ? cs : 0);
    paintPanel(PrimaryColourPanel, S.PrimaryColour);
    paintPanel(SecondaryColourPanel, S.SecondaryColour);
    paintPanel(OutlineColorPanel, S.OutlineColour);
    paintPanel(BackColourPanel, S.BackColour);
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
    AngleEdit->setValue(int(S.AngleZ));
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

void TStyleEditForm::edited()
{
    if (filling_)
        return;
    TStyle s = ctl_->Shown().Style;
    s.FontName = FontNameComboBox->currentText();
    s.Charset = IdentToCharsetDef(CharsetComboBox->currentText());
    bool ok = false;
    const double size = FontsizeComboBox->currentText().trimmed().toDouble(&ok);
    if (ok)
        s.FontSize = int(std::lround(size));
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
    s.AngleZ = float(AngleEdit->value());
    s.ScriptBorderStyle = BorderStyleComboBox->currentIndex() * 2 + 1;
    s.AlphaLevel = AlphaLevel->value();
    s.PrimaryAlpha = PrimaryAlpha->value();
    s.SecondaryAlpha = SecondaryAlpha->value();
    s.OutlineAlpha = OutlineAlpha->value();
    s.ShadowAlpha = ShadowAlpha->value();
    if (AlignmenTRadioGroup->checkedId() >= 0)
        s.Alignment = AlignmenTRadioGroup->checkedId();
    s.PrimaryColour = PrimaryColourPanel->property("colour").toInt();
    s.SecondaryColour = SecondaryColourPanel->property("colour").toInt();
    s.OutlineColour = OutlineColorPanel->property("colour").toInt();
    s.BackColour = BackColourPanel->property("colour").toInt();
    ctl_->SetValues(s);
}

void TStyleEditForm::refresh()
{
    if (ctl_->Closed())
        return;
    setWindowTitle(InterfaceText(ed_.Doc.SubTitleFileProperties.SubtitleName + T("样式编辑器")));
    filling_ = true;
    NameListComboBox->clear();
    NameListComboBox->addItems(ctl_->Names());
    NameListComboBox->setCurrentIndex(ctl_->ShownIndex());
    filling_ = false;
    SetStyles(ctl_->Shown().Style);
    const bool ass = ctl_->IsAss();
    AlphaLevel->setEnabled(!ass);
    for (QWidget* w : std::initializer_list<QWidget*>{UnderlineCheckBox, StrikeOuTCheckBox, SpacingEdit, PrimaryAlpha,
                                                      SecondaryAlpha, OutlineAlpha, ShadowAlpha, ScaleXEdit,
                                                      ScaleYEdit, AngleEdit})
        w->setEnabled(ass);
    OutlineColorPanel->setVisible(ass);
    AppllyButton->setEnabled(ctl_->ApplyEnabled());
    UndoButton->setEnabled(ed_.Undo.UndoEnabled(true));
    RedoButton->setEnabled(ed_.Undo.RedoEnabled(true));
    CancelButton->setText(InterfaceText(ed_.Undo.UndoEnabled(true) ? T("关闭(&C)") : T("取消(&C)")));
}

void InstallStyleEditor(TMainForm& Form)
{
    Editor& ed = Form.editor();
    TMainForm* form = &Form;
    ed.Actions.Bind(
        QStringLiteral("Action_ScriptCmd"),
        [form, &ed] {
            auto* dlg = new TStyleEditForm(ed, form);
            form->SetToolWindow(dlg);
            dlg->show();
        },
        [&ed](Action& A) {
            const int kind = ed.Doc.SubTitleFileProperties.Subtitles;
            A.Enabled = (kind == 2 || kind == 3) && ed.DoNotClose == 0;
            A.Caption = InterfaceText(kind == 2 ? T("SSA 样式编辑(&M)...") : T("ASS 样式编辑(&M)..."));
        });
    QWidget* parent = &Form;
    SetStyleFileChooser([parent](bool Save) {
        const QString filter = InterfaceText(T("自定义样式(")) + QStringLiteral("*.style)");
        if (Save) {
            QString name = QFileDialog::getSaveFileName(parent, InterfaceText(T("导出自定义样式")), QString(), filter);
            if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
                name += QStringLiteral(".style");
            return name;
        }
        return QFileDialog::getOpenFileName(parent, InterfaceText(T("导入自定义样式")), QString(), filter);
    });
}
