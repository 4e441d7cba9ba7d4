/*
 * Shows a film's properties in a modal dialog, with a two-column grid above a text box of stream
 * lines. Execute is the whole path: it builds the dialog, has SetProperties fill both parts, and
 * blocks until the user closes it. The row captions and stream lines come from helpers elsewhere;
 * the code here only lays them out.
 */
#include "ui/player/MediaPropertiesForm.h"

#include "core/MsgBox.h"
#include "player/MediaPropertiesRows.h"
#include "editor/Editor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

MediaPropertiesDialog::MediaPropertiesDialog(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("MediaPropertiesForm"));
    setWindowTitle(QStringLiteral("媒体文件属性"));
    resize(480, 600);

    PropertiesGrid = new QTableWidget(0, 2, this);
    PropertiesGrid->setObjectName(QStringLiteral("PropertiesGrid"));
    PropertiesGrid->setHorizontalHeaderLabels({InterfaceText(QStringLiteral("项目")),
                                               InterfaceText(QStringLiteral("内容"))});
    PropertiesGrid->verticalHeader()->hide();
    // A default height, so it also covers the rows that SetProperties creates later.
    PropertiesGrid->verticalHeader()->setDefaultSectionSize(PropertiesGrid->fontMetrics().height() + 6);
    PropertiesGrid->horizontalHeader()->setStretchLastSection(true);
    PropertiesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PropertiesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PropertiesGrid->setWordWrap(false);

    auto* streams = new QGroupBox(QStringLiteral("媒体流"), this);
    streams->setObjectName(QStringLiteral("StreamsGroupBox"));
    StreamsMemo = new QPlainTextEdit(streams);
    StreamsMemo->setObjectName(QStringLiteral("StreamsMemo"));
    StreamsMemo->setReadOnly(true);
    StreamsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops stand eight digit widths apart: with digits 7 pixels wide, every 56 pixels.
    StreamsMemo->setTabStopDistance(StreamsMemo->fontMetrics().horizontalAdvance(u'0') * 8);
    auto* streamsLayout = new QVBoxLayout(streams);
    streamsLayout->addWidget(StreamsMemo);

    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &MediaPropertiesDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);

    auto* layout = new QVBoxLayout(this);
    // Spare height is shared three to one between the grid and the streams box.
    layout->addWidget(PropertiesGrid, 3);
    layout->addWidget(streams, 1);
    layout->addLayout(buttons);
}

void MediaPropertiesDialog::SetProperties(const TMediaProperties& Media)
{
    const QList<PropertyRow> rows = MediaPropertiesRows(Media);
    // Sets the exact row count, so a second call with fewer rows drops the surplus; setItem below
    // replaces and deletes the items of rows that stay.
    PropertiesGrid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // Captions in the interface language; values exactly as read.
        PropertiesGrid->setItem(i, 0, new QTableWidgetItem(InterfaceText(rows[i].Caption)));
        auto* value = new QTableWidgetItem(rows[i].Value);
        // Rows do not wrap, so a long value may be cut off in its cell; the tooltip shows it
        // whole.
        value->setToolTip(rows[i].Value);
        PropertiesGrid->setItem(i, 1, value);
    }
    // Measured once the captions are in place; the last column stretches over the remaining width.
    PropertiesGrid->resizeColumnToContents(0);
    StreamsMemo->setPlainText(MediaStreamLines(Media).join(u'\n'));
}

void MediaPropertiesDialog::Execute(QWidget* Parent, const TMediaProperties& Media)
{
    // The dialog lives on the stack, so it is gone when exec returns.
    MediaPropertiesDialog form(Parent);
    form.SetProperties(Media);
    form.exec();
}

#include "moc_MediaPropertiesForm.cpp"
