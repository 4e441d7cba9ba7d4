// "媒体文件属性": the properties of the playing film, a row per field and the
// list of its streams; read only.
#pragma once

#include "player/MediaProperties.h"
#include "ui/common/DialogFrame.h"

class Editor;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class MediaPropertiesDialog : public DialogForm {
    Q_OBJECT
public:
    explicit MediaPropertiesDialog(QWidget* Parent = nullptr);

    void SetProperties(const TMediaProperties& Media);
    // Shows Media modally.
    static void Execute(QWidget* Parent, const TMediaProperties& Media);

    QTableWidget* PropertiesGrid;
    QPlainTextEdit* StreamsMemo;
    QPushButton* OKButton;
};
