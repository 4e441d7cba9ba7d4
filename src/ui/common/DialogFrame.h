// The frame every dialog of the program opens in. While a dialog is
// registered the main window's shortcuts are cut to the global ones; the
// dialog opens centred over the main window the first time and where the
// user left it afterwards (for this run), inside the main window's monitor
// (shrunk to its available area where larger), tall enough for its wrapped
// text at the width it gets;
// its texts are shown in the interface language and its opacity is the
// dialogs' setting; a modal dialog asked for from another modal window
// stands above that window. DialogForm is the base class of the program's
// dialogs.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Editor;
class QPushButton;

class DialogFrame : public QObject {
    Q_OBJECT
public:
    // MainWindow: the window dialogs are placed over; Ed: whose batch state
    // decides whether dialogs register.
    DialogFrame(QWidget* MainWindow, Editor& Ed);
    ~DialogFrame() override;

    // Called when a dialog opens and when it closes. While a batch runs only
    // dialogs with IgnoreBatch register (those that must work in a batch).
    void DialogBoxShow(QWidget* Control, bool IgnoreBatch);
    void DialogBoxClose(QWidget* Control, bool IgnoreBatch);

    // A registered dialog is open: only the global shortcuts work.
    bool DialogShow = false;
    // "name,Left,Top,Width,Height" per dialog, for this run only: the client
    // area's place and size (its frame is the window manager's).
    QStringList LastPositionList;
    // The dialogs' opacity, 51..255 (already limited).
    int SubFormPel = 255;

    // The frame of the running main window, nullptr when there is none.
    static DialogFrame* Current();

Q_SIGNALS:
    // The shortcuts that work have changed (a dialog registered or left).
    void ShortCutSetChanged();

private:
    QPointer<QWidget> main_;
    Editor& ed_;
};

class DialogForm : public QDialog {
    Q_OBJECT
public:
    // IgnoreBatch: the dialog works (and registers) during a batch run.
    explicit DialogForm(QWidget* Parent = nullptr, bool IgnoreBatch = false);

    // 1 after OK, 2 otherwise (also when closed another way).
    int Ret = 2;

    void accept() override;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    // The dialog's OK (the default button) and Cancel buttons, named
    // "OKButton" and "CancelButton", with their captions.
    void makeOkCancel(QPushButton*& Ok, QPushButton*& Cancel, const QString& OkCaption,
                      const QString& CancelCaption);
    // The dialog put its texts in the interface language itself (a label
    // that also shows a file name): the first showing leaves them so.
    void textsConverted() { converted_ = true; }

private:
    // The window this one stands above (its transient parent).
    void standAboveFront();
    bool ignoreBatch_;
    bool converted_ = false;
    bool registered_ = false;
};

// Every caption, title, label, button text and tool tip of Widget and its
// children in the interface language.
void ConvertInterfaceTexts(QWidget* Widget);
