/*
 * Builds small input widgets and filters their events through one shared TagControlWatch. A
 * builder sets the object name, then hands the widget to Watch, which installs the watch as its
 * event filter. On a key press the filter looks that name up to learn which characters the control
 * takes, and on focus it emits Entered. The object name therefore decides what can be typed, and
 * renaming a control changes its filtering.
 */
#include "ui/script/TagEditorControls.h"

#include "effects/TagEditorModel.h"
#include "ui/common/ComboBoxTyping.h"
#include "ui/common/InsertedTextAsKeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The characters the control named Name takes.
TagEditFilter KeyFilterOf(const QString& Name)
{
    for (const TagEditorField& f : TagEditorFields())
        if (Name == QLatin1String(f.Control))
            return f.Filter;
    if (Name == QLatin1String("XMoveEdit") || Name == QLatin1String("YMoveEdit"))
        return TagEditFilter::Signed;
    if (Name == QLatin1String("XScaleEdit") || Name == QLatin1String("YScaleEdit") ||
        Name == QLatin1String("AccSpeedEdit"))
        return TagEditFilter::Unsigned;
    // An unlisted name gets None, and eventFilter then passes its keys on untested.
    return TagEditFilter::None;
}

} // namespace

void TagControlWatch::Watch(QWidget* Control)
{
    Control->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(Control))
        PassInsertedTextAsKeys(edit);
}

// The pointer's static type picks the overload: a combo box passed as QWidget* would get only the
// plain filter.
void TagControlWatch::Watch(QComboBox* Control)
{
    WatchComboBoxTyping(Control, this);
}

bool TagControlWatch::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusIn) {
        QWidget* w = qobject_cast<QWidget*>(Watched);
        auto* combo = qobject_cast<QComboBox*>(w ? w->parentWidget() : nullptr);
        // The focus may land on the combo box's inner edit; the combo box is reported instead, so
        // the receiver gets the control it knows.
        if (combo && combo->lineEdit() == w)
            w = combo;
        if (w)
            Q_EMIT Entered(w);
    } else if (Event->type() == QEvent::KeyPress) {
        const TagEditFilter filter = KeyFilterOf(Watched->objectName());
        const QString typed = static_cast<QKeyEvent*>(Event)->text();
        // Only a single printable character is tested, so Backspace and the arrow keys still work;
        // returning true swallows the key.
        if (filter != TagEditFilter::None && typed.size() == 1 && typed.at(0).isPrint() &&
            !TagEditKeyAccepted(filter, typed.at(0)))
            return true;
    }
    return QObject::eventFilter(Watched, Event);
}

QLineEdit* TagNumberEdit(QWidget* Parent, const char* Name, TagControlWatch& Watch)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setFixedWidth(60);
    Watch.Watch(e);
    return e;
}

QSpinBox* TagDropDown(QWidget* Parent, const char* Name, int Max, TagControlWatch& Watch)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(QLatin1String(Name));
    s->setRange(0, Max);
    Watch.Watch(s);
    return s;
}

ColorSwatch* TagColorPanel(QWidget* Parent, const char* Name)
{
    auto* b = new ColorSwatch(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setFixedSize(40, 20);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void CompactGroup(QLayout* Layout)
{
    Layout->setContentsMargins(6, 2, 6, 2);
    Layout->setSpacing(3);
}

QGroupBox* CaptionedGroup(QWidget* Parent, const QString& Title,
                          std::initializer_list<std::pair<QString, QWidget*>> Rows, int Columns)
{
    auto* box = new QGroupBox(Title, Parent);
    auto* g = new QGridLayout(box);
    CompactGroup(g);
    int at = 0;
    // With Columns 2 the fourth pair (at = 3) lands in grid row 1, its caption in column 2 and its
    // control in column 3. Columns must not be 0. Adding a control to the grid also makes box its
    // parent.
    for (const auto& [caption, control] : Rows) {
        g->addWidget(new QLabel(caption, box), at / Columns, 2 * (at % Columns));
        g->addWidget(control, at / Columns, 2 * (at % Columns) + 1);
        ++at;
    }
    return box;
}
